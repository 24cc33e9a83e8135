#include "config/ui/CfgPrefsPage.h"

#include "config/editor/CfgPrefsModel.h"

namespace tarnex::ui {

using config::CCfgPrefsModel;

CCfgPrefs::CCfgPrefs(CCfgPrefsModel& model, bool metric, QWidget* parent)
    : CConfigRowsPage(2526, QStringLiteral("Preferences"), model.Rows(), metric, 2, parent), model_(model)
{
    AddUnitTexts({{CCfgPrefsModel::kIdHoleArea, model.HoleAreaUnits()},
                  {CCfgPrefsModel::kIdLineOffset, model.OffsetUnits()},
                  {CCfgPrefsModel::kIdArcOffset, model.OffsetUnits()}});
    for (int id : {CCfgPrefsModel::kIdTovel, CCfgPrefsModel::kIdSorter})
        WatchChanges(id, [this] {
            model_.OnSorterChanged();
            UpdateControls();
        });
}

} // namespace tarnex::ui
