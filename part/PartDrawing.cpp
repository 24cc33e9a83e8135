/*
 * Draws a part on a surface in one of three ways, chosen in CPart::Draw by a setting: plain lines,
 * filled paths, or anti-aliased polygons collected in a point buffer. Each way goes from the part
 * to its features and on to their elements. An element holds only its end point and continues from
 * the surface's current position or the buffer's last point, so a start point has to be set before
 * a list is drawn. The part-level methods put back the transform, pens and brushes they change.
 * RenderToImage uses the filled way on a canvas of its own and copies the pixels into a part
 * image.
 */
#include "common/Grain.h"
#include "part/LeadInOutData.h"
#include "part/MicroWeldData.h"
#include "part/Part.h"
#include "part/PartConstants.h"
#include "part/PartFeature.h"
#include "part/PartImage.h"
#include "part/PartServices.h"
#include "part/Vector.h"
#include "platform/draw/ArcDraw.h"
#include "platform/draw/DrawSurface.h"
#include "platform/Transform2D.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <limits>

using tarnex::draw::CArcDraw;
using tarnex::draw::CBrush;
using tarnex::draw::CDrawSurface;
using tarnex::draw::CPen;
using tarnex::draw::PenStyle;
using tarnex::part::CPartServices;

namespace {

constexpr uint32_t kBlack = 0;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kMicroWeldColour = 255;

// The contour buffer of the anti-aliased mode grows as a contour needs, so that no contour is cut
// short; it is kept between contours and parts.
constexpr size_t kContourBufferStart = 10000;

// Only asked for arcs, so 0 means clockwise.
int ArcDirection(const CVector& v) { return v.G == kCounterClockwiseArc ? 1 : 0; }

// Types past the twelve slots take the colour of the slot they belong to: type 14 is drawn like
// type 2.
uint32_t ProcessColour(const CPartServices& services, const CPartFeature& f)
{
    return services.DrawingColours().ProcessTypeColour(f.Type % tarnex::part::kProcessSlotCount);
}

void DrawList(CDrawSurface& dc, const CTransform2D& t, const CTypedPtrList<CVector>& list, bool movesAsLines)
{
    for (const CVector* v : list)
        v->Draw(dc, t, movesAsLines);
}

} // namespace

// Draws from the current position to the element's end and leaves the position there, or at the
// weld's restart point. `movesAsLines` only lifts the Interruption test: such an element is then
// drawn by its G, while one that is neither line nor arc still moves.
void CVector::Draw(CDrawSurface& dc, const CTransform2D& t, bool movesAsLines) const
{
    const QPoint end = dc.ToLogical(X, Y);
    if ((Opts & VectorFlag::Interruption) && !movesAsLines) {
        dc.MoveTo(end);
    } else if (G == kLineElement) {
        dc.LineTo(end);
    } else if (IsArc()) {
        // Compared in whole logical units, so an arc too small to leave its starting pixel is left
        // out as well.
        if (dc.CurrentPosition() != end)
            CArcDraw::DrawArcFromCurrent(dc, CX, CY, X, Y, t, ArcDirection(*this));
    } else {
        dc.MoveTo(end);
    }
    // A dotted line joins the element's end to the weld start, and the position then jumps to the
    // restart point, where the next element goes on. The old pen is back before that.
    if ((Opts & VectorFlag::MicroWeld) && MicroWeld) {
        const CPen old = dc.SelectPen({PenStyle::Dot, 1, kMicroWeldColour});
        dc.LineTo(dc.ToLogical(MicroWeld->WeldStartX, MicroWeld->WeldStartY));
        dc.SelectPen(old);
        dc.MoveTo(dc.ToLogical(MicroWeld->WeldRestartX, MicroWeld->WeldRestartY));
    }
}

