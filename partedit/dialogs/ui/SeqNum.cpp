/*
 * Three small dialogs for numbers in the cutting sequence, each a thin layer over a model that
 * describes its fields as rows. The constructors turn the rows into controls, and DoDataExchange
 * moves values between those controls and the model's rows. Each dialog holds its own model, which
 * the caller reads after OK. CSeqNum also watches its rows, because its controls depend on one
 * another's values.
 */
#include "partedit/dialogs/ui/SeqNum.h"

#include "platform/ui/FormRows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

namespace {

// The stretch pushes OK and Cancel to the right edge; an extra button, when given, stands to the
// left of it.
void OkCancel(CDialogBase& dialog, QVBoxLayout& layout, QPushButton* extra = nullptr)
{
    auto* buttons = new QHBoxLayout;
    if (extra)
        buttons->addWidget(extra);
    buttons->addStretch(1);
    buttons->addWidget(dialog.AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), &dialog)));
    buttons->addWidget(dialog.AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), &dialog)));
    layout.addLayout(buttons);
}

} // namespace

CSeqNum::CSeqNum(const Model& model, QWidget* parent)
    : CDialogBase(model.DialogKind(), QString::fromStdU16String(model.Caption().Str()), parent), model_(model)
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // One set of rows serves both the building and the watching, so the two agree on the ids.
    // WatchRows comes last because BuildRows has to make the controls first.
    const std::vector<CFormRow> rows = model_.Rows();
    BuildRows(*this, *grid, rows, false);
    layout->addLayout(grid);
    // The limits are read once, here. The labels do not follow later changes to the model.
    auto* range = new QHBoxLayout;
    range->addWidget(
        AddControl(Model::kMinimum, new QLabel(QStringLiteral("Minimum: %1").arg(model_.Minimum()), this)));
    range->addWidget(
        AddControl(Model::kMaximum, new QLabel(QStringLiteral("Maximum: %1").arg(model_.Maximum()), this)));
    layout->addLayout(range);
    OkCancel(*this, *layout);
    WatchRows(*this, rows, false);
}

// The rows are asked for afresh on each exchange, so they reflect the model as it is at that
// moment.
void CSeqNum::DoDataExchange(CDataExchange& dx) { ExchangeRows(dx, model_.Rows(), false); }

void CSeqNum::UpdateControls() { ApplyRowRules(*this, model_.Rows()); }

CChangeTwoSeq::CChangeTwoSeq(const Model& model, QWidget* parent)
    : CDialogBase(Model::kDialogId, QStringLiteral("Change Cutting Sequence"), parent), model_(model)
{
    auto* layout = new QVBoxLayout(this);
    // Builds one framed group. The limit labels go into grid row 1, columns 0 and 1, which counts
    // on the group's own rows taking up no more than grid row 0.
    auto group = [&](const QString& title, const std::vector<CFormRow>& rows, int minId, int maxId, int low, int high) {
        auto* box = new QGroupBox(title, this);
        auto* grid = new QGridLayout(box);
        BuildRows(*this, *grid, rows, false);
        grid->addWidget(AddControl(minId, new QLabel(QStringLiteral("Minimum: %1").arg(low), box)), 1, 0);
        grid->addWidget(AddControl(maxId, new QLabel(QStringLiteral("Maximum: %1").arg(high), box)), 1, 1);
        layout->addWidget(box);
    };
    // Limits come in pairs: 0 and 1 are the minimum and maximum of the first position, 2 and 3
    // those of the second.
    group(QStringLiteral("First Cutting Position"), model_.FirstRows(), Model::kFirstMinimum, Model::kFirstMaximum,
          model_.Limit(0), model_.Limit(1));
    group(QStringLiteral("Second Cutting Position"), model_.SecondRows(), Model::kSecondMinimum, Model::kSecondMaximum,
          model_.Limit(2), model_.Limit(3));
    OkCancel(*this, *layout);
}

void CChangeTwoSeq::DoDataExchange(CDataExchange& dx)
{
    // Both groups share one exchange, so a single OK covers the two positions.
    ExchangeRows(dx, model_.FirstRows(), false);
    ExchangeRows(dx, model_.SecondRows(), false);
}

CSkipFeature::CSkipFeature(QWidget* parent) : CDialogBase(Model::kDialogId, QStringLiteral("Skip Features"), parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QString::fromStdU16String(Model::Explanation().Str()), this);
    // A wrapping label can shrink to a narrow, tall column; the minimum width below keeps the
    // explanation readable.
    text->setWordWrap(true);
    text->setMinimumWidth(320);
    layout->addWidget(text);
    auto* grid = new QGridLayout;
    BuildRows(*this, *grid, model_.Rows(), false);
    layout->addLayout(grid);
    OkCancel(*this, *layout);
}

void CSkipFeature::DoDataExchange(CDataExchange& dx) { ExchangeRows(dx, model_.Rows(), false); }

} // namespace tarnex::ui
