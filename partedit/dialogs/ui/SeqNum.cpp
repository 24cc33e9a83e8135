#include "partedit/dialogs/ui/SeqNum.h"

#include "platform/ui/FormRows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

namespace {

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
    const std::vector<CFormRow> rows = model_.Rows();
    BuildRows(*this, *grid, rows, false);
    layout->addLayout(grid);
    auto* range = new QHBoxLayout;
    range->addWidget(
        AddControl(Model::kMinimum, new QLabel(QStringLiteral("Minimum: %1").arg(model_.Minimum()), this)));
    range->addWidget(
        AddControl(Model::kMaximum, new QLabel(QStringLiteral("Maximum: %1").arg(model_.Maximum()), this)));
    layout->addLayout(range);
    OkCancel(*this, *layout);
    WatchRows(*this, rows, false);
}

void CSeqNum::DoDataExchange(CDataExchange& dx) { ExchangeRows(dx, model_.Rows(), false); }

void CSeqNum::UpdateControls() { ApplyRowRules(*this, model_.Rows()); }

CSkipFeature::CSkipFeature(QWidget* parent) : CDialogBase(Model::kDialogId, QStringLiteral("Skip Features"), parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QString::fromStdU16String(Model::Explanation().Str()), this);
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
