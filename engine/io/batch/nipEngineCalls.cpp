/*
 * Carries the calls that applying a job makes over to the engine's C functions, and to the file
 * readers and result counters where the engine has no part in the step. Strings go over as C
 * strings and lists as a count with a pointer, while results mostly come back untouched. One
 * shared object serves all callers and holds no fields; the report handler beside it is the state
 * kept here. The order of calls, such as matching starts and ends, is left to the caller, since
 * nothing here remembers what is open.
 */
#include "engine/io/batch/nipEngineCalls.h"

#include "engine/api/zorafit.h"
#include "engine/io/batch/batchClusterFeed.h"
#include "engine/io/geometry/partFiles.h"
#include "engine/io/results/ioResultFiles.h"
#include "engine/io/text/ioNumber.h"
#include "engine/io/text/ioPath.h"
#include "engine/io/text/msgFile.h"

namespace zorafit {

namespace {

// Null until a handler is set, and null again selects the default one.
nestErrorCB reportHandler = nullptr;

// Looked up at each use, so a handler set later applies from the next report on, even though the
// shared object already exists.
nestErrorCB handler() { return reportHandler ? reportHandler : nestDefaultErrorHandler; }

// The group and cluster readers' warnings are the engine's message 202.
void warnUnreadable(const std::string& text) { handler()(202, 1, 3, text.c_str()); }

// The engine's list functions take a non-const pointer, so they get a copy and the caller's list
// cannot be changed. Angles 0, 90 and 180 go over as a count of 3 and a pointer to the first; an
// empty list goes over as count 0, with a pointer that must not be read.
int angleList(int (*define)(int, double*), const std::vector<double>& angles)
{
    std::vector<double> copy = angles;
    return define(static_cast<int>(copy.size()), copy.data());
}

// Mostly one-line forwards. The methods that do more are the file loaders, which look a path up
// first, the sheet entry, which fills in fixed arguments, and the message reader, which sets the
// language.
class engineCalls final : public nipEngineCalls {
public:
    int report(int number, int severity, int mode, const std::string& text) override
    {
        // The handler's own answer is returned, so a caller can act on what the handler decided.
        return handler()(number, severity, mode, text.c_str());
    }
    int closeEngine() override { return NCloseZorafit(); }
    // Separate from closing the engine. The batch run closes the engine first and the log second,
    // which keeps the log open for reports made while closing.
    void closeErrorFile() override { nestErrorLogClose(); }
    int readMessageFile(const std::string& path, const std::string& language) override
    {
        // The reader takes no language argument, so the shared language has to be set before the
        // file is read. It stays set afterwards, also when reading fails.
        msgLanguage() = language;
        return msgReadFile(path, handler());
    }

