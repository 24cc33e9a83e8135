/*
 * Turns part names into drawings and hands them to the pair geometry or the area and length
 * measures. Each entry fetches its drawings, works on them and lets them go, so nothing fetched is
 * kept between calls. A drawing that cannot be had ends the entry with 0 after a message that
 * names the part. The overlap entry also clears the shared contact records, which the caller may
 * read after the measure.
 */
#include "engine/api/partutil/segPartPairEntries.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/base/nestError.h"
#include "engine/base/nestMessageIds.h"
#include "engine/geometry/pair/segPairMeasure.h"
#include "engine/geometry/pair/segPairRelation.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/profiles/drawing/dwgFetch.h"

namespace zorafit {

namespace {

// The part's drawing through the fetch, which reports 609 itself; the entry names the part once more.
bool fetch(const char* name, std::unique_ptr<nestDrawing>& out)
{
    std::string asked = name ? name : "";
    // Both conditions are needed: a fetch that answers 1 without a drawing counts as failed, as
    // does a drawing that came with another answer. The latter is released below, so a false
    // result always leaves the pointer empty.
    if (dwgFetchDrawing(asked, dwgFetchPart, out) == 1 && out) return true;
    out.reset();
    nestReportMessage(nestMsgPartDrawing, nestSeverity::error, nestOutput::shown, name ? name : "");
    return false;
}

std::unique_ptr<segPair> fetchPair(const char* firstName, const char* secondName)
{
    std::unique_ptr<nestDrawing> first, second;
    // The second part is not asked for when the first one fails, so a pair gives at most one
    // failed part's messages.
    if (!fetch(firstName, first) || !fetch(secondName, second)) return nullptr;
    // Both drawings are released on return, so the prepared pair has to stand on its own without
    // pointing into them.
    return segPairPrepare(*first, *second);
}

} // namespace

int segCheckPartPairOverlap(const char* firstName, const char* secondName, int kind, double& distance)
{
    distance = 0.0;
    // Cleared before the fetch, so a pair that cannot be had does not leave the contacts of an
    // earlier pair to be read as its own.
    segPairClearAll();
    std::unique_ptr<segPair> pair = fetchPair(firstName, secondName);
    if (!pair) return 0;
    return segPairMeasure(*pair, kind, distance);
}

int segCheckPartPairRelation(const char* firstName, const char* secondName, int& code, int variant)
{
    code = 0;
    std::unique_ptr<segPair> pair = fetchPair(firstName, secondName);
    if (!pair) return 0;
    if (variant == 1) segPairRelation(*pair, code);
    if (variant == 2) segPairRelationOverlap(*pair, code);
    return 1;
}

int segPartProperties(const char* name, double& largestArea, double& netArea, double& length)
{
    std::unique_ptr<nestDrawing> drawing;
    if (!fetch(name, drawing)) return 0;
    int index = 0;
    double largest = 0.0, net = 0.0, first = 0.0;
    dwgDrawingNetArea(*drawing, index, largest, net);
    const nestPartProfile* p = drawing->at(0);
    // The length is that of the first profile only; without a first profile or its entities it
    // stays 0 and the call still succeeds.
    if (p && p->entities) first = geomProfileLength(*p->entities);
    if (!std::isfinite(largest) || !std::isfinite(net) || !std::isfinite(first)) {
        // Reported as fatal, yet the inquiry answers 0 rather than its failure value.
        nestErrorReport(nestErrorPrtBuild(nestMsgPartAreas, nestSeverity::fatal, nestOutput::shown, name ? name : ""));
        return 0;
    }
    // The outputs are set only once all three values proved finite, so a return of 0 leaves them
    // as they were.
    largestArea = largest;
    netArea = net;
    length = first;
    return 1;
}

} // namespace zorafit
