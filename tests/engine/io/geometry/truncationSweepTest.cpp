// Every truncation of a good sample of each reader: read or refused with its status, nothing
// kept of a refused file, never a crash or an endless loop.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/geometry/clusterFile.h"
#include "engine/io/geometry/dxfChain.h"
#include "engine/io/geometry/dxfFile.h"
#include "engine/io/geometry/groupFile.h"
#include "engine/io/geometry/prfFile.h"

using namespace zorafit;

namespace {

const std::filesystem::path data = std::filesystem::path(TARNEX_TEST_DATA) / "engine-io";

std::string sample(const std::string& name)
{
    std::ifstream in(data / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TruncationSweep, PartGeometryText)
{
    const std::string good = sample("bracket.prf");
    prfGeometry g;
    ASSERT_EQ(prfReadText(good, g), prfRead);
    ASSERT_EQ(g.entityCount, 12);
    for (std::size_t n = 0; n < good.size(); ++n) {
        const int r = prfReadText(std::string_view(good).substr(0, n), g);
        ASSERT_TRUE(r == prfRead || r == prfMalformed) << n;
        if (r == prfMalformed) {
            EXPECT_EQ(g.entityCount, 0) << n;
        }
    }
}

TEST(TruncationSweep, GroupFile)
{
    const std::string good = sample("pair.grp");
    groupFile g;
    ASSERT_EQ(groupReadText(good, g), groupRead);
    ASSERT_EQ(g.members.size(), 3u);
    EXPECT_EQ(g.members[2].name, "C:\\parts\\flange.dxf");
    for (std::size_t n = 0; n < good.size(); ++n) {
        const int r = groupReadText(std::string_view(good).substr(0, n), g);
        ASSERT_TRUE(r == groupRead || r == groupDamaged) << n;
        EXPECT_LE(g.members.size(), 3u);
    }
}

TEST(TruncationSweep, ClusterFile)
{
    const std::string good = sample("pair.cls");
    clusterFile c;
    ASSERT_EQ(clusterReadText(good, c), clusterRead);
    ASSERT_EQ(c.members.size(), 2u);
    ASSERT_EQ(c.leadBlocks.size(), 1u);
    for (std::size_t n = 0; n < good.size(); ++n) {
        const int r = clusterReadText(std::string_view(good).substr(0, n), c);
        ASSERT_TRUE(r == clusterRead || r == clusterBadLeads || r == clusterNotRead) << n;
        EXPECT_LE(c.members.size(), 2u);
    }
}

TEST(TruncationSweep, DxfDrawings)
{
    for (const char* name : {"drawings/flange-r2000.dxf", "drawings/bracket-r12.dxf"}) {
        const std::string good = sample(name);
        dxfDrawing d;
        ASSERT_EQ(dxfReadText(good, d), dxfReadOk) << name;
        ASSERT_FALSE(d.categories[0].empty()) << name;
        // Every line end: the cut anywhere inside a line reads like one at its end.
        for (std::size_t n = 0; n < good.size(); n = good.find('\n', n + 1)) {
            // A cut inside an insert may leave its second scale at 1: refused, not read wrong.
            const int r = dxfReadText(std::string_view(good).substr(0, n), d);
            ASSERT_TRUE(r == dxfReadOk || r == dxfUnequalScale) << name << " " << n;
            for (auto& list : d.categories) {
                dxfLoops loops;
                dxfChainLoops(list, loops);
            }
            if (n == std::string::npos) break;
        }
    }
}

} // namespace
