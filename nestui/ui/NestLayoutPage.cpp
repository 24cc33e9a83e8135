/*
 * Builds a property page from the model's form rows and keeps its controls and the nest's
 * parameters in step. The constructor lays the rows out and hooks their changes; from then on
 * UpdateData stores the controls when given true and fills them when given false, and
 * UpdateControls applies the enabling rules. The row helpers are passed the opposite of inches_.
 */
#include "nestui/ui/NestLayoutPage.h"

#include "nestui/NestDocument.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FormRows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarnex::nestui::ui {

CNestLayoutPage::CNestLayoutPage(CNestDocument& doc, bool inches, QWidget* parent)
    : CPropertyPageBase(148, QStringLiteral("Nest Layout"), parent), model_(doc), inches_(inches)
{
    // The choices on the left, the switches and values on the right.
    auto* outer = new QHBoxLayout(this);
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    auto* leftColumn = new QVBoxLayout;
    leftColumn->addLayout(left);
    leftColumn->addStretch(1);
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addLayout(right);
    rightColumn->addStretch(1);
    outer->addLayout(leftColumn, 1);
    outer->addLayout(rightColumn, 1);
    const std::vector<CFormRow>& rows = model_.Rows();
    std::vector<CFormRow> choices, values;
    for (const CFormRow& row : rows)
        (row.Kind == FormKind::Radio ? choices : values).push_back(row);
    tarnex::ui::BuildRows(*this, *left, choices, !inches_);
    tarnex::ui::BuildRows(*this, *right, values, !inches_);
    tarnex::ui::WatchRows(*this, rows, !inches_);
    // Typed values reach the nest when the field is left; a refused one is said there.
    tarnex::ui::SaveTypedRowsOnLeave(
        *this, rows, [this] { return !inches_; }, [&doc] { doc.MarkNestChanged(0); });
    for (const CFormRow& row : rows) {
        // Typed numbers are already covered by the handler above, which stores them when the field
        // is left.
        if (row.Kind == FormKind::Float)
            continue;
        // The row's id is captured by value because the handler outlives this pass of the loop.
        // The controls are filled again only when OnChanged returns true, but the enabling rules
        // are applied after every change.
        auto changed = [this, id = row.Id] {
            if (model_.OnChanged(id))
                UpdateData(false);
            UpdateControls();
        };
        // A radio row has one control for each choice, and all of them report the row's own id.
        if (row.Kind == FormKind::Radio)
            for (size_t i = 0; i < row.Choices.size(); ++i)
                WatchChanges(row.ChoiceId(i), changed);
        else
            WatchChanges(row.Id, changed);
    }
    UpdateData(false);
    UpdateControls();
}

void CNestLayoutPage::SetInches(bool inches)
{
    // Must run while inches_ still holds the old unit: flipped first, a 10 typed in inches would
    // be stored as 10 in the other unit.
    UpdateData(true);
    inches_ = inches;
    for (const CFormRow& row : model_.Rows())
        if (auto* units = findChild<QLabel*>(QStringLiteral("units%1").arg(row.Id)))
            units->setText(QString::fromStdU16String(FormUnitsLabel(row.Units, !inches_).Str()));
    UpdateData(false);
}

void CNestLayoutPage::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    tarnex::ui::ExchangeRows(dx, model_.Rows(), !inches_);
}

void CNestLayoutPage::UpdateControls()
{
    tarnex::ui::ApplyRowRules(*this, model_.Rows());
    if (QWidget* grid = Control(kIdGridRectangular))
        grid->setEnabled(model_.ChoiceEnabled(kIdGridRectangular));
}

} // namespace tarnex::nestui::ui
