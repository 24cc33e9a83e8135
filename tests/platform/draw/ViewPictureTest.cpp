/*
 * Checks that a picture kept between updates has the same pixels as one drawn from nothing.
 * CContent makes repeatable random items and draws them through a CDrawSurface; Whole() renders
 * them into a fresh CViewPicture, and that image is the reference for pans, invalidated areas,
 * items drawn over and reused memory. The comparisons are exact, so the order of drawing and the
 * key given to Update() matter as much as the items themselves.
 */
#include "platform/draw/ViewPicture.h"

#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QFont>

#include <random>
#include <vector>

using namespace tarnex::draw;

namespace {

constexpr uint32_t kBackground = Rgb(250, 250, 240);

// What a view draws: lines in a few pens (some dotted, which the painter draws), filled
// rectangles, polygons and labels, in logical units.
struct CContent {
    struct CItem {
        int Kind;
        std::vector<QPoint> Points;
        uint32_t Colour;
    };
    std::vector<CItem> Items;

    // The same seed gives the same items within one build. The tests compare two renderings of one
    // content, so they don't depend on which items come out.
    explicit CContent(unsigned seed, int count = 300)
    {
        std::mt19937 random(seed);
        // Starting points reach well beyond a 320 by 240 picture, so that items also cross its
        // edges or lie outside it, where a pan can bring them in.
        std::uniform_int_distribution<int> at(-200, 900), step(-60, 60), colour(0, 0xFFFFFF);
        for (int i = 0; i < count; ++i) {
            // The first divisor that fits decides: 0 and 117 (9 * 13) become kind 1, 26 kind 2, 17
            // kind 3, 19 kind 4, and the rest are plain lines.
            CItem item{i % 9 == 0 ? 1 : i % 13 == 0 ? 2 : i % 17 == 0 ? 3 : i % 19 == 0 ? 4 : 0, {}, 0};
            item.Colour = uint32_t(colour(random));
            QPoint p(at(random), at(random));
            item.Points.push_back(p);
            for (int k = 0; k < 4; ++k) {
                p += QPoint(step(random), step(random));
                item.Points.push_back(p);
            }
            Items.push_back(item);
        }
    }

