/*
 * Lets the user pick drawings with a live preview, then opens a single one or converts several in
 * a batch. Each change of file or of the preview switch goes through ShowPreview, which reads into
 * drawing_; the preview pane paints from that same object later. Run shows the dialog, stores the
 * choices and branches on the number of files. Batch asks once for settings that serve all the
 * files and handles events while it works, so that its status window stays alive.
 */
#include "cad/ui/CadImpSel.h"

#include "cad/CadImportModel.h"
#include "cad/CadRender.h"
#include "cad/ui/CadConvertDlg.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/ui/BatchStatusDialog.h"
#include "platform/ui/PreviewPane.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tarnex::cad::ui {

CCadImpSel::CCadImpSel(const CCadServices& services, IInteraction& interaction, bool inchDisplay, QWidget* parent)
    : CPersistOpenDlg(true, CString(), CString(), CCadImportModel::Filter(), parent), services_(services),
      interaction_(interaction), inch_(inchDisplay)
{
    setObjectName(QStringLiteral("CCadImpSel"));
    setWindowTitle(Q(CCadImportModel::Title()));
    setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
    AllowMultipleSelection(true);
    SetFilterIndex(CCadImportModel::StartFilter(services.Settings.LastCadType));
    SetInitialFolder(services.Settings.CadFilePath);

    QWidget* panel = SidePanel();
    // The cast is unchecked: the side panel must come with a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(panel->layout());
    pane_ = new tarnex::ui::CPreviewPane(panel);
    pane_->setObjectName(QStringLiteral("id%1").arg(int(CCadImportModel::kPreviewArea)));
    pane_->setMinimumSize(220, 170);
    pane_->SetColours(CadBackground(services.Settings), CCadPens::Screen(services.Settings).Selected);
    column->addWidget(pane_, 1);
    previewOn_ = new QCheckBox(QStringLiteral("Preview part"), panel);
    previewOn_->setObjectName(QStringLiteral("id%1").arg(int(CCadImportModel::kPreviewCheck)));
    previewOn_->setChecked(services.Settings.PartPreviewFlag != 0);
    column->addWidget(previewOn_, 0, Qt::AlignLeft);
    size_ = new QLabel(panel);
    size_->setObjectName(QStringLiteral("id%1").arg(int(CCadImportModel::kSizeText)));
    column->addWidget(size_);
    // Connected only now because ShowPreview writes to size_; setChecked above would otherwise
    // emit toggled while that label was still null.
    connect(previewOn_, &QCheckBox::toggled, this, [this](bool) { ShowPreview(); });
}

void CCadImpSel::OnFileNameChange() { ShowPreview(); }

void CCadImpSel::OnTypeChange()
{
    CPersistOpenDlg::OnTypeChange();
    // Stored at once, so the chosen type is kept even when the dialog is cancelled. The base class
    // goes first, before FilterIndex() is read.
    services_.Settings.LastCadType = CCadImportModel::LastCadTypeForChange(FilterIndex());
}

void CCadImpSel::ShowPreview()
{
    // Stays false when the preview is switched off, which the size text and the test below rely
    // on.
    loaded_ = false;
    if (previewOn_->isChecked())
        loaded_ = CCadImportModel::ReadPreview(drawing_, CurrentFile(), ReadOptions(services_), inch_);
    else {
        // Lists and extents are both reset, so that nothing of the file shown before remains.
        drawing_.ClearLists();
        drawing_.ResetExtents();
    }
    size_->setText(Q(CCadImportModel::SizeText(drawing_, loaded_)));
    // A file that was read but holds no entities clears the pane too, although loaded_ stays true.
    if (!loaded_ || drawing_.Entities.IsEmpty()) {
        pane_->Clear();
        return;
    }
    // The callback keeps no copy: it draws drawing_ whenever the pane calls it. Whoever changes
    // drawing_ must therefore follow with Clear or a new SetObject, as this method does.
    pane_->SetObject(drawing_.MinX, drawing_.MinY, drawing_.MaxX, drawing_.MaxY,
                     [this](draw::CDrawSurface& dc, const draw::CPreviewFit& fit) {
                         (void)fit;
                         // The surface's transform already places the drawing.
                         CCadDrawOptions options;
                         CCadPens pens;
                         // Both pens get one colour, so the preview shows no difference between
                         // selected and unselected entities.
                         pens.Selected = pens.Unselected = pane_->PenColour();
                         DrawCadDrawing(dc, drawing_, pens, options);
                     });
}

int CCadImpSel::Run(const std::function<bool(const CString&)>& openDocument)
{
    const int result = DoModal();
    if (result != QDialog::Accepted)
        return result;
    const std::vector<CString> files = ChosenFiles();
    // Runs before the test for an empty list, so the preview switch and the file type are stored
    // even when no file came back.
    CCadImportModel::Remember(services_.Settings, services_.Config, previewOn_->isChecked(), FilterIndex(), files);
    if (files.empty())
        return result;
    if (files.size() == 1) {
        // The caller's success or failure is not passed on; Run returns the dialog's result either
        // way.
        if (openDocument)
            openDocument(files.front());
        return result;
    }
    return Batch(files);
}

int CCadImpSel::Batch(const std::vector<CString>& files)
{
    CCadConvertDlg dialog(services_.Config, services_.Settings, files.front(), true, 1, nullptr, true, inch_,
                          interaction_, parentWidget());
    // Returns before results_ is touched, so BatchResults() still gives the outcome of an earlier
    // batch.
    if (dialog.DoModal() != tarnex::ui::kIdOk)
        return 0;
    QApplication::processEvents();
    tarnex::ui::CBatchStatDlg status(parentWidget());
    status.SetStatus(CString(u"Start Conversion"));
    status.show();
    QApplication::processEvents();
    if (BatchStarted)
        BatchStarted(status);
    CadBatchProgress progress;
    // The conversion runs on the user interface's own thread, so without processEvents the new
    // text would not be painted until the batch is over.
    progress.Status = [&status](const CString& text) {
        status.SetStatus(text);
        QApplication::processEvents();
    };
    // Events are handled before the question, so that a click on "Stop" still waiting in the queue
    // counts.
    progress.StopRequested = [&status] {
        QApplication::processEvents();
        return status.StopRequested();
    };
    CCadConversion conversion(services_, interaction_);
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        results_ = ConvertBatch(files, dialog.OutputName(), dialog.Settings(), ReadOptions(services_),
                                conversion.Context(), &progress);
        QApplication::restoreOverrideCursor();
    }
    status.hide();
    // Accepted says only that the batch ran, even if it was stopped or some files failed; the
    // outcome of each file is in results_.
    return QDialog::Accepted;
}

} // namespace tarnex::cad::ui
