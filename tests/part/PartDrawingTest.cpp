/*
 * Draws small parts into images in memory and checks single pixels, so that fill, outline, dotted
 * lines and the grain arrow are tested by what ends up on the picture. A fixture holds the
 * services, the setting that picks the drawing mode and the part. A test gives it an outline or
 * features, renders at a fixed scale, and reads pixels back by model coordinates. The mode has to
 * be set before drawing. Two tests take other ways: one renders a thumbnail, one checks the
 * arrow's elements without drawing.
 */
#include "part/Part.h"

#include "FakeServices.h"
#include "part/PartImage.h"
#include "platform/draw/DrawSurface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using tarnex::draw::CDrawSurface;

namespace {

// The images hold red in the high byte, so the same colour reads back from them as 0x0080FF.
constexpr uint32_t kOrange = 0xFF8000; // 0x00BBGGRR: red 0, green 128, blue 255

// An element stores just its end point. It starts where the element before it ended, or at the
// feature's X and Y for the first one.
void AddLineTo(CPartFeature& f, float x, float y) { f.VectorList.AddTail(std::make_unique<CVector>(x, y)); }

// Runs counter-clockwise from the bottom-left corner, and the fourth side ends on the start point,
// which closes the contour. The lead starts at the same point, so no lead-in line is drawn to
// disturb the pixels.
std::unique_ptr<CPartFeature> Rectangle(float x0, float y0, float w, float h)
{
    auto f = std::make_unique<CPartFeature>();
    f->X = f->Lead.LeadInStartX = x0;
    f->Y = f->Lead.LeadInStartY = y0;
    AddLineTo(*f, x0 + w, y0);
    AddLineTo(*f, x0 + w, y0 + h);
    AddLineTo(*f, x0, y0 + h);
    AddLineTo(*f, x0, y0);
    return f;
}

// The order of the members matters: the settings and the part are both built on the services,
// which must therefore come first and go last.
struct Fixture {
    tarnex::part::CPartServices services;
    FakeSettings settings{&services};
    CPart part{services};

    explicit Fixture(int mode) { settings.SetInt(u"Graphics Type", mode); }
    // Takes over the feature and measures it at once. Measuring can change the elements, as it
    // splits a full circle into halves, so a test that needs such an element whole must not come
    // through here.
    void SetOutline(std::unique_ptr<CPartFeature> f)
    {
        f->Outline = 1;
        part.Outline = std::move(f);
        part.UpdateSizeFromOutline();
    }
    // The part at 10 pixels an inch, model origin 10 pixels inside the bottom-left corner.
    QImage Render(int mirror = 0)
    {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CDrawSurface dc(painter);
        dc.SetupBottomLeft(100, 10, 10);
        part.Draw(dc, 10, 0, 0, 0, kOrange, 0xFFFFFF, mirror, false, false);
        return image;
    }
};

// The pixel of a model point of Fixture::Render.
QRgb At(const QImage& image, double x, double y) { return image.pixel(10 + int(x * 10), 89 - int(y * 10)) & 0xFFFFFF; }

// Takes any pixel that is not pure white as drawn, so the pale edge of an antialiased line counts
// too.
bool Inked(const QImage& image, double x, double y) { return At(image, x, y) != 0xFFFFFF; }

} // namespace

TEST(PartDrawing, ThumbnailOfATenByFivePartIsTwoHundredByOneHundredThree)
{
    Fixture fx(0);
    fx.SetOutline(Rectangle(0, 0, 10, 5));
    fx.part.Features.AddTail(Rectangle(4, 2, 2, 1));
    // The margin of 3 on both sides leaves 200 - 6 = 194 pixels for 10 inches, or 19.4 an inch.
    // The 5 inches of height take 97 pixels, and with the margins 103.
    const auto image = fx.part.RenderToImage(200, 3, kOrange);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 200);
    EXPECT_EQ(image->Height(), 103);
    EXPECT_EQ(image->Pixel(20, 50), 0x0080FFu);  // body
    EXPECT_EQ(image->Pixel(100, 51), 0xFFFFFFu); // the hole
    for (auto [x, y] : {std::pair{0, 0}, {199, 0}, {0, 102}, {199, 102}})
        EXPECT_EQ(image->Pixel(x, y), 0xFFFFFFu) << x << "," << y;
    EXPECT_EQ(image->Pixel(3, 50), 0u); // the outline's black pen, at the margin

    std::string base64;
    fx.part.MakeThumbnail(base64);
    CPartImage back;
    ASSERT_EQ(ImageFromBase64(back, base64), 1);
    EXPECT_EQ(back.Width(), 200);
    EXPECT_EQ(back.Height(), 103);
    EXPECT_EQ(back.Pixel(20, 50), 0x0080FFu);
}

