/*
 * Wires a report writer to its helpers: the constructor makes the helpers, passes their addresses
 * through ServicesFor and builds report_ from the result.
 */
#include "tools/tarnex-tool/ToolReports.h"

#include "config/LaserReg.h"

namespace tarnex::tool {
namespace {

reports::CNestReportServices ServicesFor(const CConfigData& config, const CLaserReg& settings,
                                         IInteraction& interaction, reports::IPartRunTimes& runTimes,
                                         const reports::ILayoutPictures& pictures)
{
    reports::CNestReportServices services;
    services.Config = &config;
    services.Settings = &settings;
    services.Interaction = &interaction;
    services.Inches = settings.ViewInch != 0;
    services.RunTimes = &runTimes;
    services.LayoutPictures = &pictures;
    return services;
}

} // namespace

// runTimes_ and pictures_ must stay declared before report_, because members are built in
// declaration order and report_ is given their addresses.
CToolReports::CToolReports(const CConfigData& config, const CLaserReg& settings, IInteraction& interaction)
    : runTimes_(config), report_(ServicesFor(config, settings, interaction, runTimes_, pictures_))
{}

} // namespace tarnex::tool
