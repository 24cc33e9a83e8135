#include "part/ops/PartOpsServices.h"

#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"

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
CArcFeedSettings& ArcFeedSettings()
{
    static CArcFeedSettings settings;
    return settings;
}

void SetFeatureAvoidance(IFeatureAvoidance* service) { featureAvoidance = service; }
IFeatureAvoidance* FeatureAvoidance() { return featureAvoidance; }

void WarnPartOps(int status)
{
    if (interaction)
        interaction->ShowMessage(PartOpsMessage(status), MessageKind::warning);
}

CString PartOpsMessage(int status)
{
    switch (status) {
    case kLeadFileCannotOpen:
        return CString("Unable to open lead in file");
    case kLeadFileReadError:
        return CString("Error occured reading lead in file");
    case kSegmentTooShortForTab:
        return CString("Selected segment is too short to add a part tab.");
    case kTabTooClose:
        return CString("Requested tab is too close to an existing tab. ");
    case kNoPrecutEdge:
        return CString("No valid linear edge at Y = 0 found.");
    case kMultiplePrecutEdges:
        return CString("Multiple valid edges found, choose another side.");
    default:
        return CString();
    }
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
