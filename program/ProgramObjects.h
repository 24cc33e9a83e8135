#pragma once

#include "part/PartServices.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

class CConfigData;
class CLaserReg;
class CConfigPartServices;

namespace tarnex::program {

// A program-wide object that another subsystem supplies (the D-Bus service, the application
// object, the nozzle list, the NC interpreter); its slot stays empty until that subsystem fills it.
class IProgramObject {
public:
    virtual ~IProgramObject() = default;
};

// The names of the serializable classes, in the one order in which the program registers them
// with the archive reader. Classes whose subsystem is not built yet are skipped, the rest keep
// this order.
inline constexpr std::array<std::string_view, 37> kSerialClassOrder = {
    "CConfigData",  "CClampZone",     "CDprntInfo",    "CCustomCodeData", "CProcParmEntry", "CDefaultPartProps",
    "CDefaultLead", "CGroup",         "CGroupEntry",   "CLayerItem",      "CLeadIn",        "CLeadInSegment",
    "CSheetEntry",  "CNestParms",     "CNestSummary",  "CCommonEdge",     "CPartInstance",  "CGridInstance",
    "CCutoff",      "CSeqInstance",   "CInstanceList", "CNestLayout",     "CSheetSummary",  "CPartSummary",
    "CPartEntry",   "CGridPartEntry", "CNest",         "CSlugCutParms",   "CNozzleList",    "CPart",
    "CPartFeature", "CVector",        "CRampSEData",   "CTextEtchData",   "CLeadInOutData", "CMicroWeldData",
    "CSheet",
};

// The objects that live for the whole run of a front end. One of them stands at the top of each
// front end's main: it builds them in their fixed order and destroys them in the reverse order.
// Constructors set built-in values only; loading the settings and the configuration is the
// start-up routine's work. While it lives it is reached through Current().
class CProgramObjects {
public:
    CProgramObjects();
    ~CProgramObjects();
    CProgramObjects(const CProgramObjects&) = delete;
    CProgramObjects& operator=(const CProgramObjects&) = delete;

    // The one instance, null before it is built and after it is gone.
    static CProgramObjects* Current();

    CConfigData& Config() { return *config_; }
    CLaserReg& Settings() { return *settings_; }
    // The part services over the configuration and the settings with every service registered;
    // subsystems built later fill in their members (custom lead files, process library).
    tarnex::part::CPartServices& PartServices();

    // Slots filled by the subsystems that own these objects.
    std::unique_ptr<IProgramObject> DBusService;
    std::unique_ptr<IProgramObject> Application;
    std::unique_ptr<IProgramObject> NozzleList;
    std::unique_ptr<IProgramObject> NcInterpreter;

    // What the last construction and destruction did, step by step, for the tests of the order.
    static const std::vector<std::string_view>& Steps();

private:
    std::unique_ptr<CConfigData> config_;
    std::unique_ptr<CLaserReg> settings_;
    std::unique_ptr<CConfigPartServices> services_;
    // The feature-avoidance sequencer the part model asks, over the configuration.
    std::unique_ptr<tarnex::part::IFeatureAvoidance> avoidance_;
};

// Registers the serializable classes that exist, in the order of kSerialClassOrder. Safe to call
// again: a class keeps its first place.
void RegisterSerialClasses();

} // namespace tarnex::program
