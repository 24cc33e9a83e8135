// Fetching drawings by name: through the geometry callback, as a rectangle, from the cache, the
// mirror prefix of the engine's twins, and the completion of unset offsets.

#include "engine/base/nestParameters.h"
#include "engine/profiles/drawing/dwgFetch.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/api/zorafit.h"
#include "tests/engine/support/drawingFixture.h"

using namespace zorafit;

namespace {

// Names the geometry callbacks were asked for, in order. The callbacks are free functions that
// cannot reach the fixture, so the log is a function static; it outlives a test, and SetUp has to
// clear it.
std::vector<std::string>& asked()
{
    static std::vector<std::string> names;
    return names;
}

// A part as the application sends it: loose primitives of a square with a round hole, a lead.
int partGeometry(const char* name, nestErrorCB)
{
    asked().push_back(name);
    // The callback is handed no drawing: the NDwg calls build into the engine's shared input
    // state, so they must come in this order, with each start matched by its end.
    NDwgGeomStart();
    NDwgPrimsStart();
    NDwgSetIfIntersecting(0);
    // The four sides form one clockwise loop but are sent out of order, with the circle between
    // them, so a closed boundary comes out only if the engine chains the pieces itself.
    NDwgAddLine(0, 0, 0, 8);
    NDwgAddLine(8, 0, 0, 0);
    NDwgAddCircle(4, 4, 1);
    NDwgAddLine(8, 8, 8, 0);
    NDwgAddLine(0, 8, 8, 8);
    NDwgPrimsEnd();
    // Kind 4 with 22.5 degrees comes out as a profileAngleLeads profile whose leadAngle is 22.5;
    // the half degree is what later tells a kept drawing from one read back from its file.
    NDwgLeadinsStart(4, 22.5);
    NDwgAddLine(-1, 0, 0, 0);
    NDwgLeadinsEnd();
    return NDwgGeomEnd();
}

int sheetGeometry(const char* name, nestErrorCB)
{
    asked().push_back(name);
    NDwgGeomStart();
    NDwgProfsStart(0);
    // Unlike the part, the sheet is sent as a ready closed profile with its sides in order, so
    // nothing has to be chained.
    NDwgClosedProfStart(1);
    NDwgAddLine(0, 0, 100, 0);
    NDwgAddLine(100, 0, 100, 50);
    NDwgAddLine(100, 50, 0, 50);
    NDwgAddLine(0, 50, 0, 0);
    NDwgClosedProfEnd();
    NDwgProfsEnd();
    return NDwgGeomEnd();
}

int noGeometry(const char* name, nestErrorCB)
{
    asked().push_back(name);
    return 1; // claims success but sends nothing
}

class DwgFetch : public engineTest::drawingFixture {
protected:
    void SetUp() override
    {
        drawingFixture::SetUp();
        // The fetch has to set up its own target, so none may be left from the base set-up; the
        // tests can then also tell that the fetch cleared it.
        dwgSetTargetDrawing(nullptr);
        asked().clear();
        engine.callbacks.newPartGeometry = partGeometry;
        engine.callbacks.newSheetGeometry = sheetGeometry;
        engine.currentPartName = "current part";
        dwgInputState& s = dwgInput();
        // Both lookups capture the fixture and read its maps at the time of the call, so a test
        // can fill parts and indices after SetUp. An unknown name leaves f untouched and returns
        // false.
        s.findPart = [this](const std::string& name, dwgPartFacts& f) {
            auto it = parts.find(name);
            if (it == parts.end()) return false;
            f = it->second;
            return true;
        };
        s.partDrawingIndex = [this](const std::string& name) {
            auto it = indices.find(name);
            // An index of -1 means the part has no place in the cache, which sends the fetch on to
            // the callback.
            return it == indices.end() ? -1 : it->second;
        };
    }

