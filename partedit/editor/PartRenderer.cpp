/*
 * Paints a part on a drawing surface in the look of the current edit mode and, when a list is
 * attached, records what it paints. Draw sets up the per-paint state (surface, pixel scale,
 * culling, fonts), then paints the paths that are not counted, the counted cut path, the grain
 * arrow and last the markers, so that these lie on top. The cut path shares one step counter and
 * one limit, which is how the animation stops part way. The helpers also share the surface's
 * current position and the remembered pen role, so they work only inside Draw and their order
 * matters.
 */
#include "partedit/editor/PartRenderer.h"

#include "common/Grain.h"
#include "config/MachineType.h"
#include "part/LeadInOutData.h"
#include "part/MicroWeldData.h"
#include "part/Part.h"
#include "part/PartConstants.h"
#include "part/PartServices.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/HeadFlags.h"
#include "partedit/editor/QuickCull.h"

#include <QFont>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace tarnex::partedit {

using draw::BrushStyle;
using draw::CBrush;
using draw::CPen;
using draw::PenStyle;
using draw::Rgb;

namespace {

// A limit the step counter does not reach in practice, used wherever a path is to be drawn whole.
constexpr int kNoLimit = 2000000000;
// Culling grows every box by this many logical units, so that a pen's width never clips.
constexpr int kCullMargin = 4;
// Sequence numbers are this many logical units high.
constexpr int kTextHeight = 16;
constexpr uint32_t kRed = Rgb(255, 0, 0);
constexpr uint32_t kYellow = Rgb(255, 255, 0);
// The lead point and micro-weld marks, in device pixels.
constexpr double kLeadMarkRadius = 4.0;
constexpr double kWeldMarkRadius = 3.0;
constexpr uint32_t kLeadMarkColour = Rgb(255, 0, 0);
constexpr uint32_t kWeldMarkColour = Rgb(0, 0, 255);

bool HasFlag(const CPartFeature& f, uint32_t flag) { return (f.Opt & flag) != 0; }

// Widens to double before adding, so the sum of two large coordinates is not rounded to float.
void Centre(const CFloatBox& b, double& x, double& y)
{
    x = (double(b.MinX) + b.MaxX) / 2;
    y = (double(b.MinY) + b.MaxY) / 2;
}

// The modes listed here must match the cases in DrawMarkers. A mode handled there but missing here
// never gets its markers, because Draw asks this function first.
bool MarkersInMode(int mode)
{
    switch (mode) {
    case kModeExactStop:
    case kModeOptionalGas:
    case kModeServoHold:
    case kModeRampedStart:
    case kModeCornerRamp:
    case kModeStartOfCut:
    case kModeOptionalStandoff:
    case kModeDynamicGas:
    case kModeCenterPierce:
    case kModeOptionalStop:
    case kModeEndOfCut:
    case kModeDwell:
        return true;
    default:
        return false;
    }
}

// Where the cut ends and the rapid out of a feature starts; the centre of a centre pierce.
void RapidStart(const CPartFeature& f, const part::CPartServices& services, double& x, double& y)
{
    if (HasFlag(f, FeatureFlag::CentrePierce)) {
        Centre(f.Extents, x, y);
        return;
    }
    float ex = 0, ey = 0;
    f.GetCutEndPoint(services, ex, ey, false);
    x = ex;
    y = ey;
}

// Where the rapid into a feature ends: its pierce point, or the centre of a centre pierce.
void RapidEnd(const CPartFeature& f, double& x, double& y)
{
    if (HasFlag(f, FeatureFlag::CentrePierce)) {
        Centre(f.Extents, x, y);
        return;
    }
    x = f.Lead.LeadInStartX;
    y = f.Lead.LeadInStartY;
}

// The elements a feature puts on the counter: none for a centre pierce, whose contour is not cut
// and which the animation passes over.
int CountedElements(const CPartFeature& f)
{
    // This has to agree with what DrawLeadList and DrawElements count for a feature drawn in full:
    // lead-in elements and contour elements, but no lead-outs, tab leads, overcuts or offset
    // paths.
    if (HasFlag(f, FeatureFlag::CentrePierce))
        return 0;
    return f.Lead.LeadIn.GetCount() + f.VectorList.GetCount();
}

} // namespace

// Grows slowly with the zoom from a base of 8 logical units. Zoom 1 gives int(0.71875) + 8 = 8,
// and zoom 16 gives int(4.0) + 8 = 12.
int MarkerSide(double zoom) { return int(zoom * 0.21875 + 0.5) + 8; }

// Machines of the one kind use the process number as the pen index directly, the others wrap it by
// the slot count first. The clamp keeps the index in 0 to 23 either way, so a negative number
// takes pen 0 and, on the first kind, 30 takes pen 23.
int ProcessPen(int processNumber, int machineType)
{
    const int index = IsMachine(machineType, MachineKind::RV10_160i) ? processNumber
                                                                     : processNumber % tarnex::part::kProcessSlotCount;
    return std::clamp(index, 0, 23);
}

