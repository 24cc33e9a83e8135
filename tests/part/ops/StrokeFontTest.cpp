/*
 * Checks loading stroke fonts from XML, looking up their letters and testing whether a font covers
 * a text. Fonts are found by name in a folder set through SetFontsFolder, a setting shared by the
 * whole program, so the tests that set it clear it again at their end.
 */
#include "part/ops/StrokeFont.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const CString kData = CString(TARNEX_TEST_DATA "/part-ops");
const CString kFonts = CString(TARNEX_TEST_DATA "/../../data/fonts");

TEST(CStrokeFont, ReadsLettersWithDefaultsAndDuplicates)
{
    CStrokeFont font;
    ASSERT_TRUE(font.LoadFile(kData + CString("/odd-font.xml")));
    EXPECT_FLOAT_EQ(font.Width, 0.8f);
    EXPECT_FLOAT_EQ(font.Height, 1.0f);
    // Characters lists both entries for "A", while FindLetter returns the first.
    EXPECT_EQ(font.Characters.ToUtf8(), "A?A");
    const CAsciiLetter* a = font.FindLetter(u'A');
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->StartX, 0.1f); // the first of the two
    ASSERT_EQ(a->Strokes.GetCount(), 1);
    EXPECT_EQ(a->Strokes.GetHead()->Flags, 5);
    EXPECT_EQ(a->Strokes.GetHead()->Feed, 40);
    EXPECT_TRUE(font.FindLetter(u'?')->Strokes.IsEmpty());
    EXPECT_FALSE(font.FindLetter(u'B'));
}

TEST(CStrokeFont, MissingFontHasNoCharactersButSpaces)
{
    tarnex::part::SetFontsFolder(kFonts);
    // The second name would lead back to an existing font if it were joined to the folder as a
    // path, but it must find nothing.
    for (const char* name : {"NoSuchFont", "../fonts/Simple", ""}) {
        const CStrokeFont font{CString(name)};
        EXPECT_TRUE(font.Characters.IsEmpty()) << name;
        EXPECT_FALSE(font.HasAllCharacters(CString("A")));
        // Spaces need no letter, so even a font without characters covers them.
        EXPECT_TRUE(font.HasAllCharacters(CString("   ")));
        EXPECT_TRUE(font.HasAllCharacters(CString()));
    }
    tarnex::part::SetFontsFolder(CString());
}

TEST(CStrokeFont, ShippedFontsCoverPartNumbers)
{
    tarnex::part::SetFontsFolder(kFonts);
    // Names match regardless of case, but characters do not: "a" is not covered although "A" is.
    for (const char* name : {"Simple", "simplefont", "SIMPLE"}) {
        const CStrokeFont font{CString(name)};
        EXPECT_TRUE(font.HasAllCharacters(CString("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 -./_#()+=:,*"))) << name;
        EXPECT_FALSE(font.HasAllCharacters(CString("a")));
        // Every letter starts where its first stroke begins and stays inside one advance.
        for (const CAsciiLetter* l : font.Letters) {
            EXPECT_FALSE(l->Strokes.IsEmpty());
            for (const CLetterStroke* s : l->Strokes) {
                EXPECT_GE(s->X, 0);
                EXPECT_LT(s->X, font.Width);
                EXPECT_LE(s->Y, font.Height);
            }
        }
    }
    tarnex::part::SetFontsFolder(CString());
}

} // namespace
