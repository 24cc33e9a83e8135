/*
 * Lists the part-number counters of a nest in a read-only grid and lets each one be edited through
 * a button in its row. The grid is filled once when the dialog opens; afterwards an edit changes
 * the model and refills just that row. OK hands the edits over through the model's Apply, and its
 * status decides the code the dialog ends with.
 */
#include "partedit/dialogs/ui/VerifyNumbers.h"

#include "partedit/dialogs/ui/PartNumParams.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/ui/GridList.h"
#include "platform/ui/QtText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

CVerifyNumbers::CVerifyNumbers(const std::vector<CPart*>& parts, QWidget* parent)
    : CDialogBase(partedit::CVerifyNumbersModel::kDialogId, QStringLiteral("Verify Incrementing Part Numbers"), parent),
      model_(parts)
{
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("The nest contains parts with incrementing part numbers.  Please verify the "
                                           "values before the NC code is generated."),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    grid_ = new CGridList(this);
    AddControl(kGrid, grid_);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);
    resize(860, 360);
}

bool CVerifyNumbers::OnInitDialog()
{
    grid_->InitGrid();
    grid_->setColumnCount(partedit::CVerifyNumbersModel::kColumns);
    QStringList headers;
    for (const CString& h : partedit::CVerifyNumbersModel::Headers())
        headers << Q(h);
    grid_->setHorizontalHeaderLabels(headers);
    grid_->horizontalHeader()->setMinimumHeight(50);
    // The two-word headers wrap in their narrow columns.
    grid_->horizontalHeader()->setDefaultAlignment(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
    grid_->verticalHeader()->hide();
    grid_->setColumnWidth(0, 130);
    for (int c = 1; c < 8; ++c)
        grid_->setColumnWidth(c, 70);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setRowCount(int(model_.Rows().size()));
    for (size_t row = 0; row < model_.Rows().size(); ++row) {
        grid_->setRowHeight(int(row), 25);
        FillRow(row);
        auto* edit = new QPushButton(QStringLiteral("Edit"), grid_);
        edit->setObjectName(QStringLiteral("edit%1").arg(row));
        // The button keeps its row index by value, so the grid must stay in the model's order
        // while the dialog is open; sorting or removing grid rows would make Edit open another
        // counter.
        QObject::connect(edit, &QPushButton::clicked, this, [this, row] { EditRow(row); });
        // kEditColumn counts from 1 and the grid from 0, so 9 means column index 8.
        grid_->setCellWidget(int(row), kEditColumn - 1, edit);
    }
    return CDialogBase::OnInitDialog();
}

void CVerifyNumbers::FillRow(size_t row)
{
    const std::vector<CString> texts = model_.RowTexts(row);
    for (size_t c = 0; c < texts.size(); ++c) {
        auto* item = new QTableWidgetItem(Q(texts[c]));
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        if (c == 0)
            item->setToolTip(Q(model_.PartPath(row)));
        else
            item->setTextAlignment(Qt::AlignCenter);
        // setItem takes ownership and deletes the item it replaces, so a refill after an edit does
        // not leak.
        grid_->setItem(int(row), int(c), item);
    }
}

void CVerifyNumbers::EditRow(size_t row)
{
    // EditRow is public, so a row may come from somewhere other than the buttons.
    if (row >= model_.Rows().size())
        return;
    // The editor works on a copy, so cancelling it leaves the model and the row untouched.
    CTextEtchData counter = model_.Counter(row);
    if (!EditPartNumberParameters(counter, this))
        return;
    model_.Edit(row, counter);
    FillRow(row);
}

void CVerifyNumbers::OnOK()
{
    CString failed;
    const int status = model_.Apply(failed);
    // The message joins the text Apply put in failed with the status text. The early return keeps
    // a second EndDialog with the OK code from following.
    if (status != kStatusSuccess) {
        Interaction().ShowMessage(failed + CString(u": ") + CString(StringTableText(status)), MessageKind::error);
        EndDialog(kIdCancel);
        return;
    }
    EndDialog(kIdOk);
}

} // namespace tarnex::ui
