#include "config/PartServiceBridge.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/Numbers.h"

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

void RegisterConfigPartServices()
{
    static CConfigMachineInfo machine(TheConfig());
    static CLaserRegSettingsAccess settings(TheLaserReg());
    tarnex::part::SetMachineInfo(&machine);
    tarnex::part::SetSettingsAccess(&settings);
}
