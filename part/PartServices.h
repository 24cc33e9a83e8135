#pragma once

#include "platform/CString.h"

class CPart;

// What the part model asks of the subsystems above it. Each service is a small interface that a
// higher layer implements and registers at start-up; until then a neutral stand-in answers.
namespace tarnex::part {

// The machine configuration, as far as the part model reads it.
class IMachineInfo {
public:
    virtual ~IMachineInfo() = default;
    virtual int MachineType() const = 0;
    // Name of process slot 0 to 11.
    virtual CString ProcessName(int slot) const = 0;
    virtual bool EtchWithG85() const = 0;
    virtual bool IgnoreLeadInPartSize() const = 0;
    // Weight per square inch of the named process entry; 0 when there is no such entry.
    virtual double ProcessWeightFactor(const CString& entryName) const = 0;
};

// The user settings record, by its value names; a missing value gives the fallback.
class ISettingsAccess {
public:
    virtual ~ISettingsAccess() = default;
    virtual int32_t GetInt(const CString& name, int32_t fallback) const = 0;
    virtual double GetDouble(const CString& name, double fallback) const = 0;
    virtual CString GetString(const CString& name, const CString& fallback) const = 0;
    virtual void SetInt(const CString& name, int32_t value) = 0;
    virtual void SetDouble(const CString& name, double value) = 0;
    virtual void SetString(const CString& name, const CString& value) = 0;
};

// The part editor's custom lead files.
class ICustomLeads {
public:
    virtual ~ICustomLeads() = default;
    // Applies the custom lead-ins and lead-outs that the part's features name again from their files.
    virtual void ReloadCustomLeads(CPart& part) = 0;
};

// The registered services; null hands the neutral stand-in back. The caller keeps ownership.
void SetMachineInfo(IMachineInfo* service);
void SetSettingsAccess(ISettingsAccess* service);
void SetCustomLeads(ICustomLeads* service);
IMachineInfo& MachineInfo();
ISettingsAccess& SettingsAccess();
// Null when nobody registered one.
ICustomLeads* CustomLeads();

// Machine types whose arc tolerance never goes below the floor.
bool HasArcToleranceFloor(int machineType);
inline constexpr float kArcToleranceFloor = 0.003f;
// The tolerance raised to the floor on those machine types.
float ApplyArcToleranceFloor(float tolerance);

} // namespace tarnex::part
