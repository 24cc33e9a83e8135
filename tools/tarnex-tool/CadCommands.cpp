// Drawings from outside: the drawing kind of "dump", and the commands
//   import DRAWING OUT [options]   a DXF or IGES drawing converted to a part (or, with --sheet, a sheet)
//   export PART OUT.dxf [--mm|--nest]   a part as a DXF drawing: inches, millimetres, or as a nest's part
//   shape NAME OUT [INDEX=VALUE...]      a standard shape (its name or its number 1-24 in the list) as a part,
//                                        its features in the order they are drawn
// Options of import start from the conversion dialog's values (the settings and the configuration's
// process entry) and change them for this run only; nothing is stored:
//   --sheet                 a sheet file instead of a part
//   --config FILE.CFG       the machine configuration (its process entries, and their part
//                           properties from the NAME.PART_PROPS.XML beside it)
//   --units inch|mm         the unit of the drawing's numbers, whatever it declares (default: the
//                           unit the drawing declares, else the configuration's extents rule when
//                           it is on, else "CAD Units")
//   --layer NAME=PROCESS    maps a layer to a process (0-11, 12 don't convert, 13 preprocessed)
//   --default-process N     the process of every other layer
//   --tolerance INCHES      the endpoint tolerance
//   --open-paths, --join, --cleanup, --feature-avoidance, --convert-text, --paper-space 0|1
//   --drawing-order 0|1     1: the features keep the drawing's order and their leads its start
//                           points (no sequencing), as the export round trip compares them
//   --font NAME, --text-process N, --material TEXT
#include "cad/CadFile.h"
#include "cad/DxfConvert.h"
#include "cad/export/ExportFile.h"
#include "cad/shapes/Shape.h"
#include "common/curves/CurveMeasure.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/Part.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/TextEncoding.h"
#include "program/ProgramObjects.h"
#include "program/ProgramCadServices.h"
#include "program/SequencerOrdering.h"
#include "tools/tarnex-tool/FileKinds.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tarnex::tool {
namespace {

std::string Num(double v) { return FormatTrimmed(v, 5); }

CadReadOptions ReadOptions(program::CProgramObjects& program)
{
    return CadReadOptions::From(program.Config(), program.Settings());
}

CadReadResult ReadDrawing(CCadFile& drawing, const CString& path, const CadReadOptions& options)
{
    std::string head;
    if (FILE* f = std::fopen(ToNative(path).c_str(), "rb")) {
        char buf[64];
        head.assign(buf, std::fread(buf, 1, sizeof buf, f));
        std::fclose(f);
    }
    if (cad::DrawingKind(path, head) == "IGES")
        return drawing.ReadIges(path);
    return drawing.ReadDxfDwg(path, options);
}

bool MatchesDrawing(const CString& path, std::string_view head) { return !cad::DrawingKind(path, head).empty(); }

bool DumpDrawing(program::CProgramObjects& program, const CString& path, Listing& out, std::string& message)
{
    CCadFile drawing;
    const CadReadResult r = ReadDrawing(drawing, path, ReadOptions(program));
    if (!r) {
        message = ResultText(r, StringTableText(r.status));
        return false;
    }
    if (!r.warning.IsEmpty())
        out["Warning"] = r.warning.ToUtf8();
    out["Inch"] = FormatInt(drawing.Inch);
    out["Unit"] = drawing.UnitRuleText().ToUtf8();
    out["MinX"] = Num(drawing.MinX);
    out["MinY"] = Num(drawing.MinY);
    out["MaxX"] = Num(drawing.MaxX);
    out["MaxY"] = Num(drawing.MaxY);
    out["Width"] = Num(drawing.Width);
    out["Height"] = Num(drawing.Height);
    out["Entities"] = FormatInt(drawing.Entities.GetCount());
    out["Texts"] = FormatInt(drawing.Texts.GetCount());
    out["Layers"] = FormatInt(drawing.Layers.GetCount());
    for (const CLayerItem* layer : drawing.Layers) {
        const std::string p = "Layer/" + layer->Name.ToUtf8() + "/";
        int lines = 0, arcs = 0, circles = 0;
        double length = 0;
        for (const CEntityData* e : drawing.Entities) {
            if (e->Layer != layer || !e->Geometry)
                continue;
            length += curves::CurveLength(e->Geometry.get());
            if (e->Geometry->kind == curves::CURVE_LINE)
                ++lines;
            else if (e->Geometry->end.t > 1.5)
                ++circles;
            else
                ++arcs;
        }
        out[p + "Lines"] = FormatInt(lines);
        out[p + "Arcs"] = FormatInt(arcs);
        out[p + "Circles"] = FormatInt(circles);
        out[p + "Length"] = FormatTrimmed(length, 3);
    }
    int i = 0;
    for (const CTextEntity* t : drawing.Texts) {
        char key[32];
        std::snprintf(key, sizeof key, "Text[%03d]/", i++);
        const std::string p = key;
        out[p + "String"] = CString(DecodeWindows1252(t->Data.Text)).ToUtf8();
        out[p + "X"] = Num(t->Data.X);
        out[p + "Y"] = Num(t->Data.Y);
        out[p + "Height"] = Num(t->Data.Height);
        out[p + "Rotation"] = FormatTrimmed(t->Data.Rotation, 3);
        out[p + "Layer"] = t->Layer ? t->Layer->Name.ToUtf8() : std::string();
        out[p + "Selected"] = FormatInt(t->Selected);
    }
    return true;
}

bool ConvertDrawing(program::CProgramObjects&, const CString&, const CString&, std::string& message)
{
    message = "a drawing is converted with \"tarnex-tool import\"";
    return false;
}

bool ParseInt(const char* text, int& out)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < -1000000 || v > 1000000)
        return false;
    out = int(v);
    return true;
}

