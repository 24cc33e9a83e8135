/*
 * Turns a table of row descriptions into a page of controls and drives the exchange and the enable
 * rules from the same table. The constructor builds the rows into one or two grids and keeps those
 * grids, which the later layout calls search for a control's line. A change comes in through
 * ModifiedChanged and goes out through Changed. The table is held by reference, so it must outlive
 * the page.
 */
#include "config/ui/ConfigRowsPage.h"

#include "platform/ui/FormRows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarnex::ui {

CConfigRowsPage::CConfigRowsPage(int resourceId, const QString& caption, const std::vector<CFormRow>& rows, bool metric,
                                 int columns, QWidget* parent, size_t firstColumnRows)
    : CPropertyPageBase(resourceId, caption, parent), rows_(rows), metric_(metric)
{
    auto* layout = new QVBoxLayout(this);
    auto* sideBySide = new QHBoxLayout;
    layout->addLayout(sideBySide);
    // An odd count leaves the extra row in the first column: 7 rows split into 4 and 3. A given
    // firstColumnRows replaces this split, capped at the row count.
    size_t split = columns > 1 ? (rows.size() + 1) / 2 : rows.size();
    if (columns > 1 && firstColumnRows > 0)
        split = std::min(firstColumnRows, rows.size());
    for (const auto& [first, end] : {std::pair{size_t(0), split}, std::pair{split, rows.size()}}) {
        // With one column the second range is empty; it gets no grid and takes no width.
        if (first == end)
            continue;
        auto* grid = new QGridLayout;
        grid->setColumnStretch(1, 1);
        const std::vector<CFormRow> part(rows.begin() + long(first), rows.begin() + long(end));
        BuildRows(*this, *grid, part, metric);
        auto* column = new QVBoxLayout;
        column->addLayout(grid);
        column->addStretch(1);
        sideBySide->addLayout(column, 1);
        grids_.push_back(grid);
    }
    WatchRows(*this, rows, metric);
    below_ = new QVBoxLayout;
    layout->addLayout(below_);
    layout->addStretch(1);
    ModifiedChanged = [this](bool modified) {
        if (!modified)
            return;
        // Re-armed at once, so that every later change is reported too.
        SetModified(false);
        if (Changed)
            Changed();
    };
}

void CConfigRowsPage::AddUnitTexts(const std::vector<std::pair<int, CString>>& texts)
{
    for (const auto& [id, text] : texts) {
        // A row that shows a unit of its own reads this text there: two labels would lie one over
        // the other.
        if (auto* shown = findChild<QLabel*>(QStringLiteral("units%1").arg(id))) {
            shown->setText(QString::fromStdU16String(text.Str()));
            continue;
        }
        QWidget* control = Control(id);
        for (QGridLayout* grid : grids_) {
            const int index = control ? grid->indexOf(control) : -1;
            if (index < 0)
                continue;
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            auto* units = new QLabel(QString::fromStdU16String(text.Str()), this);
            units->setObjectName(QStringLiteral("units%1").arg(id));
            grid->addWidget(units, row, 2);
        }
    }
}

// Both controls must already lie in the same grid, otherwise nothing moves. The edit gives up its
// own line and covers columns 1 and 2 beside the check box, so the units column of that line is
// taken too.
void CConfigRowsPage::PairWithCheck(int checkId, int editId)
{
    QWidget* check = Control(checkId);
    QWidget* edit = Control(editId);
    for (QGridLayout* grid : grids_) {
        const int at = check && edit ? grid->indexOf(check) : -1;
        if (at < 0 || grid->indexOf(edit) < 0)
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
        grid->removeWidget(check);
        grid->removeWidget(edit);
        grid->addWidget(check, row, 0);
        grid->addWidget(edit, row, 1, 1, 2);
    }
}

void CConfigRowsPage::DoDataExchange(CDataExchange& dx) { ExchangeRows(dx, rows_, metric_); }

void CConfigRowsPage::OnSetActive()
{
    UpdateData(false);
    UpdateControls();
}

void CConfigRowsPage::UpdateControls() { ApplyRowRules(*this, rows_); }

} // namespace tarnex::ui
