/*
 * Turns a parsed job file into calls on nipEngineCalls, with the settings in nipJob() as the state
 * the steps share. nipApplyJobFile resets those settings, derives the folders from the job's path
 * and reads the file. nipApplyJob then applies settings, files, parameters, parts and sheets in
 * that order, because the later steps depend on the job type and folders set by the first. A step
 * that answers 0 ends the job. Many absent or out-of-range values are replaced by defaults here,
 * before the engine gets them.
 */
#include "engine/io/batch/nipApply.h"

#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/io/text/ioPath.h"

namespace zorafit {

namespace {

namespace fs = std::filesystem;

bool given(const std::string& text) { return !text.empty() && text != nipNotGiven; }
bool given(int value) { return value != nipNoInt; }

std::string upper(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The reverse of prefixOf: the text may run on past the word, so "MULTI_X" begins with "MULTI".
// The test is case-sensitive, and an empty text does not match.
bool begins(const std::string& text, std::string_view word) { return std::string_view(text).starts_with(word); }

// The text is a prefix of the word (an empty text is a prefix of every word).
bool prefixOf(const std::string& text, std::string_view word) { return word.starts_with(text); }

// Takes a copy because nipYesNo upper-cases its argument. Unknown words count as no, while an
// empty text counts as yes, being a prefix of "YES".
int yesNo(std::string text) { return nipYesNo(text) == 1 ? 1 : 0; }
// Zero is kept as a given value; only negative numbers take the fallback.
int nonNegative(int value, int fallback) { return value < 0 ? fallback : value; }
double nonNegative(double value, double fallback) { return value < 0.0 ? fallback : value; }

std::string joined(const std::string& folder, const std::string& name)
{
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Looks the name up as it stands, without the job's folders; nipFindGeometryFile and
// nipFindListFile cover those.
bool exists(const std::string& name) { return !name.empty() && ioFindFile(name).has_value(); }

// A folder the job names: relative ones are taken from the job's own folder, as a user who moves
// the job with its folders expects.
std::string jobRelative(const std::string& folder)
{
    const std::string normal = ioNormalizeSlashes(folder);
    if (fs::path(normal).is_absolute()) return normal;
    return joined(nipJob().jobFolder, normal);
}

bool folderExists(const std::string& folder)
{
    // The error_code overload makes a missing or unreadable folder answer false instead of
    // throwing.
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

// The data folder comes first.
std::vector<std::string> searchFolders() { return {nipJob().dataFolder, nipJob().jobFolder}; }

std::vector<double> anglesOf(const nipAngleList& list)
{
    return std::vector<double>(list.angles, list.angles + list.count);
}

int applySettings(const NipSettingsSection& s, const nipOpenCallback& open)
{
    nipJobSettings& job = nipJob();
    // The words must match exactly, in upper case; any other text leaves jobType unchanged. Type 1
    // is the one applyParameters treats as a shape job.
    if (s.nestType == "SHEAR") job.jobType = 2;
    else if (s.nestType == "RECTANGULAR") job.jobType = 3;
    else if (s.nestType == "STRIP") job.jobType = 4;
    if (given(s.language)) job.language = s.language;
    if (s.directories) {
        const NipDirSection& d = *s.directories;
        // The data folder is taken as named, while the output and temporary folders fall back to
        // the job's folder when the named one does not exist.
        job.dataFolder = given(d.data) ? jobRelative(d.data) : job.jobFolder;
        job.outputFolder =
            given(d.output) && folderExists(jobRelative(d.output)) ? jobRelative(d.output) : job.jobFolder;
        job.temporaryFolder =
            given(d.temporary) && folderExists(jobRelative(d.temporary)) ? jobRelative(d.temporary) : job.jobFolder;
        // The callback runs only when the job has a directories section, and after all three
        // folders are settled. An empty callback counts as a refusal.
        if (!open || !open(job.dataFolder, job.outputFolder, job.temporaryFolder)) return 0;
    }
    return 1;
}

void applyFiles(const NipFileSection& f, nipEngineCalls& engine)
{
    nipJobSettings& job = nipJob();
    if (f.output) {
        const NipOutputSection& o = *f.output;
        if (given(o.result)) job.resultName = o.result;
        else {
            std::string name(ioBaseName(job.jobPath));
            // Swaps the last three characters for "nop", so "part.nip" becomes "part.nop". The min
            // keeps the start position from wrapping below zero for names shorter than three
            // characters, which are replaced whole.
            name.replace(name.size() - std::min<std::size_t>(3, name.size()), std::string::npos, "nop");
            job.resultName = name;
        }
        job.format = o.format == nipNotGiven ? "UNIFIED" : o.format;
        job.errorName = o.error;
    }
    if (!given(f.message)) return;
    job.messageFile = jobRelative(f.message);
    // Uses job.language, so applySettings must have run before this.
    engine.readMessageFile(job.messageFile, job.language);
}

int progressStateOf(const std::string& text)
{
    // Upper-casing makes the match independent of case, and text after the matched word is
    // accepted. Unknown or empty text gives 15.
    const std::string t = upper(text);
    if (begins(t, "PROGRESS_PART_ORIENTATION_NESTED")) return 13;
    if (begins(t, "PROGRESS_PART_ABOUT_TO_BE_NESTED")) return 14;
    if (begins(t, "PROGRESS_PART_NOT_NESTED")) return 16;
    if (begins(t, "PROGRESS_START_SHEET")) return 3;
    if (begins(t, "PROGRESS_PART_NESTED")) return 1;
    return 15;
}

// GCC 12 at -O3 reports -Wrestrict inside std::string's inlined copies here, for sizes no string
// can have (its bug 105329); the copies are the library's own and correct.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
void applyCutSequence(const NipCutSeqParamsSection& c)
{
    ioSequenceSettings& s = nipJob().sequencing;
    s.on = yesNo(c.ifGenerateCutSequence);
    // When the sequence is off, the other sequencing fields keep the values they had.
    if (!s.on) return;
    s.maxNeighbourDistance = nonNegative(c.maxNeighborDistance, 10.0);
    s.thermalDistance = nonNegative(c.thermalDistance, 0.0);
    // Same corner numbers as cornerOf, but matched by prefix: "LR2" gives 2 here and 1 there.
    // Anything unknown is corner 1.
    s.startCorner = begins(c.cuttingCorner, "LR")   ? 2
                    : begins(c.cuttingCorner, "UR") ? 3
                    : begins(c.cuttingCorner, "UL") ? 4
                                                    : 1;
    s.direction = begins(c.cuttingDirection, "X") ? "X" : "Y";
    s.style = begins(c.cuttingStyle, "ZIGZAG") ? 2 : 1;
    s.autoclamping = yesNo(c.ifAutoclamping);
    s.quick = yesNo(c.ifQuickSeqGen);
    s.byLeadEntities = yesNo(c.ifSeqByLeadents);
    nipJob().cutWithMultiTorchFirst = yesNo(c.ifCutWithMultiTorchFirst);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void applyCutterPath(const NipCutterPathParamsSection& c, nipEngineCalls& engine)
{
    nipCutterPathSettings& p = nipJob().cutterPath;
    p.on = yesNo(c.ifGenerateCutterPath);
    // When the path is off, the engine is not called at all. When it is on, the tool values are
    // copied as given, with no range check.
    if (!p.on) return;
    engine.setCutterPathGeneration(p.on);
    p.startAngle = c.startToolAng;
    p.startX = c.startToolX;
    p.startY = c.startToolY;
    p.maxTwist = c.maxToolTwistAng;
    p.pause = c.timePausePoint;
}

// A strip or grid part's file must exist; its name is then the engine's form of it.
bool findRequestPart(std::string& name)
{
    // On success through the folders, name already holds the found path, so the line below
    // normalizes that path and not the text from the job.
    if (!exists(name) && !nipFindGeometryFile(name)) return false;
    name = nipNormalizeName(name);
    return true;
}

int applyStrip(const NipStripParamsSection& g)
{
    ioStripSettings& s = nipJob().strip;
    nipJob().stripOn = 1;
    if (given(g.partName)) {
        s.partName = g.partName;
        // A named strip part replaces both lists: nipApplyJob returns after the parameters and
        // reads neither parts nor sheets.
        nipJob().skipPartList = 1;
    }
    s.method = begins(g.method, "METHOD2") ? 2 : begins(g.method, "METHOD3") ? 3 : begins(g.method, "METHOD4") ? 4 : 1;
    s.separationDistance = nonNegative(g.separationDistance, 0.0);
    s.primaryAxis = begins(g.primaryAxis, "PRIMARY_Y_AXIS") ? 1 : 0;
    s.rows = nonNegative(g.numRows, 0);
    s.mirror = yesNo(g.ifMirror);
    s.rotationAngle = nonNegative(g.rotationAngle, 0.0);
    s.orientationIncrement = nonNegative(g.orientnAngleIncr, 0.0);
    s.rotationIncrement = nonNegative(g.rotationAngleIncr, 0.0);
    // A strip without a part name is valid; a named part whose file cannot be found fails the job.
    return s.partName.empty() || findRequestPart(s.partName) ? 1 : 0;
}

int applyParallelogram(const NipPrlgmParamsSection& g, double resolution)
{
    nipParallelogramRequest& p = nipJob().parallelogram;
    p.on = 1;
    if (given(g.partName)) {
        p.partName = g.partName;
        // Unlike a strip's part, this one leaves the part list in force and skips only the sheets.
        nipJob().skipSheetList = 1;
    }
    p.separation = nonNegative(g.sepDist, 0.0);
    p.resolution = nonNegative(resolution, 0.0);
    p.rows = nonNegative(g.numRows, 0);
    return p.partName.empty() || findRequestPart(p.partName) ? 1 : 0;
}

void applyMasterPlate(const NipMasterPlateParamsSection& m, nipEngineCalls& engine)
{
    if (yesNo(m.generate) != 1) return;
    // The second argument is 1 for a single plate and 2 otherwise; a negative utilization is sent
    // as 0.
    engine.setMasterPlateParams(1, yesNo(m.single) ? 1 : 2, nonNegative(m.expectedUtil, 0.0));
    engine.setMasterPlateOptimumUtil(yesNo(m.optUtil));
    engine.setMasterPlateHonorPriority(yesNo(m.honorPrio));
}

int applyParameters(const NipParametersSection& p, nipEngineCalls& engine)
{
    nipJobSettings& job = nipJob();
    const bool shape = job.jobType == 1;
    // For shape jobs the parameter calls run between startSetParams and endSetParam, whose answer
    // becomes the result. Other job types skip most setters but still get those outside the shape
    // blocks.
    if (shape && engine.startSetParams() == 0) return 0;
    if (shape) {
        engine.setResolution(p.resolution < 0.0 ? 1.0 : p.resolution);
        if (p.defaultCutterDiameter > 0.0) engine.setCutterDiameter(p.defaultCutterDiameter);
    }
    if (p.partDistType == 1) engine.setPartDistType(1);
    if (shape) {
        if (p.clearance > 0.0) engine.setClearance(p.clearance);
        const std::string sequence = upper(p.sequence);
        // Here the job's text may be shortened: "PER" gives 2, while an empty text is a prefix of
        // "AREA" and gives 1. A longer word such as "PERIMETERS" matches neither and falls back to
        // 1.
        engine.setPartSeqMethod(prefixOf(sequence, "AREA") ? 1 : prefixOf(sequence, "PERIMETER") ? 2 : 1);
        engine.setFitMaxOnLast(yesNo(p.fillLastSheet));
        engine.setFillerWithMainQty(yesNo(p.nestFillerWithMain));
        // "NO" gives 0, "MULTI" gives 2, and anything else, including empty text, gives 1.
        const int method = begins(p.fitPartInPart, "NO") ? 0 : begins(p.fitPartInPart, "MULTI") ? 2 : 1;
        engine.setFitPartInPart(method, yesNo(p.prefHoleFill));
        engine.setNestPartsAlongSheetWidth(begins(p.nestPartsAlongSheetWidth, "YES") ? 1 : 0);
        engine.setIfPrefIsleFill(yesNo(p.prefIsleFill));
        engine.setComnFlameRemoveLeadins(yesNo(p.comnedgeIgnoreLeadEnts));
        engine.setExactDistance(yesNo(p.exactNesting));
        engine.setAccuNest(yesNo(p.accuNesting));
        std::string vortax = p.vortaxEl;
        // Must come after the setExactDistance call above, because it replaces that yes/no value
        // with 2. The named copy is needed as nipYesNo changes its argument.
        if (nipYesNo(vortax) == 1) engine.setExactDistance(2);
        // Sizes of 20 or less are not passed on.
        if (p.grpMaxElmtSize > 20) engine.setGrpMaxElmtSize(p.grpMaxElmtSize);
        // Raises small totals: 300 is sent as 1000, 5000 stays 5000.
        engine.setTotalPartListSize(std::max(p.totPartListSize, 1000));
        engine.setConnectingDistance(p.connectingDistance < 0.0 ? 0.01 : p.connectingDistance);
        // For this value and the next two, a negative number means no call is made, whereas zero
        // is passed on.
        if (p.clusterCutoffUtil >= 0.0) engine.setClusterCutoffUtil(p.clusterCutoffUtil);
        if (p.minCommonEdgeLen >= 0.0) engine.setMinComnEdgeLength(p.minCommonEdgeLen);
        if (p.commonEdgeProximity >= 0.0) engine.setComnEdgeProximity(p.commonEdgeProximity);
        // The angle may be negative, so the test is on its magnitude: -15 is sent, 400 is not.
        if (std::fabs(p.commonEdgeProxAngle) <= 360.0) engine.setProxAngle(p.commonEdgeProxAngle);
        if (p.flatEnd && yesNo(p.flatEnd->fit) && p.flatEnd->fraction > 0.0)
            engine.setFlatEndParams(1, p.flatEnd->fraction);
    }
    // Only the first letter counts, and it is stored in the case it was written in. The empty test
    // must come first, since the letter is read right after it.
    if (!p.lastShtDirn.empty() && std::string_view("XxYy").find(p.lastShtDirn[0]) != std::string_view::npos)
        job.lastSheetDirection = p.lastShtDirn[0];
    if (shape && p.masterPlate) applyMasterPlate(*p.masterPlate, engine);
    if (p.cutSeqParams) applyCutSequence(*p.cutSeqParams);
    if (p.cutterPathParams) applyCutterPath(*p.cutterPathParams, engine);
    if (shape) {
        engine.setFitClusterFirst(yesNo(p.nestClustersFirst));
        engine.setNestFillersUptoNestedHeight(yesNo(p.nestFillersUptoNestedHt));
        engine.setNestFillersUptoNestedHeightOnlyForLastSheet(yesNo(p.nestFillersUptoNestedHtOnlyForLastSheet));
    }
    // Set for every job type, as the progress values live in the job settings and not in the
    // engine's parameters.
    job.progressState = progressStateOf(p.progressCbType);
    if (given(p.actionType)) job.progressAction = p.actionType;
    if (given(p.orientationId)) job.progressOrientation = p.orientationId;
    bool guillotine = false;
    if (yesNo(p.guillotinCut)) {
        engine.setGuillotineCut(1);
        guillotine = true;
    }
    if (p.guillotinParams) {
        // The mere presence of the parameter section switches guillotine cutting on, even when the
        // yes/no option did not. The flag avoids sending the switch twice.
        if (!guillotine) engine.setGuillotineCut(1);
        engine.setGuillotineCutMinimumPhysicalDistance(nonNegative(p.guillotinParams->minPhyDist, 0.0));
        engine.setGuillotineCutSmallPartDistance(nonNegative(p.guillotinParams->smallPartDist, 0.0));
        engine.setGuillotineCutDistanceRatio(nonNegative(p.guillotinParams->distanceRatio, 1.0));
    }
    if (shape) {
        engine.setApplyBestNestingDirection(yesNo(p.withBestNestingDirection));
        engine.setSinglePartGridParams(yesNo(p.ifSinglePartGrid));
    }
    if (p.turboModeType == 1) engine.setEnableTurboMode(1);
    // A strip section counts only in a strip job (type 4), while a parallelogram section is
    // applied for any job type.
    if (p.stripParams && job.jobType == 4 && applyStrip(*p.stripParams) == 0) return 0;
    if (p.prlgmParams && applyParallelogram(*p.prlgmParams, p.resolution) == 0) return 0;
    return shape ? engine.endSetParam() : 1;
}

int cannotGetPart(nipEngineCalls& engine, const std::string& text)
{
    // The constant 0 lets callers return this call directly as their own failure.
    engine.report(637, 3, 3, text);
    return 0;
}

std::string partText(const char* format, const std::string& name)
{
    std::string text(format);
    // The format must contain "%s": without it find gives npos and replace throws. Only the first
    // one is filled in.
    text.replace(text.find("%s"), 2, name);
    return text;
}

// A part's values with the defaults of absent or invalid ones.
struct partValues {
    std::string name;
    int rectangle = 0;
    double length = 0.0, width = 0.0;
    int minimum = 1, maximum = 1;
    double step = 1.0;
    std::vector<double> angles;
    int method = 0; // 1 by angle list, 2 free
    int grain = 'N';
    int priority = 1;
    int fitType = 2;
    int commonTool = 0;
    int mirror = 0;
    int group = 0;
    int clusterType = 0, clusterCommonTool = 0, notDisintegrate = 0, commonEdgePrefer = 0;
};

partValues valuesOf(const NipPartSection& p)
{
    partValues v;
    v.name = nipNormalizeName(p.name);
    v.rectangle = !p.shape.empty() && (p.shape[0] == 'R' || p.shape[0] == 'r');
    v.length = nonNegative(p.length, 0.0);
    v.width = nonNegative(p.width, 0.0);
    // Zero is kept for both quantities; only a negative one becomes 1.
    v.minimum = nonNegative(p.minimum, 1);
    v.maximum = nonNegative(p.maximum, 1);
    // Negative steps down to -360 are valid, so -90 is kept while 720 becomes 1.
    v.step = std::fabs(p.stepAngle) <= 360.0 ? p.stepAngle : 1.0;
    v.angles = anglesOf(p.angleList);
    // Both words must match exactly; anything else leaves method at 0, where neither an angle list
    // nor free rotation is sent.
    v.method = p.rotationAngleMethod == "BY_ANGLE_LIST" ? 1 : p.rotationAngleMethod == "FREE" ? 2 : 0;
    if (!begins(p.grain, "NONE") && !p.grain.empty() && (p.grain[0] == 'X' || p.grain[0] == 'Y')) v.grain = p.grain[0];
    v.priority = given(p.priority) ? p.priority : 1;
    v.commonTool = nonNegative(p.commonTool, 0);
    v.mirror = begins(p.ifMirror, "Y") ? 1 : 0;
    // A positive mirror type wins over the yes/no answer, so "N" with type 2 gives 2.
    if (p.mirrorType > 0) v.mirror = p.mirrorType;
    v.group = nonNegative(p.group, 0);
    v.fitType = nonNegative(p.fitType, 2);
    if (p.cluster) {
        v.clusterType = nonNegative(p.cluster->type, 0);
        v.clusterCommonTool = nonNegative(p.cluster->commonTool, 0);
        v.notDisintegrate = nonNegative(p.cluster->ifNotDisintegrate, 0);
        v.commonEdgePrefer = nonNegative(p.cluster->ifCommonEdgePrefer, 0);
    }
    return v;
}

// A part on its own (also the part of a pair cluster, which rotates by its cluster).
int addPart(const NipPartSection& p, partValues& v, bool freeRotation, nipEngineCalls& engine)
{
    // A rectangle needs no file. The folder search starts from the name as the job wrote it,
    // because v.name is already lower-cased. The found name is stored back in v, so the engine
    // calls below, and addPairCluster afterwards, use the same key.
    if (!v.rectangle && !exists(v.name)) {
        std::string found = p.name;
        if (!nipFindGeometryFile(found))
            return cannotGetPart(engine, partText("Part : %s. Can not get the part", v.name));
        v.name = nipNormalizeName(found);
    }
    const int type = nipJob().jobType;
    // Type 2 jobs only need the check that the file exists.
    if (type == 2) return 1;
    // The angle list is sent ahead of the part it belongs to.
    if (v.method == 1) engine.defineAngleList(v.angles);
    engine.addPartInfo(v.name, v.minimum, v.maximum, v.rectangle, v.length, v.width, v.step, v.grain, v.priority,
                       v.fitType, v.commonTool, v.mirror);
    engine.countWorkFiles(v.maximum, v.step);
    // addPairCluster passes false, so its part does not get free rotation even when the job asks
    // for it.
    if (freeRotation && v.method == 2) engine.setPartFreeRotation(v.name);
    if (p.offDistLeadins >= 0.0) engine.setOffDistLeadins(v.name, p.offDistLeadins);
    engine.setPartApplyMultipleCorners(v.name, nonNegative(p.advFitOptType, 0));
    // An absent value is "no", not a flag the engine would warn about.
    engine.setPartAvoidNestingInHoles(v.name, given(p.avoidNestInPartHole) ? p.avoidNestInPartHole : 0);
    if (p.ifNewPartDia == 1) engine.addPartCutterDia(v.name, nonNegative(p.partCutterDia, 0.0));
    return 1;
}

int addGroup(const NipPartSection& p, const partValues& v, nipEngineCalls& engine)
{
    // The group keeps v.name as its name; file holds only the path to load and may differ from it
    // after the search.
    std::string file = v.name;
    if (!exists(file)) {
        file = p.name;
        if (!nipFindListFile(file, 0))
            return cannotGetPart(engine, partText("Part : %s. Can not get the part", v.name));
        file = nipNormalizeName(file);
    }
    engine.startGroup(v.name, v.group, v.minimum, v.priority, v.maximum);
    engine.loadGroupFile(file, searchFolders());
    engine.endGroup();
    return 1;
}

int addUserCluster(const NipPartSection& p, const partValues& v, nipEngineCalls& engine)
{
    // Tested before any search, so a wrong extension gets its own message. The extension is
    // upper-cased first, so ".cls" passes too.
    if (ioUpperExtension(v.name) != ".CLS")
        return cannotGetPart(engine,
                             partText("Cluster : %s. Invalid extension for a User Defined Cluster File", v.name));
    std::string file = v.name;
    if (!exists(file)) {
        file = p.name;
        if (!nipFindListFile(file, 1))
            return cannotGetPart(engine, partText("Part : %s. Can not get the part", v.name));
        file = nipNormalizeName(file);
    }
    // Other job types stop here, with the file's existence checked and nothing sent.
    if (nipJob().jobType != 1) return 1;
    // The job's "do not disintegrate" is inverted into a "may" flag, and the common-tool value is
    // split in two: 2 sets the first flag, 1 the second, and 0 neither.
    engine.startCluster(v.name, 4, v.notDisintegrate ? 0 : 1, v.clusterCommonTool == 2, v.clusterCommonTool == 1);
    if (v.method == 1) engine.defineClusterAngleList(v.angles);
    engine.addClusterInfo(v.name, v.step, v.grain, v.priority, v.fitType, v.clusterCommonTool);
    // The cluster is ended only when its file loaded. A failed load is reported and the cluster
    // ignored, but the job goes on, unlike for a file that was not found.
    if (engine.loadClusterFile(file, searchFolders()) == 1) engine.endCluster();
    else engine.report(202, 1, 3, partText("Cannot read cluster data. %s ignored.", v.name));
    return 1;
}

int addMatrix(const NipPartSection& p, const partValues& v, nipEngineCalls& engine)
{
    std::string element = p.matrixElement == nipNotGiven ? std::string() : p.matrixElement;
    // A failed search leaves element unchanged, so the message shows the name the job gave.
    if (!exists(element) && !nipFindGeometryFile(element))
        return cannotGetPart(engine, partText("Part %s not found. Cannot open .Nip file", element));
    element = nipNormalizeName(element);
    if (nipJob().jobType != 1) return 1;
    engine.startCluster(v.name, 5, 1, v.clusterCommonTool == 2, v.clusterCommonTool == 1);
    // The common-tool tests are passed as 1 then 2, the reverse of their order in startCluster.
    // The cluster is ended only when this call answers 1.
    if (engine.addMatrixInfo(v.name, v.step, v.priority, v.fitType, v.clusterCommonTool == 1, v.clusterCommonTool == 2,
                             element, nonNegative(p.matrixLength, 0), nonNegative(p.matrixHeight, 0)) == 1)
        engine.endCluster();
    return 1;
}

int addPairCluster(const NipPartSection& p, partValues& v, nipEngineCalls& engine)
{
    const int type = nipJob().jobType;
    // Types 1 and 4 add the part as well; the others only check that its file exists.
    if (type == 1 || type == 4) {
        if (addPart(p, v, false, engine) == 0) return 0;
    } else if (!v.rectangle && !exists(v.name)) {
        std::string found = p.name;
        if (!nipFindGeometryFile(found))
            return cannotGetPart(engine, partText("Part : %s. Can not get the part", v.name));
    }
    // The cluster places two copies, so a part with a minimum below 2 stays a plain part.
    if (type != 1 || v.minimum < 2) return 1;
    // The prefix keeps the cluster's name apart from its part's: "a.dxf" is clustered as "ca.dxf".
    engine.startCluster("c" + v.name, v.clusterType, 1, v.clusterCommonTool == 2, v.clusterCommonTool == 1);
    engine.addClusterElement(v.name, 2, 0.0, 0.0, 0.0);
    engine.setClusterPreferCommonEdge(v.commonEdgePrefer);
    engine.endCluster();
    return 1;
}

int applyPart(const NipPartSection& p, nipEngineCalls& engine)
{
    partValues v = valuesOf(p);
    // 0 is the option's off value as well.
    engine.setPartProfileType(p.profileType >= 0 && p.profileType <= 2 ? p.profileType : 0);
    // Group membership is tested first, so a part with group 1 and cluster type 4 is loaded as a
    // group. Types 4 and 5 must be tested before the general case, which would otherwise take them
    // as pairs.
    if (v.group == 1 || v.group == 2) return addGroup(p, v, engine);
    if (v.clusterType == 4) return addUserCluster(p, v, engine);
    if (v.clusterType == 5) return addMatrix(p, v, engine);
    if (v.clusterType > 0) return addPairCluster(p, v, engine);
    return addPart(p, v, true, engine);
}

int applyPartList(const NipPartListSection* list, nipEngineCalls& engine)
{
    const int type = nipJob().jobType;
    // An absent or empty list fails the job; callers that need no parts must set skipPartList.
    if (!list || list->parts.empty()) return 0;
    if (type == 1 && engine.startNewPartList() == 0) return 0;
    // The first part that fails ends the list, and endNewPartList is then not reached.
    for (const auto& part : list->parts)
        if (applyPart(*part, engine) == 0) return 0;
    if ((type == 1 || type == 4) && engine.endNewPartList() == 0) return 0;
    return 1;
}

int cornerOf(const std::string& text)
{
    if (text == "LR") return 2;
    if (text == "UR") return 3;
    if (text == "UL") return 4;
    return 1;
}

int applySheetList(const NipSheetListSection* list, nipEngineCalls& engine)
{
    const bool shape = nipJob().jobType == 1;
    if (!list || list->sheets.empty()) return 0;
    if (shape && engine.startNestOrder() == 0) return 0;
    for (const auto& entry : list->sheets) {
        const NipSheetSection& s = *entry;
        // Absent, zero and negative quantities all mean one sheet.
        const int quantity = s.quantity <= 0 ? 1 : s.quantity;
        // An empty shape becomes '$', which counts below, like 'X', as a sheet from a drawing
        // file; other letters mean a rectangle.
        const char first =
            s.shape.empty() ? '$' : static_cast<char>(std::toupper(static_cast<unsigned char>(s.shape[0])));
        const int rectangular = first == 'X' || first == '$' ? 0 : 1;
        const int direction = begins(s.direction, "X") ? 'X' : 'Y';
        const int grain = begins(s.grain, "X") ? 'X' : begins(s.grain, "Y") ? 'Y' : 'N';
        // Values outside 0 to 3 turn the option off.
        const int multiCorner = s.multiCrnType < 0 || s.multiCrnType > 3 ? 0 : s.multiCrnType;
        int local = 0, prefer = 0;
        double xMin = 0.0, yMin = 0.0, xMax = 0.0, yMax = 0.0;
        if (s.localArea) {
            local = 1;
            xMin = s.localArea->xMin;
            yMin = s.localArea->yMin;
            xMax = s.localArea->xMax;
            yMax = s.localArea->yMax;
            prefer = yesNo(s.localArea->ifPreferLocalArea);
        }
        std::string name = nipNormalizeName(s.name);
        // As with parts, the name as written is used for the folder search, and the normalized
        // result becomes the sheet's key in the calls that follow.
        if (!rectangular && !exists(name)) {
            std::string found = s.name;
            if (!nipFindGeometryFile(found)) {
                engine.report(731, 3, 3, partText("Sheet : %s. Can not get the sheet", name));
                return 0;
            }
            name = nipNormalizeName(found);
        }
        // Other job types only check that the sheet files exist.
        if (!shape) continue;
        engine.addSheetInfo(name, quantity, rectangular, nonNegative(s.length, 0.0), nonNegative(s.width, 0.0), local,
                            xMin, yMin, xMax, yMax, cornerOf(s.corner), direction, grain,
                            s.collar == nipNoReal ? 0.0 : s.collar); // no COLLAR: none
        engine.addSheetQuantity(quantity);
        engine.setPreferLocalAreaToCollarWidth(name, prefer);
        engine.setSheetApplyMultipleCorners(name, multiCorner);
    }
    return 1;
}

// reportThrough has no parameter for the engine, so it is held here, set only while
// nipReportReadFailure runs.
nipEngineCalls* reporting = nullptr;

int reportThrough(int number, int severity, int mode, const char* text)
{
    // Without an engine the message is dropped and the answer is 0; a null text is reported as an
    // empty one, as a string cannot be built from null.
    return reporting ? reporting->report(number, severity, mode, text ? text : "") : 0;
}

} // namespace

nipJobSettings& nipJob()
{
    // Built on first use and shared by the whole process. A new job assigns over it, so references
    // taken earlier stay valid but see the new values.
    static nipJobSettings settings;
    return settings;
}

int nipYesNo(std::string& text)
{
    // Changes the caller's text. "y" and "Ye" give 1, "n" gives 0, and "yesterday" gives -1, as
    // only shortened forms are accepted.
    text = upper(text);
    if (text.size() <= 3 && std::string_view("YES").starts_with(text)) return 1;
    if (text.size() <= 2 && std::string_view("NO").starts_with(text)) return 0;
    return -1;
}

std::string nipNormalizeName(std::string name)
{
    if (!name.empty() && name[0] == '\\') name[0] = '/';
    // Index 1 needs a visit only when it holds a backslash. Together with the line above, every
    // backslash is replaced, so "Parts\A.DXF" becomes "parts/a.dxf".
    const std::size_t from = name.size() > 1 && name[1] == '\\' ? 1 : 2;
    for (std::size_t i = from; i < name.size(); ++i)
        if (name[i] == '\\') name[i] = '/';
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

int nipTorchConstraint(std::string text)
{
    text = upper(text);
    // The order decides ambiguous short forms: "MAX" fits both later words and gives 0, "MAX_T"
    // gives 1, and an empty text gives 2.
    if (prefixOf(text, "DEFAULT")) return 2;
    if (prefixOf(text, "MAX_ONLY")) return 0;
    if (prefixOf(text, "MAX_THEN_ONE")) return 1;
    return -1;
}

int nipFindGeometryFile(std::string& name)
{
    const nipJobSettings& job = nipJob();
    // The exact name is tried in the job's folder before the data folder, but with added
    // extensions the data folder comes first. For "a", a data folder's a.dxf therefore wins over a
    // job folder's a.prf.
    std::vector<std::string> candidates{joined(job.jobFolder, name), joined(job.dataFolder, name)};
    for (const char* e : {".prf", ".dxf", ".geo"}) candidates.push_back(joined(job.dataFolder, name) + e);
    for (const char* e : {".prf", ".dxf", ".geo"}) candidates.push_back(joined(job.jobFolder, name) + e);
    for (const std::string& candidate : candidates)
        if (auto found = ioFindFile(ioNormalizeSlashes(candidate))) {
            // The name is overwritten only on a hit, so callers can still report the original
            // after a failure.
            name = *found;
            return 1;
        }
    return 0;
}

int nipFindListFile(std::string& name, int kind)
{
    const nipJobSettings& job = nipJob();
    // Stays empty for a kind other than 0 or 1, which then answers 0.
    std::vector<std::string> candidates;
    if (kind == 0) candidates = {joined(job.dataFolder, name) + ".grp", joined(job.jobFolder, name) + ".grp"};
    else if (kind == 1) candidates = {joined(job.dataFolder, name), joined(job.jobFolder, name) + ".cls"};
    for (const std::string& candidate : candidates)
        if (auto found = ioFindFile(ioNormalizeSlashes(candidate))) {
            name = *found;
            return 1;
        }
    return 0;
}

int nipApplyJob(const NipReader& reader, nipEngineCalls& engine, const nipOpenCallback& open)
{
    nipJobSettings& job = nipJob();
    // Must come first, as the settings and parameters sections are dereferenced below without a
    // null check.
    if (!reader.complete()) return 0;
    if (applySettings(*reader.settings(), open) == 0) return 0;
    if (reader.settings()->files) applyFiles(*reader.settings()->files, engine);
    // Type 2 and 3 jobs close the engine and its error file before the parameters are applied.
    if (job.jobType == 2 || job.jobType == 3) {
        engine.closeEngine();
        engine.closeErrorFile();
    }
    if (applyParameters(*reader.parameters(), engine) == 0) return 0;
    // The flag is raised by applyStrip and cleared once used. Returning here passes over the
    // sheets as well.
    if (job.skipPartList) {
        job.skipPartList = 0;
        return 1;
    }
    if (applyPartList(reader.partList(), engine) == 0) return 0;
    if (job.skipSheetList) {
        job.skipSheetList = 0;
        return 1;
    }
    return applySheetList(reader.sheetList(), engine);
}

int nipApplyJobFile(const std::string& path, nipEngineCalls& engine, const nipOpenCallback& open)
{
    // Clears what an earlier job left behind, including the skip flags and folders. It must
    // precede the assignments below.
    nipJob() = nipJobSettings{};
    nipJobSettings& job = nipJob();
    job.jobPath = ioNormalizeSlashes(path);
    const fs::path folder = fs::path(job.jobPath).parent_path();
    // A bare file name has no parent path, so the current folder is used.
    job.jobFolder = folder.empty() ? "." : folder.string();
    // Gives file searches a valid folder even when the job has no directories section.
    job.dataFolder = job.outputFolder = job.temporaryFolder = job.jobFolder;
    NipReader& reader = nipReader();
    if (nipReadFile(path) != 1) {
        // The pointer is set only around the report, so it cannot outlive the engine it refers to.
        reporting = &engine;
        nipReportReadFailure(path, reader, reportThrough);
        reporting = nullptr;
        nipRelease();
        return 0;
    }
    const int result = nipApplyJob(reader, engine, open);
    // Released only after nipApplyJob, which still reads the sections through the reader; the
    // failure path likewise releases after its report.
    nipRelease();
    return result;
}

} // namespace zorafit
