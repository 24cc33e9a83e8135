// Sample outlines with arcs fed as shuffled loose primitives and as clockwise closed profiles:
// one boundary first, holes after it, every profile counter-clockwise. With DWG_SHAPE_DUMP set,
// the stored profiles are also written there for the outside check against GEOS.

#include "engine/api/zorafit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/support/drawingFixture.h"

using namespace zorafit;

namespace {

// A line holds its two end points, an arc its centre, start point and sweep in radians, a circle
// its centre and radius. Values a type does not use stay 0.
struct sampleEntity {
    char type; // L, A, C
    double v[5];
};
using sampleLoop = std::vector<sampleEntity>;
struct samplePart {
    std::string name;
    std::vector<sampleLoop> loops;
};

// Reads one keyword per line. A LOOP line belongs to the latest PART and an entity to the latest
// LOOP, so the data must keep that order. Lines with other keywords are skipped, and a file that
// cannot be opened gives an empty list.
std::vector<samplePart> readSamples()
{
    std::ifstream in(std::string(TARNEX_TEST_DATA) + "/engine-drawing/outlines.txt");
    std::vector<samplePart> parts;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "PART") {
            parts.push_back({});
            words >> parts.back().name;
        } else if (key == "LOOP") {
            parts.back().loops.emplace_back();
        } else if (key == "L" || key == "A" || key == "C") {
            sampleEntity e{key[0], {}};
            int n = key == "L" ? 4 : key == "A" ? 5 : 3;
            for (int i = 0; i < n; ++i) words >> e.v[i];
            parts.back().loops.back().push_back(e);
        }
    }
    return parts;
}

// The entity run the other way.
sampleEntity reversed(const sampleEntity& e)
{
    if (e.type == 'L') return {'L', {e.v[2], e.v[3], e.v[0], e.v[1], 0}};
    if (e.type == 'C') return e;
    // The turned arc starts where the original ended, at the start angle plus the sweep, and
    // sweeps back by the same amount. With centre (0, 0), start (1, 0) and sweep pi/2, the result
    // starts at (0, 1) and sweeps -pi/2.
    double a = std::atan2(e.v[3] - e.v[1], e.v[2] - e.v[0]) + e.v[4];
    double r = std::hypot(e.v[2] - e.v[0], e.v[3] - e.v[1]);
    return {'A', {e.v[0], e.v[1], e.v[0] + r * std::cos(a), e.v[1] + r * std::sin(a), -e.v[4]}};
}

void add(const sampleEntity& e)
{
    if (e.type == 'L') NDwgAddLine(e.v[0], e.v[1], e.v[2], e.v[3]);
    if (e.type == 'A') NDwgAddArc(e.v[0], e.v[1], e.v[2], e.v[3], e.v[4]);
    if (e.type == 'C') NDwgAddCircle(e.v[0], e.v[1], e.v[2]);
}

class DwgShapeSamples : public engineTest::drawingFixture {
protected:
    // Expects as many profiles as there were loops, the boundary first. The count is asserted
    // before the profiles are read, and a mismatch leaves this method early, so nothing is dumped
    // for that part.
    void check(const std::string& label, std::size_t loops)
    {
        SCOPED_TRACE(label);
        EXPECT_TRUE(errors().empty());
        ASSERT_EQ(drawing->count, static_cast<int>(loops));
        EXPECT_EQ(profileAt(0).kind, profileBoundary);
        for (int i = 0; i < drawing->count; ++i) {
            if (i > 0) {
                EXPECT_EQ(profileAt(i).kind, profileHole);
            }
            EXPECT_GT(areaOf(i), 0.0);
        }
        if (dump) write(label);
    }

    void write(const std::string& label)
    {
        // Seventeen significant digits let a double be read back to exactly the same value. Arc
        // angles are written in degrees, as stored, unlike the radians of the sample file.
        std::fprintf(dump, "PART %s\n", label.c_str());
        for (int i = 0; i < drawing->count; ++i) {
            std::fprintf(dump, "PROFILE %d\n", profileAt(i).kind);
            for (int j = 0; j < profileAt(i).entities->count; ++j) {
                const profileEntity& e = entityAt(i, j);
                Dpoint2 a = e.lineStart(), b = e.lineEnd(), c = e.centre();
                if (e.kind == entityLine) std::fprintf(dump, "L %.17g %.17g %.17g %.17g\n", a.x, a.y, b.x, b.y);
                if (e.kind == entityArc)
                    std::fprintf(dump, "A %.17g %.17g %.17g %.17g %.17g\n", c.x, c.y, e.radius(), e.startAngle(),
                                 e.sweep());
                if (e.kind == entityCircle) std::fprintf(dump, "C %.17g %.17g %.17g\n", c.x, c.y, e.radius());
            }
        }
    }

    void SetUp() override
    {
        drawingFixture::SetUp();
        // Without the variable, or if the file cannot be opened, dump stays null and the checks
        // run without writing. Mode "w" replaces an earlier dump.
        if (const char* path = std::getenv("DWG_SHAPE_DUMP")) dump = std::fopen(path, "w");
    }
    void TearDown() override
    {
        if (dump) std::fclose(dump);
        drawingFixture::TearDown();
    }

    std::FILE* dump = nullptr;
};

TEST_F(DwgShapeSamples, LoosePrimitivesAndClockwiseProfilesGiveOrientedBoundaryAndHoles)
{
    const std::vector<samplePart> parts = readSamples();
    // Also catches a missing data file, which would otherwise let the loop below pass without
    // testing anything.
    ASSERT_EQ(parts.size(), 3u);
    for (const samplePart& part : parts) {
        // Loose primitives: loops in reverse order, entities in reverse order, every other one turned.
        NDwgGeomStart();
        NDwgPrimsStart();
        // Counts across the whole part and is not reset for each loop: the first entity fed stays
        // as it is, the second is turned, and so on.
        int k = 0;
        for (auto loop = part.loops.rbegin(); loop != part.loops.rend(); ++loop)
            for (auto e = loop->rbegin(); e != loop->rend(); ++e) add(k++ % 2 ? reversed(*e) : *e);
        EXPECT_EQ(NDwgPrimsEnd(), 1);
        check(part.name + "-primitives", part.loops.size());

        // Closed profiles, each entered clockwise, kinds decided by the engine.
        NDwgGeomStart();
        NDwgProfsStart(1);
        for (const sampleLoop& loop : part.loops) {
            // The kind is left open with -1, since the block was started with classification on.
            NDwgClosedProfStart(-1);
            // Both the order and the entities are reversed. Doing just one of the two would break
            // the chain, as the end of one entity would no longer meet the start of the next.
            for (auto e = loop.rbegin(); e != loop.rend(); ++e) add(reversed(*e));
            NDwgClosedProfEnd();
        }
        EXPECT_EQ(NDwgProfsEnd(), 1);
        check(part.name + "-profiles", part.loops.size());
    }
}

} // namespace
