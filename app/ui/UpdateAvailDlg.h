#pragma once

#include "platform/ui/DialogBase.h"

#include <QString>

namespace tarnex::app {

// "Software Update Available": what the update brings, read-only, with Update and Cancel.
class CUpdateAvailDlg : public ui::CDialogBase {
public:
    enum ControlId { kIdDescription = 6857 };

    explicit CUpdateAvailDlg(const QString& description, QWidget* parent = nullptr);
};

} // namespace tarnex::app
