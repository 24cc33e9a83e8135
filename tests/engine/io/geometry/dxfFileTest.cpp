// The DXF reader: code and value lines in pairs, layer categories, polylines, and inserts
// expanded with their scale, turn and mirror.

#include "engine/io/geometry/dxfFile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/io/geometry/dxfText.h"

using namespace zorafit;
using namespace ioTest;

namespace {

// A layer that matches no category falls back to 0, so drawings with free layer names still give
// outlines.
TEST(DxfFile, LayerNamesGiveTheTenCategories)
{
    struct Case {
        const char* layer;
        int category;
        bool quality;
    };
    // HOLE and PUNCH count at the start of the name with other text after them, while 0HOLE stays
    // in category 0. The quality layers must match in full: Q0 to Q5 give 4 plus the digit, so Q3
    // is 7, but Q6 and Q3A fall back to 0.
    const Case cases[] = {{"0", 0, false},        {"0HOLE", 0, false}, {"HOLES", 1, false},   {"PUNCH-1", 2, false},
                          {"LEADENTS", 3, false}, {"Q0", 4, false},    {"Q3", 7, true},       {"Q5", 9, true},
                          {"Q6", 0, false},       {"Q3A", 0, false},   {"outline", 0, false}, {"my layer", 0, false}};
    for (const Case& c : cases) {
        // The flag is passed in and set by the call, so it starts false for each case; a true left
        // by Q5 would otherwise spoil the check for Q6.
        bool quality = false;
        EXPECT_EQ(dxfLayerCategory(c.layer, quality), c.category) << c.layer;
        EXPECT_EQ(quality, c.category >= 4) << c.layer;
    }
}

TEST(DxfFile, PairsKeepZeroValuesAndEntityNamesAsValues)
{
    // Zero values under codes 60, 67, 370 and 62, and the word LINE under codes 8 and 1, must stay
    // plain values. A reader that stopped at a 0 line or took LINE for a new entity would lose
    // step with the pairs, and the end point (3, 4) would not arrive.
    dxfGroups e = {{0, "LINE"}, {8, "LINE"}, {60, "0"},   {67, "0"}, {370, "0"},    {1, "LINE"},
                   {10, "1"},   {20, "2"},   {11, "3"},   {21, "4"}, {0, "CIRCLE"}, {8, "HOLE A"},
                   {62, "0"},   {10, "5"},   {20, "5"},   {40, "2"}, {0, "ARC"},    {10, "0"},
                   {20, "0"},   {40, "1"},   {50, "270"}, {51, "90"}};
    // An entity without a layer is not kept.
    dxfAppend(e, {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    dxfDrawing d;
    ASSERT_EQ(dxfReadText(dxfDrawingOf(e), d), dxfReadOk);
    // Two LINE entities were written, but the appended one has no layer. The first has the layer
    // name LINE, which matches nothing and so gives category 0.
    ASSERT_EQ(d.categories[0].size(), 1u);
    const dxfEntity& line = d.categories[0][0];
    EXPECT_EQ(line.v[2], 3);
    EXPECT_EQ(line.v[3], 4);
    ASSERT_EQ(d.categories[1].size(), 1u); // the arc has no layer and is not kept
    // A circle keeps its radius in v[2], where a line keeps the x of its end.
    EXPECT_EQ(d.categories[1][0].v[2], 2);
    EXPECT_EQ(d.presentCategories(), (std::vector<int>{0, 1}));
}

TEST(DxfFile, PolylinesAndTheirClosingVertex)
{
    // Code 90 announces three vertices and flag 70 closes the outline, but four points follow. The
    // bulge under code 42 belongs to the vertex whose 10 and 20 come before it.
    dxfGroups e = {{0, "LWPOLYLINE"}, {8, "0"},  {90, "3"}, {70, "1"}, {10, "0"}, {20, "0"}, {42, "1"},
                   {10, "2"},         {20, "0"}, {10, "2"}, {20, "2"}, {10, "9"}, {20, "9"}};
    // The older form keeps its vertices as entities of their own up to SEQEND; they must be
    // gathered into the polyline and not stored singly.
    dxfAppend(e, {{0, "POLYLINE"},
                  {8, "Q2"},
                  {66, "1"},
                  {70, "1"},
                  {0, "VERTEX"},
                  {8, "Q2"},
                  {10, "0"},
                  {20, "0"},
                  {42, "0.5"},
                  {0, "VERTEX"},
                  {8, "Q2"},
                  {10, "4"},
                  {20, "0"},
                  {0, "SEQEND"},
                  {8, "Q2"}});
    dxfDrawing d;
    ASSERT_EQ(dxfReadText(dxfDrawingOf(e), d), dxfReadOk);
    const dxfEntity& lw = d.categories[0].at(0);
    ASSERT_EQ(lw.vertices.size(), 4u); // three and the first again; the vertex past the count dropped
    EXPECT_EQ(lw.vertices[0].bulge, 1);
    EXPECT_EQ(lw.vertices[3].x, 0);
    // The closing vertex copies the position of the first but not its bulge of 1. A bulge shapes
    // the segment that leaves a vertex, and none leaves the last one.
    EXPECT_EQ(lw.vertices[3].bulge, 0);
    EXPECT_TRUE(d.qualityLayersSeen);
    const dxfEntity& pl = d.categories[6].at(0);
    // Two VERTEX entities and the closing copy. Layer Q2 puts them in category 4 + 2 = 6.
    ASSERT_EQ(pl.vertices.size(), 3u);
    EXPECT_EQ(pl.vertices[0].bulge, 0.5);
    EXPECT_EQ(d.presentCategories(), (std::vector<int>{0, 6}));
}

// A block "B" of a line and an arc on layer 0 with its base point at (1, 0).
dxfGroups blockB()
{
    // Both entities start from the base point: the line runs two units along x and the arc of
    // radius 2 is centred on it. An insert puts the base point at its own position, so at scale 1
    // the line goes from (10, 20) to (12, 20) when inserted at (10, 20).
    dxfGroups b = {{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "1"}, {20, "0"}};
    dxfAppend(b, dxfLineOn("0", 1, 0, 3, 0));
    dxfAppend(b, {{0, "ARC"}, {8, "0"}, {10, "1"}, {20, "0"}, {40, "2"}, {50, "0"}, {51, "90"}});
    dxfAppend(b, {{0, "ENDBLK"}, {8, "0"}});
    return b;
}

// Codes 41 and 42 are the x and y scales and 50 is the turn in degrees. std::to_string writes six
// decimals, so finer values would be rounded before the reader sees them.
dxfGroups insertOf(const std::string& block, double x, double y, double sx, double sy, double angle)
{
    return {{0, "INSERT"},
            {8, "0"},
            {2, block},
            {10, std::to_string(x)},
            {20, std::to_string(y)},
            {41, std::to_string(sx)},
            {42, std::to_string(sy)},
            {50, std::to_string(angle)}};
}

TEST(DxfFile, InsertsScaleTurnAndMirrorTheirBlocks)
{
    struct Case {
        double sx, sy, angle;
        double lineEnd[2];
        double radius, start, end;
    };
    // Relative to the base point the line ends at (2, 0). For the second case it is scaled to (4,
    // 0), turned to (0, 4) and moved by (10, 20), which gives (10, 24). For the mirrored case an
    // angle a becomes 180 - a, so an arc from 0 to 90 turns into 90 to 180 once its ends are
    // swapped.
    const Case cases[] = {
        {1, 1, 0, {12, 20}, 2, 0, 90},
        {2, 2, 90, {10, 24}, 4, 90, 180},  // turned a quarter: the line points up
        {-1, 1, 0, {8, 20}, 2, 90, 180},   // mirrored: the arc's end is its new start
        {-2, -2, 0, {6, 20}, 4, 180, 270}, // a negative uniform scale is a half turn
    };
    for (const Case& c : cases) {
        dxfDrawing d;
        ASSERT_EQ(dxfReadText(dxfDrawingOf(insertOf("B", 10, 20, c.sx, c.sy, c.angle), blockB()), d), dxfReadOk);
        ASSERT_EQ(d.categories[0].size(), 2u);
        const dxfEntity& line = d.categories[0][0];
        EXPECT_NEAR(line.v[0], 10, 1e-12);
        EXPECT_NEAR(line.v[1], 20, 1e-12);
        EXPECT_NEAR(line.v[2], c.lineEnd[0], 1e-12) << c.sx << " " << c.angle;
        EXPECT_NEAR(line.v[3], c.lineEnd[1], 1e-12);
        const dxfEntity& arc = d.categories[0][1];
        EXPECT_NEAR(arc.v[2], c.radius, 1e-12);
        EXPECT_NEAR(arc.v[3], c.start, 1e-9) << c.sx << " " << c.angle;
        EXPECT_NEAR(arc.v[4], c.end, 1e-9);
        // v[5] is the sweep. Scale and turn leave it at 90, and the swapped ends keep it positive
        // under a mirror.
        EXPECT_NEAR(arc.v[5], 90, 1e-12);
    }
    dxfDrawing d;
    // Scales of 1 and 2 would make the arc an ellipse, which the entity cannot hold. The whole
    // drawing is refused, so not even the line of the block is kept.
    EXPECT_EQ(dxfReadText(dxfDrawingOf(insertOf("B", 0, 0, 1, 2, 0), blockB()), d), dxfUnequalScale);
    EXPECT_TRUE(d.categories[0].empty());
}

// Three inserts go into one drawing: a block within a block, a block that holds itself, and the
// model space block.
TEST(DxfFile, NestedInsertsComposeAndSelfReferenceIsBounded)
{
    dxfGroups blocks = blockB();
    // "N" holds "B" turned a quarter at (0, 5); "S" holds itself.
    dxfAppend(blocks, {{0, "BLOCK"}, {8, "0"}, {2, "N"}, {10, "0"}, {20, "0"}});
    dxfAppend(blocks, insertOf("B", 0, 5, 1, 1, 90));
    dxfAppend(blocks, {{0, "ENDBLK"}, {0, "BLOCK"}, {8, "0"}, {2, "S"}, {10, "0"}, {20, "0"}});
    // The self-insert stands before the hole line, so the reader has to get past it to reach that
    // line.
    dxfAppend(blocks, insertOf("S", 1, 0, 1, 1, 0));
    dxfAppend(blocks, dxfLineOn("HOLE", 0, 0, 1, 0));
    dxfAppend(blocks, {{0, "ENDBLK"}, {0, "BLOCK"}, {2, "*Model_Space"}});
    dxfAppend(blocks, dxfLineOn("0", 0, 0, 1, 0));
    dxfAppend(blocks, {{0, "ENDBLK"}});
    dxfGroups e = insertOf("N", 100, 0, 2, 2, 0);
    dxfAppend(e, insertOf("S", 0, 0, 1, 1, 0));
    dxfAppend(e, insertOf("*Model_Space", 0, 0, 1, 1, 0));
    dxfDrawing d;
    ASSERT_EQ(dxfReadText(dxfDrawingOf(e, blocks), d), dxfReadOk);
    // These are the line and arc of B, reached through N. The insert of *Model_Space adds nothing,
    // or its line would make three.
    ASSERT_EQ(d.categories[0].size(), 2u);
    EXPECT_NEAR(d.categories[0][0].v[0], 100, 1e-12);
    // B's line, from (1, 0) to (3, 0), becomes (0, 5) to (0, 7) inside N. Doubled and moved by
    // (100, 0) it runs from (100, 10) to (100, 14).
    EXPECT_NEAR(d.categories[0][0].v[1], 10, 1e-12);
    EXPECT_NEAR(d.categories[0][0].v[2], 100, 1e-12);
    EXPECT_NEAR(d.categories[0][0].v[3], 14, 1e-12);
    EXPECT_EQ(d.categories[1].size(), 1u); // the self-insert is not entered again
}

TEST(DxfFile, DeepOrWideInsertsAreRefused)
{
    // A chain of blocks each inserting the next, deeper than the limit.
    dxfGroups blocks;
    // The chain has limit + 2 blocks, and the last one inserts a name that has no block. Each
    // block also holds a line, so there is something to keep at every level.
    for (int i = 0; i < dxfInsertDepthLimit + 2; ++i) {
        dxfAppend(blocks, {{0, "BLOCK"}, {2, "L" + std::to_string(i)}});
        dxfAppend(blocks, insertOf("L" + std::to_string(i + 1), 0, 0, 1, 1, 0));
        dxfAppend(blocks, dxfLineOn("0", 0, 0, 1, 0));
        dxfAppend(blocks, {{0, "ENDBLK"}});
    }
    dxfDrawing d;
    EXPECT_EQ(dxfReadText(dxfDrawingOf(insertOf("L0", 0, 0, 1, 1, 0), blocks), d), dxfTooLarge);
    // Each block inserting the next ten times: 10^7 lines.
    dxfGroups wide;
    // The text holds only 71 inserts and one line, so its length says nothing about the result. W6
    // expands to ten lines, W5 to a hundred, and W0 to 10^7; the reader has to bound what it
    // expands.
    for (int i = 0; i < 7; ++i) {
        dxfAppend(wide, {{0, "BLOCK"}, {2, "W" + std::to_string(i)}});
        for (int k = 0; k < 10; ++k) dxfAppend(wide, insertOf("W" + std::to_string(i + 1), k, 0, 1, 1, 0));
        dxfAppend(wide, {{0, "ENDBLK"}});
    }
    dxfAppend(wide, {{0, "BLOCK"}, {2, "W7"}});
    dxfAppend(wide, dxfLineOn("0", 0, 0, 1, 0));
    dxfAppend(wide, {{0, "ENDBLK"}});
    EXPECT_EQ(dxfReadText(dxfDrawingOf(insertOf("W0", 0, 0, 1, 1, 0), wide), d), dxfTooLarge);
}

} // namespace
