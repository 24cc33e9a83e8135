// The common-edge, guillotine, filler, flat-end and cutter-path parameters and the stop request.

#include "engine/api/zorafit.h"

#include "engine/api/parameters/nestParameterFrame.h"

using namespace zorafit;

namespace {

// The progress code at which the run offers the next part; only then may a stop be asked for.
constexpr int progressNextPart = 19;

} // namespace

// The setters of this file that use prmBlockSetter hand it three things: a journal format, a step
// that stores the value, and the values for the format. The number, order and types of those
// values must match the placeholders.
extern "C" int NSetComnEdgeProximity(double distance)
{
    return prmBlockSetter(
        "\nNSetComnEdgeProximity(%lf);",
        [&] {
            prmSetComnEdgeProximity(distance);
            return 1;
        },
        distance);
}

extern "C" int NSetComnFlameRemoveLeadins(int on)
{
    return prmBlockSetter(
        "\nNSetComnFlameRemoveLeadins(%d);",
        [&] {
            // Returns 1 whatever value was given, so a refusal by the parameter setter would not
            // show here.
            prmSetComnFlameRemoveLeadins(on);
            return 1;
        },
        on);
}

extern "C" int NSetMinComnEdgeLength(double length)
{
    return prmBlockSetter(
        "\nNSetMinComnEdgeLength(%lf);",
        [&] {
            prmSetMinComnEdgeLength(length);
            return 1;
        },
        length);
}

// Here the step passes on the parameter setter's own result in place of a fixed 1, so that setter
// has a say in the outcome. The other guillotine setters below do the same.
extern "C" int NSetGuillotineCut(int on)
{
    return prmBlockSetter(
        "\nNSetGuillotineCut(%d);", [&] { return prmSetGuillotineCut(on); }, on);
}

extern "C" int NSetGuillotineCutDistanceRatio(double ratio)
{
    return prmBlockSetter(
        "\nNSetGuillotineCutDistanceRatio(%lf);", [&] { return prmSetGuillotineCutDistanceRatio(ratio); }, ratio);
}

extern "C" int NSetGuillotineCutMinimumPhysicalDistance(double distance)
{
    return prmBlockSetter(
        "\nNSetGuillotineCutMinimumPhysicalDistance(%f);",
        [&] { return prmSetGuillotineCutMinimumPhysicalDistance(distance); }, distance);
}

extern "C" int NSetGuillotineCutSmallPartDistance(double distance)
{
    return prmBlockSetter(
        "\nNSetGuillotineCutSmallPartDistance(%lf);", [&] { return prmSetGuillotineCutSmallPartDistance(distance); },
        distance);
}

extern "C" int NSetFillerWithMainQty(int on)
{
    return prmBlockSetter(
        "\nNSetFillerWithMainQty(%d);",
        [&] {
            prmSetFillerWithMainQty(on);
            return 1;
        },
        on);
}

extern "C" int NSetNestFillersUptoNestedHeight(int on)
{
    return prmBlockSetter(
        "\nNSetNestFillersUptoNestedHeight(%d);",
        [&] {
            prmSetNestFillersUptoNestedHeight(on);
            return 1;
        },
        on);
}

extern "C" int NSetNestFillersUptoNestedHeightOnlyForLastSheet(int on)
{
    return prmBlockSetter(
        "\nNSetNestFillersUptoNestedHeightOnlyForLastSheet(%d);",
        [&] {
            prmSetNestFillersUptoNestedHeightOnlyForLastSheet(on);
            return 1;
        },
        on);
}

extern "C" int NSetNestPartsAlongSheetWidth(int on)
{
    return prmBlockSetter(
        "\nNSetNestPartsAlongSheetWidth(%d);",
        [&] {
            prmSetNestPartsAlongSheetWidth(on);
            return 1;
        },
        on);
}

// Method and fraction are stored in one step under a single journal line, so callers cannot set
// one without giving the other.
extern "C" int NSetFlatEndParams(int method, double fraction)
{
    return prmBlockSetter(
        "\nNSetFlatEndParams(%d, %lf);",
        [&] {
            prmSetFlatEndMethod(method);
            prmSetFlatEndFraction(fraction);
            return 1;
        },
        method, fraction);
}

