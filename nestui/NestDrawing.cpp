/*
 * Draws a nest layout, its sheet, parts, cutoffs and labels, onto a drawing surface at one scale
 * and origin. SetPlacement comes first, then SetCullRect, whose result depends on the scale; after
 * that OnDraw or DrawSequence may run. Style 0 draws lines, gathered by pen over the whole layout,
 * and the other styles fill the parts one after another. Parts with the same angle and mirroring
 * share one flattened picture, kept in a cache and shifted to each place, and the cache is emptied
 * when the scale changes.
 */
#include "nestui/NestDrawing.h"

#include "common/Grain.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "nestui/SequenceAnimation.h"
#include "part/Part.h"
#include "part/PartConstants.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "part/Vector.h"

#include <QFont>

#include <algorithm>
#include <cmath>

namespace tarnex::nestui {

using draw::BrushStyle;
using draw::CBrush;
using draw::CDrawSurface;
using draw::CPen;
using draw::PenStyle;

namespace {

// The x of the reposition line, in inches, when the configuration gives no positive index.
constexpr double kDefaultRepositionX = 72.0;

// Puts the surface's pen, brush and transform back when it goes.
class CSurfaceState {
public:
    // Just the pen, brush and transform are kept. Code that changes the antialiasing has to put it
    // back itself, and font and text colour stay as the last label set them.
    explicit CSurfaceState(CDrawSurface& dc) : dc_(dc), pen_(dc.Pen()), brush_(dc.Brush()), t_(dc.Transform()) {}
    ~CSurfaceState()
    {
        dc_.SelectPen(pen_);
        dc_.SelectBrush(brush_);
        dc_.SetTransform(t_);
    }
    // A copy would restore the surface a second time, at some later moment, so copying is ruled
    // out.
    CSurfaceState(const CSurfaceState&) = delete;
    CSurfaceState& operator=(const CSurfaceState&) = delete;

private:
    CDrawSurface& dc_;
    CPen pen_;
    CBrush brush_;
    CTransform2D t_;
};

// Keeps the painter set for the labels drawn between the parts while it lives.
class CLabelsKept {
public:
    // Each BeginTexts is matched by the EndTexts of the destructor, also when the drawing between
    // them is left early.
    explicit CLabelsKept(CDrawSurface& dc) : dc_(dc) { dc_.BeginTexts(); }
    ~CLabelsKept() { dc_.EndTexts(); }
    CLabelsKept(const CLabelsKept&) = delete;
    CLabelsKept& operator=(const CLabelsKept&) = delete;

private:
    CDrawSurface& dc_;
};

void DrawFeature(CDrawSurface& dc, const CPartFeature& f, const CTransform2D& t, const CPen& pen,
                 const tarnex::part::CPartServices& services)
{
    dc.SelectPen(pen);
    // The transform is set on the surface and also handed to the feature, and the two must be the
    // same.
    dc.SetTransform(t);
    f.Draw(dc, t, services);
}

} // namespace

CNestPens CNestPens::FromSettings(const CLaserReg* settings)
{
    const CLaserReg fallback;
    // Null settings fall back to a default-made record, so the pens are complete either way. The
    // record ends with this function, so colours are copied out of it and no reference is kept.
    const CLaserReg& s = settings ? *settings : fallback;
    auto nests = [&](const char16_t* sub) { return s.GetColor(u"Nests", sub, 0); };
    auto solid = [](uint32_t c) { return CPen{PenStyle::Solid, 1, c}; };
    CNestPens p;
    p.Background = s.GetColor(u"Nests", CString(), 2);
    p.PartOutline = solid(s.GetColor(u"Nests", CString(), 1));
    p.PartFeature = solid(nests(u"Nest Feature"));
    p.SheetCutoff = solid(nests(u"Nest Sheet Cutoff"));
    p.RapidMove = solid(nests(u"Nest Rapid Move"));
    // Erasing is drawing again in the background colour, so the background has to be read before
    // this line.
    p.Erase = solid(p.Background);
    p.EditSelection = solid(nests(u"Nest Edit Selection"));
    p.CommonCut = solid(nests(u"Nest Common"));
    p.DraggingColour = nests(u"Nest Edit Dragging");
    p.SheetVoid = solid(nests(u"Nest Sheet Void"));
    p.SheetOutline = solid(nests(u"Nest Sheet Outline"));
    p.Preprocessed = CPen{PenStyle::Dot, 1, s.GetColor(u"Part - Sequence", u"Preprocessed Cut", 0)};
    p.Ignored = solid(draw::Rgb(255, 128, 255));
    p.SecondOutline = solid(nests(u"Nest 2nd Pos Outline"));
    p.SecondFeature = solid(nests(u"Nest 2nd Pos Feature"));
    p.SplitOutline = solid(nests(u"Nest Split Outline"));
    p.SplitFeature = solid(nests(u"Nest Split Feature"));
    p.TextColour = nests(u"Nest Text");
    // Each process has a solid and a dotted pen of one colour, twelve places apart: "Process Type
    // 1" fills places 0 and 12, "Process Type 12" places 11 and 23.
    for (int i = 0; i < 12; ++i) {
        const uint32_t c = s.GetColor(u"Part - Process", CString::Formatted(u"Process Type %i", i + 1), 0);
        p.Process[size_t(i)] = CPen{PenStyle::Solid, 1, c};
        p.Process[size_t(i + 12)] = CPen{PenStyle::Dot, 1, c};
    }
    return p;
}

CNestDrawing::CNestDrawing(const CNest& nest, const CNestPens& pens, CNestDrawOptions options)
    : nest_(nest), pens_(pens), options_(options)
{}

void CNestDrawing::SetPlacement(double scale, double originX, double originY)
{
    // The flattened lines hold for one scale: arcs take more chords the larger they are drawn.
    if (scale != scale_) {
        // The cache keys do not hold the scale, so old entries would otherwise be found again and
        // drawn at the wrong size. A move of the origin alone keeps them, because they are stored
        // relative to the part's own origin.
        lines_.clear();
        shaded_.clear();
    }
    scale_ = scale;
    originX_ = originX;
    originY_ = originY;
}

CTransform2D CNestDrawing::Place(double x, double y, double angle, int mirror) const
{
    CTransform2D t;
    // The offset is given in inches from the drawing's origin: with the origin at 5, a part at 12
    // passes 7. An x and y of 0 with no turn gives the placement of the sheet itself.
    t.Set(scale_, x - originX_, y - originY_, angle, mirror);
    return t;
}

CInstanceBox CNestDrawing::InstanceBox(const CPartInstance& i)
{
    // The box starts at XLoc and YLoc, its lower corner, which is not the point XMatrix and
    // YMatrix that the part's geometry is placed by.
    return {i.XLoc, i.YLoc, i.XLoc + i.Length, i.YLoc + i.Height};
}

void CNestDrawing::SetCullRect(const QRect& logical)
{
    // With y up a rectangle made from its top-left and bottom-right corners is upside down.
    const QRect r = logical.normalized();
    if (r.isEmpty() || scale_ <= 0) {
        // A minimum above the maximum marks the rectangle as not set, and Culled then asks the
        // surface instead.
        cull_ = {1, 1, 0, 0};
        return;
    }
    // The margin is a number of drawing units, so it is divided by the scale to become inches.
    const double margin = kBoxMargin / scale_;
    // Qt's right and bottom name the last unit inside the rectangle, hence the added 1: at scale
    // 10 and origin 0, a left of 100 and a width of 50 give a right of 149 and span 10 to 15
    // inches before the margin.
    cull_ = {r.left() / scale_ + originX_ - margin, r.top() / scale_ + originY_ - margin,
             (r.right() + 1) / scale_ + originX_ + margin, (r.bottom() + 1) / scale_ + originY_ + margin};
}

QRect CNestDrawing::LogicalBox(const CPartInstance& instance) const
{
    const CInstanceBox b = InstanceBox(instance);
    // Rounded down here and up for the far corner, so the whole box lies inside the result however
    // the fractions fall.
    const int x0 = int(std::floor((b.MinX - originX_) * scale_)) - kBoxMargin;
    const int y0 = int(std::floor((b.MinY - originY_) * scale_)) - kBoxMargin;
    const int x1 = int(std::ceil((b.MaxX - originX_) * scale_)) + kBoxMargin;
    const int y1 = int(std::ceil((b.MaxY - originY_) * scale_)) + kBoxMargin;
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

void CNestDrawing::OnDraw(CDrawSurface& dc, const CNestLayout* layout) const
{
    if (!nest_.NestValid || !layout)
        return;
    DrawLayout(dc, *layout);
    // Drawn after the parts, so that the common cuts lie over the outlines they replace in the
    // picture.
    DrawCommonEdges(dc, *layout);
}

void CNestDrawing::DrawSelected(CDrawSurface& dc, const CNestLayout& layout) const
{
    if (!nest_.NestValid || selection_.empty())
        return;
    ForEachShown(layout, [&](const CPart& part, const CPartInstance& instance, uint32_t colour, int number) {
        // Instances outside the visible area are still skipped, since the draw is not forced.
        if (selection_.count(&instance))
            DrawInstance(dc, part, instance, colour, false, false, number);
    });
}

template <class Visit> void CNestDrawing::ForEachShown(const CNestLayout& layout, Visit&& visit) const
{
    int number = 0;
    for (const CInstanceList* list : layout.InstanceLists) {
        // Numbers count the lists from 1, so the instances of one list share a number; 0 is left
        // free to mean no label.
        ++number;
        const CPart* part = nest_.FindPart(list->Part);
        // The lists after a part that is not loaded are not drawn either.
        if (!part)
            return;
        const uint32_t colour = DisplayColorForId(list->ID);
        // The test for an empty set saves a lookup for each instance in the usual case of nothing
        // hidden.
        for (const CPartInstance* instance : list->Instances)
            if (hidden_.empty() || !hidden_.count(instance))
                visit(*part, *instance, colour, number);
    }
}

void CNestDrawing::DrawLayout(CDrawSurface& dc, const CNestLayout& layout) const
{
    const CSheetEntry* sheet = nest_.FindSheetEntry(layout.Sheet);
    if (!sheet)
        return;
    // The table lines and the mark go down before the sheet, whose fill may cover them in the
    // shaded styles.
    if (layout.Reposition) {
        DrawTableLines(dc);
        DrawRepositionMark(dc);
    }
    DrawSheet(dc, &layout, *sheet);
    DrawCutoffs(dc, layout);
    if (options_.Style == 0) {
        DrawInstancesInLines(dc, layout);
        return;
    }
    // Lives until the last part is drawn, because filled parts and their labels alternate in this
    // loop.
    const CLabelsKept labels(dc);
    const std::vector<CShown> shown = Shown(layout);
    for (size_t i = 0; i < shown.size(); ++i) {
        Prefetch(shown, i + kPrefetchAhead);
        const CShown& s = shown[i];
        DrawInstance(dc, *s.Part, *s.Instance, s.Colour, false, false, s.Number);
    }
}

std::vector<CNestDrawing::CShown> CNestDrawing::Shown(const CNestLayout& layout) const
{
    std::vector<CShown> shown;
    ForEachShown(layout, [&](const CPart& part, const CPartInstance& instance, uint32_t colour, int number) {
        // The entries point into the nest and the layout, so the list serves one drawing pass and
        // must not outlive a change to either. A flat list lets the loops look ahead across the
        // borders of the instance lists.
        shown.push_back({&part, &instance, colour, number});
    });
    return shown;
}

void CNestDrawing::Prefetch(const std::vector<CShown>& shown, size_t at)
{
    // Drawing a part writes far more of the picture than the cache holds, so that each next
    // instance is read from memory: what the cull and the placement read of it is asked for
    // a few parts ahead.
    if (at >= shown.size())
        return;
    const CPartInstance& i = *shown[at].Instance;
    __builtin_prefetch(&i.XMatrix);
    __builtin_prefetch(&i.Height);
    __builtin_prefetch(&i.Mirror);
    __builtin_prefetch(&i.InfoList);
}

void CNestDrawing::DrawInstancesInLines(CDrawSurface& dc, const CNestLayout& layout) const
{
    // Selected parts are held back and drawn after the rest, or a neighbour's lines could cover
    // their highlight.
    std::vector<CShown> selected;
    std::vector<std::pair<QPoint, QString>> labels;
    // The pens in the order the parts draw them, each with the runs of all its lines.
    std::vector<CPen> pens;
    std::vector<draw::CPolylineRuns> runs;
    const std::vector<CShown> shown = Shown(layout);
    for (size_t i = 0; i < shown.size(); ++i) {
        Prefetch(shown, i + kPrefetchAhead);
        const CPart& part = *shown[i].Part;
        const CPartInstance& instance = *shown[i].Instance;
        const uint32_t colour = shown[i].Colour;
        const int number = shown[i].Number;
        // Tested before the lines are looked up, so a part out of sight is not flattened for
        // nothing.
        if (Culled(dc, instance))
            continue;
        if (!selection_.empty() && selection_.count(&instance)) {
            selected.push_back({&part, &instance, colour, number});
            continue;
        }
        const CPartLines& lines = LinesOf(dc, part, instance);
        const QPoint at = Anchor(instance);
        for (size_t p = 0; p < lines.Pens.size(); ++p) {
            // A linear search is enough, since the pens number far fewer than the parts. A pen not
            // met before takes the next place, and its runs are added at the same index.
            const size_t slot = size_t(std::find(pens.begin(), pens.end(), lines.Pens[p]) - pens.begin());
            if (slot == pens.size()) {
                pens.push_back(lines.Pens[p]);
                runs.emplace_back();
            }
            // The kept lines lie around the part's own origin, so the anchor is added to move them
            // to this instance.
            runs[slot].Append(lines.Runs[p], at);
        }
        if (number > 0 && !options_.ProcessColours)
            labels.emplace_back(LabelPoint(instance), NumberText(number));
    }
    CSurfaceState keep(dc);
    // Each pen is selected once for the whole layout, and that is the gain over drawing part by
    // part.
    for (size_t p = 0; p < pens.size(); ++p) {
        dc.SelectPen(pens[p]);
        dc.Polylines(runs[p]);
    }
    // These have passed the visibility test already, so the draw is forced and the test is not
    // repeated.
    for (const CShown& d : selected)
        DrawInstance(dc, *d.Part, *d.Instance, d.Colour, false, true, d.Number);
    // Set after the selected parts, whose own labels may have changed the font and colour, and
    // drawn last so that no line crosses a number.
    dc.SetFont(LabelFont());
    dc.SetTextColour(pens_.TextColour);
    dc.TextsOutCentred(labels);
}

QPoint CNestDrawing::Anchor(const CPartInstance& instance) const
{
    // Rounded to whole units, so that the same kept lines fit every instance: at scale 10 and
    // origin 2, a part at 12.34 lies at 103.4 and is drawn at 103. The shape stays the same, and
    // only its place may be off by up to half a unit.
    return QPoint(RoundHalfAway((instance.XMatrix - originX_) * scale_),
                  RoundHalfAway((instance.YMatrix - originY_) * scale_));
}

const CPartLines& CNestDrawing::LinesOf(CDrawSurface& dc, const CPart& part, const CPartInstance& instance) const
{
    // Part, angle and mirroring fix the lines at a given scale. The position is left out on
    // purpose, so that instances laid out alike share an entry.
    const CLinesKey key{&part, instance.Angle, instance.Mirror};
    if (auto it = lines_.find(key); it != lines_.end())
        return it->second;
    std::vector<draw::CCapturedLine> captured;
    {
        CSurfaceState keep(dc);
        CTransform2D t;
        t.Set(scale_, 0, 0, instance.Angle, instance.Mirror);
        // While the capture is on, the lines go to the list and not to the picture. It has to be
        // ended before the list is read or goes away.
        dc.SetCapture(&captured);
        // No fixed pen is passed, so the entry holds the part's own pens. A selection colour is
        // put on at drawing time and needs no entry of its own.
        DrawPartLines(dc, part, t, nullptr);
        dc.SetCapture(nullptr);
    }
    // A pen takes its place by its last line, so that what a part draws over its other lines (an
    // outline drawn again at the end) stays on top.
    CPartLines lines;
    std::vector<size_t> last;
    for (size_t i = 0; i < captured.size(); ++i) {
        const draw::CCapturedLine& c = captured[i];
        const size_t slot = size_t(std::find(lines.Pens.begin(), lines.Pens.end(), c.Pen) - lines.Pens.begin());
        if (slot == lines.Pens.size()) {
            lines.Pens.push_back(c.Pen);
            lines.Runs.emplace_back();
            last.push_back(0);
        }
        lines.Runs[slot].AddLine(c.A, c.B);
        last[slot] = i;
    }
    std::vector<size_t> order(lines.Pens.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return last[a] < last[b]; });
    CPartLines sorted;
    for (size_t i : order) {
        sorted.Pens.push_back(lines.Pens[i]);
        sorted.Runs.push_back(std::move(lines.Runs[i]));
    }
    return lines_.emplace(key, std::move(sorted)).first->second;
}

const CNestDrawing::CShadedPaths& CNestDrawing::ShadedOf(CDrawSurface& dc, const CPart& part,
                                                         const CPartInstance& instance, uint32_t fill) const
{
    // The fill belongs to the key because it is drawn into the captured paths: a selected part
    // gets an entry apart from the one in its usual colour.
    const CShadedKey key{{&part, instance.Angle, instance.Mirror}, fill};
    if (auto it = shaded_.find(key); it != shaded_.end())
        return it->second;
    CShadedPaths paths;
    std::vector<draw::CCapturedLine> lines;
    {
        CSurfaceState keep(dc);
        CTransform2D t;
        t.Set(scale_, 0, 0, instance.Angle, instance.Mirror);
        // Paths and single lines are captured apart, so that the line list can tell whether the
        // part drew anything besides paths.
        dc.SetPathCapture(&paths.Paths);
        dc.SetCapture(&lines);
        part.DrawShaded(dc, fill, kSheetFill, t, false, options_.ProcessColours);
        dc.SetCapture(nullptr);
        dc.SetPathCapture(nullptr);
    }
    // A part that also draws single lines (an outline drawn first) is drawn straight, in order.
    paths.Kept = lines.empty();
    if (!paths.Kept)
        paths.Paths.clear();
    return shaded_.emplace(key, std::move(paths)).first->second;
}

void CNestDrawing::DrawPartLines(CDrawSurface& dc, const CPart& part, const CTransform2D& t, const CPen* fixed) const
{
    const tarnex::part::CPartServices& services = part.Services();
    // A fixed pen wins over the rest, then the process colours, then the plain outline and feature
    // pens.
    auto penOf = [&](const CPartFeature& f, bool outline) -> const CPen& {
        if (fixed)
            return *fixed;
        if (options_.ProcessColours)
            return pens_.ProcessPen(f.Type % tarnex::part::kProcessSlotCount);
        return outline ? pens_.PartOutline : pens_.PartFeature;
    };
    const CPartFeature* outline = part.Outline.get();
    // An excluded outline is left out here, but the flag tested at the end can still bring it in.
    if (outline && !(outline->Opt & FeatureFlag::Excluded))
        DrawFeature(dc, *outline, t, penOf(*outline, true), services);
    for (const CPartFeature* f : part.Features)
        DrawFeature(dc, *f, t, penOf(*f, false), services);
    // Ignored and preprocessed features keep their own pens under process colours too, and give
    // way just to a fixed pen.
    for (const CPartFeature* f : part.Ignore)
        DrawFeature(dc, *f, t, fixed ? *fixed : pens_.Ignored, services);
    for (const CPartFeature* f : part.PreProcessed)
        DrawFeature(dc, *f, t, fixed ? *fixed : pens_.Preprocessed, services);
    // Repeated at the end to lie over the features; LinesOf relies on this order when it sorts the
    // pens.
    if (outline && (outline->Opt & FeatureFlag::OutlineDrawnFirst))
        DrawFeature(dc, *outline, t, penOf(*outline, true), services);
}

bool CNestDrawing::Culled(const CDrawSurface& dc, const CPartInstance& instance) const
{
    // Holds when SetCullRect was given a usable area. A box that just touches the border counts as
    // visible.
    if (cull_.MinX <= cull_.MaxX)
        // Plain comparisons in inches: a layout has thousands of instances to test.
        return instance.XLoc > cull_.MaxX || instance.XLoc + instance.Length < cull_.MinX ||
               instance.YLoc > cull_.MaxY || instance.YLoc + instance.Height < cull_.MinY;
    return !dc.IsVisible(LogicalBox(instance));
}

std::vector<QPoint> CNestDrawing::OutlinePoints(const CPart& part, const CPartInstance& instance) const
{
    std::vector<QPoint> points;
    const CPartFeature* outline = part.Outline.get();
    if (!outline)
        return points;
    const CTransform2D t = Place(instance.XMatrix, instance.YMatrix, instance.Angle, instance.Mirror);
    int32_t x = 0, y = 0;
    // The outline's start point is added here and the vectors append the rest, each carrying on
    // from the point before. Without an outline the result is empty.
    t.ApplyRounded(outline->X, outline->Y, x, y);
    points.emplace_back(x, y);
    for (const CVector* v : outline->VectorList)
        v->AppendPoints(points, t);
    return points;
}

void CNestDrawing::DrawSheet(CDrawSurface& dc, const CNestLayout* layout, const CSheetEntry& entry) const
{
    if (!entry.Sheet || !entry.Sheet->Outline)
        return;
    const CSheet& sheet = *entry.Sheet;
    CSurfaceState keep(dc);
    // The sheet's own coordinates are the layout's, so it is placed at 0 without a turn.
    const CTransform2D t = Place(0, 0, 0, 0);
    dc.SetTransform(t);
    const tarnex::part::CPartServices& services = tarnex::nest::PartServicesOf(nest_.Services());
    if (options_.Style == 0) {
        DrawFeature(dc, *sheet.Outline, t, pens_.SheetOutline, services);
        for (const CPartFeature* v : sheet.Voids)
            DrawFeature(dc, *v, t, pens_.SheetVoid, services);
        // The layout may be null, as for a sheet shown by itself, and then there are no remnants
        // to draw.
        if (layout)
            for (const CPartFeature* r : layout->Remnants)
                DrawFeature(dc, *r, t, pens_.SheetVoid, services);
        if (HasGrain(entry.Grain)) {
            CPartFeature arrow;
            // The arrow is built for this one draw from the outline and the grain, and is gone
            // afterwards.
            arrow.BuildGrainArrow(*sheet.Outline, entry.Grain);
            DrawFeature(dc, arrow, t, pens_.SheetVoid, services);
        }
        return;
    }
    // The shaded styles: a hatch along the grain over the light grey, the voids darker.
    const bool smooth = options_.Style == 2;
    // Kept by hand, because the state object above does not cover antialiasing.
    const bool oldSmooth = dc.Antialiasing();
    dc.SetAntialiasing(smooth);
    dc.SelectPen(smooth ? CPen{PenStyle::Solid, 1, 0} : pens_.SheetOutline);
    dc.SelectBrush({BrushStyle::Solid, kSheetFill});
    sheet.Outline->AddToPath(dc, t);
    if (HasGrain(entry.Grain)) {
        // The hatch is a second pass over the same outline without a pen, so the border is not
        // drawn twice. The pen is then chosen again for the voids.
        dc.SelectPen(CPen{PenStyle::Null, 0, 0});
        dc.SelectBrush({entry.Grain == kGrainAlongX ? BrushStyle::Horizontal : BrushStyle::Vertical, kHatchLines});
        sheet.Outline->AddToPath(dc, t);
        dc.SelectPen(smooth ? CPen{PenStyle::Solid, 1, 0} : pens_.SheetOutline);
    }
    dc.SelectBrush({BrushStyle::Solid, kVoidFill});
    for (const CPartFeature* v : sheet.Voids)
        v->AddToPath(dc, t);
    if (layout)
        for (const CPartFeature* r : layout->Remnants)
            r->AddToPath(dc, t);
    dc.SetAntialiasing(oldSmooth);
}

void CNestDrawing::DrawInstance(CDrawSurface& dc, const CPart& part, const CPartInstance& instance, uint32_t colour,
                                bool erase, bool force, int number) const
{
    // Force is for callers that have made the test themselves or want the part drawn regardless.
    if (!force && Culled(dc, instance))
        return;
    CSurfaceState keep(dc);
    // Made only where the part is drawn through it: from its kept lines or paths it is drawn
    // moved, and a layout places thousands of parts.
    const auto placed = [&] { return Place(instance.XMatrix, instance.YMatrix, instance.Angle, instance.Mirror); };
    const bool selected = !selection_.empty() && selection_.count(&instance) != 0;
    if (options_.Style == 0) {
        // Erasing comes before selection, so a selected part is wiped in the background colour and
        // not in its highlight.
        const CPen* fixed = erase ? &pens_.Erase : selected ? &pens_.EditSelection : nullptr;
        // A part flattened already is drawn from there; one drawn once (a placed part's own
        // repaint) is drawn straight, which costs less than flattening it. A selected part is
        // drawn from the lines the layout's picture drew it with, so that it covers them.
        auto flat = erase ? lines_.end() : lines_.find(CLinesKey{&part, instance.Angle, instance.Mirror});
        const CPartLines* lines = flat == lines_.end() ? nullptr : &flat->second;
        if (!lines && selected && !erase)
            lines = &LinesOf(dc, part, instance);
        if (!lines) {
            DrawPartLines(dc, part, placed(), fixed);
        } else {
            const QPoint at = Anchor(instance);
            for (size_t p = 0; p < lines->Pens.size(); ++p) {
                // The buffer is a member shared by these const draws, so that its memory is used
                // again. It must be emptied for each pen, and two draws through one object must
                // not overlap.
                shifted_.Points.clear();
                shifted_.Counts.clear();
                shifted_.Append(lines->Runs[p], at);
                // A fixed pen replaces each kept pen while the lines stay the same, so an erased
                // or selected part falls on the very units it was drawn on.
                dc.SelectPen(fixed ? *fixed : lines->Pens[p]);
                dc.Polylines(shifted_);
            }
        }
        if (number > 0 && !options_.ProcessColours)
            DrawLabel(dc, instance, NumberText(number), erase);
        return;
    }
    // Erasing fills with the sheet's grey, because a part lies on the sheet and not on the bare
    // background.
    const uint32_t fill = erase ? kSheetFill : selected ? kSelectedFill : colour;
    // Style 2 does not use the kept paths and draws through the exact placement, since rounding to
    // whole units would show in smooth edges.
    const CShadedPaths* shaded = options_.Style == 2 ? nullptr : &ShadedOf(dc, part, instance, fill);
    if (shaded && shaded->Kept) {
        const QPoint at = Anchor(instance);
        for (const draw::CCapturedPath& path : shaded->Paths)
            dc.DrawCaptured(path, at);
    } else {
        const CTransform2D t = placed();
        dc.SetTransform(t);
        if (options_.Style == 2)
            part.DrawAntialiased(dc, fill, kSheetFill, t, false, options_.ProcessColours);
        else
            part.DrawShaded(dc, fill, kSheetFill, t, false, options_.ProcessColours);
    }
    // An erased part needs neither its inner parts nor a label.
    if (erase)
        return;
    // The parts placed inside this one's holes are drawn over it again.
    for (const CPartInstInfo* inner : instance.InfoList) {
        if (!inner->Part || !inner->Instance)
            continue;
        const CTransform2D ti =
            Place(inner->Instance->XMatrix, inner->Instance->YMatrix, inner->Instance->Angle, inner->Instance->Mirror);
        // An inner part shows its own selection first, then the colour of its own list, and
        // without a list the colour of the part around it.
        const uint32_t c = selection_.count(inner->Instance) ? kSelectedFill
                           : inner->List                     ? DisplayColorForId(inner->List->ID)
                                                             : colour;
        dc.SetTransform(ti);
        if (options_.Style == 2)
            inner->Part->DrawAntialiased(dc, c, kSheetFill, ti, false, options_.ProcessColours);
        else
            inner->Part->DrawShaded(dc, c, kSheetFill, ti, false, options_.ProcessColours);
    }
    if (number > 0 && !options_.ProcessColours)
        DrawLabel(dc, instance, NumberText(number), erase);
}

QFont CNestDrawing::LabelFont()
{
    // Made once, and kept past the application's fonts: a layout labels every part, and a font
    // made anew compares slowly with the last.
    static const QFont* const font = [] {
        auto* f = new QFont(QStringLiteral("Lucida Console"));
        f->setStyleHint(QFont::TypeWriter);
        f->setPixelSize(11);
        return f;
    }();
    return *font;
}

QPoint CNestDrawing::LabelPoint(const CPartInstance& instance) const
{
    const CInstanceBox b = InstanceBox(instance);
    // The middle of the box, not of the outline: at scale 10 and origin 0, a box from 2 to 5 puts
    // the label at 35.
    return QPoint(int(std::lround(((b.MinX + b.MaxX) / 2 - originX_) * scale_)),
                  int(std::lround(((b.MinY + b.MaxY) / 2 - originY_) * scale_)));
}

const QString& CNestDrawing::NumberText(int number) const
{
    constexpr int kKept = 512;
    if (number < 0 || number >= kKept) {
        // Numbers outside 0 to 511 share one string, so the reference returned holds just until
        // the next such number is asked for.
        otherNumber_ = QString::number(number);
        return otherNumber_;
    }
    // Sized once to its full length, so references to the kept texts are not moved by later calls.
    // A null string marks a number not yet written out.
    if (numbers_.empty())
        numbers_.resize(kKept);
    QString& text = numbers_[size_t(number)];
    if (text.isNull())
        text = QString::number(number);
    return text;
}

void CNestDrawing::DrawLabel(CDrawSurface& dc, const CPartInstance& instance, const QString& text, bool erase) const
{
    dc.SetFont(LabelFont());
    // With erase the text is drawn over itself in the background colour.
    dc.SetTextColour(erase ? pens_.Background : pens_.TextColour);
    dc.TextOutCentred(LabelPoint(instance), text);
}

void CNestDrawing::DrawCutoffs(CDrawSurface& dc, const CNestLayout& layout) const
{
    const CNestParms* p = nest_.NestParms.get();
    // The stored cutoffs stay out of the picture while dividing the skeleton is switched off.
    if (!p || !p->DivideSkeleton || layout.Cutoffs.IsEmpty())
        return;
    CSurfaceState keep(dc);
    dc.SetTransform(Place(0, 0, 0, 0));
    for (const CCutoff* c : layout.Cutoffs) {
        // A negative process means that the cut has none of its own and takes the nest's skeleton
        // process.
        const int process = c->Process < 0 ? p->SkeletonProc : c->Process;
        dc.SelectPen(options_.ProcessColours ? pens_.ProcessPen(process) : pens_.SheetCutoff);
        dc.MoveToModel(c->StartX, c->StartY);
        dc.LineToModel(c->EndX, c->EndY);
    }
}

// Draws the first steps of a cutting sequence up to the limit, so that calls with a growing limit
// replay the cut. Each step may begin with a rapid move from where the last one left the pen. The
// result is the number of steps gone through, which includes steps that had nothing to draw and is
// less than the limit when the sequence is shorter.
size_t CNestDrawing::DrawSequence(CDrawSurface& dc, const CNestLayout& layout, const std::vector<CSequenceStep>& steps,
                                  size_t limit, bool rapid, bool withSheet) const
{
    if (const CSheetEntry* sheet = withSheet ? nest_.FindSheetEntry(layout.Sheet) : nullptr) {
        if (layout.Reposition) {
            DrawTableLines(dc);
            DrawRepositionMark(dc);
        }
        DrawSheet(dc, &layout, *sheet);
    }
    CSurfaceState keep(dc);
    const tarnex::part::CPartServices& services = tarnex::nest::PartServicesOf(nest_.Services());
    const CTransform2D sheetPlace = Place(0, 0, 0, 0);
    QFont font(QStringLiteral("Lucida Console"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(11);
    // Begins at the drawing's zero point, so a first step marked rapid draws its move from there.
    QPoint pen;
    // Selects the rapid pen, so whatever is drawn next has to choose its own pen again.
    const auto rapidTo = [&](const CSequenceStep& step, QPoint to) {
        if (rapid && step.Rapid) {
            dc.SelectPen(pens_.RapidMove);
            dc.MoveTo(pen);
            dc.LineTo(to);
        }
    };
    const size_t count = std::min(limit, steps.size());
    for (size_t i = 0; i < count; ++i) {
        const CSequenceStep& step = steps[i];
        if (step.What == CSequenceStep::Kind::cutoff) {
            const CCutoff& c = *step.Cutoff;
            // Set before the end points are converted, since a part drawn in the step before
            // leaves its own transform on the surface.
            dc.SetTransform(sheetPlace);
            const QPoint a = dc.ToLogical(c.StartX, c.StartY), b = dc.ToLogical(c.EndX, c.EndY);
            rapidTo(step, a);
            dc.SelectPen(pens_.SheetCutoff);
            dc.MoveTo(a);
            dc.LineTo(b);
            dc.SetFont(font);
            dc.SetTextColour(pens_.TextColour);
            dc.TextOutCentred((a + b) / 2, QString::fromStdU16String(step.Label.Str()));
            // The next rapid move starts at the end of the cut.
            pen = b;
            continue;
        }
        if (!step.Instance || !step.Part)
            continue;
        const CPartInstance& instance = *step.Instance;
        const CTransform2D t = Place(instance.XMatrix, instance.YMatrix, instance.Angle, instance.Mirror);
        const CPartFeature* f = step.Feature;
        if (f) {
            int32_t x = 0, y = 0;
            t.ApplyRounded(f->X, f->Y, x, y);
            rapidTo(step, QPoint(x, y));
            // Updated even when rapid moves are not shown or the feature itself is not drawn, so
            // the next move still starts from the right step.
            pen = QPoint(x, y);
        }
        switch (step.What) {
        case CSequenceStep::Kind::feature:
            DrawFeature(dc, *f, t, pens_.PartFeature, services);
            break;
        case CSequenceStep::Kind::outline:
            if (f && !(f->Opt & FeatureFlag::Excluded))
                DrawFeature(dc, *f, t, pens_.PartOutline, services);
            DrawLabel(dc, instance, QString::fromStdU16String(step.Label.Str()), false);
            break;
        case CSequenceStep::Kind::instance:
            // Forced, so a step is not lost to the visibility test, and with number 0, so that
            // only the step's own label appears.
            DrawInstance(dc, *step.Part, instance, step.List ? DisplayColorForId(step.List->ID) : 0, false, true, 0);
            DrawLabel(dc, instance, QString::fromStdU16String(step.Label.Str()), false);
            break;
        case CSequenceStep::Kind::member:
            DrawLabel(dc, instance, QString::fromStdU16String(step.Label.Str()), false);
            break;
        // Cutoffs have left the loop body above; the case is here so that the switch names each
        // kind.
        case CSequenceStep::Kind::cutoff:
            break;
        }
    }
    return count;
}

void CNestDrawing::DrawCommonEdges(CDrawSurface& dc, const CNestLayout& layout) const
{
    if (layout.CommonEdges.IsEmpty())
        return;
    CSurfaceState keep(dc);
    dc.SetTransform(Place(0, 0, 0, 0));
    dc.SelectPen(pens_.CommonCut);
    // Both edges of a pair are drawn, each as its own line in sheet coordinates.
    for (const CCommonEdge* e : layout.CommonEdges) {
        dc.MoveToModel(e->Edge1x1, e->Edge1y1);
        dc.LineToModel(e->Edge1x2, e->Edge1y2);
        dc.MoveToModel(e->Edge2x1, e->Edge2y1);
        dc.LineToModel(e->Edge2x2, e->Edge2y2);
    }
}

void CNestDrawing::DrawTableLines(CDrawSurface& dc) const
{
    const CConfigData* config = nest_.Services().Config;
    if (!config)
        return;
    CSurfaceState keep(dc);
    dc.SetTransform(Place(0, 0, 0, 0));
    dc.SelectPen(CPen{PenStyle::DashDot, 1, kTableLines});
    const double repositionX = config->RepoIndexX > 0 ? config->RepoIndexX : kDefaultRepositionX;
    // Two upright lines, at the reposition index and at the end of the x travel, each over the
    // full y travel of the table.
    for (double x : {repositionX, double(config->TravelMaxX)}) {
        dc.MoveToModel(x, config->TravelMinY);
        dc.LineToModel(x, config->TravelMaxY);
    }
}

void CNestDrawing::DrawRepositionMark(CDrawSurface& dc) const
{
    const CConfigData* config = nest_.Services().Config;
    // The mark stands for lines etched on the sheet, so it is left out when etching is off or a
    // macro does the reposition.
    if (!config || !config->RepoEtchReferenceLines || config->UsesMacroReposition())
        return;
    CSurfaceState keep(dc);
    dc.SetTransform(Place(0, 0, 0, 0));
    dc.SelectPen(CPen{PenStyle::Solid, 1, kRepositionMark});
    const double x = config->RepoCornerX, y = config->RepoCornerY, arm = config->RepoReferenceLineLength;
    // The arm reaches to both sides of the corner: a length of 0.5 gives a cross 1 inch wide and
    // high.
    dc.MoveToModel(x - arm, y);
    dc.LineToModel(x + arm, y);
    dc.MoveToModel(x, y - arm);
    dc.LineToModel(x, y + arm);
}

} // namespace tarnex::nestui
