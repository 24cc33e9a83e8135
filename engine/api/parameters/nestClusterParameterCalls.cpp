// The cluster parameters and the pair parameters of the automatic pair clusters; the pair
// parameters can be set and read in every engine state.

#include "engine/api/zorafit.h"

#include "engine/api/parameters/nestParameterFrame.h"

using namespace zorafit;

namespace {

// Shared body of the pair setters. It journals the value first and then stores it, with no state
// check of its own. The frame's return code is dropped because the public setters return void, so
// a caller gets no sign of a failure.
template <class Store> void pairSetter(const char* journalFormat, int value, Store store)
{
    nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.call(e.state, journalFormat, value);
        store(value);
        return NRESULT_DONE;
    });
}

// Shared body of the pair inquiries. The member pointer picks which int of the order parameters to
// read, so one function serves them all. As in the setters, the frame's return code is dropped.
void pairInquiry(const char* journalFormat, int* out, int nestParameters::*field)
{
    nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        int value = e.order.params.*field;
        // A null pointer skips only the write; the value is still journalled.
        if (out) *out = value;
        e.journal.call(e.state, journalFormat, value);
        return NRESULT_DONE;
    });
}

} // namespace

// Unlike the pair setters below, this one goes through prmBlockSetter and returns its result code.
// The value is passed a second time at the end to fill the journal format, so its type must match
// the placeholder there.
extern "C" int NSetClusterCutoffUtil(double value)
{
    return prmBlockSetter(
        "\nNSetClusterCutoffUtil(%lf);",
        [&] {
            // The step reports 1 itself, so nothing the parameter setter might return reaches the
            // caller.
            prmSetClusterCutoffUtil(value);
            return 1;
        },
        value);
}

extern "C" int NSetFitClusterFirst(int value)
{
    return prmBlockSetter(
        "\nNSetFitClusterFirst(%d);",
        [&] {
            prmSetFitClusterFirst(value);
            return 1;
        },
        value);
}

extern "C" void NSetOverlapPairJumpStep(int value)
{
    pairSetter("\nNSetOverlapPairJumpStep(%d);", value, prmSetOverlapPairJumpStep);
}

extern "C" void NSetOverlapPairCutOffPercentValue(int value)
{
    pairSetter("\nNSetOverlapPairCutOffPercentValue(%d);", value, prmSetOverlapPairCutOffPercentValue);
}

extern "C" void NSetHVPairCutOffPercentValue(int value)
{
    pairSetter("\nNSetHVPairCutOffPercentValue(%d);", value, prmSetHVPairCutOffPercentValue);
}

// The format, the value and the store function must name the same parameter; nothing here would
// notice a mix-up.
extern "C" void NSetOverlap_HV_Util_Diff_CutOffPercent(int value)
{
    pairSetter("\nNSetOverlap_HV_Util_Diff_CutOffPercent(%d);", value, prmSetOverlap_HV_Util_Diff_CutOffPercent);
}

extern "C" void NSetPart_Material_Util_CutOff(int value)
{
    pairSetter("\nNSetPart_Material_Util_CutOff(%d);", value, prmSetPart_Material_Util_CutOff);
}

extern "C" void NInqOverlapPairJumpStep(int* value)
{
    pairInquiry("\nNInqOverlapPairJumpStep(%d);", value, &nestParameters::OverlapPairJumpStep);
}

extern "C" void NInqOverlapPairCutOffPercentValue(int* value)
{
    pairInquiry("\nNInqOverlapPairCutOffPercentValue(%d);", value, &nestParameters::OverlapPairCutOffPercentValue);
}

extern "C" void NInqHVPairCutOffPercentValue(int* value)
{
    pairInquiry("\nNInqHVPairCutOffPercentValue(%d);", value, &nestParameters::HVPairCutOffPercentValue);
}

extern "C" void NInqOverlap_HV_Util_Diff_CutOffPercent(int* value)
{
    pairInquiry("\nNInqOverlap_HV_Util_Diff_CutOffPercent(%d);", value,
                &nestParameters::Overlap_HV_Util_Diff_CutOffPercent);
}

// The format expects an int, which the type of the member pointer guarantees.
extern "C" void NInqPart_Material_Util_CutOff(int* value)
{
    pairInquiry("\nNInqPart_Material_Util_CutOff(%d);", value, &nestParameters::Part_Material_Util_CutOff);
}
