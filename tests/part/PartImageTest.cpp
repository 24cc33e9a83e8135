#include "part/PartImage.h"

#include <gtest/gtest.h>

namespace {

TEST(PartImage, GifRoundTripKeepsEveryPixel)
{
    CPartImage image(37, 23, 0xFFFFFF);
    for (int x = 0; x < 37; ++x)
        image.SetPixel(x, x % 23, 0xFF8000);
    image.SetPixel(5, 5, 0x123456);
    std::string text;
    ImageToBase64Gif(image, text);
    ASSERT_FALSE(text.empty());
    CPartImage back;
    ASSERT_EQ(ImageFromBase64(back, text), 1);
    ASSERT_EQ(back.Width(), 37);
    ASSERT_EQ(back.Height(), 23);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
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

TEST(PartImage, DamagedOrEmptyInputLoadsNothing)
{
    CPartImage image(3, 3, 0);
    EXPECT_EQ(ImageFromBase64(image, "not base64 at all!"), 0);
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(ImageFromBase64(image, "R0lGODlhAQABAIAAAP"), 0);  // cut off
    EXPECT_TRUE(image.IsEmpty());
    std::string text;
    ImageToBase64Gif(CPartImage(), text);
    EXPECT_TRUE(text.empty());
}

} // namespace
