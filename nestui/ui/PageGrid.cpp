/*
 * Shared pieces of the nest pages that show a list grid: making the grid and its buttons, checking
 * typed cells, and choosing a part list file. TakeCellEdit ties a grid to a model through the
 * caller's three functions and a flag that tells the program's own cell changes from the user's.
 * ChoosePartList starts in the folder that KeepPartListFolder stored.
 */
#include "nestui/ui/PageGrid.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/NestServices.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/ui/PersistOpenDlg.h"
#include "platform/ui/DialogBase.h"
#include "platform/ui/GridList.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>

namespace tarnex::nestui::ui {

tarnex::ui::CGridList* MakePageGrid(tarnex::ui::CExchangeHost& host, QWidget* parent, int id,
                                    const QStringList& captions)
{
    auto* grid = new tarnex::ui::CGridList(parent);
    host.AddControl(id, grid);
    // One column more than there are captions, for the hidden column 0 with its empty heading:
    // five captions give columns 0 to 5.
    grid->setColumnCount(int(captions.size()) + 1);
    grid->setHorizontalHeaderLabels(QStringList{QString()} + captions);
    grid->setColumnHidden(0, true);
    grid->verticalHeader()->setDefaultSectionSize(28);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

QPushButton* AddPageButton(tarnex::ui::CExchangeHost& host, QBoxLayout& row, QWidget* parent, int id,
                           const QString& text, std::function<void()> run)
{
    auto* button = new QPushButton(text, parent);
    host.AddControl(id, button);
    // With `parent` as the context, Qt drops the connection when the parent is destroyed, so `run`
    // may refer to the page.
    QObject::connect(button, &QPushButton::clicked, parent, [run = std::move(run)] { run(); });
    row.addWidget(button);
    return button;
}

void TakeCellEdit(tarnex::ui::CExchangeHost& host, QTableWidgetItem& item, const CCellRules& rules, bool& filling)
{
    if (filling)
        return;
    // The table counts rows from 0 and the rules from 1, so the top row is passed as 1. Columns
    // are the same in both.
    const int row = item.row() + 1, column = item.column();
    const CString text(item.text().toStdU16String());
    CString message;
    // Zero accepts the text; other results refuse it.
    if (rules.Validate(column, text, message) != 0) {
        host.Interaction().ShowMessage(message, MessageKind::warning);
        // Setting the text makes the table report a change again; the flag makes that nested call
        // return at once instead of checking and storing the restored text.
        filling = true;
        item.setText(QString::fromStdU16String(rules.Text(row, column).Str()));
        filling = false;
        return;
    }
    rules.Store(row, column, text);
}

CString ChoosePartList(const tarnex::nest::CNestServices& services, QWidget* parent)
{
    tarnex::ui::CPersistOpenDlg dialog(
        true, u"txt", CString(), u"Text Files (*.txt)|*.txt|XML Files (*.xml)|*.xml|All Files (*.*) |*.*||", parent);
    dialog.SetInitialFolder(services.Settings ? services.Settings->PartFilePath : CString());
    if (dialog.DoModal() != QDialog::Accepted || dialog.ChosenFiles().empty())
        return {};
    return dialog.ChosenFiles().front();
}

void KeepPartListFolder(const tarnex::nest::CNestServices& services, const CString& path)
{
    // Both records are needed to store the folder. A path without a folder part leaves the stored
    // one as it is.
    if (services.Settings && services.Config)
        if (const CString folder = FolderPart(path); !folder.IsEmpty())
            services.Settings->SetPartFilePath(folder + u"/", *services.Config);
}

} // namespace tarnex::nestui::ui
