/*
 * Writes the outcome of a nesting run as text, in one of two forms chosen by the format setting.
 * The unified form is one parenthesised file that grows by a layout at a time and is finished by a
 * summary; the legacy form is a .lay and a .ar file for a sheet, with a .out file of totals at the
 * end. Two C callbacks pick the form, figures are pulled from ioSource(), and settings and running
 * counts live in ioSettings() and ioState(). The unified summary must come last, since it closes
 * the layout list and clears the flag that makes later writers append.
 */
#include "engine/io/results/ioResultFiles.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "engine/io/text/ioNumber.h"
#include "engine/io/text/ioPath.h"

namespace zorafit {

namespace {

// A walk of the run totals or of a sequence ends here at the latest, whatever the engine answers.
constexpr int walkLimit = 1'000'000;

// Borrowed, not owned: whoever sets it must keep it alive while it is in use. Null selects the
// engine's own source.
ioResultSource* customSource = nullptr;

// The text is formatted in full and then written by length, so a percent sign inside a part or
// sheet name is not read as a format a second time.
void put(std::FILE* f, std::string_view format, std::initializer_list<ioArg> args = {})
{
    const std::string text = ioFormat(format, args);
    std::fwrite(text.data(), 1, text.size(), f);
}

// The view points into the given string, which must therefore live until the put call that uses it
// returns.
std::string_view sv(const std::string& s) { return s; }

// The match is exact: any other value, an empty one included, selects the legacy files.
bool unified() { return ioSettings().format == "UNIFIED"; }

std::string folderWithSeparator(std::string folder)
{
    folder = ioNormalizeSlashes(folder);
    // An empty folder stays empty, which keeps the path relative to the working directory; adding
    // a slash would point it at the root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Leaves the LAYOUTLIST group open on purpose, so that layouts can be appended one after another.
// Its closing parenthesis is the first thing ioWriteUnifiedSummary writes.
void writeHeader(std::FILE* f)
{
    ioNestParameters p;
    double connecting = 0.0;
    ioSource().nestedParameters(p);
    ioSource().connectingDistance(connecting);
    put(f, "(PARAMETERS\n");
    put(f, "   (NEST_TYPE\t\tNORMAL)\n");
    put(f, "\t(RESOLUTION\t\t%lf)\n", {p.resolution});
    put(f, "\t(CLEARANCE\t\t%lf)\n", {p.clearance});
    put(f, "\t(DEFAULT_CUTTER_DIAMETER\t\t%lf)\n", {p.cutterDiameter});
    put(f, "\t(CONNECTING_DISTANCE\t\t\t%lf)\n", {connecting});
    put(f, "\t(PART_OFFSET\t%lf)\n", {p.partOffset});
    put(f, ")\n");
    put(f, "\n(LAYOUTLIST\n");
}

// The result file: created by the first writer of a run, appended to by the others.
std::FILE* openResultFile()
{
    ioResultState& st = ioState();
    const std::string path = ioResultFilePath();
    if (st.resultFileStarted) return std::fopen(path.c_str(), "a");
    std::FILE* f = std::fopen(path.c_str(), "w");
    // Set only once the file exists. After a failed creation the next writer tries to create it
    // again, and still knows that the header is due.
    if (f) st.resultFileStarted = 1;
    return f;
}

void writeTorches(std::FILE* f)
{
    ioResultSource& src = ioSource();
    ioTorch t;
    // Three things end the walk: a status other than 1, a torch with no part types, or the limit.
    for (int guard = 0; guard < walkLimit && src.nextTorch(t) == 1 && t.partTypes != 0; ++guard) {
        put(f, "\t\t(TORCH\n");
        put(f, "\t\t\t(NUMBER_OF_TORCHES\t%d)\n", {t.torches});
        put(f, "\t\t\t(PART_TYPES_NESTED\t%d)\n", {t.partTypes});
        put(f, "\t\t\t(PITCH\t\t\t\t%lf)\n", {t.pitch});
        put(f, "\t\t\t(REGION_XSTART\t\t%lf)\n", {t.regionStart});
        put(f, "\t\t\t(REGION_XEND\t\t%lf)\n", {t.regionEnd});
        for (int i = 1; i <= t.partTypes; ++i) {
            std::string name;
            int count = 0;
            src.partType(i, name, count);
            put(f, "\t\t\t(PART\n");
            put(f, "\t\t\t\t(NAME\t\t%s)\n", {sv(name)});
            for (int j = 1; j <= count; ++j) {
                ioInstance in;
                src.instance(i, j, in);
                // Shape and count belong to the part, not to the instance, so they are written
                // once, ahead of the first instance. A part whose count is 0 gets its name alone.
                if (j == 1) {
                    int rectangular = 0;
                    double length = 0.0, width = 0.0;
                    // Without a known shape the two size lines are left out rather than written as
                    // zeros.
                    if (src.partShape(name, rectangular, length, width) == 1) {
                        put(f, "\t\t\t\t(LENGTH\t\t%lf)\n", {length});
                        put(f, "\t\t\t\t(WIDTH\t\t%lf)\n", {width});
                    }
                    put(f, "\t\t\t\t(INSTANCES\t\t%d)\n", {count});
                }
                put(f, "\t\t\t\t(INSTANCE\n");
                put(f, "\t\t\t\t\t(XMATRIX\t\t%lf)\n", {in.xMatrix});
                put(f, "\t\t\t\t\t(YMATRIX\t\t%lf)\n", {in.yMatrix});
                put(f, "\t\t\t\t\t(XLL\t\t\t%lf)\n", {in.xll});
                put(f, "\t\t\t\t\t(YLL\t\t\t%lf)\n", {in.yll});
                put(f, "\t\t\t\t\t(ANGLE\t\t\t%lf)\n", {in.angle});
                // An unmirrored instance has no mirror lines at all, so a reader has to take their
                // absence as no mirroring.
                if (in.mirror != 0) {
                    put(f, "\t\t\t\t\t(MIRROR\t\t\tYES)\n");
                    put(f, "\t\t\t\t\t(MIRROR_TYPE\t\t%d)\n", {in.mirror});
                }
                put(f, "\t\t\t\t\t(IDENTIFIER\t\t%d)\n", {in.identifier});
                put(f, "\t\t\t\t)\n");
            }
            put(f, "\t\t\t)\n");
        }
        put(f, "\t\t)\n");
    }
}

void writeCommonFlame(std::FILE* f)
{
    ioResultSource& src = ioSource();
    int count = 0;
    // A status other than 1 leaves the whole group out, while a successful count of 0 still writes
    // the group with a TOTAL of 0.
    if (src.commonEdgeCount(count) != 1) return;
    put(f, "\t\t(COMMON_FLAME\n");
    put(f, "\t\t\t(TOTAL\t\t%d)\n", {count});
    // Edges count from 0, unlike part types and instances, which count from 1.
    for (int k = 0; k < count && k < walkLimit; ++k) {
        ioCommonEdge e;
        // An edge that cannot be read is passed over, but TOTAL keeps the source's count: with 3
        // edges and one unreadable, TOTAL says 3 and two EDGE groups follow.
        if (src.commonEdge(k, e) != 1) continue;
        put(f, "\t\t\t(EDGE\n");
        put(f, "\t\t\t\t(IDPART\t\t\t\t%d)\n", {e.partId});
        put(f, "\t\t\t\t(IDCOMMONPART\t\t%d)\n", {e.commonPartId});
        put(f, "\t\t\t\t(PARTEDGE\t\t\t%lf %lf %lf %lf)\n", {e.x1, e.y1, e.x2, e.y2});
        put(f, "\t\t\t\t(COMMONPARTEDGE\t\t%lf %lf %lf %lf)\n", {e.cx1, e.cy1, e.cx2, e.cy2});
        put(f, "\t\t\t)\n");
    }
    put(f, "\t\t)\n");
}

// Calls walk, which fills the name and number by reference, and passes each pair to the second
// function. The answer that ends the walk is not passed on, so an empty list produces no lines.
template <class Walk> void walkTotals(Walk walk, const std::function<void(const std::string&, int)>& each)
{
    std::string name;
    int n = 0;
    for (int guard = 0; guard < walkLimit && walk(name, n) == 1; ++guard) each(name, n);
}

void writeTimerReport()
{
    const std::string report = ioSource().timerReport();
    if (report.empty()) return;
    const ioResultSettings& s = ioSettings();
    // The legacy summary uses the same file name under resultDirectory, but only the unified
    // summary calls this function, so one run's summary does not write both.
    const std::string path = folderWithSeparator(s.outputDirectory) + s.jobName + ".out";
    if (std::FILE* f = std::fopen(path.c_str(), "w")) {
        std::fwrite(report.data(), 1, report.size(), f);
        std::fclose(f);
    }
}

} // namespace

ioResultSettings& ioSettings()
{
    // Made on first use and shared by the whole process: a change made through the returned
    // reference holds for all later writers.
    static ioResultSettings settings;
    return settings;
}

ioResultState& ioState()
{
    static ioResultState state;
    return state;
}

// Takes no ownership. Passing null goes back to the engine's source.
void ioSetResultSource(ioResultSource* source) { customSource = source; }

ioResultSource& ioSource()
{
    if (customSource) return *customSource;
    // Built only when first needed, so a program that sets its own source beforehand does not
    // create this one.
    static std::unique_ptr<ioResultSource> engineSource = ioEngineResultSource();
    return *engineSource;
}

// The result name decides among three cases. With output directory "out" and job "j1", an empty
// name gives "out/j1.nop", "a.txt" gives "out/a.txt", and "d/a.txt" stays "d/a.txt", because a
// name holding a slash of either kind is taken as a full path and the output directory is ignored.
std::string ioResultFilePath()
{
    const ioResultSettings& s = ioSettings();
    if (s.resultName.empty()) return folderWithSeparator(s.outputDirectory) + s.jobName + ".nop";
    if (s.resultName.find_first_of("/\\") != std::string::npos) return ioNormalizeSlashes(s.resultName);
    return folderWithSeparator(s.outputDirectory) + s.resultName;
}

std::string ioLegacyStem(const std::string& sheetName, int sheetIndex)
{
    // A drawn sheet is named by its outline's path: its files take the last part of it.
    std::string base(ioBaseName(sheetName));
    // These names identify no file of their own, so a fixed word stands in. The index is still
    // added: an empty name with index 2 gives "sheet_2".
    if (base.empty() || base == "." || base == "..") base = "sheet";
    return ioFormat("%s_%d", {sv(base), sheetIndex});
}

// The status differs by form: the unified writer answers 0 when its file cannot be opened, while
// the legacy one answers 1 in every case.
extern "C" int ioNestedSheetResultCB(int copies)
{
    return unified() ? ioWriteUnifiedLayout(copies) : ioWriteLegacySheetResult(copies);
}

// Both writers ignore the first argument and both return 0, so the result does not tell whether a
// file was written.
extern "C" int ioNestedOrderResultCB(int unused, int sheetsNested)
{
    return unified() ? ioWriteUnifiedSummary(unused, sheetsNested) : ioWriteLegacyOrderSummary(unused, sheetsNested);
}

extern "C" int ioRuntimeSheetAdditionCB(void) { return 0; }
extern "C" int ioRuntimePartAdditionCB(void) { return 0; }

int ioWriteUnifiedLayout(int copies)
{
    ioResultState& st = ioState();
    ioResultSource& src = ioSource();
    // Must be read before openResultFile, which sets the flag; read afterwards, it would never ask
    // for the header.
    const bool first = !st.resultFileStarted;
    std::FILE* f = openResultFile();
    if (!f) return 0;
    if (first) writeHeader(f);
    ioNestParameters p;
    ioNestedSheet s;
    src.nestedParameters(p);
    src.nestedSheet(s);
    put(f, "\n\t(LAYOUT\n");
    // The number is used and then raised. The summary does not reset it, so numbering carries on
    // after the file is finished.
    put(f, "\t\t(NUMBER\t\t\t\t\t%d)\n", {st.layoutNumber++});
    put(f, "\t\t(COPIES\t\t\t\t\t%d)\n", {copies});
    put(f, "\t\t(PART_TYPES_NESTED\t\t%d)\n", {s.partTypes});
    put(f, "\t\t(TOTAL_PART_AREA\t\t%lf)\n", {s.partArea});
    put(f, "\t\t(SHEET_AREA\t\t\t\t%lf)\n", {s.area});
    put(f, "\t\t(CUT_AREA\t\t\t\t%lf)\n", {s.cutArea});
    put(f, "\t\t(SHEET_OFFSET\t\t\t%lf)\n", {p.sheetOffset});
    put(f, "\t\t(SHEET\n");
    put(f, "\t\t\t(NAME\t\t%s)\n", {sv(s.name)});
    put(f, s.rectangular != 0 ? "\t\t\t(SHAPE\t\tR)\n" : "\t\t\t(SHAPE\t\tX)\n");
    put(f, "\t\t\t(LENGTH\t\t%lf)\n", {s.length});
    put(f, "\t\t\t(WIDTH\t\t%lf)\n", {s.width});
    // The share of the sheet covered by parts, in percent. A part area of 2 on a sheet of 3 gives
    // 66.666..., which is rounded to 66.67 before printing.
    double utilization = s.partArea / s.area * 100.0;
    ioRoundToHundredths(utilization);
    put(f, "\t\t\t(UTILIZATION\t\t%5.2lf %%)\n", {utilization});
    put(f, "\t\t\t(NESTED_RECTANGLE\t%.2lf %.2lf)\n", {s.nestedLength, s.nestedWidth});
    put(f, "\t\t)\n");
    writeTorches(f);
    writeCommonFlame(f);
    // The sequence group belongs inside this layout, so it has to be written while the file is
    // open and before the layout's closing parenthesis.
    if (ioSettings().sequencing.on) ioWriteSequenceResult(f);
    put(f, "\t)\n");
    std::fclose(f);
    // Counted only after the layout is written; ioGetSheetProgress reports from this sum.
    st.nestedCopies += copies;
    return 1;
}

int ioWriteUnifiedSummary(int, int sheetsNested)
{
    ioResultState& st = ioState();
    ioResultSource& src = ioSource();
    // With no layout before it the summary starts the file, header and all, rather than
    // appending to an earlier run's file.
    const bool first = !st.resultFileStarted;
    std::FILE* f = openResultFile();
    if (f) {
        if (first) writeHeader(f);
        // Closes the LAYOUTLIST group that writeHeader left open. When the header was written just
        // above, the result is an empty list.
        put(f, ")\n\n");
        put(f, "(SUMMARY\n");
        put(f, "\t(SHEETLIST\n");
        walkTotals([&](std::string& n, int& c) { return src.sheetTotalNested(n, c); },
                   [&](const std::string& name, int n) {
                       put(f, "\t\t(SHEET\n");
                       put(f, "\t\t\t(NAME\t\t%s)\n", {sv(name)});
                       put(f, "\t\t\t(INSTANCES\t\t%d)\n", {n});
                       put(f, "\t\t)\n");
                   });
        put(f, "\t)\n");
        put(f, "\t(PARTLIST\n");
        walkTotals([&](std::string& n, int& c) { return src.partNested(n, c); },
                   [&](const std::string& name, int n) {
                       put(f, "\t\t(PART\n");
                       put(f, "\t\t\t(NAME\t\t%s)\n", {sv(name)});
                       put(f, "\t\t\t(INSTANCES\t\t%d)\n", {n});
                       put(f, "\t\t)\n");
                   });
        put(f, "\t)\n");
        put(f, ")\n");
        std::fclose(f);
    }
    // Cleared even when the file could not be opened, so the next writer starts a new file instead
    // of adding to this one.
    st.resultFileStarted = 0;
    st.totalSheetsNested = sheetsNested;
    writeTimerReport();
    return 0;
}

// Both files share one stem, so a sheet "plate" with index 2 gives plate_2.lay and plate_2.ar in
// the result directory. The copies are counted inside ioWriteLayoutFile, not here.
int ioWriteLegacySheetResult(int copies)
{
    ioNestedSheet s;
    ioSource().nestedSheet(s);
    const std::string base = folderWithSeparator(ioSettings().resultDirectory) + ioLegacyStem(s.name, s.index);
    ioWriteLayoutFile(base + ".lay", s.name, copies, s.rectangular, s.length, s.width, s.partTypes);
    ioWriteUtilizationFile(base + ".ar", s.length, s.width, s.rectangular, s.area, s.partArea, s.cutArea,
                           s.nestedLength, s.nestedWidth);
    return 1;
}

int ioWriteLayoutFile(const std::string& path, const std::string& sheetName, int copies, int rectangular, double length,
                      double width, int partTypes)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return 0;
    ioResultSource& src = ioSource();
    ioNestParameters p;
    src.nestedParameters(p);
    put(f, "%lf %lf %lf %lf\n", {p.resolution, p.sheetOffset, p.partOffset, p.clearance});
    put(f, rectangular == 1 ? "R %lf %lf\n" : "X %lf %lf\n", {length, width});
    put(f, "%s %d\n", {sv(sheetName), copies});
    put(f, "0.0 0.0 0.0 0.0 0.0 0\n");
    put(f, "%d\n", {partTypes});
    put(f, "1 %d 0.0 0.0 0.0\n", {partTypes});
    // Part types are asked for directly, up to the count the caller passed in, without the torch
    // walk that the unified layout goes through.
    for (int i = 1; i <= partTypes; ++i) {
        std::string name;
        int count = 0;
        src.partType(i, name, count);
        put(f, "%s %d\n", {sv(name), count});
        for (int j = 1; j <= count; ++j) {
            ioInstance in;
            src.instance(i, j, in);
            put(f, "%lf %lf %lf %lf %lf %d\n", {in.xMatrix, in.yMatrix, in.xll, in.yll, in.angle, in.identifier});
        }
    }
    int edges = 0;
    // As in the unified form, a status other than 1 means no section at all, not a section with a
    // count of 0.
    if (src.commonEdgeCount(edges) == 1) {
        put(f, "CommonEdges %d\n", {edges});
        for (int k = 0; k < edges && k < walkLimit; ++k) {
            ioCommonEdge e;
            if (src.commonEdge(k, e) != 1) continue;
            put(f, "%d  %lf %lf %lf %lf %d %lf %lf %lf %lf\n",
                {e.partId, e.x1, e.y1, e.x2, e.y2, e.commonPartId, e.cx1, e.cy1, e.cx2, e.cy2});
        }
    }
    std::fclose(f);
    // Reached only when the file could be made, so a failed layout adds nothing to the progress.
    // The source is told as well, in case it keeps a count of its own.
    ioState().nestedCopies += copies;
    src.countCopies(copies);
    return 1;
}

int ioWriteUtilizationFile(const std::string& path, double length, double width, int, double sheetArea, double partArea,
                           double cutArea, double nestedLength, double nestedWidth)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return 0;
    put(f, "%lf %lf %lf\n", {partArea, cutArea, sheetArea});
    put(f, "\nGLOBAL UTILIZATION : %lf percent.\n", {100.0 * partArea / sheetArea});
    // Measured against the nested rectangle instead of the whole sheet. With a part area of 50, a
    // sheet of 200 and a nested rectangle of 10 by 10, the global figure is 25 percent and the
    // local one 50.
    put(f, "LOCAL UTILIZATION  : %lf percent.\n", {100.0 * partArea / (nestedLength * nestedWidth)});
    put(f, "NESTED RECTANGLE   : %lf X %lf.\n", {nestedLength, nestedWidth});
    put(f, "SHEET RECTANGLE    : %lf X %lf.\n", {length, width});
    std::fclose(f);
    return 1;
}

