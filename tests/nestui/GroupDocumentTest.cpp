/*
 * Tests a group document through the edits a user makes: adding, importing, copying, deleting,
 * dragging and turning members, then loading, saving and mailing the group. Two helper functions
 * for angles, the turn of a drag and the index in the rotation box, are tested without a document.
 * The sample parts come from the fixture, and their differing materials trigger the question that
 * some tests answer in advance through ui. Messages pile up in ui during a test, so the tests
 * check their number as well as their text.
 */
#include "NestFixture.h"
#include "nest/Group.h"
#include "nestui/GroupDocument.h"
#include "nestui/LayoutEditor.h"
#include "part/Part.h"
#include "platform/Transform2D.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

using namespace tarnex::nestui;
using tarnex::kStatusSuccess;

struct GroupDoc : NestDocFixture {
    CGroupDocument group{services};

    // The placed middle of a member's part.
    void Middle(int index, double& x, double& y)
    {
        // Takes the centre of the part's own extents through the member's offset, angle and
        // mirror, which is how the tests follow a member whose X and Y change while it turns in
        // place.
        const CPart& p = *group.MemberPart(index);
        const CGroupEntry& e = *group.Member(index);
        CTransform2D t;
        t.Set(1.0, e.X, e.Y, e.Angle, e.Mirror);
        t.Apply((double(p.MinX) + p.MaxX) / 2, (double(p.MinY) + p.MaxY) / 2, x, y);
    }
    // Writes the same part on each line with quantity 1, so an import tries to add as many members
    // as there are lines.
    std::string WriteList(int lines)
    {
        const std::string path = (folder.path() / "list.txt").string();
        std::ofstream out(path);
        for (int i = 0; i < lines; ++i)
            out << Part("plate.prt").ToUtf8() << " 1\n";
        return path;
    }
};

// With shift only the sign of dy counts: 45 with -2 gives 45 - 30 = 15, snapped down to 0. Without
// shift dy is added as degrees and wrapped: 10 - 20 gives 350, 355 + 10 gives 5. A dy of 0 turns
// nothing, even with shift.
TEST(GroupTurns, AltShiftStepsBy30AndWrapsWithin0And360)
{
    struct Case {
        float from;
        double dy;
        bool shift;
        float to;
    } cases[] = {
        {350, 1, true, 360}, // 380 snapped down, and 360 stays
        {360, 1, true, 30},    {45, -2, true, 0},   {0, -1, true, 330},
        {10, -20, false, 350}, {355, 10, false, 5}, {90, 0, true, 90},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TurnedAngle(c.from, c.dy, c.shift), c.to) << c.from << " " << c.dy;
}

TEST(GroupRotationBox, AStepItDoesNotOfferSelectsZero)
{
    // Index 0 stands both for 360 and for a step the box lacks, so the index alone cannot tell the
    // two apart.
    EXPECT_EQ(RotationAngleIndex(360), 0);
    EXPECT_EQ(RotationAngleIndex(75), 0);
    EXPECT_EQ(RotationAngleIndex(180), 8);
    EXPECT_EQ(kGroupRotationAngles[size_t(RotationAngleIndex(45))], 45);
}

TEST_F(GroupDoc, TheHundredAndFirstMemberIsRefusedWith672)
{
    for (int i = 0; i < CGroup::kMaxEntries; ++i)
        ASSERT_EQ(group.AddMembers({Part("plate.prt")}, 1, {}), i);
    // The group is full at this point, so adding and copying both return -1, and each shows its
    // own message.
    EXPECT_EQ(group.AddMembers({Part("plate.prt")}, 1, {}), -1);
    EXPECT_EQ(group.MemberCount(), CGroup::kMaxEntries);
    EXPECT_EQ(group.CopyMember(0, 0, 0), -1);
    ASSERT_EQ(ui.MessageTexts().size(), 2u);
    EXPECT_EQ(ui.MessageTexts()[0], "Cannot add any more parts to group.  Maximum number of parts = 100");
}

