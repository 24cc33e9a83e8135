#include "config/PartServiceBridge.h"

#include "config/ConfigData.h"
#include "config/DefaultLead.h"
#include "config/DefaultPartProps.h"
#include "config/LaserReg.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cstdint>

int CConfigMachineInfo::MachineType() const { return config_.MachineType; }

CString CConfigMachineInfo::ProcessName(int slot) const
{
    return slot >= 0 && slot < 12 ? config_.ProcessNames[slot] : CString();
}

bool CConfigMachineInfo::EtchWithG85() const { return config_.EtchWithG85 != 0; }

bool CConfigMachineInfo::IgnoreLeadInPartSize() const { return config_.IgnoreLeadInPartSize != 0; }

double CConfigMachineInfo::ProcessWeightFactor(const CString& entryName) const
{
    return config_.GetProcessWeightFactor(entryName);
}

int32_t CLaserRegSettingsAccess::GetInt(const CString& name, int32_t fallback) const
{
    CString text;
    int64_t v = 0;
    if (!settings_.GetValueText(name, text) || !tarnex::ScanInteger(text.ToUtf8(), v))
        return fallback;
    return static_cast<int32_t>(v);
}

double CLaserRegSettingsAccess::GetDouble(const CString& name, double fallback) const
{
    CString text;
    double v = 0;
    if (!settings_.GetValueText(name, text) || !tarnex::ScanDouble(text.ToUtf8(), v))
        return fallback;
    return v;
}

CString CLaserRegSettingsAccess::GetString(const CString& name, const CString& fallback) const
{
    CString text;
    return settings_.GetValueText(name, text) ? text : fallback;
}

void CLaserRegSettingsAccess::SetInt(const CString& name, int32_t value)
{
    settings_.SetValueText(name, CString(tarnex::FormatInt(value)));
}

void CLaserRegSettingsAccess::SetDouble(const CString& name, double value)
{
    settings_.SetValueText(name, CString(tarnex::FormatShortest(value)));
}

void CLaserRegSettingsAccess::SetString(const CString& name, const CString& value)
{
    settings_.SetValueText(name, value);
}

tarnex::part::CArcFeedSettings CConfigCutMachine::ArcFeed() const
{
    tarnex::part::CArcFeedSettings s;
    s.MinArcTolerance = config_.MinArcTolerance;
    s.FeedFactor = config_.ArcFeedrateConstant;
    s.ToleranceOffset = config_.ArcToleranceOffset;
    s.MinArcFeed = config_.MinArcFeedrate;
    s.UseFeedTable = config_.MachineType == 13 || config_.IsFiberControl() || config_.IsRV40Control();
    for (int i = 0; i < 4; ++i) {
        s.Rows[i].Tolerance = config_.ArcFeedTable[i].Tolerance;
        s.Rows[i].RadiusLimit = config_.ArcFeedTable[i].Radius;
        s.Rows[i].Feed = config_.ArcFeedTable[i].Feedrate;
    }
    return s;
}

bool CConfigCutMachine::IsFullFeatureControl() const { return config_.IsFullFeatureControl(); }
bool CConfigCutMachine::SmartRapids() const { return config_.SmartRapids != 0; }
bool CConfigCutMachine::RapidPierce() const { return config_.RapidPierce != 0; }
int CConfigCutMachine::CycleTimeMs() const { return config_.FastPackMachine ? 6 : 10; }
int CConfigCutMachine::EndOfCutDelayMs() const { return config_.EndOfCutDelay; }

void LeadSettingsFromDefaultLead(const CDefaultLead& from, CLeadSettings& to)
{
    to.LICustom = from.LICustom;
    to.LIName = from.LIName;
    to.LILength = from.LILength;
    to.LIAngle = from.LIAngle;
    to.LIExactStop = from.LIExactStop;
    // A feed beyond what an element can hold is the largest one it can.
    to.LIFeed = int16_t(std::clamp<int32_t>(from.LIFeed, 0, INT16_MAX));
    to.LIFeedMode = from.LIFeedMode;
    to.LOLength = from.LOLength;
    to.LOAngle = from.LOAngle;
    to.LOCustom = from.LOCustom;
    to.LOName = from.LOName;
}

void DefaultLeadFromLeadSettings(const CLeadSettings& from, CDefaultLead& to)
{
    to.LICustom = from.LICustom;
    to.LIName = from.LIName;
    to.LILength = from.LILength;
    to.LIAngle = from.LIAngle;
    to.LIExactStop = from.LIExactStop;
    to.LIFeed = from.LIFeed;
    to.LIFeedMode = from.LIFeedMode;
    to.LOLength = from.LOLength;
    to.LOAngle = from.LOAngle;
    to.LOCustom = from.LOCustom;
    to.LOName = from.LOName;
}

bool CConfigTabProps::FetchProps(const CString& material, int slot, CTabSettings& t)
{
    CDefaultPartProps p;
    if (!config_.CopyProcessProps(p, material, slot))
        return false;
    t.TabType = p.TabType;
    t.TabLength = p.TabLength;
    t.TabInheritLead = p.TabInheritLead;
    LeadSettingsFromDefaultLead(p.TabLead, t.TabLead);
    t.WeldOffset = p.WeldOffset;
    t.WeldDistance = p.WeldDistance;
    t.WeldProcess = p.WeldProcess;
    t.AutoTab = p.AutoTab;
    t.AutoTabPath = p.AutoTabPath;
    t.AutoTabType = p.AutoTabType;
    t.AutoTabDirection = p.AutoTabDirection;
    t.AutoTabNomDist = p.AutoTabNomDist;
    t.AutoTabMinDist = p.AutoTabMinDist;
    return true;
}

void CConfigTabProps::StoreProps(const CString& material, int slot, const CTabSettings& t)
{
    CDefaultPartProps p;
    if (!config_.CopyProcessProps(p, material, slot))
        return;
    p.TabType = t.TabType;
    p.TabLength = t.TabLength;
    p.TabInheritLead = t.TabInheritLead;
    DefaultLeadFromLeadSettings(t.TabLead, p.TabLead);
    p.WeldOffset = t.WeldOffset;
    p.WeldDistance = t.WeldDistance;
    p.WeldProcess = t.WeldProcess;
    p.AutoTab = t.AutoTab;
    p.AutoTabPath = t.AutoTabPath;
    p.AutoTabType = t.AutoTabType;
    p.AutoTabDirection = t.AutoTabDirection;
    p.AutoTabNomDist = t.AutoTabNomDist;
    p.AutoTabMinDist = t.AutoTabMinDist;
    config_.StoreProcessProps(p, material, slot);
}

void RegisterConfigPartServices()
{
    static CConfigMachineInfo machine(TheConfig());
    static CLaserRegSettingsAccess settings(TheLaserReg());
    static CConfigCutMachine cutMachine(TheConfig());
    static CConfigTabProps tabProps(TheConfig());
    tarnex::part::SetMachineInfo(&machine);
    tarnex::part::SetSettingsAccess(&settings);
    tarnex::part::SetCutMachineConfig(&cutMachine);
    tarnex::part::SetTabPropsStore(&tabProps);
}
