#pragma once

#include "config/DefaultPartProps.h"
#include "platform/ui/DialogBase.h"

class CConfigData;
class CLaserReg;

namespace tarnex::cad::ui {
class CCadConvertSubDlg1;
class CCadConvertSubDlg2;
class CCadConvertSubDlg3;
} // namespace tarnex::cad::ui

namespace tarnex::ui {

// "Default Part Properties": the default conversion properties of one process entry on the
// conversion dialog's three pages. The pages edit a working copy; OK copies it into the entry's
// properties, Cancel leaves them as they were.
class CDefPartPropsDlg : public CDialogBase {
public:
    enum : int { kDialogId = 1718, kTabs = 1801, kFor = 1822 };

    CDefPartPropsDlg(CDefaultPartProps& props, const CConfigData& config, CLaserReg& settings, bool inchDisplay,
                     QWidget* parent = nullptr);
    ~CDefPartPropsDlg() override;

    CDefaultPartProps& WorkingCopy() { return copy_; }
    CPropertyPageHost* Pages() const { return pages_; }
    // "MatName - process".
    CString ForText() const;

    void OnOK() override;

private:
    CDefaultPartProps& props_;
    const CConfigData& config_;
    CDefaultPartProps copy_;
    CPropertyPageHost* pages_ = nullptr;
};

} // namespace tarnex::ui
