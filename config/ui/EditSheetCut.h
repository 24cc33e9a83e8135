#pragma once

#include "platform/ui/DialogBase.h"

class CConfigData;

namespace tarnex::config::ui {

// "Edit Cut": the process of a sheet cut (-1 the default) and its start-of-cut code, from the
// choices the configured control offers.
class CEditSheetCut : public tarnex::ui::CDialogBase {
public:
    enum : int { kIdProcess = 3176, kIdStartOfCut = 3177 };
    CEditSheetCut(const CConfigData& config, int process, int code, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    int Process() const { return process_; }
    int Code() const { return code_; }

private:
    const CConfigData& config_;
    int process_, code_;
};

} // namespace tarnex::config::ui