// The mode comes from the pen set, so the indexes passed to ModePen always belong to the mode
// whose pens are in use.
CPartRenderer::CPartRenderer(const CModePens& pens, const part::CPartServices& services, const CRenderOptions& options)
    : pens_(pens), services_(services), options_(options), mode_(pens.ForMode)
{}

// Scans the few colours already asked for and goes to the services only on a miss. Draw empties
// the cache at its start, so a colour changed between two paints shows up in the next one.
uint32_t CPartRenderer::Colour(const char16_t* item, const char16_t* subItem) const
{
    // Looked up once a paint for each pair of names (the names are literals).
    for (const CachedColour& c : colours_)
        if (c.Item == item && c.SubItem == subItem)
            return c.Colour;
    const uint32_t colour = services_.DrawingColours().Colour(CString(item), CString(subItem));
    colours_.push_back({item, subItem, colour});
    return colour;
}

// Remembers the role along with selecting its pen, so that callers can skip the call while the
// same role stays in use. Code that selects a pen directly must either put the old one back or
// clear penKnown_.
void CPartRenderer::Select(PenRole role)
{
    current_ = role;
    penKnown_ = true;
    dc_->SelectPen(role == PenRole::Offset ? CPen{PenStyle::Solid, 1, kRed} : pens_.Of(role));
}

// Records a stroke that the caller has already drawn and does nothing without a list. An element
// of -1 stands for a line that is no vector of the feature, such as a rapid or an overcut.
void CPartRenderer::Stroke(DrawnPath path, int number, int element, StrokeKind kind, PenRole role)
{
    if (list_)
        list_->Strokes.push_back({path, number, element, kind, role,
                                  role == PenRole::Offset ? CPen{PenStyle::Solid, 1, kRed} : pens_.Of(role)});
}

// Asks the quick test first and goes on to the surface's own test only when that gives no clear
// answer. The rectangle is normalized because the mapping to logical units can swap the corners,
// and the margin would then shrink the box instead of growing it.
bool CPartRenderer::Visible(const CFloatBox& box) const
{
    if (const CQuickCull::Answer quick = quick_->Model(box.MinX, box.MinY, box.MaxX, box.MaxY, kCullMargin);
        quick != CQuickCull::kUnknown)
        return quick == CQuickCull::kVisible;
    const QPoint a = dc_->ToLogical(box.MinX, box.MinY), b = dc_->ToLogical(box.MaxX, box.MaxY);
    const QRect r = QRect(a, b).normalized().adjusted(-kCullMargin, -kCullMargin, kCullMargin, kCullMargin);
    return dc_->IsVisible(r);
}

bool CPartRenderer::LineVisible(double x1, double y1, double x2, double y2) const
{
    if (const CQuickCull::Answer quick = quick_->Model(x1, y1, x2, y2, kCullMargin); quick != CQuickCull::kUnknown)
        return quick == CQuickCull::kVisible;
    const QPoint a = dc_->ToLogical(x1, y1), b = dc_->ToLogical(x2, y2);
    const QRect r = QRect(a, b).normalized().adjusted(-kCullMargin, -kCullMargin, kCullMargin, kCullMargin);
    return dc_->IsVisible(r);
}

// Adds no margin, unlike the model tests above, so the caller's rectangle must already cover
// everything it is going to draw.
bool CPartRenderer::LogicalVisible(const QRect& r) const
{
    if (const CQuickCull::Answer quick = quick_->Logical(r); quick != CQuickCull::kUnknown)
        return quick == CQuickCull::kVisible;
    return dc_->IsVisible(r);
}

