#pragma once

#include "platform/ui/DialogBase.h"

namespace tarnex::ui {

// "Copy Process Data": the code number the copied process data gets.
class CCopyData : public CDialogBase {
public:
    enum : int { kCode = 1583 };
    explicit CCopyData(QWidget* parent = nullptr);

    int NewCode = 0;

    void DoDataExchange(CDataExchange& dx) override;
};

} // namespace tarnex::ui
