// The parallelogram grid calls: the grid of one part computed outside any nesting run, in an
// engine state of its own.

#include "engine/api/zorafit.h"

#include "engine/api/nestCallFrame.h"
#include "engine/base/nestParameters.h"
#include "engine/placement/prlgm/prlgmGrid.h"

using namespace zorafit;

namespace {

void put(double* to, double value)
{
    // Lets the caller pass null for each result it does not want.
    if (to) *to = value;
}

} // namespace

extern "C" int NPrlgmInitGridGeneration(void)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.line("\nNPrlgmInitGridGeneration();");
        // Three callbacks are required up front, since the grid is computed for a part whose
        // geometry comes from the caller. The state before the call is not tested, only replaced
        // once the callbacks are there.
        if (!e.callbacks.error || !e.callbacks.progress || !e.callbacks.newPartGeometry)
            throw nestErrorGenBuild(nestMsgCallbacksMissing, nestSeverity::fatal, nestOutput::hidden);
        e.state = nestStateParallelogram;
        return NRESULT_DONE;
    });
}

extern "C" int NPrlgmPerformGridGeneration(const char* partName, double separation, double* firstAngle, double* firstX,
                                           double* firstY, double* secondAngle, double* secondX, double* secondY,
                                           double* horizontalX, double* horizontalY, double* verticalX,
                                           double* verticalY, double* utilisation)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.line("\nNPrlgmPerformGridGeneration( %s, %lf );", partName ? partName : "", separation);
        if (e.state != nestStateParallelogram)
            throw nestErrorPrmBuild(nestMsgParameterState, nestSeverity::fatal, nestOutput::hidden);
        double resolution = nestParams().Resolution;
        // Written as a negated comparison so that NaN is caught as well: 0, -2 and NaN all become
        // 1.0, while 0.25 is kept.
        if (!(resolution > 0.0)) resolution = 1.0;
        prlgmResult r;
        // The solve runs under the order state, so whatever it calls sees an open order rather
        // than the parallelogram state.
        e.state = nestStateOrder;
        int found = prlgmSolveGrid(partName, separation, resolution, r);
        // Put back before the answer is looked at, so after a part without a grid the next part
        // can be tried without a new init.
        e.state = nestStateParallelogram;
        // Without a drawing or a lattice there is no grid: a batch job must not write one.
        if (found != 1) return NRESULT_ERROR;
        // Reached only with a grid, so after a failure the caller's variables hold their old
        // values. The solver's row vector goes out as the horizontal one and its column vector as
        // the vertical one.
        put(firstAngle, r.firstAngle);
        put(firstX, r.firstX);
        put(firstY, r.firstY);
        put(secondAngle, r.secondAngle);
        put(secondX, r.secondX);
        put(secondY, r.secondY);
        put(horizontalX, r.rowX);
        put(horizontalY, r.rowY);
        put(verticalX, r.columnX);
        put(verticalY, r.columnY);
        put(utilisation, r.utilisation);
        return NRESULT_DONE;
    });
}

extern "C" void NPrlgmEndGridGeneration(void)
{
    nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.line("\nNPrlgmEndGridGeneration();");
        // The end leaves the order state, which is the one nestOrderInquiry asks for, and not the
        // state that was there before the init.
        e.state = nestStateOrder;
        return NRESULT_DONE;
    });
}
