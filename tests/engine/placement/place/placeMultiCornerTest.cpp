// Nesting from the other corners: the mirror frames, the corner search and the mirrored sheet
// maps kept in step.

#include "engine/placement/place/placeMultiCorner.h"

#include "tests/engine/placement/place/placeTestSupport.h"

using namespace zorafit;
using placeTest::block;
using placeTest::picture;

namespace {

TEST(MultiCornerMirrorCell, TheFirstAndLastPositionsMapOntoEachOther)
{
    struct testCase {
        int sheet, part, cell, mirrored;
    };
    const testCase cases[] = {{10, 3, 1, 8}, {10, 3, 8, 1}, {10, 1, 1, 10}, {10, 10, 1, 1}, {7, 2, 3, 4}};
    for (const testCase& c : cases) {
        EXPECT_EQ(multiCornerMirrorCell(c.sheet, c.part, c.cell), c.mirrored)
            << c.sheet << " " << c.part << " " << c.cell;
        EXPECT_EQ(multiCornerMirrorCell(c.sheet, c.part, c.mirrored), c.cell);
    }
}

TEST(MultiCornerAssignType, PartsTakeTheSheetsTypeUnlessSetForThemselves)
{
    sheetRecord sheet;
    sheet.multipleCornerType = 2;
    placeParams params;
    partToBeNested given, own;
    own.multiCornerFlag = 1;
    own.multiCornerType = 3;
    multiCornerAssignType(sheet, given, params);
    multiCornerAssignType(sheet, own, params);
    EXPECT_EQ(given.multiCornerType, 2);
    EXPECT_EQ(own.multiCornerType, 3);
    EXPECT_EQ(params.multiCorner[0], 0);
    EXPECT_EQ(params.multiCorner[1], 1);
    EXPECT_EQ(params.multiCorner[2], 0);
    // A sheet without a corner type: the part's own goes, the flags stay as they were.
    sheet.multipleCornerType = 0;
    multiCornerAssignType(sheet, given, params);
    EXPECT_EQ(given.multiCornerType, 0);
    EXPECT_EQ(params.multiCorner[1], 1);
}

class PlaceMultiCorner : public placeTest::fixture {
protected:
    // The corner maps for the flags on, from the sheet as it is now.
    void cornersOn(int type)
    {
        params.multiCorner[type - 1] = 1;
        corners.prepareSheet(params, sheetMap);
        worker.corners = &corners;
    }
    multiCornerMaps corners;
};

TEST_F(PlaceMultiCorner, ThePartComesFromTheOtherSideWhenThatIsNearerItsEdge)
{
    struct testCase {
        const char* what;
        std::vector<std::string> sheetFree; // rows from the bottom
        int cornerType;
        double expectedX;
        double expectedY;
    };
    const testCase cases[] = {
        // From the left the part sits 3 cells from the right edge; from the right it lies against it.
        {"columns mirrored: flush with the right edge", {"......####", "##########", "##########"}, 1, 8.0, 0.0},
        {"no corner type: the plain position", {"......####", "##########", "##########"}, 0, 6.0, 0.0},
        // On a free sheet the mirrored position is as near its edge as the plain one: no change.
        {"equal distances keep the plain position", {"##########", "##########", "##########"}, 1, 0.0, 0.0},
        // Rows flipped: the top row, as near the top as the plain position is to the bottom, and
        // nearer its side.
        {"rows flipped", {"......####", "##########", "##########"}, 2, 0.0, 1.0},
    };
    for (const testCase& c : cases) {
        result = placeSheetResult{};
        params = placeParams{};
        makeSheet(picture(c.sheetFree));
        params.nestExtent = 3;
        if (c.cornerType) cornersOn(c.cornerType);
        std::string name = "c" + std::to_string(parts.size());
        std::size_t part = addPart(name, {{block(2, 2), 0.0}}, 1);
        parts[part].multiCornerType = c.cornerType;
        EXPECT_EQ(place(part), 1) << c.what;
        std::vector<partPosnOnSheet> at = positionsOf(name);
        ASSERT_EQ(at.size(), 1u) << c.what;
        EXPECT_DOUBLE_EQ(at[0].x, c.expectedX) << c.what;
        EXPECT_DOUBLE_EQ(at[0].y, c.expectedY) << c.what;
        worker.corners = nullptr;
    }
}

TEST_F(PlaceMultiCorner, MirroredSheetMapsFollowEveryPlacementUnlessSuspended)
{
    for (int suspended : {0, 1}) {
        result = placeSheetResult{};
        params = placeParams{};
        makeSheet(6, 8);
        params.nestExtent = 6;
        cornersOn(3);
        corners.setSuspended(suspended);
        std::string name = "m" + std::to_string(suspended);
        std::size_t part = addPart(name, {{placeTest::picture({"###", "#.."}), 0.0}}, 3);
        parts[part].multiCornerType = 3;
        EXPECT_EQ(place(part), 3);
        for (multiCornerMaps::frame kind :
             {multiCornerMaps::columnsMirrored, multiCornerMaps::rowsMirrored, multiCornerMaps::bothMirrored}) {
            multiCornerMaps expected;
            angularCmap plainNow;
            plainNow.cmap = cellMapHolder(cmapCopyTo(*sheetMap.cmap, cmapKind::working));
            expected.setSheetMap(kind, plainNow);
            const cellMap& kept = *corners.sheetMap(kind)->cmap;
            int free = 0;
            cmapCountCells(kept, 1, 1, kept.rows, kept.columns, &free);
            if (suspended) {
                EXPECT_EQ(free, 48) << "frame " << kind; // untouched
            } else {
                for (int r = 0; r < kept.rows; ++r)
                    EXPECT_EQ(cellMapTest::runsOf(kept.row(r)),
                              cellMapTest::runsOf(expected.sheetMap(kind)->cmap->row(r)))
                        << "frame " << kind << " row " << r + 1;
            }
        }
        worker.corners = nullptr;
    }
}

} // namespace
