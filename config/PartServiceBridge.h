#pragma once
#include "part/PartServices.h"
#include "part/ops/PartOpsServices.h"
#include "part/ops/TabSettings.h"

class CConfigData;
class CDefaultLead;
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

// The drawing colours of the settings record.
class CLaserRegDrawingColours : public tarnex::part::IDrawingColours {
public:
    explicit CLaserRegDrawingColours(const CLaserReg& settings) : settings_(settings) {}
    uint32_t Colour(const CString& item, const CString& subItem) const override;
    uint32_t ProcessTypeColour(int processIndex) const override;

private:
    const CLaserReg& settings_;
};

// The arc feeds, control and end-of-cut timing of the configuration for the cutting technology.
class CConfigCutMachine : public tarnex::part::ICutMachineConfig {
public:
    explicit CConfigCutMachine(const CConfigData& config) : config_(config) {}
    tarnex::part::CArcFeedSettings ArcFeed() const override;
    bool IsFullFeatureControl() const override;
    bool SmartRapids() const override;
    bool RapidPierce() const override;
    int CycleTimeMs() const override;
    int EndOfCutDelayMs() const override;

private:
    const CConfigData& config_;
};

// The tab values of the part-properties record of a material and process slot.
class CConfigTabProps : public ITabPropsStore {
public:
    explicit CConfigTabProps(CConfigData& config) : config_(config) {}
    bool FetchProps(const CString& material, int processSlot, CTabSettings& props) override;
    // Only the tab values of the record change; the record is saved with the part properties.
    bool StoreProps(const CString& material, int processSlot, const CTabSettings& props) override;

private:
    CConfigData& config_;
};

// The configuration's default-lead record and the part model's lead settings, both ways.
void LeadSettingsFromDefaultLead(const CDefaultLead& from, CLeadSettings& to);
void DefaultLeadFromLeadSettings(const CLeadSettings& from, CDefaultLead& to);

// All of them over one configuration and settings record, and the part services record that lends
// them out; the owner fills in the services of the other subsystems (interaction, offsets, leads)
// and hands Services to the parts. Neither the configuration nor the settings may go first.
class CConfigPartServices {
public:
    CConfigPartServices(CConfigData& config, CLaserReg& settings);
    CConfigPartServices(const CConfigPartServices&) = delete;
    CConfigPartServices& operator=(const CConfigPartServices&) = delete;

private:
    CConfigMachineInfo machine_;
    CLaserRegSettingsAccess settings_;
    CLaserRegDrawingColours colours_;
    CConfigCutMachine cutMachine_;
    CConfigTabProps tabProps_;

public:
    tarnex::part::CPartServices Services;
};
