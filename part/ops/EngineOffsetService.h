#pragma once

#include "part/ops/PartOpsServices.h"

// The nesting engine's offset calls behind the part model's offset service. The engine keeps one
// default context, so an open session holds it until Close.
namespace tarnex::part {

class CEngineOffsetService : public IOffsetService {
public:
    bool Open(const CString& workFolder) override;
    void Close() override;
    void OffsetStart() override;
    void OffsetEnd() override;
    void ProfileStart(int closed, double distance, int direction, int cornerType, int removeLoops) override;
    void ProfileEnd() override;
    void AddLine(double sx, double sy, double ex, double ey) override;
    void AddArc(double cx, double cy, double sx, double sy, double sweep) override;
    void SingleProfile() override;
    int ProfileCount() override;
    int EntityCount(int profile) override;
    int EntityType(int profile, int entity) override;
    void EntityLine(int profile, int entity, double& sx, double& sy, double& ex, double& ey) override;
    void EntityArc(int profile, int entity, double& cx, double& cy, double& sx, double& sy, double& sweep) override;
    bool ProfileProperties(double& area, double& length, double& cx, double& cy) override;
};

// The one engine offset service of the program, for the services record of a program that offsets.
IOffsetService& EngineOffsetService();

} // namespace tarnex::part
