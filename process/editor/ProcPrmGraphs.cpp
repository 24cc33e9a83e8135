/*
 * Draws the six charts of a process library's sheet onto a surface, reading page and record values
 * and changing none of them. Each chart takes fixed margins off its frame, fills the background,
 * then turns times, percentages or feeds into pixels with y growing downwards, so a higher value
 * has a smaller y. The small helpers at the top do the boxes, axes and paired labels. The surface
 * keeps its pen, font and text colour between calls, so the order of the select calls decides how
 * each later line or text looks.
 */
#include "process/editor/ProcPrmGraphs.h"

#include "config/ConfigData.h"
#include "platform/draw/DrawSurface.h"
#include "process/editor/FabricDpcPages.h"
#include "process/editor/FocusPages.h"
#include "process/editor/PiercePages.h"
#include "process/editor/ProcPrmSheetModel.h"
#include "process/editor/RampPages.h"
#include "process/library/ProcPrmData.h"

#include <cmath>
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

// Sized in pixels, so fixed offsets around the text hold at any display resolution; SmallFont is
// sized in points and is therefore measured where its width matters.
QFont PixelFont(const char* family, int pixels, int weight = QFont::Normal)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// The graphs' rotated "Power" title, reading downwards.
void PowerTitle(CDrawSurface& s, QPoint at)
{
    s.SetFont(PixelFont("Verdana", 12));
    s.SetTextColour(kAxisText);
    s.TextOutDown(at, QStringLiteral("Power"));
}

// Two level labels left of an axis, 4 pixels above their levels; levels 1 to 8 pixels apart move
// the upper label up to 9 pixels and the lower one to 1 pixel above its level. The second label is
// left out when both levels are one.
void PairLabels(CDrawSurface& s, int x, int first, const QString& firstText, int second, const QString& secondText)
{
    // With first at 100 and second at 105 the gap is 5, so the texts go to 91 and 104, 13 pixels
    // apart instead of 5. The two texts never come closer than 9 pixels: a gap of 1 gives 9 after
    // the shift, and a gap of 9 needs none.
    int lift1 = 4, lift2 = 4;
    const int gap = std::abs(first - second);
    if (gap >= 1 && gap <= 8) {
        (first < second ? lift1 : lift2) = 9;
        (first < second ? lift2 : lift1) = 1;
    }
    s.TextOut({x, first - lift1}, firstText);
    if (first != second)
        s.TextOut({x, second - lift2}, secondText);
}

