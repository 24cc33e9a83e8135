// Seeded generated sheets through the sequencing calls: every instance is in the order once,
// parts inside holes come before the part around them, the pruned and the all-pairs search give
// the same order, and a fresh process gives the same order again.
//
// TARNEX_AUTOSEQ_SVG=<folder> writes each sheet with its parts numbered in cutting order.

#include "engine/api/zorafit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include <unistd.h>

#include "engine/api/sequencing/sequencer/seqBlock.h"
#include "tests/engine/support/autoSeqSheets.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;
using namespace autoSeqTest;

namespace {

// The rectangle is 10 x 70 = 700 long and 6 x 70 = 420 wide, with one cell for each group of
// parts.
constexpr double cell = 70.0;
constexpr int columns = 10;
constexpr int rows = 6;
constexpr double sheetRadius = 300.0;

// One combination of settings; allCases lists them and generate turns one into a sheet.
struct sheetCase {
    bool circular;
    int corner;
    int direction;
    int style;
    int mode; // 0 normal, 1 quick, 2 by lead entities
    bool copiesAsParts;

    std::string name() const
    {
        // Gives for example rect_c1_d1_s1_m0_groups. It labels failures and names the SVG file, so
        // it must differ from case to case.
        std::ostringstream s;
        s << (circular ? "circle" : "rect") << "_c" << corner << "_d" << direction << "_s" << style << "_m" << mode
          << (copiesAsParts ? "_copies" : "_groups");
        return s.str();
    }
};

struct generated {
    layout sheet;
    // A multiset, because a two-torch part is in the order twice under its one id when its copies
    // count as parts.
    std::multiset<int> expected;
    std::vector<std::pair<int, int>> insideOf; // (part, the part around it), one torch group
};

void registerShapes()
{
    shapes().clear();
    shapes()["big"] = withLeads(ring(60, 44), 30);
    shapes()["mid"] = withLeads(ring(36, 24), 18);
    shapes()["small"] = withLeads(rectangle(14, 10), 7);
    shapes()["disc"] = withLeads(disc(9), 9);
    shapes()["bar"] = withLeads(rectangle(24, 8), 12);
    // Drawn about the origin, so positions on the round sheet run from -300 to 300, while the
    // rectangle starts at 0.
    shapes()["round sheet"] = {{{1, {circleOf(0, 0, sheetRadius)}}}};
}

// The cells of the sheet: a grid over the rectangle, or the cells well inside the circle.
bool cellOnSheet(bool circular, int c, int r, double& x, double& y)
{
    if (circular) {
        // Columns stand 62 apart and rows 95. Column 0 has its centre at -300 + 8 + 31 = -261,
        // which the test below rejects in all rows.
        x = -sheetRadius + 8 + (c + 0.5) * 62;
        y = -sheetRadius + 20 + (r + 0.5) * 95;
        // Centres must lie less than 255 from the middle, which leaves 45 up to the edge for the
        // part itself.
        return std::hypot(x, y) < sheetRadius - 45;
    }
    x = (c + 0.5) * cell;
    y = (r + 0.5) * cell;
    return true;
}

// Walks the cells row by row and draws their contents from one seeded generator, so the same case
// and seed give the same sheet. One more draw, or draws in another order, changes what follows.
generated generate(const sheetCase& k, unsigned seed)
{
    std::mt19937 random(seed);
    // The remainder lies in 0 to n - 1. The C++ standard fixes the generator's numbers, but not
    // those of the library's distributions.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    generated g;
    layout& l = g.sheet;
    if (k.circular) {
        l.sheet = "round sheet";
        l.sheetShape = 0;
        l.length = l.width = 2 * sheetRadius;
    } else {
        l.length = columns * cell;
        l.width = rows * cell;
    }
    l.corner = k.corner;
    l.direction = k.direction;
    l.style = k.style;
    l.quick = k.mode == 1;
    l.byLeads = k.mode == 2;
    // Ranges from 5 to 19.
    l.maxNeighborDistance = 5 + pick(15);
    l.thermalDistance = pick(3) == 0 ? 4.0 : 0.0;
    l.copiesAsParts = k.copiesAsParts ? 1 : 0;
    l.torchGroups = k.copiesAsParts ? 1 : 30;

    int id = 1;
    // Cells (column, row) held for the upper copy of a torch part.
    std::set<std::pair<int, int>> taken;
    bool torchMade = false;
    const int rowsUsed = k.circular ? 6 : rows;
    for (int r = 0; r < rowsUsed; ++r)
        for (int c = 0; c < columns; ++c) {
            double x = 0, y = 0;
            // The skip comes before the draws, so a held or off-sheet cell uses up no random
            // numbers.
            if (taken.contains({c, r}) || !cellOnSheet(k.circular, c, r, x, y)) continue;
            double angle = 90.0 * pick(4);
            int mirror = pick(2);
            int kind = pick(6);
            // A torch part in the lower half, its copy three rows up in a cell kept free.
            double copyX = 0, copyY = 0;
            // Rows 0 to 2 alone have a row three up. cellOnSheet also fills copyX and copyY, so
            // they hold a position wherever copyFits is true.
            bool copyFits =
                r + 3 < rowsUsed && !taken.contains({c, r + 3}) && cellOnSheet(k.circular, c, r + 3, copyX, copyY);
            // Until a torch part exists, the first cell whose copy fits takes one whatever kind
            // was drawn, so a sheet has at least one.
            if ((kind == 5 || !torchMade) && copyFits) {
                // 3 x 70 = 210 on the rectangle, 3 x 95 = 285 on the circle.
                double distance = copyY - y;
                l.parts.push_back({"bar", id, x, y, angle, mirror, 2, distance});
                g.expected.insert(id);
                if (k.copiesAsParts) g.expected.insert(id);
                // Without this the loop would later put another part where the copy lies.
                taken.insert({c, r + 3});
                torchMade = true;
                ++id;
                continue;
            }
            // Kind 5 lands here when its copy does not fit.
            if (kind == 0 || kind == 5) {
                // Two deep: a square in a small ring in a big ring.
                int big = id++, mid = id++, small = id++;
                // The outermost part has the lowest id yet must come last, so an order that just
                // follows the ids fails.
                l.parts.push_back({"big", big, x, y, angle, mirror});
                l.parts.push_back({"mid", mid, x, y, 90.0 * pick(4), pick(2)});
                l.parts.push_back({"small", small, x, y, 90.0 * pick(4), pick(2)});
                for (int n : {big, mid, small}) g.expected.insert(n);
                g.insideOf.push_back({small, mid});
                g.insideOf.push_back({mid, big});
                g.insideOf.push_back({small, big});
            } else if (kind == 1) {
                l.parts.push_back({"small", id, x, y, angle, mirror});
                g.expected.insert(id++);
            } else if (kind == 2) {
                l.parts.push_back({"disc", id, x - 12, y, angle, mirror});
                g.expected.insert(id++);
                l.parts.push_back({"disc", id, x + 12, y, angle, mirror});
                g.expected.insert(id++);
            } else {
                l.parts.push_back({"bar", id, x, y, angle, mirror});
                g.expected.insert(id++);
            }
        }
    // The batch caller sends the instances of one part type together.
    std::stable_sort(l.parts.begin(), l.parts.end(),
                     [](const placedPart& a, const placedPart& b) { return a.part < b.part; });
    // The sort moved the parts inside g, since l refers to them; expected and insideOf name ids
    // and still hold.
    return g;
}

std::vector<sheetCase> allCases()
{
    std::vector<sheetCase> cases;
    // 2 x 4 x 2 x 2 x 3 x 2 = 192 cases. Seeds come from the index, so another loop order would
    // give the cases other sheets.
    for (bool circular : {false, true})
        for (int corner = 1; corner <= 4; ++corner)
            for (int direction = 1; direction <= 2; ++direction)
                for (int style = 1; style <= 2; ++style)
                    for (int mode = 0; mode <= 2; ++mode)
                        for (bool copies : {false, true})
                            cases.push_back({circular, corner, direction, style, mode, copies});
    return cases;
}

// The outline of a placed shape as SVG, y up.
void svgShape(std::ostream& out, const shape& s, const placedPart& p)
{
    // Points are mirrored, then turned, then moved. The torch shift is added last, so copies lie
    // along the sheet's y whatever the angle. The y is negated because SVG counts it downwards.
    const double c = std::cos(p.angle * pi / 180), sn = std::sin(p.angle * pi / 180);
    auto map = [&](double x, double y, double dy) {
        if (p.mirror) x = -x;
        return std::pair{x * c - y * sn + p.x, -(x * sn + y * c + p.y + dy)};
    };
    for (int k = 0; k < (p.torches > 1 && p.torchDistance > 0 ? p.torches : 1); ++k)
        for (const shapeProfile& prof : s.profiles) {
            const char* colour = prof.kind == 3 ? "red" : "black";
            for (const shapeEntity& e : prof.entities) {
                // Kind 4 holds two end points, kind 5 a centre and a radius. Other kinds are left
                // out of the drawing.
                if (e.kind == 4) {
                    auto [x1, y1] = map(e.v[0], e.v[1], k * p.torchDistance);
                    auto [x2, y2] = map(e.v[2], e.v[3], k * p.torchDistance);
                    out << "<line x1='" << x1 << "' y1='" << y1 << "' x2='" << x2 << "' y2='" << y2 << "' stroke='"
                        << colour << "' stroke-width='0.6'/>\n";
                } else if (e.kind == 5) {
                    auto [x, y] = map(e.v[0], e.v[1], k * p.torchDistance);
                    out << "<circle cx='" << x << "' cy='" << y << "' r='" << e.v[2] << "' fill='none' stroke='"
                        << colour << "' stroke-width='0.6'/>\n";
                }
            }
        }
}

// Draws the sheet and writes on the parts their place in the order. The folder must exist, since
// opening a file creates none.
void writeSvg(const std::filesystem::path& path, const generated& g, const std::vector<int>& order)
{
    std::ofstream out(path);
    const layout& l = g.sheet;
    // The sheet's lower left corner. With y negated the view begins at the top edge: -(0 + 420) -
    // 10 = -430 for the rectangle.
    double x0 = l.sheetShape == 0 ? -sheetRadius : 0, y0 = l.sheetShape == 0 ? -sheetRadius : 0;
    out << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='" << x0 - 10 << " " << -(y0 + l.width) - 10 << " "
        << l.length + 20 << " " << l.width + 20 << "'>\n";
    if (l.sheetShape == 0) out << "<circle cx='0' cy='0' r='" << sheetRadius << "' fill='#eef' stroke='blue'/>\n";
    else
        out << "<rect x='0' y='" << -l.width << "' width='" << l.length << "' height='" << l.width
            << "' fill='#eef' stroke='blue'/>\n";
    // Places counted from 1 under their id; a torch part sequenced as copies has two.
    std::map<int, std::vector<int>> positions;
    for (std::size_t i = 0; i < order.size(); ++i) positions[order[i]].push_back(static_cast<int>(i) + 1);
    std::map<int, int> used;
    for (const placedPart& p : l.parts) {
        svgShape(out, shapes()[p.part], p);
        int copies = p.torches > 1 && l.copiesAsParts ? p.torches : 1;
        for (int k = 0; k < copies; ++k) {
            const std::vector<int>& at = positions[p.id];
            // The order holds ids alone, so the earlier place goes to the part itself and the
            // later one to its copy. 0 marks an instance that the order lacks.
            int n = used[p.id] < static_cast<int>(at.size()) ? at[static_cast<std::size_t>(used[p.id]++)] : 0;
            double size = p.part == "small" ? 5 : 8;
            out << "<text x='" << p.x - size / 2 << "' y='" << -(p.y + k * p.torchDistance) + size / 2
                << "' font-size='" << size << "' fill='darkgreen'>" << n << "</text>\n";
        }
    }
    out << "</svg>\n";
}

class AutoSeqProperty : public engineTest::fixture {
protected:
    void SetUp() override
    {
        // No journal: thousands of calls.
        ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, engineTest::recordError), NRESULT_DONE);
        installSequencingCallbacks(engineTest::recordError);
        registerShapes();
    }
    void TearDown() override { NCloseZorafit(); }

    outcome run(const generated& g, seqSearchKind search)
    {
        // Set before each run, so that a result does not rest on the search an earlier run chose.
        seqBlockOf(engine).search = search;
        return sequence(g.sheet);
    }

    // Every case's order, one line each.
    std::string allOrders(std::size_t limit)
    {
        // Seeds follow the case index, so two processes with the same limit build the same sheets.
        std::string text;
        std::vector<sheetCase> cases = allCases();
        for (std::size_t i = 0; i < cases.size() && i < limit; ++i)
            text += cases[i].name() + ": " +
                    orderText(run(generate(cases[i], 1000 + static_cast<unsigned>(i)), seqSearchKind::sweep).order) +
                    "\n";
        return text;
    }
};

} // namespace

