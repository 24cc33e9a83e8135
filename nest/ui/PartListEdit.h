#pragma once

#include "nest/PartListEditModel.h"
#include "platform/CString.h"
#include "platform/ui/PersistOpenDlg.h"
#include "platform/ui/PreviewPane.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace tarnex::nest {
struct CNestServices;
}

namespace tarnex::nest::ui {

// The add-parts dialog's preview: the part or group the dialog points at, fitted, in the colours
// of "Part Preview".
class CAddPartPreview : public tarnex::ui::CPreviewPane {
public:
    explicit CAddPartPreview(QWidget* parent = nullptr);
    // Shows what the model previews now, or the background alone.
    void Show(const CPartListEditModel& model);
};

// The add-parts dialog of the nest part lists and the group editor: one or more part files (or
// group files) with a preview of the part and its size, material and notes; in material mode
// also the material and whether the part fills the remaining sheets. The rules are the model's.
class CPartListEdit : public tarnex::ui::CPersistOpenDlg {
public:
    // `filter`'s first entry is the part files, its second the group files; `services` gives
    // the configuration and the settings, and must ask nothing (a preview asks no questions).
    CPartListEdit(const CString& filter, const CNestServices& services, bool inches, QWidget* parent = nullptr);
    ~CPartListEdit() override;

    // Runs the dialog from `initialPath` for the file type; QDialog::Accepted or Rejected. On OK
    // the preview flag and the chosen files' folder are stored in the settings.
    int ChooseParts(const CString& initialPath, CPartListEditModel::FileType type, bool multiple, bool materialMode,
                    const CString& material = CString());

    // After OK.
    CPartListEditModel::FileType Type() const { return model_.Type(); }
    const CString& SelectedMaterial() const { return model_.SelectedMaterial(); }
    bool FillRemaining() const { return model_.FillRemaining(); }

    const CPartListEditModel& Model() const { return model_; }
    CAddPartPreview* Preview() const { return preview_; }

protected:
    void OnFileNameChange() override;
    void OnTypeChange() override;

private:
    void Refresh();

    CPartListEditModel model_;
    bool inches_;
    CAddPartPreview* preview_ = nullptr;
    QCheckBox* previewOn_ = nullptr;
    QLabel* size_ = nullptr;
    QLabel* material_ = nullptr;
    QLabel* extra_ = nullptr;
    std::array<QLabel*, CPreviewTexts::kNoteCount> notes_{};
    QLabel* materialLabel_ = nullptr;
    QComboBox* materials_ = nullptr;
    QCheckBox* fillRemaining_ = nullptr;
};

} // namespace tarnex::nest::ui
