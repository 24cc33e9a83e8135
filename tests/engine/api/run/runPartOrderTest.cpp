/*
 * Checks the order in which parts are taken, which parts a pass leaves out, and how often a
 * finished layout can be repeated. Sorting first applies the measure order, if a method is set,
 * and then places clusters, twins and grid parts relative to the parts they belong to. For
 * repeats, one function works out the possible copies from the remaining quantities and another
 * books them. Twins are tied to their parents by name, by the parent name or by sharing a layout
 * record, so names matter throughout.
 */
#include "engine/api/run/runPartOrder.h"

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/support/engineTestFixture.h"

using namespace engineTest;
using namespace zorafit;

namespace {

// Minimum, maximum and remaining quantity all start at the same value, so nothing counts as nested
// yet. The area goes into measure 1; the perimeter, used further down, is measure 3.
partToBeNested part(const std::string& name, int priority = 0, double area = 0.0, int minQuantity = 1)
{
    partToBeNested p;
    nestSetText(p.type.name, name);
    nestSetText(p.type.parentName, "noParent");
    p.priority = priority;
    p.type.measures[1] = area;
    p.minQuantity = minQuantity;
    p.maxQuantity = minQuantity;
    p.stillToNest = minQuantity;
    return p;
}

// A twin is linked in two ways, by the "Mirror" prefix and by the parent name, because the sort
// goes by the one and the quantity functions are given the other.
partToBeNested twin(const std::string& parent, int remaining)
{
    partToBeNested p = part("Mirror" + parent, 0, 0.0, remaining);
    p.type.mirrorOption = 1;
    nestSetText(p.type.parentName, parent);
    return p;
}

class PartOrder : public fixture {
protected:
    nestPartList list{1000};
    nestParameters params;

    void add(const partToBeNested& p) { list.append(p); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.count(); ++i) out.emplace_back(list.at(i)->nameView());
        return out;
    }
    // The name must be in the list, since the position found is used without a check. Letter case
    // does not matter.
    partToBeNested& named(const std::string& name) { return *list.at(list.findNoCase(name)); }
};

TEST_F(PartOrder, MeasureSortTakesPriorityThenLargerMeasureThenLargerMinimum)
{
    add(part("P1", 1, 10.0));
    add(part("P2", 2, 5.0));
    add(part("P3", 2, 7.0));
    add(part("Same3", 0, 4.0, 3));
    add(part("Same8", 0, 4.0 + 1e-7, 8));
    partListSortForRun(list, params);
    // Priority outweighs area: P1 has the largest area, 10, but follows P3 and P2, which have
    // priority 2. Between those two, 7 goes before 5.
    EXPECT_EQ(names(), (std::vector<std::string>{"P3", "P2", "P1", "Same8", "Same3"}));

    // Method 2 reads the perimeter, no method leaves the measure order alone.
    nestPartList byPerimeter(1000);
    for (auto [name, perimeter] : {std::pair{"Short", 3.0}, std::pair{"Long", 9.0}}) {
        partToBeNested p = part(name);
        p.type.measures[3] = perimeter;
        byPerimeter.append(p);
    }
    params.PartSeqMethod = 2;
    partListSortForRun(byPerimeter, params);
    EXPECT_EQ(std::string(byPerimeter.at(0)->nameView()), "Long");
}

TEST_F(PartOrder, ClusterPartGoesBeforeItsElementsOrBeforeAllWithClusterFirst)
{
    partToBeNested cluster = part("Pair", 0, 1.0);
    cluster.clusterFlag = 1;
    cluster.cluster = std::make_unique<partClusterInfo>();
    // The member is called "b" and the part "B", so the link between them must ignore case.
    nestSetText(cluster.cluster->members.at(0)->name, "b");
    add(part("A", 0, 50.0));
    add(part("B", 0, 40.0));
    add(cluster);
    partListSortForRun(list, params);
    // By area alone Pair, with 1.0, would be last. It moves up just far enough to stand before its
    // element B, while A, which is not in the cluster, stays ahead.
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "Pair", "B"}));

    params.FitClusterFirst = 1;
    partListSortForRun(list, params);
    EXPECT_EQ(names(), (std::vector<std::string>{"Pair", "A", "B"}));
}

