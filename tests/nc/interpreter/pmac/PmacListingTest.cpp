#include "nc/interpreter/pmac/PmacListing.h"
#include "nc/interpreter/pmac/PmacPlanner.h"
#include "tests/nc/interpreter/pmac/PmacMoves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace tarnex::nc;
using tarnex::nc::test::Arc;
using tarnex::nc::test::Line;

TEST(PmacListing, HeaderLines)
{
    // Before a configuration is copied: jerks 25000 and 18000, 2 g = 772.8 in/s^2, 5868 in/min =
    // 97.8 in/s, and a speed step of 100 in/min = 1.667 in/s.
    const CPmacPlanner p;
    EXPECT_EQ(PmacListingHeader(p), "Max Jerk = 25000    Cutting Jerk = 18000 in/sec**3\r\n"
                                    "Max Accel = 772.8 in/sec**2    Max Speed =  97.8 in/sec\r\n"
                                    "Smart Rapid Delta Feed =  1.667 in/sec\r\n");
}

TEST(PmacListing, TimingLinesByKindOfMove)
{
    CPmacPlanner p;
    struct Case {
        const char* what;
        PmacMove move;
        const char* text;
    };
    auto planned = [](PmacMove m, int ta, int ts, int stopTa, int stopTs) {
        m.ta = ta;
        m.ts = ts;
        m.stopTa = stopTa;
        m.stopTs = stopTs;
        CPmacPlanner::MoveLength(m, false);
        return m;
    };
    // The planner gives a big arc the length of its first half turn.
    PmacMove big = planned(Arc(1, 0, 1, 0, 0, 0, false, 100), 50, 25, 0, 0);
    CPmacPlanner::MoveLength(big, true);
    big.bigArc = true;
    PmacMove kerf = planned(Line(0, 0, 2, 0, 120), 61, 26, 0, 0);
    kerf.arcKerfCorner = true;
    PmacMove rounding = planned(Arc(1, 0, 0, 1, 0, 0, false, 60), 12, 6, 0, 0);
    rounding.radiusCommand = true;
    PmacMove converted = planned(Line(0, 0, 0.5, 0, 600), 0, 5, 0, 0);
    converted.arcToLine = true;
    PmacMove rapid = Line(0, 0, 10, 10, 5868);
    rapid.rapid = true;
    const Case cases[] = {
        // 10 inches at 300 in/min: T = 10 x 60 / 300 = 2 s; it stops.
        {"line", planned(Line(0, 0, 10, 0), 37, 11, 37, 11),
         "Line         TA= 37  TS= 11  L= 10.0000 in  T= 2.0000 sec  F=  300 ipm\r\n"
         "Stop         TA= 37  TS= 11\r\n"},
        // A full turn of radius 1 in two halves of pi: T = 3.14159 x 60 / 100 = 1.88496; the second
        // half blends in at Tb = 10 and Tb / 2.
        {"big arc", big,
         "Big Arc      TA= 50  TS= 25  L=  3.1416 in  T= 1.8850 sec  F=  100 ipm\r\n"
         "             TA= 10  TS=  5  L=  3.1416 in  T= 1.8850 sec  F=  100 ipm\r\n"},
        {"arc kerf corner", kerf, "Arc Kerf Cmp  TA= 61  TS= 26  L=  2.0000 in  T= 1.0000 sec  F=  120 ipm\r\n"},
        // A quarter turn of radius 1 at 60 in/min: 1.5708 in, 1.5708 s.
        {"radius command", rounding, "Radius Cmd   TA= 12  TS=  6  L=  1.5708 in  T= 1.5708 sec  F=   60 ipm\r\n"},
        // A TA of 0 has no digit at precision 0.
        {"arc as line", converted, "Arc / Line Cnv TA=     TS=  5  L=  0.5000 in  T= 0.0500 sec  F=  600 ipm\r\n"},
        {"rapid", rapid, "Rapid\r\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendPmacTimingLines(p, c.move, out);
        EXPECT_EQ(out, c.text) << c.what;
    }
}

} // namespace