void FillBox(CDrawSurface& s, QPoint a, QPoint b, uint32_t colour)
{
    // The null pen leaves the box without an outline. Both former tools are put back afterwards,
    // so a caller's pen survives a fill.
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

// A graph's frame filled, and its two axes from the origin (x0, y0) in the axis grey, which
// stays the pen.
void FrameAndAxes(CDrawSurface& s, const QRect& frame, int x0, int y0, int w, int h)
{
    FillBox(s, frame.topLeft(), frame.bottomRight(), kChartBack);
    s.SelectPen({draw::PenStyle::Solid, 1, kAxisGrey});
    Line(s, {x0, y0}, {x0, y0 - h});
    Line(s, {x0, y0}, {x0 + w, y0});
}

// "off" and "on" left of the axis at the low and the raised level, each with a tick.
void LevelLabels(CDrawSurface& s, int x0, int level)
{
    // The raised level is 20 pixels above the low one, the same height as the beam and blast
    // boxes, so the two must change together. The grey pen and text colour stay selected, which is
    // why callers draw their trace before this and set their text colour after it.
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
    // A frame of 200 by 120 pixels at 0,0 has bottom() at 119, which gives the origin 25,99, a
    // width of 163 and a height of 95. The margins hold the labels below and left of the axes.
    const int x0 = frame.left() + 25, y0 = frame.bottom() - 20;
    const int w = frame.width() - 37, h = frame.height() - 25;
    FrameAndAxes(s, frame, x0, y0, w, h);
    // Multiplying before dividing puts the last tick exactly on the axis end: with w = 163, i = 10
    // gives 163, where ten steps of 163 / 10 would stop at 160.
    for (int i = 0; i <= 10; ++i)
        Line(s, {x0 + i * w / 10, y0}, {x0 + i * w / 10, y0 + 4});

    const QFont font = SmallFont();
    const QFontMetrics metrics(font);
    s.SetFont(font);
    s.SetTextColour(kAxisText);
    s.TextOut({x0 + w / 2 - 20, y0 + 7}, QStringLiteral("Time (sec.)"));
    s.TextOut({x0 - 2, y0 + 5}, QStringLiteral("0"));
    // The whole axis stands for pierce plus cool time; the blast times are drawn on this same
    // scale.
    const double total = double(page.Time) + page.CoolTime;
    const QString end = QString::asprintf("%3.1f", total);
    s.TextOut({x0 + w - metrics.horizontalAdvance(end) / 2 - 2, y0 + 4}, end);
    // No time, no scale: the axes alone.
    if (total <= 0.001)
        return;
    // Seconds to a pixel column, truncated: with a total of 2.0 and w = 163, 0.5 seconds gives x0
    // + 40.
    const auto at = [&](double seconds) { return x0 + int(seconds / total * w); };

    // The beam: on for the pierce time, then off for the cool time.
    const int yb = y0 - h / 8;
    const int beamEnd = at(page.Time);
    // Starts one pixel right of the axis so that the fill does not paint over it.
    FillBox(s, {x0 + 1, yb - 20}, {beamEnd, yb}, 0xA4A4DC);
    s.SelectPen({draw::PenStyle::Solid, 1, 0x5050C8});
    const QPoint beam[] = {{x0 + 1, yb}, {x0 + 1, yb - 20}, {beamEnd, yb - 20}, {beamEnd, yb}, {x0 + w + 3, yb}};
    s.Polyline(beam, std::size(beam));
    LevelLabels(s, x0, yb);
    const QString beamText = QStringLiteral("Beam");
    const int beamWidth = metrics.horizontalAdvance(beamText);
    s.SetTextColour(0x000080);
    // The name is centred in the pulse when it fits with 10 pixels to spare, else it goes 15
    // pixels right of the pulse, above the low part of the trace.
    const int beamX = beamWidth + 10 <= beamEnd - x0 ? (x0 + beamEnd - beamWidth) / 2 : beamEnd + 15;
    s.TextOut({beamX, yb - 12}, beamText);

    // The air blast: off for its off time, on for its on time.
    const int ya = y0 - h * 5 / 8;
    // The extra pixel keeps the rising edge beside the axis when the off time is zero.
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
    // The name takes the first place wide enough for it: the off time before the blast, then the
    // blast itself, and failing both the stretch to its right.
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
    FrameAndAxes(s, frame, x0, y0, w, h);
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
    PowerTitle(s, {x0 - 10, y0 - 80});
    // No time, no scale: the axes alone.
    if (total <= 0.001)
        return;

    s.SelectPen({draw::PenStyle::Solid, 1, 0x0000FF});
    // Integer arithmetic on a whole percentage: with h = 76, a power of 50 lies 38 pixels above
    // the axis.
    const auto level = [&](int k) { return y0 - int(page.Steps[size_t(k)].power) * h / 100; };
    // Steps[0] supplies the starting power alone; its time is not read. The loop runs up to and
    // including StepCount, so Steps must hold one entry more than StepCount.
    s.MoveTo({x0, level(0)});
    double t = 0;
    int x = x0;
    for (int k = 1; k <= page.StepCount; ++k) {
        // Each column comes from the running sum of times, so rounding errors do not add up from
        // step to step. With w = 160 and a total of 2.0, two steps of 0.5 end at x0 + 40 and x0 +
        // 80, each reached by a sloping line from the power before it.
        t += page.Steps[size_t(k)].time;
        x = x0 + int(w * t / total);
        s.LineTo({x, level(k)});
    }
    // The power falls straight to zero at the end of the last step and stays there to the end of
    // the axis. Without cool time the trace ends at the last step's power.
    if (page.CoolTime > 0) {
        s.LineTo({x, y0});
        s.LineTo({x0 + w, y0});
    }
}

namespace {

// Where a trace's name goes: right of and below its end point when the end lies well left of the
// trace's right end and high enough, else by its start.
QPoint TraceNamePlace(int endX, int endLevel, int startLevel, int rightEnd, int x0, int threshold)
{
    // A level greater than the threshold is lower on the screen, so the name goes above the trace
    // there and below it otherwise. The 45 pixels keep room for the name before the right end.
    if (endX < rightEnd - 45)
        return {endX + 2, endLevel > threshold ? endLevel - 15 : endLevel + 8};
    return {x0 + 5, startLevel > threshold ? startLevel - 20 : startLevel + 15};
}

} // namespace

void DrawTwoPointRampGraph(CDrawSurface& s, const QRect& frame, const CRampRv10Page& page)
{
    const int x0 = frame.left() + 25, y0 = frame.bottom() - 30;
    const int w = frame.width() - 45, h = frame.height() - 38;
    FrameAndAxes(s, frame, x0, y0, w, h);
    for (int i = 0; i <= 10; ++i)
        Line(s, {x0 + i * w / 10, y0}, {x0 + i * w / 10, y0 + 4});
    s.SetFont(SmallFont());
    s.SetTextColour(kAxisText);
    s.TextOut({x0 + 50, y0 + 16}, QStringLiteral("Time (sec.)"));
    s.TextOut({x0 - 2, y0 + 4}, QStringLiteral("0"));

    const double span = double(page.RampTime) + page.HoldTime;
    // No time, no scale: the axes alone.
    if (span <= 0.001)
        return;
    // Pixels per second; the return above keeps the divisor from being zero.
    const double sx = w / span;
    // Duty fills the lower half less 8 pixels, so that 100 percent stays clear of the frequency
    // base line at the middle. With h = 162 the factor is 0.73 and a duty of 50 lies 36 pixels up.
    const double md = (h / 2.0 - 8) / 100.0;
    // Frequency has the upper half, with 2000 as its full height. With h = 162, a frequency of
    // 1000 lies 40 pixels above the middle.
    const double mf = (h / 2.0) / 2000.0;
    const int e = int(page.RampTime * sx);
    // The ramp time is written only when more than 28 pixels lie between its left edge and the
    // axis end, because the total is written there too.
    if (w - e + 5 > 28)
        s.TextOut({x0 + e - 5, y0 + 4}, QString::asprintf("%3.1f", double(page.RampTime)));
    const QString totalText = QString::asprintf("%3.1f", span);
    s.TextOut({x0 + w - 5 - QFontMetrics(SmallFont()).horizontalAdvance(totalText), y0 + 4}, totalText);

    // Draws one quantity completely: a sloping line over the ramp, a flat one over the hold, then
    // the ticks in the trace's own pen, the two values and the name. Duty and frequency differ
    // only in the arguments; each threshold is the middle of the half its trace lies in.
    const auto trace = [&](int startLevel, int endLevel, uint32_t pen, uint32_t text, const QString& startText,
                           const QString& endText, int labelX, const QString& name, int threshold) {
        s.SelectPen({draw::PenStyle::Solid, 1, pen});
        const QPoint points[] = {{x0 + 1, startLevel}, {x0 + 1 + e, endLevel}, {x0 + w, endLevel}};
        s.Polyline(points, std::size(points));
        s.SetTextColour(text);
        Line(s, {x0 - 4, startLevel}, {x0, startLevel});
        Line(s, {x0 - 4, endLevel}, {x0, endLevel});
        PairLabels(s, labelX, startLevel, startText, endLevel, endText);
        s.TextOut(TraceNamePlace(x0 + 1 + e, endLevel, startLevel, x0 + w, x0, threshold), name);
    };
    const int dutyStart = y0 - int(page.StartDuty * md), dutyEnd = y0 - int(page.EndDuty * md);
    trace(dutyStart, dutyEnd, 0xFF0000, 0x600000, QString::asprintf("%3d", int(page.StartDuty)),
          QString::asprintf("%3d", int(page.EndDuty)), x0 - 20, QStringLiteral("Duty Cycle"), y0 - h / 4);
    const int middle = y0 - h / 2;
    const int freqStart = middle - int(page.StartFrequency * mf), freqEnd = middle - int(page.EndFrequency * mf);
    trace(freqStart, freqEnd, 0x008000, 0x006000, QString::asprintf("%4d", int(page.StartFrequency)),
          QString::asprintf("%4d", int(page.EndFrequency)), x0 - 24, QStringLiteral("Frequency"), y0 - 3 * h / 4);

    // Drops from the end of the frequency ramp through the duty half to the time axis, tying both
    // traces to the ramp time.
    s.SelectPen({draw::PenStyle::Dot, 1, 0xBCB4B0});
    Line(s, {x0 + 1 + e, freqEnd}, {x0 + 1 + e, y0});
}

void DrawFocusGraph(CDrawSurface& s, const QRect& frame, const CFocusPage& page, const CProcPrmSheetModel& sheet)
{
    const int x0 = frame.left() + 42, y0 = frame.bottom() - 18;
    const int w = frame.right() - x0 - 8, h = y0 - frame.top() - 10;
    FrameAndAxes(s, frame, x0, y0, w, h);
    for (int i = 0; i <= 10; ++i)
        Line(s, {x0 - 4, y0 - i * h / 10}, {x0, y0 - i * h / 10});
    Line(s, {x0, y0}, {x0, y0 + 4});
    Line(s, {x0 + w, y0}, {x0 + w, y0 + 4});
    s.SetFont(SmallFont());
    s.SetTextColour(kAxisText);
    s.TextOut({x0 - 15, y0 + 5}, QStringLiteral("Near Field"));
    s.TextOut({x0 + w - 30, y0 + 5}, QStringLiteral("Far Field"));

    // View 2 is the pressure and view 0 the pierce focus; any other value shows the cut focus.
    const bool pressure = page.GraphView == 2;
    double bottom = 0, top = 0, nearValue = 0, farValue = 0;
    QString bottomText, topText, nearText, farText, title;
    int labelX = x0 - 31;
    if (pressure) {
        const CProcPrmData& r = sheet.Record();
        // The record's limits are multiplied into the page's pressure unit and rounded to whole
        // numbers, so the axis range agrees with the limits printed beside it: 10 becomes 68.948
        // and then 69 in kilopascals.
        bottom = std::round(r.GetMinGasPressure() * page.Units.P);
        top = std::round(r.GetMaxGasPressure(false) * page.Units.P);
        nearValue = page.Pressure1Near;
        farValue = page.Pressure1Far;
        nearText = QString::asprintf("%4d", int(page.Pressure1Near));
        farText = QString::asprintf("%4d", int(page.Pressure1Far));
        bottomText = QString::asprintf("%3d", int(bottom));
        topText = QString::asprintf("%4d", int(top));
        title =
            QStringLiteral("pressure (%1)").arg(page.Units.IsMetric() ? QStringLiteral("kPa.") : QStringLiteral("PSI"));
        labelX = x0 - 25;
    } else {
        const double f = page.Units.L;
        const int decimals = page.Units.LengthDecimals();
        // The focus range is fixed and symmetric about zero: 0.75 either way in inches, 19.05 in
        // millimetres.
        bottom = -0.75 * f;
        top = 0.75 * f;
        nearValue = page.GraphView == 0 ? page.PierceNear : page.CutNear;
        farValue = page.GraphView == 0 ? page.PierceFar : page.CutFar;
        nearText = QString::asprintf("%.*f", decimals, nearValue);
        farText = QString::asprintf("%.*f", decimals, farValue);
        bottomText = QString::asprintf("%.*f", decimals, bottom);
        topText = QString::asprintf("%.*f", decimals, top);
        title = QStringLiteral("Focus (%1)").arg(page.Units.IsMetric() ? QStringLiteral("mm.") : QStringLiteral("in."));
    }
    const QFont titleFont = PixelFont("Verdana", 12);
    s.SetFont(titleFont);
    s.SetTextColour(kAxisText);
    const int titleLength = QFontMetrics(titleFont).horizontalAdvance(title);
    // The title reads downwards, so starting half its length above the middle of the axis centres
    // it, give or take the 6 pixel shift.
    s.TextOutDown({pressure ? x0 - 25 : x0 - 29, y0 - h / 2 - titleLength / 2 + 6}, title);
    // A range of no height, as a damaged record may give, draws the frame and axes alone.
    if (top - bottom <= 0)
        return;
    // Linear from bottom at y0 to top at y0 - h. With a range of -0.75 to 0.75 and h = 150, a
    // value of 0.25 lies 100 pixels up. The return above keeps the division from meeting a zero
    // range.
    const auto level = [&](double v) { return y0 - int(std::lround((v - bottom) * h / (top - bottom))); };
    const int nearLevel = level(nearValue), farLevel = level(farValue);

    s.SetFont(SmallFont());
    s.SetTextColour(kAxisText);
    // A limit is printed only when both values lie more than 8 pixels from it, since their labels
    // share the same column and would overlap it.
    if (nearLevel < y0 - 8 && farLevel < y0 - 8)
        s.TextOut({pressure ? x0 - 18 : x0 - 31, y0 - 5}, bottomText);
    if (nearLevel > y0 - h + 8 && farLevel > y0 - h + 8)
        s.TextOut({labelX, y0 - h}, topText);
    // The far value is labelled at the left axis although its end of the trace is at the right, so
    // a dotted line carries the level across. With equal levels the trace itself does that.
    if (nearLevel != farLevel) {
        s.SelectPen({draw::PenStyle::Dot, 1, 0xA4A4DC});
        Line(s, {x0 + 1, farLevel}, {x0 + w, farLevel});
    }
    if (!pressure) {
        const int zero = level(0);
        // Zero gets its mark only when neither value label is within 7 pixels of it.
        if (std::abs(zero - nearLevel) > 7 && std::abs(zero - farLevel) > 7) {
            s.SelectPen({draw::PenStyle::Solid, 1, 0x006000});
            Line(s, {x0 - 6, zero}, {x0 + 2, zero});
            s.SetTextColour(0x006000);
            s.TextOut({x0 - 22, zero - 4}, QStringLiteral("0.0"));
        }
    }
    s.SetTextColour(0x000040);
    PairLabels(s, labelX, nearLevel, nearText, farLevel, farText);
    s.SelectPen({draw::PenStyle::Solid, 1, 0x800080});
    Line(s, {x0 + 1, nearLevel}, {x0 + w, farLevel});
}

void DrawDpcGraph(CDrawSurface& s, const QRect& frame, const CProcPrmSheetModel& sheet)
{
    const CProcPrmData& r = sheet.Record();
    // The configuration chooses between two different graphs here; the margins differ as well, and
    // the first graph returns before any of the second is drawn.
    const bool speedFactor = CDynPowerPage::HasFrequencyRows(r.Config());
    const int x0 = frame.left() + (speedFactor ? 30 : 38), y0 = frame.bottom() - 24;
    const int w = frame.width() - (speedFactor ? 38 : 41), h = frame.height() - (speedFactor ? 28 : 30);
    const int right = x0 + w, top = y0 - h;
    FrameAndAxes(s, frame, x0, y0, w, h);
    const QFont small = SmallFont();
    const QFontMetrics metrics(small);
    s.SetFont(small);
    s.SetTextColour(kAxisText);
    const CDynPowerPage& dpc = sheet.DynPower;

    if (speedFactor) {
        s.SelectPen({draw::PenStyle::Dot, 1, kAxisGrey});
        // Only the inner quarter lines are drawn, at 25, 50 and 75 percent.
        for (int i = 1; i < 4; ++i) {
            Line(s, {x0 + i * w / 4, y0}, {x0 + i * w / 4, top});
            Line(s, {x0, y0 - i * h / 4}, {right, y0 - i * h / 4});
        }
        s.TextOut({x0 - 28, top - 5}, QStringLiteral("100 %"));
        s.TextOut({x0 - 20, y0 - 4}, QStringLiteral("0 %"));
        s.TextOut({x0 - 6, y0 + 2}, QStringLiteral("0.0"));
        s.TextOut({right - 8, y0 + 2}, QStringLiteral("1.0"));
        const QString feed = QString::asprintf("%d IPM", int(r.dpcFeedrate));
        s.TextOut({right - metrics.horizontalAdvance(feed), y0 + 12}, feed);
        s.TextOut({x0 + w / 2 - 40, y0 + 2}, QStringLiteral("DPC Speed Factor"));
        s.TextOut({x0 + w / 2 - 46, y0 + 12}, QStringLiteral("(Actual / DPC Feedrate)"));
        PowerTitle(s, {x0 - 14, y0 - h / 2 - 18});
        s.SelectPen({draw::PenStyle::Solid, 1, 0x000080});
        for (int i = 0; i <= 20; ++i) {
            const double sf = i * 0.05;
            // The curve is k * sf / (1 + sf) in percent, with a slightly larger k below 0.5. A
            // factor of 1 gives 2.0 * 1 / 2, which is 100. The added 0.001 keeps sf = 0.5 on the
            // 2.0 side should the product fall a hair short.
            const double k = sf + 0.001 < 0.5 ? 2.1 : 2.0;
            const QPoint p{x0 + int(w * (sf + 0.001)), y0 - int(std::lround(100 * k * sf / (1 + sf)))};
            if (i == 0)
                s.MoveTo(p);
            else
                s.LineTo(p);
        }
        return;
    }

    s.SelectPen({draw::PenStyle::Solid, 1, kAxisGrey});
    for (int i = 1; i <= 10; ++i)
        Line(s, {x0 - 4, y0 - i * h / 10}, {x0, y0 - i * h / 10});
    s.TextOut({x0 - 28, top - 5}, QStringLiteral("100 %"));
    const int minLevel = y0 - int(dpc.MinPower) * h / 100;
    // Above 80 percent the minimum's label would crowd the 100 % label, so it is left out.
    if (dpc.MinPower <= 80)
        s.TextOut({x0 - 28, minLevel - 5}, QString::asprintf("%d %%", int(dpc.MinPower)));
    const bool shortCodes = r.laserCode == 3 || r.laserCode == 12;
    // The column where the burst ends and the feed axis begins. Codes 3 and 12 widen it with the
    // burst length, so 80 gives 15 + 20 = 35 pixels and 0 still gives 15. The other codes use a
    // fixed 35 pixels for a burst time of 0.001 or more. Staying at x0 means no burst, which the
    // test further down relies on.
    int xb = x0;
    if (shortCodes)
        xb = x0 + 15 + int(sheet.Cut.BurstLength / 4);
    else if (sheet.Cut.BurstTime >= 0.001f)
        xb = x0 + 35;
    Line(s, {xb, y0}, {xb, y0 + 4});
    s.TextOut({xb - 2, y0 + 4}, QStringLiteral("0"));
    // The DPC feedrate sits 15 pixels before the axis end, leaving room to show that power stays
    // full beyond it.
    const int feedX = right - 15;
    Line(s, {feedX, y0}, {feedX, y0 + 4});
    const bool layered = sheet.IsLayeredFabric();
    const QString feedName = layered ? QStringLiteral("Feedrate (for 1 stroke)") : QStringLiteral("Feedrate");
    // Kept inside the frame, which a narrow page leaves little room in right of the mark.
    const int nameX = feedX - metrics.horizontalAdvance(feedName) / 2 - (layered ? 25 : 0);
    s.TextOut({std::min(nameX, frame.right() - 2 - metrics.horizontalAdvance(feedName)), y0 + 13}, feedName);
    const QString feedValue = QString::asprintf("%d", int(dpc.Feedrate));
    s.TextOut({feedX - metrics.horizontalAdvance(feedValue) / 2, y0 + 4}, feedValue);

    // Without a burst the power climbs from the minimum at zero feed to full at the DPC feedrate
    // and stays there.
    if (xb == x0) {
        s.SelectPen({draw::PenStyle::Solid, 1, 0x000080});
        const QPoint line[] = {{x0, minLevel}, {feedX, top}, {right, top}};
        s.Polyline(line, std::size(line));
        return;
    }
    FillBox(s, {x0 + 1, top}, {xb, y0}, 0xA4A4DC);
    const QString burst = shortCodes ? QString::asprintf("%d%% pwr. burst", int(sheet.Cut.BurstLength))
                                     : QString::asprintf("%0.2f sec pwr. burst", double(sheet.Cut.BurstTime));
    s.SetFont(small);
    s.SetTextColour(kAxisText);
    s.TextOutDown({xb - 2, top + 4}, burst);
    PowerTitle(s, {x0 - 14, y0 - h / 2 - 18});
    s.SelectPen({draw::PenStyle::Solid, 1, 0x000080});
    // Full power through the burst, a drop to the minimum at the feed's zero mark, then the climb
    // to full at the DPC feedrate.
    const QPoint line[] = {{x0, top}, {xb, top}, {xb, minLevel}, {feedX, top}, {right, top}};
    s.Polyline(line, std::size(line));
}

void DrawPulseGraph(CDrawSurface& s, const QRect& frame, const CPulseData& pulse)
{
    const int left = frame.left() + 3, bottom = frame.bottom() - 6;
    const int w = frame.width() - 6, h = frame.height() - 13;
    const int top = bottom - h, right = left + w;
    FillBox(s, frame.topLeft(), frame.bottomRight(), kChartBack);
    s.SelectPen({draw::PenStyle::Solid, 1, 0x000080});
    // A full duty has no off part, so the pulse is one flat line without edges or marks.
    if (pulse.Duty >= 100) {
        Line(s, {left, top}, {right, top});
        return;
    }
    // Five pixels at each side show the neighbouring periods, so the period itself is w - 10 wide.
    // With w = 110, a duty of 30 is on for 30 pixels and off for 70. A negative duty counts as 0.
    const int on = (w - 10) * std::max(0, pulse.Duty) / 100;
    const QPoint trace[] = {{left, bottom},          {left + 5, bottom},  {left + 5, top},  {left + 5 + on, top},
                            {left + 5 + on, bottom}, {right - 5, bottom}, {right - 5, top}, {right, top}};
    s.Polyline(trace, std::size(trace));

    const QFont label = PixelFont("Arial", 12);
    const QFontMetrics metrics(label);
    s.SetFont(label);
    s.SetTextColour(kAxisGrey);
    const int textY = top + (h - metrics.height()) / 2;
    // "T" with its subscript centred over a part of the period, with dotted guides from the part's
    // ends when the part is wide enough for them.
    const auto mark = [&](int from, int to, const QString& sub, int least, int guides) {
        const int width = to - from;
        if (width < least)
            return;
        // The subscript is drawn at 9 pixels but measured in the 12 pixel font, hence the three
        // quarters of its width.
        const int textWidth = metrics.horizontalAdvance(QStringLiteral("T")) + metrics.horizontalAdvance(sub) * 3 / 4;
        const int x = from + (width - textWidth) / 2;
        s.TextOut({x, textY}, QStringLiteral("T"));
        QFont subFont = PixelFont("Arial", 9);
        s.SetFont(subFont);
        s.TextOut({x + metrics.horizontalAdvance(QStringLiteral("T")), textY + 5}, sub);
        // The next mark starts with its T in the label font, so that font has to be put back.
        s.SetFont(label);
        if (width > guides) {
            s.SelectPen({draw::PenStyle::Dot, 1, kAxisGrey});
            const int y = textY + metrics.height() / 2;
            Line(s, {from + 2, y}, {x - 3, y});
            Line(s, {x + textWidth + 3, y}, {to - 2, y});
        }
    };
    // An on part of 30 pixels passes the 19 needed for its text but not the 38 needed for guides;
    // an off part of 70 gets both.
    mark(left + 5, left + 5 + on, QStringLiteral("on"), 19, 38);
    mark(left + 5 + on, right - 5, QStringLiteral("off"), 25, 40);
}

} // namespace tarnex::process
