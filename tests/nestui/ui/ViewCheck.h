#pragma once

// The check file beside a road's picture of the layout view: where the view lies on the screen
// and a colour it drew, for the window scripts to count.

#include "nestui/ui/NestGraphView.h"
#include "tests/app/ui/roads/RoadRunner.h"

#include <QDir>
#include <QFile>

#include <string>

namespace tarnex::roads {

inline std::string WriteViewCheck(nestui::ui::CNestGraphView& view, const QString& name, uint32_t drawn,
                                  const QString& what)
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