bool ParseFlag(const char* text, int32_t& out)
{
    int v = 0;
    if (!ParseInt(text, v) || (v != 0 && v != 1))
        return false;
    out = v;
    return true;
}

// Converts a drawing with the settings' conversion values and the given changes; the status.
int ConvertWithOptions(program::CProgramObjects& program, CCadFile& drawing, const CString& drawingPath,
                       const CString& outPath, const std::vector<std::pair<std::string, std::string>>& rest, bool sheet,
                       bool sequence);

int ImportCommand(int argc, char** argv, program::CProgramObjects& program)
{
    if (argc < 4)
        return 1;
    const CString drawingPath(argv[2]);
    const CString outPath(argv[3]);
    CadReadOptions options = ReadOptions(program);
    CLaserReg& reg = program.Settings();
    int inch = reg.CadUnits ? 1 : 0;
    bool unitsGiven = false;
    bool sheet = reg.CadConversionType == kConvertToSheet;
    std::vector<std::pair<std::string, std::string>> rest;
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--sheet") {
            sheet = true;
            continue;
        }
        if (a.rfind("--", 0) != 0 || i + 1 >= argc) {
            std::fprintf(stderr, "%s: unknown option\n", argv[i]);
            return 1;
        }
        rest.emplace_back(a, argv[++i]);
    }
    // The configuration's values hold for the reading and the conversion.
    for (const auto& [key, value] : rest)
        if (key == "--config") {
            if (!ReadConfigOption(program, value.c_str()))
                return 2;
            // The process entries' part properties, from the file beside the configuration, as the
            // program loads them; a configuration without that file keeps the defaults (and no file
            // is written).
            CConfigData& config = program.Config();
            if (FileExists(config.PartPropsFilePath(config.Name)))
                config.LoadPartProps();
            options = ReadOptions(program);
        }
    for (const auto& [key, value] : rest) {
        if (key == "--units") {
            if (value != "inch" && value != "mm") {
                std::fprintf(stderr, "--units takes inch or mm\n");
                return 1;
            }
            inch = value == "inch" ? 1 : 0;
            unitsGiven = true;
            options.UseDeclaredUnit = false; // the drawing's numbers are in the unit given
        } else if (key == "--paper-space") {
            int32_t on = 0;
            if (!ParseFlag(value.c_str(), on))
                return 1;
            options.IncludePaperSpace = on != 0;
        }
    }
    CCadFile drawing;
    drawing.Inch = inch;
    const CadReadResult read = ReadDrawing(drawing, drawingPath, options);
    if (!read) {
        std::fprintf(stderr, "%s: %s\n", argv[2], ResultText(read, StringTableText(read.status)).c_str());
        return 2;
    }
    if (!read.warning.IsEmpty())
        std::fprintf(stderr, "%s: warning: %s\n", argv[2], read.warning.ToUtf8().c_str());
    if (unitsGiven)
        drawing.Inch = inch;
    bool sequence = true;
    for (const auto& [key, value] : rest)
        if (key == "--drawing-order") {
            int32_t keep = 0;
            if (!ParseFlag(value.c_str(), keep))
                return 1;
            sequence = keep == 0;
        }
    const int status = ConvertWithOptions(program, drawing, drawingPath, outPath, rest, sheet, sequence);
    if (status == 1)
        return 1;
    if (status != CadStatus::Success) {
        std::fprintf(stderr, "%s: %d %s\n", argv[2], status, std::string(StringTableText(status)).c_str());
        return 2;
    }
    return 0;
}