int ioWriteLegacyOrderSummary(int, int sheetsNested)
{
    ioResultSource& src = ioSource();
    const ioResultSettings& s = ioSettings();
    const std::string path = folderWithSeparator(s.resultDirectory) + s.jobName + ".out";
    if (std::FILE* f = std::fopen(path.c_str(), "w")) {
        // Shared by both lists. Names are padded on the right to 15 columns so that the counts
        // line up under the heading.
        auto line = [&](const std::string& name, int n) { put(f, "%-15s%d\n", {sv(name), n}); };
        put(f, "START SHEET\n");
        put(f, "# Name         Nested\n");
        walkTotals([&](std::string& n, int& c) { return src.sheetTotalNested(n, c); }, line);
        put(f, "END SHEET\n");
        put(f, "START PART\n");
        put(f, "# Name         Nested\n");
        walkTotals([&](std::string& n, int& c) { return src.partNested(n, c); }, line);
        put(f, "END PART\n");
        std::fclose(f);
    }
    // Recorded whether or not the file could be made, so ioGetTotalSheetsNested does not depend on
    // the disk.
    ioState().totalSheetsNested = sheetsNested;
    return 0;
}

// The array puts each angle ahead of its matrix pair: 0 to 2 for the first part, 3 to 5 for the
// second, then 6 to 9 for the pitches and 10 for the utilization. The file lists the angle last,
// hence the jumping indexes below. The utilization is printed as it comes, so it must already be a
// percentage.
int ioWriteParallelogramResult(const std::string& partName, double separation, double, const double (&g)[11])
{
    std::FILE* f = openResultFile();
    if (!f) return 0;
    double resolution = 0.0;
    ioSource().resolution(resolution);
    put(f, "(PARALLELOGRAM_PARAMETERS\n");
    put(f, "\t(SEPARATION_DISTANCE\t\t\t%6.5lf )\n", {separation});
    put(f, "\t(RESOLUTION\t\t\t%6.5lf )\n", {resolution});
    put(f, ")\n");
    put(f, "\n(PARALLELOGRAM_OUTPUT\n");
    put(f, "\t(PARTNAME\t\t\t%s)\n", {sv(partName)});
    put(f, "\t(FIRST_XMATRIX\t\t\t%6.5lf )\n", {g[1]});
    put(f, "\t(FIRST_YMATRIX\t\t\t%6.5lf )\n", {g[2]});
    put(f, "\t(FIRST_ANGLE\t\t\t%6.5lf )\n", {g[0]});
    put(f, "\t(SECOND_XMATRIX\t\t\t%6.5lf )\n", {g[4]});
    put(f, "\t(SECOND_YMATRIX\t\t\t%6.5lf )\n", {g[5]});
    put(f, "\t(SECOND_ANGLE\t\t\t%6.5lf )\n", {g[3]});
    put(f, "\t(HORIZONTAL_PITCH_X\t\t\t%6.5lf )\n", {g[6]});
    put(f, "\t(HORIZONTAL_PITCH_Y\t\t\t%6.5lf )\n", {g[7]});
    put(f, "\t(VERTICAL_PITCH_X\t\t\t%6.5lf )\n", {g[8]});
    put(f, "\t(VERTICAL_PITCH_Y\t\t\t%6.5lf )\n", {g[9]});
    put(f, "\t(UTILIZATION\t\t\t%5.2lf %%)\n", {g[10]});
    put(f, ")\n");
    std::fclose(f);
    return 1;
}

