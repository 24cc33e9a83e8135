#include "nest/ui/BestSheetDlg.h"

#include "nest/BestSheetTable.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarnex::nest::ui {

CBestSheetDlg::CBestSheetDlg(const CTypedPtrList<CNestedSheetInfo>& trials, int chosen, QWidget* parent)
    : CDialogBase(258, QStringLiteral("Auto Sheet Selection Results"), parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setDefault(true);
    layout->addWidget(AddButton(tarnex::ui::kIdOk, close), 0, Qt::AlignRight);
    auto* table = new QTextBrowser(this);
    // The page's light grey, and the table's small type.
    table->document()->setDefaultStyleSheet(
        QStringLiteral("body { background-color: #e0e0e0; } table { font-size: 8pt; }"));
    table->setHtml(QStringLiteral("<html><body>%1</body></html>")
                       .arg(QString::fromStdU16String(BestSheetTable(trials, chosen).Str())));
    // The whole table in view: as wide as its columns' words need (its width of 100 % and its
    // border overflow the view by a pixel, which is no reason to scroll sideways).
    table->document()->setTextWidth(1);
    const int needed = int(std::ceil(table->document()->size().width())) + 2 * table->frameWidth() +
                       table->verticalScrollBar()->sizeHint().width();
    table->setMinimumSize(std::max(640, needed), 220);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(AddControl(kIdSheetList, table), 1);
}

QTextBrowser* CBestSheetDlg::Table() const { return ControlAs<QTextBrowser>(kIdSheetList); }

} // namespace tarnex::nest::ui
