/*
 * Lets the part model read and change the configuration and the settings record through its own
 * interfaces. Each adapter holds just a reference, so a query sees the current values, while
 * ArcFeed and FetchProps hand out copies. Settings travel by name as text, and tab and lead values
 * are copied field by field between two record types. CConfigPartServices builds the adapters and
 * puts their addresses in Services, so it must outlive the users of that record.
 */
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
    // Slots run from 0 to 11; others give an empty name instead of reading outside the array.
    return slot >= 0 && slot < 12 ? config_.ProcessNames[slot] : CString();
}

bool CConfigMachineInfo::EtchWithG85() const { return config_.EtchWithG85 != 0; }

bool CConfigMachineInfo::IgnoreLeadInPartSize() const { return config_.IgnoreLeadInPartSize != 0; }

double CConfigMachineInfo::ProcessWeightFactor(const CString& entryName) const
{
    return config_.GetProcessWeightFactor(entryName);
}

uint32_t CLaserRegDrawingColours::Colour(const CString& item, const CString& subItem) const
{
    return settings_.GetColor(item, subItem, 0);
}

uint32_t CLaserRegDrawingColours::ProcessTypeColour(int processIndex) const
{
    return settings_.GetProcessTypeColor(processIndex);
}

int32_t CLaserRegSettingsAccess::GetInt(const CString& name, int32_t fallback) const
{
    CString text;
    int64_t v = 0;
    // The text is scanned only after the lookup succeeds; an unknown name and text that doesn't
    // scan as an integer both end in the fallback.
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
    // A known name with empty text returns that empty text; the fallback is for a failed lookup
    // only.
    return settings_.GetValueText(name, text) ? text : fallback;
}

void CLaserRegSettingsAccess::SetInt(const CString& name, int32_t value)
{
    // The record takes values by name as text, so the number is formatted here and scanned again
    // by GetInt.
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
    s.UseFeedTable = config_.IsFeedTableControl();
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

namespace {

// The lead fields carry the same names in both records.
template <class From, class To> void CopyLeadFields(const From& from, To& to)
{
    // LIFeed is left out because its range differs between the two records; each caller sets it
    // after this copy.
    to.LICustom = from.LICustom;
    to.LIName = from.LIName;
    to.LILength = from.LILength;
    to.LIAngle = from.LIAngle;
    to.LIExactStop = from.LIExactStop;
    to.LIFeedMode = from.LIFeedMode;
    to.LOLength = from.LOLength;
    to.LOAngle = from.LOAngle;
    to.LOCustom = from.LOCustom;
    to.LOName = from.LOName;
}

// So do the tab fields of a part-properties record and the tab values.
template <class From, class To> void CopyTabFields(const From& from, To& to)
{
    // TabLead is not copied here, since it needs the lead conversion below.
    to.TabType = from.TabType;
    to.TabLength = from.TabLength;
    to.TabInheritLead = from.TabInheritLead;
    to.WeldOffset = from.WeldOffset;
    to.WeldDistance = from.WeldDistance;
    to.WeldProcess = from.WeldProcess;
    to.AutoTab = from.AutoTab;
    to.AutoTabPath = from.AutoTabPath;
    to.AutoTabType = from.AutoTabType;
    to.AutoTabDirection = from.AutoTabDirection;
    to.AutoTabNomDist = from.AutoTabNomDist;
    to.AutoTabMinDist = from.AutoTabMinDist;
}

} // namespace

// Negative feeds become 0 and 40000 becomes 32767, so such a feed does not survive a round trip
// through DefaultLeadFromLeadSettings.
void LeadSettingsFromDefaultLead(const CDefaultLead& from, CLeadSettings& to)
{
    CopyLeadFields(from, to);
    // A feed beyond what an element can hold is the largest one it can.
    to.LIFeed = int16_t(std::clamp<int32_t>(from.LIFeed, 0, INT16_MAX));
}

void DefaultLeadFromLeadSettings(const CLeadSettings& from, CDefaultLead& to)
{
    CopyLeadFields(from, to);
    to.LIFeed = from.LIFeed;
}

bool CConfigTabProps::FetchProps(const CString& material, int slot, CTabSettings& t)
{
    CDefaultPartProps p(config_.SettingsRecord());
    // A failed copy returns before t is touched, so the caller keeps the values it passed in.
    if (!config_.CopyProcessProps(p, material, slot))
        return false;
    CopyTabFields(p, t);
    LeadSettingsFromDefaultLead(p.TabLead, t.TabLead);
    return true;
}

bool CConfigTabProps::StoreProps(const CString& material, int slot, const CTabSettings& t)
{
    CDefaultPartProps p(config_.SettingsRecord());
    // The current record is loaded first so that the properties CTabSettings doesn't carry are
    // stored back unchanged. If that load fails, nothing is stored and the result is still true.
    if (!config_.CopyProcessProps(p, material, slot))
        return true;
    CopyTabFields(t, p);
    DefaultLeadFromLeadSettings(t.TabLead, p.TabLead);
    return config_.StoreProcessProps(p, material, slot) >= 0;
}

CConfigPartServices::CConfigPartServices(CConfigData& config, CLaserReg& settings)
    : machine_(config), settings_(settings), colours_(settings), cutMachine_(config), tabProps_(config)
{
    // These pointers lead into this object, which is why copying is deleted: a copied Services
    // would still point at the first object's adapters.
    Services.Colours = &colours_;
    Services.Machine = &machine_;
    Services.Settings = &settings_;
    Services.CutMachine = &cutMachine_;
    Services.TabProps = &tabProps_;
}
