#include "app/ui/Credits.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::app {

namespace {

constexpr int kLineGap = 6;

int LineHeight(const CCredits::Line& line)
{
    QFont font;
    font.setPointSize(line.PointSize);
    return QFontMetrics(font).height() + kLineGap;
}

int TotalHeight()
{
    int height = 0;
    for (const CCredits::Line& line : CCredits::Lines())
        height += LineHeight(line);
    return height;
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
        int y = height() - credits_.Offset();
        for (const CCredits::Line& line : CCredits::Lines()) {
            const int h = LineHeight(line);
            if (y + h > 0 && y < height()) {
                QFont font = painter.font();
                font.setPointSize(line.PointSize);
                painter.setFont(font);
                painter.setPen(line.Colour);
                painter.drawText(QRect(0, y, width(), h), Qt::AlignHCenter | Qt::AlignTop, line.Text);
            }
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
    static const std::vector<Line> lines{
        {QStringLiteral("Tarnex"), 22, title},
        {QStringLiteral("Sheet-metal laser cutting"), 11, text},
        {QString(), 8, text},
        {QStringLiteral("True-shape nesting"), 13, heading},
        {QStringLiteral("Cell maps, exact outlines, grids and pairs"), 10, text},
        {QString(), 8, text},
        {QStringLiteral("Cutting technology"), 13, heading},
        {QStringLiteral("Leads, tabs, sequences and processes"), 10, text},
        {QString(), 8, text},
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

CCredits::CCredits(QWidget* parent) : CDialogBase(195, QStringLiteral("Credits"), parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddControl(kIdText, new CCreditsArea(*this, this)));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    layout->addWidget(AddButton(ui::kIdOk, ok), 0, Qt::AlignRight);
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start();
}

void CCredits::Tick()
{
    QWidget* area = Control(kIdText);
    ++offset_;
    // Once the last line has left the top, the first rises from the bottom again.
    if (offset_ > TotalHeight() + (area ? area->height() : 0))
        offset_ = 0;
    if (area)
        area->update();
}

void CCredits::OnOK()
{
    timer_.stop();
    CDialogBase::OnOK();
}

void CCredits::OnCancel()
{
    timer_.stop();
    CDialogBase::OnCancel();
}

} // namespace tarnex::app
