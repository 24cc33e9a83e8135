/*
 * Checks which preparer a part is handed to for its cluster kind, and that the preparer's result
 * is returned as it is. Before dispatching, the code sets the current part name and reports
 * progress; an answer of 0 from that callback stops the work.
 */
#include "engine/profiles/prep/prepPartForRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

// The results 7, 8 and 9 differ from one another and from the plain 0 and 1, so a returned value
// identifies the preparer that ran.
class recordingPreparers final : public prepPartPreparers {
public:
    int preparePart(prepRunPart&, double, int flag) override
    {
        calls.push_back("pair " + std::to_string(flag));
        return 7;
    }
    int loadOrBuildPartMaps(prepRunPart&, double) override
    {
        calls.push_back("cache");
        return 8;
    }
    int prepareGridCluster(prepRunPart&, double) override
    {
        calls.push_back("grid");
        return 9;
    }
    std::vector<std::string> calls;
};

// These are globals because the progress callback is a plain function and has no object to keep
// state in.
int answer = 1;
std::string lastText;
int progress(int, const char* text)
{
    lastText = text;
    return answer;
}

class PrepPreparePartForRun : public engineTest::fixture {
protected:
    PrepPreparePartForRun() { engine.callbacks.progress = progress; }
};

TEST_F(PrepPreparePartForRun, DispatchesOnTheClusterKind)
{
    struct row {
        int kind, grid1, grid2, result;
        const char* call;
    };
    // A grid cluster with zero in one grid count gives 0 without a call, while kinds 0 and 6 need
    // no preparation and give 1.
    for (row c : {row{1, 0, 0, 7, "pair 3"}, row{12, 0, 0, 7, "pair 3"}, row{4, 0, 0, 8, "cache"},
                  row{5, 2, 3, 9, "grid"}, row{5, 0, 3, 0, ""}, row{0, 0, 0, 1, ""}, row{6, 0, 0, 1, ""}}) {
        answer = 1;
        recordingPreparers preparers;
        prepRunPart part{"Link", c.kind, c.grid1, c.grid2};
        EXPECT_EQ(prepPreparePartForRun(part, 90.0, preparers, 3), c.result) << c.kind;
        EXPECT_EQ(preparers.calls.empty() ? std::string() : preparers.calls[0], c.call) << c.kind;
        EXPECT_EQ(lastText, "Cluster : 'Link'. Analysing the cluster.");
        EXPECT_EQ(engine.currentPartName, "Link");
    }
}

TEST_F(PrepPreparePartForRun, StopAnswerPreparesNothing)
{
    answer = 0;
    recordingPreparers preparers;
    prepRunPart part{"Link", 1, 0, 0};
    // A stop still returns 1, so it shows in stopRequested and not in the result.
    EXPECT_EQ(prepPreparePartForRun(part, 90.0, preparers, 0), 1);
    EXPECT_TRUE(preparers.calls.empty());
    EXPECT_EQ(engine.callbacks.stopRequested, 1);
}

} // namespace
