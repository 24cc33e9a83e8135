/*
 * Checks that encoding and decoding undo each other on short byte strings, and that the decoder
 * skips blanks and control characters but rejects malformed text.
 */
#include "part/Base64Coder.h"

#include <gtest/gtest.h>

namespace {

using tarnex::part::Base64Decode;
using tarnex::part::Base64Encode;

TEST(Base64Coder, StandardVectorsWithPadding)
{
    const struct {
        const char* plain;
        const char* coded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {"\xff\xfe\x00", "//4A"}};
    for (const auto& c : cases) {
        // The last case contains a zero byte, where length() would stop at 2, so its size of 3 is
        // given by hand. The comparison still matches because both sides are cut at that zero.
        const std::string plain(c.plain,
                                c.plain == std::string("\xff\xfe\x00") ? 3 : std::char_traits<char>::length(c.plain));
        EXPECT_EQ(Base64Encode(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()), c.coded);
        std::vector<uint8_t> back;
        ASSERT_TRUE(Base64Decode(c.coded, back)) << c.coded;
        EXPECT_EQ(std::string(back.begin(), back.end()), plain);
    }
}

TEST(Base64Coder, DecodingSkipsBlanksAndRefusesStrangers)
{
    std::vector<uint8_t> out;
    ASSERT_TRUE(Base64Decode("Zm9v\r\n Ym\tFy\a", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "foobar");
    EXPECT_FALSE(Base64Decode("Zm9v*mFy", out));
    // The fifth digit stands alone and carries only 6 bits, too few for a byte.
    EXPECT_FALSE(Base64Decode("Zm9vY", out));
    EXPECT_FALSE(Base64Decode("Zg==Zg==", out));
}

} // namespace
