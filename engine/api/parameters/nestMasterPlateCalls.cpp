// The master-plate options of the parameter block.

#include "engine/api/zorafit.h"

#include "engine/api/parameters/nestParameterFrame.h"

using namespace zorafit;

namespace {

// The three switches report a wrong state straight to the error callback, without a record.
int masterPlateSwitchCall(const char* journalFormat, int flag, void (*store)(int))
{
    // The store comes in as a plain function pointer, so the three switches share one state test
    // and one journal form. The flag is passed on as given, without being reduced to 0 or 1.
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.call(e.state, journalFormat, flag);
        if (e.state != nestStateParameters) {
            // Nothing is thrown here: the message text is formatted on the spot, sent, and the
            // error value returned by hand, so the store below is not reached.
            nestDispatchError(nestMsgParameterState, nestSeverity::fatal, nestOutput::hidden,
                              nestFormatMessage(nestMsgParameterState, {}).c_str());
            return NRESULT_ERROR;
        }
        store(flag);
        return NRESULT_DONE;
    });
}

} // namespace

extern "C" int NSetMasterPlateParams(int flag, int type, double utilisation)
{
    // Takes the ordinary setter frame, unlike the three switches below, so a wrong state is thrown
    // as an error from prmNeedParameterBlock. The three values are stored by one call and logged
    // in one line.
    return prmBlockSetter(
        "\nNSetMasterPlateParams(%d, %d, %lf);",
        [&] {
            prmSetMasterPlateParams(flag, type, utilisation);
            return 1;
        },
        flag, type, utilisation);
}

extern "C" int NSetMasterPlateHonorPriority(int flag)
{
    return masterPlateSwitchCall("\nNSetMasterPlateHonorPriority(%d);", flag, prmSetMasterPlateHonorPriority);
}

extern "C" int NSetMasterPlateNoDefaultNest(int flag)
{
    return masterPlateSwitchCall("\nNSetMasterPlateNoDefaultNest(%d);", flag, prmSetMasterPlateNoDefaultNest);
}

extern "C" int NSetMasterPlateOptimumUtil(int flag)
{
    return masterPlateSwitchCall("\nNSetMasterPlateOptimumUtil(%d);", flag, prmSetMasterPlateOptimumUtil);
}
