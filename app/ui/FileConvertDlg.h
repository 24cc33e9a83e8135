#pragma once

#include "platform/CString.h"
#include "platform/ui/DialogBase.h"
#include "platform/ui/FolderPicker.h"

namespace tarnex::nest {
struct CNestServices;
}

namespace tarnex::app {

// File Conversion: the part or nest files of one folder rewritten in the current form, with the
// log of each file filling as the run goes; Stop ends the run after the file at work.
class CFileConvert : public ui::CDialogBase {
public:
    enum ControlId {
        kIdParts = 1700, // the radio group: part files (0), nest files (1)
        kIdNests = 1701,
        kIdPath = 1690,
        kIdLog = 1006,
        kIdBrowse = 3,
        kIdConvert = 4,
    };

    CFileConvert(const CString& folder, const nest::CNestServices& services, QWidget* parent = nullptr);

    int Kind = 0;
    CString Path;

    void DoDataExchange(ui::CDataExchange& dx) override;
    void OnCommand(int id) override;
    void OnCancel() override;
    // The chooser Browse asks; tests put their own.
    ui::FolderChooser Chooser;

    // Runs the conversion of what the controls say; answers the number of files written.
    int Convert();
    QString LogText() const;

private:
    const nest::CNestServices& services_;
    bool running_ = false;
    bool stop_ = false;
};

} // namespace tarnex::app
