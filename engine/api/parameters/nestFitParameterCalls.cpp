// The fit and grid parameters.

#include "engine/api/zorafit.h"

#include "engine/api/parameters/nestParameterFrame.h"

using namespace zorafit;

extern "C" int NSetAccuNest(int on)
{
    // The journal gets the caller's raw value while the setter gets 1 for any non-zero one: a call
    // with 5 is logged as 5 and handed on as 1. The setter's own answer becomes the result of the
    // call.
    return prmBlockSetter(
        "\nNSetAccuNest(%d);", [&] { return prmSetAccurateNest(on != 0 ? 1 : 0); }, on);
}

extern "C" int NSetExactDistance(int mode)
{
    return prmBlockSetter(
        "\nNSetExactDistance(%d);",
        [&] {
            prmSetExactDistance(mode);
            return 1;
        },
        mode);
}

extern "C" int NSetFitPartInPart(int mode, int prefHoleFill)
{
    return prmBlockSetter(
        "\nNSetFitPartInPart(%d, %d);",
        [&] {
            prmSetFitPartInPart(mode, prefHoleFill);
            return 1;
        },
        mode, prefHoleFill);
}

extern "C" int NSetGridGenMethod(int on)
{
    return prmBlockSetter(
        "\nNSetGridGenMethod(%d);",
        [&] {
            // Goes to the same setter as NSetSinglePartGridParams, so the two calls differ only in
            // their journal line.
            prmSetSinglePartGridParams(on);
            return 1;
        },
        on);
}

extern "C" int NSetSinglePartGridParams(int on)
{
    return prmBlockSetter(
        "\nNSetSinglePartGridParams(%d);",
        [&] {
            prmSetSinglePartGridParams(on);
            return 1;
        },
        on);
}

extern "C" int NSetCircleGridType(int type)
{
    return prmBlockSetter(
        "\nNSetCircleGridType(%d);",
        [&] {
            prmSetCircleGridType(type);
            return 1;
        },
        type);
}

extern "C" int NSetIfPrefIsleFill(int on)
{
    return prmBlockSetter(
        "\nNSetIfPrefIsleFill(%d);",
        [&] {
            prmSetIfPrefIsleFill(on != 0 ? 1 : 0);
            return 1;
        },
        on);
}

extern "C" int NSetApplyBestNestingDirection(int mode)
{
    // The mode is handed on as it came, and the setter's answer is returned in place of the fixed
    // 1 that most neighbours give.
    return prmBlockSetter(
        "\nNSetApplyBestNestingDirection(%d);", [&] { return prmSetApplyBestNestingDirection(mode); }, mode);
}

extern "C" int NSetDisablePartOrientationPreCheck(int on)
{
    return prmBlockSetter(
        "\nNSetDisablePartOrientationPreCheck(%d);",
        [&] {
            prmSetDisablePartOrientationPreCheck(on);
            return 1;
        },
        on);
}

extern "C" int NSetFitMaxOnLast(int on)
{
    return prmBlockSetter(
        "\nNSetFitMaxOnLast(%d);",
        [&] {
            prmSetFitMaxOnLast(on);
            return 1;
        },
        on);
}

extern "C" int NInqIfAccuNest(int* on)
{
    // Only a stored 1 is reported as on. The value is read before the frame tests the state; in a
    // wrong state it is simply dropped.
    return nestOrderInquiry("\nNInqIfAccuNest(%d);", on, nestParams().AccuNest == 1 ? 1 : 0);
}

extern "C" int NInqFitPartInPart(int* mode)
{
    return nestOrderInquiry("\nNInqFitPartInPart(%d);", mode, nestParams().FitPartInPart);
}

extern "C" void NInqIfLeatherNest(int* on)
{
    // Does not go through nestOrderInquiry: the call has no result, writes no journal line here
    // and reads the open order's own settings. The state test throws before the write, so in a
    // wrong state the caller's variable keeps its value.
    nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        nestNeedOrderForInquiry(e);
        if (on) *on = e.order.settings.LeatherNesting == 1 ? 1 : 0;
        return NRESULT_DONE;
    });
}
