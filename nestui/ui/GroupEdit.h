#pragma once

#include "platform/ui/PersistOpenDlg.h"

#include <memory>

class CLaserReg;
class CPart;
class QCheckBox;
class QLabel;
class QSpinBox;

namespace tarnex::part {
struct CPartServices;
}
namespace tarnex::ui {
class CPreviewPane;
}

namespace tarnex::nestui::ui {

// "Add/Edit Part": the part file dialog of the group editor with the member's quantity (not for
// structured groups) and a preview of the part pointed at, with its size and material.
class CGroupEdit : public tarnex::ui::CPersistOpenDlg {
public:
    enum : int { kQuantity = 1120, kPreviewOn = 1121, kPreview = 1122, kSize = 1123, kMaterial = 1124 };

    // `name` is the member's file (empty for a new one); several files may be chosen for new
    // members.
    CGroupEdit(const CString& name, int quantity, bool structured, bool add, CLaserReg* settings,
               const tarnex::part::CPartServices& services, bool inches, QWidget* parent = nullptr);
    ~CGroupEdit() override;

    int Quantity() const;
    // On OK the "Preview part" box is kept in the settings.
    void accept() override;

protected:
    void OnFileNameChange() override;

private:
    void ShowPreview();

    CLaserReg* settings_;
    const tarnex::part::CPartServices& services_;
    bool inches_;
    QSpinBox* quantity_ = nullptr;
    QCheckBox* previewOn_ = nullptr;
    tarnex::ui::CPreviewPane* preview_ = nullptr;
    QLabel* size_ = nullptr;
    QLabel* material_ = nullptr;
    std::unique_ptr<CPart> part_;
    CString shown_;
};

} // namespace tarnex::nestui::ui
