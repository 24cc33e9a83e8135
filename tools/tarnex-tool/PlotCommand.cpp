// tarnex-tool plot PROGRAM.cnc [--svg OUT.svg] [--dxf OUT.dxf] [--moves] [--block-limit N]
// [--config FILE.CFG]: the program interpreted as the plot runs it, and for every sheet its moves,
// distances, pierces, run time and the time of each category.
// --svg draws the motion (a group per sheet, y up, rapids dashed, cuts with the beam on solid);
// --dxf writes the first sheet as a drawing (inches, beam-on moves on "CUTTING", the rest on
// "NONCUTTING"); --moves lists every programmed move with its end point and centre (inches,
// machine coordinates); --block-limit stops a program that runs longer than N blocks. Exit 2 with
// the status text and the failing line (its number and text) when the program stops with an error.
#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"
#include "nc/interpreter/plot/PlotDrawingExport.h"
#include "nc/interpreter/plot/PlotParser.h"
#include "platform/Path.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"
#include "tools/tarnex-tool/FileKinds.h"
#include "tools/tarnex-tool/ToolFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tarnex::tool {

namespace {

using tarnex::nc::RunTimeCategory;

// The rows of the run-time details, in the order of the categories.
constexpr const char* kCategoryNames[tarnex::nc::kRunTimeCategories] = {
    "normal moves",
    "rapid moves",
    "dwells",
    "pierce times",
    "Z-axis stand-off changes",
    "focus changes",
    "beam size changes",
    "Z-axis moves",
    "unused",
    "assist gas",
    "shutter open",
    "other",
    "smart rapid moves",
};

void PrintSheet(int number, const tarnex::nc::CSheetData& s)
{
    std::printf("sheet %d\n", number);
    std::printf("  moves = %zu\n", s.moves.size());
    std::printf("  rapid distance = %.4f in\n", s.rapidDistance);
    std::printf("  contour distance = %.4f in\n", s.contourDistance);
    std::printf("  pierces = %d\n", s.pierces);
    std::printf("  rapid pierces = %d\n", s.rapidPierces);
    std::printf("  run time = %.3f s\n", s.totalTime);
    for (int c = 0; c < tarnex::nc::kRunTimeCategories; ++c)
        if (c != static_cast<int>(RunTimeCategory::Unused))
            std::printf("  %s = %.3f s\n", kCategoryNames[c], s.times[static_cast<size_t>(c)]);
}

void PrintMove(const tarnex::nc::PmacMove& m)
{
    if (m.arc)
        std::printf("ARC_FEED %.10f %.10f %.10f %.10f %s\n", m.end.x, m.end.y, m.centre.x, m.centre.y,
                    m.clockwise ? "cw" : "ccw");
    else
        std::printf("%s %.10f %.10f\n", m.rapid ? "STRAIGHT_TRAVERSE" : "STRAIGHT_FEED", m.end.x, m.end.y);
}

bool IsRapid(int kind) { return kind == 1 || kind == 12; }
bool IsBeamOn(int kind) { return kind == 2 || kind == 4 || kind == 6 || kind == 8 || kind == 10; }

// The motion of every sheet; false when the file could not be written.
bool WriteSvg(const char* path, const tarnex::nc::CPlotDoc& doc)
{
    double minX = 0, maxX = 1, minY = 0, maxY = 1;
    bool first = true;
    for (const auto& sheet : doc.sheets) {
        if (sheet->moves.empty())
            continue;
        // The first move starts at the sheet's start, which its extents may leave out.
        const double x0 = std::min<double>(sheet->minX, sheet->startX),
                     x1 = std::max<double>(sheet->maxX, sheet->startX);
        const double y0 = std::min<double>(sheet->minY, sheet->startY),
                     y1 = std::max<double>(sheet->maxY, sheet->startY);
        minX = first ? x0 : std::min(minX, x0);
        maxX = first ? x1 : std::max(maxX, x1);
        minY = first ? y0 : std::min(minY, y0);
        maxY = first ? y1 : std::max(maxY, y1);
        first = false;
    }
    const double margin = 0.05 * std::max({maxX - minX, maxY - minY, 1.0});
    minX -= margin;
    minY -= margin;
    maxX += margin;
    maxY += margin;
    // Drawn in memory and saved whole: a failed write leaves the old drawing.
    char* text = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&text, &size);
    if (!f)
        return false;
    const double w = maxX - minX, h = maxY - minY;
    const double stroke = std::max(w, h) / 1000;
    std::fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    std::fprintf(f,
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"%.0f\" "
                 "viewBox=\"%.6f %.6f %.6f %.6f\">\n",
                 std::ceil(800 * h / w), minX, -maxY, w, h);
    int number = 0;
    for (const auto& sheet : doc.sheets) {
        std::fprintf(f, "<g id=\"sheet%d\" transform=\"scale(1,-1)\" fill=\"none\" stroke-width=\"%.6f\">\n", ++number,
                     stroke);
        double x = sheet->startX, y = sheet->startY;
        for (const auto& m : sheet->moves) {
            const int kind = m->Kind();
            const char* style = IsRapid(kind)    ? "stroke=\"#888888\" stroke-dasharray=\"%.6f %.6f\""
                                : IsBeamOn(kind) ? "stroke=\"#000000\""
                                                 : "stroke=\"#3070c0\"";
            char attributes[160];
            std::snprintf(attributes, sizeof attributes, style, 6 * stroke, 4 * stroke);
            if (kind >= 4 && kind <= 11) {
                const double r = std::hypot(m->x1 - m->x2, m->y1 - m->y2);
                // y is flipped by the group, so the sweep flag of a counter-clockwise arc is 1.
                const int sweep = kind == 4 || kind == 5 || kind == 10 || kind == 11 ? 1 : 0;
                if (kind >= 8)
                    std::fprintf(f, "<circle cx=\"%.6f\" cy=\"%.6f\" r=\"%.6f\" %s/>\n", m->x2, m->y2, r, attributes);
                else {
                    const double cross = (x - m->x2) * (m->y1 - m->y2) - (y - m->y2) * (m->x1 - m->x2);
                    const int large = (sweep == 1) == (cross < 0) ? 1 : 0;
                    std::fprintf(f, "<path d=\"M %.6f %.6f A %.6f %.6f 0 %d %d %.6f %.6f\" %s/>\n", x, y, r, r, large,
                                 sweep, m->x1, m->y1, attributes);
                }
            } else {
                std::fprintf(f, "<path d=\"M %.6f %.6f L %.6f %.6f\" %s/>\n", x, y, m->x1, m->y1, attributes);
            }
            x = m->x1;
            y = m->y1;
        }
        std::fprintf(f, "</g>\n");
    }
    std::fprintf(f, "</svg>\n");
    const bool drawn = std::fclose(f) == 0;
    const bool written = drawn && WriteOutputFile(path, std::string_view(text, size));
    std::free(text);
    return written;
}

} // namespace

