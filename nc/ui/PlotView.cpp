#include "nc/ui/PlotView.h"

#include "config/LaserReg.h"
#include "platform/Transform2D.h"
#include "platform/draw/ArcDraw.h"
#include "platform/draw/DrawSurface.h"

#include <QMouseEvent>
#include <QPrinter>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tarnex::nc::ui {
namespace {

// Kinds 1 to 3 and 12, and of the arcs, the counter-clockwise kinds 4, 5, 10 and 11, as bits.
constexpr uint32_t kStraightKinds = 0x100e, kCounterClockwiseKinds = 0xc30;

bool Straight(int kind) { return unsigned(kind) < 32 && ((kStraightKinds >> kind) & 1) != 0; }

} // namespace

void CPlotTip::ShowTip()
{
    ClearLines();
    if (LinesAt)
        for (const QString& line : LinesAt(Anchor()))
            AddLine(line);
    TFXDataTip::ShowTip();
}

CPlotView::CPlotView(CPlotWindowDoc& document, const CLaserReg& settings, QWidget* parent)
    : tarnex::ui::CGraphView(&document, parent), plot_(document), settings_(settings)
{
    // Every paint covers the viewport with the picture: the background filled under it first
    // would be drawn over at once.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    tip_.Create(viewport());
    tip_.SetEnabled(true);
    tip_.LinesAt = [this](QPoint at) { return TipLinesAt(at); };
}

uint32_t CPlotView::GetBackColor() const { return settings_.GetColor(u"NC File Plot", CString(), 2); }

void CPlotView::GetExtents(double& width, double& height, bool) const
{
    width = plot_.Width;
    height = plot_.Height;
}

tarnex::draw::CPen CPlotView::ScreenPen(int kind) const
{
    const bool repositioned = (kind & kMoveRepositioned) != 0;
    const int k = kind & 0xffff;
    const char16_t* item = nullptr;
    if (k == 1)
        item = repositioned ? u"Repositioned Rapid (Head down)" : u"NC Plot Rapid (Head down)";
    else if (k == 12)
        item = repositioned ? u"Repositioned Rapid (Head up)" : u"NC Plot Rapid (Head up)";
    else if (k == 2 || k == 4 || k == 6 || k == 8 || k == 10)
        item = repositioned ? u"Repositioned Contour (Beam on)" : u"NC Plot Contour (Beam on)";
    else
        item = repositioned ? u"Repositioned Contour (Beam off)" : u"NC Plot Contour (Beam off)";
    return {tarnex::draw::PenStyle::Solid, 1, settings_.GetColor(u"NC File Plot", item, 0)};
}

tarnex::draw::CPen CPlotView::PrintedPen(int kind)
{
    const int k = kind & 0xffff;
    const auto style = k == 1    ? tarnex::draw::PenStyle::Dot
                       : k == 12 ? tarnex::draw::PenStyle::Dash
                                 : tarnex::draw::PenStyle::Solid;
    return {style, 1, 0};
}