// The parameters group repeats the strip settings, while the output group holds the values passed
// in; only the part name in it comes from the settings. The file is the shared result file,
// created or appended to as for a layout.
int ioWriteStripResult(double firstX, double firstY, double firstAngle, double secondX, double secondY,
                       double secondAngle, double bestOrientation, double bestUtilization, double stripWidth,
                       double pitch, double xPitch, double yPitch, double bestRotation)
{
    std::FILE* f = openResultFile();
    if (!f) return 0;
    const ioStripSettings& s = ioSettings().strip;
    put(f, "(STRIP_PARAMETERS\n");
    // Any method other than 2, 3 or 4 is written as METHOD1, including values outside that range.
    put(f, s.method == 2   ? "\t(STRIP_METHOD\t\t\tMETHOD2 )\n"
           : s.method == 3 ? "\t(STRIP_METHOD\t\t\tMETHOD3 )\n"
           : s.method == 4 ? "\t(STRIP_METHOD\t\t\tMETHOD4 )\n"
                           : "\t(STRIP_METHOD\t\t\tMETHOD1 )\n");
    put(f, "\t(SEPARATION_DISTANCE\t\t\t%6.5lf )\n", {s.separationDistance});
    put(f, s.primaryAxis == 1 ? "\t(PRIMARY_AXIS\t\t\tPRIMARY_Y_AXIS )\n" : "\t(PRIMARY_AXIS\t\t\tPRIMARY_X_AXIS )\n");
    put(f, "\t(NUM_ROWS\t\t\t%d )\n", {s.rows});
    put(f, "\t(ROTATION_ANGLE\t\t\t%6.5lf )\n", {s.rotationAngle});
    put(f, s.mirror == 1 ? "\t(IF_MIRROR\t\t\t\tYES )\n" : "\t(IF_MIRROR\t\t\t\tNO )\n");
    put(f, "\t(ORIENTN_ANGLE_INCR\t\t\t%6.5lf )\n", {s.orientationIncrement});
    put(f, "\t(ROTATION_ANGLE_INCR\t\t\t%6.5lf )\n", {s.rotationIncrement});
    put(f, ")\n");
    put(f, "\n(STRIP_OUTPUT\n");
    put(f, "\t(STRIP_PARTNAME\t\t\t%s)\n", {sv(s.partName)});
    put(f, "\t(FIRST_XMATRIX\t\t\t%6.5lf )\n", {firstX});
    put(f, "\t(FIRST_YMATRIX\t\t\t%6.5lf )\n", {firstY});
    put(f, "\t(FIRST_ANGLE\t\t\t%6.5lf )\n", {firstAngle});
    put(f, "\t(SECOND_XMATRIX\t\t\t%6.5lf )\n", {secondX});
    put(f, "\t(SECOND_YMATRIX\t\t\t%6.5lf )\n", {secondY});
    put(f, "\t(SECOND_ANGLE\t\t\t%6.5lf )\n", {secondAngle});
    put(f, "\t(BEST_ORIENTATION_ANGLE\t\t\t%6.5lf )\n", {bestOrientation});
    put(f, "\t(BEST_ROTATION_ANGLE\t\t\t%6.5lf )\n", {bestRotation});
    // Unlike the parallelogram figure, this one arrives as a fraction: 0.825 is written as 82.50.
    put(f, "\t(BEST_UTILIZATION\t\t\t%5.2lf %%)\n", {bestUtilization * 100.0});
    put(f, "\t(STRIP_WIDTH\t\t\t%6.5lf )\n", {stripWidth});
    put(f, "\t(PITCH\t\t\t%6.5lf )\n", {pitch});
    put(f, "\t(XPITCH\t\t\t%6.5lf )\n", {xPitch});
    put(f, "\t(YPITCH\t\t\t%6.5lf )\n", {yPitch});
    put(f, ")\n");
    std::fclose(f);
    return 1;
}