TEST_F(PartOrder, TwinSortKeepsTwinsAfterTheirParents)
{
    // Method 0 leaves out the measure order, so any change of place comes from the twin step.
    params.PartSeqMethod = 0;
    struct row {
        std::vector<std::string> in;
        std::vector<std::string> out;
    };
    const std::string longName(200, 'x');
    const std::string longOther = std::string(150, 'x') + "y" + std::string(49, 'x');
    // In the first row MirrorB and B change places, while MirrorA already follows its parent and
    // stays at the end, apart from A. In the second, MirrorX keeps its place although X comes
    // later, as Y stands between them.
    const row rows[] = {
        {{"A", "MirrorB", "B", "MirrorA"}, {"A", "B", "MirrorB", "MirrorA"}},
        {{"MirrorX", "Y", "X"}, {"MirrorX", "Y", "X"}},
        // Names past 127 characters are compared whole: these differ after the 150th.
        {{"Mirror" + longOther, longName}, {"Mirror" + longOther, longName}},
    };
    for (const row& r : rows) {
        nestPartList one(1000);
        for (const std::string& n : r.in) one.append(part(n));
        partListSortForRun(one, params);
        std::vector<std::string> got;
        for (int i = 0; i < one.count(); ++i) got.emplace_back(one.at(i)->nameView());
        EXPECT_EQ(got, r.out) << r.in.front();
    }
    // The result is 1 only when the first name is "Mirror" plus the second, in any letter case.
    // Everything else gives -1, equal names included.
    EXPECT_EQ(partTwinCompare(part("MIRRORab"), part("ab")), 1);
    EXPECT_EQ(partTwinCompare(part("Mirror" + longName), part(longName)), 1);
    EXPECT_EQ(partTwinCompare(part("Mirror" + longName), part(longOther)), -1);
    EXPECT_EQ(partTwinCompare(part("ab"), part("ab")), -1);
}

TEST_F(PartOrder, GridPartTakesThePlaceOfThePartItIsMadeFrom)
{
    params.PartSeqMethod = 0;
    partToBeNested grid = part("G1");
    grid.fitType = 3;
    grid.cluster = std::make_unique<partClusterInfo>();
    nestSetText(grid.cluster->members.at(0)->name, "A");
    add(part("A"));
    add(part("C"));
    add(grid);
    partListSortForRun(list, params);
    // The two parts change places: G1 goes to the front and A to the end, while C keeps its
    // position. G1 is not simply inserted before A.
    EXPECT_EQ(names(), (std::vector<std::string>{"G1", "C", "A"}));
}

TEST_F(PartOrder, SkipInPass)
{
    add(part("Parent"));
    // The mark is set on the record in the list, because a twin is skipped by looking up its
    // parent there. The parts tested below are never added themselves.
    partDoneMark(named("Parent")) = 1;
    struct row {
        const char* what;
        void (*set)(partToBeNested&);
        int skipped;
    };
    // The two negative group modes differ: -1 exists only within a group and is skipped, while -2
    // is nested on its own as well and is not.
    const row rows[] = {
        {"plain", [](partToBeNested&) {}, 0},
        {"parent named as a twin", [](partToBeNested& p) { nestSetText(p.type.parentName, "MIRRORx"); }, 1},
        {"withdrawn by its cluster", [](partToBeNested& p) { p.standAlone = 0; }, 1},
        {"group only", [](partToBeNested& p) { p.groupMode = -1; }, 1},
        {"also on its own", [](partToBeNested& p) { p.groupMode = -2; }, 0},
        {"done", [](partToBeNested& p) { partDoneMark(p) = 1; }, 1},
        {"twin of a done parent",
         [](partToBeNested& p) {
             p.type.mirrorOption = 2;
             nestSetText(p.type.parentName, "parent");
         },
         1},
    };
    for (const row& r : rows) {
        partToBeNested p = part("Q");
        r.set(p);
        EXPECT_EQ(partSkipInPass(list, p), r.skipped) << r.what;
    }
}

TEST_F(PartOrder, LayoutCopiesPossible)
{
    add(part("A", 0, 0.0, 30));
    add(twin("A", 10));
    add(part("B", 0, 0.0, 7));
    add(part("Done", 0, 0.0, 0));
    partToBeNested group = part("Grp", 0, 0.0, 9);
    group.groupMode = 1;
    add(group);
    partToBeNested grid = part("SG1", 0, 0.0, 20);
    grid.singlePartGrid = 1;
    nestSetText(grid.type.parentName, "Src");
    add(grid);

    struct row {
        const char* what;
        std::vector<layoutRecord> layout;
        int copies;
    };
    // The pair uses 3 + 2 = 5 copies per layout against the twin's 10 remaining, which gives 2.
    // The group part gives 9 / 4, rounded down to 2, and the grid 20 / 6, rounded down to 3. The
    // smallest result over the records counts.
    const row rows[] = {
        {"twin pair looked up under the twin", {{"A", 0, "noParent", 3}, {"MirrorA", 1, "A", 2}}, 2},
        {"smallest over the records", {{"A", 0, "noParent", 3}, {"B", 0, "noParent", 2}}, 3},
        {"nothing remaining", {{"Done", 0, "noParent", 1}}, 0},
        {"unknown part passed over", {{"Nobody", 0, "noParent", 1}, {"B", 0, "noParent", 1}}, 7},
        {"group part by its minimum less what is nested", {{"Grp", 0, "noParent", 4}}, 2},
        {"single-part grid by its source", {{"Src", 0, "noParent", 6}}, 3},
    };
    for (const row& r : rows) EXPECT_EQ(layoutCopiesPossible(list, r.layout), r.copies) << r.what;

    // The same layout allowed 3 copies above; the flag overrides the quantities and makes it 0.
    runLayoutRepeatState().notRepeatable = 1;
    EXPECT_EQ(layoutCopiesPossible(list, rows[1].layout), 0);
}