// The surface and part pointers are set here and cleared at the end, so no helper that uses them
// may be called outside this function.
void CPartRenderer::Draw(draw::CDrawSurface& dc, const CPart& part)
{
    dc_ = &dc;
    part_ = &part;
    counter_ = 0;
    penKnown_ = false;
    colours_.clear();
    limit_ = kNoLimit;
    markerSide_ = MarkerSide(options_.Zoom);
    // Measures the scale from two points 100 logical units apart. If they lie 50 pixels apart, one
    // unit is 0.5 pixels and the lead mark's radius of 4 pixels becomes 8 units. The lower bound
    // keeps the divisions by pixelsPerUnit_ from dividing by zero.
    const QPointF o = dc.ToDevice(QPoint(0, 0)), u = dc.ToDevice(QPoint(100, 0));
    pixelsPerUnit_ = std::max(1e-6, std::fabs(u.x() - o.x()) / 100.0);
    // The lead mark's ring, an octagon, and its cross, the same for every mark of the paint.
    const double r = kLeadMarkRadius / pixelsPerUnit_;
    // Points lie an eighth of a turn apart, so index 8 falls on index 0 again and closes the ring.
    QPoint ring[kRingPoints];
    for (size_t i = 0; i < kRingPoints; ++i) {
        const double a = double(i) * std::numbers::pi / 4;
        ring[i] = QPoint(int(std::lround(r * std::cos(a))), int(std::lround(r * std::sin(a))));
    }
    // One line: round the ring from its right end, across to the left end, on round to the
    // bottom and up to the top, a circle with a cross.
    static constexpr size_t kOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 4, 5, 6, 2};
    static_assert(std::size(kOrder) == kMarkPoints);
    for (size_t i = 0; i < kMarkPoints; ++i)
        mark_[i] = ring[kOrder[i]];
    // One unit more than the radius leaves room for the pen and for rounding in the visibility
    // test.
    markReach_ = int(std::lround(r)) + 1;
    quick_.emplace(dc);

    QFont font;
    font.setStyleHint(QFont::SansSerif);
    // The size is set in pixels, so the logical height is converted first. It must stay above
    // zero, as Qt does not accept a pixel size of 0, which a far zoomed-out view would round to.
    font.setPixelSize(std::max(1, int(std::lround(kTextHeight * pixelsPerUnit_))));
    dc.SetFont(font);
    dc.SetTextColour(pens_.TextColour);

    // Paths that are not cut with the part's features: given pens, not counted for the animation.
    int n = 0;
    for (const CPartFeature* f : part.PreProcessed) {
        ++n;
        PenRole role = PenRole::Preprocessed;
        // The first location hole flag wins if a path carries both.
        if (mode_ == kModeVision)
            role = HasFlag(*f, FeatureFlag::LocationHole1)   ? ModePen(2)
                   : HasFlag(*f, FeatureFlag::LocationHole2) ? ModePen(3)
                                                             : ModePen(1);
        DrawFeature(*f, DrawnPath::Preprocessed, n, &role);
    }
    n = 0;
    for (const CPartFeature* f : part.Ignore) {
        const PenRole role = PenRole::Ignore;
        DrawFeature(*f, DrawnPath::Ignored, ++n, &role);
    }
    if (part.Outline && HasFlag(*part.Outline, FeatureFlag::OutlineDrawnFirst)) {
        const PenRole role = PenRole::Preprocessed;
        DrawFeature(*part.Outline, DrawnPath::PreprocessedOutline, 0, &role);
    }

    // The cut path, counted from here, so that the animation's step count alone tells how far
    // the picture goes.
    counter_ = 0;
    const bool animating = mode_ == kModeSequence && options_.Animating;
    // Each rapid, lead-in element and contour element takes one step. Take two features of one
    // lead-in and four contour elements each: the first uses steps 1 to 5, the rapid step 6 and
    // the second steps 7 to 11. With a limit of 7 the picture ends after the second feature's
    // lead-in.
    if (animating)
        limit_ = options_.AnimationSteps;
    const bool rapids = mode_ == kModeLeadIn || mode_ == kModeSequence;
    // An excluded outline gets no cut path, rapid, lead mark or code markers. The grain arrow
    // further down still reads part.Outline itself, excluded or not.
    const CPartFeature* outline = part.Outline && !part.Outline->IsExcluded() ? part.Outline.get() : nullptr;
    // Without the animation's limit the rapids and the lead marks go first, each kind with one pen,
    // under the paths they join; while animating, each before its feature, so that the step count
    // alone tells how far the picture goes.
    const bool inTurn = animating;
    if (!inTurn) {
        if (rapids)
            DrawRapids(part, outline);
        if (mode_ == kModeLeadIn)
            DrawLeadMarks(part, outline);
    }
    const CPartFeature* previous = nullptr;
    n = 0;
    for (const CPartFeature* f : part.Features) {
        ++n;
        if (inTurn && rapids && previous)
            DrawRapid(*previous, *f, n);
        if (inTurn && mode_ == kModeLeadIn && counter_ < limit_) {
            double x = 0, y = 0;
            RapidEnd(*f, x, y);
            SelectLeadMarkPen();
            LeadMark(x, y, n);
        }
        const PenRole given = ModePen(0);
        // False for a feature that is hidden, out of view or past the limit, and such a feature
        // gets no sequence number either.
        const bool drawn = DrawFeature(*f, DrawnPath::Feature, n, mode_ == kModeVision ? &given : nullptr);
        if (drawn && mode_ == kModeSequence && !animating)
            SequenceNumber(*f, n);
        previous = f;
    }
    if (outline) {
        if (inTurn && rapids && previous)
            DrawRapid(*previous, *outline, 0);
        if (inTurn && mode_ == kModeLeadIn && counter_ < limit_) {
            SelectLeadMarkPen();
            LeadMark(outline->Lead.LeadInStartX, outline->Lead.LeadInStartY, 0);
        }
        const PenRole given = ModePen(0);
        DrawFeature(*outline, DrawnPath::Outline, 0, mode_ == kModeVision ? &given : nullptr);
    }
    // Stored before the grain arrow and the markers, so it holds the steps of the cut path alone.
    // Rapids drawn up front count the same as rapids drawn in turn.
    if (list_)
        list_->Counter = counter_;

    if (mode_ == kModeGeneral && part.Grain != kGrainNone && part.Outline) {
        CPartFeature arrow;
        arrow.BuildGrainArrow(*part.Outline, part.Grain);
        // The arrow is a temporary feature drawn by the ordinary path code. It must neither be cut
        // short by a limit nor add to the steps, so the limit is lifted and the counter put back
        // afterwards.
        limit_ = kNoLimit;
        const int kept = counter_;
        const PenRole role = ModePen(0);
        DrawFeature(arrow, DrawnPath::GrainArrow, 0, &role);
        counter_ = kept;
    }

    if (MarkersInMode(mode_)) {
        // Gives the markers their border pen. Marker and SplitMarker also read the current role
        // when they record themselves, so this has to come before the first of them.
        Select(ModePen(0));
        dc.SelectBrush(CBrush{BrushStyle::Solid, 0});
        n = 0;
        for (const CPartFeature* f : part.Features)
            DrawMarkers(*f, ++n);
        if (outline)
            DrawMarkers(*outline, 0);
    }
    dc.SelectBrush(CBrush{});
    dc_ = nullptr;
    part_ = nullptr;
}

