// The order run's entry point.

#include "engine/api/zorafit.h"

#include "engine/api/order/nestOrderFrame.h"
#include "engine/api/run/runOrder.h"
#include "engine/api/run/runOrderState.h"
#include "engine/api/run/runReconcileOptions.h"

using namespace zorafit;

extern "C" int NNestOrder(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) {
        // Journalled before the state check, so a refused call is recorded too.
        e.journal.call(e.state, "\nNNestOrder();");
        if (e.state != nestStateOrder)
            throw nestErrorOrdBuild(nestMsgOrderRun, nestSeverity::fatal, nestOutput::hidden);
        nestParameters params;
        nestCopyParameters(&params);
        // Works on a local copy of the parameters and ends the call before the run if the options
        // cannot be reconciled.
        if (!orderReconcileOptions(params)) return NRESULT_NOTHING;
        // Slot 5 holds no other routine than the order run.
        const int ran = runOrderRun(e);
        // Tested before the run's own result, so a stopped run always gives NRESULT_ERROR.
        if (runStopped(e)) {
            nestFreeSheetList(e);
            return NRESULT_ERROR;
        }
        return ran ? NRESULT_DONE : NRESULT_NOTHING;
    });
}
