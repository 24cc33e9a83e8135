/*
 * Checks that pictures survive being written as GIF and read back, either as raw bytes or as
 * base64 text, and that a drawing surface is sized to fit a coordinate box. The round-trip tests
 * paint a picture, encode it, decode into a fresh object and compare pixels, except where there
 * are too many colours to keep exactly. The rest cover sizing with degenerate bounds and input
 * that can't be decoded.
 */
#include "part/PartImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

TEST(PartImage, GifRoundTripKeepsEveryPixel)
{
    CPartImage image(37, 23, 0xFFFFFF);
    // The row wraps at 23, so x = 23 lands on row 0 again and every column gets one orange pixel.
    for (int x = 0; x < 37; ++x)
        image.SetPixel(x, x % 23, 0xFF8000);
    image.SetPixel(5, 5, 0x123456);
    std::string text;
    ImageToBase64Gif(image, text);
    ASSERT_FALSE(text.empty());
    CPartImage back;
    ASSERT_EQ(ImageFromBase64(back, text), 1);
    // ASSERT stops the test on a wrong size, so the loops below only run on matching dimensions.
    ASSERT_EQ(back.Width(), 37);
    ASSERT_EQ(back.Height(), 23);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(back.Pixel(x, y), image.Pixel(x, y)) << x << "," << y;
}

// One pixel of another colour anywhere in a long run, within a block of several pixels or at the
// end of the picture, keeps its colour.
TEST(PartImage, ALonePixelInARunKeepsItsColour)
{
    for (const int width : {1, 7, 8, 9, 17, 40}) {
        for (int at = 0; at < width; ++at) {
            CPartImage image(width, 2, 0xFFFFFF);
            image.SetPixel(at, 0, 0x00FF00);
            // Row 1 mirrors row 0: at = 0 marks the picture's very last pixel, and at = width - 1
            // puts the two marks next to each other in row order.
            image.SetPixel(width - 1 - at, 1, 0x0000FF);
            std::vector<uint8_t> gif;
            ASSERT_TRUE(image.EncodeGif(gif));
            CPartImage back;
            ASSERT_TRUE(back.DecodeGif(gif));
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(back.Pixel(x, y), image.Pixel(x, y)) << width << " " << at << ": " << x << "," << y;
        }
    }
}

// The palette is exact up to 256 colours: each pixel keeps its colour whatever the order they come in.
TEST(PartImage, TwoHundredFiftySixColoursKeepEveryPixel)
{
    CPartImage image(32, 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            image.SetPixel(x, y, (uint32_t((y * 32 + x) * 37 % 256) * 0x010101u) ^ 0x00A050u); // each twice
    std::vector<uint8_t> gif;
    ASSERT_TRUE(image.EncodeGif(gif));
    CPartImage back;
    ASSERT_TRUE(back.DecodeGif(gif));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(back.Pixel(x, y), image.Pixel(x, y)) << x << "," << y;
}

TEST(PartImage, ManyColoursAreQuantized)
{
    CPartImage image(64, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.SetPixel(x, y, uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8);
    std::vector<uint8_t> gif;
    ASSERT_TRUE(image.EncodeGif(gif));
    CPartImage back;
    ASSERT_TRUE(back.DecodeGif(gif));
    EXPECT_EQ(back.Width(), 64);
}

TEST(PartImage, ImageContextKeepsTheBoxProportionsWithinTheSize)
{
    double scale = 0;
    const auto wide = MakeImageContext(0, 4, 0, 1, 200, 3, &scale);
    // The margin of 3 on both sides leaves 200 - 6 = 194 pixels for the longer side, which is 4
    // units.
    EXPECT_DOUBLE_EQ(scale, 194.0 / 4);
    EXPECT_EQ(wide->Width(), 200);
    EXPECT_EQ(wide->Height(), 6 + 49); // 48.5 rounds up
    EXPECT_EQ(wide->Pixel(100, 20), 0xFFFFFFu);
    const auto tall = MakeImageContext(-1, 1, -5, 5, 200, 3);
    EXPECT_EQ(tall->Height(), 200);
    EXPECT_EQ(tall->Width(), 6 + 39); // 38.8
    // A box without extent leaves just the two margins.
    const auto point = MakeImageContext(2, 2, 2, 2, 200, 3);
    EXPECT_EQ(point->Width(), 6);
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    for (const auto& [minX, maxY] : {std::pair{nan, 6.5e7}, std::pair{0.0, inf}, std::pair{-inf, 1.0}}) {
        const auto undefined = MakeImageContext(minX, 1, 0, maxY, 200, 3);
        EXPECT_LE(undefined->Width(), 200);
        EXPECT_LE(undefined->Height(), 200);
    }
}

TEST(PartImage, DamagedOrEmptyInputLoadsNothing)
{
    // Starting with a 3 by 3 picture shows that a failed load also drops the old contents.
    CPartImage image(3, 3, 0);
    EXPECT_EQ(ImageFromBase64(image, "not base64 at all!"), 0);
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(ImageFromBase64(image, "R0lGODlhAQABAIAAAP"), 0); // cut off
    EXPECT_TRUE(image.IsEmpty());
    std::string text;
    ImageToBase64Gif(CPartImage(), text);
    EXPECT_TRUE(text.empty());
}

} // namespace
