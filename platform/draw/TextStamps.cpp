#include "platform/draw/TextStamps.h"

#include <QImage>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tarnex::draw {

namespace {

// Pixels around a text's box in the pictures the painter draws it into: more than a glyph
// reaches beyond the box, and more than a whole pixel's move.
constexpr int kMargin = 8;
// A text is taken from the painter once it has been drawn this many times: the painter's
// pictures of it cost a few texts' drawing, and a text drawn once or twice (a sequence's step
// labels) is left to the painter.
constexpr int kTimesBeforeKept = 4;
constexpr size_t kMostTexts = 1024;

// Each channel times a (0 to 255) over 255, rounded, as the painter's raster engine multiplies.
inline uint32_t ByteMul(uint32_t x, uint32_t a)
{
    uint64_t t = ((uint64_t(x) | (uint64_t(x) << 24)) & 0x00FF00FF00FF00FFull) * a;
    t = (t + ((t >> 8) & 0x00FF00FF00FF00FFull) + 0x0080008000800080ull) >> 8;
    t &= 0x00FF00FF00FF00FFull;
    return uint32_t(t) | uint32_t(t >> 24);
}

// An opaque colour over a pixel at a glyph's coverage, as the painter blends an 8-bit glyph.
inline uint32_t Blend(uint32_t under, uint32_t colour, uint32_t coverage)
{
    if (coverage >= 255)
        return colour;
    const uint32_t s = ByteMul(colour, coverage);
    return s + ByteMul(under, 255 - (s >> 24));
}

// A pixel a text lights, from the pixel its point falls in, and how much.
struct CLit {
    int16_t X = 0, Y = 0;
    uint8_t Coverage = 0;
};

struct CStamp {
    bool Made = false;
    bool Usable = false;
    std::vector<CLit> Lit;
    // The box of the pixels lit, from the pixel the point falls in.
    QRect Box;
    // For the colour and the picture's row length last drawn with: each lit pixel's place from
    // the point's pixel, its share of the colour, and what is left of the pixel under it (255
    // less the share's alpha).
    struct CBlend {
        ptrdiff_t At = 0;
        uint32_t Share = 0, Left = 0;
    };
    QRgb Colour = 0;
    ptrdiff_t Stride = 0;
    std::vector<CBlend> Blends;
};

// One text in one font and painter's hints: the row a point falls in is (y + RowBias) >> 6 of
// its 26.6 value, and the coverage at each fraction of a pixel along x.
struct CText {
    int Met = 0;
    bool Made = false;
    bool Usable = false;
    int RowBias = 0;
    QSize Size;
    // One for each fraction, once the text is kept: most texts met are never kept.
    std::vector<CStamp> Stamps;
    std::vector<QRgb> Colours;
};

struct CFontTexts {
    QFont Font;
    QPainter::RenderHints Hints;
    std::unordered_map<QString, CText> Texts;
};

// Kept past the application's fonts, which go first at exit.
std::vector<CFontTexts>& Fonts()
{
    thread_local auto* const fonts = new std::vector<CFontTexts>;
    return *fonts;
}

// The text drawn by the painter into a picture of `size`, its point at (fx, fy) in 26.6, in the
// colour, over `under` or black.
QImage Painted(const CFontTexts& font, const QString& text, QSize size, int fx, int fy, QRgb colour,
               const QImage* under)
{
    QImage image = under ? under->copy() : QImage(size, QImage::Format_RGB32);
    if (!under)
        image.fill(QColor(0, 0, 0));
    QPainter painter(&image);
    painter.setRenderHints(font.Hints);
    painter.setFont(font.Font);
    painter.setPen(QColor::fromRgb(colour));
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.prepare(QTransform(), font.Font);
    painter.drawStaticText(QPointF(fx / 64.0, fy / 64.0), laid);
    return image;
}

// White over black: the red of each pixel is the glyphs' coverage there.
std::vector<uint8_t> Coverage(const QImage& white)
{
    std::vector<uint8_t> c(size_t(white.width()) * size_t(white.height()));
    for (int y = 0; y < white.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(white.constScanLine(y));
        for (int x = 0; x < white.width(); ++x)
            c[size_t(y) * size_t(white.width()) + size_t(x)] = uint8_t(qRed(row[x]));
    }
    return c;
}

// How many rows `moved` lies below `base`, 0 or 1; -1 for anything else.
int RowsMoved(const std::vector<uint8_t>& base, const std::vector<uint8_t>& moved, int width)
{
    if (base == moved)
        return 0;
    const size_t w = size_t(width);
    if (std::equal(base.begin(), base.end() - ptrdiff_t(w), moved.begin() + ptrdiff_t(w)) &&
        std::all_of(moved.begin(), moved.begin() + ptrdiff_t(w), [](uint8_t c) { return c == 0; }))
        return 1;
    return -1;
}

void Make(const CFontTexts& font, const QString& text, CText& t)
{
    t.Made = true;
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.prepare(QTransform(), font.Font);
    const QSizeF box = laid.size();
    if (!(box.width() < 512 && box.height() < 512))
        return;
    t.Size = QSize(int(std::ceil(box.width())) + 2 * kMargin, int(std::ceil(box.height())) + 2 * kMargin);
    // The first fraction of a pixel down at which the text moves a row, found by halves and
    // checked on both sides of it.
    const auto at = [&](int fraction) {
        return Coverage(Painted(font, text, t.Size, 64 * kMargin, 64 * kMargin + fraction, 0xFFFFFFFF, nullptr));
    };
    const std::vector<uint8_t> base = at(0);
    int low = 0, high = 64;
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        const int moved = RowsMoved(base, at(mid), t.Size.width());
        if (moved < 0)
            return;
        (moved == 0 ? low : high) = mid;
    }
    if (high < 64 && RowsMoved(base, at(high), t.Size.width()) != 1)
        return;
    if (low > 0 && RowsMoved(base, at(low), t.Size.width()) != 0)
        return;
    t.RowBias = 64 - high;
    t.Stamps.resize(64);
    t.Usable = true;
}

