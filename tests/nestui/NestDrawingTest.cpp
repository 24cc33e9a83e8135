/*
 * Checks what CNestDrawing puts on a surface for a layout of placed parts, cutoffs and marks. The
 * fixture builds a nest with one sheet and one layout; a test places instances, sets the scale
 * with SetPlacement and draws. Most checks read the recorded primitives and tell them apart by
 * kind, pen and brush, while the flattening test compares finished pictures pixel by pixel. The
 * drawing refers to the fixture's live nest, layout and configuration, so a test can change these
 * between two draws and see the effect.
 */
#include "nestui/NestDrawing.h"

#include "NestFixture.h"
#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/draw/DrawRecord.h"
#include "tests/support/ui/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

using namespace tarnex::nestui;
using tarnex::draw::BrushStyle;
using tarnex::draw::CDrawnPrimitive;
using tarnex::draw::CDrawRecord;
using tarnex::draw::DrawKind;
using tarnex::draw::PenStyle;

// A nest of plate instances on one 48 x 36 sheet, drawn into a picture while recorded.
struct DrawingFixture : NestDocFixture {
    // Not owned: the nest's LayoutList holds the layout, so the pointer is good as long as that
    // list keeps it.
    CNestLayout* layout = nullptr;
    // The expected colours are taken from these same pens, so the tests do not depend on
    // particular colour values.
    CNestPens pens = CNestPens::FromSettings(&settings);

