// The part utility calls: the pair distance module lent to the caller for one or two parts named
// by the caller and drawn by its geometry callback, outside any nesting run, in an engine state of
// its own that is left back to the state it was entered from.

#include "engine/api/zorafit.h"

#include <string>

#include "engine/api/nestCallFrame.h"
#include "engine/api/partutil/segPartPairEntries.h"
#include "engine/base/nestParameters.h"
#include "engine/geometry/pair/segPairRecords.h"

using namespace zorafit;

namespace {

// Longest part name kept, without the end mark.
constexpr std::size_t nameLimit = 1023;

// The block's own values, one record per engine.
struct partUtilityValues {
    // Stays false until the first start, so that an end without any start leaves the engine's
    // state alone.
    bool saved = false; // a start has stored its state
    short savedState = nestStateOpen;
    // Filled by NPartSetPartNames and empty until then. Each measure or relation reads both names
    // afresh, and ending the block does not clear them.
    std::string names[2];
};

// Hands out a reference into the engine's record, so what one call writes here the next one finds.
partUtilityValues& partUtility(nestEngine& e) { return e.layerState<partUtilityValues>(); }

void journalBegin(nestEngine& e, const char* callLine)
{
    e.journal.write("-------------------- API BEGIN ----------------\n");
    e.journal.write(callLine);
}

std::string kept(const char* name)
{
    std::string s = name ? name : "";
    // A longer name is cut without a message: 1500 characters become the first 1023, and the part
    // is then asked for under the shortened name.
    if (s.size() > nameLimit) s.resize(nameLimit);
    return s;
}

template <class Error> void requireBlock(const nestEngine& e, int message)
{
    // The caller picks the error class and the message, so the same state test reports differently
    // for the names, the measures and the relations.
    if (e.state != nestStatePartUtility) throw nestErrorBuild<Error>(message, nestSeverity::fatal, nestOutput::hidden);
}

// The measure of the two named parts; the distance is 0 before the fetch and stays so after a failure.
int measure(nestEngine& e, int kind, double* distance)
{
    requireBlock<nestErrorPrt>(e, nestMsgMinDistanceState);
    // Comes after the state test on purpose: a call outside the block leaves the caller's variable
    // as it was, while a failed fetch leaves 0 in it.
    if (distance) *distance = 0.0;
    const partUtilityValues& v = partUtility(e);
    double d = 0.0;
    int r = segCheckPartPairOverlap(v.names[0].c_str(), v.names[1].c_str(), kind, d);
    if (distance) *distance = d;
    return r;
}

int relation(nestEngine& e, int* code, int variant)
{
    requireBlock<nestErrorPrm>(e, nestMsgPartInPartState);
    if (code) *code = 0;
    const partUtilityValues& v = partUtility(e);
    int c = 0;
    // Variant 1 asks for the plain relation and 2 for the one with overlap detail. The answer r
    // tells whether both drawings were had; the relation itself comes back only through the code.
    int r = segCheckPartPairRelation(v.names[0].c_str(), v.names[1].c_str(), c, variant);
    if (code) *code = c;
    return r;
}

} // namespace

extern "C" int NPartUtilityStart(void)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        journalBegin(e, "NPartUtilityStart\n");
        partUtilityValues& v = partUtility(e);
        // Stored before the test: a refused start still sets the state its end gives back.
        v.savedState = e.state;
        v.saved = true;
        if (e.state != nestStateOpen)
            throw nestErrorGenBuild(nestMsgPartUtilityState, nestSeverity::fatal, nestOutput::hidden);
        // The geometry and its failures are reported through callbacks, so a block without an
        // error callback is refused before any part is fetched.
        if (!e.callbacks.error)
            throw nestErrorGenBuild(nestMsgCallbacksMissing, nestSeverity::fatal, nestOutput::hidden);
        // Set last, after both tests, so a refused start leaves the engine in the state it had.
        e.state = nestStatePartUtility;
        return NRESULT_DONE;
    });
}

