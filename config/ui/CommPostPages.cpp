#include "config/ui/CommPostPages.h"

#include "config/editor/CommPost1Model.h"

#include <QAbstractButton>

namespace tarnex::ui {

using config::CCommPost1Model;

CCommPost1::CCommPost1(CCommPost1Model& model, bool metric, QWidget* parent)
    : CConfigRowsPage(108, QStringLiteral("Common Posting Options - 1"), model.Rows(), metric, 2, parent), model_(model)
{
    for (int id : {3037, 3038, 3039, 3040, 3072, 3073})
        WatchChanges(id, [this] {
            model_.OnCoordsChanged();
            UpdateData(false);
            UpdateControls();
        });
}

void CCommPost1::DoDataExchange(CDataExchange& dx)
{
    // The return position must lie within the travel the machine page shows now.
    model_.RefreshLimits();
    CConfigRowsPage::DoDataExchange(dx);
}

void CCommPost1::UpdateControls()
{
    CConfigRowsPage::UpdateControls();
    model_.RefreshLimits();
    const std::vector<CString> labels = model_.AccuracyLabels();
    for (size_t i = 0; i < labels.size(); ++i)
        if (auto* button = ControlAs<QAbstractButton>(CCommPost1Model::kIdAccuracy + int(i)))
            button->setText(QString::fromStdU16String(labels[i].Str()));
}

} // namespace tarnex::ui
