/*
 * Builds the Preferences page on top of the rows page: the base class gets the model's rows, and
 * the constructor adds unit texts, two watched sorter boxes and a line of buttons that open
 * sub-dialogs. Each dialog starts from values held in the model, which takes them back only when
 * the dialog ends with OK; Changed then tells the owner. UpdateControls ties each button to the
 * model option it belongs to.
 */
#include "config/ui/CfgPrefsPage.h"

#include "config/editor/CfgPrefsModel.h"
#include "config/ui/PrefsDialogs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

using config::CCfgPrefsModel;

CCfgPrefs::CCfgPrefs(CCfgPrefsModel& model, bool metric, QWidget* parent)
    : CConfigRowsPage(2526, QStringLiteral("Preferences"), model.Rows(), metric, 2, parent), model_(model)
{
    // The accuracy is inches in either display.
    AddUnitTexts({{CCfgPrefsModel::kIdAccuracy, u"in."},
                  {CCfgPrefsModel::kIdHoleArea, model.HoleAreaUnits()},
                  {CCfgPrefsModel::kIdLineOffset, model.OffsetUnits()},
                  {CCfgPrefsModel::kIdArcOffset, model.OffsetUnits()}});
    // Both boxes share one handler: the model reacts first, so UpdateControls works from what
    // OnSorterChanged left behind.
    for (int id : {CCfgPrefsModel::kIdTovel, CCfgPrefsModel::kIdSorter})
        WatchChanges(id, [this] {
            model_.OnSorterChanged();
            UpdateControls();
        });
    auto* buttons = new QHBoxLayout;
    for (const auto& [id, text] : {std::pair{CCfgPrefsModel::kIdSoundSettings, "Sound Settings..."},
                                   std::pair{CCfgPrefsModel::kIdSorterSettings, "ASTES4 Settings..."}}) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        AddControl(id, button);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    Below().addLayout(buttons);
    // The button is looked up by its id, so this has to come after the loop that registers it with
    // AddControl.
    QObject::connect(ControlAs<QPushButton>(CCfgPrefsModel::kIdSoundSettings), &QPushButton::clicked, this, [this] {
        CSoundSettings dialog(model_.Sounds, Interaction(), this);
        if (dialog.DoModal() == kIdOk) {
            model_.Sounds = dialog.Values();
            if (Changed)
                Changed();
        }
    });
    QObject::connect(ControlAs<QPushButton>(CCfgPrefsModel::kIdSorterSettings), &QPushButton::clicked, this, [this] {
        CAstesSettings dialog(model_.SorterFolders, model_.SorterMaterialNames, model_.SorterMaterialCodes, this);
        dialog.SetInteraction(&Interaction());
        // Folders, names and codes are taken over together; after any other ending none of the
        // three is assigned and Changed stays silent.
        if (dialog.DoModal() == kIdOk) {
            model_.SorterFolders = dialog.Folders;
            model_.SorterMaterialNames = dialog.Names;
            model_.SorterMaterialCodes = dialog.Codes;
            if (Changed)
                Changed();
        }
    });
}

void CCfgPrefs::UpdateControls()
{
    // The base class goes first, so the states set below for the two buttons are the ones that
    // stand.
    CConfigRowsPage::UpdateControls();
    Control(CCfgPrefsModel::kIdSoundSettings)->setEnabled(model_.PlaySounds != 0);
    Control(CCfgPrefsModel::kIdSorterSettings)->setEnabled(model_.SorterInterface != 0);
}

} // namespace tarnex::ui