int ConvertWithOptions(program::CProgramObjects& program, CCadFile& drawing, const CString& drawingPath,
                       const CString& outPath, const std::vector<std::pair<std::string, std::string>>& rest, bool sheet,
                       bool sequence)
{
    CadConvertSettings s =
        CadConvertSettings::FromSettings(program.Settings(), program.Config(), drawing.Inch, !drawing.Texts.IsEmpty());
    s.ConvertTo = sheet ? kConvertToSheet : kConvertToPart;
    for (const auto& [key, value] : rest) {
        int n = 0;
        bool ok = true;
        if (key == "--units" || key == "--paper-space" || key == "--config" || key == "--drawing-order") {
            continue;
        } else if (key == "--layer") {
            const size_t eq = value.rfind('=');
            ok = eq != std::string::npos && eq > 0 && ParseInt(value.c_str() + eq + 1, n) && n >= 0 && n <= 13;
            if (ok) {
                auto item = std::make_unique<CLayerItem>();
                item->Name = CString::FromUtf8(value.substr(0, eq));
                item->Process = n;
                s.Props.Layers.AddHead(std::move(item)); // the first row of a name wins
            }
        } else if (key == "--default-process") {
            ok = ParseInt(value.c_str(), n) && n >= 0 && n <= 13;
            s.Props.ProcessIdx = n;
        } else if (key == "--tolerance") {
            char* end = nullptr;
            const double t = std::strtod(value.c_str(), &end);
            ok = *end == 0 && t >= 0.001 && t <= 1.0;
            s.EndpointTol = float(t);
        } else if (key == "--open-paths") {
            ok = ParseFlag(value.c_str(), s.OpenPaths);
        } else if (key == "--join") {
            ok = ParseFlag(value.c_str(), s.Join);
        } else if (key == "--cleanup") {
            ok = ParseFlag(value.c_str(), s.Cleanup);
        } else if (key == "--feature-avoidance") {
            ok = ParseFlag(value.c_str(), s.FeatAvoid);
        } else if (key == "--convert-text") {
            ok = ParseFlag(value.c_str(), s.ConvertText);
        } else if (key == "--font") {
            s.Font = CString::FromUtf8(value);
            s.ChangeFont = 1;
        } else if (key == "--text-process") {
            ok = ParseInt(value.c_str(), n) && n >= 0 && n <= 11;
            s.TextProcess = n;
        } else if (key == "--material") {
            s.Props.MatName = CString::FromUtf8(value);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "%s %s: not a valid value\n", key.c_str(), value.c_str());
            return 1;
        }
    }
    CHeadlessInteraction interaction([](const CString& kind, const CString& text) {
        if (kind != CString(u"Progress"))
            std::fprintf(stderr, "%s: %s\n", kind.ToUtf8().c_str(), text.ToUtf8().c_str());
    });
    CadConvertContext context;
    context.Interaction = &interaction;
    context.Services = &program.PartServices();
    context.Config = &program.Config();
    context.SaveSheet = program::SaveConvertedSheet;
    CSequencerFeatureOrdering ordering(&program.Config(), program.PartServices(), &interaction);
    if (sequence)
        context.Ordering = &ordering;
    return drawing.ConvertToPart(drawingPath, outPath, s, context);
}

