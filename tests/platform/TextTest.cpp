/*
 * Checks text conversion between Windows-1252, UTF-8 and UTF-16, the reading and writing of
 * numbers, and the editing functions of CString. Conversions are tested by round trips and by
 * tables that move one odd character through runs of plain ones. The number checks run once in the
 * current locale and again in a German one, because files must read the same under both.
 */
#include "platform/CString.h"
#include "platform/Numbers.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace tarnex;

TEST(TextEncoding, Windows1252RoundTripsEveryByte)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::u16string text = DecodeWindows1252(all);
    EXPECT_EQ(text[0x80], u'\u20AC');
    EXPECT_EQ(text[0x9F], u'\u0178');
    EXPECT_EQ(text[0x81], u'\u0081'); // unassigned bytes keep their value
    // Starts out true so that the encoder has to clear it; a flag left untouched would fail the
    // check below.
    bool lossy = true;
    EXPECT_EQ(EncodeWindows1252(text, '?', &lossy), all);
    EXPECT_FALSE(lossy);
    // The Cyrillic letter has no place in Windows-1252, so the substitute stands in for it and the
    // loss is reported.
    EXPECT_EQ(EncodeWindows1252(u"a\u043Ab", '?', &lossy), "a?b");
    EXPECT_TRUE(lossy);
    // A long text decodes as its bytes one by one.
    std::string longer;
    std::u16string each;
    // 7 and 256 share no factor, so the first 256 steps meet every byte value once, in scattered
    // order: step 37 gives 259 % 256 = 3.
    for (int k = 0; k < 700; ++k) {
        longer.push_back(all[size_t(k * 7 % 256)]);
        each += text[size_t(k * 7 % 256)];
    }
    EXPECT_EQ(DecodeWindows1252(longer), each);
}

TEST(TextEncoding, Utf8AndUtf16Convert)
{
    // Holds characters of one, two, three and four UTF-8 bytes; the last is a surrogate pair in
    // UTF-16.
    const std::u16string text = u"Zo\u00EB \u20AC \U0001F600";
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
    EXPECT_TRUE(IsValidUtf8(Utf16ToUtf8(text)));
    // 0xE9 opens a sequence of three bytes, but the "t" after it cannot continue one.
    EXPECT_FALSE(IsValidUtf8("\xE9t\xE9")); // Windows-1252 text
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));  // overlong
    EXPECT_FALSE(IsValidUtf8("\xE2\x82"));  // cut short
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one.
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFDb");
    // Four bytes make two units, a sequence cut short one replacement a byte, and a lone
    // surrogate three bytes of U+FFFD.
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(Utf8ToUtf16("x\xF0\x9F"), u"x\uFFFD\uFFFD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'x', char16_t(0xD800)}), "x\xEF\xBF\xBD");
    EXPECT_EQ(DecodeUtf16LE(EncodeUtf16LE(text)), text);
}

// A character beyond ASCII, a lone surrogate or a broken sequence anywhere in a run of ASCII, near
// or across every boundary of the runs taken several characters at a time, converts as on its own.
TEST(TextEncoding, OtherCharactersAnywhereInAsciiConvert)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
        // A broken sequence and a lone surrogate both become U+FFFD and cannot be turned back, so
        // those rows run one way only.
        bool fromUtf8, fromUtf16; // which side converts into the other
    };
    const Case cases[] = {
        {"\xC3\xA9", u"\u00E9", true, true},
        {"\xE2\x82\xAC", u"\u20AC", true, true},
        {"\xF0\x9F\x98\x80", u"\U0001F600", true, true},
        {"\xFF", u"\uFFFD", true, false},
        {"\xEF\xBF\xBD", std::u16string(1, char16_t(0xDC00)), false, true},
    };
    for (const Case& c : cases) {
        // Up to 19 plain characters with the odd one at every position put it before, on and after
        // multiples of 4, 8 and 16.
        for (size_t length = 0; length <= 19; ++length) {
            for (size_t at = 0; at <= length; ++at) {
                const std::string a(at, 'a'), b(length - at, 'b');
                const std::u16string ua(at, u'a'), ub(length - at, u'b');
                if (c.fromUtf8) {
                    EXPECT_EQ(Utf8ToUtf16(a + c.utf8 + b), ua + c.utf16 + ub) << length << " " << at;
                }
                if (c.fromUtf16) {
                    EXPECT_EQ(Utf16ToUtf8(ua + c.utf16 + ub), a + c.utf8 + b) << length << " " << at;
                }
            }
            EXPECT_EQ(Utf8ToUtf16(std::string(length, 'x')), std::u16string(length, u'x'));
            EXPECT_EQ(Utf16ToUtf8(std::u16string(length, u'x')), std::string(length, 'x'));
        }
    }
}

