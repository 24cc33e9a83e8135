#pragma once

#include "nest/Sheet.h"
#include "platform/CString.h"
#include "platform/ui/PersistOpenDlg.h"

class CLaserReg;
class QCheckBox;
class QLabel;

namespace tarnex::part {
struct CPartServices;
}
namespace tarnex::ui {
class CPreviewPane;
}

namespace tarnex::nest::ui {

// "Select a Sheet File": the open dialog of remnant sheet files (".sht") with a preview of the
// sheet the dialog points at and its size. A file that is no sheet shows nothing and can still be
// chosen.
class CRemnantSelect : public tarnex::ui::CPersistOpenDlg {
public:
    CRemnantSelect(const CString& initialFile, const CString& filter, CLaserReg& settings,
                   const tarnex::part::CPartServices& services, bool inches, QWidget* parent = nullptr);
    ~CRemnantSelect() override;

    // Runs the dialog in the settings' sheet folder; on OK the preview flag and the chosen file's
    // folder are kept in the settings. The dialog's result.
    int Run();
    // The chosen file after OK.
    CString Path() const;

    tarnex::ui::CPreviewPane* Preview() const { return preview_; }
    bool PreviewLoaded() const { return loaded_; }
    // The size text of the previewed sheet, empty without one.
    CString SizeText() const;

protected:
    void OnFileNameChange() override;

private:
    void Refresh();

    CLaserReg& settings_;
    const tarnex::part::CPartServices& services_;
    bool inches_;
    CString initialFile_;
    CSheet sheet_;
    bool loaded_ = false;
    tarnex::ui::CPreviewPane* preview_ = nullptr;
    QCheckBox* previewOn_ = nullptr;
    QLabel* size_ = nullptr;
};

} // namespace tarnex::nest::ui