// Chooses the pen for a whole feature. With Fixed set, as for sequence, text and antidive, each
// element takes this pen unchanged. Otherwise ElementPen may choose another pen for single
// elements, and the pen here serves the lead-in and the elements with nothing special.
CPartRenderer::PenChoice CPartRenderer::FeaturePen(const CPartFeature& f) const
{
    switch (mode_) {
    case kModeProcess:
        return {ModePen(ProcessPen(f.Type, options_.MachineType)), false};
    case kModeSequence:
        return {ModePen(f.Outline ? 2 : 0), true};
    case kModeText:
        return {ModePen(HasFlag(f, FeatureFlag::Text) ? 1 : 0), true};
    case kModeAntidive:
        return {ModePen(HasFlag(f, FeatureFlag::M130) ? 1 : 0), true};
    case kModeFeedrate:
        return {ModePen(f.Feedrate != 0 ? 1 : 0), false};
    default:
        return {ModePen(0), false};
    }
}

// Process and feedrate fall back to the feature's pen, so only the element that carries the change
// stands out and the next one returns to the feature's colour. The other modes here ignore the
// feature's pen and choose afresh for each element.
PenRole CPartRenderer::ElementPen(const CVector& v, PenChoice feature) const
{
    if (feature.Fixed)
        return feature.Role;
    switch (mode_) {
    case kModeProcess:
        return (v.Opts & VectorFlag::ProcessChange) ? ModePen(ProcessPen(v.Process, options_.MachineType))
                                                    : feature.Role;
    case kModeCornerRadius:
        return ModePen(v.IsArc() && (v.Opts & VectorFlag::CornerRadius) ? 1 : 0);
    case kModeCornerLoop:
        return ModePen(v.IsArc() && (v.Opts & VectorFlag::CornerLoop) ? 1 : 0);
    case kModeArcTolerance:
        // Lines take pen 0, arcs without a tolerance of their own pen 1 and arcs with one pen 2.
        return ModePen(!v.IsArc() ? 0 : v.ArcTol != 0 ? 2 : 1);
    case kModePrecutEdge:
        return ModePen((v.Opts & VectorFlag::PrecutEdge) ? 1 : 0);
    case kModeFeedrate:
        return v.F != kProcessFeed ? ModePen(1) : feature.Role;
    default:
        return ModePen(0);
    }
}

// Returns true once the feature has passed the limit and visibility tests, even if the limit then
// cuts it short. A given pen holds for the whole feature, and without one the mode decides.
bool CPartRenderer::DrawFeature(const CPartFeature& f, DrawnPath path, int number, const PenRole* given)
{
    if (counter_ >= limit_)
        return false;
    if (&f == options_.Hidden || !Visible(f.Extents)) {
        // A feature that is not drawn still uses up its steps, so scrolling or hiding one does not
        // shift where the animation stands. The counter may jump past the limit here, which is why
        // it is tested with >= and not for equality.
        counter_ += CountedElements(f);
        return false;
    }
    PenChoice pen = given ? PenChoice{*given, true} : FeaturePen(f);
    // This overrides even a given pen: a contour that is not itself cut, because of a centre
    // pierce or of offset paths in its place, is shown as a preprocessed path.
    if (HasFlag(f, FeatureFlag::CentrePierce) || f.HasOffsetFeatures())
        pen = {PenRole::Preprocessed, true};
    const bool counted = !HasFlag(f, FeatureFlag::CentrePierce);

    if (!penKnown_ || current_ != pen.Role)
        Select(pen.Role);
    // The vectors are drawn on from the current position, so it has to be set before the first one
    // of each list.
    if (f.Lead.LeadIn.IsEmpty()) {
        dc_->MoveToModel(f.X, f.Y);
    } else {
        dc_->MoveToModel(f.Lead.LeadInStartX, f.Lead.LeadInStartY);
        DrawLeadList(f.Lead.LeadIn, path, number, StrokeKind::LeadIn, pen.Role, counted);
        // The path starts where the lead-in ends, at the start point.
        dc_->MoveToModel(f.X, f.Y);
    }
    DrawElements(f, path, number, pen);

    if (f.HasOffsetFeatures()) {
        const PenRole red = PenRole::Offset;
        for (const CPartFeature* offset : f.OffsetFeatures) {
            // Offset paths are cut in place of their feature, whose elements were counted.
            const int kept = counter_;
            const int keptLimit = limit_;
            // With the limit lifted, the offset paths appear complete as soon as their feature is
            // reached. Counter and limit are then restored, so they cost no steps and the
            // animation goes on as before.
            limit_ = kNoLimit;
            DrawFeature(*offset, DrawnPath::Offset, number, mode_ == kModeOffset ? &red : nullptr);
            counter_ = kept;
            limit_ = keptLimit;
        }
    }
    return true;
}

