// What the drawing fetch learns from the part list: rectangles, mirrored twins, the cache of the
// run's part drawings and the parts' own cutter diameters.

#include "engine/api/zorafit.h"
#include "engine/profiles/drawing/dwgFetch.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/profiles/parts/nestOrderLists.h"
#include "engine/profiles/parts/partDrawingList.h"
#include "engine/api/run/runHookSteps.h"
#include "tests/engine/support/openEngineFixture.h"
#include "tests/engine/support/reportNumbers.h"

#include <filesystem>

using namespace engineTest;
using namespace zorafit;

namespace {

// The geometry callback is a plain function without access to the fixture, so it records the
// requested names here. The list outlives a single test, which is why SetUp clears it.
std::vector<std::string>& asked()
{
    static std::vector<std::string> names;
    return names;
}

// A 10 x 4 plate as the caller sends it; it has no drawing named "Missing".
int plateGeometry(const char* name, nestErrorCB)
{
    asked().push_back(name);
    // Giving up before NDwgGeomStart leaves no half-built drawing behind.
    if (std::string(name) == "Missing") return 0;
    // The calls nest: geometry, then profiles, then one closed profile. Each line starts where the
    // last one ended, and the fourth returns to 0, 0 to close the outline.
    NDwgGeomStart();
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    NDwgAddLine(0, 0, 10, 0);
    NDwgAddLine(10, 0, 10, 4);
    NDwgAddLine(10, 4, 0, 4);
    NDwgAddLine(0, 4, 0, 0);
    NDwgClosedProfEnd();
    NDwgProfsEnd();
    return NDwgGeomEnd();
}

class PartDrawings : public openFixture {
protected:
    void SetUp() override
    {
        openFixture::SetUp();
        asked().clear();
        engine.callbacks.newPartGeometry = plateGeometry;
        NStartNewPartList();
        // The final 1 asks for a mirrored twin, so the list holds Plate, MirrorPlate and Strip.
        // Strip is given as a 30 x 2 rectangle.
        NAddPartInfo("Plate", 1, 1, 0, 0, 0, 90, 'N', 0, 2, 0, 1);
        NAddPartInfo("Strip", 1, 1, 1, 30.0, 2.0, 90, 'N', 0, 2, 0, 0);
        NEndNewPartList();
        // Drawings are fetched while the order runs.
        engine.state = nestStateOrder;
        errors().clear();
    }

