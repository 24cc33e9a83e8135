/*
 * Exercises an XML document class in memory and then through files: number texts, navigation,
 * encodings, refused input and the place where reading stopped. A document keeps a position, a
 * main element and its current child, which adding, finding, IntoElem() and OutOfElem() move, so
 * the order of calls matters. A failed read must leave the caller's variable, and a failed load
 * the document, as it was; the tests seed both with telling values to see that. Where xmllint is
 * installed, it gives a second opinion on files written and refused.
 */
#include "common/XmlDoc.h"

#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/TextEncoding.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class XmlFiles : public ::testing::Test {
protected:
    CString P(const char* name) const { return CString((dir / name).string()); }
    // Gives the bytes as stored, so comparisons also cover line ends and the encoding, which the
    // parsed text would hide.
    static std::string Bytes(const CString& path)
    {
        std::string s;
        tarnex::ReadFileBytes(path.ToUtf8(), s);
        return s;
    }
    static void Write(const CString& path, const std::string& bytes)
    {
        // Binary mode keeps every byte as given. The stream is a temporary, so the file is closed
        // at the end of the statement and can be loaded at once.
        std::ofstream(path.ToUtf8(), std::ios::binary) << bytes;
    }
    // Every file the program writes must be well-formed XML for outside tools too.
    static void ExpectXmllintAccepts(const CString& path)
    {
        // The skip leaves only this helper: the calling test goes on with its own checks, and is
        // reported as skipped if they pass.
        if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xmllint missing";
        const std::string cmd = "xmllint --noout '" + path.ToUtf8() + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    // `dir` is initialised from `temp`, so `temp` has to stay declared before it.
    tarnex::test::TempFolder temp{"tarnex-xml"};
    fs::path dir = temp.path();
};

CXmlDoc Sample()
{
    CXmlDoc doc(u"Part");
    doc.SetAttribInt(u"Version", 3);
    doc.SetAttribDouble(u"Thickness", 0.125, 5);
    doc.AddChildElemInt(u"Count", 12);
    doc.AddChildElemBool(u"Mirror", true);
    // Holds the characters that need escaping, so that a round trip proves they are written and
    // read back correctly.
    doc.AddChildElem(u"Name", u"Bracket <A> & \"B\"");
    // The child added last is the current one, so this attribute lands on Name and not on the
    // root.
    doc.SetChildAttribHex(u"Flags", 0x4010);
    doc.AddChildElemDouble(u"Area", 2.5, 5);
    return doc;
}

} // namespace

TEST(CXmlDoc, NewDocumentHoldsDeclarationAndRoot)
{
    EXPECT_EQ(CXmlDoc().GetDoc(), CString(u"<?xml version=\"1.0\" ?>\r\n<DOCUMENT/>\r\n"));
    CXmlDoc part(u"Part");
    EXPECT_EQ(part.GetTagName(), CString(u"Part"));
}

TEST(CXmlDoc, ValueTexts)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // The second number is the most decimals kept. Closing zeros go only after the point: 2.0
    // becomes "2", but 100 with 0 decimals stays "100". 0.000001 rounds to "0" at five decimals,
    // and -3.25, a tie that binary holds exactly, goes to the even digit: "-3.2".
    const Case doubles[] = {{1.5, 5, "1.5"}, {2.0, 5, "2"}, {100, 5, "100"},   {0.000001, 5, "0"},
                            {100, 0, "100"}, {10, 0, "10"}, {-3.25, 1, "-3.2"}};
    for (const Case& c : doubles) {
        CXmlDoc doc;
        doc.SetAttribDouble(u"v", c.value, c.decimals);
        EXPECT_EQ(doc.GetAttrib(u"v"), CString(c.text)) << c.value;
    }
    CXmlDoc doc;
    doc.SetAttribHex(u"h", 0x4010);
    EXPECT_EQ(doc.GetAttrib(u"h"), CString(u"0x4010"));
    doc.SetAttribBool(u"b", false);
    EXPECT_EQ(doc.GetAttrib(u"b"), CString(u"False"));
}

