#include "part/PartImage.h"

#include "part/Base64Coder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A thumbnail is small; anything far larger is a damaged or hostile file.
constexpr int64_t kMaxPixels = int64_t(4096) * 4096;

struct MemoryWriter {
    std::vector<uint8_t>* out;
};

int WriteToMemory(GifFileType* gif, const GifByteType* data, int length)
{
    auto* w = static_cast<MemoryWriter*>(gif->UserData);
    w->out->insert(w->out->end(), data, data + length);
    return length;
}

struct MemoryReader {
    const std::vector<uint8_t>* in;
    size_t pos;
};

int ReadFromMemory(GifFileType* gif, GifByteType* data, int length)
{
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    const size_t n = std::min<size_t>(size_t(std::max(length, 0)), r->in->size() - r->pos);
    if (n == 0)
        return 0;
    std::memcpy(data, r->in->data() + r->pos, n);
    r->pos += n;
    return static_cast<int>(n);
}

// The end of the run of pixels equal to pixels[from]. A rendered picture is long runs of a few
// colours: eight pixels are compared at a time, in two words each, since a test and a bounds check
// for every pixel were most of the thumbnail's encoding in the sanitizer builds.
size_t RunEnd(const uint32_t* pixels, size_t from, size_t n)
{
    const uint32_t v = pixels[from];
    const uint64_t two = uint64_t(v) << 32 | v;
    size_t k = from + 1;
    while (n - k >= 8) {
        uint64_t w[4];
        std::memcpy(w, pixels + k, sizeof w);
        if (((w[0] ^ two) | (w[1] ^ two) | (w[2] ^ two) | (w[3] ^ two)) != 0)
            break;
        k += 8;
    }
    while (k < n && pixels[k] == v)
        ++k;
    return k;
}

// The picture's colours in ascending order, at most 256 of them, or none when there are more.
// A run of equal pixels costs one search.
std::vector<uint32_t> ExactPalette(const std::vector<uint32_t>& pixels)
{
    std::vector<uint32_t> palette;
    const size_t n = pixels.size();
    for (size_t i = 0; i < n; i = RunEnd(pixels.data(), i, n)) {
        const uint32_t p = pixels[i];
        const auto at = std::lower_bound(palette.begin(), palette.end(), p);
        if (at != palette.end() && *at == p)
            continue;
        if (palette.size() == 256)
            return {};
        palette.insert(at, p);
    }
    return palette;
}

} // namespace