int ShapeCommand(int argc, char** argv, program::CProgramObjects& program)
{
    if (argc < 4)
        return 1;
    std::vector<std::unique_ptr<CShape>> shapes = MakeShapes();
    const CString name(argv[2]);
    int number = 0;
    CShape* shape = nullptr;
    if (ParseInt(argv[2], number) && number >= 1 && number <= int(shapes.size()))
        shape = shapes[size_t(number - 1)].get();
    for (auto& s : shapes)
        if (!shape && s->Name.EqualsNoCase(name))
            shape = s.get();
    if (!shape) {
        std::fprintf(stderr, "%s: no such shape; the shapes are:\n", argv[2]);
        for (size_t i = 0; i < shapes.size(); ++i)
            std::fprintf(stderr, "  %zu %s\n", i + 1, shapes[i]->Name.ToUtf8().c_str());
        return 1;
    }
    for (int i = 4; i < argc; ++i) {
        const char* eq = std::strchr(argv[i], '=');
        int index = -1;
        char* end = nullptr;
        const double value = eq ? std::strtod(eq + 1, &end) : 0;
        if (!eq || !ParseInt(std::string(argv[i], size_t(eq - argv[i])).c_str(), index) || index < 0 ||
            index >= CShape::kParameters || *end || !std::isfinite(value) || shape->Labels[size_t(index)].IsEmpty()) {
            std::fprintf(stderr, "%s: not a parameter of %s\n", argv[i], shape->Name.ToUtf8().c_str());
            return 1;
        }
        shape->SetValue(index, value);
    }
    CCadFile drawing;
    drawing.Inch = 1;
    drawing.FindOrAddLayer(CString(u"ShapeLib"));
    shape->BuildDrawing(drawing);
    const int status = ConvertWithOptions(program, drawing, CString(), CString(argv[3]), {}, false, false);
    if (status != CadStatus::Success) {
        std::fprintf(stderr, "%s: %d %s\n", argv[2], status, std::string(StringTableText(status)).c_str());
        return 2;
    }
    return 0;
}

int ExportCommand(int argc, char** argv, program::CProgramObjects& program)
{
    if (argc < 4 || argc > 5)
        return 1;
    const std::string mode = argc == 5 ? argv[4] : "";
    if (!mode.empty() && mode != "--mm" && mode != "--nest")
        return 1;
    CPart part(program.PartServices());
    const CFileResult loaded = part.Load(CString(argv[2]));
    if (loaded.status != kStatusSuccess) {
        std::fprintf(stderr, "%s: %s\n", argv[2], ResultText(loaded, StringTableText(loaded.status)).c_str());
        return 2;
    }
    CExportFile file;
    std::string error;
    const int ok = mode == "--nest" ? file.WriteDrawing(CString(argv[3]), part, &error)
                                    : file.WriteFile(CString(argv[3]), part, mode == "--mm" ? 0 : 1, &error);
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", argv[3], error.c_str());
        return 2;
    }
    return 0;
}

} // namespace

FileKind DrawingKind() { return {"drawing", MatchesDrawing, DumpDrawing, ConvertDrawing}; }

// -1 when the command is not one of these.
int RunCadCommand(int argc, char** argv, program::CProgramObjects& program)
{
    const std::string command = argv[1];
    if (command == "import")
        return ImportCommand(argc, argv, program);
    if (command == "export")
        return ExportCommand(argc, argv, program);
    if (command == "shape")
        return ShapeCommand(argc, argv, program);
    return -1;
}

} // namespace tarnex::tool