    // The setters that follow belong between this call and endSetParam. Their results are handed
    // back one by one, and none of them stops the sequence by itself.
    int startSetParams() override { return NStartSetParams(); }
    int endSetParam() override { return NEndSetParam(); }
    int setResolution(double v) override { return NSetResolution(v); }
    int setCutterDiameter(double v) override { return NSetCutterDiameter(v); }
    // Unlike the other parameter setters, this one gives no result, so a caller has nothing to
    // test.
    void setPartDistType(int t) override { NSetPartDistType(t); }
    int setClearance(double v) override { return NSetClearance(v); }
    int setPartSeqMethod(int m) override { return NSetPartSeqMethod(m); }
    int setFitMaxOnLast(int on) override { return NSetFitMaxOnLast(on); }
    int setFillerWithMainQty(int on) override { return NSetFillerWithMainQty(on); }
    int setFitPartInPart(int m, int fill) override { return NSetFitPartInPart(m, fill); }
    int setNestPartsAlongSheetWidth(int on) override { return NSetNestPartsAlongSheetWidth(on); }
    int setIfPrefIsleFill(int on) override { return NSetIfPrefIsleFill(on); }
    int setComnFlameRemoveLeadins(int on) override { return NSetComnFlameRemoveLeadins(on); }
    int setExactDistance(int m) override { return NSetExactDistance(m); }
    int setAccuNest(int on) override { return NSetAccuNest(on); }
    int setGrpMaxElmtSize(int n) override { return NSetGrpMaxElmtSize(n); }
    int setTotalPartListSize(int n) override { return NSetTotalPartListSize(n); }
    int setConnectingDistance(double v) override { return NSetConnectingDistance(v); }
    int setClusterCutoffUtil(double v) override { return NSetClusterCutoffUtil(v); }
    int setMinComnEdgeLength(double v) override { return NSetMinComnEdgeLength(v); }
    int setComnEdgeProximity(double v) override { return NSetComnEdgeProximity(v); }
    int setProxAngle(double v) override { return NSetProxAngle(v); }
    int setFlatEndParams(int m, double f) override { return NSetFlatEndParams(m, f); }
    int setMasterPlateParams(int flag, int type, double u) override { return NSetMasterPlateParams(flag, type, u); }
    int setMasterPlateOptimumUtil(int flag) override { return NSetMasterPlateOptimumUtil(flag); }
    int setMasterPlateHonorPriority(int flag) override { return NSetMasterPlateHonorPriority(flag); }
    int setCutterPathGeneration(int on) override { return NSetParamsEnableCutterPathGeneration(on); }
    int setFitClusterFirst(int on) override { return NSetFitClusterFirst(on); }
    int setNestFillersUptoNestedHeight(int on) override { return NSetNestFillersUptoNestedHeight(on); }
    int setNestFillersUptoNestedHeightOnlyForLastSheet(int on) override
    {
        return NSetNestFillersUptoNestedHeightOnlyForLastSheet(on);
    }
    int setGuillotineCut(int on) override { return NSetGuillotineCut(on); }
    int setGuillotineCutMinimumPhysicalDistance(double v) override
    {
        return NSetGuillotineCutMinimumPhysicalDistance(v);
    }
    int setGuillotineCutSmallPartDistance(double v) override { return NSetGuillotineCutSmallPartDistance(v); }
    int setGuillotineCutDistanceRatio(double v) override { return NSetGuillotineCutDistanceRatio(v); }
    int setApplyBestNestingDirection(int on) override { return NSetApplyBestNestingDirection(on); }
    int setSinglePartGridParams(int on) override { return NSetSinglePartGridParams(on); }
    int setEnableTurboMode(int on) override { return NSetEnableTurboMode(on); }
    int setPartProfileType(int t) override { return NSetPartProfileType(t); }