    // Fetches a part's drawing, checks the result code and returns the extents. If no drawing
    // comes back the box is returned as constructed, so its sides mean something only after a
    // successful fetch.
    static geomBox fetch(const char* partName, int expected = 1)
    {
        std::string name = partName;
        std::unique_ptr<nestDrawing> drawing;
        EXPECT_EQ(dwgFetchDrawing(name, dwgFetchPart, drawing), expected) << partName;
        geomBox box;
        if (drawing) dwgDrawingExtents(*drawing, box);
        return box;
    }
};

TEST_F(PartDrawings, RectanglesAreDrawnAndTwinsAskForTheirBasePart)
{
    geomBox strip = fetch("Strip");
    EXPECT_EQ(strip.xmax, 30.0);
    EXPECT_EQ(strip.ymax, 2.0);
    EXPECT_TRUE(asked().empty()) << "a rectangle part needs no callback";
    fetch("MirrorPlate");
    EXPECT_EQ(asked(), std::vector<std::string>{"Plate"});
}

TEST_F(PartDrawings, CachedDrawingsAreReadBackWithoutTheCallback)
{
    dwgPartDrawingListCreate(engine);
    // Adding Plate twice makes one entry, so Missing lands at index 1 and the callback is asked
    // for Plate once.
    dwgPartDrawingListAdd(engine, "Plate");
    dwgPartDrawingListAdd(engine, "Plate");
    dwgPartDrawingListAdd(engine, "Missing");
    ASSERT_EQ(dwgCachePartDrawings(engine), 1);
    EXPECT_EQ(asked(), (std::vector<std::string>{"Plate", "Missing"}));
    EXPECT_EQ(reportedNumbers(), std::vector<int>{609}) << "a drawing that cannot be had is skipped";
    EXPECT_TRUE(std::filesystem::exists(engine.workFolder + "/pdwg0.org"));
    partDrawingList* list = nullptr;
    ASSERT_EQ(nestGetPartDrawingList(engine, &list), 1);
    EXPECT_EQ(std::string(list->at(0)->cacheBaseName.data()), "pdwg0");
    // The entry without a drawing keeps its place and its base name, so file numbers follow the
    // list index and not the number of drawings written.
    EXPECT_EQ(std::string(list->at(1)->cacheBaseName.data()), "pdwg1");

    asked().clear();
    // The twin is served from the cached drawing of Plate, which shows that the base name is
    // resolved before the cache is searched.
    geomBox plate = fetch("MirrorPlate");
    EXPECT_EQ(plate.xmax, 10.0);
    EXPECT_EQ(plate.ymax, 4.0);
    EXPECT_TRUE(asked().empty());
    // Closing the engine forgets the cache with the part list.
    NCloseZorafit();
    EXPECT_EQ(dwgInput(engine).cacheReady, 0);
    EXPECT_TRUE(dwgInput(engine).cached.empty());
    EXPECT_FALSE(std::filesystem::exists(engine.workFolder + "/pdwg0.org"));
}

TEST_F(PartDrawings, TheFirstCutterDiameterOfAPartReachesTheDrawingInput)
{
    // The second diameter for Plate is accepted with 1 as well, but the lookup below returns the
    // first one, 0.25.
    ASSERT_EQ(NAddPartCutterDia("Plate", 0.25), 1);
    ASSERT_EQ(NAddPartCutterDia("Plate", 0.75), 1);
    ASSERT_EQ(NAddPartCutterDia("Strip", 0.5), 1);
    // The lookup is a callable that may be unset, so it is tested before it is called.
    ASSERT_TRUE(dwgInput(engine).partCutterDia);
    double diameter = 0.0;
    ASSERT_TRUE(dwgInput(engine).partCutterDia("Plate", diameter));
    EXPECT_EQ(diameter, 0.25);
    ASSERT_TRUE(dwgInput(engine).partCutterDia("Strip", diameter));
    EXPECT_EQ(diameter, 0.5);
    // A name with no diameter gives false, so a caller must check the result before using the
    // value.
    EXPECT_FALSE(dwgInput(engine).partCutterDia("Other", diameter));
    NCloseZorafit();
    EXPECT_FALSE(nestListsOf(engine).cutterDiameters) << "closing releases them with the part list";
}

TEST_F(PartDrawings, TheRunCollectsEachDrawingOnceAndRemovesThemAtTheEnd)
{
    // SetUp left the engine in the order state, where new parts are refused, so the state is set
    // back by hand for the two additions.
    engine.state = nestStatePartList;
    NAddPartInfo("Grid", 2, 2, 0, 0, 0, 90, 'N', 0, 3, 0, 0);
    NAddPartInfo("Single", 1, 1, 0, 0, 0, 90, 'N', 0, 3, 0, 0);
    engine.state = nestStateOrder;
    ASSERT_EQ(runHookCollectDrawings(engine, *nestPartListOf(engine)), 1);
    partDrawingList* list = nullptr;
    ASSERT_EQ(nestGetPartDrawingList(engine, &list), 1);
    // Copies the name out of its character buffer so that entries compare by text. The defaulted
    // comparison lets whole vectors be checked at once, order included.
    struct entry {
        std::string name;
        int uses;
        bool operator==(const entry&) const = default;
    };
    std::vector<entry> listed;
    for (int i = 0; i < list->count; ++i) listed.push_back({list->at(i)->name.data(), list->at(i)->useCount});
    // The twin names its parent's drawing; a grid part of more than one copy names its own twice.
    EXPECT_EQ(listed, (std::vector<entry>{{"Plate", 2}, {"Strip", 1}, {"Grid", 2}, {"Single", 1}}));
    // Strip is listed but missing here, because its drawing is made from the stored width and
    // height.
    EXPECT_EQ(asked(), (std::vector<std::string>{"Plate", "Grid", "Single"})) << "each drawing is fetched once";
    // Four files are expected, one for each distinct drawing. Strip has one too, although the
    // callback was not asked for it.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(std::filesystem::exists(engine.workFolder + "/pdwg" + std::to_string(i) + ".org"));

    ASSERT_EQ(runHookEndOfRunDrawings(engine), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(std::filesystem::exists(engine.workFolder + "/pdwg" + std::to_string(i) + ".org"));
    // The end of the run drops the list as well as the files. The result code is all that is
    // needed here, so no pointer is passed to receive the list.
    EXPECT_EQ(nestGetPartDrawingList(engine, nullptr), 0);
    EXPECT_EQ(dwgInput(engine).cacheReady, 0);
}

} // namespace
