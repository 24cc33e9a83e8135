#pragma once

#include "part/ops/TabSettings.h"

#include <functional>

class CConfigData;
class CLaserReg;
class QWidget;

namespace tarnex::partedit {

// The part model's tab edit answered with "Add/Modify Part Tab" over the active window, in the
// display unit the window shows.
class CWindowedTabEdit : public ITabEditDialog {
public:
    CWindowedTabEdit(const CConfigData& config, CLaserReg& settings, std::function<bool()> inch);
    int EditTab(CTabSettings& values, bool newTab, bool offerWeld) override;

private:
    const CConfigData& config_;
    CLaserReg& settings_;
    std::function<bool()> inch_;
};

} // namespace tarnex::partedit
