#include "part/PartServices.h"

#include "common/MachineKind.h"

namespace tarnex::part {
namespace {

// Machine type 0 with no process names: nothing is an etch process, nothing weighs anything.
class CNeutralMachine : public IMachineInfo {
public:
    int MachineType() const override { return 0; }
    CString ProcessName(int) const override { return {}; }
    bool EtchWithG85() const override { return false; }
    bool IgnoreLeadInPartSize() const override { return false; }
    double ProcessWeightFactor(const CString&) const override { return 0.0; }
};

// Answers every read with its fallback and forgets every write.
class CNeutralSettings : public ISettingsAccess {
public:
    int32_t GetInt(const CString&, int32_t fallback) const override { return fallback; }
    double GetDouble(const CString&, double fallback) const override { return fallback; }
    CString GetString(const CString&, const CString& fallback) const override { return fallback; }
    void SetInt(const CString&, int32_t) override {}
    void SetDouble(const CString&, double) override {}
    void SetString(const CString&, const CString&) override {}
};

class CNeutralColours : public IDrawingColours {
public:
    uint32_t Colour(const CString&, const CString&) const override { return 0; }
    uint32_t ProcessTypeColour(int) const override { return 0; }
};

// None holds any state, so one of each serves every record.
const CNeutralMachine neutralMachine;
CNeutralSettings neutralSettings;
const CNeutralColours neutralColours;
const CPartServices neutralServices;

} // namespace

const IMachineInfo& CPartServices::MachineInfo() const { return Machine ? *Machine : neutralMachine; }
ISettingsAccess& CPartServices::SettingsAccess() const { return Settings ? *Settings : neutralSettings; }
const IDrawingColours& CPartServices::DrawingColours() const { return Colours ? *Colours : neutralColours; }
const CPartServices& NeutralPartServices() { return neutralServices; }

bool HasArcToleranceFloor(int machineType)
{
    // The configuration's feed-table controls, which the part model cannot ask for itself.
    switch (static_cast<MachineKind>(machineType)) {
    case MachineKind::RV40Fnc:
    case MachineKind::RV40Dc:
    case MachineKind::RV60Fiber:
    case MachineKind::RV50Prc:
    case MachineKind::RV60PPmac:
    case MachineKind::KVBeamora:
        return true;
    default:
        return false;
    }
}

float ApplyArcToleranceFloor(const CPartServices& services, float tolerance)
{
    if (HasArcToleranceFloor(services.MachineInfo().MachineType()) && tolerance < kArcToleranceFloor)
        return kArcToleranceFloor;
    return tolerance;
}

} // namespace tarnex::part
