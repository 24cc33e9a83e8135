#include "nc/interpreter/pmac/PmacListing.h"

#include "nc/interpreter/pmac/PmacPlanner.h"
#include "platform/CString.h"

#include <cmath>

namespace tarnex::nc {

namespace {

// "%w.0i": a whole number right-aligned in w columns; 0 has no digit at precision 0, so it is
// all blanks.
std::string IntField(int width, long value)
{
    std::string digits = value == 0 ? std::string() : std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
    return digits;
}

std::string Fixed(const char16_t* format, double value) { return CString::Formatted(CString(format), value).ToUtf8(); }

// "L=%8.4f in  T=%7.4f sec  F=%5.0i ipm\r\n" with T = L x 60 / F.
std::string TimedLength(double length, int feed)
{
    const double t = feed != 0 ? length * 60 / feed : 0;
    return "L=" + Fixed(u"%8.4f", length) + " in  T=" + Fixed(u"%7.4f", t) + " sec  F=" + IntField(5, feed) +
           " ipm\r\n";
}

// "<label>TA=%3.0i  TS=%3.0i  " and the timed length.
void TimingLine(std::string& out, const char* label, int ta, int ts, double length, int feed)
{
    out += label;
    out += "TA=" + IntField(3, ta) + "  TS=" + IntField(3, ts) + "  " + TimedLength(length, feed);
}

} // namespace

std::string PmacListingHeader(const CPmacPlanner& p)
{
    std::string out = "Max Jerk = " + Fixed(u"%5.0f", p.dynamics.maxJerk) +
                      "    Cutting Jerk = " + Fixed(u"%5.0f", p.dynamics.cuttingJerk) + " in/sec**3\r\n";
    out += "Max Accel = " + Fixed(u"%5.1f", p.dynamics.maxAccel) +
           " in/sec**2    Max Speed = " + Fixed(u"%5.1f", p.dynamics.maxSpeed) + " in/sec\r\n";
    out += "Smart Rapid Delta Feed = " + Fixed(u"%6.3f", p.speedStep) + " in/sec\r\n";
    return out;
}

void AppendPmacTimingLines(const CPmacPlanner& p, const PmacMove& m, std::string& out)
{
    const int tb = p.dynamics.minBlendMs;
    if (m.rapid && m.smartRapid) {
        // Line by line as the text drives it: out of the cut to the first path point at the cut's
        // feed, into the rapid feed to the second, at constant speed to the slowdown's start,
        // then the blend to the third point at the reduced or the rapid feed.
        auto distance = [](const PmacPoint& a, const PmacPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); };
        const PmacPoint& beforeThird = m.slowdown ? m.slowdownStart : m.path[1];
        TimingLine(out, "Smart Rapid  ", tb, tb / 2, distance(m.start, m.path[0]), RoundToInt(m.segmentSpeed[0] * 60));
        TimingLine(out, "             ", m.segmentTa[0], m.segmentTs[0], distance(m.path[0], m.path[1]), m.rapidFeed);
        if (m.slowdown)
            out += "                             " + TimedLength(distance(m.path[1], m.slowdownStart), m.rapidFeed);
        TimingLine(out, "             ", m.segmentTa[1], m.segmentTs[1], distance(beforeThird, m.path[2]),
                   m.slowdown ? m.slowdownFeed : m.rapidFeed);
    } else if (m.rapid) {
        out += "Rapid\r\n";
        return;
    } else if (m.bigArc) {
        // The planned length of a big arc is its first half turn.
        TimingLine(out, "Big Arc      ", m.ta, m.ts, m.length + m.extraLength, m.feed);
        TimingLine(out, "             ", tb, tb / 2, m.length, m.feed);
    } else if (m.radiusCommand) {
        TimingLine(out, "Radius Cmd   ", m.ta, m.ts, m.length, m.feed);
    } else if (m.arcKerfCorner) {
        TimingLine(out, "Arc Kerf Cmp  ", m.ta, m.ts, m.length, m.feed);
    } else if (m.arc) {
        TimingLine(out, "Arc          ", m.ta, m.ts, m.length + m.extraLength, m.feed);
    } else if (m.arcToLine) {
        TimingLine(out, "Arc / Line Cnv ", m.ta, m.ts, m.length + m.extraLength, m.feed);
    } else {
        TimingLine(out, "Line         ", m.ta, m.ts, m.length + m.extraLength, m.feed);
    }
    if (m.stopTa > 0)
        out += "Stop         TA=" + IntField(3, m.stopTa) + "  TS=" + IntField(3, m.stopTs) + "\r\n";
}

} // namespace tarnex::nc
