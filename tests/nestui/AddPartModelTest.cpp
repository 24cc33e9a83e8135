/*
 * Checks the list from which a part or group is picked to be added to a nest. The tests fill the
 * nest's loaded parts, loaded groups and part entries, build the model from them and look at its
 * items. A second path adds the entry of a browsed file to a model already built.
 */
#include "nestui/AddPartModel.h"

#include "NestFixture.h"
#include "nest/Group.h"
#include "nest/Nest.h"
#include "part/Part.h"
#include "part/PartFeature.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tarnex::nestui;

// A part with anything in PreProcessed is kept out of the list, so one empty feature is enough to
// mark it.
std::unique_ptr<CPart> MadePart(const CString& name, bool preprocessed = false)
{
    auto part = std::make_unique<CPart>();
    part->FileName = name;
    part->Outline = std::make_unique<CPartFeature>();
    part->Outline->MakeRectangle(0, 0, 1, 1);
    if (preprocessed)
        part->PreProcessed.AddTail(std::make_unique<CPartFeature>());
    return part;
}

struct AddPartChoices : NestDocFixture {
    void Entry(const CString& name, const CString& order, const CString& id, bool group = false)
    {
        auto e = std::make_unique<CPartEntry>();
        e->Name = name;
        e->Order = order;
        e->ID = id;
        e->IsGroup = group;
        Nest().PartList.AddTail(std::move(e));
    }
    // Joins the item texts with a bar, so one comparison covers their order, count and wording.
    std::string Texts(const CAddPartModel& model)
    {
        std::string s;
        for (const CAddPartModel::CItem& item : model.Items())
            s += (s.empty() ? "" : "|") + item.Text.ToUtf8();
        return s;
    }
};

TEST_F(AddPartChoices, APartIsListedOnceAnOrderAndAGroupListsItsPartsAndItself)
{
    Nest().LoadedParts.AddTail(MadePart(u"/parts/plate.prt"));
    Nest().LoadedParts.AddTail(MadePart(u"/parts/aux.prt", true));
    auto group = std::make_unique<CGroup>();
    group->Name = u"/parts/kit.grp";
    group->Order = u"K";
    group->ID = u"7";
    group->Parts.AddTail(MadePart(u"/parts/arm.prt"));
    group->Parts.AddTail(MadePart(u"/parts/pin.prt", true));
    Nest().LoadedGroups.AddTail(std::move(group));
    Entry(u"/parts/plate.prt", u"A-1", u"1");
    Entry(u"/parts/plate.prt", u"B-2", u"2");
    Entry(u"/parts/PLATE.prt", u"a-1", u"1");
    Entry(u"/parts/aux.prt", u"", u"3");
    Entry(u"/parts/kit.grp", u"K", u"7", true);
    const CAddPartModel model(Nest());
    // The five entries and the group give four items, by name and not in the order added. The
    // third entry differs from the first only in letter case, so A-1 appears once; aux.prt and
    // pin.prt are preprocessed and drop out; arm.prt has no entry of its own and takes order K and
    // ID 7 from its group.
    EXPECT_EQ(Texts(model), "arm.prt  [K]|kit.grp  [K]|plate.prt  [A-1]|plate.prt  [B-2]");
    const CAddPartChoice& arm = model.Items()[0].Choice;
    ASSERT_NE(arm.Part, nullptr);
    EXPECT_EQ(arm.Group, nullptr);
    EXPECT_EQ(arm.Order, CString(u"K"));
    EXPECT_EQ(arm.ID, CString(u"7"));
    EXPECT_NE(model.Items()[1].Choice.Group, nullptr);
    EXPECT_EQ(CAddPartModel::Tooltip(model.Items()[2].Choice), CString(u"/parts/plate.prt"));
}

// Browse: a file already listed is found without case; a new part file's entry is listed in the
// browsed colour, a preprocessed one not at all.
TEST_F(AddPartChoices, ABrowsedFileIsFoundOrListedInTheBrowsedColour)
{
    Nest().LoadedParts.AddTail(MadePart(u"/parts/plate.prt"));
    Entry(u"/parts/plate.prt", u"", u"1");
    CAddPartModel model(Nest());
    EXPECT_EQ(model.FindFile(u"/PARTS/Plate.prt", false), 0);
    EXPECT_EQ(model.FindFile(u"/parts/plate.prt", true), -1) << "a group file is looked for among the groups";
    EXPECT_EQ(model.FindFile(u"/parts/new.prt", false), -1);

    Nest().LoadedParts.AddTail(MadePart(u"/parts/new.prt"));
    Nest().LoadedParts.AddTail(MadePart(u"/parts/aux.prt", true));
    Entry(u"/parts/new.prt", u"", u"2");
    Entry(u"/parts/aux.prt", u"", u"3");
    // FindIndex counts from 0, so 1 is the entry of new.prt; the tail is aux.prt.
    const int added = model.AddBrowsed(Nest(), *Nest().PartList.GetAt(Nest().PartList.FindIndex(1)));
    ASSERT_GE(added, 0);
    EXPECT_EQ(model.Items()[size_t(added)].Text, CString(u"new.prt"));
    EXPECT_EQ(model.Items()[size_t(added)].Choice.Colour, CAddPartModel::kBrowsedColour);
    EXPECT_EQ(model.AddBrowsed(Nest(), *Nest().PartList.GetTail()), -1);
    // These are plate.prt and new.prt; the refused aux.prt added nothing.
    EXPECT_EQ(model.Items().size(), 2u);
}

} // namespace