    // The checks here are EXPECT because an ASSERT returns from its function, which a constructor
    // does not allow. The plate is loaded up front so that Place and the drawing can find it by
    // its path.
    DrawingFixture()
    {
        tarnex::uitest::EnsureWidgetApplication();
        CNest& nest = Nest();
        EXPECT_EQ(nest.LoadPart(Part("plate.prt"), false), tarnex::kStatusSuccess);
        auto sheet = nest.NewSheetEntry();
        sheet->Name = u"48x36[1]";
        sheet->Length = 48;
        sheet->Width = 36;
        sheet->Grain = 2;
        nest.LoadSheet(*sheet);
        nest.SheetList.AddTail(std::move(sheet));
        auto l = std::make_unique<CNestLayout>();
        l->Sheet = u"48x36[1]";
        // Taken before the move, after which l is empty.
        layout = l.get();
        nest.LayoutList.AddTail(std::move(l));
        nest.NestValid = 1;
    }
    // Instances of one part share one list, so id counts only for the first placement of a part
    // and is ignored afterwards. The returned reference stays good because only the owning pointer
    // moves into the list, not the instance itself. Its address is also the key by which a
    // drawing's selection knows it.
    CPartInstance& Place(const CString& part, double x, double y, const CString& id = u"1")
    {
        CInstanceList* list = nullptr;
        for (CInstanceList* l : layout->InstanceLists)
            if (l->Part == part)
                list = l;
        if (!list) {
            auto fresh = std::make_unique<CInstanceList>();
            fresh->Part = part;
            fresh->ID = id;
            list = fresh.get();
            layout->InstanceLists.AddTail(std::move(fresh));
        }
        auto instance = std::make_unique<CPartInstance>();
        instance->XMatrix = x;
        instance->YMatrix = y;
        // A part that is not loaded has no geometry to measure, so its instance is placed without
        // computed extents. One test relies on this to place a missing part.
        if (const CPart* p = Nest().FindPart(part))
            instance->ComputeExtents(*p);
        CPartInstance& placed = *instance;
        list->Instances.AddTail(std::move(instance));
        return placed;
    }
    // At a placement scale of 10 the 48 by 36 sheet takes 480 by 360, which fits the 600 by 450
    // picture, so nothing on the sheet is culled. The recorder must be set before OnDraw, and the
    // painter is declared after the image so that it ends first.
    CDrawRecord Draw(const CNestDrawing& drawing)
    {
        QImage image(600, 450, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDrawRecord record;
        QPainter painter(&image);
        tarnex::draw::CDrawSurface dc(painter);
        dc.SetMapping(1.0, 0, 450, true);
        dc.SetVisibleArea(QRectF(0, 0, 600, 450));
        dc.SetRecorder(&record);
        drawing.OnDraw(dc, layout);
        return record;
    }
    // Text is left out so that a label in the same colour cannot pass for a line of the part.
    static bool AnyWithColour(const CDrawRecord& r, uint32_t colour, PenStyle style)
    {
        return std::any_of(r.Items.begin(), r.Items.end(), [&](const CDrawnPrimitive& p) {
            return p.Pen.Colour == colour && p.Pen.Style == style && p.Kind != DrawKind::Text;
        });
    }
};

TEST_F(DrawingFixture, ProcessColoursGiveProcessPensAndNoLabels)
{
    Place(Part("plate.prt"), 5, 5);
    const CPart& plate = *Nest().FindPart(Part("plate.prt"));
    ASSERT_TRUE(plate.Outline);
    // The first option chooses lines (0) or shading (1), the second turns on process colours.
    CNestDrawing plain(Nest(), pens, {0, false});
    plain.SetPlacement(10);
    const CDrawRecord labelled = Draw(plain);
    EXPECT_EQ(labelled.OfKind(DrawKind::Text).size(), 1u);
    EXPECT_TRUE(AnyWithColour(labelled, pens.PartOutline.Colour, PenStyle::Solid));

    CNestDrawing coloured(Nest(), pens, {0, true});
    coloured.SetPlacement(10);
    const CDrawRecord record = Draw(coloured);
    EXPECT_TRUE(record.OfKind(DrawKind::Text).empty());
    const CDrawnPrimitive* outlineDrawn = nullptr;
    for (const CDrawnPrimitive& p : record.Items)
        if (p.Pen.Colour == pens.ProcessPen(plate.Outline->Type % 12).Colour && p.Pen.Style == PenStyle::Solid)
            outlineDrawn = &p;
    EXPECT_NE(outlineDrawn, nullptr);
    // Finding the outline colour is wrong only if it differs from the process pen's; when the two
    // are equal, its presence proves nothing.
    EXPECT_FALSE(AnyWithColour(record, pens.PartOutline.Colour, PenStyle::Solid) &&
                 pens.PartOutline.Colour != pens.ProcessPen(plate.Outline->Type % 12).Colour);
}

TEST_F(DrawingFixture, ACutoffOfProcessTwelveIsDotted)
{
    Nest().NestParms->DivideSkeleton = 1;
    auto cutoff = std::make_unique<CCutoff>();
    // Equal X values make a vertical cut at 20, ending at the sheet's full width of 36.
    cutoff->StartX = 20, cutoff->EndX = 20, cutoff->EndY = 36;
    cutoff->Process = 12;
    layout->Cutoffs.AddTail(std::move(cutoff));
    CNestDrawing coloured(Nest(), pens, {0, true});
    coloured.SetPlacement(10);
    const CDrawRecord record = Draw(coloured);
    // Process 12 is looked up as it is, without the remainder used for the outline's type, where
    // 12 would become 0.
    EXPECT_EQ(pens.ProcessPen(12).Style, PenStyle::Dot);
    EXPECT_TRUE(AnyWithColour(record, pens.ProcessPen(12).Colour, PenStyle::Dot));
    CNestDrawing plain(Nest(), pens, {0, false});
    plain.SetPlacement(10);
    EXPECT_TRUE(AnyWithColour(Draw(plain), pens.SheetCutoff.Colour, PenStyle::Solid));
}

TEST_F(DrawingFixture, ShadedSheetIsPlainGreyWithoutGrainAndHatchedWithIt)
{
    CNestDrawing shaded(Nest(), pens, {1, false});
    shaded.SetPlacement(10);
    auto brushes = [](const CDrawRecord& r, BrushStyle style) {
        return std::count_if(r.Items.begin(), r.Items.end(),
                             [&](const CDrawnPrimitive& p) { return p.Brush.Style == style; });
    };
    // The fixture's Grain of 2 is the case without a hatch.
    const CDrawRecord plain = Draw(shaded);
    EXPECT_GT(brushes(plain, BrushStyle::Solid), 0);
    EXPECT_EQ(brushes(plain, BrushStyle::Horizontal) + brushes(plain, BrushStyle::Vertical), 0);
    EXPECT_TRUE(std::any_of(plain.Items.begin(), plain.Items.end(), [](const CDrawnPrimitive& p) {
        return p.Brush.Style == BrushStyle::Solid && p.Brush.Colour == CNestDrawing::kSheetFill;
    }));
    // The same drawing object is used again, so the hatch shows that Grain is read at each draw
    // and not kept from before.
    Nest().SheetList.GetHead()->Grain = 0;
    EXPECT_GT(brushes(Draw(shaded), BrushStyle::Horizontal), 0);
}

TEST_F(DrawingFixture, ASelectedPartIsFilledGreen)
{
    CPartInstance& chosen = Place(Part("plate.prt"), 5, 5);
    Place(Part("plate.prt"), 25, 5);
    CNestDrawing shaded(Nest(), pens, {1, false});
    shaded.SetPlacement(10);
    auto green = [](const CDrawRecord& r) {
        return std::count_if(r.Items.begin(), r.Items.end(), [](const CDrawnPrimitive& p) {
            return p.Brush.Style == BrushStyle::Solid && p.Brush.Colour == CNestDrawing::kSelectedFill;
        });
    };
    // Without this zero the later count could come from some other green fill and not from the
    // selection.
    EXPECT_EQ(green(Draw(shaded)), 0);
    shaded.Selection().insert(&chosen);
    EXPECT_GT(green(Draw(shaded)), 0);
}

TEST_F(DrawingFixture, APartThatIsNotLoadedEndsTheLists)
{
    Place(Part("plate.prt"), 5, 5, u"1");
    Place(u"/nowhere/missing.prt", 15, 5, u"2");
    // The bracket is loaded on purpose: its missing label can then only be due to the list before
    // it.
    ASSERT_EQ(Nest().LoadPart(Part("bracket.prt"), false), tarnex::kStatusSuccess);
    Place(Part("bracket.prt"), 25, 5, u"3");
    CNestDrawing plain(Nest(), pens, {0, false});
    plain.SetPlacement(10);
    const CDrawRecord record = Draw(plain);
    // One label: the plate's; the bracket after the missing part is not drawn.
    ASSERT_EQ(record.OfKind(DrawKind::Text).size(), 1u);
    EXPECT_EQ(record.OfKind(DrawKind::Text)[0].Text, QStringLiteral("1"));
}

TEST_F(DrawingFixture, InstancesOutsideTheVisibleAreaAreLeftOut)
{
    const CPartInstance& far = Place(Part("plate.prt"), 40, 30);
    CNestDrawing plain(Nest(), pens, {0, false});
    plain.SetPlacement(10);
    const QRect box = plain.LogicalBox(far);
    // The box starts at the whole unit below the scaled position and is widened by the margin: an
    // XLoc of 40.25 gives 402 less kBoxMargin.
    EXPECT_EQ(box.left(), int(std::floor(far.XLoc * 10)) - CNestDrawing::kBoxMargin);
    QImage image(600, 450, QImage::Format_RGB32);
    QPainter painter(&image);
    tarnex::draw::CDrawSurface dc(painter);
    dc.SetMapping(1.0, 0, 450, true);
    // A 50 by 50 corner, well away from a part placed at 40, 30, which lies around 400, 300 at
    // this scale. The picture is not looked at here, only the record.
    dc.SetVisibleArea(QRectF(0, 400, 50, 50));
    CDrawRecord record;
    dc.SetRecorder(&record);
    plain.OnDraw(dc, layout);
    EXPECT_TRUE(record.OfKind(DrawKind::Text).empty());

    // A cull rectangle of the caller's decides alone: away from the part nothing, over it the part.
    dc.SetVisibleArea(QRectF(0, 0, 600, 450));
    plain.SetCullRect(QRect(0, 0, 50, 50));
    // One clearing is enough for the three draws that follow: the first two must add no text, so
    // the single label at the end belongs to the last.
    record.Clear();
    plain.OnDraw(dc, layout);
    EXPECT_TRUE(record.OfKind(DrawKind::Text).empty());
    // Also made upside down, from the corners a view with y up has at its top left and bottom right.
    plain.SetCullRect(QRect(QPoint(0, 50), QPoint(50, 0)));
    // Qt gives this rectangle a height of 0 - 50 + 1 = -49. It must still cull the part just as
    // the upright one does.
    plain.OnDraw(dc, layout);
    EXPECT_TRUE(record.OfKind(DrawKind::Text).empty());
    plain.SetCullRect(box);
    plain.OnDraw(dc, layout);
    EXPECT_EQ(record.OfKind(DrawKind::Text).size(), 1u);
}

// The layout's picture, the one instance in it selected or not.
QImage LayoutPicture(CNestDrawing& drawing, const CNestLayout& layout, const CPartInstance& instance, bool selected)
{
    QImage image(600, 450, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (selected)
        drawing.Selection().insert(&instance);
    {
        // The inner block ends the painter before the image is returned.
        QPainter painter(&image);
        tarnex::draw::CDrawSurface dc(painter);
        dc.SetMapping(1.0, 0, 450, true);
        drawing.OnDraw(dc, &layout);
    }
    // Erasing is harmless when nothing was inserted, and it hands the drawing back unselected, so
    // calls can follow each other in either order.
    drawing.Selection().erase(&instance);
    return image;
}

// Every drawn pixel of `a` lies within a pixel of one of `b` and the other way round: the same
// picture to the eye, whatever the rounding of single points.
::testing::AssertionResult SamePicture(const QImage& a, const QImage& b)
{
    // Only drawn or not drawn counts, not the colour, since a selected part has another pen than a
    // plain one. Points outside the picture count as not drawn, so the neighbour search may step
    // over the border.
    auto drawn = [](const QImage& im, int x, int y) {
        return x >= 0 && y >= 0 && x < im.width() && y < im.height() && im.pixel(x, y) != qRgb(255, 255, 255);
    };
    size_t count = 0;
    // One direction alone would accept a picture with extra lines, as long as it held all those of
    // the other.
    for (const auto& [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}})
        for (int y = 0; y < from->height(); ++y)
            for (int x = 0; x < from->width(); ++x) {
                if (!drawn(*from, x, y))
                    continue;
                ++count;
                // Searches the 3 by 3 block around the point: a pixel at (100, 50) is matched by
                // one at (101, 49) but not by one at (102, 50).
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = drawn(*to, x + dx, y + dy);
                if (!near)
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") has no match";
            }
    // Two blank pictures have no unmatched pixel and would otherwise pass as the same.
    if (count == 0)
        return ::testing::AssertionFailure() << "nothing was drawn";
    return ::testing::AssertionSuccess();
}

// A selected instance is drawn straight from the part; a plain one from the part's lines flattened
// once for its angle and mirror at the drawing's scale: both must be the same picture at every
// placement, scale and state of the part.
TEST_F(DrawingFixture, FlattenedPartsDrawTheirOwnPlacementScaleAndGeometry)
{
    ASSERT_EQ(Nest().LoadPart(Part("flange.prt"), false), tarnex::kStatusSuccess);
    CPart& flange = *Nest().FindPart(Part("flange.prt"));
    CPartInstance& instance = Place(Part("flange.prt"), 0, 0);
    // The extents have to be computed again after each move, or they would still describe the
    // previous placement.
    auto placeAt = [&](double x, double y, double angle, int mirror) {
        instance.XMatrix = x;
        instance.YMatrix = y;
        instance.Angle = angle;
        instance.Mirror = mirror;
        instance.ComputeExtents(flange);
    };
    struct Placement {
        double X, Y, Angle;
        int Mirror;
    };
    // Positions such as 20.37 fall between pixels at scale 10 (203.7), 37.5 degrees keeps lines
    // off the axes, and the mirror is tried with and without a turn.
    const Placement placements[] = {
        {10, 10, 0, 0}, {20.37, 11.61, 90, 0}, {5.55, 20.05, 37.5, 0}, {30.2, 25.9, 0, 1}, {12.44, 30.71, 270, 1},
    };
    // One drawing for all, as one paint draws many placements of a part.
    CNestDrawing drawing(Nest(), pens, {0, false});
    drawing.SetPlacement(10);
    for (const Placement& p : placements) {
        placeAt(p.X, p.Y, p.Angle, p.Mirror);
        // C++ does not fix which of the two pictures is drawn first; either order works because
        // LayoutPicture leaves no selection behind.
        EXPECT_TRUE(SamePicture(LayoutPicture(drawing, *layout, instance, false),
                                LayoutPicture(drawing, *layout, instance, true)))
            << "at " << p.X << ", " << p.Y << ", " << p.Angle << " degrees, mirror " << p.Mirror;
    }

    placeAt(14.3, 16.6, 90, 0);
    // Drawn only for its effect: the part has then been flattened at scale 10 when the scale drops
    // to 7, so reusing those lines unscaled would show as a mismatch.
    LayoutPicture(drawing, *layout, instance, false);
    drawing.SetPlacement(7);
    EXPECT_TRUE(
        SamePicture(LayoutPicture(drawing, *layout, instance, false), LayoutPicture(drawing, *layout, instance, true)))
        << "zoomed out";

    // The next paint after the part changed (its outline left out) draws the part as it is now.
    ASSERT_TRUE(flange.Outline);
    // The part is changed in place and keeps its address. If lines flattened earlier were reused,
    // the plain picture would still show the outline that the selected one leaves out.
    flange.Outline->Opt |= FeatureFlag::Excluded;
    CNestDrawing next(Nest(), pens, {0, false});
    next.SetPlacement(7);
    EXPECT_TRUE(
        SamePicture(LayoutPicture(next, *layout, instance, false), LayoutPicture(next, *layout, instance, true)))
        << "changed";
}

TEST_F(DrawingFixture, InLinesASelectedPartTakesTheSelectionPenAndLabelsComeLast)
{
    CPartInstance& chosen = Place(Part("plate.prt"), 5, 5);
    Place(Part("plate.prt"), 25, 5);
    // The two states are told apart by colour alone, so with equal pens the checks below would
    // mean nothing.
    ASSERT_NE(pens.EditSelection.Colour, pens.PartOutline.Colour);
    CNestDrawing plain(Nest(), pens, {0, false});
    plain.SetPlacement(10);
    EXPECT_FALSE(AnyWithColour(Draw(plain), pens.EditSelection.Colour, PenStyle::Solid));
    plain.Selection().insert(&chosen);
    const CDrawRecord record = Draw(plain);
    EXPECT_TRUE(AnyWithColour(record, pens.EditSelection.Colour, PenStyle::Solid));
    EXPECT_TRUE(AnyWithColour(record, pens.PartOutline.Colour, PenStyle::Solid));
    // Both labels, over every line of the parts.
    ASSERT_EQ(record.OfKind(DrawKind::Text).size(), 2u);
    // firstText starts past the end so that the first label found always lowers it. If the last
    // line is item 40, both labels must come at 41 or later, or a line would cross them.
    size_t lastLine = 0, firstText = record.Items.size();
    for (size_t i = 0; i < record.Items.size(); ++i) {
        if (record.Items[i].Kind == DrawKind::Line)
            lastLine = i;
        if (record.Items[i].Kind == DrawKind::Text)
            firstText = std::min(firstText, i);
    }
    EXPECT_LT(lastLine, firstText);
}

} // namespace