TEST_F(GroupDoc, AnImportThatFillsTheGroupSaysHowManyWereLeftOut)
{
    for (int i = 0; i < 95; ++i)
        group.AddMembers({Part("plate.prt")}, 1, {});
    // 95 members leave room for 5 of the 12 lines, so 7 are left out. They are reported in one
    // message, not one for each line.
    EXPECT_EQ(group.ImportPartList(Utf(WriteList(12))), kGroupFull);
    EXPECT_EQ(group.MemberCount(), 100);
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0], "Cannot add any more parts to group.  Maximum number of parts = 100\n"
                                    "7 part(s) of the list were left out.");
}

// Each road that reads a file the user named says which file it could not read.
TEST_F(GroupDoc, AFileThatDoesNotLoadIsNamedInItsMessage)
{
    const std::string missing = (folder.path() / "gone.prt").string();
    const std::string list = (folder.path() / "missing.txt").string();
    // The temporary stream closes at the end of this statement, so the list is complete on disk
    // before the import reads it.
    std::ofstream(list) << missing << " 1\n";
    const std::string noList = (folder.path() / "nolist.txt").string();
    struct Case {
        std::function<void()> run;
        std::string named;
    };
    const Case cases[] = {
        {[&] { group.AddMembers({Utf(missing)}, 1, {}); }, missing},
        {[&] { group.ImportPartList(Utf(list)); }, missing},
        {[&] { group.ImportPartList(Utf(noList)); }, noList},
    };
    for (const Case& c : cases) {
        // Earlier cases leave their messages behind, so each case is measured against the count
        // just before it runs.
        const size_t before = ui.MessageTexts().size();
        c.run();
        ASSERT_EQ(ui.MessageTexts().size(), before + 1) << c.named;
        EXPECT_NE(ui.MessageTexts().back().find("[" + c.named + "]"), std::string::npos) << ui.MessageTexts().back();
    }
}

TEST_F(GroupDoc, AnotherMaterialAsksAndNoDropsThatFileOnly)
{
    ui.AnswerYesNo(false);
    // The return value is the index of the last member added. The bracket in the middle is dropped
    // and the plate after it still goes in, so two members remain and the last is number 1.
    EXPECT_EQ(group.AddMembers({Part("plate.prt"), Part("bracket.prt"), Part("plate.prt")}, 2, {}), 1);
    EXPECT_EQ(group.MemberCount(), 2);
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_NE(ui.Questions()[0].ToUtf8().find("[Mild Steel] does not match material for existing parts [Stainless]"),
              std::string::npos);
    EXPECT_EQ(group.Member(1)->Quantity, 2);
}

TEST_F(GroupDoc, AClickPicksTheSmallestPartUnderItAndADragMovesAndTurnsIt)
{
    group.SetStructured(true);
    group.AddMembers({Part("bracket.prt")}, 1, {});
    double cx = 0, cy = 0;
    Middle(0, cx, cy);
    // Plate and bracket differ in material, so the plate gets in only if the question is answered
    // with yes. The callback then puts its middle on the bracket's, so that both lie under the
    // same point.
    ui.AnswerYesNo(true);
    ASSERT_EQ(group.AddMembers({Part("plate.prt")}, 1, [&](double& x, double& y) { x = cx, y = cy; }), 1);
    ASSERT_LT(group.MemberPart(1)->MaxX - group.MemberPart(1)->MinX,
              group.MemberPart(0)->MaxX - group.MemberPart(0)->MinX);
    double bx = 0, by = 0;
    Middle(1, bx, by);
    EXPECT_NEAR(bx, cx, 1e-4);
    EXPECT_NEAR(by, cy, 1e-4);
    EXPECT_EQ(group.HitTest(cx, cy), 1);
    EXPECT_EQ(group.HitTest(cx + 1000, cy), -1);

    // Cleared so that the flag shows what the drag does: DragTo moves the member at once, but the
    // document counts as modified only after EndDrag.
    group.SetModified(false);
    group.BeginDrag(1, cx, cy);
    group.DragTo(cx + 3, cy - 2);
    EXPECT_FALSE(group.IsModified());
    Middle(1, bx, by);
    EXPECT_NEAR(bx, cx + 3, 1e-4);
    EXPECT_NEAR(by, cy - 2, 1e-4);
    // Setting the angle directly leaves X and Y alone and so shifts the middle, which is why it is
    // read again before TurnBy. TurnBy has to correct X and Y to hold that middle in place.
    group.Member(1)->Angle = 350;
    Middle(1, bx, by);
    group.TurnBy(1, true);
    EXPECT_FLOAT_EQ(group.Member(1)->Angle, 360);
    group.TurnBy(1, true);
    EXPECT_FLOAT_EQ(group.Member(1)->Angle, 30);
    double tx = 0, ty = 0;
    Middle(1, tx, ty);
    EXPECT_NEAR(tx, bx, 1e-3);
    EXPECT_NEAR(ty, by, 1e-3);
    group.EndDrag();
    EXPECT_TRUE(group.IsModified());
    EXPECT_GT(group.Width(), 0);
}