    int startNewPartList() override { return NStartNewPartList(); }
    int endNewPartList() override { return NEndNewPartList(); }
    // The integers run mode, minimum, priority, maximum, while addPartInfo has minimum and maximum
    // side by side. Swapped values would still compile, so check the order when adding a call.
    int startGroup(const std::string& name, int mode, int minimum, int priority, int maximum) override
    {
        return NStartGroup(name.c_str(), mode, minimum, priority, maximum);
    }
    // Job names are normalised to lower case; group and cluster files are found whatever their
    // case on disk.
    int loadGroupFile(const std::string& path, const std::vector<std::string>& folders) override
    {
        // When no file matches, the path goes on as it was given, so the loader still runs and is
        // handed the warner for what it cannot read. The folders are passed through for the
        // loader's use.
        return groupFileLoad(ioFindFile(path).value_or(path), folders, warnUnreadable);
    }
    int endGroup() override { return NEndGroup(); }
    int startCluster(const std::string& name, int type, int keep, int punch, int edge) override
    {
        return NStartCluster(name.c_str(), type, keep, punch, edge);
    }
    int defineClusterAngleList(const std::vector<double>& angles) override
    {
        return angleList(NDefineClusterAngleList, angles);
    }
    int addClusterInfo(const std::string& name, double step, int grain, int priority, int fit, int tool) override
    {
        return NAddClusterInfo(name.c_str(), step, grain, priority, fit, tool);
    }
    int loadClusterFile(const std::string& path, const std::vector<std::string>&) override
    {
        clusterFile cluster;
        // Empty when no file matches; the test below checks this before it dereferences the value.
        const std::optional<std::string> found = ioFindFile(path);
        if (!found || clusterFileRead(*found, cluster) != clusterRead) {
            // A missing file and an unreadable one end in the same warning 202 and a 0. The text
            // shows the path as the job gave it, not the spelling found on disk: for a path x it
            // reads "Cannot read cluster data. x ignored."
            warnUnreadable(ioFormat("Cannot read cluster data. %s ignored.", {std::string_view(path)}));
            return 0;
        }
        // The engine takes drawing input only while it builds the cluster's drawing, so the
        // leads reach it then, through the cluster-lead callback.
        cluster.leadBlocks.clear();
        // Anything but 1 from the definition is turned into 0, so callers see just the two values.
        return batchApplyClusterDefinition(cluster) == 1 ? 1 : 0;
    }
    int endCluster() override { return NEndCluster(); }
    int addMatrixInfo(const std::string& name, double step, int priority, int fit, int edge, int punch,
                      const std::string& element, int length, int height) override
    {
        // Length and height are integers here, unlike the double length and width of parts and
        // sheets, so a fractional size would be cut off at the call.
        return NAddMatrixInfo(name.c_str(), step, priority, fit, edge, punch, element.c_str(), length, height);
    }
    int addClusterElement(const std::string& part, int kind, double x, double y, double angle) override
    {
        return NAddClusterElement(part.c_str(), kind, x, y, angle);
    }
    int setClusterPreferCommonEdge(int on) override { return NSetClusterPreferCommonEdge(on); }
    int defineAngleList(const std::vector<double>& angles) override { return angleList(NDefineAngleList, angles); }
    int addPartInfo(const std::string& name, int minimum, int maximum, int rectangle, double length, double width,
                    double step, int grain, int priority, int fit, int tool, int mirror) override
    {
        return NAddPartInfo(name.c_str(), minimum, maximum, rectangle, length, width, step, grain, priority, fit, tool,
                            mirror);
    }
    // Goes to the result side's counters and not to the engine, so it adds no part; the part
    // itself needs its own addPartInfo call.
    void countWorkFiles(int maximum, double step) override { ioCountWorkFiles(maximum, step); }
    int setPartFreeRotation(const std::string& name) override { return NSetPartFreeRotation(name.c_str()); }
    int setOffDistLeadins(const std::string& name, double d) override { return NSetOffDistLeadins(name.c_str(), d); }
    int setPartApplyMultipleCorners(const std::string& name, int t) override
    {
        return NSetPartApplyMultipleCorners(name.c_str(), t);
    }
    int setPartAvoidNestingInHoles(const std::string& name, int f) override
    {
        return NSetPartAvoidNestingInHoles(name.c_str(), f);
    }
    int addPartCutterDia(const std::string& name, double d) override { return NAddPartCutterDia(name.c_str(), d); }

    int startNestOrder() override { return NStartNestOrder(); }
    int addSheetInfo(const std::string& name, int quantity, int rectangular, double length, double width, int local,
                     double xMin, double yMin, double xMax, double yMax, int corner, int direction, int grain,
                     double collar) override
    {
        // The 1 after the quantity, the 0 before the collar and the two zeros after it are fixed,
        // and callers cannot choose them. A quantity of 5 with rectangular 0 therefore reaches the
        // engine as 5, 1, 0. Keep the positions when changing this call, since neighbouring
        // integers convert silently.
        return NAddSheetInfo(name.c_str(), quantity, 1, rectangular, length, width, local, xMin, yMin, xMax, yMax,
                             corner, direction, grain, 0, collar, 0, 0);
    }
    // Like the work file count, this feeds the result side and not the engine, and has to be
    // called in addition to addSheetInfo.
    void addSheetQuantity(int quantity) override { ioAddSheetQuantity(quantity); }
    int setPreferLocalAreaToCollarWidth(const std::string& name, int f) override
    {
        return NSetPreferLocalAreaToCollarWidth(name.c_str(), f);
    }
    int setSheetApplyMultipleCorners(const std::string& name, int t) override
    {
        return NSetSheetApplyMultipleCorners(name.c_str(), t);
    }
};

} // namespace

// Just the pointer is stored, so the function must stay valid for as long as reports can come.
void nipSetReportHandler(nestErrorCB h) { reportHandler = h; }

nipEngineCalls& nipEngine()
{
    // Built on the first call and kept until the program ends, so the returned reference may be
    // held across jobs.
    static engineCalls calls;
    return calls;
}

} // namespace zorafit