TEST(Numbers, ScanIntegerReadsLikePercentIButDecimalAfterZero)
{
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    };
    // 0x4010 is 4 * 4096 + 16 = 16400, while "010" is ten and not octal eight. "0x" without digits
    // still reads as zero, and a number too large for the type stops at INT64_MAX.
    const Case cases[] = {
        {"0x4010", true, 16400}, {"12abc", true, 12},
        {"abc", false, 0},       {"010", true, 10},
        {"  -7", true, -7},      {"+3", true, 3},
        {"0x", true, 0},         {"", false, 0},
        {"-", false, 0},         {"99999999999999999999", true, INT64_MAX},
    };
    for (const Case& c : cases) {
        int64_t v = -1;
        EXPECT_EQ(ScanInteger(c.text, v), c.ok) << c.text;
        // The value is compared only after success; what a failed scan leaves in v is not pinned
        // down.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(Numbers, DoublesReadAndWriteInTheCLocaleWhateverTheUserLocale)
{
    auto check = [] {
        EXPECT_EQ(FormatTrimmed(1.5, 5), "1.5");
        EXPECT_EQ(FormatTrimmed(2.0, 5), "2");
        EXPECT_EQ(FormatTrimmed(100, 5), "100");
        EXPECT_EQ(FormatTrimmed(0.000001, 5), "0");
        // Rounding gives a negative zero here, and its sign must not be written.
        EXPECT_EQ(FormatTrimmed(-0.000001, 5), "0");
        EXPECT_EQ(FormatTrimmed(100, 0), "100");
        // 2.25 is exact in binary, so this is a true tie and goes to the even digit 2.
        EXPECT_EQ(FormatFixed(-2.25, 1), "-2.2"); // ties go to even, as printf does
        double v = 0;
        EXPECT_TRUE(ScanDouble("12.5abc", v));
        EXPECT_EQ(v, 12.5);
        EXPECT_FALSE(ScanDouble("abc", v));
        // A comma is the decimal sign in the German locale of the second run, and must be refused
        // there as well.
        EXPECT_FALSE(ParseDouble("1,5", v));
        EXPECT_TRUE(ParseDouble("-1e3", v));
        EXPECT_EQ(v, -1000);
        EXPECT_EQ(CString::Formatted("%.3f|%d|%5.1f|%-4s|%04x", 3.14159, -42, 2.5, "ab", 255u),
                  CString("3.142|-42|  2.5|ab  |00ff"));
    };
    check();
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 locale missing (tools/install-deps.sh generates it)";
    check();
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(CString, EditingAndSearching)
{
    CString s(u"  Laser Part  ");
    s.Trim();
    EXPECT_EQ(s, CString("Laser Part"));
    EXPECT_EQ(s.Mid(6), CString("Part"));
    EXPECT_EQ(s.Mid(6, 100), CString("Part"));
    // A negative start counts as 0 and the length stays 2.
    EXPECT_EQ(s.Mid(-3, 2), CString("La"));
    EXPECT_EQ(s.Left(5), CString("Laser"));
    EXPECT_EQ(s.Right(4), CString("Part"));
    EXPECT_EQ(s.Right(99), s);
    EXPECT_EQ(s.Find(u'P'), 6);
    // The search includes its start index: "art" begins at 7, so starting at 8 misses it.
    EXPECT_EQ(s.Find(CString("art"), 7), 7);
    EXPECT_EQ(s.Find(CString("art"), 8), -1);
    EXPECT_EQ(s.ReverseFind(u'a'), 7);
    // An index past the end answers 0 instead of failing.
    EXPECT_EQ(s.GetAt(99), 0);
    EXPECT_EQ(CString("Äpfel").CompareNoCase(CString("äPFEL")), 0);
    EXPECT_LT(CString("abc").CompareNoCase(CString("ABD")), 0);
    CString r("a.b.c");
    EXPECT_EQ(r.Replace(CString("."), CString("::")), 2);
    EXPECT_EQ(r, CString("a::b::c"));
    int pos = 0;
    // Tokenize skips empty fields, so the leading and doubled commas yield no tokens. pos carries
    // the place from call to call and becomes -1 once nothing is left, which is how a loop ends.
    CString list(",one,,two");
    EXPECT_EQ(list.Tokenize(CString(","), pos), CString("one"));
    EXPECT_EQ(list.Tokenize(CString(","), pos), CString("two"));
    list.Tokenize(CString(","), pos);
    EXPECT_EQ(pos, -1);
}
