/*
 * Checks which options and parts rule out accurate nesting. The order starts with the option on;
 * the check either switches it off with one numbered message or leaves it on and also sets exact
 * distance. Options are read from the parameters passed in, parts from the list.
 */
#include "engine/api/run/prmAccurateNestCheck.h"

#include "tests/engine/support/engineTestFixture.h"

using namespace engineTest;
using namespace zorafit;

namespace {

class AccurateNestCheck : public fixture {
protected:
    void SetUp() override
    {
        engine.callbacks.error = recordError;
        engine.order.params.AccuNest = 1;
    }
    nestParameters& params() { return engine.order.params; }
};

TEST_F(AccurateNestCheck, FirstBlockingOptionIsNamedInItsOrder)
{
    struct row {
        void (*set)(nestParameters&);
        int message;
    };
    // Common edge together with guillotine cut must give 8020, not the 8009 of guillotine cut
    // alone, so the pair is tested before the single option.
    const row rows[] = {
        {[](nestParameters& p) { p.PartDistType = 1; }, 8019},
        {[](nestParameters& p) { p.FlatEndMethod = 1; }, 8018},
        {[](nestParameters& p) {
             p.CommonEdge = 1;
             p.GuillotineCut = 1;
         },
         8020},
        {[](nestParameters& p) { p.GuillotineCut = 1; }, 8009},
        {[](nestParameters& p) { p.SinglePartGridParams = 1; }, 8010},
        {[](nestParameters& p) { p.CommonPunch = 1; }, 8011},
        {[](nestParameters& p) { p.MultiCornerType3 = 1; }, 8012},
    };
    for (const row& r : rows) {
        nestParameters p;
        p.AccuNest = 1;
        r.set(p);
        // The switch is cleared in the order's parameters, not just in the passed p, so it must be
        // set again for each row.
        params().AccuNest = 1;
        errors().clear();
        // A null part list is allowed; only the options are then checked.
        prmCheckAccurateNestOptions(p, nullptr);
        EXPECT_EQ(params().AccuNest, 0) << r.message;
        ASSERT_EQ(errors().size(), 1u) << r.message;
        EXPECT_EQ(errors()[0].number, r.message);
        EXPECT_EQ(errors()[0].severity, 2);
    }
}

TEST_F(AccurateNestCheck, GridFitPartBlocksAndAPlainOrderGetsExactDistance)
{
    nestPartList list(1000);
    partToBeNested grid;
    grid.fitType = 3;
    list.append(grid);
    prmCheckAccurateNestOptions(params(), &list);
    EXPECT_EQ(params().AccuNest, 0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].number, 8016);

    // The call above switched the option off; without this line the second half would not start
    // from an accurate order.
    params().AccuNest = 1;
    list.at(0)->fitType = 2;
    errors().clear();
    prmCheckAccurateNestOptions(params(), &list);
    EXPECT_EQ(params().AccuNest, 1);
    EXPECT_EQ(params().ExactDistance, 1);
    EXPECT_TRUE(errors().empty());
}

} // namespace
