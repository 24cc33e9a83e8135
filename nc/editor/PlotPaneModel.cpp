/*
 * Turns an interpreted plot into the texts and answers a plot window needs. The model keeps
 * nothing but a reference to the document, and ShowSheet is the one place that writes to it. The
 * current sheet, counted from 1, decides what the pane texts, the details, the hit test and the
 * tip refer to, while PageTexts takes its sheet number from the caller. Distances are held in
 * inches and converted only when a text is made. FindMoveAt returns the index that TipLines
 * expects.
 */
#include "nc/editor/PlotPaneModel.h"

#include "nc/interpreter/plot/PlotDoc.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnex::nc {
namespace {

constexpr double kMm = 25.4;

// Projects the point onto the line through a and b, keeps the foot within the segment and measures
// to it. With a at (0, 0), b at (10, 0) and the point at (13, 4), t is 1.3, is held to 1, and the
// distance is 5.
double PointToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // A segment of no length would divide by zero; with t at 0 the distance is simply that to a.
    double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The arc from a to b about c, clockwise or not; a full circle when `full`.
double PointToArc(double px, double py, double ax, double ay, double bx, double by, double cx, double cy,
                  bool clockwise, bool full)
{
    const double r = std::hypot(bx - cx, by - cy);
    const double d = std::abs(std::hypot(px - cx, py - cy) - r);
    if (full)
        return d;
    constexpr double kTurn = 2 * std::numbers::pi;
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by a turn and
    // the angle lies from 0 up to a full turn.
    auto ccw = [&](double from, double to) {
        double s = std::fmod(to - from, kTurn);
        return s < 0 ? s + kTurn : s;
    };
    const double a0 = std::atan2(ay - cy, ax - cx), a1 = std::atan2(by - cy, bx - cx);
    const double ap = std::atan2(py - cy, px - cx);
    // A clockwise sweep is measured backwards, from the point to the start. For a clockwise arc
    // from 90 to 0 degrees, a point at 45 gives 45 against a sweep of 90 and lies within; one at
    // 180 gives 270 and does not.
    const bool within = clockwise ? ccw(ap, a0) <= ccw(a1, a0) : ccw(a0, ap) <= ccw(a0, a1);
    if (within)
        return d;
    // Beside the sweep the circle itself is not drawn, so the nearer of the two ends counts.
    return std::min(std::hypot(px - ax, py - ay), std::hypot(px - bx, py - by));
}

CString Fixed(double value, int decimals) { return CString(FormatFixed(value, decimals)); }

bool Straight(int kind) { return (kind >= 1 && kind <= 3) || kind == 12; }

} // namespace

CString FormatPlotTime(double seconds)
{
    // The upper bound keeps ten times the value well inside the range of long long, which llround
    // needs.
    if (!std::isfinite(seconds) || std::abs(seconds) > 1e15)
        return u"---";
    // Rounded once to the tenth, so that 59.96 s reads 0:01:00.0 and not 0:00:60.0.
    const long long tenths = std::llround(seconds * 10);
    // The parts are taken from the magnitude and the sign is put in front of the whole text.
    // 7384.2 s is 73842 tenths: 2 hours, 3 minutes and 42 tenths, shown as 2:03:04.2.
    const long long whole = std::llabs(tenths);
    const long long hours = whole / 36000, minutes = whole / 600 % 60;
    const double rest = static_cast<double>(whole % 600) / 10.0;
    CString text = CString::Formatted(u"%i:%02i:%04.1f", hours, minutes, rest);
    return tenths < 0 ? CString(u"-") + text : text;
}

CString FormatPlotShare(double time, double total)
{
    if (!std::isfinite(total) || !std::isfinite(time) || !(total > 0.001))
        return u"---";
    // The cast cuts off the fraction, so the added half rounds to the nearest percent: 2 of 3 is
    // 66.67, becomes 67.17 and shows 67.
    return CString::Formatted(u"%i %%", static_cast<int>(time / total * 100 + 0.5));
}

const CSheetData* CPlotPaneModel::Sheet() const { return doc_.GetCurrentSheet(); }

CString CPlotPaneModel::DistanceText(double inches, bool inch) const
{
    if (!std::isfinite(inches))
        return u"---";
    return inch ? CString::Formatted(u"%5.1f", inches) : CString::Formatted(u"%6.0f", inches * kMm);
}

CString CPlotPaneModel::RapidText(bool inch) const
{
    // Without a current sheet the text is empty, which differs from the dashes DistanceText gives
    // for a distance that is not finite.
    const CSheetData* s = Sheet();
    return s ? DistanceText(s->rapidDistance, inch) : CString();
}

