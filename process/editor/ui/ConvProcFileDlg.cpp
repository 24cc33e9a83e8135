/*
 * Asks for the file name and laser family a library is to be converted to and hands both back to
 * the caller; it converts nothing itself. The constructor creates the controls and fills the laser
 * list, OnInitDialog sets the starting values, and DoDataExchange moves the name both ways but
 * reads the laser only when saving. The getters give the user's choice once a saving exchange has
 * run.
 */
#include "process/editor/ui/ConvProcFileDlg.h"

#include "platform/Path.h"
#include "platform/ui/DataExchange.h"
#include "process/editor/ProcPrmDocument.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::process::ui {

namespace {
constexpr int kIdOldName = 8253, kIdOldLaser = 8255, kIdNewName = 8263, kIdBrowse = 8264, kIdNewLaser = 8261;
} // namespace

CConvProcFileDlg::CConvProcFileDlg(const CString& oldFile, int laserFamily, int configFamily, QWidget* parent)
    : CDialogBase(830, QStringLiteral("Convert Process Parameter File"), parent), oldFile_(oldFile),
      laserFamily_(laserFamily), configFamily_(configFamily)
{
    setObjectName(QStringLiteral("convertDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Convert this process parameter file to a new file for a different laser "
                                            "type, as specified below."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* original = new QGroupBox(QStringLiteral("Original File"), this);
    original->setObjectName(QStringLiteral("id8251"));
    auto* originalForm = new QFormLayout(original);
    auto* oldName = new QLabel(Q(oldFile_), original);
    oldName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    originalForm->addRow(QStringLiteral("File name:"), AddControl(kIdOldName, oldName));
    originalForm->addRow(QStringLiteral("Laser:"),
                         AddControl(kIdOldLaser, new QLabel(Q(LaserFamilyText(laserFamily_)), original)));
    layout->addWidget(original);

    auto* target = new QGroupBox(QStringLiteral("New File"), this);
    target->setObjectName(QStringLiteral("id8258"));
    auto* targetForm = new QFormLayout(target);
    auto* nameRow = new QHBoxLayout;
    auto* name = new QLineEdit(target);
    name->setMinimumWidth(360);
    nameRow->addWidget(AddControl(kIdNewName, name), 1);
    nameRow->addWidget(AddButton(kIdBrowse, new QPushButton(QStringLiteral("..."), target)));
    targetForm->addRow(QStringLiteral("File name:"), nameRow);
    auto* laser = new QComboBox(target);
    // Each item carries its family code as data. OnInitDialog and DoDataExchange go by that code
    // and not by the row, so the order of the families can change freely.
    for (int family : kConvertFamilies)
        laser->addItem(Q(LaserFamilyText(family)), family);
    targetForm->addRow(QStringLiteral("Laser:"), AddControl(kIdNewLaser, laser));
    layout->addWidget(target);

    auto* buttons = new QDialogButtonBox(this);
    AddButton(tarnex::ui::kIdOk, buttons->addButton(QDialogButtonBox::Ok));
    AddButton(tarnex::ui::kIdCancel, buttons->addButton(QDialogButtonBox::Cancel));
    layout->addWidget(buttons);
}

bool CConvProcFileDlg::OnInitDialog()
{
    // The new name starts as the old one, so an unchanged box gives back the path of the original
    // file.
    newFile_ = oldFile_;
    auto* laser = ControlAs<QComboBox>(kIdNewLaser);
    // findData gives -1 for a family that is not in the list, which leaves no laser selected;
    // unless the user picks one, NewLaserFamily() is then 0.
    laser->setCurrentIndex(laser->findData(configFamily_));
    return CDialogBase::OnInitDialog();
}

void CConvProcFileDlg::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    tarnex::ui::DDX_Text(dx, kIdNewName, newFile_);
    if (dx.SaveAndValidate) {
        auto* laser = ControlAs<QComboBox>(kIdNewLaser);
        newLaserFamily_ = laser->currentIndex() < 0 ? 0 : laser->currentData().toInt();
    }
}

void CConvProcFileDlg::OnCommand(int id)
{
    if (id != kIdBrowse)
        return;
    // Browsing starts in the folder of the original file, even when a name in another folder has
    // been typed meanwhile.
    QFileDialog dialog(this, QStringLiteral("Specify new file name"), Q(FolderPart(oldFile_)),
                       QStringLiteral("Parameter Library Files (*.lib)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("lib"));
    // Only the edit box changes here; newFile_ takes the text at the next saving exchange. A
    // cancelled file dialog leaves the box as it was.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        ControlAs<QLineEdit>(kIdNewName)->setText(dialog.selectedFiles().constFirst());
}

} // namespace tarnex::process::ui
