/*
 * Draws the tray icon's pictures once at construction and afterwards only swaps them: a timer
 * steps through the turning frames, and stopping it restores the picture kept when the animation
 * began. The timer needs a running Qt event loop. The menu is held here as well as the icon,
 * because setting a context menu passes no ownership.
 */
#include "app/TrayIcon.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <cmath>

namespace tarnex::app {

namespace {

constexpr int kTipLength = 127;
constexpr int kFrames = 9;

// The program's icon, drawn: a sheet with a cut circle; `frame` turns a cut mark around it.
QIcon DrawIcon(int frame)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(190, 200, 210));
    p.drawRect(1, 1, 14, 14);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(220, 40, 20), 2));
    if (frame < 0) {
        p.drawEllipse(QPointF(8, 8), 4, 4);
    } else {
        // Nine frames stand 40 degrees apart. Qt counts arc angles counterclockwise in sixteenths
        // of a degree, so the minus sign turns the mark clockwise: frame 1 starts at -640.
        const int start = frame * 360 / kFrames;
        p.drawArc(QRectF(4, 4, 8, 8), -start * 16, 90 * 16);
    }
    return QIcon(pixmap);
}

} // namespace

CString CTrayIcon::TipText(const CString& configName)
{
    // The fixed line takes 15 characters, which leaves 112 for the name.
    return (CString(u"KORVANE Ondrel\n") + configName).Left(kTipLength);
}

bool CTrayIcon::Available()
{
    // The cast gives null for an application without widgets, and then the desktop is not asked.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && QSystemTrayIcon::isSystemTrayAvailable();
}

CTrayIcon::CTrayIcon()
{
    still_ = DrawIcon(-1);
    for (int i = 0; i < kFrames; ++i)
        frames_.push_back(DrawIcon(i));
    icon_ = std::make_unique<QSystemTrayIcon>(still_);
    menu_ = std::make_unique<QMenu>();
    QAction* status = menu_->addAction(QStringLiteral("Status"));
    QFont bold = status->font();
    bold.setBold(true);
    status->setFont(bold);
    menu_->setDefaultAction(status);
    QObject::connect(menu_->addAction(QStringLiteral("Exit")), &QAction::triggered, [this] {
        if (OnExit)
            OnExit();
    });
    icon_->setContextMenu(menu_.get());
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        frame_ = (frame_ + 1) % frames_.size();
        icon_->setIcon(frames_[frame_]);
    });
    icon_->show();
}

CTrayIcon::~CTrayIcon() { icon_->hide(); }

void CTrayIcon::SetTip(const CString& configName)
{
    const CString tip = TipText(configName);
    icon_->setToolTip(QString::fromUtf16(tip.c_str(), tip.GetLength()));
}

void CTrayIcon::Animate(int intervalMs)
{
    // Only a start from rest saves the icon; saving while it turns would keep an animation frame
    // as the one to restore.
    if (!timer_.isActive())
        before_ = icon_->icon();
    timer_.start(intervalMs);
}

void CTrayIcon::StopAnimation()
{
    if (!timer_.isActive())
        return;
    timer_.stop();
    icon_->setIcon(before_);
}

} // namespace tarnex::app