// Counterpart of Draw for the point buffer. An arc is split into points from the last one in the
// buffer, so it needs a point to start from; in an empty buffer, or for an interruption, only the
// end point is added, which the polyline joins by a straight line.
size_t CVector::AppendPoints(std::vector<QPoint>& buffer, const CTransform2D& t) const
{
    if (IsArc() && !(Opts & VectorFlag::Interruption) && !buffer.empty())
        return CArcDraw::AppendArcFromLast(buffer, std::numeric_limits<size_t>::max(), CX, CY, X, Y, t,
                                           ArcDirection(*this));
    int32_t x = 0, y = 0;
    t.ApplyRounded(X, Y, x, y);
    buffer.push_back(QPoint(x, y));
    return buffer.size();
}

// Takes the place of drawing the interrupted element: first the lead-out that leaves the contour
// before the tab, then the lead-in that returns after it. The position ends at the lead-in's end,
// from where the next element continues.
void CPartFeature::DrawTabLeads(CDrawSurface& dc, const CTransform2D& t, const CVector& element) const
{
    if (!(element.Opts & VectorFlag::Interruption) || !element.LeadData)
        return;
    const CLeadInOutData& leads = *element.LeadData;
    dc.MoveToModel(leads.LeadOutStartX, leads.LeadOutStartY);
    DrawList(dc, t, leads.LeadOut, false);
    dc.MoveToModel(leads.LeadInStartX, leads.LeadInStartY);
    DrawList(dc, t, leads.LeadIn, false);
}

void CPartFeature::DrawCustomLeadOut(CDrawSurface& dc, const CTransform2D& t) const
{
    dc.MoveToModel(Lead.LeadOutStartX, Lead.LeadOutStartY);
    DrawList(dc, t, Lead.LeadOut, false);
}

// Draws the lead-in, the contour, the end of the cut and then the offset features, which are
// features themselves and go through the same method.
void CPartFeature::Draw(CDrawSurface& dc, const CTransform2D& t, const CPartServices& services) const
{
    CPen callers;
    const bool dotted = !OffsetFeatures.IsEmpty();
    if (dotted)
        callers =
            dc.SelectPen({PenStyle::Dot, 1, services.DrawingColours().Colour(u"Part - Sequence", u"Preprocessed Cut")});

    dc.MoveToModel(Lead.LeadInStartX, Lead.LeadInStartY);
    DrawList(dc, t, Lead.LeadIn, false);
    // Without a lead-in the path starts at the start point, wherever the lead point was left.
    if (Lead.LeadIn.IsEmpty())
        dc.MoveToModel(X, Y);

    // The last element is handled apart because where the cut ends depends on the lead-out
    // settings, not only on the element.
    const CVector* last = VectorList.IsEmpty() ? nullptr : VectorList.GetTail();
    for (const CVector* v : VectorList) {
        if (v != last) {
            if ((v->Opts & VectorFlag::Interruption) && v->LeadData)
                DrawTabLeads(dc, t, *v);
            else
                v->Draw(dc, t, false);
            continue;
        }
        float ex = 0, ey = 0;
        // Code 2 ends the element at the start of a custom lead-out, -1 and -2 end it early at
        // (ex, ey), and 1 goes on from its end in a straight line to (ex, ey). With another code
        // the element is drawn as it is.
        const int code = GetCutEndPoint(services, ex, ey, false);
        if (code == 2 || code == -1 || code == -2) {
            // The cut stops short of the element's end: only the cut part of it is drawn.
            CVector shortened(*v);
            // Only the end of the copy is changed: an arc keeps its centre, and the part itself
            // stays as it was.
            shortened.X = code == 2 ? Lead.LeadOutStartX : ex;
            shortened.Y = code == 2 ? Lead.LeadOutStartY : ey;
            shortened.Draw(dc, t, false);
            if (code == 2)
                DrawCustomLeadOut(dc, t);
        } else {
            v->Draw(dc, t, false);
            if (code == 1)
                dc.LineToModel(ex, ey);
        }
    }

    // The caller's pen returns before the offset features are drawn, so that they are not dotted
    // along with the feature they belong to.
    if (dotted)
        dc.SelectPen(callers);
    for (const CPartFeature* offset : OffsetFeatures)
        offset->Draw(dc, t, services);
}