TEST_F(GroupDoc, AStoredStepTheBoxLacksIsKeptBySaving)
{
    CGroup stored;
    stored.RotationAngle = 75;
    const CString path = Utf((folder.path() / "odd.grp").string());
    ASSERT_EQ(stored.Save(path), kStatusSuccess);
    ASSERT_EQ(group.Load(path), kStatusSuccess);
    // The box falls back to index 0 for 75, but showing it must not write it back. Only
    // SetRotationIndex replaces the stored angle, here with 360.
    EXPECT_EQ(RotationAngleIndex(group.Group().RotationAngle), 0);
    ASSERT_EQ(group.Save(path), kStatusSuccess);
    CGroup back;
    ASSERT_EQ(back.Load(path, services).status, kStatusSuccess);
    EXPECT_EQ(back.RotationAngle, 75);
    group.SetRotationIndex(0);
    EXPECT_EQ(group.Group().RotationAngle, 360);
}

TEST_F(GroupDoc, ALayoutsPartsBecomeAStructuredGroupAtTheirPlaces)
{
    // The values after each name are X, Y, angle and mirror.
    group.TakeMembers({{Part("plate.prt"), 2, 3, 90, 0}, {Part("bracket.prt"), 10, 0, 0, 1}});
    EXPECT_EQ(group.Group().Structured, 1);
    ASSERT_EQ(group.MemberCount(), 2);
    EXPECT_FLOAT_EQ(group.Member(0)->X, 2);
    EXPECT_FLOAT_EQ(group.Member(0)->Angle, 90);
    EXPECT_EQ(group.Member(1)->Mirror, 1);
    ASSERT_NE(group.MemberPart(1), nullptr);
    EXPECT_TRUE(group.IsModified());
    EXPECT_GT(group.Width(), 6);
}

TEST_F(GroupDoc, EmailSendsTheGroupFileThenItsParts)
{
    group.AddMembers({Part("plate.prt"), Part("plate.prt")}, 1, {});
    const CString path = Utf((folder.path() / "mail.grp").string());
    ASSERT_EQ(group.Save(path), kStatusSuccess);
    const std::vector<CString> files = group.MailFiles();
    // Two members use the same part, but its file is listed once, after the group file.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], path);
    EXPECT_TRUE(files[1].EqualsNoCase(Part("plate.prt")));
}

TEST_F(GroupDoc, DeleteSelectsTheMemberAtItsPlaceOrTheLast)
{
    group.AddMembers({Part("plate.prt"), Part("plate.prt"), Part("plate.prt")}, 1, {});
    // Of three members, deleting number 1 moves the third into its place, so 1 is returned.
    // Deleting number 1 again removes the last, so the selection falls back to 0. Once the group
    // is empty the result is -1.
    EXPECT_EQ(group.DeleteMember(1), 1);
    EXPECT_EQ(group.DeleteMember(1), 0);
    EXPECT_EQ(group.DeleteMember(0), -1);
}

} // namespace
