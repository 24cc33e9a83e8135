/*
 * Checks the current part list of an engine and the list of part drawings beside it: finding,
 * storing, removing and swapping, the rule that decides which parts need an order strategy, and
 * the use counts of drawings. Finding hands out a copy and storing writes it back, so a change
 * takes both steps. Swapping passes ownership of whole lists in and out of the engine, which makes
 * raw pointers fetched earlier stale.
 */
#include "engine/profiles/parts/nestPartList.h"

#include "engine/api/zorafit.h"
#include "engine/profiles/parts/nestOrderLists.h"
#include "engine/profiles/parts/partDrawingList.h"
#include "tests/engine/support/openEngineFixture.h"
#include "tests/engine/support/reportNumbers.h"

using namespace engineTest;
using namespace zorafit;

namespace {

class PartListOperations : public openFixture {
protected:
    void SetUp() override
    {
        openFixture::SetUp();
        NStartNewPartList();
        // The last argument gives Alpha a mirrored twin, so the list holds Alpha at 0, MirrorAlpha
        // at 1 and beta at 2, three records from two calls.
        NAddPartInfo("Alpha", 1, 2, 0, 0, 0, 90, 'N', 0, 2, 0, 1);
        NAddPartInfo("beta", 3, 3, 0, 0, 0, 90, 'N', 0, 2, 0, 0);
        errors().clear();
    }
    // Asks the engine again on each call, so it follows whichever list is current instead of
    // holding on to one that was swapped out.
    nestPartList& list() { return *nestPartListOf(engine); }
};

TEST_F(PartListOperations, FindByNameCopiesTheRecordOut)
{
    int index = -1;
    partToBeNested found;
    // This search ignores letter case, so "BETA" finds "beta"; the exact search further down
    // answers -1 for the same spelling.
    ASSERT_EQ(nestFindPartByName(engine, "BETA", &index, &found), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(found.minQuantity, 3);
    // The copy is the caller's: changing it changes nothing until it is written back.
    found.priority = 7;
    EXPECT_EQ(list().at(2)->priority, 0);
    ASSERT_EQ(nestPartListSet(list(), index, found), 1);
    EXPECT_EQ(list().at(2)->priority, 7);
    EXPECT_EQ(list().count(), 3) << "storing does not count";

    EXPECT_EQ(nestFindPartByName(engine, "gamma", &index, nullptr), 0);
    EXPECT_EQ(index, 3) << "the index of a part not found is the count";
    EXPECT_EQ(nestPartListFind("BETA", list()), -1) << "the exact search minds letter case";
    EXPECT_EQ(nestPartListFind("MirrorAlpha", list()), 1);
}

TEST_F(PartListOperations, SetPastTheCapacityIsRefused)
{
    nestPartList small(10);
    // The list is still empty, yet index 9 is accepted: the capacity of 10 is the limit, not the
    // count. Index 10 is refused and reports number 2.
    EXPECT_EQ(nestPartListSet(small, 9, partToBeNested()), 1);
    EXPECT_EQ(nestPartListSet(small, 10, partToBeNested()), 0);
    EXPECT_EQ(reportedNumbers(), std::vector<int>{2});
}

TEST_F(PartListOperations, AnotherListCanBeMadeCurrentAndPutBack)
{
    auto trial = std::make_unique<nestPartList>(1000);
    trial->append(partToBeNested());
    // The engine takes over the trial list and hands the old one back; dropping this result would
    // destroy the three records that are put back below.
    std::unique_ptr<nestPartList> previous = nestSetPartList(engine, std::move(trial));
    nestPartList* current = nullptr;
    ASSERT_EQ(nestGetPartList(engine, &current), 1);
    EXPECT_EQ(current->count(), 1);
    // The returned trial list is not kept and dies here, so the pointer into it must be fetched
    // anew before it is used again.
    nestSetPartList(engine, std::move(previous));
    ASSERT_EQ(nestGetPartList(engine, &current), 1);
    EXPECT_EQ(current->count(), 3);

    EXPECT_EQ(nestPartListRemove(engine, "Alpha"), 1);
    EXPECT_EQ(list().count(), 2);
    // Removing a part leaves its twin in the list; the records behind it move down, so MirrorAlpha
    // goes from index 1 to 0 and saved indexes no longer fit.
    EXPECT_EQ(list().at(0)->nameView(), "MirrorAlpha");
    EXPECT_EQ(nestPartListRemove(engine, "Alpha"), 0);
    EXPECT_EQ(nestPartListCapacity(engine), 1000);
}

// Each row changes one field of a fresh default part, so the answer hangs on that field alone. The
// neighbouring values matter: mirror option 3 needs a strategy but 4 does not, fit types 3 and 5
// do but 4 does not, and a group mode counts whether positive or negative.
TEST(nestPartNeedsOrderStrategy, MirrorsGridsClusterElementsAndGroups)
{
    struct needCase {
        const char* name;
        void (*set)(partToBeNested&);
        int needs;
    };
    const needCase cases[] = {
        {"plain part", [](partToBeNested&) {}, 0},
        {"mirror twin", [](partToBeNested& p) { p.type.mirrorOption = 1; }, 1},
        {"kept mirror option", [](partToBeNested& p) { p.type.mirrorOption = 3; }, 1},
        {"mirror option 4", [](partToBeNested& p) { p.type.mirrorOption = 4; }, 0},
        {"grid fit", [](partToBeNested& p) { p.fitType = 3; }, 1},
        {"grid fit variant", [](partToBeNested& p) { p.fitType = 5; }, 1},
        {"fit type 4", [](partToBeNested& p) { p.fitType = 4; }, 0},
        {"cluster element", [](partToBeNested& p) { p.clusterBits = partClusterElement; }, 1},
        {"group part", [](partToBeNested& p) { p.groupMode = 1; }, 1},
        {"group member", [](partToBeNested& p) { p.groupMode = -2; }, 1},
    };
    for (const needCase& c : cases) {
        partToBeNested p;
        c.set(p);
        EXPECT_EQ(nestPartNeedsOrderStrategy(p), c.needs) << c.name;
    }
}

TEST_F(PartListOperations, PartDrawingsCountTheirUses)
{
    EXPECT_EQ(nestGetPartDrawingList(engine, nullptr), 0);
    EXPECT_EQ(dwgPartDrawingIndex(engine, "d1"), -1);
    EXPECT_EQ(dwgPartDrawingListIsSingle(engine), 0);
    dwgPartDrawingListCreate(engine);
    ASSERT_EQ(dwgPartDrawingListAdd(engine, "d1"), 1);
    ASSERT_EQ(dwgPartDrawingListAdd(engine, "d1"), 1);
    // Single means one distinct drawing, not one use: "d1" was added twice and still makes one
    // entry, with a use count of 2. "D1" differs in case and becomes a second entry.
    EXPECT_EQ(dwgPartDrawingListIsSingle(engine), 1);
    ASSERT_EQ(dwgPartDrawingListAdd(engine, "D1"), 1);
    partDrawingList* drawings = nullptr;
    ASSERT_EQ(nestGetPartDrawingList(engine, &drawings), 1);
    EXPECT_EQ(drawings->count, 2);
    EXPECT_EQ(drawings->at(0)->useCount, 2);
    EXPECT_EQ(dwgPartDrawingIndex(engine, "D1"), 1);
    EXPECT_EQ(drawings->capacity(), nestPartListCapacity(engine));
    dwgFreePartDrawingList(engine);
    // After the list is freed the old pointer is stale; the failing call also sets it to null.
    EXPECT_EQ(nestGetPartDrawingList(engine, &drawings), 0);
    EXPECT_EQ(drawings, nullptr);
    // Adding without a list makes one.
    EXPECT_EQ(dwgPartDrawingListAdd(engine, "d2"), 1);
    EXPECT_EQ(dwgPartDrawingListIsSingle(engine), 1);
}

} // namespace