    std::map<std::string, dwgPartFacts> parts;
    std::map<std::string, int> indices;
};

TEST_F(DwgFetch, PartComesFromTheCallbackChainedAndClassified)
{
    std::string name = "bracket";
    std::unique_ptr<nestDrawing> out;
    ASSERT_EQ(dwgFetchDrawing(name, dwgFetchPart, out), 1);
    ASSERT_EQ(asked(), std::vector<std::string>{"bracket"});
    ASSERT_EQ(out->count, 3);
    EXPECT_EQ(out->at(0)->kind, profileBoundary);
    EXPECT_NEAR(geomProfileArea(*out->at(0)->entities, 0), 64.0, 1e-9);
    EXPECT_EQ(out->at(1)->kind, profileHole);
    EXPECT_EQ(out->at(2)->kind, profileAngleLeads);
    EXPECT_EQ(out->at(2)->leadAngle, 22.5);
    // The drawing is the caller's now: calls after the fetch cannot reach it.
    EXPECT_EQ(dwgInput().target, nullptr);
}

TEST_F(DwgFetch, RectangularPartIsDrawnWithoutTheCallback)
{
    // The leading 1 marks the part as a rectangle, and 120 by 40 are its sides, hence the area of
    // 4800. The outline starts at the origin and runs along x first.
    parts["plate"] = dwgPartFacts{1, 120.0, 40.0, 0};
    std::string name = "plate";
    std::unique_ptr<nestDrawing> out;
    ASSERT_EQ(dwgFetchDrawing(name, dwgFetchPart, out), 1);
    EXPECT_TRUE(asked().empty());
    ASSERT_EQ(out->count, 1);
    const profileEntityList& lines = *out->at(0)->entities;
    ASSERT_EQ(lines.count, 4);
    EXPECT_EQ(lines.at(0)->lineStart().x, 0.0);
    EXPECT_EQ(lines.at(0)->lineStart().y, 0.0);
    EXPECT_EQ(lines.at(0)->lineEnd().x, 120.0);
    EXPECT_NEAR(geomProfileArea(lines, 0), 4800.0, 1e-9);
    EXPECT_EQ(out->at(0)->kind, profileBoundary);
}

TEST_F(DwgFetch, OnlyTheEnginesMirroredTwinsLoseTheirPrefix)
{
    // The final 1 marks the part as a mirrored twin. mirror-shelf is left out of the map, so
    // although its name starts with the same letters it must be asked for unchanged.
    parts["MirrorBracket"] = dwgPartFacts{0, 0, 0, 1};
    parts["MIRRORBracket"] = dwgPartFacts{0, 0, 0, 1};
    struct fetchCase {
        const char* name;
        const char* askedAs;
    } cases[] = {{"MirrorBracket", "Bracket"}, {"MIRRORBracket", "Bracket"}, {"mirror-shelf", "mirror-shelf"}};
    for (const fetchCase& c : cases) {
        asked().clear();
        std::string name = c.name;
        std::unique_ptr<nestDrawing> out;
        ASSERT_EQ(dwgFetchDrawing(name, dwgFetchPart, out), 1);
        ASSERT_EQ(asked().size(), 1u);
        EXPECT_EQ(asked()[0], c.askedAs);
        // The name is passed as a modifiable string, so the prefix has to be dropped for the
        // callback without changing what the caller holds.
        EXPECT_EQ(name, c.name);
    }
}

TEST_F(DwgFetch, FailedCallbackReportsAndClearsTheOutput)
{
    engine.callbacks.newPartGeometry = noGeometry;
    std::string name = "ghost";
    // Starting with a drawing in out shows that a failed fetch resets it, so a caller cannot go on
    // with the old one.
    std::unique_ptr<nestDrawing> out = dwgNewDrawing();
    EXPECT_EQ(dwgFetchDrawing(name, dwgFetchPart, out), 0);
    EXPECT_EQ(out, nullptr);
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back().number, 609);
    // The message names the engine's current part, not the name that was asked for.
    EXPECT_EQ(errors().back().text, "Part : current part. Can not get the part drawing.");
    EXPECT_EQ(dwgInput().target, nullptr);

    // A missing callback fails like one that sends nothing, but for a sheet the number is 710
    // instead of 609.
    engine.callbacks.newSheetGeometry = nullptr;
    engine.currentSheetName = "sheet A";
    EXPECT_EQ(dwgFetchDrawing(name, dwgFetchSheet, out), 0);
    EXPECT_EQ(errors().back().number, 710);
}

