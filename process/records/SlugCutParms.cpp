/*
 * Copies one slug-cut record into another field by field, giving the target ramp records of its
 * own, so that later changes to one side do not reach the other.
 */
#include "process/records/SlugCutParms.h"

namespace {

void CopyRamp(std::unique_ptr<CRampSEData>& into, const std::unique_ptr<CRampSEData>& from)
{
    if (!from) {
        into.reset();
        return;
    }
    // A ramp the target already holds is overwritten in place; a missing source ramp has emptied
    // it above.
    if (!into)
        into = std::make_unique<CRampSEData>();
    into->Copy(*from);
}

} // namespace

void CSlugCutParms::Copy(const CSlugCutParms& other)
{
    if (this == &other)
        return;
    Status = other.Status;
    ParallelX = other.ParallelX;
    MinY = other.MinY;
    MaxY = other.MaxY;
    ParallelY = other.ParallelY;
    MinX = other.MinX;
    MaxX = other.MaxX;
    PierceDist = other.PierceDist;
    EndDist = other.EndDist;
    Process = other.Process;
    RampStartStatus = other.RampStartStatus;
    CopyRamp(RampStart, other.RampStart);
    RampEndStatus = other.RampEndStatus;
    CopyRamp(RampEnd, other.RampEnd);
    OptGas = other.OptGas;
    OptStandoff = other.OptStandoff;
}