TEST_F(PartOrder, LayoutApplyCopiesCountsTwinsAndExtraCopies)
{
    add(part("A", 0, 0.0, 30));
    add(part("MirrorA", 0, 0.0, 30));
    add(part("Over", 0, 0.0, 0));
    // Four repeats of 3 take 12 from A, leaving 18. Over has nothing remaining, so its 2 x 4 = 8
    // copies are booked as optional and its remainder stays at 0 instead of going negative.
    layoutApplyCopies(list, {{"A", 0, "noParent", 3}, {"Over", 0, "noParent", 2}}, 4);
    EXPECT_EQ(named("A").stillToNest, 18);
    EXPECT_EQ(named("A").totalNested, 12);
    // A part with a twin carries its twin's count with it.
    EXPECT_EQ(named("MirrorA").stillToNest, 18);
    EXPECT_EQ(named("Over").stillToNest, 0);
    EXPECT_EQ(named("Over").optionalNested, 8);
    EXPECT_EQ(named("Over").totalNested, 8);
}

// A sheet keeps a part and its twin in one record under the part's name, the twin's mirrored
// copies counted in it: repeats count each against its own quantities.
TEST_F(PartOrder, SharedRecordOfAPartAndItsTwinCountsEachHalf)
{
    struct row {
        const char* what;
        int mirror;             // the twin's option
        int partLeft, twinLeft; // remaining before
        int copies, twinCopies; // the shared record: all copies, the twin's among them
        int possible;
        int partAfter, twinAfter, partTotal; // after one more copy of the layout
    };
    // With half count, each half is divided by its own copies. In the second row 30 / 10 would
    // allow 3 repeats, but the twin's 3 / 2 allows only 1. With a shared quantity all 12 copies
    // count, so 30 / 12 gives 2, and both remainders fall to 18.
    const row rows[] = {
        // Half count: 10 plain and 2 mirrored; the part's 10 left allow one more copy, though the
        // twin's 26 would allow two of the whole record.
        {"half count, the part bounds", 2, 10, 26, 12, 2, 1, 0, 24, 12},
        {"half count, the twin bounds", 2, 30, 3, 12, 2, 1, 20, 1, 12},
        // Sharing one quantity: the pair's copies are counted against it.
        {"shared quantity", 1, 30, 30, 12, 2, 2, 18, 18, 12},
    };
    for (const row& r : rows) {
        while (list.count() > 0) list.remove(list.at(0)->nameView());
        partToBeNested parent = part("A", 0, 0.0, 30);
        parent.stillToNest = r.partLeft;
        // Option 2 goes together with the half count, set on both records; option 1 leaves it off.
        parent.halfCount = r.mirror == 2 ? 1 : 0;
        add(parent);
        partToBeNested mirrored = twin("A", 30);
        mirrored.type.mirrorOption = r.mirror;
        mirrored.halfCount = parent.halfCount;
        mirrored.stillToNest = r.twinLeft;
        add(mirrored);
        const std::vector<layoutRecord> layout = {{"A", 0, "noParent", r.copies, r.twinCopies}};
        // Asked before the copies are applied, because applying them lowers the remaining
        // quantities it reads.
        EXPECT_EQ(layoutCopiesPossible(list, layout), r.possible) << r.what;
        layoutApplyCopies(list, layout, 1);
        EXPECT_EQ(named("A").stillToNest, r.partAfter) << r.what;
        EXPECT_EQ(named("MirrorA").stillToNest, r.twinAfter) << r.what;
        // The part's total takes all 12 copies of the shared record, the twin's 2 included, even
        // when the remainders are counted apart.
        EXPECT_EQ(named("A").totalNested, r.partTotal) << r.what;
    }
}

TEST_F(PartOrder, CountRemainingLeavesOutGroupOnlyMembersAndFinishedParts)
{
    add(part("A", 0, 0.0, 2));
    add(part("Done", 0, 0.0, 0));
    partToBeNested member = part("M", 0, 0.0, 4);
    member.groupMode = -1;
    add(member);
    member.groupMode = -2;
    nestSetText(member.type.name, "M2");
    add(member);
    // Parts are counted, not copies: A with 2 remaining counts once, and so does M2, whose mode -2
    // allows it on its own. Done has nothing left and M is group only.
    EXPECT_EQ(partListCountRemaining(list), 2);
}

} // namespace
