/*
 * Checks reading a list of materials from an XML file. The fixture's Load writes the given text to
 * a file in a temp folder and has CRVIParameters::LoadList fill the one list that the test then
 * inspects. Each material's tag gives its name and thickness, and its child elements give speeds
 * and pierce stages. Loading again replaces the earlier entries, and a file that cannot be read
 * leaves none.
 */
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "process/records/RVIParameters.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

class RVIParameters : public ::testing::Test {
protected:
    CString Load(std::string_view xml, int extraMs = 0)
    {
        const CString path = tarnex::JoinPath(folder, CString(u"MaterialEngg.xml"));
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(tarnex::AtomicSaveFile(tarnex::ToNative(path), xml));
        CRVIParameters::LoadList(list, path, extraMs);
        return path;
    }

    tarnex::test::TempFolder temp{"tarnex-rvi"};
    CString folder = tarnex::FromNative(temp.path().string());
    CTypedPtrList<CRVIParameters> list;
};

} // namespace

TEST_F(RVIParameters, MaterialsByTagWithSpeedsAndPierceTime)
{
    Load("<MATERIALS>"
         "<MS_3.0 CUTHEIGHT=\"20\"><L SPEED=\"2540\"/><S SPEED=\"1000\"/><MARK SPEED=\"25.4\"/>"
         "<GEN STAGE=\"2\"/><PS1 EXTRAPUFF=\"0.1\" STEPTIME=\"0.2\"/><PS2 DELAYTIME=\"0.05\"/><PS3 "
         "STEPTIME=\"9\"/></MS_3.0>"
         "<SS_1.5><M SPEED=\"508\"/></SS_1.5>"
         "<NoThickness/><_2.0/>"
         "</MATERIALS>",
         40);
    // Four elements, two entries: NoThickness has no thickness and _2.0 has no name, so both are
    // skipped.
    ASSERT_EQ(list.GetCount(), 2);
    const CRVIParameters* ms = list.GetHead();
    EXPECT_EQ(ms->name, CString(u"MS"));
    // Thickness and speeds turn from millimetres into inches: 3.0 / 25.4 is 0.1181, 2540 / 25.4 is
    // 100, and 1000 / 25.4 is 39.37, kept as 39. A speed without an element stays 0.
    EXPECT_NEAR(ms->thickness, 0.1181, 1e-4);
    EXPECT_EQ(ms->speedL, 100);
    EXPECT_EQ(ms->speedS, 39);
    EXPECT_EQ(ms->markSpeed, 1);
    EXPECT_EQ(ms->speedM, 0);
    // 900 + 300 + 50, and the extra time once for the high cut height; stage 3 is beyond STAGE.
    EXPECT_EQ(ms->pierceTimeMs, 900 + 300 + 50 + 40);
    EXPECT_EQ(list.GetTail()->pierceTimeMs, 900); // no GEN
    EXPECT_EQ(CRVIParameters::FindEntry(list, CString(u"MS"), 0.118), ms);
    // The name must match in case and the thickness only nearly: 0.118 finds 0.1181, but 0.124 is
    // too far off.
    EXPECT_EQ(CRVIParameters::FindEntry(list, CString(u"MS"), 0.124), nullptr);
    EXPECT_EQ(CRVIParameters::FindEntry(list, CString(u"ms"), 0.118), nullptr);
}

TEST_F(RVIParameters, AHugeStageCountVisitsOnlyTheStagesThere)
{
    Load("<M><A_1 CUTHEIGHT=\"1\"><GEN STAGE=\"2000000000\"/><PS1 STEPTIME=\"0.5\"/><PS1 STEPTIME=\"7\"/></A_1></M>");
    ASSERT_EQ(list.GetCount(), 1);
    // 900 + 500: the second PS1 is not added, and the huge count must not make the loop run that
    // often.
    EXPECT_EQ(list.GetHead()->pierceTimeMs, 1400);
}

TEST_F(RVIParameters, AFileThatCannotBeReadLeavesTheListEmpty)
{
    Load("<M><A_1/></M>");
    // The list has to be filled first, so that the next load shows that a broken file also removes
    // old entries.
    EXPECT_EQ(list.GetCount(), 1);
    Load("<M><A_1/>");
    EXPECT_EQ(list.GetCount(), 0);
    CRVIParameters::LoadList(list, tarnex::JoinPath(folder, CString(u"none.xml")), 0);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(RVIParameters, EveryTruncationOfASampleReadsNothing)
{
    const std::string xml = "<MATERIALS><MS_3.0 CUTHEIGHT=\"20\"><L SPEED=\"2540\"/><GEN STAGE=\"1\"/>"
                            "<PS1 STEPTIME=\"0.2\"/></MS_3.0><SS_1.5/></MATERIALS>";
    // Runs from the empty file to the text without its final '>'.
    for (size_t n = 0; n < xml.size(); ++n) {
        Load(std::string_view(xml).substr(0, n));
        ASSERT_EQ(list.GetCount(), 0) << n;
    }
    // The whole text gives both materials, so the failures above come from the cuts alone.
    Load(xml);
    EXPECT_EQ(list.GetCount(), 2);
}
