/*
 * Shows the default part properties of a list of process entries as a read-only table, lets a
 * click on a row's name edit that entry, and writes the table to a PDF. BuildTable turns the
 * entries into cells_, and both the table and the PDF are made from those cells. A row number
 * serves as an index into cells_.Rows and into entries_, so the two must keep the same order. The
 * dialogs sit behind function members that the constructor fills and a caller can replace.
 */
#include "process/editor/ui/PartPropsGrid.h"

#include "config/ConfigData.h"
#include "config/ProcParmEntry.h"
#include "config/ui/DefPartPropsDlg.h"
#include "platform/Path.h"
#include "platform/ui/DesktopServices.h"
#include "platform/ui/QtText.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarnex::process::ui {

// The entry pointers are copied but not owned, and config and settings are kept as references, so
// the caller's objects must outlive the dialog.
CPartPropsGrid::CPartPropsGrid(std::vector<CProcParmEntry*> entries, const CConfigData& config, CLaserReg& settings,
                               bool inches, QWidget* parent)
    : CDialogBase(kDialogId, QStringLiteral("Default Part Properties"), parent), entries_(std::move(entries)),
      config_(config), settings_(settings), inches_(inches)
{
    setObjectName(QStringLiteral("PartPropsGrid"));
    setSizeGripEnabled(true);
    resize(1200, 600);
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(this);
    AddControl(kTable, table_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setWordWrap(false);
    table_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The names are the rows' headers, so that they stay at the left while the table scrolls.
    table_->verticalHeader()->setSectionsClickable(true);
    table_->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table_->setStyleSheet(QStringLiteral("QHeaderView::section:horizontal { background-color: sandybrown; "
                                         "color: black; border: 1px solid black; padding: 2px; }"));
    connect(table_->verticalHeader(), &QHeaderView::sectionClicked, this, [this](int row) { OnEntryClicked(row); });
    layout->addWidget(table_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* pdf = new QPushButton(QStringLiteral("Create PDF"), this);
    buttons->addWidget(AddButton(kCreatePdf, pdf));
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(pdf, &QPushButton::clicked, this, [this] { OnCreatePdf(); });

    // The properties go on by reference, and the dialog's result comes back for OnEntryClicked to
    // compare with kIdOk.
    EditProps = [this](CDefaultPartProps& props) {
        tarnex::ui::CDefPartPropsDlg dlg(props, config_, settings_, inches_, this);
        return dlg.DoModal();
    };
    ChoosePdfPath = [this](const CString& proposed) {
        QFileDialog dialog(this, QStringLiteral("Save As"));
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::ReadOnly, false);
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        dialog.selectFile(Q(proposed));
        // Cancel and an empty selection both come back as an empty path, on which OnCreatePdf
        // stops before writing.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return CString();
        return CString(dialog.selectedFiles().front().toStdU16String());
    };
    AskRetry = [this](const CString& question) {
        return QMessageBox::warning(this, windowTitle(), Q(question), QMessageBox::Retry | QMessageBox::Cancel,
                                    QMessageBox::Retry) == QMessageBox::Retry;
    };
    BuildTable();
}

void CPartPropsGrid::BuildTable()
{
    cells_ = BuildPartPropsCells(entries_, config_, inches_);
    table_->clear();
    // Column 0 holds the names and becomes the row header, so the table has one column less and
    // cell column c goes to table column c - 1: cell column 1 fills table column 0.
    table_->setColumnCount(kPartPropsColumns - 1);
    table_->setRowCount(int(cells_.Rows.size()));
    QStringList headers;
    for (size_t c = 1; c < cells_.Headers.size(); ++c)
        headers << Q(cells_.Headers[c]);
    table_->setHorizontalHeaderLabels(headers);
    table_->setToolTip(Q(cells_.Headers[0]) + QStringLiteral(" at the left of each row"));
    for (size_t r = 0; r < cells_.Rows.size(); ++r) {
        const CPartPropsRow& row = cells_.Rows[r];
        const QColor colour(Q(row.Colour));
        auto* name = new QTableWidgetItem(Q(row.Cells[0]));
        QFont font = table_->font();
        font.setUnderline(true);
        name->setFont(font);
        name->setForeground(QColor(Qt::blue));
        name->setBackground(colour);
        name->setToolTip(QStringLiteral("Click to edit the default part properties of this entry"));
        table_->setVerticalHeaderItem(int(r), name);
        for (size_t c = 1; c < row.Cells.size(); ++c) {
            auto* item = new QTableWidgetItem(Q(row.Cells[c]));
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(colour);
            table_->setItem(int(r), int(c - 1), item);
        }
    }
    // Sizes are measured from the items, so this comes after the last of them is in place.
    table_->resizeColumnsToContents();
    table_->resizeRowsToContents();
}

void CPartPropsGrid::OnEntryClicked(int row)
{
    // The row is checked before it is used as an index; a click on an entry without properties
    // does nothing.
    if (row < 0 || size_t(row) >= entries_.size() || !entries_[size_t(row)]->Props)
        return;
    if (EditProps && EditProps(*entries_[size_t(row)]->Props) == tarnex::ui::kIdOk) {
        // Set once and never cleared, so a later cancelled edit does not hide an earlier one. The
        // whole table is then built again, which also brings cells_ up to date for the PDF.
        edited_ = true;
        BuildTable();
    }
}

void CPartPropsGrid::OnCreatePdf()
{
    const CString path = ChoosePdfPath(DefaultParamsPdfName(config_.Name));
    if (path.IsEmpty())
        return;
    const CString logo = JoinPath(config_.ConfigFolder, CString(u"logo.png"));
    const PdfResult result =
        WriteDefaultParamsPdf(cells_, config_.Name, logo, path, Interaction(),
                              [this](const CString& question) { return AskRetry && AskRetry(question); });
    if (result != PdfResult::Saved)
        return;
    // Noted before the viewer is started, so WrittenPdf names the file even where no viewer opens;
    // a failed or cancelled save leaves the earlier path.
    written_ = path;
    if (!tarnex::ui::OpenWithShell(path))
        Interaction().ShowMessage(CString(u"The PDF file was written to ") + path +
                                      CString(u". No viewer could be started: install xdg-utils to open it."),
                                  MessageKind::information);
}

bool ShowPartPropsGrid(std::vector<CProcParmEntry*> entries, const CConfigData& config, CLaserReg& settings,
                       bool inches, QWidget* parent)
{
    CPartPropsGrid grid(std::move(entries), config, settings, inches, parent);
    // The dialog's result is not needed: accepted edits are already in the entries, however the
    // grid is closed, and Edited tells whether there were any.
    grid.DoModal();
    return grid.Edited();
}

} // namespace tarnex::process::ui
