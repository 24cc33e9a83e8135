// A user cluster's drawing from its members' drawings at their placements, with the cluster's
// own leads from the caller.

#include "engine/profiles/prep/cluUserClusterDrawing.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/api/zorafit.h"
#include "engine/profiles/prep/cmapPartBuild.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "tests/engine/support/drawingFixture.h"

using namespace zorafit;

namespace {

// A plain function pointer cannot carry state, so the call count is a global and SetUp resets it.
int leadCalls = 0;
int clusterLeads(const char*, nestErrorCB)
{
    ++leadCalls;
    // The geometry start and end enclose the lead-in start and end, which in turn enclose the
    // line. The single lead runs from (-1, 0) to the origin.
    NDwgClusterGeomStart();
    NDwgClusterLeadinsStart(3, -1.0);
    NDwgAddLine(-1, 0, 0, 0);
    NDwgClusterLeadinsEnd();
    return NDwgClusterGeomEnd();
}

class CluUserClusterDrawing : public engineTest::drawingFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the lines below then change the engine state it
        // provides.
        drawingFixture::SetUp();
        dwgSetTargetDrawing(nullptr);
        leadCalls = 0;
        engine.callbacks.error = engineTest::recordError;
        // Members the order declares rectangular, so no geometry callback is needed for them.
        dwgInput().findPart = [this](const std::string& name, dwgPartFacts& facts) {
            // The sizes are looked up at each call, not captured by value, so a test can erase a
            // name after SetUp and so make that part missing.
            auto it = sizes.find(name);
            if (it == sizes.end()) return false;
            facts.rectangle = 1;
            facts.width = it->second.first;
            facts.height = it->second.second;
            return true;
        };
        nestSetText(cluster.type.name, "frame");
        cluster.clusterFlag = 1;
        cluster.cluster = std::make_unique<partClusterInfo>();
        cluster.cluster->kind = clusterKindUser;
        place(0, "plate", {0.0, 0.0, 0.0, 0});
        place(0, "plate", {20.0, 0.0, 90.0, 1});
        place(1, "tab", {5.0, 10.0, 0.0, 0});
    }
    void TearDown() override
    {
        // The lookup captures this fixture, so it must be gone before the fixture is destroyed.
        dwgInput().findPart = nullptr;
        drawingFixture::TearDown();
    }

    struct where {
        double x, y, angle;
        int mirror;
    };
    // Adds one copy of a member. Calling it again with the same element number adds a further
    // position to that element, and memberCount rises to the highest element number plus one: the
    // three calls in SetUp give two members, the first with two positions.
    void place(int element, const char* name, where w)
    {
        clusterElement& e = *cluster.cluster->members.at(element);
        nestSetText(e.name, name);
        clusterElementPosn p;
        p.x = w.x;
        p.y = w.y;
        p.angle = w.angle;
        p.mirror = w.mirror;
        e.positions.push_back(p);
        cluster.cluster->memberCount = std::max(cluster.cluster->memberCount, element + 1);
    }
    // Measures one profile alone by moving it into a drawing of its own. It is taken from a
    // temporary copy, so the drawing under test stays intact. The result is ordered left, bottom,
    // right, top.
    static std::array<double, 4> boxOf(const nestDrawing& d, int profile)
    {
        nestDrawing one(10, 10);
        one.append(std::move(*cmapCopyDrawing(d)->at(profile)));
        double b[4];
        cmapProfilesBox(one, b);
        return {b[0], b[1], b[2], b[3]};
    }

    // "frame" is the cluster's own name, and its size matters when the cluster is drawn as a
    // single part.
    std::map<std::string, std::pair<double, double>> sizes{
        {"plate", {10.0, 4.0}}, {"tab", {2.0, 1.0}}, {"frame", {3.0, 3.0}}};
    partToBeNested cluster;
    nestDrawing out{100, 15000};
};

TEST_F(CluUserClusterDrawing, CopiesLandOnTheirPositionsTaggedByElementWithTheClustersLeads)
{
    engine.callbacks.clusterLeadGeometry = clusterLeads;
    ASSERT_EQ(cluBuildUserClusterDrawing(cluster, out), 1);
    ASSERT_EQ(out.count, 4);
    struct expected {
        std::array<double, 4> box;
        int element, group;
    } rows[] = {{{0, 0, 10, 4}, 0, 0}, {{20, 0, 24, 10}, 0, 1}, {{5, 10, 7, 11}, 1, 2}};
    for (int i = 0; i < 3; ++i) {
        std::array<double, 4> box = boxOf(out, i);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(box[k], rows[i].box[k], 1e-9) << i << " " << k;
        EXPECT_EQ(out.at(i)->elementIndex, rows[i].element) << i;
        EXPECT_EQ(out.at(i)->instanceNo, rows[i].group) << i;
        EXPECT_EQ(out.at(i)->kind, profileBoundary);
    }
    EXPECT_EQ(out.at(3)->kind, profileLeads);
    // The callback is asked once for the whole cluster, not once for each placed copy.
    EXPECT_EQ(leadCalls, 1);
    // Mirrored and turned, the copy's box started at (-4, -10): its leading offsets take it back.
    const clusterElementPosn& turned = cluster.cluster->members.at(0)->positions[1];
    EXPECT_NEAR(turned.marginX, 4.0, 1e-9);
    EXPECT_NEAR(turned.marginY, 10.0, 1e-9);
    EXPECT_EQ(cluster.cluster->members.at(1)->baseOffset[0], 0.0);
}

TEST_F(CluUserClusterDrawing, AMissingMemberLeavesNoDrawing)
{
    sizes.erase("tab");
    EXPECT_EQ(cluBuildUserClusterDrawing(cluster, out), 0);
    // Both plates can still be found, so an empty result shows that no half-built cluster is left
    // in the output.
    EXPECT_EQ(out.count, 0);
    EXPECT_TRUE(reported(609));
}

TEST_F(CluUserClusterDrawing, UnifiedGeometryIsTheClustersOwnDrawing)
{
    // With this flag the drawing is looked up under the cluster's name, giving the 3 x 3 frame in
    // place of the three member copies.
    cluster.cluster->unifiedGeometry = 1;
    ASSERT_EQ(cluBuildUserClusterDrawing(cluster, out), 1);
    ASSERT_EQ(out.count, 1);
    std::array<double, 4> box = boxOf(out, 0);
    EXPECT_NEAR(box[2], 3.0, 1e-9);
    // The members remain available, so the failure below shows that there is no fallback to them.
    sizes.erase("frame");
    nestDrawing none(100, 15000);
    EXPECT_EQ(cluBuildUserClusterDrawing(cluster, none), 0);
}

} // namespace
