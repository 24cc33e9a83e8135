// Seeded random parts with holes on rectangular and outline sheets, by every fit type and mode
// this placement offers: after every placement the layout is checked against a dense reference
// of the sheet, and the layouts are written out for the outline check of placeOutlineCheck.py.

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>

#include "engine/placement/place/placeMultiCorner.h"
#include "engine/placement/place/placeStore.h"
#include "tests/engine/placement/place/placeTestSupport.h"

using namespace zorafit;
using cellMapTest::dense;

namespace {

// Each turn is counter-clockwise, with row 0 at the bottom: old column c becomes the row, and old
// row r becomes column rows - 1 - r. In a 2 x 3 picture the cell at row 0, column 2 moves to row
// 2, column 1 of a 3 x 2 one. The picture must have at least one row, as out[0] is read for the
// width.
dense turned(const dense& cells, int quarterTurns)
{
    dense out = cells;
    for (int q = 0; q < quarterTurns; ++q) {
        std::size_t rows = out.size(), columns = out[0].size();
        dense next(columns, std::vector<bool>(rows));
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < columns; ++c) next[c][rows - 1 - r] = out[r][c];
        out = next;
    }
    return out;
}

// Reversing twice gives the picture back, so the test uses this both to hand a mirrored sheet to
// the fixture and to bring the sheet map back into the sheet's own frame.
dense mirrored(const dense& cells)
{
    dense out = cells;
    for (auto& row : out) std::reverse(row.begin(), row.end());
    return out;
}

// Runs count columns from 1 while the vectors count from 0, hence the c - 1: a run with first 3
// and length 2 sets indices 2 and 3.
dense denseOf(const cellMap& map)
{
    dense out(map.rows, std::vector<bool>(map.columns));
    for (int r = 0; r < map.rows; ++r)
        for (int k = 0; k < map.row(r).runCount; ++k)
            for (int c = map.row(r).runs[k].first; c < map.row(r).runs[k].first + map.row(r).runs[k].length; ++c)
                out[std::size_t(r)][std::size_t(c - 1)] = true;
    return out;
}

// The pictures are kept apart from the engine's maps, so the check compares a placement with what
// the test drew and not with what the engine loaded.
struct randomPart {
    std::string name;
    std::vector<dense> byQuarter; // the orientation pictures at 0, 90, 180, 270
};

// Holds the reference each layout is compared with. The test fills usable, window, params and
// randomParts before it places a part, because checkLayout runs in the middle of place() and reads
// all of them.
class PlaceProperty : public placeTest::fixture {
protected:
    // The layout checks, run from the progress report that follows every stored copy.
    static int checkAfterPlacement(int state, const char*)
    {
        // A failed ASSERT in checkLayout leaves only that function: the failure is recorded and
        // the placement goes on.
        if (state == 1 || state == 0) current->checkLayout();
        return 1;
    }