    // Items are drawn in the order of the list, so later ones cover earlier ones; a partial redraw
    // has to keep that order to match.
    void Draw(CDrawSurface& surface) const
    {
        QFont font(QStringLiteral("Sans Serif"));
        // A size in pixels keeps the labels independent of the screen's resolution.
        font.setPixelSize(11);
        surface.SetFont(font);
        for (const CItem& item : Items) {
            const std::vector<QPoint>& p = item.Points;
            switch (item.Kind) {
            case 0:
                surface.SelectPen({PenStyle::Solid, 1, item.Colour});
                surface.Polyline(p.data(), p.size());
                break;
            case 1:
                surface.SelectPen({PenStyle::Dot, 1, item.Colour});
                surface.Polyline(p.data(), p.size());
                break;
            case 2:
                // Without a pen the rectangle is its filling alone.
                surface.SelectPen({PenStyle::Null, 1, 0});
                surface.SelectBrush({BrushStyle::Solid, item.Colour});
                surface.Rectangle(p[0], p[1]);
                break;
            case 3:
                surface.SelectPen({PenStyle::Solid, 1, item.Colour});
                // The hatching makes a shifted pattern visible: where a redrawn strip meets kept
                // pixels, its lines must run on without a step.
                surface.SelectBrush({BrushStyle::Cross, item.Colour ^ 0xFFFFFF});
                surface.Polygon(p.data(), p.size());
                surface.SelectBrush({BrushStyle::Null, 0});
                break;
            default:
                surface.SetTextColour(item.Colour);
                surface.TextsOutCentred({{p[0], QStringLiteral("%1").arg(p[0].x())}});
                break;
            }
        }
    }
};

// Calls with equal arguments give equal keys, which lets a picture keep its pixels. A test that
// wants a full redraw changes one field.
CPictureKey Key(uint64_t state = 1, QSize size = QSize(320, 240))
{
    CPictureKey key;
    key.Size = size;
    key.PixelsPerUnit = 0.96;
    key.Background = kBackground;
    key.State = state;
    return key;
}

// The picture drawn whole at the origin.
QImage Whole(const CContent& content, QPoint origin, const CPictureKey& key = Key())
{
    // A new picture has no earlier pixels to reuse, which is what makes its image fit as a
    // reference.
    CViewPicture picture;
    picture.Update(key, origin, [&](CDrawSurface& surface) { content.Draw(surface); });
    return picture.Image();
}

// The first pixel where two pictures differ, for the failure message.
std::string FirstDifference(const QImage& a, const QImage& b)
{
    // The loops run over the size of the first image and would read outside a smaller second one.
    if (a.size() != b.size())
        return "different sizes";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("at %1, %2: %3 and %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 0, 16)
                    .arg(b.pixel(x, y), 0, 16)
                    .toStdString();
    return "none";
}

} // namespace

// One picture goes through all the steps, so a wrong pixel left by one pan would be carried into
// the next. Comparing after each step names the step that caused it.
TEST(CViewPicture, APannedPictureIsThePictureDrawnWholeWhereThePanEnds)
{
    tarnex::test::EnsureGuiApplication();
    const CContent content(7);
    // A small picture, and one as large as a screen, whose pixels lie on pages of their own.
    for (const QSize size : {QSize(320, 240), QSize(1280, 720)}) {
        const CPictureKey key = Key(1, size);
        CViewPicture picture;
        QPoint origin(10, 230);
        // The callback draws all the items each time and isn't told which strips are wanted;
        // limiting the work is up to the picture.
        const auto draw = [&](CDrawSurface& surface) { content.Draw(surface); };
        picture.Update(key, origin, draw);
        EXPECT_TRUE(picture.DrawnWhole());
        // Steps as a hand pans, one pixel and a jump among them, every direction.
        const QPoint steps[] = {{1, 0}, {0, -1}, {-13, 7}, {40, 40}, {-150, 3}, {2, -100}, {-1, -1}, {300, 0}};
        for (const QPoint& step : steps) {
            origin += step;
            picture.Update(key, origin, draw);
            // A step as long as the picture leaves no old pixel in view. The longest here, 300
            // against a width of 320, still leaves 20 columns to reuse.
            const bool farther = std::abs(step.x()) >= size.width() || std::abs(step.y()) >= size.height();
            EXPECT_EQ(picture.DrawnWhole(), farther) << step.x() << ", " << step.y();
            if (!farther) {
                // A step of 40, 40 at 320 by 240 uncovers 40 * 240 + 280 * 40 = 20800 of 76800
                // pixels.
                EXPECT_LT(picture.PixelsDrawn(), size.width() * size.height()) << "only the strips uncovered";
            }
            const QImage whole = Whole(content, origin, key);
            ASSERT_EQ(picture.Image(), whole) << size.width() << " wide, after the step " << step.x() << ", "
                                              << step.y() << ": " << FirstDifference(picture.Image(), whole);
        }
    }
}

TEST(CViewPicture, DrawsAgainWhereItWasToldAndWholeWhenItsKeyChanges)
{
    tarnex::test::EnsureGuiApplication();
    CContent content(3);
    CViewPicture picture;
    const QPoint origin(0, 240);
    const auto draw = [&](CDrawSurface& surface) { content.Draw(surface); };
    picture.Update(Key(), origin, draw);

    // An item moves: the places it left and took are drawn again, after a pan as well.
    CContent::CItem& moved = content.Items[0];
    // Item 0 was made as kind 1, since 0 divides by 9; it becomes a plain line here.
    moved.Kind = 0;
    moved.Points = {{50, 50}, {60, 60}};
    // The key keeps state 1 although the content has changed, so this rectangle alone tells the
    // picture what is stale. It is given before the pan and has to be honoured at the new origin
    // too.
    picture.Invalidate(QRect(0, 0, 120, 240));
    picture.Update(Key(), origin + QPoint(-5, 3), draw);
    EXPECT_FALSE(picture.DrawnWhole());
    EXPECT_EQ(picture.Image(), Whole(content, origin + QPoint(-5, 3)));

    // A new state, a new scale, a new size: drawn whole.
    CPictureKey key = Key(2);
    // Only the state differs from the last key; the scale and the size follow one at a time, so
    // that each is seen to matter by itself.
    picture.Update(key, origin, draw);
    EXPECT_TRUE(picture.DrawnWhole());
    key.PixelsPerUnit = 1.44;
    picture.Update(key, origin, draw);
    EXPECT_TRUE(picture.DrawnWhole());
    EXPECT_EQ(picture.Image(), Whole(content, origin, key));
    key.Size = QSize(200, 100);
    picture.Update(key, origin, draw);
    EXPECT_EQ(picture.Image().size(), QSize(200, 100));
}

TEST(CViewPicture, WhatIsDrawnOverItStaysAndTakesTheNewState)
{
    tarnex::test::EnsureGuiApplication();
    CContent content(5, 100);
    CViewPicture picture;
    const QPoint origin(20, 200);
    picture.Update(Key(), origin, [&](CDrawSurface& surface) { content.Draw(surface); });
    // Placed one by one, each drawn into the picture within its box.
    const CContent added(9, 30);
    for (const CContent::CItem& item : added.Items) {
        // The item goes to the end of the list because it is drawn on top; anywhere else the
        // reference would cover it differently.
        content.Items.push_back(item);
        // A count of 0 makes an empty content, so the callback draws just the one new item.
        CContent one(0, 0);
        one.Items.push_back(item);
        // The new length of the list serves as the state: 101 after the first item, 130 after the
        // thirtieth.
        picture.DrawOver(uint64_t(content.Items.size()), QRect(0, 0, 320, 240),
                         [&](CDrawSurface& surface) { one.Draw(surface); });
    }
    EXPECT_EQ(picture.Key().State, 130u);
    EXPECT_EQ(picture.Image(), Whole(content, origin));
    // State, size, scale and origin all match what the picture holds, so the callback must not run
    // at all.
    picture.Update(Key(130), origin, [](CDrawSurface&) { FAIL() << "nothing is drawn again"; });
    EXPECT_FALSE(picture.DrawnWhole());
}

TEST(CViewPicture, APictureOnTheMemoryOfOneLetGoShowsOnlyWhatItDraws)
{
    tarnex::test::EnsureGuiApplication();
    // As large as a screen, so that the second takes the first's memory.
    const CPictureKey key = Key(1, QSize(1280, 720));
    const CContent first(7), second(3);
    const uchar* firstBits = nullptr;
    {
        // The inner block ends the first picture's life before the second is made; while both
        // lived they could not share memory.
        CViewPicture picture;
        picture.Update(key, QPoint(10, 230), [&](CDrawSurface& surface) { first.Draw(surface); });
        // The address is kept for comparison only and is never read through, as its memory goes
        // with the picture.
        firstBits = picture.Image().constBits();
    }
    CViewPicture picture;
    picture.Update(key, QPoint(-40, 300), [&](CDrawSurface& surface) { second.Draw(surface); });
    // Without the same address the test would prove nothing about pixels left behind by the first
    // picture.
    EXPECT_EQ(picture.Image().constBits(), firstBits);
    // The reference is made while the second picture still holds its memory, so it can't land on
    // the same pixels.
    const QImage whole = Whole(second, QPoint(-40, 300), key);
    EXPECT_EQ(picture.Image(), whole) << FirstDifference(picture.Image(), whole);
}