TEST(PartDrawing, ExcludedOutlineIsNotDrawnInEveryMode)
{
    for (const int mode : {0, 1, 2})
        for (const bool excluded : {false, true}) {
            Fixture fx(mode);
            auto outline = Rectangle(0, 0, 4, 4);
            if (excluded)
                outline->Opt |= FeatureFlag::Excluded;
            fx.SetOutline(std::move(outline));
            const QImage image = fx.Render();
            // (0, 2) lies on the left side and shows the line; (2, 2) is the middle and shows the
            // fill.
            EXPECT_EQ(Inked(image, 0, 2), !excluded) << mode;
            EXPECT_EQ(Inked(image, 2, 2), !excluded && mode != 0) << mode; // only modes 1 and 2 fill
        }
}

TEST(PartDrawing, NegativeLeadOutStopsTheLineWhereTheCutStops)
{
    Fixture fx(0);
    auto outline = Rectangle(0, 0, 4, 4);
    // A negative length shortens the cut instead of adding a lead-out: the last side is 4 long, so
    // 4 - 2 = 2 of it remain.
    outline->Lead.LeadOutLength = -2;
    fx.SetOutline(std::move(outline));
    const QImage image = fx.Render();
    EXPECT_TRUE(Inked(image, 0, 3));  // the last side, cut from (0, 4) down to (0, 2)
    EXPECT_FALSE(Inked(image, 0, 1)); // the part the cut leaves out
    EXPECT_TRUE(Inked(image, 2, 0));
}

TEST(PartDrawing, FullCircleElementDrawsOnlyInTheAntialiasedMode)
{
    for (const int mode : {0, 2}) {
        Fixture fx(mode);
        auto circle = std::make_unique<CPartFeature>();
        circle->X = circle->Lead.LeadInStartX = 4;
        circle->Y = circle->Lead.LeadInStartY = 2;
        // The arc ends on the contour's start point, (4, 2), and turns about (2, 2): one element
        // for a whole circle of radius 2. Its far side passes through (0, 2).
        auto arc = std::make_unique<CVector>(4.f, 2.f);
        arc->G = kCounterClockwiseArc;
        arc->CX = 2;
        arc->CY = 2;
        circle->VectorList.AddTail(std::move(arc));
        // Set directly: measuring the outline would split the circle into halves.
        circle->Outline = 1;
        fx.part.Outline = std::move(circle);
        const QImage image = fx.Render();
        EXPECT_EQ(Inked(image, 0, 2), mode == 2);
        EXPECT_EQ(Inked(image, 2, 2), mode == 2);
    }
}

TEST(PartDrawing, AntialiasedContourOfManyPointsIsDrawnWhole)
{
    // 12000 short steps along the bottom, then the other sides: cut at 10000 points the polygon
    // would lie on the bottom edge and fill nothing.
    Fixture fx(2);
    auto outline = std::make_unique<CPartFeature>();
    // A step is 6 / 12000 = 0.0005 inch, or 0.005 pixel at this scale, so 200 points fall on one
    // pixel.
    for (int i = 1; i <= 12000; ++i)
        AddLineTo(*outline, float(i) * 6.0f / 12000, 0);
    AddLineTo(*outline, 6, 6);
    AddLineTo(*outline, 0, 6);
    AddLineTo(*outline, 0, 0);
    fx.SetOutline(std::move(outline));
    const QImage image = fx.Render();
    EXPECT_EQ(At(image, 3, 3), 0x0080FFu);
    EXPECT_EQ(At(image, 7, 3), 0xFFFFFFu);
}