    // Each placed copy's cells in the sheet's own frame (columns from the left): none shared,
    // all usable and inside the window; the sheet map is the usable map less those cells.
    void checkLayout()
    {
        ++checks;
        // The text is started afresh on each check, so it lists every copy once, as of the latest
        // check.
        layout.str("");
        int rows = int(usable.size()), columns = int(usable[0].size());
        // Index of the copy that holds each cell, -1 for none. The index runs on across all part
        // records, so an overlap between copies of different parts shows as well.
        std::vector<std::vector<int>> owner(std::size_t(rows), std::vector<int>(std::size_t(columns), -1));
        int copy = 0;
        for (partRunRecord& record : result.parts) {
            const randomPart& part = *byName(record.type.name.data());
            for (int i = 0; i < record.positionList().count; ++i, ++copy) {
                const partPosnOnSheet& p = *record.positionList().at(i);
                double angle = p.angle, x = p.refX, y = p.refY;
                // Stored positions and angles count from the nesting direction, so both are turned
                // back to the sheet's axes. With a nesting angle of 90, refX 4 and refY -3 become
                // x 3 and y 4, which is column 4 and row 5 below.
                if (std::fabs(params.nestingAngle) > 0.5) {
                    angle += params.nestingAngle;
                    double t = params.nestingAngle * std::numbers::pi / 180.0;
                    double rx = x * std::cos(t) - y * std::sin(t), ry = x * std::sin(t) + y * std::cos(t);
                    x = rx;
                    y = ry;
                }
                // Adding 720 keeps fmod's result from going negative for angles down to -720, and
                // the % 4 brings an angle just under 360, which rounds to 4, back to quarter 0.
                int quarter = int(std::lround(std::fmod(angle + 720.0, 360.0) / 90.0)) % 4;
                dense cells = part.byQuarter[std::size_t(quarter)];
                // The guillotine run loads each map without its last row, so the last row goes
                // from the picture after turning, not before. Parts are at least 2 cells both
                // ways, which leaves at least one row.
                if (params.guillotine) cells.pop_back();
                // Positions are lower left corners counted from 0, while cells count from 1.
                // Rounding takes out the small errors that the cosine and sine above bring in.
                int column = int(std::lround(x)) + 1, row = int(std::lround(y)) + 1;
                for (std::size_t r = 0; r < cells.size(); ++r)
                    for (std::size_t c = 0; c < cells[r].size(); ++c) {
                        if (!cells[r][c]) continue;
                        int sr = row + int(r), sc = column + int(c);
                        // The bounds are tested first because the checks below index usable and
                        // owner with these numbers.
                        ASSERT_TRUE(sr >= 1 && sr <= rows && sc >= 1 && sc <= columns) << seed << " copy " << copy;
                        ASSERT_TRUE(usable[std::size_t(sr - 1)][std::size_t(sc - 1)])
                            << seed << " copy " << copy << " on a used cell";
                        // The window is given in the columns of the map being nested on, which run
                        // from the right in a mirrored run: of 20 columns, sheet column 3 is
                        // window column 18.
                        int windowColumn = params.mirrored ? columns - sc + 1 : sc;
                        ASSERT_TRUE(sr >= window[0] && sr <= window[2] && windowColumn >= window[1] &&
                                    windowColumn <= window[3])
                            << seed << " copy " << copy << " outside the window";
                        int& who = owner[std::size_t(sr - 1)][std::size_t(sc - 1)];
                        ASSERT_EQ(who, -1) << seed << ": copies " << who << " and " << copy << " share a cell";
                        who = copy;
                    }
                layout << record.type.name.data() << ' ' << quarter * 90 << ' ' << column << ' ' << row << '\n';
            }
        }
        // The mirrored sheet maps show what the sheet map shows (the guillotine's extra cells
        // aside: they go to the sheet map alone, and the corner search is off with guillotine).
        if (cornerMaps && !params.guillotine)
            for (multiCornerMaps::frame kind :
                 {multiCornerMaps::columnsMirrored, multiCornerMaps::rowsMirrored, multiCornerMaps::bothMirrored}) {
                if (!cornerMaps->sheetMap(kind)) continue;
                multiCornerMaps fresh;
                // Mirrors the present sheet map anew, so a cell the engine took from the sheet map
                // but not from its kept mirrored copy, or the other way round, shows as a
                // difference.
                fresh.setSheetMap(kind, sheetMap);
                ASSERT_EQ(denseOf(*cornerMaps->sheetMap(kind)->cmap), denseOf(*fresh.sheetMap(kind)->cmap))
                    << seed << " mirrored frame " << kind;
            }
        // The sheet map, in the sheet's frame.
        dense free = denseOf(*sheetMap.cmap);
        if (params.mirrored) free = mirrored(free);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                bool expected = usable[std::size_t(r)][std::size_t(c)] && owner[std::size_t(r)][std::size_t(c)] < 0;
                bool actual = free[std::size_t(r)][std::size_t(c)];
                // A guillotine run may take more cells than the copies cover, so only one
                // direction holds: a cell still free must be usable and unowned, but an unowned
                // cell need not be free.
                if (params.guillotine)
                    ASSERT_TRUE(!actual || expected) << seed << " free cell (" << r + 1 << ", " << c + 1 << ")";
                else
                    ASSERT_EQ(actual, expected)
                        << seed << " cell (" << r + 1 << ", " << c + 1 << ") usable "
                        << usable[std::size_t(r)][std::size_t(c)] << " owner " << owner[std::size_t(r)][std::size_t(c)]
                        << " mirrored " << params.mirrored;
            }
    }

    const randomPart* byName(const std::string& name) const
    {
        for (const randomPart& p : randomParts)
            if (p.name == name) return &p;
        return nullptr;
    }

    // The progress callback is a plain function without a fixture argument and finds the running
    // test through this pointer, which must be set before the first placement.
    static PlaceProperty* current;
    // Points at the seed's own corner maps while its parts are placed and is null otherwise, which
    // skips the comparison of the mirrored frames.
    multiCornerMaps* cornerMaps = nullptr;
    std::vector<randomPart> randomParts;
    std::ostringstream layout;
    int seed = 0;
    int checks = 0;
    // First row, first column, last row, last column, counted from 1 with both ends included.
    int window[4] = {1, 1, 1, 1};
};