// The pattern the painter draws a text over to show how it blends.
QImage Pattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    uint32_t h = 0x9E3779B9u;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            h = h * 1664525u + 1013904223u;
            row[x] = 0xFF000000u | (h >> 8);
        }
    }
    return image;
}

// Whether the painter draws the text at the fractions in the colour over the pattern as the
// stamp blends it.
bool BlendsAlike(const CFontTexts& font, const QString& text, const CText& t, const CStamp& stamp, int fx, int fy,
                 QRgb colour)
{
    const QImage under = Pattern(t.Size);
    const int x0 = 64 * kMargin + (fx & 63), y0 = 64 * kMargin + (fy & 63);
    const QImage drawn = Painted(font, text, t.Size, x0, y0, colour, &under);
    QImage expected = under.copy();
    const int left = x0 >> 6, top = (y0 + t.RowBias) >> 6;
    for (const CLit& lit : stamp.Lit) {
        const int x = left + lit.X, y = top + lit.Y;
        if (x < 0 || y < 0 || x >= expected.width() || y >= expected.height())
            return false;
        auto* p = reinterpret_cast<QRgb*>(expected.scanLine(y)) + x;
        *p = Blend(*p, colour, lit.Coverage);
    }
    return drawn == expected;
}

void MakeStamp(const CFontTexts& font, const QString& text, const CText& t, int fraction, CStamp& stamp)
{
    stamp.Made = true;
    const std::vector<uint8_t> c =
        Coverage(Painted(font, text, t.Size, 64 * kMargin + fraction, 64 * kMargin, 0xFFFFFFFF, nullptr));
    const int w = t.Size.width();
    const int top = (64 * kMargin + t.RowBias) >> 6;
    for (int y = 0; y < t.Size.height(); ++y)
        for (int x = 0; x < w; ++x)
            if (const uint8_t v = c[size_t(y) * size_t(w) + size_t(x)]; v != 0) {
                // A glyph that reaches the picture's edge may reach beyond it.
                if (x == 0 || y == 0 || x == w - 1 || y == t.Size.height() - 1)
                    return;
                stamp.Lit.push_back({int16_t(x - kMargin), int16_t(y - top), v});
                stamp.Box |= QRect(x - kMargin, y - top, 1, 1);
            }
    stamp.Usable = true;
}

