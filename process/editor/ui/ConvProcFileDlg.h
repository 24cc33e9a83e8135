#pragma once

#include "platform/CString.h"
#include "platform/ui/DialogBase.h"

namespace tarnex::process::ui {

// "Convert Process Parameter File": the file and laser of the open library, and the new file
// name and laser it is to be written for.
class CConvProcFileDlg : public tarnex::ui::CDialogBase {
public:
    // The open file and its record's library family; the list starts on the configuration's family.
    CConvProcFileDlg(const CString& oldFile, int laserFamily, int configFamily, QWidget* parent = nullptr);

    const CString& NewFile() const { return newFile_; }
    // 0 when no laser was chosen.
    int NewLaserFamily() const { return newLaserFamily_; }

    bool OnInitDialog() override;
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void OnCommand(int id) override;

private:
    CString oldFile_;
    int laserFamily_;
    int configFamily_;
    CString newFile_;
    int newLaserFamily_ = 0;
};

} // namespace tarnex::process::ui
