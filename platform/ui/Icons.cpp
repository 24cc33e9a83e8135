#include "platform/ui/Icons.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QString>

namespace tarnex::ui {

namespace {

QString OwnPath(std::string_view name)
{
    return QStringLiteral(":/tarnex/icons/%1.png").arg(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

// Desktops name their own theme; without one (no desktop, the offscreen platform) the generic
// theme is used, searched for in the data folders. Behind every theme stands Adwaita, whose
// pictures the generic names find.
void UseFallbackTheme()
{
    static const bool set = [] {
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& folder : QStandardPaths::locateAll(
                 QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
            if (!paths.contains(folder))
                paths << folder;
        QIcon::setThemeSearchPaths(paths);
        if (QIcon::themeName().isEmpty())
            QIcon::setThemeName(QStringLiteral("hicolor"));
        const QString fallback = QIcon::fallbackThemeName();
        if (fallback.isEmpty() || fallback == QStringLiteral("hicolor"))
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)set;
}

} // namespace

bool HasOwnIcon(std::string_view name) { return !name.empty() && QFile::exists(OwnPath(name)); }

QIcon Icon(std::string_view name)
{
    if (name.empty())
        return {};
    // The program's own pictures are drawn from its PNGs: a theme holding the same name may have
    // only an SVG of it, which draws nothing where Qt's SVG plugin is not installed.
    if (HasOwnIcon(name)) {
        // Both sizes, so that a larger picture (the About box's) is drawn from the larger one.
        QIcon own(OwnPath(name));
        own.addFile(
            QStringLiteral(":/tarnex/icons/%1@2x.png").arg(QString::fromUtf8(name.data(), qsizetype(name.size()))),
            QSize(48, 48));
        return own;
    }
    UseFallbackTheme();
    return QIcon::fromTheme(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

} // namespace tarnex::ui