// Draws a lead as a chain from the current position, which the caller must have set. Lead-outs and
// the leads at a tab are passed as not counted: they appear together with the element they belong
// to, whatever the limit.
void CPartRenderer::DrawLeadList(const CTypedPtrList<CVector>& list, DrawnPath path, int number, StrokeKind kind,
                                 PenRole role, bool counted)
{
    const CTransform2D& t = dc_->Transform();
    int i = 0;
    for (const CVector* v : list) {
        if (counted) {
            if (counter_ >= limit_)
                return;
            ++counter_;
        }
        // Tested for each vector, since a lead mark drawn shortly before may have left another pen
        // on the surface.
        if (!penKnown_ || current_ != role)
            Select(role);
        v->Draw(*dc_, t, false);
        Stroke(path, number, i++, kind, role);
    }
}

// Draws the contour from the current position on. Elements in the middle are drawn as they are or
// replaced by the leads of a tab, while the last one depends on how the cut ends.
void CPartRenderer::DrawElements(const CPartFeature& f, DrawnPath path, int number, PenChoice pen)
{
    const CTransform2D& t = dc_->Transform();
    const bool counted = !HasFlag(f, FeatureFlag::CentrePierce);
    const CVector* last = f.VectorList.IsEmpty() ? nullptr : f.VectorList.GetTail();
    int i = 0;
    for (const CVector* v : f.VectorList) {
        if (counted) {
            if (counter_ >= limit_)
                return;
            ++counter_;
        }
        const PenRole role = ElementPen(*v, pen);
        if (!penKnown_ || role != current_)
            Select(role);
        if (v == last) {
            float ex = 0, ey = 0;
            // The result tells how the cut leaves the last element. For 2 the element stops where
            // the lead-out starts and the lead-out follows, for -1 and -2 it stops early at the
            // returned point, and for 1 it is drawn whole with a straight line on to that point.
            // Any other value draws it whole and adds nothing.
            const int how = f.GetCutEndPoint(services_, ex, ey, false);
            if (how == 2 || how == -1 || how == -2) {
                // Works on a copy, because moving the end point of the vector itself would change
                // the part.
                CVector shortened(*v);
                shortened.X = how == 2 ? f.Lead.LeadOutStartX : ex;
                shortened.Y = how == 2 ? f.Lead.LeadOutStartY : ey;
                shortened.Draw(*dc_, t, false);
                Stroke(path, number, i, StrokeKind::Element, role);
                if (how == 2) {
                    dc_->MoveToModel(f.Lead.LeadOutStartX, f.Lead.LeadOutStartY);
                    DrawLeadList(f.Lead.LeadOut, path, number, StrokeKind::LeadOut, role, false);
                }
            } else {
                v->Draw(*dc_, t, false);
                Stroke(path, number, i, StrokeKind::Element, role);
                if (how == 1) {
                    dc_->LineToModel(ex, ey);
                    Stroke(path, number, -1, StrokeKind::Overcut, role);
                }
            }
        } else if ((v->Opts & VectorFlag::Interruption) && v->LeadData) {
            // The element at a tab is not drawn itself. The lead-out before the gap and the
            // lead-in after it take its place, and no line joins them. The whole tab costs the one
            // step counted above.
            const CLeadInOutData& leads = *v->LeadData;
            dc_->MoveToModel(leads.LeadOutStartX, leads.LeadOutStartY);
            DrawLeadList(leads.LeadOut, path, number, StrokeKind::TabLeadOut, role, false);
            if (mode_ == kModeLeadIn) {
                SelectLeadMarkPen();
                LeadMark(leads.LeadInStartX, leads.LeadInStartY, number);
            }
            dc_->MoveToModel(leads.LeadInStartX, leads.LeadInStartY);
            DrawLeadList(leads.LeadIn, path, number, StrokeKind::TabLeadIn, role, false);
            // The next element has to start at this element's end, wherever the lead-in's drawing
            // stopped.
            dc_->MoveToModel(v->X, v->Y);
        } else {
            v->Draw(*dc_, t, false);
            Stroke(path, number, i, StrokeKind::Element, role);
            if (mode_ == kModeLeadIn && (v->Opts & VectorFlag::MicroWeld) && v->MicroWeld)
                WeldMark(v->MicroWeld->WeldStartX, v->MicroWeld->WeldStartY, number);
        }
        // Advances for a tab too, though that records no stroke of its own, so the recorded index
        // stays the element's position in VectorList.
        ++i;
    }
}

// A rapid carries the number of the feature it leads to, or 0 for the outline. The first feature
// has none before it, and neither does an outline in a part without features.
void CPartRenderer::DrawRapids(const CPart& part, const CPartFeature* outline)
{
    const CPartFeature* previous = nullptr;
    int n = 0;
    for (const CPartFeature* f : part.Features) {
        ++n;
        if (previous)
            DrawRapid(*previous, *f, n);
        previous = f;
    }
    if (outline && previous)
        DrawRapid(*previous, *outline, 0);
}