CPartImage::CPartImage(int width, int height, uint32_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(size_t(width_) * size_t(height_))
{
    // The first pixel copied onto twice as many each time: a store and a test for each pixel were
    // a twentieth of saving a part in the sanitizer builds.
    const size_t n = pixels_.size();
    if (n == 0 || (fill & 0xFFFFFF) == 0)
        return;
    uint32_t* p = pixels_.data();
    p[0] = fill & 0xFFFFFF;
    for (size_t have = 1; have < n; have *= 2)
        std::memcpy(p + have, p, std::min(have, n - have) * sizeof *p);
}

void CPartImage::Release()
{
    width_ = height_ = 0;
    pixels_.clear();
}

bool CPartImage::EncodeGif(std::vector<uint8_t>& out) const
{
    if (IsEmpty())
        return false;
    std::vector<GifByteType> indexes(pixels_.size());
    std::vector<GifColorType> colours;
    const std::vector<uint32_t> exact = ExactPalette(pixels_);
    if (!exact.empty()) {
        for (const uint32_t rgb : exact)
            colours.push_back({GifByteType(rgb >> 16), GifByteType(rgb >> 8), GifByteType(rgb)});
        const size_t n = pixels_.size();
        for (size_t i = 0; i < n;) {
            const size_t end = RunEnd(pixels_.data(), i, n);
            const auto index = std::lower_bound(exact.begin(), exact.end(), pixels_[i]) - exact.begin();
            std::memset(indexes.data() + i, int(index), end - i);
            i = end;
        }
    } else {
        std::vector<GifByteType> r(pixels_.size()), g(pixels_.size()), b(pixels_.size());
        for (size_t i = 0; i < pixels_.size(); ++i) {
            r[i] = GifByteType(pixels_[i] >> 16);
            g[i] = GifByteType(pixels_[i] >> 8);
            b[i] = GifByteType(pixels_[i]);
        }
        int size = 256;
        colours.resize(256);
        if (GifQuantizeBuffer(unsigned(width_), unsigned(height_), &size, r.data(), g.data(), b.data(), indexes.data(),
                              colours.data()) == GIF_ERROR)
            return false;
        colours.resize(size_t(size));
    }
    int bits = 1;
    while ((1 << bits) < int(colours.size()))
        ++bits;
    colours.resize(size_t(1) << bits, GifColorType{0, 0, 0});

    std::vector<uint8_t> bytes;
    MemoryWriter writer{&bytes};
    int error = 0;
    GifFileType* gif = EGifOpen(&writer, WriteToMemory, &error);
    if (!gif)
        return false;
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    bool ok = map && EGifPutScreenDesc(gif, width_, height_, bits, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width_, height_, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height_; ++y)
        ok = EGifPutLine(gif, indexes.data() + size_t(y) * width_, width_) == GIF_OK;
    if (map)
        GifFreeMapObject(map);
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    if (!ok)
        return false;
    out = std::move(bytes);
    return true;
}

bool CPartImage::DecodeGif(const std::vector<uint8_t>& bytes)
{
    Release();
    if (bytes.empty())
        return false;
    MemoryReader reader{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    if (!gif)
        return false;
    bool ok = int64_t(gif->SWidth) * gif->SHeight <= kMaxPixels && gif->SWidth > 0 && gif->SHeight > 0 &&
              DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
    if (ok) {
        const SavedImage& frame = gif->SavedImages[0];
        const GifImageDesc& d = frame.ImageDesc;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        ok = map && frame.RasterBits && d.Left >= 0 && d.Top >= 0 && d.Width > 0 && d.Height > 0 &&
             int64_t(d.Width) * d.Height <= kMaxPixels;
        if (ok) {
            *this = CPartImage(gif->SWidth, gif->SHeight, 0xFFFFFF);
            for (int y = 0; y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x) {
                    const int px = d.Left + x, py = d.Top + y;
                    if (px >= width_ || py >= height_)
                        continue;
                    const int index = frame.RasterBits[size_t(y) * d.Width + x];
                    if (index >= map->ColorCount)
                        continue;
                    const GifColorType c = map->Colors[index];
                    SetPixel(px, py, (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue);
                }
        }
    }
    DGifCloseFile(gif, &error);
    if (!ok)
        Release();
    return ok;
}

std::unique_ptr<CPartImage> MakeImageContext(double minX, double maxX, double minY, double maxY, int size, int margin,
                                             double* scale)
{
    double w = std::fabs(maxX - minX), h = std::fabs(maxY - minY);
    // A box with an undefined or endless side has no size to fit: the picture is the margin alone
    // (else the other side would be drawn at one pixel a unit, millions of pixels long).
    if (!std::isfinite(w) || !std::isfinite(h))
        w = h = 0;
    const double larger = std::max(w, h);
    const double s = larger > 0 ? (size - 2.0 * margin) / larger : 1.0;
    if (scale)
        *scale = s;
    const int width = std::max(1, int(std::lround(2.0 * margin + s * w)));
    const int height = std::max(1, int(std::lround(2.0 * margin + s * h)));
    return std::make_unique<CPartImage>(width, height, 0xFFFFFF);
}

void ImageToBase64Gif(const CPartImage& image, std::string& out)
{
    std::vector<uint8_t> gif;
    if (image.EncodeGif(gif))
        out += tarnex::part::Base64Encode(gif);
}

int ImageFromBase64(CPartImage& image, const std::string& text)
{
    image.Release();
    std::vector<uint8_t> bytes;
    if (!tarnex::part::Base64Decode(text, bytes))
        return 0;
    return image.DecodeGif(bytes) ? 1 : 0;
}