namespace {

// A layout cut in two positions shows where the reference lines are etched, unless they are off,
// the control repositions by macro, or the layout is cut in one position.
TEST_F(DrawingFixture, TheRepositionMarkIsACrossAtTheReferenceCorner)
{
    struct Case {
        int machineType, repositionMode, etch, reposition;
        bool mark;
    };
    // Type 1 runs no NC macros, type 0 does.
    const Case cases[] = {
        {1, 1, 1, 1, true}, {0, 0, 1, 1, true}, {1, 1, 0, 1, false}, {0, 1, 1, 1, false}, {1, 1, 1, 0, false},
    };
    // These values and those set in the loop are changed after the fixture's setup, so the drawing
    // must follow the configuration as it stands at each draw.
    config.RepoCornerX = 30;
    config.RepoCornerY = 4;
    config.RepoReferenceLineLength = 1.5;
    CNestDrawing plain(Nest(), pens, {0, false});
    plain.SetPlacement(10);
    using Arms = std::vector<std::pair<QPoint, QPoint>>;
    // At scale 10 the corner 30, 4 becomes 300, 40 and the length 1.5 becomes 15 to each side,
    // hence 285 to 315 across and 25 to 55 upwards. The comparison also fixes the order: the
    // horizontal arm first, each from its lower end.
    const Arms cross = {{{285, 40}, {315, 40}}, {{300, 25}, {300, 55}}};
    // The mode matters only together with the type: mode 1 hides the mark for type 0 but not for
    // type 1, and type 0 with mode 0 shows it.
    for (const Case& c : cases) {
        config.MachineType = c.machineType;
        config.RepositionMode = c.repositionMode;
        config.RepoEtchReferenceLines = c.etch;
        layout->Reposition = c.reposition;
        Arms arms;
        // Binding the loop to the Items member keeps the whole temporary record alive until the
        // loop ends.
        for (const CDrawnPrimitive& p : Draw(plain).Items)
            if (p.Kind == DrawKind::Line && p.Pen.Colour == CNestDrawing::kRepositionMark)
                arms.emplace_back(p.Points[0], p.Points[1]);
        EXPECT_EQ(arms, c.mark ? cross : Arms())
            << "type " << c.machineType << ", mode " << c.repositionMode << ", etch " << c.etch;
    }
}

} // namespace
