/*
 * Passes the part model's offset calls straight to the nesting engine's C functions. The object
 * has no fields of its own: the session, the profiles fed in and the offset results live in the
 * engine's default context, so Open has to succeed before the other calls mean anything, and Close
 * ends that session. Queries that return a value turn an engine failure into false or 0.
 */
#include "part/ops/EngineOffsetService.h"

#include "engine/api/zorafit.h"

namespace tarnex::part {

bool CEngineOffsetService::Open(const CString& workFolder)
{
    const std::string folder = workFolder.ToUtf8();
    return NOpenZorafit(folder.c_str(), 0, nestDefaultErrorHandler) == NRESULT_DONE;
}

void CEngineOffsetService::Close() { NCloseZorafit(); }
void CEngineOffsetService::OffsetStart() { NOffsetStart(); }
void CEngineOffsetService::OffsetEnd() { NOffsetEnd(); }

void CEngineOffsetService::ProfileStart(int closed, double distance, int direction, int cornerType, int removeLoops)
{
    NOffsetProfileStart(closed, distance, direction, cornerType, removeLoops);
}

void CEngineOffsetService::ProfileEnd() { NOffsetProfileEnd(); }
void CEngineOffsetService::AddLine(double sx, double sy, double ex, double ey) { NDwgAddLine(sx, sy, ex, ey); }

void CEngineOffsetService::AddArc(double cx, double cy, double sx, double sy, double sweep)
{
    NDwgAddArc(cx, cy, sx, sy, sweep);
}

void CEngineOffsetService::SingleProfile() { NOffsetSingleProfile(); }

int CEngineOffsetService::ProfileCount()
{
    // The engine writes through the pointer. On failure the result is 0 whatever was written, so a
    // loop over the profiles does not run.
    int n = 0;
    return NOffsetGetProfileCount(&n) == NRESULT_DONE ? n : 0;
}

int CEngineOffsetService::EntityCount(int profile)
{
    // The engine call has three outputs; only the entity count is passed on.
    int n = 0, flag = 0, one = 0;
    return NOffsetGetProfileInfo(profile, &n, &flag, &one) == NRESULT_DONE ? n : 0;
}

int CEngineOffsetService::EntityType(int profile, int entity)
{
    int type = 0;
    return NOffsetGetEntityType(profile, entity, &type) == NRESULT_DONE ? type : 0;
}

void CEngineOffsetService::EntityLine(int profile, int entity, double& sx, double& sy, double& ex, double& ey)
{
    NOffsetGetEntityLine(profile, entity, &sx, &sy, &ex, &ey);
}

void CEngineOffsetService::EntityArc(int profile, int entity, double& cx, double& cy, double& sx, double& sy,
                                     double& sweep)
{
    NOffsetGetEntityArc(profile, entity, &cx, &cy, &sx, &sy, &sweep);
}

bool CEngineOffsetService::ProfileProperties(double& area, double& length, double& cx, double& cy)
{
    return NOffsetInqProfileProperties(&area, &length, &cx, &cy) == NRESULT_DONE;
}

IOffsetService& EngineOffsetService()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for a services record that holds it.
    static CEngineOffsetService service;
    return service;
}

} // namespace tarnex::part