CString CPlotPaneModel::ContourText(bool inch) const
{
    const CSheetData* s = Sheet();
    return s ? DistanceText(s->contourDistance, inch) : CString();
}

CString CPlotPaneModel::UnitText(bool inch) { return inch ? u"in." : u"mm."; }

CString CPlotPaneModel::DetailsCaption() const
{
    const CSheetData* s = Sheet();
    return s ? FormatPlotTime(s->totalTime) : CString();
}

CString CPlotPaneModel::SheetNumberText() const { return CString::Formatted(u"%2i", doc_.currentSheet); }

CString CPlotPaneModel::SheetCountText() const
{
    return CString::Formatted(u"%2i", static_cast<int>(doc_.sheets.size()));
}

CString CPlotPaneModel::CutShortText() const
{
    CString text;
    // A program error takes precedence over the move limit, so at most one of the two reasons is
    // given; the missing libraries are added to either or stand alone.
    if (doc_.stop.status != 0)
        text = u"Incomplete: the program stopped with an error; the moves read before it are shown. " + doc_.StopText();
    else if (doc_.cutShort)
        text = CString::Formatted(u"Incomplete: the plot stopped after %i moves; distances and times are short.",
                                  kMaxPlottedMoves);
    const CString missing = doc_.MissingLibrariesText();
    if (!missing.IsEmpty())
        text += (text.IsEmpty() ? CString() : CString(u" ")) + missing;
    return text;
}

bool CPlotPaneModel::CanPage() const { return doc_.sheets.size() > 1; }

void CPlotPaneModel::ShowSheet(int number)
{
    const int count = static_cast<int>(doc_.sheets.size());
    // The wrap below divides by the count, so an empty document has to leave here.
    if (count == 0)
        return;
    // With three sheets, 4 gives 3 % 3 + 1, the first sheet, and 0 gives 2 % 3 + 1, the third.
    // Only one count is added, so `number` must not be below 1 minus the count.
    doc_.currentSheet = (number - 1 + count) % count + 1;
    const CSheetData& s = *doc_.sheets[static_cast<size_t>(doc_.currentSheet - 1)];
    // The document's extents are copies of the sheet's. CPlotWindowDoc::TakeExtents reads them
    // from here, so it has to run after a page change to follow it.
    doc_.minX = s.minX, doc_.maxX = s.maxX, doc_.minY = s.minY, doc_.maxY = s.maxY;
    doc_.width = std::abs(s.maxX - s.minX);
    doc_.height = std::abs(s.maxY - s.minY);
    doc_.size = std::max(doc_.width, doc_.height);
}

void CPlotPaneModel::Next()
{
    // A current sheet of 0 means that none is selected, and paging does not select one.
    if (doc_.currentSheet > 0)
        ShowSheet(doc_.currentSheet + 1);
}

void CPlotPaneModel::Prev()
{
    if (doc_.currentSheet > 0)
        ShowSheet(doc_.currentSheet - 1);
}

std::vector<CPlotDetailRow> CPlotPaneModel::DetailRows() const
{
    struct Row {
        const char16_t* label;
        int time, share;
        RunTimeCategory category;
    };
    // The ids of the two columns run in opposite directions: the time fields rise from 7108 to
    // 7119 while the share fields fall from 7131 to 7120.
    static constexpr Row kRows[] = {
        {u"Rapid moves (G0):", 7108, 7131, RunTimeCategory::Rapid},
        {u"Normal moves (G1, G2, G3):", 7109, 7130, RunTimeCategory::Normal},
        {u"Smart rapid moves:", 7110, 7129, RunTimeCategory::SmartRapid},
        {u"Pierce times:", 7111, 7128, RunTimeCategory::Pierce},
        {u"Z Axis Standoff changes:", 7112, 7127, RunTimeCategory::Standoff},
        {u"Focus changes:", 7113, 7126, RunTimeCategory::Focus},
        {u"Beam size changes:", 7114, 7125, RunTimeCategory::BeamSize},
        {u"Assist gas:", 7115, 7124, RunTimeCategory::AssistGas},
        {u"Shutter open:", 7116, 7123, RunTimeCategory::Shutter},
        {u"Z Axis moves:", 7117, 7122, RunTimeCategory::ZAxis},
        {u"Dwells:", 7118, 7121, RunTimeCategory::Dwell},
        {u"Other:", 7119, 7120, RunTimeCategory::Other},
    };
    std::vector<CPlotDetailRow> rows;
    const CSheetData* s = Sheet();
    if (!s)
        return rows;
    for (const Row& r : kRows) {
        const double t = s->Time(r.category);
        rows.push_back({r.label, r.time, r.share, FormatPlotTime(t), FormatPlotShare(t, s->totalTime)});
    }
    // The total is compared with itself, so it reads 100 %, or dashes when it is too small to
    // divide by.
    rows.push_back({u"Total:", 7133, 7132, FormatPlotTime(s->totalTime), FormatPlotShare(s->totalTime, s->totalTime)});
    return rows;
}