extern "C" int NSetParamsEnableCutterPathGeneration(int on)
{
    return prmBlockSetter(
        "\nNSetParamsEnableCutterPathGeneration(%d);",
        [&] {
            prmSetParamsEnableCutterPathGeneration(on);
            return 1;
        },
        on);
}

extern "C" int NSetParamsSetBladeWidth(double width)
{
    return prmBlockSetter(
        "\nNSetParamsSetBladeWidth(%lf);",
        [&] {
            prmSetParamsSetBladeWidth(width);
            return 1;
        },
        width);
}

extern "C" int NSetLargestCutterDiameter(double diameter)
{
    return prmBlockSetter(
        "\nNSetLargestCutterDiameter(%lf);",
        [&] {
            prmSetLargestCutterDiameter(diameter);
            return 1;
        },
        diameter);
}

// Only the switch is stored. The path goes no further than the journal line, where a null pointer
// is replaced by an empty text because the format prints it as a string.
extern "C" int NSetDXFOutputParams(int on, const char* path)
{
    return prmBlockSetter(
        "\nNSetDXFOutputParams(%d, %s);",
        [&] {
            prmSetDXFOutputParams(on);
            return 1;
        },
        on, path ? path : "");
}

// Journals the request before checking it, so a refused stop is recorded as well.
extern "C" int NSetStopNesting(int on)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNSetStopNesting(%d);", on);
        // Both conditions must hold: the engine is in the order state and its last progress code
        // is the one for the next part. A stop asked for at any other moment throws and the
        // parameter stays unchanged.
        if (e.state != nestStateOrder || e.order.progressState != progressNextPart)
            throw nestErrorPrmBuild(nestMsgParameterState, nestSeverity::fatal, nestOutput::hidden);
        prmSetStopNesting(on);
        return NRESULT_DONE;
    });
}

// Stores nothing. The count is journalled and the answer is NRESULT_NOTHING in every engine state.
extern "C" int NSetNoOfQualityTypes(int count)
{
    return nestCallFrame(NRESULT_NOTHING, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNSetNoOfQualityTypes(%d);", count);
        return NRESULT_NOTHING;
    });
}

extern "C" int NInqComnEdgeProximity(double* distance)
{
    // The parameter is fetched before nestOrderInquiry is entered, so the read itself happens
    // outside any check made in there.
    return nestOrderInquiry("\nNInqComnEdgeProximity(%lf);", distance, nestParams().ComnEdgeProximity);
}

extern "C" int NInqMinComnEdgeLength(double* length)
{
    return nestOrderInquiry("\nNInqMinComnEdgeLength(%lf);", length, nestParams().MinComnEdgeLength);
}

// The guillotine distances are read through nestParamSettings, while the common-edge values above
// come from nestParams. A new inquiry has to use the accessor that holds its field.
extern "C" int NInqGuillotineCutDistanceRatio(double* ratio)
{
    return nestOrderInquiry("\nNInqGuillotineCutDistanceRatio(%lf);", ratio,
                            nestParamSettings().GuillotineCutDistanceRatio);
}

extern "C" int NInqGuillotineCutMinimumPhysicalDistance(double* distance)
{
    return nestOrderInquiry("\nNInqGuillotineCutMinimumPhysicalDistance(%lf);", distance,
                            nestParamSettings().GuillotineCutMinimumPhysicalDistance);
}

extern "C" int NInqGuillotineCutSmallPartDistance(double* distance)
{
    return nestOrderInquiry("\nNInqGuillotineCutSmallPartDistance(%lf);", distance,
                            nestParamSettings().GuillotineCutSmallPartDistance);
}

extern "C" int NInqFlatEnd(int* method, double* fraction)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        // Has to come before the parameters are read, so that a call in the wrong state ends
        // without touching the outputs.
        nestNeedOrderForInquiry(e);
        const nestParameters& p = e.order.params;
        // Each pointer is tested on its own, so a caller may ask for just one of the two values.
        // The journal line takes both from the parameters and so does not depend on the pointers.
        if (method) *method = p.FlatEndMethod;
        if (fraction) *fraction = p.FlatEndFraction;
        e.journal.call(e.state, "\nNInqFlatEnd(%d, %lf);", p.FlatEndMethod, p.FlatEndFraction);
        return NRESULT_DONE;
    });
}
