#pragma once

// The check file beside a road's picture of a graphic view (the layout view, the group editor's):
// where the view lies on the screen and a colour it drew, for the window scripts to count.

#include "tests/app/ui/roads/RoadRunner.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>

#include <string>

namespace tarnex::roads {

inline std::string WriteViewCheck(QAbstractScrollArea& view, const QString& name, uint32_t drawn, const QString& what)
{
    QWidget* viewport = view.viewport();
    const QPoint at = viewport->mapToGlobal(QPoint(0, 0));
    const QString folder = ShotFolder() + QStringLiteral("/nestui");
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".check"));
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return "the check file of " + name.toStdString() + " could not be written";
    QString text =
        QStringLiteral("view %1x%2+%3+%4\n").arg(viewport->width()).arg(viewport->height()).arg(at.x()).arg(at.y());
    text += QStringLiteral("drawn %1 %2\n").arg(Rgb(drawn), what);
    file.write(text.toUtf8());
    return {};
}

} // namespace tarnex::roads