// Adds the contour as one path, which is filled with the current brush when closed and only
// stroked when open. The lead-in gets a path of its own so that it takes no part in the fill.
void CPartFeature::AddToPath(CDrawSurface& dc, const CTransform2D& t) const
{
    dc.BeginPath();
    dc.MoveToModel(X, Y);
    // Moves drawn as lines, so that a tab does not open the contour.
    DrawList(dc, t, VectorList, true);
    dc.EndPath();
    if (Open)
        dc.StrokePath();
    else
        dc.StrokeAndFillPath();
    if (!Lead.LeadIn.IsEmpty()) {
        dc.BeginPath();
        dc.MoveToModel(Lead.LeadInStartX, Lead.LeadInStartY);
        DrawList(dc, t, Lead.LeadIn, false);
        dc.EndPath();
        dc.StrokePath();
    }
}

void CPartFeature::DrawAntialiased(CDrawSurface& dc, std::vector<QPoint>& buffer, const CTransform2D& t,
                                   bool fill) const
{
    buffer.clear();
    buffer.push_back(dc.ToLogical(X, Y));
    for (const CVector* v : VectorList)
        v->AppendPoints(buffer, t);
    // A feature without elements leaves only its start point in the buffer, and nothing is drawn.
    // The fill goes first, so that the contour line lies over its edge.
    if (buffer.size() > 1) {
        if (!Open && fill)
            dc.FillPolygon(buffer.data(), buffer.size());
        dc.Polyline(buffer.data(), buffer.size());
    }
    if (!Lead.LeadIn.IsEmpty()) {
        buffer.clear();
        buffer.push_back(dc.ToLogical(Lead.LeadInStartX, Lead.LeadInStartY));
        for (const CVector* v : Lead.LeadIn)
            v->AppendPoints(buffer, t);
        dc.Polyline(buffer.data(), buffer.size());
    }
}

// Turns this feature into an arrow centred in the source's extents, a quarter of the shorter side
// long, with a head a third of that. For extents from (0, 0) to (100, 40) and direction 0, it runs
// from (45, 20) to (55, 20). The tip is added twice to close the head. Directions other than 0 and
// 1 leave the feature without elements.
void CPartFeature::BuildGrainArrow(const CPartFeature& source, int direction)
{
    Extents = source.Extents;
    ClearLeadIn();
    VectorList.RemoveAll();
    const double w = std::fabs(Extents.MaxX - Extents.MinX), h = std::fabs(Extents.MaxY - Extents.MinY);
    const double length = std::min(w, h) * 0.25, head = length / 3;
    const double x0 = Extents.MinX + w / 2, y0 = Extents.MinY + h / 2;
    auto add = [this](double x, double y) { VectorList.AddTail(std::make_unique<CVector>(float(x), float(y))); };
    auto start = [this](double x, double y) {
        X = Lead.LeadInStartX = float(x);
        Y = Lead.LeadInStartY = float(y);
    };
    if (direction == 0) {
        start(x0 - length / 2, y0);
        const double tip = x0 + length / 2;
        add(tip, y0);
        add(tip - head, y0 - head);
        add(tip - head, y0 + head);
        add(tip, y0);
    } else if (direction == 1) {
        start(x0, y0 - length / 2);
        const double tip = y0 + length / 2;
        add(x0, tip);
        add(x0 + head, tip - head);
        add(x0 - head, tip - head);
        add(x0, tip);
    }
}

