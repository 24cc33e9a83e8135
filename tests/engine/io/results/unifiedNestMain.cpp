// A real nest written to a UNIFIED result file, for check_result.py: parts from a part geometry
// text file and a DXF drawing (arcs and holes) on a rectangular and a drawn sheet, read through
// the engine's geometry callback and written by the result callbacks the batch run installs,
// each layout with its cut sequence.
//
// usage: engine_io_unified_nest DATA-FOLDER OUTPUT-FOLDER
// The geometry files are named relative to DATA-FOLDER, which the run works in.

#include <cstdio>
#include <filesystem>

#include "engine/api/zorafit.h"
#include "engine/io/geometry/geometryFromFile.h"
#include "engine/io/results/ioResultFiles.h"

namespace {

int reportError(int number, int severity, int, const char* text)
{
    std::fprintf(stderr, "engine message %d (%d): %s\n", number, severity, text ? text : "");
    return 1;
}

int keepGoing(int, const char*) { return 1; }

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: engine_io_unified_nest DATA-FOLDER OUTPUT-FOLDER\n");
        return 1;
    }
    const std::filesystem::path output = std::filesystem::absolute(argv[2]);
    std::filesystem::current_path(argv[1]);
    using namespace zorafit;
    ioSettings().format = "UNIFIED";
    ioSettings().outputDirectory = output.string();
    ioSettings().resultDirectory = output.string();
    ioSettings().jobName = "nest";
    ioSettings().sequencing.on = 1; // each layout gets its cut sequence
    if (NOpenZorafit(output.c_str(), 1, reportError) != NRESULT_DONE) return 2;
    NStartSettingCallBacks();
    NSetErrorHandlerCB(reportError);
    NSetProgressFunctionCB(keepGoing);
    NSetNewPartGeomHandleCB(NReadGeometryFromDwg);
    NSetNewSheetGeomHandleCB(NReadGeometryFromDwg);
    NSetNestedSheetResultCB(ioNestedSheetResultCB);
    NSetNestedOrderResultCB(ioNestedOrderResultCB);
    NSetRuntimePartAdditionCB(ioRuntimePartAdditionCB);
    NSetRuntimeSheetAdditionCB(ioRuntimeSheetAdditionCB);
    NEndSettingCallBacks();
    NStartSetParams();
    NSetResolution(0.5);
    NSetClearance(1.0);
    NSetCutterDiameter(0.1);
    NEndSetParam();
    NStartNewPartList();
    NAddPartInfo("bracket.prf", 5, 5, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0);
    NAddPartInfo("drawings/plate-r2000.dxf", 8, 8, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0);
    NEndNewPartList();
    NStartNestOrder();
    NAddSheetInfo("S1", 1, 1, 1, 200.0, 120.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.0, 0, 0);
    NAddSheetInfo("drawings/sheet-outline.dxf", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.0, 0, 0);
    const int result = NNestOrder();
    NCloseZorafit();
    std::printf("nest result %d, %d sheets\n", result, ioGetTotalSheetsNested());
    return result == 1 ? 0 : 2;
}
