#include "engine/placement/prlgm/prlgmCellSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

// A part map from rows of text, the first string the lowest row: '#' an occupied cell.
cellMapPtr mapOf(const std::vector<std::string>& rows)
{
    int columns = static_cast<int>(rows[0].size());
    cellMapPtr map = cmapCreate(static_cast<int>(rows.size()), columns, cmapWorkPageSize, cmapWorkCapacity);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            if (rows[r][static_cast<std::size_t>(c)] != '#')
                cmapMarkRange(map->row(static_cast<int>(r)), columns, c + 1, 1);
    return map;
}

class PrlgmCells : public engineTest::fixture {};

} // namespace

TEST_F(PrlgmCells, MapsMeetAtAnOffset)
{
    cellMapPtr ell = mapOf({"###", "#..", "#.."});
    struct row {
        prlgmCell at;
        bool meets;
    } rows[] = {
        {{1, 1}, false}, // into the notch
        {{3, 0}, false}, {{2, 0}, true}, {{0, 2}, true}, {{-1, -1}, false}, {{-2, 2}, true},
    };
    for (const row& r : rows) EXPECT_EQ(prlgmMapsMeet(*ell, *ell, r.at), r.meets) << r.at.x << "," << r.at.y;
}

TEST_F(PrlgmCells, PartnerPushedRightAndContacts)
{
    // A step and its turned copy: level with it the two close to a block of six columns.
    cellMapPtr step = mapOf({"####", "##.."});
    cellMapPtr turned = mapOf({"..##", "####"});
    EXPECT_EQ(prlgmPlacePartner(*step, *turned, 0), (prlgmCell{2, 0}));
    cellMapPtr block = mapOf({"####", "####"});
    EXPECT_EQ(prlgmSideContacts(*block), (std::vector<prlgmCell>{{4, -1}, {4, 0}, {4, 1}}));
    EXPECT_EQ(prlgmTopContacts(*block).size(), 7u);
    EXPECT_EQ(prlgmTopContacts(*block)[3], (prlgmCell{0, 2}));
    EXPECT_EQ(prlgmSideContacts(*mapOf({"##", "#."}))[0], (prlgmCell{2, -1}));
}

TEST_F(PrlgmCells, LatticeClearSeesTheDiagonalNeighbour)
{
    // A diagonal bar: copies beside and above are clear, the one at row + column is not.
    cellMapPtr bar = mapOf({"#..", ".#.", "..#"});
    EXPECT_TRUE(prlgmLatticeClear(*bar, {3, 0}, {0, 3}));
    EXPECT_FALSE(prlgmLatticeClear(*bar, {2, -1}, {-1, 2}) && prlgmLatticeClear(*bar, {1, 0}, {0, 1}));
    EXPECT_FALSE(prlgmLatticeClear(*bar, {1, 0}, {0, 1}));
}

TEST_F(PrlgmCells, SearchOfASquareFillsItsCells)
{
    cellMapPtr square = mapOf({"####", "####", "####", "####"});
    prlgmSearchInput in;
    in.part = square.get();
    in.turned = square.get();
    in.area = 16.0;
    prlgmBest best;
    ASSERT_EQ(prlgmSearchLattice(in, best), 1);
    EXPECT_DOUBLE_EQ(best.utilisation, 100.0);
    EXPECT_EQ(best.partner, (prlgmCell{4, 0}));
    // Nothing better than 100 %: a second search changes nothing.
    prlgmBest again = best;
    prlgmSearchLattice(in, again);
    EXPECT_EQ(again.row, best.row);
    EXPECT_EQ(again.column, best.column);
}