void CPlotPaneModel::MoveStart(int index, double& x, double& y) const
{
    const CSheetData* s = Sheet();
    x = s ? s->startX : 0, y = s ? s->startY : 0;
    // A move stores its end but not its start, so the start is the end of the move before it. Move
    // 0 starts where the sheet starts, and without a sheet the result is the origin.
    if (s && index > 0 && index <= static_cast<int>(s->moves.size())) {
        const CMoveBlk& prev = *s->moves[static_cast<size_t>(index - 1)];
        x = prev.x1, y = prev.y1;
    }
}

int CPlotPaneModel::FindMoveAt(double x, double y, double tolerance) const
{
    const CSheetData* s = Sheet();
    if (!s)
        return -1;
    int best = -1;
    double bestDistance = 0;
    // The start of each move is carried along the loop, which spares a lookup and gives the same
    // points as MoveStart.
    double sx = s->startX, sy = s->startY;
    for (size_t i = 0; i < s->moves.size(); ++i) {
        const CMoveBlk& m = *s->moves[i];
        const int kind = m.Kind();
        // Kinds 6 to 9 run clockwise and 8 to 11 are full circles, so 8 and 9 are both. A kind
        // that is neither straight nor in these ranges is measured as a counterclockwise part arc.
        const double d = Straight(kind) ? PointToSegment(x, y, sx, sy, m.x1, m.y1)
                                        : PointToArc(x, y, sx, sy, m.x1, m.y1, m.x2, m.y2, kind >= 6 && kind <= 9,
                                                     kind >= 8 && kind <= 11);
        if (best < 0 || d <= bestDistance)
            best = static_cast<int>(i), bestDistance = d;
        sx = m.x1, sy = m.y1;
    }
    // A sheet without moves leaves `best` at -1; a distance equal to the tolerance still counts.
    return best >= 0 && bestDistance <= tolerance ? best : -1;
}

std::vector<CString> CPlotPaneModel::TipLines(int index, bool inch) const
{
    std::vector<CString> lines;
    const CSheetData* s = Sheet();
    if (!s || index < 0 || index >= static_cast<int>(s->moves.size()))
        return lines;
    const CMoveBlk& m = *s->moves[static_cast<size_t>(index)];
    const int kind = m.Kind();
    const double f = inch ? 1.0 : kMm;
    const int dec = inch ? 3 : 2;
    double sx = 0, sy = 0;
    MoveStart(index, sx, sy);
    // For an arc x2 and y2 hold the centre, so this is the distance from its end to its centre;
    // only the arc lines below use it.
    const double radius = std::hypot(m.x1 - m.x2, m.y1 - m.y2) * f;
    if (kind == 1 || kind == 12)
        lines.push_back(u"G00");
    else if (kind == 2 || kind == 3)
        lines.push_back(u"G01");
    else if (kind >= 6 && kind <= 9)
        lines.push_back(CString(u"G02 (radius ") + Fixed(radius, dec) + u")");
    else
        lines.push_back(CString(u"G03 (radius ") + Fixed(radius, dec) + u")");
    lines.push_back(CString(u"Start: ") + Fixed(sx * f, dec) + u", " + Fixed(sy * f, dec));
    lines.push_back(CString(u"End: ") + Fixed(m.x1 * f, dec) + u", " + Fixed(m.y1 * f, dec));
    // Times, feeds and the Ta and Ts values exist only on extended moves. For other moves, or a
    // document without motion details, the tip ends after the geometry.
    const auto* ex = dynamic_cast<const CMoveBlkEx*>(&m);
    if (!doc_.motionDetails || !ex)
        return lines;
    lines.push_back(CString(u"Move length: ") + Fixed(ex->moveLength * f, dec));
    lines.push_back(CString::Formatted(u"Move time: %0.3f sec.", ex->moveTime));
    if (kind == 1 || kind == 12) {
        lines.push_back(CString::Formatted(u"Beginning Ta:%hi Ts:%hi", ex->endTa, ex->endTs));
        lines.push_back(CString::Formatted(u"Ending Ta:%hi Ts:%hi", ex->endTa, ex->endTs));
        return lines;
    }
    const double feedFactor = inch ? 1.0 : kMm;
    lines.push_back(CString::Formatted(u"Feedrate Prog:%i   Act:%i",
                                       static_cast<int>(std::lround(ex->programmedFeed * feedFactor)),
                                       static_cast<int>(std::lround(ex->actualFeed * feedFactor))));
    // Bit 1 of the flags stars the beginning values and bit 2 the ending ones.
    lines.push_back(CString::Formatted(u"Beginning Ta:%hi Ts:%hi", ex->startTa, ex->startTs) +
                    CString((ex->flags & 1) ? u" *" : u""));
    lines.push_back(CString::Formatted(u"Ending Ta:%hi Ts:%hi", ex->endTa, ex->endTs) +
                    CString((ex->flags & 2) ? u" *" : u""));
    return lines;
}

