/*
 * Runs the production report page: the base class handles the option rows, and this code adds two
 * folder lines with browse buttons and the list of style sheets. A browse handler saves the page
 * to the model, asks for a folder, stores it and reloads the controls. The style sheet list
 * depends on its folder, so it is refilled when that folder changes and when the page becomes
 * active, in both cases before the controls are loaded.
 */
#include "config/ui/ReportOptsPage.h"

#include "config/editor/ReportOptsModel.h"
#include "config/ui/ConfigDialogParts.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace tarnex::ui {

using config::CReportOptsModel;

CReportOpts::CReportOpts(CReportOptsModel& model, bool metric, QWidget* parent)
    : CConfigRowsPage(2506, QStringLiteral("Production Report"), model.Rows(), metric, 2, parent, 11), model_(model)
{
    // Pairs 3111 with 3115 up to 3114 with 3118.
    for (int element = 0; element < 4; ++element)
        PairWithCheck(3111 + element, 3115 + element);
    // Here the ids alternate, so the step is two: 3123 with 3124, 3125 with 3126, 3127 with 3128.
    for (int element = 0; element < 3; ++element)
        PairWithCheck(3123 + 2 * element, 3124 + 2 * element);
    auto* folders = new QGridLayout;
    auto addFolder = [&](int row, const char* label, int editId, int buttonId, QLineEdit*& edit) {
        folders->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        edit = new QLineEdit(this);
        // The path can be changed only through the browse button, which is why DoDataExchange
        // never reads this field back.
        edit->setReadOnly(true);
        AddControl(editId, edit);
        folders->addWidget(edit, row, 1);
        auto* browse = new QPushButton(QStringLiteral("..."), this);
        AddControl(buttonId, browse);
        folders->addWidget(browse, row, 2);
    };
    addFolder(0, "Fixed location:", CReportOptsModel::kIdFolder, CReportOptsModel::kIdFolderBrowse, folder_);
    addFolder(1, "Style sheet path:", CReportOptsModel::kIdStyleSheetPath, CReportOptsModel::kIdStyleSheetBrowse,
              styleSheetPath_);
    folders->setColumnStretch(1, 1);
    Below().addLayout(folders);
    // The handlers look this member up at the click, so a chooser assigned after construction
    // still takes effect.
    ChooseFolder = ChooseConfigFolder;
    QObject::connect(ControlAs<QPushButton>(CReportOptsModel::kIdFolderBrowse), &QPushButton::clicked, this, [this] {
        // Saving first keeps the other edits on the page, which the reload below would otherwise
        // overwrite with the model's older values.
        UpdateData(true);
        const CString chosen = ChooseFolder(this, model_.ReportFolder);
        if (chosen.IsEmpty())
            return;
        model_.ReportFolder = chosen;
        UpdateData(false);
        if (Changed)
            Changed();
    });
    QObject::connect(ControlAs<QPushButton>(CReportOptsModel::kIdStyleSheetBrowse), &QPushButton::clicked, this,
                     [this] {
                         UpdateData(true);
                         const CString chosen = ChooseFolder(this, model_.StyleSheetPath);
                         if (chosen.IsEmpty())
                             return;
                         model_.StyleSheetPath = chosen;
                         // The new folder's names must be in the list before UpdateData(false)
                         // loads the controls, or the selection would be set against the old
                         // names.
                         FillStyleSheets();
                         UpdateData(false);
                         if (Changed)
                             Changed();
                     });
}

void CReportOpts::FillStyleSheets()
{
    model_.FillStyleSheets();
    auto* list = ControlAs<QComboBox>(CReportOptsModel::kIdStyleSheet);
    if (!list)
        return;
    // Clearing drops the selection too, so a caller has to load the controls afterwards.
    list->clear();
    for (const CString& name : model_.StyleSheets())
        list->addItem(Q(name));
}

void CReportOpts::DoDataExchange(CDataExchange& dx)
{
    CConfigRowsPage::DoDataExchange(dx);
    // The two paths travel only from model to screen; on saving, the model already holds them.
    if (!dx.SaveAndValidate) {
        DDX_Text(dx, CReportOptsModel::kIdFolder, model_.ReportFolder);
        DDX_Text(dx, CReportOptsModel::kIdStyleSheetPath, model_.StyleSheetPath);
    }
}

void CReportOpts::UpdateControls()
{
    CConfigRowsPage::UpdateControls();
    Control(CReportOptsModel::kIdFolderBrowse)->setEnabled(model_.FolderBrowseEnabled());
    Control(CReportOptsModel::kIdStyleSheetBrowse)->setEnabled(model_.StyleSheetsEnabled());
}

void CReportOpts::OnSetActive()
{
    FillStyleSheets();
    CConfigRowsPage::OnSetActive();
}

} // namespace tarnex::ui
