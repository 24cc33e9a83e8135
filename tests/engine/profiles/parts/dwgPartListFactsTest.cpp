// The drawing fetch asking the real part list: rectangles, the engine's own mirrored twins and
// the parts' own cutter diameters given through the part-list calls.

#include "engine/profiles/parts/dwgPartListFacts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/nestParameters.h"
#include "engine/api/zorafit.h"
#include "engine/profiles/drawing/dwgFetch.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "tests/engine/support/partListFixture.h"

using namespace zorafit;

namespace {

// Names the geometry callback was asked for, in call order. The list is static and outlives a
// test, so SetUp has to empty it.
std::vector<std::string>& asked()
{
    static std::vector<std::string> names;
    return names;
}

// Stands in for the caller's geometry callback: it notes the name and draws the same closed 4 by 3
// right triangle for every part, so tests can tell from the names whether and how it was asked.
int triangle(const char* name, nestErrorCB)
{
    asked().push_back(name);
    NDwgGeomStart();
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    NDwgAddLine(0, 0, 4, 0);
    NDwgAddLine(4, 0, 0, 3);
    NDwgAddLine(0, 3, 0, 0);
    NDwgClosedProfEnd();
    NDwgProfsEnd();
    return NDwgGeomEnd();
}

class DwgPartListFacts : public engineTest::partListFixture {
protected:
    void SetUp() override
    {
        partListFixture::SetUp();
        ASSERT_EQ(NAddPartInfo("plate", 1, 1, 1, 120.0, 40.0, 90.0, 'N', 0, 2, 0, 0), 1);
        ASSERT_EQ(add("shelf", 2, 2, 1), 1); // with its mirrored twin
        ASSERT_EQ(add("mirror-rack"), 1);    // a caller's part that only looks like a twin
        // Two diameters go to the same part on purpose, so that the offset shows which one is
        // used.
        ASSERT_EQ(NAddPartCutterDia("shelf", 0.3), 1);
        ASSERT_EQ(NAddPartCutterDia("shelf", 0.7), 1);
        ASSERT_EQ(NEndNewPartList(), 1);
        engine.state = nestStateOrder;
        engine.callbacks.newPartGeometry = triangle;
        asked().clear();
        nestParams().Clearance = 1.0;
        // Comes last, once the list is closed and the callback is set; the fetches in the tests
        // then get their part facts from this engine's list.
        dwgConnectPartList(engine);
    }

    // The name goes in as a modifiable string, so the helper also checks that it comes back
    // unchanged, even when the drawing was asked for under another name.
    std::unique_ptr<nestDrawing> fetch(const std::string& given)
    {
        std::string name = given;
        std::unique_ptr<nestDrawing> out;
        EXPECT_EQ(dwgFetchDrawing(name, dwgFetchPart, out), 1) << given;
        EXPECT_EQ(name, given);
        return out;
    }
};

TEST_F(DwgPartListFacts, RectangularPartIsDrawnFromItsListedSize)
{
    auto out = fetch("plate");
    EXPECT_TRUE(asked().empty());
    ASSERT_EQ(out->count, 1);
    // 120 * 40 = 4800, whereas the callback's triangle would have an area of 6; together with the
    // empty name list this shows that the callback was not used.
    EXPECT_NEAR(geomProfileArea(*out->at(0)->entities, 0), 4800.0, 1e-9);
}

TEST_F(DwgPartListFacts, OnlyTheTwinTheEngineMadeIsAskedForUnderItsBaseName)
{
    // Index 2 because plate is 0, shelf is 1 and the twin follows its part directly.
    std::string twin = std::string(part(2).nameView());
    ASSERT_EQ(twin.substr(twin.size() - 5), "shelf");
    ASSERT_NE(twin, "shelf");
    fetch(twin);
    fetch("mirror-rack");
    EXPECT_EQ(asked(), (std::vector<std::string>{"shelf", "mirror-rack"}));
}

TEST_F(DwgPartListFacts, TheFirstOwnCutterDiameterCompletesTheOffsets)
{
    auto own = fetch("shelf");
    ASSERT_EQ(own->count, 1);
    // The first diameter, 0.3, is added whole to the 0.5 that goes with the clearance of 1.0,
    // giving 0.8; the later 0.7 has no effect.
    EXPECT_DOUBLE_EQ(own->at(0)->offset, 0.5 + 0.3);
    auto other = fetch("mirror-rack");
    EXPECT_EQ(other->at(0)->offset, -1.0) << "part distance type 0 leaves the offset unset";
}

} // namespace
