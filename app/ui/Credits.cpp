/*
 * Scrolls a list of text and picture lines up through a dark area, driven by a timer that starts
 * in the constructor. Each tick raises the shared offset by one pixel and asks the area to
 * repaint; the area holds no position of its own and works out where the lines stand from the
 * dialog's offset. Painting, the total height and the picture check all measure lines with the
 * same function, so they agree on where each line begins.
 */
#include "app/ui/Credits.h"

#include "platform/ui/Icons.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::app {

namespace {

constexpr int kLineGap = 6;

// A picture line takes 64 + 6 = 70 pixels and returns before its point size, 0 in the stock list,
// reaches the font.
int LineHeight(const CCredits::Line& line)
{
    if (line.Picture)
        return CCredits::kPictureSize + kLineGap;
    QFont font;
    font.setPointSize(line.PointSize);
    return QFontMetrics(font).height() + kLineGap;
}

// The area the lines rise through, drawn from the dialog's offset.
class CCreditsArea : public QWidget {
public:
    CCreditsArea(const CCredits& credits, QWidget* parent) : QWidget(parent), credits_(credits)
    {
        setMinimumSize(320, 220);
        setAutoFillBackground(true);
        QPalette dark = palette();
        dark.setColor(QPalette::Window, QColor(24, 32, 44));
        setPalette(dark);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // At offset 0 the first line starts just below the bottom edge; in an area 220 high,
        // offset 100 puts its top at 120.
        int y = height() - credits_.Offset();
        for (const CCredits::Line& line : credits_.Shown()) {
            const int h = LineHeight(line);
            if (y + h > 0 && y < height() && line.Picture) {
                const int size = CCredits::kPictureSize;
                // Drawn to the full size: an icon's own largest picture may be smaller.
                const QPixmap picture = tarnex::ui::Icon(line.Picture).pixmap(QSize(size, size));
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawPixmap(QRect((width() - size) / 2, y, size, size), picture);
            } else if (y + h > 0 && y < height()) {
                QFont font = painter.font();
                font.setPointSize(line.PointSize);
                painter.setFont(font);
                painter.setPen(line.Colour);
                painter.drawText(QRect(0, y, width(), h), Qt::AlignHCenter | Qt::AlignTop, line.Text);
            }
            // Lines outside the area are not drawn but still count here, or those after them would
            // be misplaced.
            y += h;
        }
    }

private:
    const CCredits& credits_;
};

} // namespace

const std::vector<CCredits::Line>& CCredits::Lines()
{
    const QColor title(255, 170, 60), heading(140, 200, 255), text(230, 230, 230);
    // Built on the first call and shared afterwards; each dialog keeps its own copy in lines_.
    static const std::vector<Line> lines{
        {QString(), 0, text, "org.tarnex.Tarnex"},
        {QStringLiteral("Tarnex"), 22, title},
        {QStringLiteral("Sheet-metal laser cutting"), 11, text},
        {QString(), 8, text},
        {QString(), 0, text, "tarnex-new-nest"},
        {QStringLiteral("True-shape nesting"), 13, heading},
        {QStringLiteral("Cell maps, exact outlines, grids and pairs"), 10, text},
        {QString(), 8, text},
        {QStringLiteral("Cutting technology"), 13, heading},
        {QStringLiteral("Leads, tabs, sequences and processes"), 10, text},
        {QString(), 8, text},
        {QString(), 0, text, "tarnex-plot-nc"},
        {QStringLiteral("NC programs"), 13, heading},
        {QStringLiteral("Written, read back, plotted and timed"), 10, text},
        {QString(), 8, text},
        {QStringLiteral("Built on"), 13, heading},
        {QStringLiteral("Qt, pugixml, zlib and minizip, libharu"), 10, text},
        {QStringLiteral("GoogleTest and Google Benchmark"), 10, text},
        {QString(), 8, text},
        {QStringLiteral("Written by the Tarnex developers"), 11, title},
    };
    return lines;
}

CCredits::CCredits(QWidget* parent, std::vector<Line> lines)
    : CDialogBase(195, QStringLiteral("Credits"), parent), lines_(std::move(lines))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddControl(kIdText, new CCreditsArea(*this, this)));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    layout->addWidget(AddButton(ui::kIdOk, ok), 0, Qt::AlignRight);
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start();
}

int CCredits::TotalHeight() const
{
    int height = 0;
    for (const Line& line : lines_)
        height += LineHeight(line);
    return height;
}

void CCredits::Tick()
{
    // The area is looked up by the id it was given in the constructor, and the null checks below
    // let the offset advance without it.
    QWidget* area = Control(kIdText);
    // The line whose top comes into the area with this pixel: a picture must be there to show.
    int top = 0;
    for (const Line& line : lines_) {
        // A line's top equals the offset when it lies exactly at the bottom edge, so each picture
        // is checked once per round. In the stock list the second line is reached at offset 70,
        // after the first picture.
        if (top == offset_ && line.Picture && tarnex::ui::Icon(line.Picture).isNull()) {
            // Stopped before the message, so that no further tick comes while it is up. The return
            // below leaves the offset unchanged.
            timer_.stop();
            Interaction().ShowMessage(
                CString::Formatted(u"The credits' picture \"%s\" is missing.", CString(line.Picture)),
                MessageKind::error);
            return;
        }
        top += LineHeight(line);
    }
    ++offset_;
    // Once the last line has left the top, the first rises from the bottom again.
    if (offset_ > TotalHeight() + (area ? area->height() : 0))
        offset_ = 0;
    if (area)
        area->update();
}

void CCredits::OnOK()
{
    // Stopped before the base class handles the button, so the lines no longer move once the
    // dialog is closing.
    timer_.stop();
    CDialogBase::OnOK();
}

void CCredits::OnCancel()
{
    timer_.stop();
    CDialogBase::OnCancel();
}

} // namespace tarnex::app
