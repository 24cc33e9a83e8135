#pragma once

#include "nestui/reports/NestReport.h"
#include "nestui/reports/ReportServices.h"

class CConfigData;
class CLaserReg;

namespace tarnex {
class IInteraction;
}

namespace tarnex::tool {

// The production report writer of the tool's commands: each part timed by the plot of the
// program, the layout pictures of the nest model, the units of the settings.
class CToolReports {
public:
    CToolReports(const CConfigData& config, const CLaserReg& settings, IInteraction& interaction);
    CToolReports(const CToolReports&) = delete;
    CToolReports& operator=(const CToolReports&) = delete;

    CNestReport& Report() { return report_; }

private:
    reports::CPlotPartRunTimes runTimes_;
    reports::CLayoutPictures pictures_;
    CNestReport report_;
};

} // namespace tarnex::tool
