#pragma once

#include "platform/CString.h"

class CPart;
class ITabPropsStore;
class ITabEditDialog;

namespace tarnex {
class IInteraction;
}

// What the part model asks of the subsystems above it. Each service is a small interface that a
// higher layer implements; the caller hands them over in one services record, and where one is
// not given a neutral stand-in answers.
namespace tarnex::part {

class ICustomLeadFiles;
class IOffsetService;
class ITabServices;
class IFeatureAvoidance;
class ICutMachineConfig;
class IMotionPlanner;
class ICutProcessLibrary;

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

// The drawing colours of the settings record, 0x00BBGGRR.
class IDrawingColours {
public:
    virtual ~IDrawingColours() = default;
    virtual uint32_t Colour(const CString& item, const CString& subItem) const = 0;
    // The colour of process slot 0 to 11.
    virtual uint32_t ProcessTypeColour(int processIndex) const = 0;
};

// The part editor's custom lead files.
class ICustomLeads {
public:
    virtual ~ICustomLeads() = default;
    // Applies the custom lead-ins and lead-outs that the part's features name again from their files.
    virtual void ReloadCustomLeads(CPart& part) = 0;
};

// The services of the part model and its operations, borrowed from whoever fills the record;
// it must outlive every part and operation that holds it. A member left null gets the neutral
// answer: the two accessors below for the machine and the settings, CutMachineConfig for the
// machine configuration, and for the others the operation behaves as when the service cannot be
// reached (no custom leads, no offsets, no questions, no kerf, no avoidance, no planning).
struct CPartServices {
    const IMachineInfo* Machine = nullptr;
    ISettingsAccess* Settings = nullptr;
    // Rebuilds a loaded part's custom leads from the current lead files.
    ICustomLeads* CustomLeads = nullptr;
    ICustomLeadFiles* LeadFiles = nullptr;
    IOffsetService* Offset = nullptr;
    IInteraction* Interaction = nullptr;
    const ITabServices* Tabs = nullptr;
    // The tab dialog of a window; without one the tab edit asks the interaction to choose.
    ITabEditDialog* TabEdit = nullptr;
    ITabPropsStore* TabProps = nullptr;
    IFeatureAvoidance* Avoidance = nullptr;
    const ICutMachineConfig* CutMachine = nullptr;
    IMotionPlanner* Planner = nullptr;
    ICutProcessLibrary* ProcessLibrary = nullptr;
    // Without it every drawing colour is black.
    const IDrawingColours* Colours = nullptr;

    const IMachineInfo& MachineInfo() const;
    ISettingsAccess& SettingsAccess() const;
    const IDrawingColours& DrawingColours() const;
};

// The record with no service given.
const CPartServices& NeutralPartServices();

// Machine types whose arc tolerance never goes below the floor.
bool HasArcToleranceFloor(int machineType);
inline constexpr float kArcToleranceFloor = 0.003f;
// The tolerance raised to the floor on those machine types.
float ApplyArcToleranceFloor(const CPartServices& services, float tolerance);

} // namespace tarnex::part