extern "C" void NPartUtilityEnd(void)
{
    nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        journalBegin(e, "NPartUtilityEnd\n");
        const partUtilityValues& v = partUtility(e);
        // No state is tested and no error raised: the end puts back what the last start stored.
        if (v.saved) e.state = v.savedState;
        return NRESULT_DONE;
    });
}

extern "C" int NPartSetPartNames(const char* firstName, const char* secondName)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        journalBegin(e, "NPartSetPartNames\n");
        // The journal shows the names in full, before the state test and before they are cut to
        // the kept length.
        e.journal.line(" Part1Name : %s\n", firstName ? firstName : "");
        e.journal.line(" Part2Name : %s\n", secondName ? secondName : "");
        requireBlock<nestErrorGen>(e, nestMsgPartUtilityState);
        partUtilityValues& v = partUtility(e);
        // The names are only stored. Whether such parts exist shows at the first measure, when
        // their drawings are fetched.
        v.names[0] = kept(firstName);
        v.names[1] = kept(secondName);
        return NRESULT_DONE;
    });
}

extern "C" int NPartInqDistance(int kind, double* distance)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) { return measure(e, kind, distance); });
}

extern "C" int NPartInqClosestPoints(int kind, double* distance, double* x1, double* y1, double* x2, double* y2)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        // The measure must run first, because the points read below are those it leaves behind.
        // When it answers 0 the four coordinates stay untouched, although the distance has already
        // been written.
        if (measure(e, kind, distance) == 0) return NRESULT_NOTHING;
        double a = 0.0, b = 0.0, c = 0.0, f = 0.0;
        // The gap measures along X and Y keep their points apart from the other kinds, so the kind
        // that was measured also decides where the points are read.
        if (kind == segMeasureGapX || kind == segMeasureGapY) segPairLastGapPoints(a, b, c, f);
        else segPairLastDistancePoints(a, b, c, f);
        if (x1) *x1 = a;
        if (y1) *y1 = b;
        if (x2) *x2 = c;
        if (y2) *y2 = f;
        return NRESULT_DONE;
    });
}

extern "C" int NPartInqRelation(int* code)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) { return relation(e, code, 1); });
}

extern "C" int NPartInqOverlap(int* code)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) { return relation(e, code, 2); });
}

extern "C" int NPartInqProperties(const char* name, double* largestArea, double* netArea, double* length)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        // Tested here rather than through requireBlock because this message also carries the
        // part's name.
        if (e.state != nestStatePartUtility)
            throw nestErrorPrtBuild(nestMsgPartAreas, nestSeverity::fatal, nestOutput::hidden, name ? name : "");
        double a = 0.0, n = 0.0, l = 0.0;
        // The results go to locals first, so an answer of NRESULT_NOTHING leaves all three of the
        // caller's variables unchanged. Any of the pointers may be null.
        if (!segPartProperties(name, a, n, l)) return NRESULT_NOTHING;
        if (largestArea) *largestArea = a;
        if (netArea) *netArea = n;
        if (length) *length = l;
        return NRESULT_DONE;
    });
}

extern "C" int NSetSCRGenerateParams(int ifGenerateSCR, const char* path)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.write("\n-------------------- API BEGIN ----------------");
        e.journal.write("\nNSetSCRGenerateParams");
        e.journal.line("\nState: %d", e.state);
        e.journal.line("\nifGenerateSCR: %d", ifGenerateSCR);
        e.journal.line("\nPath: %s", path ? path : "");
        // This call belongs to the parameter block, not to the part utility state, so it must
        // stand between NStartSetParams and NEndSetParam. Its journal lines are written even when
        // it is refused.
        if (e.state != nestStateParameters)
            throw nestErrorPrmBuild(nestMsgParameterState, nestSeverity::fatal, nestOutput::hidden);
        prmSetSCRGenerateParams(ifGenerateSCR, path);
        return NRESULT_DONE;
    });
}