int ioWriteSequenceResult(std::FILE* file)
{
    ioResultState& st = ioState();
    // The callback receives only an int, so the open file reaches it through the shared state. It
    // must be set before sequenceLayout runs, because the callback is expected during that call.
    st.sequenceStream = file;
    ioSource().sequenceLayout(ioSettings().sequencing);
    st.sequenceStream = nullptr; // the file is closed by the layout writer
    return 1;
}

extern "C" void ioSequenceResultCB(int)
{
    std::FILE* f = ioState().sequenceStream;
    // Outside ioWriteSequenceResult there is no stream, and a late or stray call then writes
    // nothing.
    if (!f) return;
    put(f, "\t\t(SEQUENCE RESULT\n");
    int id = 0;
    // The number written is the place in the cutting order, counted from 1 here, and the id is
    // whatever the source hands out next.
    for (int n = 1; n <= walkLimit && ioSource().nextSequencedPart(id) == 1; ++n)
        put(f, "\t\t\t(SEQUENCE NUMBER %d\t PART ID %d)\n", {n, id});
    put(f, "\t\t)\n");
}

// Rounds by the fraction left after scaling by 100. For 12.346 the scaled value is 1234.6, its
// fraction is above a half, and the ceiling 1235 gives 12.35; for 12.343 the floor gives 12.34. An
// infinite value has no usable fraction, so neither branch is taken and it stays as it is.
void ioRoundToHundredths(double& value)
{
    const double v = value * 100.0;
    const double f = v - std::trunc(v);
    if (f > 0.5) value = std::ceil(v) / 100.0;
    else if (f < 0.5) value = std::floor(v) / 100.0;
    // An exact half (and a value that is no number) is left as it is.
}

