#pragma once

#include "app/SystemMemory.h"
#include "platform/ui/DialogBase.h"

#include <QString>

namespace tarnex::app {

// "About Tarnex": the program's picture, name, version and notice, and the machine's memory.
// Ctrl+Shift and a double click on the picture open the credits.
class CAboutDlg : public ui::CDialogBase {
public:
    enum ControlId {
        kIdName = 1610,
        kIdVersion = 1611,
        kIdPartNumber = 1612,
        kIdNotice = 1613,
        kIdPhysicalAvailable = 1614,
        kIdVirtualAvailable = 1615,
        kIdVirtualTotal = 1616,
        kIdPhysicalTotal = 1617,
        kIdIcon = 1628,
    };

    CAboutDlg(const QString& version, const CSystemMemory& memory, QWidget* parent = nullptr);

    // A figure as the box shows it: "%i K".
    static QString Kilobytes(long long value);

    // Opens the credits (the picture's Ctrl+Shift double click).
    void ShowCredits();
};

} // namespace tarnex::app
