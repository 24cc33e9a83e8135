#pragma once

#include "platform/ui/DialogBase.h"

class QLabel;

namespace tarnex::ui {

// The import status window of a batch drawing conversion; its owner writes the status and asks
// whether "Stop" was pressed.
class CBatchStatDlg : public CDialogBase {
public:
    enum : int { kStatus = 1451, kStop = 2 };
    explicit CBatchStatDlg(QWidget* parent = nullptr);

    void SetStatus(const CString& text);
    CString Status() const;
    // "Stop" was pressed (or the window closed): the batch ends after the file at work.
    bool StopRequested() const { return stop_; }
    void OnCancel() override;

private:
    QLabel* status_;
    bool stop_ = false;
};

} // namespace tarnex::ui