TEST_F(DwgFetch, CacheGivesIndependentCopiesWithExactLeadAngles)
{
    indices["bracket"] = 3;
    std::string name = "bracket";
    std::unique_ptr<nestDrawing> first;
    ASSERT_EQ(dwgFetchDrawing(name, dwgFetchPart, first), 1);
    // Keeps a copy in memory and also writes the work file for index 3. Fetches use neither until
    // the cache is declared ready on the next line.
    ASSERT_EQ(dwgCachePartDrawing(3, *first), 1);
    dwgSetDrawingCacheReady(1);
    asked().clear();

    std::unique_ptr<nestDrawing> cached;
    ASSERT_EQ(dwgFetchDrawing(name, dwgFetchPart, cached), 1);
    EXPECT_TRUE(asked().empty());
    ASSERT_EQ(cached->count, 3);
    EXPECT_EQ(cached->at(2)->leadAngle, 22.5);
    // Moves a corner of the fetched drawing to x = 99. If the fetch handed out the kept drawing
    // itself, the next fetch would return the moved corner instead of the one in first.
    profileEntity* changed = cached->at(0)->entities->itemAt(0);
    changed->setLineStart({99.0, changed->lineStart().y});
    std::unique_ptr<nestDrawing> again;
    ASSERT_EQ(dwgFetchDrawing(name, dwgFetchPart, again), 1);
    EXPECT_EQ(again->at(0)->entities->at(0)->lineStart().x, first->at(0)->entities->at(0)->lineStart().x);

    // Without the kept drawing the file answers; a name not in the list goes to the callback.
    dwgInput().cached.clear();
    std::unique_ptr<nestDrawing> fromFile;
    ASSERT_EQ(dwgFetchDrawing(name, dwgFetchPart, fromFile), 1);
    EXPECT_TRUE(asked().empty());
    // The file holds whole degrees, so 22.5 comes back as 22; this is also the proof that the file
    // answered and not the copy in memory.
    EXPECT_EQ(fromFile->at(2)->leadAngle, 22.0);
    std::string other = "other";
    ASSERT_EQ(dwgFetchDrawing(other, dwgFetchPart, fromFile), 1);
    EXPECT_EQ(asked(), std::vector<std::string>{"other"});

    // A sheet never reads the cache.
    indices["sheet"] = 3;
    std::string sheet = "sheet";
    asked().clear();
    ASSERT_EQ(dwgFetchDrawing(sheet, dwgFetchSheet, fromFile), 1);
    EXPECT_EQ(asked(), std::vector<std::string>{"sheet"});
}

TEST_F(DwgFetch, UnsetOffsetsComeFromThePartsOwnDiameterOrTheRunsDistanceType)
{
    nestParams().Clearance = 2.0;
    nestParams().CutterDiameter = 0.5;
    struct offsetCase {
        bool ownDiameter;
        int distanceType;
        // Half the clearance of 2.0 plus a diameter: 1 + 0.3 with the part's own, 1 + 0.5 with the
        // run's cutter. The own diameter wins whatever the distance type; without it, type 0
        // leaves the offset unset at -1.
        double expected;
    } cases[] = {{true, 0, 1.3}, {true, 1, 1.3}, {false, 1, 1.5}, {false, 0, -1.0}};
    for (const offsetCase& c : cases) {
        dwgInput().partCutterDia = [&](const std::string& name, double& d) {
            // Written even when the lookup returns false, so the last two rows also check that the
            // fetch goes by the result and not by the value left in d.
            d = 0.3;
            return c.ownDiameter && name == "bracket";
        };
        nestParams().PartDistType = c.distanceType;
        std::string name = "bracket";
        std::unique_ptr<nestDrawing> out;
        ASSERT_EQ(dwgFetchDrawing(name, dwgFetchPart, out), 1);
        for (int i = 0; i < out->count; ++i) EXPECT_DOUBLE_EQ(out->at(i)->offset, c.expected);
    }
}

} // namespace