TEST(PartDrawing, GrainArrowIsCentredAQuarterOfTheShorterSideLong)
{
    CPartFeature square;
    square.Extents.MinX = 0;
    square.Extents.MaxX = 4;
    square.Extents.MinY = 0;
    square.Extents.MaxY = 6;
    // The shorter side is 4, so the arrow is 1 long and centred on (2, 3): along X it runs from
    // 1.5 to 2.5. The barb ends a third of the length behind the tip and a third to the side.
    struct Case {
        int direction;
        float startX, startY, tipX, tipY, barbX, barbY;
    } cases[] = {
        {0, 1.5f, 3, 2.5f, 3, 2.5f - 1 / 3.f, 3 - 1 / 3.f},
        {1, 2, 2.5f, 2, 3.5f, 2 + 1 / 3.f, 3.5f - 1 / 3.f},
    };
    for (const Case& c : cases) {
        CPartFeature arrow;
        // An element left from before, which must be gone after the build: the count below is 4,
        // not 5.
        AddLineTo(arrow, 9, 9);
        arrow.BuildGrainArrow(square, c.direction);
        ASSERT_EQ(arrow.VectorList.GetCount(), 4) << c.direction;
        EXPECT_FLOAT_EQ(arrow.X, c.startX);
        EXPECT_FLOAT_EQ(arrow.Y, c.startY);
        EXPECT_FLOAT_EQ(arrow.Lead.LeadInStartX, c.startX);
        const CVector* tip = arrow.VectorList.GetHead();
        EXPECT_FLOAT_EQ(tip->X, c.tipX);
        EXPECT_FLOAT_EQ(tip->Y, c.tipY);
        const CVector* barb = arrow.VectorList.GetAt(arrow.VectorList.FindIndex(1));
        EXPECT_NEAR(barb->X, c.barbX, 1e-6);
        EXPECT_NEAR(barb->Y, c.barbY, 1e-6);
        EXPECT_FLOAT_EQ(arrow.VectorList.GetTail()->X, c.tipX);
    }
    CPartFeature none;
    AddLineTo(none, 9, 9);
    // Direction 2 stands for no grain, and it still clears what the feature held.
    none.BuildGrainArrow(square, 2);
    EXPECT_TRUE(none.VectorList.IsEmpty());
}

TEST(PartDrawing, GrainArrowDrawsAlongTheGrainAndNothingWithoutOne)
{
    for (const int grain : {0, 1, 2}) {
        Fixture fx(0);
        fx.SetOutline(Rectangle(0, 0, 8, 8));
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            CDrawSurface dc(painter);
            dc.SetupBottomLeft(100, 10, 10);
            fx.part.DrawGrainArrow(dc, 10, 0, 0, 0, grain);
        }
        // On a square of 8 the arrow is 2 long about (4, 4). The point half an inch along one axis
        // lies on the shaft for that direction and clear of the arrow for the other.
        EXPECT_EQ(Inked(image, 4.5, 4), grain == 0) << grain;
        EXPECT_EQ(Inked(image, 4, 4.5), grain == 1) << grain;
    }
}

TEST(PartDrawing, FeatureWithOffsetsIsDottedInThePreprocessedColour)
{
    Fixture fx(0);
    auto hole = Rectangle(1, 1, 6, 6);
    hole->OffsetFeatures.AddTail(Rectangle(2, 2, 4, 4));
    fx.part.Features.AddTail(std::move(hole));
    const QImage image = fx.Render();
    // Both sides are sampled at 40 points about a pixel apart. A solid line is hit at all 40, a
    // dotted one at some, so the bounds 5 and 35 shut out both a missing and a solid line without
    // fixing the dot pattern.
    int dotted = 0, solid = 0;
    for (int i = 0; i < 40; ++i) {
        dotted += Inked(image, 1.5 + i * 0.1, 1);
        solid += Inked(image, 2.1 + i * 0.09, 2);
    }
    EXPECT_LT(dotted, 35);
    EXPECT_GT(dotted, 5);
    EXPECT_EQ(solid, 40);
}
