#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An in-memory picture of a part: 32-bit pixels 0xRRGGBB, rows from the top.
class CPartImage {
public:
    CPartImage() = default;
    CPartImage(int width, int height, uint32_t fill);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }
    uint32_t Pixel(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
    void SetPixel(int x, int y, uint32_t rgb) { pixels_[size_t(y) * width_ + x] = rgb & 0xFFFFFF; }
    // The pixels of row `y`, left to right, for writing whole rows; each must stay 0xRRGGBB.
    uint32_t* Row(int y) { return pixels_.data() + size_t(y) * width_; }
    // Releases the picture.
    void Release();

    // The picture as a GIF file in memory; false when it cannot be encoded.
    bool EncodeGif(std::vector<uint8_t>& out) const;
    // Replaces the picture by the first frame of a GIF file; false (picture released) when the
    // bytes are not one.
    bool DecodeGif(const std::vector<uint8_t>& bytes);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

// The white image a drawing of the model rectangle goes into: scale = (size - 2 margin) / the
// larger side, and the image is the scaled rectangle with `margin` pixels on every side.
std::unique_ptr<CPartImage> MakeImageContext(double minX, double maxX, double minY, double maxY, int size, int margin,
                                             double* scale = nullptr);

// Appends the Base64 text of the picture's GIF; nothing when it cannot be encoded.
void ImageToBase64Gif(const CPartImage& image, std::string& out);
// 1 when the picture was loaded from the Base64 text of a GIF, else 0 (picture released).
int ImageFromBase64(CPartImage& image, const std::string& text);