PlaceProperty* PlaceProperty::current = nullptr;

TEST_F(PlaceProperty, SeededLayoutsHoldAfterEveryPlacement)
{
    current = this;
    engine.callbacks.progress = checkAfterPlacement;
    const char* out = std::getenv("TARNEX_PLACEMENT_LAYOUTS");
    std::ofstream layouts;
    if (out) layouts.open(out);
    int placedTotal = 0;
    for (seed = 1; seed <= 60; ++seed) {
        // The generator gives the same numbers on every platform, and pick takes a plain remainder
        // instead of a library distribution, whose results may differ. A seed therefore names one
        // fixed case, but adding, dropping or moving a draw changes everything drawn after it.
        std::mt19937 random{unsigned(seed)};
        auto pick = [&](int low, int high) { return low + int(random() % unsigned(high - low + 1)); };
        params = placeParams{};
        worker.clearMaps();
        placeResetCounter(worker);
        result = placeSheetResult{};
        randomParts.clear();
        int rows = pick(16, 30), columns = pick(16, 30);
        // The usable cells: a rectangle, or an outline with a notch and defects.
        dense free(std::size_t(rows), std::vector<bool>(std::size_t(columns), true));
        bool outline = seed % 2 == 0;
        if (outline) {
            int notch = pick(2, 6);
            for (int r = rows - notch; r < rows; ++r)
                for (int c = columns - notch; c < columns; ++c) free[std::size_t(r)][std::size_t(c)] = false;
            for (int d = pick(1, 4); d > 0; --d) {
                int r0 = pick(0, rows - 3), c0 = pick(0, columns - 3);
                // Both limits are drawn again at each loop test, so a defect can have rows of
                // different length. Starting at rows - 3 at the latest and reaching at most two
                // further, it stays on the sheet.
                for (int r = r0; r < r0 + pick(1, 3); ++r)
                    for (int c = c0; c < c0 + pick(1, 3); ++c) free[std::size_t(r)][std::size_t(c)] = false;
            }
        }
        params.mirrored = pick(0, 3) == 0;
        params.nestingAngle = 90.0 * pick(0, 3);
        params.guillotine = pick(0, 5) == 0;
        params.turbo = pick(0, 3) == 0;
        makeSheet(params.mirrored ? mirrored(free) : free);
        usable = free; // in the sheet's own frame
        window[0] = 1;
        window[1] = 1;
        window[2] = rows;
        window[3] = columns;
        // Even the smallest sheet, 16 x 16, keeps a window of at least 11 rows (3 to 13) and 9
        // columns (4 to 12), more than the largest part's 6.
        if (pick(0, 2) == 0) { // a local area
            window[0] = pick(1, 3);
            window[1] = pick(1, 4);
            window[2] = rows - pick(0, 3);
            window[3] = columns - pick(0, 4);
            setWindow(window[0], window[1], window[2], window[3]);
        }
        int fitTypes[] = {1, 2, 4};
        // The fit type follows the seed modulo 3 and the outline modulo 2, so any six seeds in a
        // row pair each of the three fit types with both kinds of sheet.
        int fitType = fitTypes[seed % 3];
        bool holesFirst = fitType != 1 && pick(0, 2) == 0 && !params.guillotine;
        angularCmap holes;
        if (holesFirst) {
            params.partInPart = 1;
            holes.cmap = cellMapHolder(cmapCreateClearedLike(*sheetMap.cmap));
            // The worker keeps only a pointer to this loop-local map, so it is reset below before
            // the seed ends.
            worker.partInPartMap = &holes;
        }
        // Multiple corners: the sheet's corner type, given to every part as the run does.
        int cornerType = pick(0, 2) == 0 ? pick(1, 3) : 0;
        multiCornerMaps corners;
        if (cornerType) {
            params.multiCorner[cornerType - 1] = 1;
            corners.prepareSheet(params, sheetMap);
            worker.corners = &corners;
            cornerMaps = &corners;
        }
        params.nestExtent = 0;
        // The limit is drawn anew before each part, which gives between 3 and 6 parts, with the
        // smaller counts more likely.
        for (int p = 0; p < pick(3, 6); ++p) {
            int h = pick(2, 6), w = pick(2, 6);
            dense cells(std::size_t(h), std::vector<bool>(std::size_t(w), true));
            // The ranges leave out the outer rows and columns, so the hole starts off the edge: a
            // part 3 cells high can only have it in its middle row.
            if (h >= 3 && w >= 3 && pick(0, 1))
                cells[std::size_t(pick(1, h - 2))][std::size_t(pick(1, w - 2))] = false; // a hole
            if (h >= 4 && w >= 4 && pick(0, 1))
                cells[std::size_t(h - 1)][std::size_t(pick(1, w - 2))] = false; // a notch
            randomPart part;
            part.name = "s" + std::to_string(seed) + "p" + std::to_string(p);
            std::vector<placeTest::orientation> orientations;
            for (int q = 0; q < 4; ++q) {
                part.byQuarter.push_back(turned(cells, q));
                orientations.push_back({part.byQuarter.back(), 90.0 * q, -1.0, -1.0});
            }
            std::size_t index = addPart(part.name, orientations, pick(1, 10));
            if (holesFirst) {
                // The same orientations are added once more under the second extension. The list
                // entry this call appends is dropped again, so index still names the last part and
                // no second part is nested.
                addPart(part.name, orientations, 1, ".php");
                parts.pop_back();
            }
            parts[index].fitType = fitType;
            parts[index].multiCornerType = cornerType;
            // Must come before place(): the check run from the progress callback looks the part up
            // by name and dereferences the result.
            randomParts.push_back(part);
            int placed = place(index);
            ASSERT_TRUE(placed >= 0 && placed <= parts[index].stillToNest) << seed;
            placedTotal += placed;
        }
        worker.partInPartMap = nullptr;
        worker.corners = nullptr;
        cornerMaps = nullptr;
        if (layouts) {
            // The sheet's usable cells, then the parts' pictures, then the placed copies.
            layouts << "sheet " << rows << ' ' << columns << '\n';
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) layouts << (usable[std::size_t(r)][std::size_t(c)] ? '#' : '.');
                layouts << '\n';
            }
            for (const randomPart& part : randomParts) {
                const dense& cells = part.byQuarter[0];
                // The picture is written whole even in a guillotine run; the word cut tells the
                // reader of the file that placed copies lack their last row.
                layouts << "part " << part.name << ' ' << cells.size() << ' ' << cells[0].size()
                        << (params.guillotine ? " cut\n" : "\n");
                for (const auto& row : cells) {
                    for (bool b : row) layouts << (b ? '#' : '.');
                    layouts << '\n';
                }
            }
            // Brings the copy lines up to this seed's final state. A seed that placed nothing
            // would otherwise write the lines left from an earlier one.
            checkLayout();
            layouts << layout.str() << "end\n";
        }
    }
    // The runs placed copies, and every copy was checked.
    EXPECT_GT(placedTotal, 100);
    // Guards the test itself: if the callback were not called, none of its checks would run and
    // the layouts would pass unseen.
    EXPECT_GE(checks, placedTotal);
    EXPECT_FALSE(reported(2001));
}

} // namespace
