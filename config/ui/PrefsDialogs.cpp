/*
 * Builds two preference dialogs: one switches three sounds and picks their files, the other edits
 * three folders and a table of five names with codes. The sound dialog sends each click and newly
 * chosen file to its model at once, and the model also decides whether Cancel may close it. The
 * ASTES4 dialog works on public arrays that DoDataExchange fills, so a caller can read them after
 * OK. Both pick paths through function members set in the constructor, which can be replaced
 * before a button is pressed.
 */
#include "config/ui/PrefsDialogs.h"

#include "config/ui/ConfigDialogParts.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace tarnex::ui {

CSoundSettings::CSoundSettings(const config::SoundValues& values, IInteraction& interaction, QWidget* parent)
    : CDialogBase(473, QStringLiteral("Sound Settings"), parent), model_(values, interaction)
{
    SetInteraction(&interaction);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Index i joins the ids and label of one sound to On[i] and File[i] in the model.
    // UpdateControls repeats the browse ids and must list them in the same order.
    const int checkIds[3] = {1054, 1044, 1357}, editIds[3] = {1010, 1011, 1013}, browseIds[3] = {1039, 1040, 1041};
    const char* labels[3] = {"Nesting Complete", "Drawing Conversion Complete", "CNC Creation Complete"};
    for (int i = 0; i < 3; ++i) {
        checks_[size_t(i)] = new QCheckBox(QString::fromUtf8(labels[i]), this);
        AddControl(checkIds[i], checks_[size_t(i)]);
        files_[size_t(i)] = new QLineEdit(this);
        files_[size_t(i)]->setReadOnly(true);
        files_[size_t(i)]->setEnabled(false);
        AddControl(editIds[i], files_[size_t(i)]);
        auto* browse = new QPushButton(QStringLiteral("..."), this);
        AddControl(browseIds[i], browse);
        grid->addWidget(checks_[size_t(i)], i, 0);
        grid->addWidget(files_[size_t(i)], i, 1);
        grid->addWidget(browse, i, 2);
        // clicked follows the user alone; setChecked in DoDataExchange doesn't raise it, so a load
        // doesn't call SetOn.
        QObject::connect(checks_[size_t(i)], &QCheckBox::clicked, this, [this, i](bool on) {
            model_.SetOn(i, on);
            UpdateControls();
        });
        QObject::connect(browse, &QPushButton::clicked, this, [this, i] {
            const CString chosen = ChooseFile(this, model_.Values().File[size_t(i)]);
            // Cancel gives the start path back, so an equal path means nothing new was chosen and
            // the model isn't told.
            if (!chosen.IsEmpty() && chosen != model_.Values().File[size_t(i)]) {
                model_.SetFile(i, chosen);
                files_[size_t(i)]->setText(Q(chosen));
            }
        });
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* reset = new QPushButton(QStringLiteral("Default"), this);
    AddControl(1038, reset);
    QObject::connect(reset, &QPushButton::clicked, this, [this] {
        // The paths are shown again only when the model reports that it did the reset.
        if (model_.ResetToDefault())
            for (size_t i = 0; i < 3; ++i)
                files_[i]->setText(Q(model_.Values().File[i]));
    });
    auto* buttons = OkCancelRow(*this);
    buttons->insertWidget(0, reset);
    layout->addLayout(buttons);
    setMinimumWidth(560);
    ChooseFile = [](QWidget* owner, const CString& start) {
        QFileDialog dialog(owner, QStringLiteral("Open"), Q(start));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? C(dialog.selectedFiles().front())
                   : start;
    };
}

void CSoundSettings::DoDataExchange(CDataExchange& dx)
{
    for (size_t i = 0; i < 3; ++i) {
        if (dx.SaveAndValidate) {
            // Only the switches are read here. The file edits are read-only, and their paths
            // reached the model through SetFile or the reset.
            model_.Values().On[i] = checks_[i]->isChecked() ? 1 : 0;
        } else {
            checks_[i]->setChecked(model_.Values().On[i] != 0);
            files_[i]->setText(Q(model_.Values().File[i]));
        }
    }
}

void CSoundSettings::UpdateControls()
{
    const int browseIds[3] = {1039, 1040, 1041};
    for (size_t i = 0; i < 3; ++i)
        Control(browseIds[i])->setEnabled(checks_[i]->isChecked());
}

void CSoundSettings::OnCancel()
{
    // When the model refuses, the dialog simply stays open.
    if (model_.MayCancel())
        EndDialog(kIdCancel);
}

CAstesSettings::CAstesSettings(const std::array<CString, 3>& folders, const std::array<CString, 5>& names,
                               const std::array<CString, 5>& codes, QWidget* parent)
    : CDialogBase(2537, QStringLiteral("ASTES4 Settings"), parent), Folders(folders), Names(names), Codes(codes)
{
    ChooseFolder = ChooseConfigFolder;
    auto* layout = new QVBoxLayout(this);
    auto* paths = new QGridLayout;
    // Shown top to bottom: XML (element 1), DXF (0), CNC (2).
    const std::tuple<int, int, int, const char*> rows[3] = {
        {1010, 1039, 1, "XML File Path:"}, {1011, 1040, 0, "DXF File Path:"}, {1013, 1041, 2, "CNC File Path:"}};
    int at = 0;
    for (const auto& [editId, buttonId, element, label] : rows) {
        paths->addWidget(new QLabel(QString::fromUtf8(label), this), at, 0);
        auto* edit = new QLineEdit(this);
        AddControl(editId, edit);
        paths->addWidget(edit, at, 1);
        auto* browse = new QPushButton(QStringLiteral("..."), this);
        AddControl(buttonId, browse);
        paths->addWidget(browse, at, 2);
        // The chosen folder goes only into the edit; Folders receives it at the next saving
        // exchange. An empty result leaves the edit alone.
        QObject::connect(browse, &QPushButton::clicked, this, [this, edit] {
            const CString chosen = ChooseFolder(this, C(edit->text()));
            if (!chosen.IsEmpty())
                edit->setText(Q(chosen));
        });
        ++at;
    }
    paths->setColumnStretch(1, 1);
    layout->addLayout(paths);
    auto* mapping = new QGroupBox(QStringLiteral("Material Name Mapping"), this);
    auto* grid = new QGridLayout(mapping);
    // Row i pairs Names[i] with Codes[i]. The first ids, 1017 and 1027, are out of sequence, and
    // DoDataExchange repeats both lists, so a change here must be made there too.
    const int nameIds[5] = {1017, 1012, 1014, 1015, 1016}, codeIds[5] = {1027, 1023, 1024, 1025, 1026};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(AddControl(nameIds[i], new QLineEdit(mapping)), i, 0);
        grid->addWidget(new QLabel(QStringLiteral("––––––>"), mapping), i, 1);
        grid->addWidget(AddControl(codeIds[i], new QLineEdit(mapping)), i, 2);
    }
    layout->addWidget(mapping);
    layout->addLayout(OkCancelRow(*this));
    setMinimumWidth(520);
}

void CAstesSettings::DoDataExchange(CDataExchange& dx)
{
    // Ids and elements cross over as in the constructor's table: 1010 is the XML folder in element
    // 1, 1011 the DXF folder in element 0.
    DDX_Text(dx, 1010, Folders[1]);
    DDX_Text(dx, 1011, Folders[0]);
    DDX_Text(dx, 1013, Folders[2]);
    const int nameIds[5] = {1017, 1012, 1014, 1015, 1016}, codeIds[5] = {1027, 1023, 1024, 1025, 1026};
    for (size_t i = 0; i < 5; ++i) {
        DDX_Text(dx, nameIds[i], Names[i]);
        DDX_Text(dx, codeIds[i], Codes[i]);
    }
}

} // namespace tarnex::ui
