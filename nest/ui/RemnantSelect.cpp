/*
 * Runs an open dialog for ".sht" files with a preview of the sheet and its size text beside the
 * list. A change of file or a click on the preview box updates the model, and Refresh then redraws
 * from it. Choose sets the start state, runs the dialog and reports the chosen file to the model
 * only after OK.
 */
#include "nest/ui/RemnantSelect.h"

#include "platform/StringTable.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tarnex::nest::ui {

namespace {

constexpr int kRemnantTitleText = 2021;
constexpr int kRemnantOkText = 2020;
// The sheet previews keep 8 pixels clear around the sheet.
constexpr int kSheetMargin = 8;

} // namespace

CRemnantSelect::CRemnantSelect(const CString& fileName, const CString& filter, const CNestServices& services,
                               bool metric, QWidget* parent)
    : CPersistOpenDlg(true, CString(u".sht"), fileName, filter, parent), model_(services, metric), fileName_(fileName)
{
    setWindowTitle(QTableText(kRemnantTitleText));
    setLabelText(QFileDialog::Accept, QTableText(kRemnantOkText));
    QWidget* panel = SidePanel();
    // The side panel's layout must be a QVBoxLayout, as the cast does not check it.
    auto* column = static_cast<QVBoxLayout*>(panel->layout());
    preview_ = new tarnex::ui::CPreviewPane(panel);
    preview_->setObjectName(QStringLiteral("id3194"));
    preview_->setMinimumSize(200, 150);
    preview_->SetFitMargin(kSheetMargin);
    column->addWidget(preview_, 1);
    previewOn_ = new QCheckBox(QStringLiteral("Preview sheet"), panel);
    previewOn_->setObjectName(QStringLiteral("id3195"));
    column->addWidget(previewOn_, 0, Qt::AlignLeft);
    size_ = new QLabel(panel);
    size_->setObjectName(QStringLiteral("id3196"));
    size_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(size_);
    column->addStretch();
    // clicked ignores the setChecked in Choose, so only the user's own click reaches SetPreviewOn.
    connect(previewOn_, &QCheckBox::clicked, this, [this](bool on) {
        model_.SetPreviewOn(on, CurrentFile());
        Refresh();
    });
}

int CRemnantSelect::Choose()
{
    SetInitialFolder(model_.StartFolder());
    if (!fileName_.IsEmpty())
        selectFile(Q(fileName_));
    previewOn_->setChecked(model_.PreviewOn());
    // Done before DoModal, so the dialog opens with the preview and size of the file already
    // selected.
    model_.OnFileNameChange(CurrentFile());
    Refresh();
    const int result = DoModal();
    if (result == QDialog::Accepted) {
        const std::vector<CString> chosen = ChosenFiles();
        // front() on an empty vector is undefined, so an empty list is passed on as an empty path.
        model_.Finish(chosen.empty() ? CString() : chosen.front());
    }
    return result;
}

void CRemnantSelect::OnFileNameChange()
{
    model_.OnFileNameChange(CurrentFile());
    Refresh();
}

void CRemnantSelect::Refresh()
{
    preview_->SetColours(model_.PreviewColour(2), model_.PreviewColour(1));
    // Set before the early return, so the size text follows the file even while the preview is
    // off.
    size_->setText(Q(model_.SizeText()));
    if (!model_.PreviewOn() || !model_.Loaded()) {
        preview_->Clear();
        return;
    }
    // A reference into the model, which the callback keeps: it draws the sheet as it is when
    // called, with the surface's own transform instead of the fit.
    const CSheet& sheet = model_.Sheet();
    preview_->SetObject(sheet.MinX, sheet.MinY, sheet.MaxX, sheet.MaxY,
                        [&sheet](draw::CDrawSurface& dc, const draw::CPreviewFit&) { sheet.Fill(dc, dc.Transform()); });
}

} // namespace tarnex::nest::ui