TEST_F(AutoSeqProperty, EveryInstanceOnceAndHolesBeforeTheirHosts)
{
    const char* svgFolder = std::getenv("TARNEX_AUTOSEQ_SVG");
    std::vector<sheetCase> cases = allCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const sheetCase& k = cases[i];
        SCOPED_TRACE(k.name());
        generated g = generate(k, 1000 + static_cast<unsigned>(i));
        // Keeps the checks below from passing on a nearly empty sheet.
        ASSERT_GT(g.expected.size(), 20u);
        errors().clear();
        outcome o = run(g, seqSearchKind::sweep);
        ASSERT_EQ(o.result, 1);
        // The message is evaluated on failure alone, when errors() has a first entry.
        EXPECT_TRUE(errors().empty()) << errors()[0].number << " " << errors()[0].text;
        EXPECT_EQ(o.callbackCount, static_cast<int>(o.order.size()));
        // Compared without regard to order; this catches missing, repeated and foreign ids.
        EXPECT_EQ(std::multiset<int>(o.order.begin(), o.order.end()), g.expected);
        for (auto [inner, outer] : g.insideOf) {
            auto at = [&](int id) { return std::find(o.order.begin(), o.order.end(), id) - o.order.begin(); };
            EXPECT_LT(at(inner), at(outer)) << inner << " inside " << outer;
        }
        // Runs after the check of errors(), which thus concerns the sweep search alone.
        EXPECT_EQ(orderText(run(g, seqSearchKind::allPairs).order), orderText(o.order))
            << "the pruned search changed the order";
        if (svgFolder) writeSvg(std::filesystem::path(svgFolder) / (k.name() + ".svg"), g, o.order);
    }
}

