/*
 * Shows the outcome of the last nest run as two coloured lists, one of parts and one of sheets.
 * Refresh rebuilds the model from the document's nest and then copies its texts into the widgets,
 * so the lists hold nothing that a refresh does not replace. The constructor creates the controls
 * and ends with a first Refresh. Column widths are handled apart from the contents: SizeColumns
 * runs at the end of a refresh that has a result, and again when either list is resized, which the
 * page learns of as their event filter.
 */
#include "nestui/ui/NestSummaryPage.h"

#include "config/ConfigData.h"
#include "nestui/NestDocument.h"
#include "platform/ui/SortingListCtrl.h"
#include "platform/ui/QtText.h"

#include <QBrush>
#include <QColor>
#include <QLabel>
#include <QEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::nestui::ui {
namespace {
const QColor kBlue(0x00, 0x0A, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);
} // namespace

CNestSummaryPage::CNestSummaryPage(CNestDocument& doc, QWidget* parent)
    : CPropertyPageBase(1715, QStringLiteral("Summary"), parent), doc_(doc)
{
    using tarnex::ui::CSortingListCtrl;
    auto* layout = new QVBoxLayout(this);
    partCaption_ = new QLabel(this);
    layout->addWidget(AddControl(kPartCaption, partCaption_));
    parts_ = new CSortingListCtrl(this);
    parts_->setHeaderLabels({QStringLiteral("Part Name"), QStringLiteral("Order #"), QStringLiteral("Req."),
                             QStringLiteral("Actual"), QStringLiteral("Diff.")});
    for (int c : {0, 1})
        parts_->SetColumnType(c, CSortingListCtrl::textNoCase);
    for (int c : {2, 3, 4})
        parts_->SetColumnType(c, CSortingListCtrl::integer);
    layout->addWidget(AddControl(kPartList, parts_), 2);
    sheetCaption_ = new QLabel(this);
    layout->addWidget(AddControl(kSheetCaption, sheetCaption_));
    sheets_ = new CSortingListCtrl(this);
    sheets_->setHeaderLabels({QStringLiteral("Sheet Name"), QStringLiteral("Copies"), QStringLiteral("Utilization")});
    sheets_->SetColumnType(0, CSortingListCtrl::textNoCase);
    sheets_->SetColumnType(1, CSortingListCtrl::integer);
    sheets_->SetColumnType(2, CSortingListCtrl::real);
    layout->addWidget(AddControl(kSheetList, sheets_), 1);
    // Installed once both lists exist, because eventFilter compares against both pointers and
    // SizeColumns uses both lists whichever one was resized.
    parts_->installEventFilter(this);
    sheets_->installEventFilter(this);
    Refresh();
}

void CNestSummaryPage::Refresh()
{
    model_.Refresh(doc_.Nest());
    // Set before the test for a result, as the part caption is the one control that stays visible
    // without one.
    partCaption_->setText(Q(model_.PartCaption()));
    parts_->clear();
    sheets_->clear();
    const bool shown = model_.HasResult();
    parts_->setVisible(shown);
    sheets_->setVisible(shown);
    sheetCaption_->setVisible(shown);
    // Without a result the lists stay cleared and hidden, and their widths are left as they were.
    if (!shown)
        return;
    for (const CNestSummaryModel::CPartRow& row : model_.Parts()) {
        auto* item =
            new QTreeWidgetItem(parts_, {Q(row.Name), Q(row.Order), Q(row.Required), Q(row.Actual), Q(row.Diff)});
        // A tree item has its colour per column, so the five cells are coloured one by one.
        for (int c = 0; c < 5; ++c)
            item->setForeground(c, QBrush(row.Short ? kRed : kBlue));
    }
    for (const CNestSummaryModel::CSheetRow& row : model_.Sheets()) {
        auto* item = new QTreeWidgetItem(sheets_, {Q(row.Name), Q(row.Copies), Q(row.Utilization)});
        // The layout pointer is dereferenced unchecked: a sheet row must have a layout. The text
        // is made once and shared by the three cells.
        const QString tip = Q(CNestSummaryModel::LayoutTooltip(*row.Layout));
        for (int c = 0; c < 3; ++c) {
            item->setForeground(c, QBrush(kBlue));
            item->setToolTip(c, tip);
        }
    }
    sheetCaption_->setText(Q(model_.SheetCaption()));
    sheetCaption_->setToolTip(Q(model_.SheetCaptionTooltip()));
    SizeColumns();
}

bool CNestSummaryPage::eventFilter(QObject* watched, QEvent* event)
{
    // The lists' widths are known once they are laid out, whenever that is.
    if (event->type() == QEvent::Resize && (watched == parts_ || watched == sheets_))
        SizeColumns();
    // The event is passed on to the base class, so the list still gets its own resize.
    return CPropertyPageBase::eventFilter(watched, event);
}

void CNestSummaryPage::SizeColumns()
{
    // The columns share the list's width; the order column only when the configuration shows it.
    const CConfigData* config = doc_.Services().Config;
    const bool order = config && config->ShowOrderNumberColumn;
    const int bar = parts_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The floor of 100 keeps the widths positive while a list is very narrow. The shares add up to
    // 1 with or without the order column. With a list 504 wide and a bar of 16, d is 484: the
    // columns get 164, 145 and three times 58 with orders, or 309, 0 and three times 58 without.
    const double d = std::max(parts_->width() - bar - 4, 100);
    parts_->setColumnWidth(0, int(d * (order ? 0.34 : 0.64)));
    parts_->setColumnWidth(1, order ? int(d * 0.3) : 0);
    parts_->setColumnHidden(1, !order);
    for (int c : {2, 3, 4})
        parts_->setColumnWidth(c, int(d * 0.12));
    // The two shares set here make 0.8; the rest is what remains for the utilization column, whose
    // width is not set.
    const double l = std::max(sheets_->width() - bar - 4, 100);
    sheets_->setColumnWidth(0, int(l * 0.65));
    sheets_->setColumnWidth(1, int(l * 0.15));
}

} // namespace tarnex::nestui::ui