// 0 done, 1 wrong use, 2 the program could not be read or stopped with an error.
int PlotCommand(int argc, char** argv, program::CProgramObjects& program)
{
    if (argc < 3)
        return 1;
    const char* svg = nullptr;
    const char* dxf = nullptr;
    long long blockLimit = 0;
    bool moves = false;
    const char* configPath = nullptr;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--svg" && i + 1 < argc)
            svg = argv[++i];
        else if (std::string(argv[i]) == "--dxf" && i + 1 < argc)
            dxf = argv[++i];
        else if (std::string(argv[i]) == "--block-limit" && i + 1 < argc) {
            char* end = nullptr;
            blockLimit = std::strtoll(argv[++i], &end, 10);
            if (*end != '\0' || blockLimit <= 0)
                return 1;
        } else if (std::string(argv[i]) == "--moves")
            moves = true;
        else if (std::string(argv[i]) == "--config" && i + 1 < argc)
            configPath = argv[++i];
        else
            return 1;
    }
    // The program's G89 libraries are found in the configuration's library folder.
    if (!ReadCommandConfiguration(program, configPath))
        return 2;
    CNcProgramList programs;
    tarnex::nc::CPlotParser& parser = tarnex::nc::GlobalInterpreter();
    parser.SetMoveListener(moves ? tarnex::nc::CPlotParser::MoveListener(PrintMove) : nullptr);
    parser.SetBlockLimit(blockLimit > 0 ? blockLimit : CCncParser::kDefaultBlockLimit);
    // The translator's settings as the user keeps them; a plot writes nothing back.
    CSettingsStore store(CSettingsStore::DefaultUserFile(), CSettingsStore::DefaultSystemFile());
    store.Load();
    parser.LoadSettings(store);
    int status = programs.LoadMain(CString(argv[2]));
    if (status != tarnex::nc::kOk) {
        std::fprintf(stderr, "%s: %s\n", argv[2], parser.GetStatusText(status).ToUtf8().c_str());
        return 2;
    }
    tarnex::nc::CPlotDoc doc;
    // As the plot window looks at a program: a library it cannot read is named, not the end.
    parser.SetGoOnWithoutLibraries(true);
    status = parser.RunProgram(programs, doc, false, {}, true);
    parser.SetGoOnWithoutLibraries(false);
    for (const CString& library : doc.missingLibraries)
        std::fprintf(stderr, "%s: %s%s: the plot went on with the process in force; its times leave it out\n", argv[2],
                     std::string(tarnex::StringTableText(tarnex::nc::kLibraryNotLoaded)).c_str(),
                     library.ToUtf8().c_str());
    // The sheet the plot opens after the program's last sheet change holds no moves: not a sheet
    // of the program.
    if (doc.sheets.size() > 1 && doc.sheets.back()->moves.empty())
        doc.sheets.pop_back();
    int number = 0;
    for (const auto& sheet : doc.sheets)
        PrintSheet(++number, *sheet);
    // A program that stops with an error gets no drawing: the command failed.
    if (status != tarnex::nc::kEndOfProgram) {
        doc.NoteStop(status, programs, true);
        std::string line = doc.stop.text;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        // The file is named when the line is another program's (a subprogram file, a macro).
        const CString main = CString(argv[2]);
        const bool other =
            !doc.stop.path.IsEmpty() && tarnex::FileNamePart(doc.stop.path) != tarnex::FileNamePart(main);
        std::fprintf(stderr, "%s: %s\n  at line %d%s%s: %s\n", argv[2], doc.stop.message.ToUtf8().c_str(),
                     doc.stop.line + 1, other ? " of " : "",
                     other ? tarnex::FileNamePart(doc.stop.path).ToUtf8().c_str() : "", line.c_str());
        return 2;
    }
    // A program that neither moves nor takes time (dwells alone are timed) holds nothing to plot.
    const bool does = std::any_of(doc.sheets.begin(), doc.sheets.end(),
                                  [](const auto& sheet) { return !sheet->moves.empty() || sheet->totalTime > 0; });
    if (!does) {
        std::fprintf(stderr, "%s: the program makes no move: there is nothing to plot\n", argv[2]);
        return 2;
    }
    if (svg && !WriteSvg(svg, doc))
        return 2;
    // The first sheet as a drawing, as the plot window opens on it.
    if (dxf && !doc.sheets.empty()) {
        CPlotExportFile exporter;
        std::string error;
        if (!exporter.WritePlotDrawing(CString(dxf), *doc.sheets.front(), 1, &error)) {
            std::fprintf(stderr, "%s: %s\n", dxf, error.c_str());
            return 2;
        }
    }
    if (doc.cutShort)
        std::printf("The plot stopped at %d moves: its moves and run times are incomplete.\n",
                    tarnex::nc::kMaxPlottedMoves);
    return 0;
}

} // namespace tarnex::tool
