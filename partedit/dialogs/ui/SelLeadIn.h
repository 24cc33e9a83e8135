#pragma once

#include "partedit/dialogs/LeadChooserModel.h"
#include "platform/ui/PersistOpenDlg.h"

#include <QImage>
#include <QWidget>

class CLaserReg;
class QLabel;
class QPlainTextEdit;

namespace tarnex::ui {

// The preview of the custom lead chooser: the background of the custom lead colours and the lead
// under the cursor, fitted with 20 pixels clear on every side.
class CLeadInPreview : public QWidget {
public:
    CLeadInPreview(const partedit::CLeadChooserModel& model, const CLaserReg& settings, QWidget* parent = nullptr);
    QImage Render(QSize size) const;
    QSize sizeHint() const override { return {220, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Paint(QPainter& painter, QSize size) const;

    const partedit::CLeadChooserModel& model_;
    const CLaserReg& settings_;
};

// The file-open dialog in which a custom lead-in or lead-out file is picked: beside the file
// list, a drawing of the lead the list points at, its notes and its size. It opens in the
// settings' lead folder; OK makes the chosen file's folder the lead folder.
class CSelLeadIn : public CPersistOpenDlg {
public:
    using Model = partedit::CLeadChooserModel;

    CSelLeadIn(CLaserReg& settings, const CString& fileName, const CString& filter, bool inchDisplay,
               QWidget* parent = nullptr);

    // Runs the dialog: QDialog::Accepted (the lead folder is then remembered) or Rejected.
    int DoModal();
    // The chosen file after OK.
    CString PathName() const;

    const Model& Preview() const { return model_; }
    CLeadInPreview* PreviewPane() const { return pane_; }

protected:
    void OnFileNameChange() override;

private:
    CLaserReg& settings_;
    Model model_;
    CLeadInPreview* pane_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QLabel* size_ = nullptr;
};

// The chooser on a lead-in (or lead-out) file: true with the chosen path in `name`.
bool ChooseLeadFile(CLaserReg& settings, CString& name, bool leadIn, bool inchDisplay, QWidget* parent);

} // namespace tarnex::ui
