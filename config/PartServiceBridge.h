#pragma once
#include "part/PartServices.h"

class CConfigData;
class CLaserReg;

// The configuration and the settings record as the part model asks for them.
class CConfigMachineInfo : public tarnex::part::IMachineInfo {
public:
    explicit CConfigMachineInfo(const CConfigData& config) : config_(config) {}
    int MachineType() const override;
    CString ProcessName(int slot) const override;
    bool EtchWithG85() const override;
    bool IgnoreLeadInPartSize() const override;
    double ProcessWeightFactor(const CString& entryName) const override;

private:
    const CConfigData& config_;
};

class CLaserRegSettingsAccess : public tarnex::part::ISettingsAccess {
public:
    explicit CLaserRegSettingsAccess(CLaserReg& settings) : settings_(settings) {}
    int32_t GetInt(const CString& name, int32_t fallback) const override;
    double GetDouble(const CString& name, double fallback) const override;
    CString GetString(const CString& name, const CString& fallback) const override;
    void SetInt(const CString& name, int32_t value) override;
    void SetDouble(const CString& name, double value) override;
    void SetString(const CString& name, const CString& value) override;

private:
    CLaserReg& settings_;
};

// Registers both over the program's configuration and settings record; the start-up calls it.
void RegisterConfigPartServices();
