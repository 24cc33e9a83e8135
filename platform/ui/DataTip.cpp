#include "platform/ui/DataTip.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>

namespace tarnex::ui {

namespace {

// Any key takes the shown tip away and still goes where it was going.
class CTipKeyFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            if (TFXDataTip* tip = TFXDataTip::Current())
                tip->HideTip();
        return QObject::eventFilter(watched, event);
    }
};

struct SharedTipState {
    QPointer<TFXDataTip> current;
    int living = 0;
    CTipKeyFilter* keyFilter = nullptr;
};

SharedTipState& Shared()
{
    static SharedTipState state;
    return state;
}

// All tips draw in one font, taken from the program's font when the first tip asks.
const QFont& TipFont()
{
    static const QFont font = QApplication::font();
    return font;
}

// The space between the lines and the tip's edge, on each side.
constexpr int kMarginX = 4;
constexpr int kMarginY = 2;
// The first line starts this far below the top of the tip's inside.
constexpr int kFirstLineY = 1;
constexpr int kBorder = 1;

} // namespace

TFXDataTip::TFXDataTip()
{
    showTimer_.setSingleShot(true);
    hideTimer_.setSingleShot(true);
    QObject::connect(&showTimer_, &QTimer::timeout, this, [this] { OnShowTimer(); });
    QObject::connect(&hideTimer_, &QTimer::timeout, this, [this] { HideTip(); });
    SharedTipState& shared = Shared();
    if (shared.living++ == 0 && QCoreApplication::instance()) {
        shared.keyFilter = new CTipKeyFilter;
        QCoreApplication::instance()->installEventFilter(shared.keyFilter);
    }
}

TFXDataTip::~TFXDataTip()
{
    HideTip();
    SharedTipState& shared = Shared();
    if (--shared.living == 0 && shared.keyFilter) {
        delete shared.keyFilter;
        shared.keyFilter = nullptr;
    }
}

bool TFXDataTip::Create(QWidget* owner)
{
    if (!owner)
        return created_ = false;
    owner_ = owner;
    // A window of its own, owned by the view: it never takes the focus or activates.
    setParent(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setFont(TipFont());
    resize(10, 10);
    return created_ = true;
}

TFXDataTip* TFXDataTip::Current() { return Shared().current.data(); }

bool TFXDataTip::IsShown() const { return Shared().current == this; }

void TFXDataTip::ClearLines() { lines_.clear(); }

void TFXDataTip::TrackMouse(const QPoint& point)
{
    if (!enabled_ || !owner_)
        return;
    const QPoint cursor = QCursor::pos();
    // Without the mouse captured by the tip the moves arrive here.
    if (IsShown() && !NearHoverStart(cursor))
        HideTip();
    if (!owner_->rect().contains(point))
        return;
    anchor_ = owner_->mapToGlobal(point);
    hoverStart_ = cursor;
    showTimer_.start(kShowDelayMs);
}

bool TFXDataTip::NearHoverStart(const QPoint& global) const
{
    return std::abs(global.x() - hoverStart_.x()) <= tolerance_.width() &&
           std::abs(global.y() - hoverStart_.y()) <= tolerance_.height();
}

void TFXDataTip::OnShowTimer()
{
    showTimer_.stop();
    if (NearHoverStart(QCursor::pos()))
        ShowTip();
}

void TFXDataTip::ShowTip()
{
    if (!created_)
        return;
    if (TFXDataTip* other = Current(); other && other != this)
        other->HideTip();
    if (lines_.isEmpty())
        return;
    const QFontMetrics metrics(TipFont());
    int width = 0;
    for (const QString& line : lines_)
        width = std::max(width, metrics.horizontalAdvance(line));
    const int height = metrics.height() * int(lines_.size());
    QRect rect(anchor_, QSize(width, height));
    rect.adjust(-kMarginX, -kMarginY, kMarginX, kMarginY);
    const QScreen* screen = QGuiApplication::screenAt(anchor_);
    if (!screen && owner_)
        screen = owner_->screen();
    // Too far right, it opens to the left of the cursor instead.
    if (screen && rect.right() > screen->geometry().right())
        rect.translate(-rect.width(), 0);
    setGeometry(rect);
    show();
    raise();
    grabMouse();
    Shared().current = this;
}

void TFXDataTip::HideTip()
{
    showTimer_.stop();
    hideTimer_.stop();
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    hide();
    if (IsShown())
        Shared().current = nullptr;
}

void TFXDataTip::paintEvent(QPaintEvent* event)
{
    (void)event;
    // The system's tip colours, as the program's other tips have them.
    const QPalette colours = QToolTip::palette();
    QPainter painter(this);
    painter.fillRect(rect(), colours.color(QPalette::ToolTipBase));
    painter.setPen(colours.color(QPalette::ToolTipText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(TipFont());
    const int lineHeight = QFontMetrics(TipFont()).height();
    const int inside = width() - 2 * kBorder;
    int y = kBorder + kFirstLineY;
    for (const QString& line : lines_) {
        painter.drawText(QRect(kBorder, y, inside, lineHeight), Qt::AlignHCenter | Qt::AlignTop, line);
        y += lineHeight;
    }
}

void TFXDataTip::mouseMoveEvent(QMouseEvent* event)
{
    if (IsShown() && !NearHoverStart(event->globalPosition().toPoint()))
        HideTip();
}

void TFXDataTip::mousePressEvent(QMouseEvent* event) { PassClickOn(event); }

void TFXDataTip::mouseReleaseEvent(QMouseEvent* event) { PassClickOn(event); }

void TFXDataTip::mouseDoubleClickEvent(QMouseEvent* event) { PassClickOn(event); }

void TFXDataTip::PassClickOn(QMouseEvent* event)
{
    if (owner_) {
        const QPointF global = event->globalPosition();
        QCoreApplication::postEvent(owner_, new QMouseEvent(event->type(), owner_->mapFromGlobal(global), global,
                                                            event->button(), event->buttons(), event->modifiers()));
    }
    // The tip stays for a second click, so a double click reaches the view whole.
    if (!hideTimer_.isActive())
        hideTimer_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval() + kHideAfterClickMs);
}

} // namespace tarnex::ui
