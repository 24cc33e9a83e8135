#pragma once

#include "platform/ui/DialogBase.h"

class QLabel;

namespace tarnex::ui {

// The import status window of a batch drawing conversion; its owner writes the status.
class CBatchStatDlg : public CDialogBase {
public:
    enum : int { kStatus = 1451 };
    explicit CBatchStatDlg(QWidget* parent = nullptr);

    void SetStatus(const CString& text);
    CString Status() const;

private:
    QLabel* status_;
};

} // namespace tarnex::ui