void CPartRenderer::DrawLeadMarks(const CPart& part, const CPartFeature* outline)
{
    SelectLeadMarkPen();
    int n = 0;
    for (const CPartFeature* f : part.Features) {
        double x = 0, y = 0;
        RapidEnd(*f, x, y);
        LeadMark(x, y, ++n);
    }
    if (outline)
        LeadMark(outline->Lead.LeadInStartX, outline->Lead.LeadInStartY, 0);
}

// This pen belongs to no role. Clearing penKnown_ makes the next path select its own pen again;
// otherwise a path whose role equals current_ would skip that and come out in the mark's red.
void CPartRenderer::SelectLeadMarkPen()
{
    dc_->SelectPen(CPen{PenStyle::Solid, 1, kLeadMarkColour});
    penKnown_ = false;
}

void CPartRenderer::DrawRapid(const CPartFeature& from, const CPartFeature& to, int number)
{
    if (counter_ >= limit_)
        return;
    // Counted before the visibility test, so the number of steps does not depend on the part of
    // the drawing in view.
    ++counter_;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    RapidStart(from, services_, x1, y1);
    RapidEnd(to, x2, y2);
    if (!LineVisible(x1, y1, x2, y2))
        return;
    // The flags are those of the feature being left, and the first match wins: forced down, then
    // forced up, then a clear rapid. A feature with none of them gets the dashed head-up line.
    const PenRole role = HasFlag(from, kForcedHeadDown)           ? PenRole::RapidHeadDownSolid
                         : HasFlag(from, kForcedHeadUp)           ? PenRole::RapidHeadUpSolid
                         : HasFlag(from, FeatureFlag::RapidClear) ? PenRole::RapidHeadDownDashed
                                                                  : PenRole::RapidHeadUpDashed;
    if (!penKnown_ || current_ != role)
        Select(role);
    dc_->MoveToModel(x1, y1);
    dc_->LineToModel(x2, y2);
    Stroke(DrawnPath::Feature, number, -1, StrokeKind::Rapid, role);
}

// Called only for features that were drawn, so it makes no visibility test of its own. The text is
// recorded at its model position, not the logical one.
void CPartRenderer::SequenceNumber(const CPartFeature& f, int number)
{
    double x = 0, y = 0;
    Centre(f.Extents, x, y);
    const CString text = CString::Formatted(u"%i", number);
    dc_->SetTextColour(pens_.TextColour);
    dc_->TextOutCentred(dc_->ToLogical(x, y), QString::fromStdU16String(text.Str()));
    if (list_)
        list_->Texts.push_back({text, x, y, pens_.TextColour, number});
}

void CPartRenderer::LeadMark(double x, double y, int number)
{
    // A small red ring with a cross, of a fixed size on the screen, where the beam pierces.
    const QPoint c = dc_->ToLogical(x, y);
    // The square reaches the same distance to both sides of the centre: a reach of 9 gives 19
    // units across. A mark outside the view is not painted but still recorded, so the list of
    // marks does not depend on scrolling.
    const int reach = markReach_;
    if (!LogicalVisible(QRect(c.x() - reach, c.y() - reach, 2 * reach + 1, 2 * reach + 1))) {
        if (list_)
            list_->Marks.push_back({MarkKind::LeadPoint, x, y, number});
        return;
    }
    dc_->PolylineAt(c, mark_, std::size(mark_));
    if (list_)
        list_->Marks.push_back({MarkKind::LeadPoint, x, y, number});
}

void CPartRenderer::WeldMark(double x, double y, int number)
{
    // A small blue diamond where a micro-weld leaves the part joined to the sheet.
    const QPoint c = dc_->ToLogical(x, y);
    // Converted like the lead mark's radius: at 0.5 pixels per unit, 3 pixels are 6 units. The
    // lower bound of 1 keeps the diamond from collapsing to a point when the view is zoomed far
    // in.
    const int r = std::max(1, int(std::lround(kWeldMarkRadius / pixelsPerUnit_)));
    const QPoint diamond[4] = {QPoint(c.x() - r, c.y()), QPoint(c.x(), c.y() + r), QPoint(c.x() + r, c.y()),
                               QPoint(c.x(), c.y() - r)};
    // The old pen and brush are put back below, so the remembered role stays true and penKnown_
    // need not be cleared, unlike after SelectLeadMarkPen.
    const CPen oldPen = dc_->SelectPen(CPen{PenStyle::Solid, 1, kWeldMarkColour});
    const CBrush oldBrush = dc_->SelectBrush(CBrush{BrushStyle::Solid, kWeldMarkColour});
    dc_->Polygon(diamond, 4);
    dc_->SelectPen(oldPen);
    dc_->SelectBrush(oldBrush);
    if (list_)
        list_->Marks.push_back({MarkKind::MicroWeld, x, y, number});
}