TEST(CXmlDoc, IntegerAndRealGetters)
{
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    // The number at the start counts and the rest is ignored, so "12abc" gives 12. "0x4010" is 4 *
    // 4096 + 16 = 16400, while "010" is ten and not octal eight. Without a digit the getter fails
    // and -1 stays.
    const Case ints[] = {{"0x4010", true, 16400}, {"12abc", true, 12}, {"abc", false, -1},
                         {"", false, -1},         {"010", true, 10},   {"-5", true, -5}};
    for (const Case& c : ints) {
        CXmlDoc doc;
        doc.SetAttrib(u"v", CString(c.text));
        int32_t v = -1;
        EXPECT_EQ(doc.GetAttribInt(u"v", v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    CXmlDoc doc;
    doc.SetAttrib(u"v", u"65535");
    int16_t s = 0;
    EXPECT_TRUE(doc.GetAttribShort(u"v", s));
    EXPECT_EQ(s, -1); // the low 16 bits of a number of 16 bits, signed or not
    // Past the field's width the number is damage, not its low bits.
    doc.SetAttrib(u"v", u"70000");
    EXPECT_FALSE(doc.GetAttribShort(u"v", s));
    EXPECT_EQ(s, -1);
    uint8_t b = 7;
    EXPECT_FALSE(doc.GetAttribByte(u"missing", b));
    EXPECT_EQ(b, 7);

    doc.SetAttrib(u"f", u"abc");
    float f = 9;
    EXPECT_FALSE(doc.GetAttribFloat(u"f", f));
    EXPECT_EQ(f, 9);
    doc.SetAttrib(u"f", u"2.5mm");
    EXPECT_TRUE(doc.GetAttribFloat(u"f", f));
    EXPECT_EQ(f, 2.5f);
}

// The typed getters read the parser's text straight when it is ASCII: every type, of the main
// element and of its child, reads what the text readers make of the attribute's text.
TEST(CXmlDoc, TypedGettersReadWhatTheTextReadersRead)
{
    // Chosen where a direct read could part from the text readers: blanks and signs, a hex prefix
    // without digits, numbers too large or too small, and three texts with characters beyond
    // ASCII.
    const char16_t* texts[] = {u"12",
                               u" 7",
                               u"\t-3",
                               u"+.5",
                               u"0x",
                               u"-0x10",
                               u"1e400",
                               u"-1e-400",
                               u"4294967297",
                               u"1.5\u00e9",
                               u"\u0663",
                               u"2\u00a0",
                               u"nan",
                               u"inf",
                               u"0x7FFFFFFF",
                               u"-",
                               u"99999999999999999999"};
    for (const char16_t* text : texts) {
        CXmlDoc doc;
        doc.SetAttrib(u"v", text);
        ASSERT_TRUE(doc.AddChildElem(u"C"));
        // The same text goes on the main element and on its child, since each has getters of its
        // own.
        doc.SetChildAttrib(u"v", text);
        // What is expected comes from the text readers, run on the text as the document gives it
        // back, and not from a table of constants.
        const CString stored = doc.GetAttrib(u"v");
        int32_t wantInt = -1;
        const bool intOk = !stored.IsEmpty() && CXmlDoc::ReadInt(stored, wantInt);
        // A narrow field takes a whole number of its width, signed or not.
        int64_t whole = 0;
        // Scanned in 64 bits, because a narrowed value would hide that the text was too large:
        // 4294967297 is 2^32 + 1, and its low bits alone would be a harmless 1.
        tarnex::ScanInteger(stored.ToUtf8(), whole);
        const bool shortOk = intOk && whole >= -32768 && whole <= 65535;
        const bool byteOk = intOk && whole >= -128 && whole <= 255;
        double wantReal = -1;
        const bool realOk = !stored.IsEmpty() && CXmlDoc::ReadDouble(stored, wantReal);
        for (const bool child : {false, true}) {
            const std::string at = stored.ToUtf8() + (child ? " (child)" : "");
            int32_t i = -1;
            int16_t sh = -1;
            uint16_t us = 1;
            uint8_t by = 1;
            float f = -1;
            double d = -1;
            EXPECT_EQ(child ? doc.GetChildAttribInt(u"v", i) : doc.GetAttribInt(u"v", i), intOk) << at;
            EXPECT_EQ(child ? doc.GetChildAttribShort(u"v", sh) : doc.GetAttribShort(u"v", sh), shortOk) << at;
            EXPECT_EQ(child ? doc.GetChildAttribUShort(u"v", us) : doc.GetAttribUShort(u"v", us), shortOk) << at;
            EXPECT_EQ(child ? doc.GetChildAttribByte(u"v", by) : doc.GetAttribByte(u"v", by), byteOk) << at;
            EXPECT_EQ(child ? doc.GetChildAttribFloat(u"v", f) : doc.GetAttribFloat(u"v", f), realOk) << at;
            EXPECT_EQ(child ? doc.GetChildAttribDouble(u"v", d) : doc.GetAttribDouble(u"v", d), realOk) << at;
            EXPECT_EQ(i, intOk ? wantInt : -1) << at;
            // Narrowing keeps the low bits, so a text of 65535 would be -1 in the signed field and
            // 65535 in the unsigned one.
            EXPECT_EQ(sh, shortOk ? int16_t(wantInt) : int16_t(-1)) << at;
            EXPECT_EQ(us, shortOk ? uint16_t(wantInt) : uint16_t(1)) << at;
            EXPECT_EQ(by, byteOk ? uint8_t(wantInt) : uint8_t(1)) << at;
            if (realOk) {
                // Compared as bits, since == takes 0.0 and -0.0 for equal and never holds for a
                // NaN. The float has to be the double narrowed, not a separate reading of the
                // text.
                EXPECT_EQ(std::bit_cast<uint64_t>(d), std::bit_cast<uint64_t>(wantReal)) << at;
                EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(float(wantReal))) << at;
            } else {
                EXPECT_EQ(d, -1) << at;
                EXPECT_EQ(f, -1) << at;
            }
        }
    }
}

// A number field whose number is not finite or does not fit the field's type keeps its value and is
// noted, the first one with its name, its text and its line; a missing or empty value, or text that
// is no number at all, is not.
TEST(CXmlDoc, BadNumbersAreNotedWithTheirFieldAndLine)
{
    struct Case {
        const char* attribute;
        const char* type; // "float", "double", "int", "short", "byte"
        bool bad;
    };
    // The pairs sit on either side of a limit. Float ends near 3.4028e38, so 3.4e38 fits and
    // 3.5e38 does not. An int takes texts from -2147483648 up to 4294967295, the largest unsigned
    // value of 32 bits, and one step beyond on either side is bad. "1e-999" is merely too small,
    // which is not damage.
    const Case cases[] = {
        {"1e308", "float", true},    {"1e308", "double", false},   {"1e999", "double", true},
        {"nan", "float", true},      {"NaN", "double", true},      {"inf", "double", true},
        {"-inf", "float", true},     {"abc", "float", false},      {"-Infinity", "int", true},
        {"", "float", false},        {"-1", "float", false},       {"3.4e38", "float", false},
        {"3.5e38", "float", true},   {"1e-999", "double", false},  {"4294967295", "int", false},
        {"4294967296", "int", true}, {"-2147483649", "int", true}, {"99999999999999999999", "int", true},
        {"65536", "short", true},    {"-32769", "short", true},    {"256", "byte", true},
        {"-1", "byte", false},       {"12abc", "int", false},
    };
    for (const Case& c : cases) {
        CXmlDoc doc;
        ASSERT_TRUE(doc.LoadBytes(std::string("<?xml version=\"1.0\" ?>\n<Doc>\n<Part\n  X=\"") + c.attribute +
                                  "\"/>\n</Doc>\n"));
        doc.ResetPos();
        ASSERT_TRUE(doc.FindChildElem(u"Part"));
        // Makes Part the main element, because the getters without "Child" in their names read
        // from the main element.
        doc.IntoElem();
        const std::string type = c.type;
        float f = 7;
        double d = 7;
        int32_t i = 7;
        int16_t sh = 7;
        uint8_t by = 7;
        const bool read = type == "float"    ? doc.GetAttribFloat(u"X", f)
                          : type == "double" ? doc.GetAttribDouble(u"X", d)
                          : type == "int"    ? doc.GetAttribInt(u"X", i)
                          : type == "short"  ? doc.GetAttribShort(u"X", sh)
                                             : doc.GetAttribByte(u"X", by);
        const std::string at = std::string(c.attribute) + " as " + type;
        EXPECT_EQ(!doc.FirstBadNumber().name.IsEmpty(), c.bad) << at;
        if (c.bad) {
            EXPECT_FALSE(read) << at;
            // All five variables are checked, although only the one of the case's type was handed
            // to a getter.
            EXPECT_TRUE(f == 7 && d == 7 && i == 7 && sh == 7 && by == 7) << at;
            EXPECT_EQ(doc.FirstBadNumber().line, 3) << at;
            tarnex::CFileResult result;
            // Turns the note into a file result. The status is whatever the caller hands in, and
            // the detail quotes the attribute with its text.
            EXPECT_TRUE(doc.RefuseBadNumber(result, 210));
            EXPECT_EQ(result.status, 210);
            EXPECT_EQ(result.line, 3);
            EXPECT_EQ(result.detail.ToUtf8(), std::string("X=\"") + c.attribute + "\" is not a number the field holds");
        }
    }
    // Element texts are noted too, and only the first bad number is kept until the next load.
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadBytes("<R>\n<N>nan</N>\n<M>1e999</M>\n</R>"));
    doc.ResetPos();
    doc.FindElem();
    int32_t n = 3;
    double m = 4;
    // True here says that the child was found; its text is no usable number, so `n` keeps 3 and,
    // below, `m` keeps 4.
    EXPECT_TRUE(doc.FindChildInt(u"N", n, true));
    EXPECT_TRUE(doc.FindChildDouble(u"M", m, true));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(m, 4);
    EXPECT_EQ(doc.FirstBadNumber().name, CString(u"N"));
    EXPECT_EQ(doc.FirstBadNumber().line, 2);
    ASSERT_TRUE(doc.LoadBytes("<R/>"));
    EXPECT_TRUE(doc.FirstBadNumber().name.IsEmpty());
}

TEST(CXmlDoc, FindChildReadsTextAndReportsFoundEvenWhenNotANumber)
{
    CXmlDoc doc(u"Root");
    doc.AddChildElem(u"N", u"abc");
    doc.AddChildElem(u"N", u"42");
    doc.AddChildElem(u"Flag", u"TRUE");
    doc.AddChildElem(u"Text", u"x < y");
    int32_t v = -1;
    // The last argument chooses where to look: true starts at the first child, false goes on after
    // the one found last. So the calls meet "abc", then "42", then no further N.
    EXPECT_TRUE(doc.FindChildInt(u"N", v, true));
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(doc.FindChildInt(u"N", v, false));
    EXPECT_EQ(v, 42);
    EXPECT_FALSE(doc.FindChildInt(u"N", v, false));
    int16_t flag = 0;
    EXPECT_TRUE(doc.FindChildBool(u"Flag", flag, true));
    EXPECT_EQ(flag, 1);
    CString text;
    EXPECT_TRUE(doc.FindChildString(u"Text", text, true));
    EXPECT_EQ(text, CString(u"x < y"));
    EXPECT_FALSE(doc.FindChildString(u"Missing", text, true));
}

TEST(CXmlDoc, DateTimes)
{
    auto read = [](const char* text) { return CXmlDoc::ReadTime(CString(text)).Format("%Y-%m-%d %H:%M:%S").ToUtf8(); };
    // A time before 1970 is raised to the start of 1970, and an impossible one, such as month 13,
    // gives the same value. A date without a time means midnight.
    EXPECT_EQ(read("1969-12-31 23:00:00"), "1970-01-01 00:00:00");
    EXPECT_EQ(read("2020-05-06"), "2020-05-06 00:00:00");
    EXPECT_EQ(read("2020-13-06 10:00:00"), "1970-01-01 00:00:00");
    EXPECT_EQ(read("2021-02-03 04:05:06"), "2021-02-03 04:05:06");
    CXmlDoc doc;
    const CTime t = CXmlDoc::ReadTime(u"2024-07-08 09:10:11");
    doc.SetAttribTime(u"When", t);
    CTime back;
    EXPECT_TRUE(doc.GetAttribTime(u"When", back));
    EXPECT_EQ(back, t);
}

TEST(CXmlDoc, PositionsWalkTheTree)
{
    CXmlDoc doc(u"Nest");
    doc.AddChildElem(u"Sheet");
    doc.IntoElem(); // Sheet is now the main element
    doc.AddChildElem(u"Part");
    doc.SetChildAttrib(u"Name", u"p1");
    doc.AddChildElem(u"Part");
    doc.SetChildAttrib(u"Name", u"p2");
    // Goes one level up: Nest is the main element again and Sheet its current child. A second call
    // has nowhere to go and returns false.
    doc.OutOfElem();
    EXPECT_EQ(doc.GetTagName(), CString(u"Nest"));
    EXPECT_EQ(doc.GetChildTagName(), CString(u"Sheet"));
    EXPECT_FALSE(doc.OutOfElem());

    CXmlDoc read;
    // A document that was just read has its root as the main element, so Sheet can be looked for
    // at once.
    ASSERT_TRUE(read.SetDoc(doc.GetDoc()));
    ASSERT_TRUE(read.FindChildElem(u"Sheet"));
    ASSERT_TRUE(read.IntoElem());
    std::vector<CString> names;
    // Each search goes on after the child found last and fails after the second Part, which ends
    // the loop.
    while (read.FindChildElem(u"Part"))
        names.push_back(read.GetChildAttrib(u"Name"));
    EXPECT_EQ(names, (std::vector<CString>{u"p1", u"p2"}));
    EXPECT_EQ(doc.GetDoc(), CString(u"<?xml version=\"1.0\" ?>\r\n<Nest>\r\n<Sheet>\r\n<Part Name=\"p1\"/>\r\n<Part "
                                    u"Name=\"p2\"/>\r\n</Sheet>\r\n</Nest>\r\n"));
}

TEST_F(XmlFiles, SaveAndLoadRoundTrip)
{
    const CXmlDoc doc = Sample();
    ASSERT_EQ(doc.SaveFile(P("part.xml")), CXmlDoc::saveOk);
    ExpectXmllintAccepts(P("part.xml"));
    CXmlDoc back;
    ASSERT_EQ(back.LoadFile(P("part.xml")), CXmlDoc::loadOk);
    EXPECT_EQ(back.GetDoc(), doc.GetDoc());
    int32_t count = 0;
    EXPECT_TRUE(back.FindChildInt(u"Count", count, true));
    EXPECT_EQ(count, 12);
    CString name;
    EXPECT_TRUE(back.FindChildString(u"Name", name, true));
    EXPECT_EQ(name, CString(u"Bracket <A> & \"B\""));
    // The folder in this path does not exist, and saving reports a failure instead of creating it.
    EXPECT_EQ(doc.SaveFile(P("missing/part.xml")), CXmlDoc::saveFailed);
}

// Old binary files hold names with control characters, which XML cannot hold at all, not even as
// references: they are left out, and the file reads again.
TEST_F(XmlFiles, CharactersXmlCannotHoldAreLeftOutOfWhatIsWritten)
{
    CXmlDoc doc(u"Part");
    // To be left out: U+0003, U+001F, the non-character U+FFFE and U+D800, half of a surrogate
    // pair. The tab between them is allowed in XML and must survive, in the attribute too, where a
    // raw tab would be read back as a space.
    const std::u16string odd = u"C:\\old.d%\x03x\x1F\ty\xFFFE\xD800z";
    doc.SetAttrib(u"CadFile", CString(odd));
    doc.AddChildElem(u"Name", CString(odd));
    ASSERT_EQ(doc.SaveFile(P("odd.xml")), CXmlDoc::saveOk);
    ExpectXmllintAccepts(P("odd.xml"));
    CXmlDoc back;
    ASSERT_EQ(back.LoadFile(P("odd.xml")), CXmlDoc::loadOk);
    EXPECT_EQ(back.GetAttrib(u"CadFile"), CString(u"C:\\old.d%x\tyz"));
    CString name;
    EXPECT_TRUE(back.FindChildString(u"Name", name, true));
    EXPECT_EQ(name, CString(u"C:\\old.d%x\tyz"));
}

TEST_F(XmlFiles, Windows1252FilesRoundTripByteForByte)
{
    const CString sample(std::string(TARNEX_TEST_DATA) + "/xml/windows1252.xml");
    CXmlDoc doc;
    ASSERT_EQ(doc.LoadFile(sample), CXmlDoc::loadOk);
    EXPECT_EQ(doc.LoadedEncoding(), CString(u"Windows-1252"));
    EXPECT_EQ(doc.GetAttrib(u"Name"), CString(u"Fl\u00E4che \u20AC"));
    ASSERT_EQ(doc.SaveFile(P("copy.xml")), CXmlDoc::saveOk);
    // A loaded document is saved in the encoding it came in, here with one byte each for the two
    // characters beyond ASCII, so the copy matches byte for byte.
    EXPECT_EQ(Bytes(P("copy.xml")), Bytes(sample));

    // Text that Windows-1252 lacks is kept as character references.
    doc.SetAttrib(u"Name", u"\u041A\u0440 \U0001F600");
    // The last character takes two UTF-16 units but must become one reference, since XML allows
    // none to half of a pair.
    ASSERT_EQ(doc.SaveFile(P("refs.xml")), CXmlDoc::saveOk);
    ExpectXmllintAccepts(P("refs.xml"));
    CXmlDoc back;
    ASSERT_EQ(back.LoadFile(P("refs.xml")), CXmlDoc::loadOk);
    EXPECT_EQ(back.GetAttrib(u"Name"), CString(u"\u041A\u0440 \U0001F600"));
}

TEST_F(XmlFiles, Utf8FilesAreRecognised)
{
    // The literal is split after \xA4 because the "c" that follows is a hex digit and would be
    // read as part of the escape. The file declares no encoding, so its bytes alone must show that
    // it is UTF-8.
    Write(P("utf8.xml"), "<?xml version=\"1.0\"?>\n<P Name=\"Fl\xC3\xA4"
                         "che\"/>\n");
    // The other way round: the text is plain ASCII, so only the declaration names the encoding.
    Write(P("declared.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<P Name=\"plain\"/>\n");
    CXmlDoc doc;
    ASSERT_EQ(doc.LoadFile(P("utf8.xml")), CXmlDoc::loadOk);
    EXPECT_EQ(doc.LoadedEncoding(), CString(u"UTF-8"));
    EXPECT_EQ(doc.GetAttrib(u"Name"), CString(u"Fl\u00E4che"));
    ASSERT_EQ(doc.SaveFile(P("utf8-copy.xml")), CXmlDoc::saveOk);
    EXPECT_EQ(Bytes(P("utf8-copy.xml")), Bytes(P("utf8.xml")));
    ASSERT_EQ(doc.LoadFile(P("declared.xml")), CXmlDoc::loadOk);
    EXPECT_EQ(doc.LoadedEncoding(), CString(u"UTF-8"));
}

TEST_F(XmlFiles, DamagedFilesFailAndKeepTheDocument)
{
    const CXmlDoc sample = Sample();
    const std::string good = sample.EncodeForFile();
    // The same document goes through every failed load below, and one comparison at the end shows
    // that none of them touched it.
    CXmlDoc doc(u"Keep");
    const CString before = doc.GetDoc();
    EXPECT_EQ(doc.LoadFile(P("none.xml")), CXmlDoc::loadCannotOpen);
    Write(P("empty.xml"), "");
    EXPECT_EQ(doc.LoadFile(P("empty.xml")), CXmlDoc::loadNotWellFormed);
    Write(P("bad.xml"), "<a><b></a>");
    EXPECT_EQ(doc.LoadFile(P("bad.xml")), CXmlDoc::loadNotWellFormed);
    // Every cut of a good file short of its root's end tag is refused.
    const size_t rootEnd = good.rfind("</Part>");
    // Starts with an empty file; the longest cut has rootEnd + 5 bytes and ends in "</Par".
    for (size_t n = 0; n < rootEnd + 6; ++n) {
        Write(P("cut.xml"), good.substr(0, n));
        EXPECT_EQ(doc.LoadFile(P("cut.xml")), CXmlDoc::loadNotWellFormed) << n;
    }
    EXPECT_EQ(doc.GetDoc(), before);
}

// A damaged file tells the byte where reading stopped in the file itself, whatever its encoding,
// the line, and the encoding it was read in. Each text breaks at the end tag "</R>" on line 3,
// after characters that take one, two or three bytes.
TEST_F(XmlFiles, DamagedFilesTellWhereInTheFile)
{
    const std::u16string text = u"<?xml version=\"1.0\"?>\r\n<P Name=\"Fl\u00E4che \u20AC\">\r\n<Q></R></P>\r\n";
    const size_t breakAt = text.find(u"</R>") + 2; // the parser stops at the end tag's name
    // The offset expected is the encoded length of this part, 49 characters. Windows-1252 takes 49
    // bytes; UTF-8 takes 52, as U+00E4 needs two bytes and U+20AC three; its byte order mark makes
    // that 55. UTF-16 takes 2 + 2 * 49 = 100.
    const std::u16string before = text.substr(0, breakAt);
    const struct {
        const char* name;
        std::string bytes;
        size_t offset;
    } cases[] = {
        {"Windows-1252", tarnex::EncodeWindows1252(text), tarnex::EncodeWindows1252(before).size()},
        {"UTF-8", tarnex::Utf16ToUtf8(text), tarnex::Utf16ToUtf8(before).size()},
        {"UTF-8", "\xEF\xBB\xBF" + tarnex::Utf16ToUtf8(text), 3 + tarnex::Utf16ToUtf8(before).size()},
        {"UTF-16LE", "\xFF\xFE" + tarnex::EncodeUtf16LE(text), 2 + 2 * before.size()},
    };
    for (const auto& c : cases) {
        Write(P("broken.xml"), c.bytes);
        CXmlDoc doc;
        const tarnex::CFileResult r = doc.LoadFileResult(P("broken.xml"));
        EXPECT_FALSE(r) << c.name;
        EXPECT_EQ(r.status, CXmlDoc::loadNotWellFormed) << c.name;
        EXPECT_EQ(r.offset, int64_t(c.offset)) << c.name;
        EXPECT_EQ(r.line, 3) << c.name;
        EXPECT_EQ(r.encoding, CString(c.name)) << c.name;
        EXPECT_FALSE(r.detail.IsEmpty()) << c.name;
    }

    const tarnex::CFileResult missing = CXmlDoc().LoadFileResult(P("none.xml"));
    EXPECT_EQ(missing.status, CXmlDoc::loadCannotOpen);
    // Nothing was read, so there is no place to tell; -1 keeps that apart from a break at the
    // first byte, which is offset 0.
    EXPECT_EQ(missing.offset, -1);
    // The same text with the wrong end tag replaced: going back 2 from `breakAt` drops the "</"
    // before the new end tags are put on.
    Write(P("good.xml"), tarnex::EncodeWindows1252(text.substr(0, breakAt - 2) + u"</Q></P>\r\n"));
    const tarnex::CFileResult good = CXmlDoc().LoadFileResult(P("good.xml"));
    EXPECT_TRUE(good);
    EXPECT_EQ(good.status, tarnex::kStatusSuccess);
    EXPECT_EQ(good.encoding, CString(u"Windows-1252"));
}

// A text that is not XML is refused at the place where it breaks, told as line and column, and
// xmllint refuses it too. The first is a fuzzer's find: two declarations and a "?" in a tag.
TEST_F(XmlFiles, TextsThatAreNotXmlAreRefusedWhereTheyBreak)
{
    // Lines and columns count from 1, and a tab is one column. The place depends on what is wrong.
    // A wrong end tag is told at its name: in "<a><b></a>" the second "a" is column 9. A bad
    // reference is told at its "&", column 6 in "<a>AT&T</a>", and a repeated attribute at its
    // second name.
    const struct {
        const char* text;
        int line, column;
    } cases[] = {
        {"<?xml /><?xml ?><F?>", 1, 7},
        {"<?xml version=\"1.0\"?>\r\n<?xml version=\"1.0\"?><a/>", 2, 1},
        {"<?xml version=\"2.0\"?><a/>", 1, 15},
        {"<?xml version=\"1.0\" standalone=\"maybe\"?><a/>", 1, 32},
        {"<a><b></a>", 1, 9},
        {"<a>\r\n  <b x='1' x='2'/></a>", 2, 12},
        {"<a b='1'c='2'/>", 1, 9},
        {"<a>\n<b c=\"<\"/></a>", 2, 7},
        {"<a/><b/>", 1, 5},
        {"text<a/>", 1, 1},
        {"<a/>text", 1, 5},
        {"<a>&nbsp;</a>", 1, 4},
        {"<a>&#0;</a>", 1, 4},
        {"<a>AT&T</a>", 1, 6},
        {"<a>]]></a>", 1, 4},
        {"<a>\x01</a>", 1, 4},
        {"<a>text]]></a>", 1, 8},
        {"<a>\r\n\tx\x02y</a>", 2, 3},
        {"<a>tab\there & no name</a>", 1, 13},
        {"<!-- a -- b --><a/>", 1, 8},
        {"<!DOCTYPE a><!DOCTYPE a><a/>", 1, 13},
        {"<a><?xml version=\"1.0\"?></a>", 1, 4},
        {"<a>\n\ntext", 3, 5},
        {"", 1, 1},
    };
    for (const auto& c : cases) {
        Write(P("bad.xml"), c.text);
        CXmlDoc doc(u"Keep");
        const CString before = doc.GetDoc();
        const tarnex::CFileResult r = doc.LoadFileResult(P("bad.xml"));
        EXPECT_EQ(r.status, CXmlDoc::loadNotWellFormed) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text;
        EXPECT_EQ(r.column, c.column) << c.text;
        EXPECT_FALSE(r.detail.IsEmpty()) << c.text;
        EXPECT_EQ(doc.GetDoc(), before) << c.text;
        // Here any exit code but zero means agreement; xmllint's own messages are dropped, as they
        // are expected.
        if (*c.text && std::system("command -v xmllint >/dev/null 2>&1") == 0) {
            const std::string cmd = "xmllint --noout '" + P("bad.xml").ToUtf8() + "' 2>/dev/null";
            EXPECT_NE(std::system(cmd.c_str()), 0) << "xmllint takes " << c.text;
        }
    }
}

// What loads saves and loads again to the same text, and to the document xmllint reads in the
// original: their canonical forms are the same.
TEST_F(XmlFiles, WhatLoadsSavesAsTheSameDocument)
{
    // Among other things these tell raw blanks in an attribute from references: a raw tab or line
    // end reads as a space, while "&#9;", "&#10;" and "&#13;" stand for the characters themselves
    // and must still do so after saving.
    const char* texts[] = {
        "<?xml version=\"1.0\" ?><F a='?'>?</F>",
        "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\r\n<!-- c -->\r\n"
        "<!DOCTYPE r [\r\n<!ELEMENT r ANY>\r\n<!ATTLIST r a CDATA #IMPLIED>\r\n<!-- in -->\r\n<?p i?>\r\n]>\r\n"
        "<r a='1 &amp; &lt; &quot; &gt;' b=\"'\"><?pi some data?><![CDATA[<raw> & ]]>t&#x20AC;&#65;<e/></r>\r\n"
        "<!-- after -->\r\n",
        "<r a=\"x\ty\nz\r\nw\" b=\"&#9;&#10;&#13;\"/>",
        "<r>a\r\nb\tc</r>",
        "<r x:y='1' _z.-9='2'><r></r  ><s\r\n/></r>",
        "<?xml-stylesheet href='a.xsl'?><r>&apos;&quot;&gt;</r>",
    };
    for (const char* text : texts) {
        Write(P("in.xml"), text);
        CXmlDoc doc;
        ASSERT_EQ(doc.LoadFile(P("in.xml")), CXmlDoc::loadOk) << text;
        ASSERT_EQ(doc.SaveFile(P("out.xml")), CXmlDoc::saveOk);
        CXmlDoc again;
        ASSERT_EQ(again.LoadFile(P("out.xml")), CXmlDoc::loadOk) << text;
        // Shows that reader and writer agree with each other; the comparison of canonical forms
        // below would also catch a mistake that both share.
        EXPECT_EQ(again.GetDoc(), doc.GetDoc()) << text;
        if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
            continue;
        // Canonical XML evens out quotes, empty tags and the order of attributes, so two files
        // that differ only in spelling give the same bytes.
        const auto canonical = [this](const char* name) {
            const std::string out = P("c14n.txt").ToUtf8();
            const std::string cmd = "xmllint --c14n '" + P(name).ToUtf8() + "' > '" + out + "' 2>/dev/null";
            EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
            return Bytes(CString(out));
        };
        EXPECT_EQ(canonical("out.xml"), canonical("in.xml")) << text;
    }
}

// A new document is written in Windows-1252, with references for what it lacks; where a reference
// would not read back (a name, a comment), or where the bytes would read as UTF-8, it is written
// in UTF-8 instead, so that it loads again as the same document.
TEST_F(XmlFiles, WhatWindows1252CannotHoldIsSavedInUtf8)
{
    // The first case needs references only in a value and in text, where they read back. In the
    // third, both characters exist in Windows-1252, but their bytes C3 A9 together are UTF-8 for a
    // single U+00E9.
    const struct {
        const char16_t* text;
        const char16_t* encoding;
    } cases[] = {
        {u"<r a='\u03A9'>\u03A9</r>", u"Windows-1252"},
        {u"<r><!-- \u03A9 --><\u03A9 a='x'/></r>", u"UTF-8"},
        {u"<r a='\u00C3\u00A9'/>", u"UTF-8"},
    };
    for (const auto& c : cases) {
        CXmlDoc doc;
        ASSERT_TRUE(doc.SetDoc(CString(c.text)));
        ASSERT_EQ(doc.SaveFile(P("out.xml")), CXmlDoc::saveOk);
        ExpectXmllintAccepts(P("out.xml"));
        CXmlDoc again;
        ASSERT_EQ(again.LoadFile(P("out.xml")), CXmlDoc::loadOk);
        EXPECT_EQ(again.GetDoc(), doc.GetDoc());
        // The encoding is seen by loading the file again, so this also proves that the reader
        // recognises what the writer chose.
        EXPECT_EQ(again.LoadedEncoding(), CString(c.encoding));
    }
}

// Every cut of a Windows-1252 sample stops inside the bytes it has, on the line those bytes end on.
TEST_F(XmlFiles, EveryTruncationStopsWithinTheFile)
{
    const std::string good = Bytes(CString(std::string(TARNEX_TEST_DATA) + "/xml/windows1252.xml"));
    const size_t rootEnd = good.rfind("</Part>");
    for (size_t n = 0; n < rootEnd + 6; ++n) {
        const std::string cut = good.substr(0, n);
        Write(P("cut.xml"), cut);
        CXmlDoc doc;
        const tarnex::CFileResult r = doc.LoadFileResult(P("cut.xml"));
        ASSERT_EQ(r.status, CXmlDoc::loadNotWellFormed) << n;
        // The two bounds are asserted and not merely expected, because the count below steps
        // `r.offset` bytes into `cut` and must not leave it.
        ASSERT_GE(r.offset, 0) << n;
        ASSERT_LE(r.offset, int64_t(n)) << n;
        EXPECT_EQ(r.line, 1 + std::count(cut.begin(), cut.begin() + r.offset, '\n')) << n;
        // Holds for the empty cut too, which has no bytes to tell an encoding by.
        EXPECT_EQ(r.encoding, CString(u"Windows-1252")) << n;
    }
}

TEST_F(XmlFiles, SameBytesUnderAGermanLocale)
{
    const std::string plain = Sample().EncodeForFile();
    // Copied into a string at once, because the next setlocale() call may overwrite the text the
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 locale missing (tools/install-deps.sh generates it)";
    // German writes a comma for the decimal point, so the sample's 0.125 and 2.5 would change if
    // the locale had a say in formatting; the reading of "2.5" below is put to the same test.
    const std::string german = Sample().EncodeForFile();
    CXmlDoc doc;
    doc.SetAttrib(u"v", u"2.5");
    double v = 0;
    EXPECT_TRUE(doc.GetAttribDouble(u"v", v));
    // The locale belongs to the whole process, so it is put back before the comparisons. The check
    // above is an EXPECT, which does not leave the test, so a failure there still gets here.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(german, plain);
    EXPECT_EQ(v, 2.5);
}
