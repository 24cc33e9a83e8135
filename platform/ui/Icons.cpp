#include "platform/ui/Icons.h"

#include <QFile>
#include <QString>

namespace tarnex::ui {

namespace {

QString OwnPath(std::string_view name)
{
    return QStringLiteral(":/tarnex/icons/%1.png").arg(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

void UseFallbackTheme()
{
    static const bool set = [] {
        if (QIcon::fallbackThemeName().isEmpty())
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
    UseFallbackTheme();
    const QIcon own = HasOwnIcon(name) ? QIcon(OwnPath(name)) : QIcon();
    return QIcon::fromTheme(QString::fromUtf8(name.data(), qsizetype(name.size())), own);
}

} // namespace tarnex::ui
