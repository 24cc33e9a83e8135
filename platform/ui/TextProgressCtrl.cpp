/*
 * A progress bar that draws its own text, lies flat or stands upright, and can run a block to and
 * fro. Setters store a value and mostly ask for a redraw; SetPos keeps the position in its bounds,
 * and StepIt and the marquee timer go through it. Painting turns the position into pixels, fills
 * the parts before, in and behind the block, and draws the text over them in two colours.
 */
#include "platform/ui/TextProgressCtrl.h"

#include "platform/ui/Colours.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace tarnex::ui {

namespace {

// The marquee block of every bar runs the same way.
int& MarqueeDirection()
{
    // One value for the whole program: when one bar turns round, the others turn with it.
    static int direction = 1;
    return direction;
}

uint32_t Swap(uint32_t& field, uint32_t value)
{
    const uint32_t old = field;
    field = value;
    return old;
}

} // namespace

CTextProgressCtrl::CTextProgressCtrl(QWidget* parent) : QWidget(parent)
{
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { MarqueeStep(); });
}

int CTextProgressCtrl::SetRange32(int low, int high)
{
    // The old range in one number, the minimum in the low 16 bits and the maximum in the high 16:
    // 0 to 100 gives 6553600. Larger limits are cut to 16 bits here; GetRange gives them whole.
    const int old = int(uint32_t(maximum_) << 16 | uint16_t(minimum_));
    minimum_ = low;
    maximum_ = high;
    Redraw();
    return old;
}

int CTextProgressCtrl::GetRange(bool low, int* minimum, int* maximum) const
{
    if (minimum)
        *minimum = minimum_;
    if (maximum)
        *maximum = maximum_;
    return low ? minimum_ : maximum_;
}

// The highest position SetPos accepts. With a marquee block of 20 percent and a maximum of 100 it
// is 120, at which the block's rear edge has reached the end of the bar.
int CTextProgressCtrl::Top() const
{
    // With the marquee the block may run on until it has left the bar.
    return marquee_ ? int(std::lround((100.0 + blockPercent_) * maximum_ / 100.0)) : maximum_;
}

int CTextProgressCtrl::SetPos(int position)
{
    const int old = position_;
    if (position < minimum_)
        position = minimum_;
    const int top = Top();
    if (position > top)
        position = top;
    position_ = position;
    Redraw();
    return old;
}

int CTextProgressCtrl::SetStep(int step)
{
    const int old = step_;
    step_ = step;
    return old;
}

int CTextProgressCtrl::StepIt()
{
    int p = position_ + step_;
    // Past an end, the step carries on from the other one. In 0 to 100 with step 10, 95 goes to
    // 105 and so to 5; with step -10, 5 goes to -5 and so to 95. SetPos then limits what a step
    // larger than the range leaves outside.
    if (p < minimum_)
        p = maximum_ - (minimum_ - p);
    else if (p > maximum_)
        p = minimum_ + (p - maximum_);
    return SetPos(p);
}

uint32_t CTextProgressCtrl::SetBarColor(uint32_t colour)
{
    const uint32_t old = Swap(barColour_, colour);
    Redraw();
    return old;
}

uint32_t CTextProgressCtrl::SetBkColor(uint32_t colour)
{
    const uint32_t old = Swap(backColour_, colour);
    Redraw();
    return old;
}

uint32_t CTextProgressCtrl::GetBarColor() const
{
    // The default is stored as such and looked up in the palette when asked for, so a bar without
    // its own colour follows a change of palette.
    return barColour_ == kClrDefault ? ToColorref(palette().color(QPalette::Highlight)) : barColour_;
}

uint32_t CTextProgressCtrl::GetBkColor() const
{
    return backColour_ == kClrDefault ? ToColorref(palette().color(QPalette::Button)) : backColour_;
}

uint32_t CTextProgressCtrl::SetTextColor(uint32_t colour) { return Swap(textColour_, colour); }

uint32_t CTextProgressCtrl::SetTextBkColor(uint32_t colour) { return Swap(textBackColour_, colour); }

uint32_t CTextProgressCtrl::GetTextColor() const
{
    return textColour_ == kClrDefault ? ToColorref(palette().color(QPalette::WindowText)) : textColour_;
}

uint32_t CTextProgressCtrl::GetTextBkColor() const
{
    return textBackColour_ == kClrDefault ? ToColorref(palette().color(QPalette::Window)) : textBackColour_;
}

bool CTextProgressCtrl::SetMarquee(bool on, int milliseconds)
{
    // Switching the marquee on or off ends the percentage display; SetShowPercent can turn it on
    // again afterwards.
    showPercent_ = 0;
    marquee_ = on;
    if (on)
        timer_.start(milliseconds);
    else
        timer_.stop();
    Redraw();
    return on;
}

void CTextProgressCtrl::MarqueeStep()
{
    const int p = position_;
    int& direction = MarqueeDirection();
    // The direction turns before the step, so the position does not stay at an end for a tick.
    // With a top of 120, the tick that finds 120 sets 119, and the tick that finds the minimum 0
    // sets 1.
    if (direction == 1 && p >= Top())
        direction = -1;
    else if (direction == -1 && p <= minimum_)
        direction = 1;
    SetPos(p + direction);
}

