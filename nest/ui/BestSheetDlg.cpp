#include "nest/ui/BestSheetDlg.h"

#include "nest/BestSheetTable.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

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
    table->setMinimumSize(640, 220);
    layout->addWidget(AddControl(kIdSheetList, table), 1);
}

QTextBrowser* CBestSheetDlg::Table() const { return ControlAs<QTextBrowser>(kIdSheetList); }

} // namespace tarnex::nest::ui
