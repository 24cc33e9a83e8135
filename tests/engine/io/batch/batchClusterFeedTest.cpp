/*
 * Checks how a cluster definition read from a batch job is fed into the cluster currently open in
 * the part list. Each test opens a cluster through the API and then applies a definition, whose
 * members are looked up as files in the job's data folder. That folder is part of the shared job
 * settings, so the fixture sets it up and resets it around each test.
 */
#include "engine/io/batch/batchClusterFeed.h"

#include "engine/api/zorafit.h"
#include "engine/io/batch/nipApply.h"
#include "tests/engine/support/partListFixture.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace zorafit;

namespace {

class BatchClusterFeed : public engineTest::partListFixture {
protected:
    void SetUp() override
    {
        partListFixture::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("tarnex-cluster-feed-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        std::ofstream(folder / "arm.prf") << "\n";
        nipJob() = nipJobSettings{};
        nipJob().dataFolder = folder.string();
    }
    void TearDown() override
    {
        // Without this reset, later tests would inherit a data folder that is about to be deleted.
        nipJob() = nipJobSettings{};
        fs::remove_all(folder);
        partListFixture::TearDown();
    }
    fs::path folder;
};

clusterFile OneMember(const std::string& name)
{
    clusterFile cluster;
    cluster.members.push_back({name, {{1.0, 2.0, 90.0, 0}, {3.0, 4.0, 0.0, 1}}});
    return cluster;
}

} // namespace

TEST_F(BatchClusterFeed, ElementsFoundInTheDataFolderAreAddedToTheOpenCluster)
{
    // The member's file is found by its bare name, and the element named by the normalised path.
    const std::string file = nipNormalizeName((folder / "arm.prf").string());
    // The element has to be in the part list before the definition can refer to it.
    ASSERT_EQ(add(file.c_str(), 2, 2), 1);
    NStartCluster("C", 4, 1, 0, 0);
    NAddClusterInfo("C", 90.0, 'N', 1, 2, 0);
    EXPECT_EQ(batchApplyClusterDefinition(OneMember("arm")), 1);
    ASSERT_EQ(NEndCluster(), 1);
    const partToBeNested& c = part("C");
    ASSERT_EQ(c.cluster->memberCount, 1);
    EXPECT_EQ(c.cluster->members.find(0)->positionCount(), 2);
    EXPECT_EQ(c.cluster->members.find(0)->positions[0].angle, 90.0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(BatchClusterFeed, EmptyOrUnfoundDefinitionsFeedNothing)
{
    NStartCluster("C", 4, 1, 0, 0);
    EXPECT_EQ(batchApplyClusterDefinition(clusterFile{}), 0);
    // An unfound member is skipped quietly: the count is 0 and no error is recorded.
    EXPECT_EQ(batchApplyClusterDefinition(OneMember("no-such-part")), 0);
    EXPECT_TRUE(errors().empty());
}
