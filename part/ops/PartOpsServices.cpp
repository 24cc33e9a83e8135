#include "part/ops/PartOpsServices.h"

#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"

#include <cmath>

namespace tarnex::part {

namespace {
ICustomLeadFiles* leadFiles = nullptr;
IOffsetService* offsetService = nullptr;
IInteraction* interaction = nullptr;
ITabServices* tabServices = nullptr;
IFeatureAvoidance* featureAvoidance = nullptr;
} // namespace

void SetCustomLeadFiles(ICustomLeadFiles* service) { leadFiles = service; }
void SetOffsetService(IOffsetService* service) { offsetService = service; }
void SetPartOpsInteraction(IInteraction* service) { interaction = service; }
ICustomLeadFiles* CustomLeadFiles() { return leadFiles; }
IOffsetService* OffsetService() { return offsetService; }
IInteraction* PartOpsInteraction() { return interaction; }
void SetTabServices(ITabServices* service) { tabServices = service; }
ITabServices* TabServices() { return tabServices; }

namespace {

class CDefaultCutMachine : public ICutMachineConfig {
public:
    CArcFeedSettings ArcFeed() const override { return {}; }
    bool IsFullFeatureControl() const override { return false; }
    bool SmartRapids() const override { return false; }
    bool RapidPierce() const override { return false; }
    int CycleTimeMs() const override { return 10; }
    int EndOfCutDelayMs() const override { return 15; }
};

CDefaultCutMachine defaultMachine;
ICutMachineConfig* machineConfig = nullptr;

} // namespace

void SetCutMachineConfig(ICutMachineConfig* config) { machineConfig = config; }
const ICutMachineConfig& CutMachineConfig() { return machineConfig ? *machineConfig : defaultMachine; }
CArcFeedSettings ArcFeedSettings() { return CutMachineConfig().ArcFeed(); }

void SetFeatureAvoidance(IFeatureAvoidance* service) { featureAvoidance = service; }
IFeatureAvoidance* FeatureAvoidance() { return featureAvoidance; }

void WarnPartOps(int status)
{
    if (interaction)
        interaction->ShowMessage(CString(StringTableText(status)), MessageKind::warning);
}

int LoadCustomLead(const CString& name, int outline, int ccw, CLeadStruct& out)
{
    out.Segments.RemoveAll();
    out.Length = out.Angle = 0;
    out.StartDistance = 0;
    // A name from a part file is looked up inside the lead folder only.
    if (!leadFiles || name.IsEmpty() || !IsPlainFileName(name))
        return kLeadFileCannotOpen;
    const int status = leadFiles->Load(name, out.Segments, out.StartDistance);
    if (status != kStatusSuccess) {
        out.Segments.RemoveAll();
        return status;
    }
    if (outline == ccw)
        for (CVector* v : out.Segments)
            v->MirrorX();
    if (const CVector* last = out.Segments.GetTail()) {
        out.Length = std::hypot(double(last->X), double(last->Y));
        out.Angle = std::atan2(-double(last->Y), -double(last->X));
    }
    return kStatusSuccess;
}

} // namespace tarnex::part