std::vector<CPlotPageText> CPlotPaneModel::PageTexts(int number, bool inch, const CString& configuration,
                                                     const std::vector<CString>& keys, const CString& printedAt,
                                                     const PlotLibraryDetail& libraryDetail) const
{
    std::vector<CPlotPageText> texts;
    if (number < 1 || number > static_cast<int>(doc_.sheets.size()))
        return texts;
    const CSheetData& s = *doc_.sheets[static_cast<size_t>(number - 1)];
    auto distance = [&](double inches) {
        return inch ? CString::Formatted(u"%5.1f in.", inches) : CString::Formatted(u"%6.0f mm.", inches * kMm);
    };
    // Converting a value that is not finite to int is undefined, so it counts as 0 here and the
    // text below shows dashes instead. A total of 125.5 s gives 2 min. and 5.5 sec.
    const double total = std::isfinite(s.totalTime) ? s.totalTime : 0;
    const int minutes = static_cast<int>(total / 60);
    texts.push_back({-1, 0, doc_.title});
    texts.push_back({0, 1, u"Rapid Distance:"});
    texts.push_back({1, 1, distance(s.rapidDistance)});
    texts.push_back({2, 1, u"Estimated Run Time:"});
    texts.push_back({3, 1,
                     std::isfinite(s.totalTime)
                         ? CString::Formatted(u"%2i min. %4.1f sec.", minutes, total - minutes * 60.0)
                         : CString(u"---")});
    texts.push_back({2, 2, CString::Formatted(u"Sheet:  %3d of %3d", number, static_cast<int>(doc_.sheets.size()))});
    texts.push_back({0, 2, u"Contouring Distance:"});
    texts.push_back({1, 2, distance(s.contourDistance)});
    texts.push_back({0, 3, u"Number Pierces:"});
    texts.push_back(
        {1, 3,
         CString::Formatted(u"%i (%i-regular  %i-rapid)", s.pierces, s.pierces - s.rapidPierces, s.rapidPierces)});
    texts.push_back({2, 3, CString::Formatted(u"Configuration: %s", configuration)});
    int line = 4;
    if (const CString incomplete = CutShortText(); !incomplete.IsEmpty())
        texts.push_back({0, line++, incomplete});
    if (!s.libraries.empty()) {
        // The heading does not advance the line: it stands in column 0 beside the first library in
        // column 1.
        texts.push_back({0, line, u"Process Libraries:"});
        for (const CString& library : s.libraries) {
            texts.push_back({1, line++, library});
            const CString detail = libraryDetail ? libraryDetail(library, s, inch) : CString();
            if (!detail.IsEmpty())
                texts.push_back({1, line++, detail});
        }
    }
    for (size_t i = 0; i < s.setupTexts.size(); ++i) {
        // An empty text takes no line on the page, but the index still counts it, so that each
        // later text keeps its own caption.
        if (s.setupTexts[i].empty())
            continue;
        const CString key = i < keys.size() ? keys[i] : CString();
        texts.push_back({0, line++, key + CString(s.setupTexts[i])});
    }
    texts.push_back({0, -1, printedAt});
    const double f = inch ? 1.0 : kMm;
    texts.push_back(
        {2, -1,
         inch ? CString::Formatted(u"X Dim:%3.3f in.  Y Dim:%3.3f in.", (s.maxX - s.minX) * f, (s.maxY - s.minY) * f)
              : CString::Formatted(u"X Dim:%4.2f mm.  Y Dim:%4.2f mm.", (s.maxX - s.minX) * f, (s.maxY - s.minY) * f)});
    return texts;
}

} // namespace tarnex::nc
