/*
 * Adds three things to a page of option rows: unit texts, a head type that swaps the set of Z
 * values shown, and a restore command reachable from a button and a right-click menu. Both routes
 * end in the same handler.
 */
#include "config/ui/TimeStudyPages.h"

#include "config/editor/TimeStudyModels.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

using config::CTimeStudyPageModel;

CTimeStudyPage::CTimeStudyPage(int resourceId, CTimeStudyPageModel& model, bool metric, QWidget* parent)
    : CConfigRowsPage(resourceId, QStringLiteral("Time Study Parameters"), model.Rows(), metric, 2, parent),
      model_(model)
{
    AddUnitTexts(model.UnitTexts());
    WatchChanges(CTimeStudyPageModel::kIdHeadType, [this] {
        // The row has stored the new head type; the Z edits still show the old set.
        if (!UpdateData(true))
            model_.KeepHeadType();
        // The swap must follow the save above, or the values on the screen would be stored under
        // the new head type.
        model_.OnHeadTypeChanged();
        UpdateData(false);
    });
    auto* restore = new QPushButton(QStringLiteral("Restore Defaults"), this);
    AddControl(CTimeStudyPageModel::kIdRestoreDefaults, restore);
    QObject::connect(restore, &QPushButton::clicked, this, [this] { OnRestoreDefaults(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(restore);
    Below().addLayout(buttons);
}

void CTimeStudyPage::OnRestoreDefaults()
{
    // A false result leaves the controls as they are, unsaved edits included.
    if (!model_.RestoreDefaults())
        return;
    UpdateData(false);
    UpdateControls();
}

void CTimeStudyPage::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* restore = menu.addAction(QStringLiteral("Restore Defaults"));
    restore->setObjectName(QStringLiteral("id%1").arg(kIdRestoreMenu));
    // exec returns null when the menu is dismissed, so nothing is restored then.
    if (menu.exec(event->globalPos()) == restore)
        OnRestoreDefaults();
}

} // namespace tarnex::ui