TEST_F(AutoSeqProperty, TheSameSheetGivesTheSameOrderInAFreshProcess)
{
    // The first 48 cases are the rectangular sheets of corners 1 and 2, 24 for each.
    const std::size_t limit = 48;
    std::string here = allOrders(limit);
    std::filesystem::path file = folder / "orders.txt";
    // Starts this same program again through its /proc entry. The pid is written out because
    // /proc/self would mean the shell's side of the command.
    std::string command = "TARNEX_AUTOSEQ_ORDERS='" + file.string() +
                          "' TARNEX_AUTOSEQ_LIMIT=" + std::to_string(limit) + " /proc/" + std::to_string(getpid()) +
                          "/exe --gtest_filter=AutoSeqProperty.WritesTheOrdersForAnotherProcess > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // A skipped test also exits with 0, so the text in the file is what shows that the child did
    // its work.
    EXPECT_EQ(engineTest::readFile(file), here);
}

TEST_F(AutoSeqProperty, WritesTheOrdersForAnotherProcess)
{
    const char* file = std::getenv("TARNEX_AUTOSEQ_ORDERS");
    const char* limit = std::getenv("TARNEX_AUTOSEQ_LIMIT");
    if (!file || !limit) GTEST_SKIP() << "run by the fresh-process test";
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the process ends.
    std::ofstream(file) << allOrders(static_cast<std::size_t>(std::atoi(limit)));
}
