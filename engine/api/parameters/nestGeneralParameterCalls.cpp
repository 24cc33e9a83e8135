// The parameter block and the general nesting parameters.

#include "engine/api/zorafit.h"

#include "engine/api/parameters/nestParameterFrame.h"

using namespace zorafit;

extern "C" int NStartSetParams(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) {
        // Written before the state test, so a refused start still shows in the journal, with the
        // state that refused it.
        e.journal.call(e.state, "\nNStartSetParams();");
        if (!nestStateAcceptsBlockStart(e.state))
            throw nestErrorPrmBuild(nestMsgParameterStartState, nestSeverity::fatal, nestOutput::hidden);
        // This is the state that prmNeedParameterBlock asks for, so the setters built on
        // prmBlockSetter work only from here until NEndSetParam.
        e.state = nestStateParameters;
        return NRESULT_DONE;
    });
}

extern "C" int NEndSetParam(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) {
        e.journal.line("\nNEndSetParam();");
        if (e.state != nestStateParameters)
            throw nestErrorPrmBuild(nestMsgParameterEndState, nestSeverity::fatal, nestOutput::hidden);
        // The block closes to the open state, whichever accepted state NStartSetParams was called
        // in.
        e.state = nestStateOpen;
        return NRESULT_DONE;
    });
}

extern "C" int NSetResolution(double x)
{
    return prmBlockSetter(
        "\nNSetResolution(%lf);",
        [&] {
            prmSetResolution(x);
            return 1;
        },
        x);
}

extern "C" int NSetClearance(double x)
{
    return prmBlockSetter(
        "\nNSetClearance(%lf);",
        [&] {
            prmSetClearance(x);
            return 1;
        },
        x);
}

extern "C" int NSetCutterDiameter(double x)
{
    return prmBlockSetter(
        "\nNSetCutterDiameter(%lf);",
        [&] {
            prmSetCutterDiameter(x);
            return 1;
        },
        x);
}

extern "C" int NSetConnectingDistance(double x)
{
    return prmBlockSetter(
        "\nNSetConnectingDistance(%lf);",
        [&] {
            prmSetConnectingDistance(x);
            return 1;
        },
        x);
}

extern "C" int NSetProxAngle(double angle)
{
    return prmBlockSetter(
        "\nNSetProxAngle(%lf);",
        [&] {
            prmSetProxAngle(angle);
            return 1;
        },
        angle);
}

extern "C" int NSetPartSeqMethod(int method)
{
    return prmBlockSetter(
        "\nNSetPartSeqMethod(%d);",
        [&] {
            prmSetPartSeqMethod(method);
            return 1;
        },
        method);
}

extern "C" void NSetPartDistType(int type)
{
    // The frame's result is dropped because the call returns nothing, so a caller cannot tell from
    // it that the block was not open.
    prmBlockSetter(
        "\nNSetPartDistType(%d);",
        [&] {
            prmSetPartDistType(type);
            return 1;
        },
        type);
}

extern "C" int NSetEnableTurboMode(int on)
{
    return prmBlockSetter(
        "\nNSetEnableTurboMode (%d)\n",
        [&] {
            prmSetEnableTurboMode(on);
            return 1;
        },
        on);
}

extern "C" int NSetIfAllowUserPart(int allow)
{
    return prmBlockSetter(
        "\nNSetIfAllowUserPart(%d);",
        [&] {
            prmSetIfAllowUserPart(allow);
            return 1;
        },
        allow);
}

extern "C" int NSetFewRowsAbove(unsigned short rows, double fraction)
{
    int result = prmBlockSetter(
        "\nNSetFewRowsAbove(%d, %lf);",
        [&] {
            // The two values are stored before the routine is installed, so they stay stored
            // whatever runHooksInstall answers.
            prmSetFewRowsAbove(rows, fraction);
            runHookTable table;
            // The defaults go in first because the whole table is installed: the slots not set
            // below carry the default routines, not choices made by an earlier call.
            runHooksDefaults(&table);
            table.slots[runHookFewRowsAbove] = runHookRoutine::fewRowsAboveSearch;
            return runHooksInstall(table);
        },
        static_cast<unsigned>(rows), fraction);
    // An answer of NRESULT_ERROR, be it from the state test or from the install, reaches the
    // caller as NRESULT_NOTHING. Callers must not look for the error value here.
    return result == NRESULT_ERROR ? NRESULT_NOTHING : result;
}

extern "C" int NSetPreRotation(unsigned short mode)
{
    int result = prmBlockSetter(
        "\nNSetPreRotation(%d);",
        [&] {
            runHookTable table;
            runHooksDefaults(&table);
            // Mode 0 takes the minimum rectangle and 2 the resting edge; 1 and every value above 2
            // fall to the longest edge, so no mode is refused. The mode itself is not stored as a
            // parameter, it only picks the routine.
            table.slots[runHookPreRotation] = mode == 0   ? runHookRoutine::preRotationMinRectangle
                                              : mode == 2 ? runHookRoutine::preRotationRestingEdge
                                                          : runHookRoutine::preRotationLongestEdge;
            // Set for every mode, so the chosen pre-rotation routine is installed together with
            // this one.
            table.slots[runHookAngleDifference] = runHookRoutine::angleDifference;
            return runHooksInstall(table);
        },
        static_cast<unsigned>(mode));
    return result == NRESULT_ERROR ? NRESULT_NOTHING : result;
}

extern "C" int NSetPartProfileType(int type)
{
    // Unlike the block setters this call tests no state: it writes straight into the order's
    // settings, inside or outside the parameter block. Its failure value is NRESULT_DONE too, so
    // the result does not tell a failure from a success.
    return nestCallFrame(NRESULT_DONE, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNSetPartProfileType(%d);", type);
        e.order.settings.PartProfileType = type;
        return NRESULT_DONE;
    });
}

extern "C" int NInqResolution(double* x)
{
    return nestOrderInquiry("\nNInqResolution(%lf);", x, nestParams().Resolution);
}

extern "C" int NInqClearance(double* x) { return nestOrderInquiry("\nNInqClearance(%lf);", x, nestParams().Clearance); }

extern "C" int NInqCutterDiameter(double* x)
{
    return nestOrderInquiry("\nNInqCutterDiameter(%lf);", x, nestParams().CutterDiameter);
}

extern "C" int NInqConnectingDistance(double* x)
{
    return nestOrderInquiry("\nNInqConnectingDistance(%lf);", x, nestParams().ConnectingDistance);
}

extern "C" int NInqPartSeqMethod(int* method)
{
    // The cast is needed because nestOrderInquiry deduces one type from both the pointer and the
    // value, and the two must agree on int.
    return nestOrderInquiry("\nNInqPartSeqMethod(%d);", method, static_cast<int>(nestParams().PartSeqMethod));
}

extern "C" int NInqIfOnlyPreprocessing(int* flag)
{
    // The engine has no preprocessing-only mode: the variable keeps the caller's value.
    int shown = flag ? *flag : 0;
    // The caller's own value is written back to it, which leaves it unchanged, and is logged; a
    // null pointer is logged as 0. The call still needs an open order.
    return nestOrderInquiry("\nNInqIfOnlyPreprocessing(%d);", flag, shown);
}