void CPartRenderer::Marker(double x, double y, uint32_t fill, int number)
{
    const QPoint c = dc_->ToLogical(x, y);
    // The square is exactly markerSide_ wide even when that is odd. A side of 9 runs from 4 units
    // below the centre's coordinate to 5 above it.
    const int h = markerSide_ / 2;
    const QPoint a(c.x() - h, c.y() - h), b(c.x() - h + markerSide_, c.y() - h + markerSide_);
    // Markers off the visible area are not drawn (the paint clips them anyway).
    if (LogicalVisible(QRect(a, b))) {
        // Neighbouring markers mostly share a colour, so the brush is changed only if it differs.
        // This also catches the null brush that SplitMarker leaves behind.
        if (dc_->Brush().Style != BrushStyle::Solid || dc_->Brush().Colour != fill)
            dc_->SelectBrush(CBrush{BrushStyle::Solid, fill});
        dc_->Rectangle(a, b);
    }
    if (list_)
        list_->Markers.push_back({x, y, markerSide_, fill, fill, false, pens_.Of(current_), number});
}

void CPartRenderer::SplitMarker(double x, double y, uint32_t left, uint32_t right, int number)
{
    const QPoint c = dc_->ToLogical(x, y);
    const int h = markerSide_ / 2;
    const QPoint a(c.x() - h, c.y() - h), b(c.x() - h + markerSide_, c.y() - h + markerSide_);
    // The halves are filled without a pen, so that no line runs down the middle. The old pen then
    // returns for one border round both, drawn with a null brush that leaves the two colours
    // uncovered.
    const CPen pen = dc_->SelectPen(CPen{PenStyle::Null, 1, 0});
    dc_->SelectBrush(CBrush{BrushStyle::Solid, left});
    dc_->Rectangle(a, QPoint(c.x(), b.y()));
    dc_->SelectBrush(CBrush{BrushStyle::Solid, right});
    dc_->Rectangle(QPoint(c.x(), a.y()), b);
    dc_->SelectPen(pen);
    dc_->SelectBrush(CBrush{BrushStyle::Null, 0});
    dc_->Rectangle(a, b);
    if (list_)
        list_->Markers.push_back({x, y, markerSide_, left, right, true, pens_.Of(current_), number});
}

