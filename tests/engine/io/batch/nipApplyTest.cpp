// A job file applied over a recording stand-in of the engine calls: the calls it makes, in order,
// for the job's values and their defaults, and where a step stops the job.

#include "engine/io/batch/nipApply.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace zorafit;

namespace {

namespace fs = std::filesystem;

// Formats with %g, so 1.0 is recorded as "1" and 0.25 as "0.25", which is how the expected strings
// below spell their numbers. It keeps six significant digits, so two values that differ only
// beyond the sixth record the same text.
std::string num(double v)
{
    // Six significant digits with a sign, a point and a three-digit exponent, as in -1.23457e-308,
    // stay well under 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Every call as "name(arguments)", each answered 1.
class recordingEngine final : public nipEngineCalls {
public:
    // Grows for as long as the fixture lives, across several applied jobs, so a test that loops
    // over cases has to clear it before each one.
    std::vector<std::string> calls;

    // Joins the arguments through the text overload that fits each one's type, so
    // log("setFitPartInPart", 1, 0) records "setFitPartInPart(1, 0)". The overrides return its 1
    // as the engine's answer, which means that a job ending with 0 in these tests was ended by the
    // job code and not by a refused engine call.
    template <class... A> int log(const char* name, const A&... args)
    {
        std::string line = std::string(name) + "(";
        // The fold runs from left to right and clears this after the first argument, so the
        // separator stands only between arguments and a call without any gives "name()".
        bool first = true;
        ((line += (first ? "" : ", ") + text(args), first = false), ...);
        calls.push_back(line + ")");
        return 1;
    }
    // The overloads decide how a value looks in the record. An int and a double each match
    // exactly, but a long would be ambiguous between the two, so an engine call with a new
    // argument type needs its own overload here.
    static std::string text(const std::string& s) { return s; }
    static std::string text(const char* s) { return s; }
    static std::string text(int v) { return std::to_string(v); }
    static std::string text(double v) { return num(v); }
    // Separates the values by spaces and not commas, so that a list still reads as one argument: 0
    // and 45 give "[0 45]", and an empty list gives "[]".
    static std::string text(const std::vector<double>& v)
    {
        std::string t = "[";
        for (std::size_t i = 0; i < v.size(); ++i) t += (i ? " " : "") + num(v[i]);
        return t + "]";
    }

    // Answers 1 like the other calls. The cases that expect a report together with result 0
    // therefore show that the job stops whatever the report routine returns.
    int report(int n, int s, int m, const std::string& t) override { return log("report", n, s, m, t); }
    int closeEngine() override { return log("closeEngine"); }
    void closeErrorFile() override { log("closeErrorFile"); }
    int readMessageFile(const std::string& p, const std::string& l) override
    {
        // Only the file name is recorded, because the folder in front of it is a temporary one
        // that the expected strings could not spell out.
        return log("readMessageFile", fs::path(p).filename().string(), l);
    }
    int startSetParams() override { return log("startSetParams"); }
    int endSetParam() override { return log("endSetParam"); }
    int setResolution(double v) override { return log("setResolution", v); }
    int setCutterDiameter(double v) override { return log("setCutterDiameter", v); }
    void setPartDistType(int v) override { log("setPartDistType", v); }
    int setClearance(double v) override { return log("setClearance", v); }
    int setPartSeqMethod(int v) override { return log("setPartSeqMethod", v); }
    int setFitMaxOnLast(int v) override { return log("setFitMaxOnLast", v); }
    int setFillerWithMainQty(int v) override { return log("setFillerWithMainQty", v); }
    int setFitPartInPart(int m, int f) override { return log("setFitPartInPart", m, f); }
    int setNestPartsAlongSheetWidth(int v) override { return log("setNestPartsAlongSheetWidth", v); }
    int setIfPrefIsleFill(int v) override { return log("setIfPrefIsleFill", v); }
    int setComnFlameRemoveLeadins(int v) override { return log("setComnFlameRemoveLeadins", v); }
    int setExactDistance(int v) override { return log("setExactDistance", v); }
    int setAccuNest(int v) override { return log("setAccuNest", v); }
    int setGrpMaxElmtSize(int v) override { return log("setGrpMaxElmtSize", v); }
    int setTotalPartListSize(int v) override { return log("setTotalPartListSize", v); }
    int setConnectingDistance(double v) override { return log("setConnectingDistance", v); }
    int setClusterCutoffUtil(double v) override { return log("setClusterCutoffUtil", v); }
    int setMinComnEdgeLength(double v) override { return log("setMinComnEdgeLength", v); }
    int setComnEdgeProximity(double v) override { return log("setComnEdgeProximity", v); }
    int setProxAngle(double v) override { return log("setProxAngle", v); }
    int setFlatEndParams(int m, double f) override { return log("setFlatEndParams", m, f); }
    int setMasterPlateParams(int f, int t, double u) override { return log("setMasterPlateParams", f, t, u); }
    int setMasterPlateOptimumUtil(int v) override { return log("setMasterPlateOptimumUtil", v); }
    int setMasterPlateHonorPriority(int v) override { return log("setMasterPlateHonorPriority", v); }
    int setCutterPathGeneration(int v) override { return log("setCutterPathGeneration", v); }
    int setFitClusterFirst(int v) override { return log("setFitClusterFirst", v); }
    int setNestFillersUptoNestedHeight(int v) override { return log("setNestFillersUptoNestedHeight", v); }
    int setNestFillersUptoNestedHeightOnlyForLastSheet(int v) override
    {
        return log("setNestFillersUptoNestedHeightOnlyForLastSheet", v);
    }
    int setGuillotineCut(int v) override { return log("setGuillotineCut", v); }
    int setGuillotineCutMinimumPhysicalDistance(double v) override
    {
        return log("setGuillotineCutMinimumPhysicalDistance", v);
    }
    int setGuillotineCutSmallPartDistance(double v) override { return log("setGuillotineCutSmallPartDistance", v); }
    int setGuillotineCutDistanceRatio(double v) override { return log("setGuillotineCutDistanceRatio", v); }
    int setApplyBestNestingDirection(int v) override { return log("setApplyBestNestingDirection", v); }
    int setSinglePartGridParams(int v) override { return log("setSinglePartGridParams", v); }
    int setEnableTurboMode(int v) override { return log("setEnableTurboMode", v); }
    int setPartProfileType(int v) override { return log("setPartProfileType", v); }
    int startNewPartList() override { return log("startNewPartList"); }
    int endNewPartList() override { return log("endNewPartList"); }
    int startGroup(const std::string& n, int m, int mi, int p, int ma) override
    {
        return log("startGroup", n, m, mi, p, ma);
    }
    // The list of strings is not recorded, so the expected text "loadGroupFile(pair.grp)" says
    // nothing about what was passed in it. The same holds for loadClusterFile.
    int loadGroupFile(const std::string& p, const std::vector<std::string>&) override
    {
        return log("loadGroupFile", fs::path(p).filename().string());
    }
    int endGroup() override { return log("endGroup"); }
    int startCluster(const std::string& n, int t, int k, int p, int e) override
    {
        return log("startCluster", n, t, k, p, e);
    }
    int defineClusterAngleList(const std::vector<double>& a) override { return log("defineClusterAngleList", a); }
    int addClusterInfo(const std::string& n, double s, int g, int p, int f, int c) override
    {
        return log("addClusterInfo", n, s, g, p, f, c);
    }
    int loadClusterFile(const std::string& p, const std::vector<std::string>&) override
    {
        return log("loadClusterFile", fs::path(p).filename().string());
    }
    int endCluster() override { return log("endCluster"); }
    int addMatrixInfo(const std::string& n, double s, int p, int f, int e, int c, const std::string& el, int l,
                      int h) override
    {
        return log("addMatrixInfo", n, s, p, f, e, c, fs::path(el).filename().string(), l, h);
    }
    int addClusterElement(const std::string& p, int k, double x, double y, double a) override
    {
        return log("addClusterElement", p, k, x, y, a);
    }
    int setClusterPreferCommonEdge(int v) override { return log("setClusterPreferCommonEdge", v); }
    int defineAngleList(const std::vector<double>& a) override { return log("defineAngleList", a); }
    int addPartInfo(const std::string& n, int mi, int ma, int r, double l, double w, double s, int g, int p, int f,
                    int c, int m) override
    {
        return log("addPartInfo", n, mi, ma, r, l, w, s, g, p, f, c, m);
    }
    void countWorkFiles(int m, double s) override { log("countWorkFiles", m, s); }
    int setPartFreeRotation(const std::string& n) override { return log("setPartFreeRotation", n); }
    int setOffDistLeadins(const std::string& n, double d) override { return log("setOffDistLeadins", n, d); }
    int setPartApplyMultipleCorners(const std::string& n, int t) override
    {
        return log("setPartApplyMultipleCorners", n, t);
    }
    int setPartAvoidNestingInHoles(const std::string& n, int f) override
    {
        return log("setPartAvoidNestingInHoles", n, f);
    }
    int addPartCutterDia(const std::string& n, double d) override { return log("addPartCutterDia", n, d); }
    int startNestOrder() override { return log("startNestOrder"); }
    // The local area is passed as two corner points and not as ranges: XMIN 1, XMAX 4, YMIN 2 and
    // YMAX 3 in a job arrive as 1, 2, 4, 3.
    int addSheetInfo(const std::string& n, int q, int r, double l, double w, int la, double x0, double y0, double x1,
                     double y1, int c, int d, int g, double co) override
    {
        return log("addSheetInfo", n, q, r, l, w, la, x0, y0, x1, y1, c, d, g, co);
    }
    void addSheetQuantity(int q) override { log("addSheetQuantity", q); }
    int setPreferLocalAreaToCollarWidth(const std::string& n, int f) override
    {
        return log("setPreferLocalAreaToCollarWidth", n, f);
    }
    int setSheetApplyMultipleCorners(const std::string& n, int t) override
    {
        return log("setSheetApplyMultipleCorners", n, t);
    }
};

// A job in a folder of its own, with empty part files to find.
class NipApply : public ::testing::Test {
protected:
    tarnex::test::TempFolder temp{"nip-apply"};
    // Must stay declared after temp, since members are initialised in the order of their
    // declaration and this one reads temp's path.
    fs::path folder = temp.path();
    recordingEngine engine;
    // Neither of the two results the tests compare with, so a check made before any job was
    // applied fails instead of passing by chance.
    int result = -1;

    void SetUp() override
    {
        // The folder that the jobs of apply() name as DATA. It has to exist before the part files
        // can be created in it.
        fs::create_directories(folder / "parts");
        // The names are in lower case because the job's names are lower-cased before the files are
        // looked for; on a file system that tells case apart, A.PRF in a job is found only as
        // a.prf. The sheet lies beside the job and not in parts, so the tests cover both places.
        // The content does not matter, as the recorder never opens a file.
        for (const char* name : {"parts/a.prf", "parts/pair.grp", "parts/own.cls", "sheet.dxf"})
            std::ofstream(folder / name) << "\n";
    }
    // Applies a job of the given groups; the open routine is recorded as a call too.
    void apply(const std::string& nestType, const std::string& parameters, const std::string& parts,
               const std::string& sheets, const std::string& files = "")
    {
        const fs::path job = folder / "sample.NIP";
        // The stream is a temporary that is closed at the end of this statement, so the whole job
        // is on disk before it is read below. CLEARANCE 1 is in every job written here, which is
        // why a test that passes no parameters still has a filled PARAMETERS block. The files text
        // lands inside SETTINGS, after the directories.
        std::ofstream(job) << "(SETTINGS\n(NEST_TYPE " << nestType << ")\n(DIRECTORIES\n(DATA parts)\n)\n"
                           << files << ")\n(PARAMETERS\n(CLEARANCE 1)\n"
                           << parameters << ")\n(PARTLIST\n"
                           << parts << ")\n(SHEETLIST\n"
                           << sheets << ")\n";
        result =
            nipApplyJobFile(job.string(), engine, [this](const std::string& d, const std::string&, const std::string&) {
                // Kept in the same list as the engine calls, so that its place before them can be
                // checked too. Only the last part of the data folder is written, giving
                // "open(parts)" wherever the temporary folder lies.
                engine.calls.push_back("open(" + fs::path(d).filename().string() + ")");
                return 1;
            });
    }

    // A file of the folder as the job carries its name once found: normalised, so lower-cased.
    std::string found(const char* name) const { return nipNormalizeName((folder / name).string()); }

    // The calls whose names begin with one of the prefixes, in order.
    std::vector<std::string> only(std::initializer_list<std::string> prefixes) const
    {
        // The result follows the order of the calls and not that of the prefixes, so it can be
        // compared directly with an expected sequence. A prefix may be shorter than a name:
        // "setPreferLocal" is enough for setPreferLocalAreaToCollarWidth.
        std::vector<std::string> kept;
        for (const std::string& call : engine.calls)
            for (const std::string& prefix : prefixes)
                if (call.rfind(prefix, 0) == 0) {
                    kept.push_back(call);
                    // Without this a call that begins with two of the prefixes would be listed
                    // twice.
                    break;
                }
        return kept;
    }
};

// A part given by its shape and size needs no file, so the tests about parameters and sheets
// cannot fail over a missing drawing.
const std::string rectanglePart = "(PART\n(NAME R1)\n(SHAPE RECT)\n(LENGTH 10)\n(WIDTH 5)\n)\n";
const std::string rectangleSheet = "(SHEET\n(NAME S1)\n(SHAPE R)\n(LENGTH 100)\n(WIDTH 50)\n)\n";

// Pins the complete sequence for one job: the open routine, the parameter block, the part list and
// the sheets. Most of the parameter calls carry values the job never gives, so this is also the
// record of the defaults, and a changed default shows up here first.
TEST_F(NipApply, SampleJobCallsInOrder)
{
    apply("NORMAL", "(RESOLUTION 0.5)\n",
          "(PART\n(NAME A.PRF)\n(MINIMUM 2)\n(MAXIMUM 4)\n(STEP_ANGLE 90)\n(PRIORITY 3)\n)\n",
          "(SHEET\n(NAME S1)\n(SHAPE R)\n(LENGTH 100)\n(WIDTH 50)\n(QUANTITY 2)\n(CORNER UR)\n(DIRECTION X)\n)\n");
    EXPECT_EQ(result, 1);
    // A.PRF was found in the data folder, so the calls carry its full normalised path instead of
    // the name in the job.
    const std::string part = found("parts/a.prf");
    // In addPartInfo, 2 and 4 are MINIMUM and MAXIMUM, the 0 after them marks a part read from a
    // file (a rectangle gives 1), 90 is the step and 3 the priority. countWorkFiles gets the
    // maximum and the step. In addSheetInfo, QUANTITY 2 comes first, the 1 marks a rectangle,
    // CORNER UR becomes 3 and DIRECTION X becomes 88, the character code of X.
    const std::vector<std::string> want{
        "open(parts)",
        "startSetParams()",
        "setResolution(0.5)",
        "setClearance(1)",
        "setPartSeqMethod(1)",
        "setFitMaxOnLast(0)",
        "setFillerWithMainQty(0)",
        "setFitPartInPart(1, 0)",
        "setNestPartsAlongSheetWidth(0)",
        "setIfPrefIsleFill(0)",
        "setComnFlameRemoveLeadins(0)",
        "setExactDistance(0)",
        "setAccuNest(0)",
        "setTotalPartListSize(1000)",
        "setConnectingDistance(0.01)",
        "setFitClusterFirst(0)",
        "setNestFillersUptoNestedHeight(0)",
        "setNestFillersUptoNestedHeightOnlyForLastSheet(0)",
        "setApplyBestNestingDirection(0)",
        "setSinglePartGridParams(0)",
        "endSetParam()",
        "startNewPartList()",
        "setPartProfileType(0)",
        "addPartInfo(" + part + ", 2, 4, 0, 0, 0, 90, 78, 3, 2, 0, 0)",
        "countWorkFiles(4, 90)",
        "setPartApplyMultipleCorners(" + part + ", 0)",
        "setPartAvoidNestingInHoles(" + part + ", 0)",
        "endNewPartList()",
        "startNestOrder()",
        "addSheetInfo(s1, 2, 1, 100, 50, 0, 0, 0, 0, 0, 3, 88, 78, 0)",
        "addSheetQuantity(2)",
        "setPreferLocalAreaToCollarWidth(s1, 0)",
        "setSheetApplyMultipleCorners(s1, 0)",
    };
    // Compares the whole list, so an additional call or a changed order fails as well as a missing
    // one.
    EXPECT_EQ(engine.calls, want);
}

struct parameterCase {
    const char* what;
    const char* nestType;
    const char* parameters;
    // Which calls the case looks at; the others are ignored, so a new engine call does not break
    // cases that have nothing to do with it.
    std::vector<std::string> prefixes;
    // In the order the calls are made. An empty list means that none of the calls looked at may
    // happen.
    std::vector<std::string> want;
};

// Covers what a value turns into when it is absent, out of range or written differently. A value
// can be replaced, as TOT_PART_LIST_SIZE 5 becomes 1000, or its call can be left out altogether,
// as with COMMON_EDGE_PROX_ANGLE 400. Negative guillotine values do not share one default: the
// distances become 0 and the ratio becomes 1.
TEST_F(NipApply, ParameterValuesAndDefaults)
{
    const parameterCase cases[] = {
        {"lower-case shear is a true-shape job", "shear", "", {"startSetParams", "closeEngine"}, {"startSetParams()"}},
        {"a shear job closes the engine and sets no shape parameters",
         "SHEAR",
         "(TURBO_MODE_TYPE 1)\n",
         {"closeEngine", "closeErrorFile", "startSetParams", "setClearance", "setEnableTurboMode"},
         {"closeEngine()", "closeErrorFile()", "setEnableTurboMode(1)"}},
        {"resolution absent or negative is 1", "NORMAL", "(RESOLUTION -2)\n", {"setResolution"}, {"setResolution(1)"}},
        {"perimeter by a prefix", "NORMAL", "(SEQUENCE per)\n", {"setPartSeqMethod"}, {"setPartSeqMethod(2)"}},
        {"fit text beginning NO is method 0",
         "NORMAL",
         "(FIT_PART_IN_PART NOPE)\n(PREF_HOLE_FILL Y)\n",
         {"setFitPartInPart"},
         {"setFitPartInPart(0, 1)"}},
        {"multi fit", "NORMAL", "(FIT_PART_IN_PART MULTIPLE)\n", {"setFitPartInPart"}, {"setFitPartInPart(2, 0)"}},
        {"vortex after exact",
         "NORMAL",
         "(EXACT_NESTING YES)\n(VORTAX_EL yes)\n",
         {"setExactDistance"},
         {"setExactDistance(1)", "setExactDistance(2)"}},
        {"group size only above 20, list size at least 1000",
         "NORMAL",
         "(GRP_MAX_ELMT_SIZE 30)\n(TOT_PART_LIST_SIZE 5)\n",
         {"setGrpMaxElmtSize", "setTotalPartListSize"},
         {"setGrpMaxElmtSize(30)", "setTotalPartListSize(1000)"}},
        {"group size 10 makes no call", "NORMAL", "(GRP_MAX_ELMT_SIZE 10)\n", {"setGrpMaxElmtSize"}, {}},
        {"proximity angle within 360 only", "NORMAL", "(COMMON_EDGE_PROX_ANGLE 400)\n", {"setProxAngle"}, {}},
        {"flat end needs FIT and a fraction",
         "NORMAL",
         "(FLATEND\n(FIT YES)\n(FRACTION 0.25)\n)\n",
         {"setFlatEndParams"},
         {"setFlatEndParams(1, 0.25)"}},
        {"master plate",
         "NORMAL",
         "(MASTER_PLATE\n(GENERATE YES)\n(SINGLE NO)\n(EXPECTED_UTIL -1)\n(HONOR_PRIO YES)\n)\n",
         {"setMasterPlate"},
         {"setMasterPlateParams(1, 2, 0)", "setMasterPlateOptimumUtil(0)", "setMasterPlateHonorPriority(1)"}},
        {"guillotine group after the switch, negative values to their defaults",
         "NORMAL",
         "(GUILLOTIN_CUT YES)\n(GUILLOTIN_CUT_PARAMS\n(GUILLOTIN_CUT_MIN_PHY_DIST -1)\n"
         "(GUILLOTIN_CUT_DISTANCE_RATIO -1)\n)\n",
         {"setGuillotine"},
         {"setGuillotineCut(1)", "setGuillotineCutMinimumPhysicalDistance(0)", "setGuillotineCutSmallPartDistance(0)",
          "setGuillotineCutDistanceRatio(1)"}},
    };
    for (const parameterCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder is shared by all cases of the test, so without this the calls of the
        // earlier jobs would be counted again.
        engine.calls.clear();
        apply(c.nestType, c.parameters, rectanglePart, rectangleSheet);
        std::vector<std::string> kept;
        // Matches by the beginning of the name, so "setMasterPlate" collects setMasterPlateParams,
        // setMasterPlateOptimumUtil and setMasterPlateHonorPriority. A prefix in the table must
        // not be empty, because its last character is read.
        for (const std::string& call : engine.calls)
            for (const std::string& prefix : c.prefixes)
                if (call.rfind(prefix + "(", 0) == 0 || (call.rfind(prefix, 0) == 0 && prefix.back() != ')')) {
                    kept.push_back(call);
                    break;
                }
        EXPECT_EQ(kept, c.want);
    }
}

struct partCase {
    const char* what;
    // A string and not a pointer, because one case is put together from two texts; a pointer into
    // that temporary would be dangling by the time the loop reads it.
    std::string part;
    std::vector<std::string> want; // the part-list calls between the list's start and end
    int result;
};

// Follows each kind of part entry to its calls. An angle list is defined before its part is added,
// while free rotation is set afterwards by the part's name. For a pair cluster the minimum
// decides: with 1 only the part is added, with 2 a cluster named "c" plus the part's name follows
// it. The entry after the part that cannot be found is a valid rectangle, and its missing
// addPartInfo shows that the list is left at the first failure.
TEST_F(NipApply, PartEntries)
{
    // GRAIN X is passed as 88, the character code of X, and an entry without GRAIN gives 78. A
    // step of 400 becomes 1, but a step of 0 stays 0, so 0 is not treated as absent. The file
    // own.txt is not in the folder either, yet the expected report is about its extension.
    const partCase cases[] = {
        {"absent quantities are 1, a step past 360 is 1",
         "(PART\n(NAME R1)\n(SHAPE r)\n(STEP_ANGLE 400)\n(GRAIN X)\n(IF_MIRROR YES)\n)\n",
         {"addPartInfo(r1, 1, 1, 1, 0, 0, 1, 88, 1, 2, 0, 1)"},
         1},
        {"a step of 0 is passed on, MINIMUM 0 kept",
         "(PART\n(NAME R1)\n(SHAPE R)\n(MINIMUM 0)\n(STEP_ANGLE 0)\n)\n",
         {"addPartInfo(r1, 0, 1, 1, 0, 0, 0, 78, 1, 2, 0, 0)"},
         1},
        {"angle list and free rotation",
         "(PART\n(NAME R1)\n(SHAPE R)\n(ROTATION_ANGLE_METHOD BY_ANGLE_LIST)\n(ANGLE_LIST 0,45)\n)\n"
         "(PART\n(NAME R2)\n(SHAPE R)\n(ROTATION_ANGLE_METHOD FREE)\n(MIRROR_TYPE 2)\n)\n",
         {"defineAngleList([0 45])", "addPartInfo(r1, 1, 1, 1, 0, 0, 1, 78, 1, 2, 0, 0)",
          "addPartInfo(r2, 1, 1, 1, 0, 0, 1, 78, 1, 2, 0, 2)", "setPartFreeRotation(r2)"},
         1},
        {"a pair cluster of one copy is the part alone",
         "(PART\n(NAME R1)\n(SHAPE R)\n(MINIMUM 1)\n(CLUSTER\n(TYPE 2)\n)\n)\n",
         {"addPartInfo(r1, 1, 1, 1, 0, 0, 1, 78, 1, 2, 0, 0)"},
         1},
        {"a pair cluster of two copies",
         "(PART\n(NAME R1)\n(SHAPE R)\n(MINIMUM 2)\n(MAXIMUM 6)\n(CLUSTER\n(TYPE 2)\n(COMMON_TOOL 1)\n"
         "(IF_COMMON_EDGE_PREFER 1)\n)\n)\n",
         {"addPartInfo(r1, 2, 6, 1, 0, 0, 1, 78, 1, 2, 0, 0)", "startCluster(cr1, 2, 1, 0, 1)",
          "addClusterElement(r1, 2, 0, 0, 0)", "setClusterPreferCommonEdge(1)", "endCluster()"},
         1},
        {"a group file found in the data folder",
         "(PART\n(NAME pair)\n(GROUP 1)\n(MAXIMUM 3)\n)\n",
         {"startGroup(pair, 1, 1, 1, 3)", "loadGroupFile(pair.grp)", "endGroup()"},
         1},
        {"a user cluster",
         "(PART\n(NAME own.cls)\n(STEP_ANGLE 90)\n(CLUSTER\n(TYPE 4)\n(COMMON_TOOL 2)\n)\n)\n",
         {"startCluster(own.cls, 4, 1, 1, 0)", "addClusterInfo(own.cls, 90, 78, 1, 2, 2)", "loadClusterFile(own.cls)",
          "endCluster()"},
         1},
        {"a user cluster file must be a cluster file",
         "(PART\n(NAME own.txt)\n(CLUSTER\n(TYPE 4)\n)\n)\n",
         {"report(637, 3, 3, Cluster : own.txt. Invalid extension for a User Defined Cluster File)"},
         0},
        {"a part file that is nowhere stops the list",
         "(PART\n(NAME absent.prf)\n)\n" + rectanglePart,
         {"report(637, 3, 3, Part : absent.prf. Can not get the part)"},
         0},
    };
    for (const partCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine.calls.clear();
        apply("NORMAL", "", c.part, rectangleSheet);
        EXPECT_EQ(result, c.result);
        // Calls made for a part but not listed here, such as countWorkFiles or
        // setPartApplyMultipleCorners, are left out of the comparison, so the cases need not
        // repeat them. A new case about one of those has to add its name to this list.
        EXPECT_EQ(only({"defineAngleList", "addPartInfo", "setPartFreeRotation", "startCluster", "addClusterElement",
                        "setClusterPreferCommonEdge", "endCluster", "addClusterInfo", "loadClusterFile", "startGroup",
                        "loadGroupFile", "endGroup", "report"}),
                  c.want);
        // The sheets may be started only after the whole part list went through, so this call has
        // to be present exactly when the result is 1.
        const bool orderStarted = !only({"startNestOrder"}).empty();
        EXPECT_EQ(orderStarted, c.result == 1);
    }
}

TEST_F(NipApply, Sheets)
{
    // An empty want stands for the drawn sheet, whose expected calls are filled in within the
    // loop. A case in which no call at all is expected can therefore not be written as an empty
    // list here.
    struct sheetCase {
        const char* what;
        const char* sheet;
        std::vector<std::string> want;
        int result;
    } cases[] = {
        {"SHAPE Q is a rectangle, local area and multiple corners",
         "(SHEET\n(NAME Q1)\n(SHAPE q)\n(LENGTH 10)\n(WIDTH 5)\n(QUANTITY 0)\n(GRAIN Y)\n(MULTI_CRN_TYPE 5)\n"
         "(LOCAL\n(XMIN 1)\n(XMAX 4)\n(YMIN 2)\n(YMAX 3)\n(IF_PREFER_LOCAL_AREA YES)\n)\n)\n",
         {"addSheetInfo(q1, 1, 1, 10, 5, 1, 1, 2, 4, 3, 1, 89, 89, 0)", "setPreferLocalAreaToCollarWidth(q1, 1)",
          "setSheetApplyMultipleCorners(q1, 0)"},
         1},
        {"a sheet without SHAPE is drawn, and its file is found", "(SHEET\n(NAME SHEET.DXF)\n)\n", {}, 1},
        {"a drawn sheet that is nowhere",
         "(SHEET\n(NAME absent.dxf)\n)\n",
         {"report(731, 3, 3, Sheet : absent.dxf. Can not get the sheet)"},
         0},
    };
    for (const sheetCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine.calls.clear();
        apply("NORMAL", "", rectanglePart, c.sheet);
        EXPECT_EQ(result, c.result);
        // A copy, since the table entry is read through a const reference and the expected calls
        // may have to be replaced.
        std::vector<std::string> want = c.want;
        if (want.empty()) {
            // SHEET.DXF lies beside the job and not in the data folder, and it must still come out
            // as a full path. Its length and width are passed as 0, and the 0 after the quantity
            // tells it from a rectangle, which has 1.
            const std::string drawn = found("sheet.dxf");
            want = {"addSheetInfo(" + drawn + ", 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 89, 78, 0)",
                    "setPreferLocalAreaToCollarWidth(" + drawn + ", 0)",
                    "setSheetApplyMultipleCorners(" + drawn + ", 0)"};
        }
        EXPECT_EQ(only({"addSheetInfo", "setPreferLocal", "setSheetApply", "report"}), want);
    }
}

// Some settings reach no engine call and are only kept for the later run. They are read here
// through nipJob() after the job has been applied, so they must outlive nipApplyJobFile.
TEST_F(NipApply, SettingsKeptForTheRun)
{
    apply("NORMAL",
          "(PROGRESS_CB_TYPE progress_part_about_to_be_nested)\n(ACTION_TYPE 2)\n(LAST_SHT_DIRN y)\n"
          "(CUTTING_SEQUENCE\n(IF_GENERATE_CUT_SEQUENCE YES)\n(CUTTING_CORNER UL)\n(CUTTING_DIRECTION X)\n"
          "(MAX_NEIGHBOR_DISTANCE -1)\n(CUTTING_STYLE ZIGZAG)\n)\n",
          rectanglePart, rectangleSheet,
          "(LANGUAGE FRENCH)\n(FILES\n(OUTPUT\n(FORMAT LEGACY)\n)\n(MESSAGE m.msg)\n)\n");
    // The file m.msg is never created, so the call is made without regard to whether the file
    // exists. The language is passed in the spelling of the job.
    EXPECT_EQ(only({"readMessageFile"}), std::vector<std::string>{"readMessageFile(m.msg, FRENCH)"});
    const nipJobSettings& job = nipJob();
    EXPECT_EQ(job.resultName, "sample.nop"); // the job's name with "nop" for its last three characters
    EXPECT_EQ(job.format, "LEGACY");
    EXPECT_EQ(job.progressState, 14);
    EXPECT_EQ(job.progressAction, 2);
    // Keeps the lower case in which the job wrote it, so code that reads this setting has to
    // expect both cases.
    EXPECT_EQ(job.lastSheetDirection, 'y');
    EXPECT_EQ(job.sequencing.on, 1);
    // Corners are numbered: UL is 4 here, and UR is 3 in the sample job above.
    EXPECT_EQ(job.sequencing.startCorner, 4);
    EXPECT_EQ(job.sequencing.direction, "X");
    EXPECT_EQ(job.sequencing.style, 2);
    // The job gives -1, and a negative distance is replaced by 10.
    EXPECT_EQ(job.sequencing.maxNeighbourDistance, 10.0);
    // DATA and MESSAGE are relative names in the job, and both are resolved against the folder the
    // job lies in.
    EXPECT_EQ(job.dataFolder, (folder / "parts").string());
    EXPECT_EQ(job.outputFolder, folder.string()); // no OUTPUT: the job's folder
    EXPECT_EQ(job.messageFile, (folder / "m.msg").string());
}

// With PARALLELOGRAM_PARAMS the parts are still handed to the engine, but the job ends well before
// the sheets. This is the one case in these tests where result 1 comes without startNestOrder, so
// that call cannot serve as a general sign of success.
TEST_F(NipApply, GridJobSkipsTheSheets)
{
    apply("NORMAL", "(PARALLELOGRAM_PARAMS\n(PRLGM_PART_NAME A.PRF)\n(PRLGM_SEP_DIST -3)\n)\n", rectanglePart,
          rectangleSheet);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(nipJob().parallelogram.on, 1);
    EXPECT_EQ(nipJob().parallelogram.separation, 0.0);
    // The part named for the grid is looked up like an entry of the part list, so its name comes
    // out as the full normalised path.
    EXPECT_EQ(nipJob().parallelogram.partName, found("parts/a.prf"));
    EXPECT_TRUE(only({"startNestOrder", "addSheetInfo"}).empty());
    EXPECT_FALSE(only({"addPartInfo"}).empty());
}

TEST_F(NipApply, OpenRefusedEndsTheJob)
{
    // Writes its own job because the open routine in apply() always answers 1, and this test needs
    // one that answers 0.
    const fs::path job = folder / "j.nip";
    std::ofstream(job) << "(SETTINGS\n(DIRECTORIES\n(DATA x)\n)\n)\n(PARAMETERS\n(CLEARANCE 1)\n)\n(PARTLIST\n"
                       << rectanglePart << ")\n(SHEETLIST\n"
                       << rectangleSheet << ")\n";
    EXPECT_EQ(nipApplyJobFile(job.string(), engine, [](auto&, auto&, auto&) { return 0; }), 0);
    // No engine call may come before the open routine, and none may follow its refusal, not even
    // closeEngine.
    EXPECT_TRUE(engine.calls.empty());
}

// A committed job written back by the job writer is applied with the same calls and values as the
// job itself (both beside the same files, so every name is found alike).
TEST_F(NipApply, WrittenBackJobsMakeTheSameCalls)
{
    const fs::path data(TARNEX_TEST_DATA);
    // Works on a copy, since the written-back jobs are created beside the originals and must not
    // end up in the source tree.
    fs::copy(data / "../../data/jobs", folder / "jobs", fs::copy_options::recursive);
    // Filled completely before any job is written back, so the written-back files are never taken
    // for committed ones.
    std::vector<fs::path> committed{folder / "jobs/sample.nip"};
    // The test jobs beside empty files for the names they give.
    fs::create_directories(folder / "corpus/parts");
    for (const char* name :
         {"bracket.prf", "flange.dxf", "flange.cls", "plate.prf", "strip.prf", "grid.prf", "grid.cls"})
        std::ofstream(folder / "corpus/parts" / name) << "\n";
    for (const auto& entry : fs::directory_iterator(data / "engine-nip")) {
        if (entry.path().extension() != ".nip") continue;
        // Added first, so that committed.back() in the next line is the target of the copy. The
        // order in which the folder is listed does not matter, because each job is compared only
        // with its own second version.
        committed.push_back(folder / "corpus" / entry.path().filename());
        fs::copy_file(entry.path(), committed.back());
    }
    // Returns a copy of the calls, so the first result survives the clearing done for the second.
    // The folders are recorded in full here, unlike in apply(), since both versions of a job lie
    // in the same folder and must open the same ones.
    const auto callsOf = [this](const fs::path& job) {
        engine.calls.clear();
        nipApplyJobFile(job.string(), engine, [this](const std::string& d, const std::string& o, const std::string& t) {
            engine.calls.push_back("open(" + d + ", " + o + ", " + t + ")");
            return 1;
        });
        return engine.calls;
    };
    for (const fs::path& job : committed) {
        SCOPED_TRACE(job.filename().string());
        // A job that cannot be read has nothing to write back, so it is skipped. The reader is
        // released on this path as well, before the next job is read.
        if (nipReadFile(job.string()) != 1) { // a job made to be refused
            nipRelease();
            continue;
        }
        nipRelease();
        const std::vector<std::string> original = callsOf(job);
        // Two runs that both stopped right after the open routine would be equal without proving
        // anything, so more than that one call is required.
        EXPECT_GT(original.size(), 1u);
        // The reader was released before the job was applied, so the job has to be read again for
        // writeBack to have its content. These are ASSERTs because a comparison with a file that
        // was not written would mean nothing.
        ASSERT_EQ(nipReadFile(job.string()), 1);
        // Must lie in the same folder as the original, or its relative names would lead to other
        // files and the calls would differ for that reason alone.
        const fs::path back = job.parent_path() / "written-back.nip";
        ASSERT_EQ(nipReader().writeBack(back.string()), 1);
        nipRelease();
        EXPECT_EQ(callsOf(back), original);
    }
}

TEST(NipApplyWords, YesNoNamesAndTorchConstraints)
{
    // An empty text counts as yes, and anything that is not a full word or its first letter gives
    // -1 and not 0, so a caller can tell a wrong word from a no. This is stricter than
    // FIT_PART_IN_PART, where NOPE passes as a no.
    const std::pair<const char*, int> yesNo[] = {{"YES", 1}, {"y", 1},     {"", 1},   {"no", 0},
                                                 {"N", 0},   {"YESS", -1}, {"$", -1}, {"OK", -1}};
    for (const auto& [text, want] : yesNo) {
        std::string t = text;
        EXPECT_EQ(nipYesNo(t), want) << text;
    }
    // Each backslash becomes one slash and doubled ones are not merged, so the two leading ones of
    // a network path survive: \\srv\p gives //srv/p.
    const std::pair<const char*, const char*> names[] = {{"\\Parts\\A.PRF", "/parts/a.prf"},
                                                         {"C:\\X\\y.Prf", "c:/x/y.prf"},
                                                         {"a\\\\b", "a//b"},
                                                         {"\\\\srv\\p", "//srv/p"}};
    for (const auto& [name, want] : names) EXPECT_EQ(nipNormalizeName(name), want) << name;
    // Case is ignored and a bare MAX counts as MAX_ONLY, so only the full MAX_THEN gives 1. An
    // unknown word gives -1, apart from the valid 0.
    const std::pair<const char*, int> torches[] = {
        {"default", 2}, {"MAX_ONLY", 0}, {"max_then", 1}, {"MAX", 0}, {"OTHER", -1}};
    for (const auto& [text, want] : torches) EXPECT_EQ(nipTorchConstraint(text), want) << text;
}

} // namespace
