#pragma once

#include "config/editor/FeedrateModel.h"
#include "platform/ui/DialogBase.h"

class CLaserReg;

namespace tarnex::ui {

// "Custom Feedrate": OK remembers the feed as the last one entered; "Delete" ends with its id.
class CFeedrateDlg : public CDialogBase {
public:
    using Model = config::CFeedrateModel;
    CFeedrateDlg(int feed, CLaserReg& settings, bool inchDisplay, QWidget* parent = nullptr);
    int GetValue() const { return model_.GetValue(); }
    Model& FeedModel() { return model_; }
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnCommand(int id) override;

private:
    CLaserReg& settings_;
    Model model_;
};

} // namespace tarnex::ui