// Each case sets out where its mode's codes take effect along the feature. There is no visibility
// test for the feature as a whole, since Marker tests each square by itself. A square drawn later
// covers an earlier one at the same point.
void CPartRenderer::DrawMarkers(const CPartFeature& f, int number)
{
    // Offset paths are cut in place of their feature and carry its codes.
    if (f.HasOffsetFeatures()) {
        for (const CPartFeature* offset : f.OffsetFeatures)
            DrawMarkers(*offset, number);
        return;
    }
    // Marks the end point of each element that has the bit, and of the lead-in elements too if
    // asked.
    auto elementMarkers = [&](uint16_t bits, uint32_t colour, bool leadIns) {
        if (leadIns)
            for (const CVector* v : f.Lead.LeadIn)
                if (v->Opts & bits)
                    Marker(v->X, v->Y, colour, number);
        for (const CVector* v : f.VectorList)
            if (v->Opts & bits)
                Marker(v->X, v->Y, colour, number);
    };
    // Where the cut starts again after a tab or a micro-weld.
    auto interruptions = [&](uint32_t left, uint32_t right, bool split) {
        for (const CVector* v : f.VectorList) {
            if (!(v->Opts & (VectorFlag::Interruption | VectorFlag::MicroWeld)))
                continue;
            // A micro-weld with data restarts at its own stored point, anything else at the
            // element's end. The second colour is used only for split markers.
            const bool weld = (v->Opts & VectorFlag::MicroWeld) && v->MicroWeld;
            const double x = weld ? v->MicroWeld->WeldRestartX : v->X;
            const double y = weld ? v->MicroWeld->WeldRestartY : v->Y;
            if (split)
                SplitMarker(x, y, left, right, number);
            else
                Marker(x, y, left, number);
        }
    };
    // Without a lead-in the beam pierces at the contour's start point, so the pierce and lead-in
    // markers of one feature then fall on the same spot.
    auto pierce = [&](double& x, double& y) {
        if (!f.Lead.LeadIn.IsEmpty()) {
            x = f.Lead.LeadInStartX;
            y = f.Lead.LeadInStartY;
        } else {
            x = f.X;
            y = f.Y;
        }
    };
    const CVector* last = f.VectorList.IsEmpty() ? nullptr : f.VectorList.GetTail();
    switch (mode_) {
    case kModeExactStop:
        for (const CVector* v : f.VectorList)
            if (v->Opts & VectorFlag::ExactStop)
                Marker(v->X, v->Y, Colour(u"Part - Exact Stop", u"Exact Stop Marker"), number);
        break;
    case kModeOptionalGas:
    case kModeOptionalStandoff: {
        const bool m67 = mode_ == kModeOptionalGas;
        const uint32_t colour = Colour(u"Part - Optional Gas", u"Optional Gas Marker");
        elementMarkers(m67 ? VectorFlag::M67 : VectorFlag::M45, colour, true);
        // A code given after the lead-in is repeated at each restart, so these points are marked
        // along with the start point. The dynamic gas case below marks only the start.
        if (HasFlag(f, m67 ? FeatureFlag::M67AfterLeadIn : FeatureFlag::M45AfterLeadIn)) {
            Marker(f.X, f.Y, colour, number);
            interruptions(colour, colour, false);
        }
        break;
    }
    case kModeDynamicGas: {
        const uint32_t colour = Colour(u"Part - Optional Gas", u"Optional Gas Marker");
        elementMarkers(VectorFlag::M68, colour, false);
        if (HasFlag(f, FeatureFlag::M68AfterLeadIn))
            Marker(f.X, f.Y, colour, number);
        break;
    }
    case kModeServoHold: {
        const uint32_t m36 = Colour(u"Part - Servo Hold", u"Servo Hold M36 Marker");
        const uint32_t m38 = Colour(u"Part - Servo Hold", u"Servo Hold M38 Marker");
        elementMarkers(VectorFlag::M36, m36, true);
        elementMarkers(VectorFlag::M38, m38, true);
        double px = 0, py = 0;
        pierce(px, py);
        // The M38 markers follow the M36 ones, so where both codes sit on one point the M38 colour
        // is the one seen.
        if (HasFlag(f, FeatureFlag::M36AfterPierce))
            Marker(px, py, m36, number);
        if (HasFlag(f, FeatureFlag::M36AfterLeadIn))
            Marker(f.X, f.Y, m36, number);
        if (HasFlag(f, FeatureFlag::M38AfterPierce))
            Marker(px, py, m38, number);
        if (HasFlag(f, FeatureFlag::M38AfterLeadIn))
            Marker(f.X, f.Y, m38, number);
        break;
    }
    case kModeDwell:
        // A dwell is a value and not a bit in Opts, so elementMarkers cannot be used for it.
        for (const CVector* v : f.Lead.LeadIn)
            if (v->Dwell != 0)
                Marker(v->X, v->Y, Colour(u"Part - Corner Blend", u"Corner Blend Marker"), number);
        for (const CVector* v : f.VectorList)
            if (v->Dwell != 0)
                Marker(v->X, v->Y, Colour(u"Part - Corner Blend", u"Corner Blend Marker"), number);
        break;
    case kModeCornerRamp:
        elementMarkers(VectorFlag::CornerRamp, Colour(u"Part - Corner Ramping", u"Corner Ramping Marker"), true);
        break;
    case kModeOptionalStop:
        // Uses the contour's own end point, not the one DrawElements may shorten or extend for the
        // lead-out or overcut. A feature without elements has no end and gets no marker.
        if (HasFlag(f, FeatureFlag::OptionalStop) && last)
            Marker(last->X, last->Y, Colour(u"Part - Exact Stop", u"Exact Stop Marker"), number);
        break;
    case kModeEndOfCut:
        if (last)
            Marker(last->X, last->Y,
                   Colour(u"Part - Pierce",
                          HasFlag(f, FeatureFlag::M37) ? u"Pierce Mode G85 Marker" : u"Pierce Mode G84 Marker"),
                   number);
        break;
    case kModeStartOfCut: {
        double x = 0, y = 0;
        if (HasFlag(f, FeatureFlag::CentrePierce))
            Centre(f.Extents, x, y);
        else
            pierce(x, y);
        uint32_t colour = Colour(u"Part - Pierce", u"Pierce Mode G84 Marker");
        // T3 is tested first, so it wins over T2, but only if one of its two options is on.
        // Otherwise the T2 test still applies, and a feature matching neither keeps the G84
        // colour.
        if (f.UsesPierceT3(services_) && (options_.FullFeatureControl || options_.MacroExecutor))
            colour = Colour(u"Part - Pierce", u"Pierce Mode G85 Marker");
        else if (f.UsesPierceT2(services_) && options_.RapidPierce)
            colour = kYellow;
        Marker(x, y, colour, number);
        break;
    }
    case kModeRampedStart: {
        const bool start = HasFlag(f, FeatureFlag::RampedStart), end = HasFlag(f, FeatureFlag::RampedEnd);
        const uint32_t startColour = Colour(u"Part - Ramped Start/Stop", u"Ramped Start Marker");
        const uint32_t stopColour = Colour(u"Part - Ramped Start/Stop", u"Ramped Stop Marker");
        // On a closed contour start and end meet in one point, where two plain squares would hide
        // each other, so one split square shows both colours. An open contour has two separate
        // ends and falls through to the single markers.
        if (start && end && !f.Open) {
            SplitMarker(f.X, f.Y, startColour, stopColour, number);
            interruptions(startColour, stopColour, true);
            break;
        }
        if (start) {
            Marker(f.X, f.Y, startColour, number);
            interruptions(startColour, startColour, false);
        }
        if (end) {
            if (last)
                Marker(last->X, last->Y, stopColour, number);
            interruptions(stopColour, stopColour, false);
        }
        break;
    }
    case kModeCenterPierce:
        if (HasFlag(f, FeatureFlag::CentrePierce)) {
            double x = 0, y = 0;
            Centre(f.Extents, x, y);
            Marker(x, y, kRed, number);
        }
        break;
    default:
        break;
    }
}

} // namespace tarnex::partedit
