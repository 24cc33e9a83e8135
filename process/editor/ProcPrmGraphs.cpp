#include "process/editor/ProcPrmGraphs.h"

#include "platform/draw/DrawSurface.h"
#include "process/editor/PiercePages.h"
#include "process/editor/RampPages.h"

#include <QFont>
#include <QFontMetrics>

namespace tarnex::process {

namespace {

using draw::CBrush;
using draw::CDrawSurface;
using draw::CPen;

constexpr uint32_t kChartBack = 0xCECEEC;
constexpr uint32_t kAxisGrey = 0x808080;
constexpr uint32_t kAxisText = 0x404040;

QFont SmallFont()
{
    QFont font;
    font.setPointSize(7);
    return font;
}

void FillBox(CDrawSurface& s, QPoint a, QPoint b, uint32_t colour)
{
    const CPen pen = s.SelectPen({draw::PenStyle::Null, 1, colour});
    const CBrush brush = s.SelectBrush({draw::BrushStyle::Solid, colour});
    s.Rectangle(a, b);
    s.SelectBrush(brush);
    s.SelectPen(pen);
}

void Line(CDrawSurface& s, QPoint a, QPoint b)
{
    s.MoveTo(a);
    s.LineTo(b);
}

// "off" and "on" left of the axis at the low and the raised level, each with a tick.
void LevelLabels(CDrawSurface& s, int x0, int level)
{
    s.SelectPen({draw::PenStyle::Solid, 1, kAxisGrey});
    s.SetTextColour(kAxisText);
    s.TextOut({x0 - 20, level - 7}, QStringLiteral("off"));
    s.TextOut({x0 - 20, level - 27}, QStringLiteral("on"));
    Line(s, {x0 - 4, level}, {x0, level});
    Line(s, {x0 - 4, level - 20}, {x0, level - 20});
}

} // namespace

void DrawRapidPierceChart(CDrawSurface& s, const QRect& frame, const CRapidPiercePage& page)
{
    const int x0 = frame.left() + 25, y0 = frame.bottom() - 20;
    const int w = frame.width() - 37, h = frame.height() - 25;
    FillBox(s, frame.topLeft(), frame.bottomRight(), kChartBack);

    s.SelectPen({draw::PenStyle::Solid, 1, kAxisGrey});
    Line(s, {x0, y0}, {x0, y0 - h});
    Line(s, {x0, y0}, {x0 + w, y0});
    for (int i = 0; i <= 10; ++i)
        Line(s, {x0 + i * w / 10, y0}, {x0 + i * w / 10, y0 + 4});

    const QFont font = SmallFont();
    const QFontMetrics metrics(font);
    s.SetFont(font);
    s.SetTextColour(kAxisText);
    s.TextOut({x0 + w / 2 - 20, y0 + 7}, QStringLiteral("Time (sec.)"));
    s.TextOut({x0 - 2, y0 + 5}, QStringLiteral("0"));
    const double total = double(page.Time) + page.CoolTime;
    const QString end = QString::asprintf("%3.1f", total);
    s.TextOut({x0 + w - metrics.horizontalAdvance(end) / 2 - 2, y0 + 4}, end);
    // No time, no scale: the axes alone.
    if (total <= 0.001)
        return;
    const auto at = [&](double seconds) { return x0 + int(seconds / total * w); };

    // The beam: on for the pierce time, then off for the cool time.
    const int yb = y0 - h / 8;
    const int beamEnd = at(page.Time);
    FillBox(s, {x0 + 1, yb - 20}, {beamEnd, yb}, 0xA4A4DC);
    s.SelectPen({draw::PenStyle::Solid, 1, 0x5050C8});
    const QPoint beam[] = {{x0 + 1, yb}, {x0 + 1, yb - 20}, {beamEnd, yb - 20}, {beamEnd, yb}, {x0 + w + 3, yb}};
    s.Polyline(beam, std::size(beam));
    LevelLabels(s, x0, yb);
    const QString beamText = QStringLiteral("Beam");
    const int beamWidth = metrics.horizontalAdvance(beamText);
    s.SetTextColour(0x000080);
    const int beamX = beamWidth + 10 <= beamEnd - x0 ? (x0 + beamEnd - beamWidth) / 2 : beamEnd + 15;
    s.TextOut({beamX, yb - 12}, beamText);

    // The air blast: off for its off time, on for its on time.
    const int ya = y0 - h * 5 / 8;
    const int blastFrom = x0 + 1 + int(page.BlastOffTime / total * w);
    const int blastTo = at(double(page.BlastOffTime) + page.BlastOnTime);
    FillBox(s, {blastFrom, ya - 20}, {blastTo, ya}, 0xC0DCC0);
    s.SelectPen({draw::PenStyle::Solid, 1, 0x008000});
    const QPoint blast[] = {{x0 + 1, ya},       {blastFrom, ya}, {blastFrom, ya - 20},
                            {blastTo, ya - 20}, {blastTo, ya},   {x0 + w + 2, ya}};
    s.Polyline(blast, std::size(blast));
    LevelLabels(s, x0, ya);
    const QString blastText = QStringLiteral("Air blast");
    const int blastWidth = metrics.horizontalAdvance(blastText);
    int blastX = blastTo + 15;
    if (blastWidth + 10 <= blastFrom - x0)
        blastX = (x0 + blastFrom - blastWidth) / 2;
    else if (blastWidth + 10 <= blastTo - blastFrom)
        blastX = (blastFrom + blastTo - blastWidth) / 2;
    s.SetTextColour(0x006000);
    s.TextOut({blastX, ya - 12}, blastText);
}

void DrawStepRampGraph(CDrawSurface& s, const QRect& frame, const CRampRv20Page& page)
{
    const int x0 = frame.left() + 30, y0 = frame.bottom() - 18;
    const int w = frame.width() - 41, h = frame.height() - 24;
    FillBox(s, frame.topLeft(), frame.bottomRight(), kChartBack);

    s.SelectPen({draw::PenStyle::Solid, 1, kAxisGrey});
    Line(s, {x0, y0}, {x0, y0 - h});
    Line(s, {x0, y0}, {x0 + w, y0});
    for (int i = 1; i <= 10; ++i)
        Line(s, {x0 - 4, y0 - i * h / 10}, {x0, y0 - i * h / 10});
    Line(s, {x0, y0}, {x0, y0 + 4});
    Line(s, {x0 + w, y0}, {x0 + w, y0 + 4});

    const QFont font = SmallFont();
    s.SetFont(font);
    s.SetTextColour(kAxisText);
    s.TextOut({x0 - 28, y0 - h - 5}, QStringLiteral("100 %"));
    s.TextOut({x0 - 24, y0 - 4}, QStringLiteral("0 %"));
    s.TextOut({x0 - 3, y0 + 5}, QStringLiteral("0"));
    const double total = page.GetTotalTime();
    s.TextOut({x0 + w - 18, y0 + 5}, QString::asprintf("%0.1f", total));
    s.TextOut({x0 + (w - x0) / 2 - 6, y0 + 4}, QStringLiteral("Time (sec.)"));
    // No time, no scale: the axes alone.
    if (total <= 0.001)
        return;

    s.SelectPen({draw::PenStyle::Solid, 1, 0x0000FF});
    const auto level = [&](int k) { return y0 - int(page.Steps[size_t(k)].power) * h / 100; };
    s.MoveTo({x0, level(0)});
    double t = 0;
    int x = x0;
    for (int k = 1; k <= page.StepCount; ++k) {
        t += page.Steps[size_t(k)].time;
        x = x0 + int(w * t / total);
        s.LineTo({x, level(k)});
    }
    if (page.CoolTime > 0) {
        s.LineTo({x, y0});
        s.LineTo({x0 + w, y0});
    }
}

} // namespace tarnex::process