int CTextProgressCtrl::SetShowPercent(int show)
{
    const int old = showPercent_;
    showPercent_ = show;
    Redraw();
    return old;
}

int CTextProgressCtrl::SetTextAlign(int align)
{
    const int old = textAlign_;
    textAlign_ = align;
    Redraw();
    return old;
}

void CTextProgressCtrl::SetVertical(bool vertical)
{
    vertical_ = vertical;
    // The size hint swaps its long and short side with the direction, so the layout has to ask
    // again.
    updateGeometry();
    Redraw();
}

void CTextProgressCtrl::SetWindowText(const QString& text)
{
    text_ = text;
    Redraw();
}

QString CTextProgressCtrl::DisplayedText() const
{
    if (!showPercent_)
        return text_;
    // Adding 0.5 rounds to the nearest percent: 2 of 3 gives 67, 1 of 3 gives 33. An empty range
    // counts as 0 and avoids the division by zero.
    const double fraction = maximum_ > minimum_ ? double(position_ - minimum_) / (maximum_ - minimum_) : 0.0;
    return QStringLiteral("%1%").arg(int(fraction * 100 + 0.5));
}

QSize CTextProgressCtrl::sizeHint() const
{
    const int h = fontMetrics().height() + 6;
    return vertical_ ? QSize(h, 120) : QSize(200, h);
}

void CTextProgressCtrl::paintEvent(QPaintEvent*)
{
    // An empty or reversed range paints nothing, which also keeps the division below from a zero
    // range.
    if (minimum_ >= maximum_)
        return;
    QPainter painter(this);
    QRect area = rect();
    // A flat sunken edge: dark above and left, light below and right.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
    area.adjust(1, 1, -1, -1);

    const double fraction = double(position_ - minimum_) / (maximum_ - minimum_);
    const int length = vertical_ ? area.height() : area.width();
    const int end = int(fraction * length);
    // The position marks the front of the marquee block, and its rear lies one block length
    // behind. For 0 to 100, a length of 200 and a block of 20 percent, position 10 gives -20 to
    // 20, position 120 gives 200 to 240.
    const int start = marquee_ ? end - int(length * blockPercent_ / 100.0) : 0;
    // The three parts along the bar: before the block, the block (the filled part), after it.
    auto part = [&](int from, int to) {
        // Cuts off what lies outside the bar: a marquee block entering or leaving, or a position
        // left over from an earlier range. In the example above, -20 to 20 is drawn as 0 to 20.
        from = std::clamp(from, 0, length);
        to = std::clamp(to, 0, length);
        // An upright bar fills from the bottom. QRect's bottom is the last pixel inside, hence the
        // 1: with bottom 98, the part 0 to 30 covers the rows 69 to 98.
        if (vertical_)
            return QRect(area.left(), area.bottom() + 1 - to, area.width(), to - from);
        return QRect(area.left() + from, area.top(), to - from, area.height());
    };
    const QRect parts[3] = {part(0, start), part(start, end), part(end, length)};
    const QColor bar = ToQColor(GetBarColor());
    const QColor back = ToQColor(GetBkColor());
    painter.fillRect(parts[0], back);
    painter.fillRect(parts[1], bar);
    painter.fillRect(parts[2], back);

    const QString text = DisplayedText();
    if (text.isEmpty())
        return;
    const QFontMetrics metrics = fontMetrics();
    const int width = metrics.horizontalAdvance(text);
    // The whole text is drawn once for each part that has an area, clipped to it, so a letter on
    // the block's edge changes colour in the middle. On the block it takes the text background
    // colour.
    for (int i = 0; i < 3; ++i) {
        if (parts[i].isEmpty())
            continue;
        painter.save();
        painter.setClipRect(parts[i]);
        painter.setPen(ToQColor(i == 1 ? GetTextBkColor() : GetTextColor()));
        if (vertical_) {
            // Turned by 90 degrees, read from the bottom up.
            const int along = textAlign_ == 0   ? area.bottom() - 3
                              : textAlign_ == 2 ? area.top() + 2 + width
                                                : area.center().y() + width / 2;
            // The origin moves to the start of the text first and then turns, so that x runs up
            // the bar and the text can be drawn at 0, 0. At alignment 2 it starts its own width
            // below the top margin and ends there.
            painter.translate(area.center().x() + metrics.ascent() / 2 - metrics.descent(), along);
            painter.rotate(-90);
            painter.drawText(0, 0, text);
        } else {
            const int x = textAlign_ == 0   ? area.left() + 2
                          : textAlign_ == 2 ? area.right() - width - 3
                                            : area.center().x() - width / 2;
            painter.drawText(QRect(x, area.top(), width + 1, area.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        }
        // Takes back clip and rotation; otherwise the next part's clip rectangle would be read in
        // the turned coordinates.
        painter.restore();
    }
}

} // namespace tarnex::ui
