#include "platform/draw/TextStamps.h"

#include "platform/draw/DrawSurface.h"
#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStaticText>

#include <random>
#include <vector>

using namespace tarnex::draw;

namespace {

// A picture of many colours, so that every blend of a glyph's edge shows.
QImage Patterned(int w, int h, uint32_t seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            // Blocks of a few pixels, as parts and holes lie under labels.
            image.setPixel(x, y,
                           0xFF000000u | ((x / 3 + y / 4) % 5 == 0 ? random() & 0xFFFFFF : 0xC8DCDCu * ((x / 7) % 2)));
    return image;
}

struct CLabel {
    QPoint At;
    QString Text;
    uint32_t Colour;
};

// The labels drawn centred by a surface over the picture, its mapping `ppu` device pixels a unit
// and shifted by a fraction, with a raster target (the texts written into the pixels) or
// without (the painter draws them), within the clip.
QImage Drawn(const std::vector<CLabel>& labels, const QFont& font, double ppu, QPointF origin, const QRect& clip,
             bool raster, uint32_t seed, double opacity = 1,
             QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver)
{
    QImage image = Patterned(160, 120, seed);
    const CRasterTarget whole = CRasterTarget::Of(image);
    QPainter painter(&image);
    painter.setClipRect(clip);
    painter.setOpacity(opacity);
    painter.setCompositionMode(mode);
    CDrawSurface dc(painter);
    if (raster) {
        CRasterTarget target = whole;
        target.Clip = clip;
        dc.SetRasterTarget(target);
    }
    dc.SetMapping(ppu, origin.x(), origin.y(), true);
    dc.SetFont(font);
    dc.BeginTexts();
    for (const CLabel& l : labels) {
        dc.SetTextColour(l.Colour);
        dc.TextOutCentred(l.At, l.Text);
    }
    dc.EndTexts();
    return image;
}

QImage White()
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

int Differing(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

TEST(CTextStamps, LabelsWrittenIntoThePixelsAreThoseThePainterDraws)
{
    tarnex::test::EnsureGuiApplication();
    QFont label(QStringLiteral("Lucida Console"));
    label.setStyleHint(QFont::TypeWriter);
    label.setPixelSize(11);
    QFont large;
    large.setPixelSize(17);
    QFont plain = large;
    plain.setPixelSize(9);
    plain.setStyleStrategy(QFont::NoAntialias);
    struct Case {
        const char* Name;
        QFont Font;
        double Ppu;
        QPointF Origin;
        QRect Clip;
    };
    const Case cases[] = {
        {"a layout's labels at 0.96 pixels a unit", label, 0.96, {3, 117}, {0, 0, 160, 120}},
        {"a unit a pixel, shifted by fractions", label, 1.0, {2.3, 110.6}, {0, 0, 160, 120}},
        {"larger, at 1.37, within a clip", large, 1.37, {-4.7, 121.2}, {13, 9, 121, 87}},
        {"without anti-aliasing", plain, 0.96, {5, 115}, {0, 0, 160, 120}},
    };
    const QString texts[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("12"), QStringLiteral("305"),
                             QStringLiteral("Wg")};
    for (const Case& c : cases) {
        // Each text many times, at points all over the picture and past its edges, in a few
        // colours: most of them are written into the pixels once the painter has drawn them a
        // few times.
        std::mt19937 random(7);
        std::vector<CLabel> labels;
        for (int i = 0; i < 400; ++i) {
            const uint32_t colours[] = {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(200, 30, 90)};
            labels.push_back({QPoint(int(random() % 200) - 20, int(random() % 150) - 15), texts[random() % 5],
                              colours[random() % 3]});
        }
        const QImage painted = Drawn(labels, c.Font, c.Ppu, c.Origin, c.Clip, false, 3);
        const QImage written = Drawn(labels, c.Font, c.Ppu, c.Origin, c.Clip, true, 3);
        EXPECT_EQ(Differing(painted, written), 0) << c.Name;
        EXPECT_GT(Differing(painted, Patterned(160, 120, 3)), 1500) << c.Name;
    }
}

TEST(CTextStamps, ATextIsLeftToThePainterUntilItRepeatsAndWhereItCannotBeKept)
{
    tarnex::test::EnsureGuiApplication();
    QImage image = White();
    const CRasterTarget target = CRasterTarget::Of(image);
    QFont font;
    font.setPixelSize(12);
    const QString text = QStringLiteral("7q");
    // Met for the first times: the painter draws it.
    int written = 0;
    for (int i = 0; i < 3; ++i)
        written += CTextStamps::Draw(target, font, {}, text, QPointF(10.25, 8.5), 0xFF000000u);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(Differing(image, White()), 0);
    // Then kept and written.
    EXPECT_TRUE(CTextStamps::Draw(target, font, {}, text, QPointF(10.25, 8.5), 0xFF000000u));
    QImage painted = White();
    {
        QPainter painter(&painted);
        painter.setFont(font);
        painter.setPen(Qt::black);
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), font);
        painter.drawStaticText(QPointF(10.25, 8.5), laid);
    }
    EXPECT_EQ(Differing(image, painted), 0);
    EXPECT_GT(Differing(image, White()), 10);
    // Nothing for an empty text, a point far out or no picture.
    EXPECT_FALSE(CTextStamps::Draw(target, font, {}, QString(), QPointF(10, 8), 0xFF000000u));
    EXPECT_FALSE(CTextStamps::Draw(target, font, {}, text, QPointF(1e9, 8), 0xFF000000u));
    EXPECT_FALSE(CTextStamps::Draw(CRasterTarget(), font, {}, text, QPointF(10, 8), 0xFF000000u));
}

TEST(CTextStamps, ASurfaceLeavesTextsToAPainterThatBlendsThemOtherwise)
{
    tarnex::test::EnsureGuiApplication();
    // Half opaque, or blended by another rule: the painter's own texts, not kept ones.
    QFont font;
    font.setPixelSize(13);
    std::vector<CLabel> labels;
    for (int i = 0; i < 60; ++i)
        labels.push_back({QPoint(10 + (i * 37) % 140, 10 + (i * 23) % 100), QStringLiteral("42"), Rgb(20, 40, 200)});
    const std::pair<double, QPainter::CompositionMode> painters[] = {
        {0.5, QPainter::CompositionMode_SourceOver},
        {1, QPainter::CompositionMode_Multiply},
    };
    for (const auto& [opacity, mode] : painters) {
        const QRect all(0, 0, 160, 120);
        const QImage painted = Drawn(labels, font, 0.96, {3, 117}, all, false, 5, opacity, mode);
        const QImage written = Drawn(labels, font, 0.96, {3, 117}, all, true, 5, opacity, mode);
        EXPECT_EQ(Differing(painted, written), 0) << opacity << " " << int(mode);
        EXPECT_GT(Differing(painted, Patterned(160, 120, 5)), 500);
    }
}
