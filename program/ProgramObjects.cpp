/*
 * Builds and tears down the objects the whole program shares, and registers the serializable
 * classes along the way. The configuration comes first, because the settings are attached to it
 * and the part services and the avoidance service are built over it. Each stage adds its name to a
 * static step list, and the destructor undoes the stages in the opposite order. The finished
 * instance is published through a static pointer that Current() returns.
 */
#include "program/ProgramObjects.h"

#include "cad/records/LayerItem.h"
#include "common/LaserTypeNames.h"
#include "config/ClampZone.h"
#include "config/ConfigData.h"
#include "config/ConfigRecords.h"
#include "config/DefaultLead.h"
#include "config/DefaultPartProps.h"
#include "config/InstallConfig.h"
#include "config/LaserReg.h"
#include "config/PartServiceBridge.h"
#include "config/ProcParmEntry.h"
#include "part/LeadInOutData.h"
#include "part/MicroWeldData.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/RampSEData.h"
#include "part/TextEtchData.h"
#include "part/Vector.h"
#include "part/ops/EngineOffsetService.h"
#include "part/ops/PartOpsServices.h"
#include "partedit/sequencing/FeatureAvoidanceService.h"
#include "platform/Object.h"

#include <stdexcept>

namespace tarnex::program {

namespace {

CProgramObjects* g_current = nullptr;
// Kept outside the object so that the destructor's steps can still be read after the object is
// gone. The views point at string literals, which live as long as the program.
std::vector<std::string_view> g_steps;

void Register(std::initializer_list<const CRuntimeClass*> classes)
{
    for (const CRuntimeClass* c : classes)
        CClassRegistry::Register(c);
}

// The registrations of each construction step.
void RegisterConfigurationClasses()
{
    Register({RUNTIME_CLASS(CConfigData), RUNTIME_CLASS(CClampZone), RUNTIME_CLASS(CDprntInfo),
              RUNTIME_CLASS(CCustomCodeData), RUNTIME_CLASS(CProcParmEntry)});
}
void RegisterDefaultsClasses() { Register({RUNTIME_CLASS(CDefaultPartProps), RUNTIME_CLASS(CDefaultLead)}); }
void RegisterDrawingClasses() { Register({RUNTIME_CLASS(CLayerItem)}); }
void RegisterPartModelClasses()
{
    Register({RUNTIME_CLASS(CPart), RUNTIME_CLASS(CPartFeature), RUNTIME_CLASS(CVector), RUNTIME_CLASS(CRampSEData),
              RUNTIME_CLASS(CTextEtchData), RUNTIME_CLASS(CLeadInOutData), RUNTIME_CLASS(CMicroWeldData)});
}

} // namespace

void RegisterSerialClasses()
{
    // These four calls must stay in this sequence, the same one the constructor uses, because
    // together they follow kSerialClassOrder.
    RegisterConfigurationClasses();
    RegisterDefaultsClasses();
    RegisterDrawingClasses();
    RegisterPartModelClasses();
}

CProgramObjects::CProgramObjects()
{
    // Checked before anything is touched, so a refused second instance leaves the first one's step
    // list and installed configuration alone. The destructor does not run for it either, so
    // Current() still answers the first.
    if (g_current)
        throw std::logic_error("the program-wide objects exist once");
    g_steps.clear();
    g_steps.push_back("LaserTypeNames"); // a constant table: nothing to build
    config_ = std::make_unique<CConfigData>();
    // One configuration for the whole program, given to every subsystem; TheConfig() answers it too.
    InstallTheConfig(config_.get());
    g_steps.push_back("CConfigData");
    RegisterConfigurationClasses();
    g_steps.push_back("register configuration classes");
    g_steps.push_back("DBusService"); // slot
    RegisterDefaultsClasses();
    g_steps.push_back("register defaults classes");
    g_steps.push_back("Application"); // slot
    settings_ = std::make_unique<CLaserReg>();
    // A plain pointer: settings_ keeps ownership, and the destructor clears this link before it
    // frees the record.
    config_->Settings = settings_.get();
    g_steps.push_back("CLaserReg");
    RegisterDrawingClasses();
    g_steps.push_back("register drawing classes");
    g_steps.push_back("NozzleList"); // slot
    RegisterPartModelClasses();
    g_steps.push_back("register part classes");
    g_steps.push_back("NcInterpreter"); // slot
    // Every service once, over the one configuration and settings record.
    services_ = std::make_unique<CConfigPartServices>(*config_, *settings_);
    services_->Services.CustomLeads = &part::PartLeadReloader();
    services_->Services.Offset = &part::EngineOffsetService();
    // Owned here because the services hold only its address.
    avoidance_ = std::make_unique<sequencing::CFeatureAvoidanceService>(config_.get());
    services_->Services.Avoidance = avoidance_.get();
    g_steps.push_back("part services");
    // Set last, so Current() stays null until everything above is ready.
    g_current = this;
}

CProgramObjects::~CProgramObjects()
{
    // Cleared first, so nobody can reach a half-destroyed instance through Current().
    g_current = nullptr;
    g_steps.push_back("~part services");
    // The services go before the avoidance object they point to, and both go before the settings
    // and configuration they were built over.
    services_.reset();
    avoidance_.reset();
    g_steps.push_back("~NcInterpreter");
    NcInterpreter.reset();
    g_steps.push_back("~NozzleList");
    NozzleList.reset();
    g_steps.push_back("~CLaserReg");
    config_->Settings = nullptr;
    settings_.reset();
    g_steps.push_back("~Application");
    Application.reset();
    g_steps.push_back("~DBusService");
    DBusService.reset();
    g_steps.push_back("~CConfigData");
    // The global pointer is withdrawn before the configuration it refers to is freed.
    InstallTheConfig(nullptr);
    config_.reset();
}

CProgramObjects* CProgramObjects::Current() { return g_current; }

tarnex::part::CPartServices& CProgramObjects::PartServices() { return services_->Services; }

const std::vector<std::string_view>& CProgramObjects::Steps() { return g_steps; }

} // namespace tarnex::program
