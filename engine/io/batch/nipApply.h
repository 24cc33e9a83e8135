#pragma once

// A job file read into its records, turned into engine calls: the engine opened in the job's
// folders, its parameters set, the part list and the order's sheets entered, and the settings
// kept that the batch run needs after nesting (result files, cut sequencing, progress handling,
// strip and parallelogram requests). The order itself is run by the caller.

#include <functional>
#include <string>

#include "engine/io/batch/nipEngineCalls.h"
#include "engine/io/nip/nipReader.h"
#include "engine/io/results/ioResultFiles.h"

namespace zorafit {

// Opens the engine in (data, output, temporary) folders: non-zero when it is open.
using nipOpenCallback = std::function<int(const std::string&, const std::string&, const std::string&)>;

struct nipCutterPathSettings {
    int on = 0;
    double startAngle = 0.0, startX = 0.0, startY = 0.0, maxTwist = 0.0, pause = 0.0;
};

struct nipParallelogramRequest {
    int on = 0;
    std::string partName;
    double separation = 0.0;
    double resolution = 0.0;
    int rows = 0;
};

// What applying a job leaves for the batch run.
struct nipJobSettings {
    int jobType = 1; // 1 true shape, 2 shear, 3 rectangular, 4 strip
    std::string language = "ENGLISH";
    std::string jobPath;
    std::string jobFolder;
    std::string dataFolder;
    std::string outputFolder;
    std::string temporaryFolder;
    std::string resultName; // empty: the job's name with ".nop"
    std::string format = "UNIFIED";
    std::string errorName;
    std::string messageFile; // read again by a parameter job run after this job
    int progressState = 15;
    int progressAction = 4;
    int progressOrientation = 0;
    ioSequenceSettings sequencing;
    int cutWithMultiTorchFirst = 0;
    nipCutterPathSettings cutterPath;
    int stripOn = 0;
    ioStripSettings strip;
    nipParallelogramRequest parallelogram;
    int skipPartList = 0;
    int skipSheetList = 0;
    char lastSheetDirection = 0;
};

// The settings of the job applied last.
nipJobSettings& nipJob();

// "YES"/"NO" read over the text's own length, upper-casing it: 1, 0, or -1 for anything else (an
// empty text is YES).
int nipYesNo(std::string& text);
// The first character when it is '\', and every '\' from the third on (the second when that is a
// '\'), turned into '/', then the whole name lower-cased.
std::string nipNormalizeName(std::string name);
// "DEFAULT" 2, "MAX_ONLY" 0, "MAX_THEN_ONE" 1, each compared over the text's length; else -1.
int nipTorchConstraint(std::string text);
// The first existing file for a part or sheet name in the job and data folders; the name stays
// as it is when none exists.
int nipFindGeometryFile(std::string& name);
// A group (kind 0) or user cluster (kind 1) file in the data and job folders.
int nipFindListFile(std::string& name, int kind);

// Applies the records of the job read last; 1 done, 0 when a step failed.
int nipApplyJob(const NipReader& job, nipEngineCalls& engine, const nipOpenCallback& open);
// Reads the job file, applies it and releases it again; a job that cannot be read is reported
// (201 and the message naming what was wrong) and gives 0.
int nipApplyJobFile(const std::string& path, nipEngineCalls& engine, const nipOpenCallback& open);

} // namespace zorafit
