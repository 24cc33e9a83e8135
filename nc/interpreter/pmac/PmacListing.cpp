#include "nc/interpreter/pmac/PmacListing.h"

#include "nc/interpreter/pmac/PmacPlanner.h"
#include "platform/CString.h"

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

// "<label>TA=%3.0i  TS=%3.0i  L=%8.4f in  T=%7.4f sec  F=%5.0i ipm\r\n" with T = L x 60 / F.
void TimingLine(std::string& out, const char* label, int ta, int ts, double length, int feed)
{
    const double t = feed != 0 ? length * 60 / feed : 0;
    out += label;
    out += "TA=" + IntField(3, ta) + "  TS=" + IntField(3, ts) + "  L=" + Fixed(u"%8.4f", length) +
           " in  T=" + Fixed(u"%7.4f", t) + " sec  F=" + IntField(5, feed) + " ipm\r\n";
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
    if (m.rapid) {
        out += "Rapid\r\n";
        return;
    }
    if (m.bigArc) {
        const double half = m.length / 2;
        TimingLine(out, "Big Arc      ", m.ta, m.ts, half + m.extraLength, m.feed);
        TimingLine(out, "             ", tb, tb / 2, half, m.feed);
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