void CPlotView::OnDraw(tarnex::draw::CDrawSurface& surface)
{
    const CSheetData* sheet = plot_.Plot().GetCurrentSheet();
    if (!sheet)
        return;
    // The sheet the program cuts, under its moves, in the plot's own foreground; a printed page
    // is scaled to the moves alone.
    if (!printing_ && sheet->sheetLength > 0) {
        surface.SelectPen({tarnex::draw::PenStyle::Solid, 1, settings_.GetColor(u"NC File Plot", CString(), 1)});
        surface.MoveToModel(0, 0);
        surface.LineToModel(sheet->sheetLength, 0);
        surface.LineToModel(sheet->sheetLength, sheet->sheetWidth);
        surface.LineToModel(0, sheet->sheetWidth);
        surface.LineToModel(0, 0);
    }
    const auto& moves = sheet->moves;
    // The moves that cross the area being drawn, each from the end of the one before, so that a
    // part of the view shows what a paint of the whole shows there; all of them on paper.
    const QRectF visible = surface.VisibleArea();
    double ax = 0, ay = 0, bx = 0, by = 0;
    if (!visible.isEmpty()) {
        Mapping().ToModel(ToLogical(visible.topLeft()), ax, ay);
        Mapping().ToModel(ToLogical(visible.bottomRight()), bx, by);
    }
    // Two pixels more on each side, for the pen and the rounding to logical units.
    const double pixelsPerInch = PixelsPerUnit() * Mapping().Scale();
    const double pad = pixelsPerInch > 0 ? 2.0 / pixelsPerInch : 0;
    const tarnex::draw::CBox area{std::min(ax, bx) - pad, std::min(ay, by) - pad, std::max(ax, bx) + pad,
                                  std::max(ay, by) + pad};
    // An area that holds the whole sheet, as the first paint's does, needs no index.
    const tarnex::draw::CBox all{sheet->minX, sheet->minY, sheet->maxX, sheet->maxY};
    const bool culled = !printing_ && !visible.isEmpty() && !area.Contains(all);
    if (culled && (indexedSheet_ != sheet || indexedMoves_ != moves.size())) {
        std::vector<tarnex::draw::CBox> boxes;
        boxes.reserve(moves.size());
        double x = sheet->startX, y = sheet->startY;
        for (const auto& move : moves) {
            tarnex::draw::CBox box{std::min(x, double(move->x1)), std::min(y, double(move->y1)),
                                   std::max(x, double(move->x1)), std::max(y, double(move->y1))};
            if (!Straight(move->Kind())) {
                const double r = std::hypot(move->x1 - move->x2, move->y1 - move->y2);
                box = {move->x2 - r, move->y2 - r, move->x2 + r, move->y2 + r};
            }
            boxes.push_back(box);
            x = move->x1, y = move->y1;
        }
        index_.Build(boxes);
        indexedSheet_ = sheet;
        indexedMoves_ = moves.size();
    }
    found_.clear();
    if (culled)
        index_.Query(area, found_);
    // The pens of the kinds met so far, each pen once (a colour is looked up by its item's name),
    // and the pen of each kind kept in a slot of its own: a move's pen is one look-up, where a
    // search among the kinds, or a test of the kind against the last move's, went either way at
    // random from move to move.
    std::vector<tarnex::draw::CPen> pens;
    struct CKindPen {
        int kind = 0;
        int pen = -1;
    };
    std::array<CKindPen, 64> kindPens{};
    const auto slotOf = [](int kind) { return size_t(kind & 31) | ((kind & kMoveRepositioned) != 0 ? 32 : 0); };
    const auto penOf = [&](int kind) {
        CKindPen& slot = kindPens[slotOf(kind)];
        if (slot.kind == kind && slot.pen >= 0)
            return slot.pen;
        const tarnex::draw::CPen pen = printing_ ? PrintedPen(kind) : ScreenPen(kind);
        const auto same = std::find(pens.begin(), pens.end(), pen);
        slot = {kind, int(same - pens.begin())};
        if (same == pens.end())
            pens.push_back(pen);
        return slot.pen;
    };
    // The segment ends of the moves since the last pen or jump, handed to the surface in one run,
    // as each move's own would draw them; the run starts where the surface stands. The first `n`
    // points of the array are the run's, and a line's end always has room after them.
    size_t n = 0;
    if (points_.size() <= kRunPoints)
        points_.resize(2 * kRunPoints);
    const auto flush = [&] {
        if (n > 0)
            surface.LinesTo(points_.data(), n);
        n = 0;
    };
    int lastPen = -1;
    const CTransform2D& t = surface.Transform();
    const tarnex::draw::CDrawnArcs arcs(t);
    // `afterLast`: the move before was the last drawn, and the surface (or the run) stands at its
    // end, which is where this one starts.
    const auto draw = [&](size_t i, bool afterLast) {
        const CMoveBlk& move = *moves[i];
        const int pen = penOf(move.kind);
        if (pen != lastPen) {
            flush();
            surface.SelectPen(pens[size_t(pen)]);
            lastPen = pen;
        }
        const int k = move.Kind();
        if (!afterLast) {
            flush();
            const double x = i == 0 ? double(sheet->startX) : double(moves[i - 1]->x1);
            const double y = i == 0 ? double(sheet->startY) : double(moves[i - 1]->y1);
            surface.MoveToModel(x, y);
        }
        if (n >= kRunPoints)
            flush();
        if (Straight(k)) {
            int32_t x = 0, y = 0;
            t.ApplyRounded(move.x1, move.y1, x, y);
            // Both coordinates in one store: an arc after the line reads its start back whole,
            // which waits long for a point stored a half at a time.
            const uint64_t both = uint64_t(uint32_t(x)) | uint64_t(uint32_t(y)) << 32;
            std::memcpy(static_cast<void*>(&points_[n++]), &both, sizeof both);
        } else {
            const int direction = unsigned(k) < 32 ? int((kCounterClockwiseKinds >> k) & 1) : 0;
            const QPoint from = n > 0 ? points_[n - 1] : surface.CurrentPosition();
            n = arcs.Write(points_, n, from, move.x2, move.y2, move.x1, move.y1, direction);
        }
    };
    if (culled)
        for (const uint32_t i : found_)
            draw(i, false);
    else
        for (size_t i = 0; i < moves.size(); ++i)
            draw(i, i > 0);
    flush();
    // Where a program that stopped with an error had got to: a cross of ten pixels, red on the
    // screen, black on paper.
    const CPlotStop& stop = plot_.Plot().stop;
    if (stop.status != 0 && stop.sheet == plot_.Plot().currentSheet && pixelsPerInch > 0) {
        const double arm = 5.0 / pixelsPerInch;
        surface.SelectPen({tarnex::draw::PenStyle::Solid, 2, printing_ ? 0u : 0x0000ffu});
        surface.MoveToModel(stop.x - arm, stop.y - arm);
        surface.LineToModel(stop.x + arm, stop.y + arm);
        surface.MoveToModel(stop.x - arm, stop.y + arm);
        surface.LineToModel(stop.x + arm, stop.y - arm);
    }
}

QStringList CPlotView::TipLinesAt(QPoint device) const
{
    QStringList lines;
    if (ZoomWindowArmed() || Measuring())
        return lines;
    double x = 0, y = 0;
    ScreenToModel(device, x, y);
    // Two pixels on the screen, in model inches.
    const double pixelsPerInch = PixelsPerUnit() * Mapping().Scale();
    const double tolerance = pixelsPerInch > 0 ? 2.0 / pixelsPerInch : 0;
    CPlotPaneModel pane(const_cast<CPlotWindowDoc&>(plot_).Plot());
    const int index = pane.FindMoveAt(x, y, tolerance);
    if (index < 0)
        return lines;
    for (const CString& line : pane.TipLines(index, InchUnits()))
        lines.append(QString::fromStdU16String(line.Str()));
    return lines;
}

void CPlotView::paintEvent(QPaintEvent* event)
{
    tarnex::ui::CGraphView::paintEvent(event);
    if (AfterFirstPaint)
        QTimer::singleShot(0, this, std::exchange(AfterFirstPaint, {}));
}

void CPlotView::mouseMoveEvent(QMouseEvent* event)
{
    tarnex::ui::CGraphView::mouseMoveEvent(event);
    tip_.HideTip();
    tip_.TrackMouse(event->position().toPoint());
}

} // namespace tarnex::nc::ui
