#pragma once

// The result files of a batch run: the UNIFIED result file (parameters, one LAYOUT group per
// nested layout, the summary), or per layout a ".lay" and a ".ar" file and per order a ".out"
// file; the parallelogram and strip results; the run counters the progress window reads.

#include <cstdio>
#include <string>

#include "engine/io/results/ioResultSource.h"

namespace zorafit {

struct ioStripSettings {
    int method = 1;
    double separationDistance = 0.0;
    int primaryAxis = 0; // 1: Y
    int rows = 0;
    double rotationAngle = 0.0;
    int mirror = 0;
    double orientationIncrement = 0.0;
    double rotationIncrement = 0.0;
    std::string partName;
};

// What the batch start sets from the job before the run.
struct ioResultSettings {
    std::string format = "UNIFIED"; // "UNIFIED" (exactly) writes the UNIFIED file, anything else the legacy files
    std::string resultName;         // the job's RESULT name
    std::string outputDirectory;
    std::string jobName;         // the input file's name without folder and extension
    std::string resultDirectory; // the engine's result folder, for the legacy files
    ioSequenceSettings sequencing;
    ioStripSettings strip;
};

// The run state of the result layer (one batch run at a time).
struct ioResultState {
    int resultFileStarted = 0;
    int layoutNumber = 1; // runs on across runs of one process
    int totalSheetsNested = 0;
    int nestedCopies = 0;
    int sheetQuantityTotal = 0;
    int workFileCount = 0;
    int orientationTotal = 0;
    std::FILE* sequenceStream = nullptr;
};

ioResultSettings& ioSettings();
ioResultState& ioState();
// The inquiries the writers use: the engine's unless a test sets its own (null: the engine's).
void ioSetResultSource(ioResultSource* source);
ioResultSource& ioSource();

// The result file of the UNIFIED text, the strip and the parallelogram results.
std::string ioResultFilePath();
// The stem "%s_%d" of a layout's legacy files: the last path part of the sheet name, never one
// that leads out of the result folder.
std::string ioLegacyStem(const std::string& sheetName, int sheetIndex);

// Callbacks the batch start installs.
extern "C" int ioNestedSheetResultCB(int copies);
extern "C" int ioNestedOrderResultCB(int unused, int sheetsNested);
extern "C" int ioRuntimeSheetAdditionCB(void);
extern "C" int ioRuntimePartAdditionCB(void);
extern "C" void ioSequenceResultCB(int result);

int ioWriteUnifiedLayout(int copies);
int ioWriteUnifiedSummary(int unused, int sheetsNested);
int ioWriteLegacySheetResult(int copies);
int ioWriteLayoutFile(const std::string& path, const std::string& sheetName, int copies, int rectangular, double length,
                      double width, int partTypes);
int ioWriteUtilizationFile(const std::string& path, double length, double width, int rectangular, double sheetArea,
                           double partArea, double cutArea, double nestedLength, double nestedWidth);
int ioWriteLegacyOrderSummary(int unused, int sheetsNested);
// The eleven grid results in the order the grid generation returns them.
int ioWriteParallelogramResult(const std::string& partName, double separation, double further,
                               const double (&grid)[11]);
int ioWriteStripResult(double firstX, double firstY, double firstAngle, double secondX, double secondY,
                       double secondAngle, double bestOrientation, double bestUtilization, double stripWidth,
                       double pitch, double xPitch, double yPitch, double bestRotation);
int ioWriteSequenceResult(std::FILE* file);

// A percentage brought to hundredths for printing (an exact half is left as it is).
void ioRoundToHundredths(double& value);

int ioCountWorkFiles(int maximumQuantity, double orientationStep);
int ioGetWorkFileCount();
int ioGetSheetQuantity();
int ioAddSheetQuantity(int n);
int ioGetOrientationTotal();
int ioGetTotalSheetsNested();
int ioGetSheetProgress();

} // namespace zorafit