// Adds one job's share to two running totals. A quantity of 10 with a step of 90 gives 4
// orientations, since 360 / 90 - 0.1 is 3.9 and rounds up to 4, and so 10 + 4 + 3 = 17 files. A
// step that is zero, negative or not finite counts as a single orientation.
int ioCountWorkFiles(int maximumQuantity, double step)
{
    int n = 1;
    if (std::fabs(step - 360.0) < 1e-4 || std::fabs(step - 180.0) < 1e-4) n = 4;
    else if (std::fabs(step - 60.0) < 1e-4) n = 12;
    else if (step > 0.0 && std::isfinite(step)) n = static_cast<int>(std::min(std::ceil(360.0 / step - 0.1), 36000.0));
    ioResultState& st = ioState();
    st.workFileCount += maximumQuantity + n + 3;
    st.orientationTotal += n;
    return 1;
}

int ioGetWorkFileCount() { return ioState().workFileCount; }
int ioGetSheetQuantity() { return ioState().sheetQuantityTotal; }
// Returns the total after the addition, so a caller need not ask for it separately.
int ioAddSheetQuantity(int n)
{
    ioState().sheetQuantityTotal += n;
    return ioState().sheetQuantityTotal;
}
int ioGetOrientationTotal() { return ioState().orientationTotal; }
int ioGetTotalSheetsNested() { return ioState().totalSheetsNested; }
// Capped at the quantity asked for: 12 copies nested against a total of 10 are reported as 10.
int ioGetSheetProgress() { return std::min(ioState().nestedCopies, ioState().sheetQuantityTotal); }

} // namespace zorafit
