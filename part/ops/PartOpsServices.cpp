/*
 * Gives the cutting operations fallbacks for services that a part record may lack. Machine
 * settings come from the record or from a constant default, so callers can use the returned
 * reference without a null check. A custom lead is loaded, mirrored if need be and then measured,
 * with the outcome returned as a status code.
 */
#include "part/ops/PartOpsServices.h"

#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"

#include <cmath>

namespace tarnex::part {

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

const CDefaultCutMachine defaultMachine;

} // namespace

const ICutMachineConfig& CutMachineConfig(const CPartServices& services)
{
    return services.CutMachine ? *services.CutMachine : defaultMachine;
}

CArcFeedSettings ArcFeedSettings(const CPartServices& services) { return CutMachineConfig(services).ArcFeed(); }

void WarnPartOps(const CPartServices& services, int status)
{
    if (IInteraction* interaction = services.Interaction)
        interaction->ShowMessage(CString(StringTableText(status)), MessageKind::warning);
}

int LoadCustomLead(const CPartServices& services, const CString& name, int outline, int ccw, CLeadStruct& out)
{
    // Emptied before any check, so a refused name cannot leave the previous lead's segments in a
    // reused struct.
    out.Segments.RemoveAll();
    out.Length = out.Angle = 0;
    out.StartDistance = 0;
    // A name from a part file is often a full path of the machine it was made on: only its file
    // name is looked up, and inside the lead folder only.
    ICustomLeadFiles* leadFiles = services.LeadFiles;
    const CString file = FileNamePart(NormalizeSeparators(name));
    if (!leadFiles || !IsPlainFileName(file))
        return kLeadFileCannotOpen;
    const int status = leadFiles->Load(file, out.Segments, out.StartDistance);
    if (status != kStatusSuccess) {
        out.Segments.RemoveAll();
        return status;
    }
    if (outline == ccw)
        for (CVector* v : out.Segments)
            v->MirrorX();
    // Measured after the mirroring, so that the angle fits the lead as returned. A last point of
    // (3, 4) gives length 5 and angle atan2(-4, -3), about -2.21 radians; without a last segment
    // both stay 0.
    if (const CVector* last = out.Segments.GetTail()) {
        out.Length = std::hypot(double(last->X), double(last->Y));
        out.Angle = std::atan2(-double(last->Y), -double(last->X));
    }
    return kStatusSuccess;
}

} // namespace tarnex::part
