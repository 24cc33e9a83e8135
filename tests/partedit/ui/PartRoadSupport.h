#pragma once

// What the part window's roads share: picking a mode on the toolbar, the paint as a display list
// and the check file the script reads beside each picture.

#include "partedit/editor/EditModes.h"
#include "partedit/editor/PartRenderer.h"
#include "partedit/editor/ui/PartFrame.h"
#include "app/ui/MainFrame.h"
#include "partedit/editor/ui/PartView.h"
#include "partedit/editor/ui/PartWindow.h"
#include "tests/app/ui/roads/RoadRunner.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QToolBar>

#include <functional>
#include <optional>
#include <string>

namespace tarnex::roads {

using namespace tarnex::partedit;

// The first stroke of the paint that matches, if any.
inline std::optional<uint32_t> StrokeColour(const CDisplayList& list,
                                            const std::function<bool(const CDrawnStroke&)>& which)
{
    for (const CDrawnStroke& s : list.Strokes)
        if (which(s))
            return s.Pen.Colour;
    return std::nullopt;
}

// Clicks the toolbar button of a mode command; why it failed, if it did.
inline std::string PickMode(CPartFrame& part, int command)
{
    QAction* action = part.ToolBar().findChild<QAction*>(QStringLiteral("cmd%1").arg(command));
    if (!action)
        return "the toolbar has no button for command " + std::to_string(command);
    QWidget* button = part.ToolBar().widgetForAction(action);
    if (!button || !button->isVisible() || !button->isEnabled())
        return "the toolbar's button for command " + std::to_string(command) + " cannot be pressed";
    uitest::Click(button);
    const int mode = EditModeOfCommand(command);
    if (!uitest::WaitFor([&] { return part.Mode() == mode; }, 3000))
        return "the window did not change to mode " + std::to_string(mode);
    return {};
}

// Writes the check file of a picture: the view's place, its background and the colours asked.
inline std::string WriteCheck(CPartFrame& part, const QString& name, uint32_t drawn, const QString& what,
                              std::optional<uint32_t> absent = std::nullopt, const QString& absentWhat = {})
{
    QWidget* viewport = part.View().viewport();
    const QPoint at = viewport->mapToGlobal(QPoint(0, 0));
    const QString folder = ShotFolder() + QStringLiteral("/partedit");
    QFile file(folder + QStringLiteral("/") + name + QStringLiteral(".check"));
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return "the check file of " + name.toStdString() + " could not be written";
    QString text =
        QStringLiteral("view %1x%2+%3+%4\n").arg(viewport->width()).arg(viewport->height()).arg(at.x()).arg(at.y());
    text += QStringLiteral("background %1\n").arg(Rgb(part.View().Pens().BackColour));
    text += QStringLiteral("drawn %1 %2\n").arg(Rgb(drawn), what);
    if (absent)
        text += QStringLiteral("absent %1 %2\n").arg(Rgb(*absent), absentWhat);
    file.write(text.toUtf8());
    return {};
}

// The paint as the view makes it now, recorded.
inline CDisplayList Painted(CPartFrame& part)
{
    CDisplayList list;
    part.View().SetDisplayList(&list);
    part.View().viewport()->repaint();
    part.View().SetDisplayList(nullptr);
    return list;
}

// The first step, not shot: the main window takes the whole screen (there is no window manager to
// maximise it) and the part window, in mode 0, is maximised in it.
inline CStep OpenedStep(app::CMainFrame& frame, const char* name)
{
    CStep opened{name,
                 [&frame]() -> std::string {
                     if (const QScreen* screen = frame.screen())
                         frame.setGeometry(screen->availableGeometry());
                     CPartFrame* part = LastPartWindow();
                     part->showMaximized();
                     Settle(800);
                     if (part->Mode() != kModeGeneral)
                         return "the part window did not open in mode 0";
                     return {};
                 },
                 [] { return LastPartWindow() != nullptr && LastPartWindow()->isVisible(); }};
    opened.shoot = false;
    return opened;
}

} // namespace tarnex::roads