// The colours, `outlineOnly` and `byProcess` matter only to the shaded and anti-aliased ways. The
// plain way uses the surface's pen, and it alone draws the features in Ignore.
void CPart::Draw(CDrawSurface& dc, double scale, double x, double y, double angle, uint32_t colour1, uint32_t colour2,
                 int mirror, bool outlineOnly, bool byProcess) const
{
    CTransform2D t;
    t.Set(scale, x, y, angle, mirror);
    const CTransform2D old = dc.Transform();
    dc.SetTransform(t);
    switch (Services().SettingsAccess().GetInt(u"Graphics Type", 0)) {
    case 1:
        DrawShaded(dc, colour1, colour2, t, outlineOnly, byProcess);
        break;
    case 2:
        DrawAntialiased(dc, colour1, colour2, t, outlineOnly, byProcess);
        break;
    default:
        for (const CPartFeature* f : PreProcessed)
            f->Draw(dc, t, Services());
        for (const CPartFeature* f : Ignore)
            f->Draw(dc, t, Services());
        if (Outline && (Outline->Opt & FeatureFlag::OutlineDrawnFirst))
            Outline->Draw(dc, t, Services());
        for (const CPartFeature* f : Features)
            f->Draw(dc, t, Services());
        if (Outline && !Outline->IsExcluded())
            Outline->Draw(dc, t, Services());
        break;
    }
    dc.SetTransform(old);
}