// The text in the font and hints, and the font's texts; none where it is left to the painter.
CText* TextOf(const QFont& font, QPainter::RenderHints hints, const QString& text, const CFontTexts*& owner)
{
    std::vector<CFontTexts>& fonts = Fonts();
    CFontTexts* f = nullptr;
    for (CFontTexts& known : fonts)
        if (known.Hints == hints && known.Font == font) {
            f = &known;
            break;
        }
    if (!f) {
        if (fonts.size() >= 8)
            fonts.clear();
        fonts.push_back({font, hints, {}});
        f = &fonts.back();
    }
    if (f->Texts.size() >= kMostTexts && !f->Texts.count(text))
        f->Texts.clear();
    CText& t = f->Texts[text];
    if (!t.Made && ++t.Met >= kTimesBeforeKept)
        Make(*f, text, t);
    owner = f;
    return t.Usable ? &t : nullptr;
}

} // namespace

bool CTextStamps::Draw(const CRasterTarget& target, const QFont& font, QPainter::RenderHints hints, const QString& text,
                       QPointF topLeft, QRgb colour)
{
    if (!target.Valid() || text.isEmpty() || !(std::fabs(topLeft.x()) < 1e6 && std::fabs(topLeft.y()) < 1e6))
        return false;
    const CFontTexts* f = nullptr;
    CText* t = TextOf(font, hints, text, f);
    if (!t)
        return false;
    // The painter's 26.6 point, truncated as it takes it.
    const int fx = int(topLeft.x() * 64), fy = int(topLeft.y() * 64);
    CStamp& stamp = t->Stamps[size_t(fx & 63)];
    colour |= 0xFF000000u;
    if (!stamp.Made) {
        MakeStamp(*f, text, *t, fx & 63, stamp);
        if (stamp.Usable && !BlendsAlike(*f, text, *t, stamp, fx, fy, colour))
            stamp.Usable = false;
        if (stamp.Usable && std::find(t->Colours.begin(), t->Colours.end(), colour) == t->Colours.end())
            t->Colours.push_back(colour);
    }
    if (!stamp.Usable)
        return false;
    if (std::find(t->Colours.begin(), t->Colours.end(), colour) == t->Colours.end()) {
        if (!BlendsAlike(*f, text, *t, stamp, fx, fy, colour)) {
            t->Usable = false;
            return false;
        }
        t->Colours.push_back(colour);
    }
    const ptrdiff_t stride = target.Stride;
    if (stamp.Colour != colour || stamp.Stride != stride || stamp.Blends.size() != stamp.Lit.size()) {
        stamp.Colour = colour;
        stamp.Stride = stride;
        stamp.Blends.clear();
        for (const CLit& lit : stamp.Lit) {
            const uint32_t share = lit.Coverage >= 255 ? colour : ByteMul(colour, lit.Coverage);
            stamp.Blends.push_back(
                {ptrdiff_t(lit.Y) * stride + lit.X, share, lit.Coverage >= 255 ? 0 : 255 - (share >> 24)});
        }
    }
    const QRect clip = target.Clip.intersected(QRect(0, 0, target.Width, target.Height));
    const int left = fx >> 6, top = (fy + t->RowBias) >> 6;
    if (clip.contains(stamp.Box.translated(left, top))) {
        // Within the clip, as nearly every label is.
        uint32_t* const origin = target.Bits + ptrdiff_t(top) * stride + left;
        for (const CStamp::CBlend& b : stamp.Blends) {
            uint32_t& p = origin[b.At];
            p = b.Share + ByteMul(p, b.Left);
        }
        return true;
    }
    for (size_t i = 0; i < stamp.Lit.size(); ++i) {
        const int x = left + stamp.Lit[i].X, y = top + stamp.Lit[i].Y;
        if (x < clip.left() || x > clip.right() || y < clip.top() || y > clip.bottom())
            continue;
        uint32_t& p = target.Bits[ptrdiff_t(y) * stride + x];
        p = stamp.Blends[i].Share + ByteMul(p, stamp.Blends[i].Left);
    }
    return true;
}

} // namespace tarnex::draw
