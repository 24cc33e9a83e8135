#pragma once

#include "platform/ui/DialogBase.h"

class CLaserReg;

namespace tarnex::config::ui {

// "Customize Setup Notes Fields": the names of the ten setup-note fields of parts and whether
// empty fields are printed, stored in the settings on OK.
class CCustomSetup : public tarnex::ui::CDialogBase {
public:
    enum : int { kIdFirstLine = 1777, kIdBlankNotes = 1054 };
    CCustomSetup(CLaserReg& settings, QWidget* parent = nullptr);
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void OnOK() override;

private:
    CLaserReg& settings_;
    CString lines_[10];
    int blank_ = 0;
};

} // namespace tarnex::config::ui