// Paints the outline with colour1 and the features over it with colour2, so that they look like
// holes; the outline therefore has to come first. It sets the transform itself because
// RenderToImage calls it without going through Draw.
void CPart::DrawShaded(CDrawSurface& dc, uint32_t colour1, uint32_t colour2, const CTransform2D& t, bool outlineOnly,
                       bool byProcess) const
{
    const CTransform2D oldTransform = dc.Transform();
    dc.SetTransform(t);
    // When only the outline is wanted, its edge takes the fill colour instead of black.
    const CPen plain{PenStyle::Solid, 1, outlineOnly ? colour1 : kBlack};
    const CPen oldPen = dc.SelectPen(plain);
    const CBrush oldBrush = dc.SelectBrush({tarnex::draw::BrushStyle::Solid, colour1});
    auto penFor = [&](const CPartFeature& f) {
        dc.SelectPen(byProcess ? CPen{PenStyle::Solid, 1, ProcessColour(Services(), f)} : plain);
    };
    if (Outline && !Outline->IsExcluded()) {
        penFor(*Outline);
        Outline->AddToPath(dc, t);
    }
    if (!outlineOnly) {
        dc.SelectBrush({tarnex::draw::BrushStyle::Solid, colour2});
        for (const CPartFeature* f : PreProcessed) {
            penFor(*f);
            f->AddToPath(dc, t);
        }
        // Drawn as lines, not as a path: a filled outline would cover the preprocessed features
        // painted just before.
        if (Outline && (Outline->Opt & FeatureFlag::OutlineDrawnFirst)) {
            dc.SelectPen(plain);
            Outline->Draw(dc, t, Services());
        }
        for (const CPartFeature* f : Features) {
            penFor(*f);
            f->AddToPath(dc, t);
        }
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    dc.SetTransform(oldTransform);
}

// Same layers as DrawShaded, but each contour is collected as points and drawn with anti-aliasing,
// whose former state is put back at the end.
void CPart::DrawAntialiased(CDrawSurface& dc, uint32_t colour1, uint32_t colour2, const CTransform2D& t,
                            bool outlineOnly, bool byProcess) const
{
    // Each thread has a buffer of its own, so parts drawn in different threads do not write into
    // the same points.
    thread_local std::vector<QPoint> buffer = [] {
        std::vector<QPoint> b;
        b.reserve(kContourBufferStart);
        return b;
    }();
    const CTransform2D oldTransform = dc.Transform();
    const bool oldAntialias = dc.Antialiasing();
    dc.SetTransform(t);
    dc.SetAntialiasing(true);
    const CPen plain{PenStyle::Solid, 1, outlineOnly ? colour1 : kBlack};
    const CPen oldPen = dc.SelectPen(plain);
    const CBrush body{tarnex::draw::BrushStyle::Solid, colour1}, hole{tarnex::draw::BrushStyle::Solid, colour2};
    const CBrush oldBrush = dc.SelectBrush(body);
    auto draw = [&](const CPartFeature& f, const CBrush& brush, bool fill) {
        dc.SelectPen(byProcess ? CPen{PenStyle::Solid, 1, ProcessColour(Services(), f)} : plain);
        dc.SelectBrush(brush);
        f.DrawAntialiased(dc, buffer, t, fill);
    };
    if (Outline && !Outline->IsExcluded())
        draw(*Outline, body, true);
    if (!outlineOnly) {
        for (const CPartFeature* f : PreProcessed)
            draw(*f, hole, true);
        // Not filled, so that the preprocessed features below it stay visible.
        if (Outline && (Outline->Opt & FeatureFlag::OutlineDrawnFirst))
            draw(*Outline, hole, false);
        for (const CPartFeature* f : Features)
            draw(*f, hole, true);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    dc.SetAntialiasing(oldAntialias);
    dc.SetTransform(oldTransform);
}

// Builds the arrow as a temporary feature in model coordinates and places it with the given scale,
// position and angle, but without mirroring. It is drawn in the plain way whatever the Graphics
// Type setting.
void CPart::DrawGrainArrow(CDrawSurface& dc, double scale, double x, double y, double angle, int grain) const
{
    if (!tarnex::HasGrain(grain) || !Outline)
        return;
    CPartFeature arrow;
    arrow.BuildGrainArrow(*Outline, grain);
    CTransform2D t;
    t.Set(scale, x, y, angle, 0);
    const CTransform2D old = dc.Transform();
    dc.SetTransform(t);
    arrow.Draw(dc, t, Services());
    dc.SetTransform(old);
}

std::unique_ptr<CPartImage> CPart::RenderToImage(int size, int margin, uint32_t colour) const
{
    double scale = 1;
    // Chooses the image size for the part's box and hands back the scale that goes with it.
    std::unique_ptr<CPartImage> image = MakeImageContext(MinX, MaxX, MinY, MaxY, size, margin, &scale);
    QImage canvas(image->Width(), image->Height(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The block ends the painter before the canvas's lines are read below.
        QPainter painter(&canvas);
        CDrawSurface dc(painter);
        // The logical origin is where the scaled model origin falls: the box's lower-left corner
        // sits `margin` pixels inside the image's lower-left corner.
        const double left = std::floor(scale * MinX + 0.5) - margin;
        // With scale 2, MinX 10, MaxY 50 and margin 5, `left` is 15 and `top` is 105. The part's
        // left edge, scaled to 20, so falls on pixel 5, the margin.
        const double top = std::floor(scale * MaxY + 0.5) + margin;
        dc.SetMapping(1.0, -left, top, true);
        CTransform2D t;
        t.Set(scale, 0, 0, 0, 0);
        // Holes are painted white like the canvas, so they look the same as the area outside the
        // part.
        DrawShaded(dc, colour, kWhite, t, false, false);
    }
    // Row by row from the canvas's own lines, four pixels in two words at a time: a call per pixel
    // that checked the format was a tenth of saving a part, and a test per pixel much of the rest.
    const size_t width = size_t(image->Width());
    // Clears the top byte of both pixels in a word, as the canvas format keeps 0xFF there:
    // 0xFFFF0000 becomes 0x00FF0000.
    constexpr uint64_t kRgb = 0x00FFFFFF00FFFFFFull;
    for (int y = 0; y < image->Height(); ++y) {
        const uchar* line = canvas.constScanLine(y);
        uint32_t* row = image->Row(y);
        size_t x = 0;
        // `x` never passes `width`, so the unsigned difference cannot wrap. A row of 10 pixels
        // takes two rounds here and leaves two pixels to the loop below.
        for (; width - x >= 4; x += 4) {
            uint64_t w[2];
            // Copying through memcpy makes no demand on the alignment of either row.
            std::memcpy(w, line + 4 * x, sizeof w);
            w[0] &= kRgb;
            w[1] &= kRgb;
            std::memcpy(row + x, w, sizeof w);
        }
        for (; x < width; ++x)
            row[x] = reinterpret_cast<const QRgb*>(line)[x] & 0xFFFFFF;
    }
    return image;
}
