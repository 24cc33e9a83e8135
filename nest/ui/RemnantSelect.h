#pragma once

#include "nest/RemnantSelectModel.h"
#include "platform/ui/PersistOpenDlg.h"
#include "platform/ui/PreviewPane.h"

class QCheckBox;
class QLabel;

namespace tarnex::nest::ui {

// "Select a Sheet File": the open dialog for a remnant sheet (".sht") of a nest's sheet list, with
// "Preview sheet" and the sheet pointed at drawn filled beside the list, with its size.
class CRemnantSelect : public tarnex::ui::CPersistOpenDlg {
public:
    CRemnantSelect(const CString& fileName, const CString& filter, const CNestServices& services, bool metric,
                   QWidget* parent = nullptr);

    // QDialog::Accepted or Rejected; on OK the preview flag and the folder are kept.
    int Choose();

    const CRemnantSelectModel& Model() const { return model_; }
    tarnex::ui::CPreviewPane* Preview() const { return preview_; }
    QCheckBox* PreviewSwitch() const { return previewOn_; }
    QLabel* SizeLabel() const { return size_; }

protected:
    void OnFileNameChange() override;

private:
    void Refresh();

    CRemnantSelectModel model_;
    CString fileName_;
    tarnex::ui::CPreviewPane* preview_ = nullptr;
    QCheckBox* previewOn_ = nullptr;
    QLabel* size_ = nullptr;
};

} // namespace tarnex::nest::ui
