/*
 * Translates an NC program into motion-controller text, block by block, through a ring of blocks
 * that shares its slot numbers with the interpreter's states. TranslateBlock hands out one text
 * line a call; when no finished block waits, TranslateLine interprets the next line, and the hooks
 * here append words and record the move. A line with a move opens a look-ahead window: further
 * lines are read under a journal, corners and blends are planned, the motion texts are inserted,
 * and the reader is rolled back to the end of the last planned row. Blocks then leave in counter
 * order.
 */
#include "nc/interpreter/pmac/PmacParser.h"

#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/NcAngles.h"
#include "nc/interpreter/pmac/PmacListing.h"
#include "nc/interpreter/pmac/PmacPierce.h"
#include "platform/RoundedPi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <numbers>

namespace tarnex::nc {

namespace {

// Counter value that belongs to no program block: the start text waits on it in start modes 1 and
// 4, and GetBlockSource answers it with no program and no modes.
constexpr int kNoneCounter = 2147483600;

// Coordinates closer than 0.0001 count as one point. A value that is not a number compares as
// different, so it goes on to the range checks instead of passing as no move.
bool Same(double a, double b) { return std::fabs(a - b) < 0.0001; }

// No table reaches this far (inches, about 254 m); nothing beyond it can be planned or drawn.
constexpr double kBeyondAnyTable = 10000;
// The longest cut the planner times, in milliseconds (about eleven days): the block times and
// their sums stay well inside the range of whole milliseconds.
constexpr double kLongestCutMs = 1e9;

// The block counter word that starts every block's text: "M25==17".
bool AppendCounterWord(CPmacText& t, int counter) { return t.AppendInt("M25==", counter); }

bool AppendXY(CPmacText& t, const PmacPoint& p, int decimals)
{
    return t.AppendNumber('X', p.x, decimals) && t.AppendNumber('Y', p.y, decimals);
}

// The centre is written as it stands, in the same absolute coordinates as the end point, not as a
// distance from the start.
bool AppendIJ(CPmacText& t, const PmacPoint& c, int decimals)
{
    return t.AppendNumber('I', c.x, decimals) && t.AppendNumber('J', c.y, decimals);
}

// The next line of a text from `from`, without its carriage return; `next` is 0 at the end.
std::string_view LineAt(std::string_view text, int from, int& next)
{
    // "A\rB" read from 0 gives "A" and next = 2. "A\r" gives "A" and next = 0, so a closing
    // carriage return does not produce an empty last line.
    const size_t start = static_cast<size_t>(from);
    const size_t cr = text.find('\r', start);
    if (cr == std::string_view::npos) {
        next = 0;
        return text.substr(start);
    }
    next = static_cast<int>(cr + 1) < static_cast<int>(text.size()) ? static_cast<int>(cr + 1) : 0;
    return text.substr(start, cr - start);
}

} // namespace

CPmacParser::CPmacParser() = default;

CPmacParser::~CPmacParser() { CloseListing(); }

bool CPmacParser::LoadSettings(CSettingsStore& store)
{
    PmacSettings read;
    const bool written = LoadPmacSettings(store, read);
    planner_.UseSettings(read);
    return written;
}

// ---- the interpreter's hooks ---------------------------------------------------------------------

int CPmacParser::SetKerfValue(double value)
{
    // The programmed value is brought to inches first, so the bounds 0 and 0.5 are inches. The
    // negated test also refuses a value that is not a number.
    const double kerf = value / GetUnitFactor();
    if (!(kerf >= 0 && kerf <= 0.5))
        return 3;
    State().process.Edit().kerfWidth = static_cast<float>(kerf);
    PmacMove& m = Block().move;
    // With compensation active the new half width takes effect at once, and copysign keeps the
    // side: a kerf of 0.01 under G41 gives an offset of -0.005.
    if (m.compensated)
        m.offset = std::copysign(kerf / 2, m.offset);
    return 0;
}

// Tells whether the line may use controller variables now. Outside smart rapid mode the answer is
// the caller's flag from TranslateBlock. Asked during look-ahead, the question also marks the line
// as one whose reading may turn out differently later, so KeepAheadLine does not keep it. If the
// window was opened with the flag at 0 and has one row, wait_ makes the planned move end in
// kWaiting; a granted access otherwise gives the block a closing BSTOP.
bool CPmacParser::CanAccessVariables()
{
    if (lookAhead_)
        aheadDiffers_ = true;
    if (Block().smartRapidMode)
        return true;
    const bool answer = effectiveA_ != 0;
    if (lookAhead_ && openA_ == 0 && rowCount_ < 2)
        wait_ = true;
    else if (answer)
        appendBstop_ = true;
    return answer;
}

double CPmacParser::GetSkipX() { return static_cast<float>(State().machineX) * GetUnitFactor(); }
double CPmacParser::GetSkipY() { return static_cast<float>(State().machineY) * GetUnitFactor(); }

void CPmacParser::OnDprnt()
{
    // From the second row of the window on, output is dropped. The stamp ties the message to the
    // block being read, and GetBlockSource holds messages back until their block is reached.
    if (rowCount_ < 2) {
        CCncParser::OnDprnt();
        StampLastDprnt(counter_);
    }
}

int CPmacParser::SetCutterCompensation(int g)
{
    PmacMove& m = Block().move;
    const double kerf = State().process.Get().kerfWidth;
    m.compensated = g != 40;
    // The offset is half the kerf, with the side in its sign: a kerf of 0.008 gives -0.004 for G41
    // and 0.004 for G42. Later blocks inherit both the flag and the offset.
    m.offset = g == 41 ? kerf * -0.5 : g == 42 ? kerf * 0.5 : 0.0;
    return kOk;
}

int CPmacParser::SetStopMode(int g)
{
    if (g == 61)
        Block().exactStop = true;
    else if (g == 64)
        Block().exactStop = false;
    return kOk;
}

int CPmacParser::SetFeedrate()
{
    // Adding 0.5 before the cast rounds to whole inches per minute. The first test keeps the value
    // within the range of int; the second applies the limit after rounding. With a limit of 1000,
    // 1000.4 becomes 1000 and passes, while 1000.5 becomes 1001 and is refused. A limit of 0 means
    // none.
    const double f = Value('F') / GetUnitFactor() + 0.5;
    const int limit = Config().RapidSpeed;
    if (!std::isfinite(f) || f < 0 || (limit > 0 && f > limit + 1.0) || f > 2147483647.0)
        return kFeedrateLimit;
    const int feed = static_cast<int>(f);
    if (limit > 0 && feed > limit)
        return kFeedrateLimit;
    State().feedrate = feed;
    return kOk;
}

int CPmacParser::SelectProcess()
{
    const int status = CCncParser::SelectProcess();
    if (status == kOk) {
        // The pending step lets a ramped pierce selected next advance the block's counter, which
        // SetRampedPierce otherwise leaves alone.
        State().veValue += times_.processSelection;
        pendingCounterStep_ = true;
    }
    return status;
}

int CPmacParser::SetPierceProcess() { return AfterProcessChange(CCncParser::SetPierceProcess(), true); }

int CPmacParser::SetRampedPierce() { return AfterProcessChange(CCncParser::SetRampedPierce(), pendingCounterStep_); }

// Common end of both process changes. The block's counter runs 0, 1, 2, 3, 0 and picks the slot of
// the process library name, so it must step before SetLibraryName writes there. A failed change
// returns first and leaves the counter and the pending step as they were.
int CPmacParser::AfterProcessChange(int status, bool step)
{
    if (status != kOk)
        return status;
    PmacBlock& b = Block();
    if (step)
        b.counter = (b.counter + 1) % 4;
    pendingCounterStep_ = false;
    // Outside a chain the controller must have taken the new process before the block plans.
    if (effectiveA_ != 1)
        wait_ = true;
    SetLibraryName(CString());
    return kOk;
}

void CPmacParser::SetLibraryName(const CString& name)
{
    const size_t slot = static_cast<size_t>(Block().counter & 3);
    messages_[slot] = name;
    messageDone_[slot] = true;
}

void CPmacParser::SyncPositionFromMachine()
{
    CCncParser::SyncPositionFromMachine();
    PmacMove& m = Block().move;
    // The slot inherited its start from the end of the block before, which is not where the
    // machine stands after a skip move, so the position read back replaces it.
    m.start = {State().programX, State().programY};
}

int CPmacParser::OnG120()
{
    PmacBlock& b = Block();
    if (b.text.Length() > 242 || !b.text.Append("P339=0"))
        return kCommandTooLong;
    b.smartRapidMode = false;
    return kOk;
}

int CPmacParser::OnG121()
{
    // With smart rapids disabled in the settings the code is accepted without effect, except in
    // its S0 form, which switches the mode on regardless.
    if (!planner_.settings.smartRapidEnabled && !(Has('S') && Value('S') == 0))
        return kOk;
    PmacBlock& b = Block();
    if (b.text.Length() >= 243)
        return kCommandTooLong;
    if (Has('I')) {
        const double i = Value('I');
        if (!(i > 0 && i <= 1000))
            return kDataRange;
        planner_.leadInMs = static_cast<int>(i);
    }
    if (Has('D')) {
        const double d = Value('D');
        if (!(d > 0 && d <= 1000))
            return kDataRange;
        planner_.leadOutMs = static_cast<int>(d);
    }
    if (!b.text.Append("P339=1"))
        return kCommandTooLong;
    b.smartRapidMode = true;
    return kOk;
}

int CPmacParser::OnG123()
{
    // A value that is not finite becomes 0 and the rest is held between 0 and 10000, so the cast
    // to int cannot overflow.
    auto clamp = [](double v) { return std::isfinite(v) ? static_cast<int>(std::clamp(v, 0.0, 10000.0)) : 0; };
    PmacMove& m = Block().move;
    if (Has('A'))
        m.taOverride = clamp(Value('A'));
    if (Has('S'))
        m.tsOverride = clamp(Value('S'));
    // Under M124 the overrides become the move's blend times at once. Otherwise they are just
    // stored in the move, from which the following blocks inherit them.
    if (m124_) {
        m.ta = m.taOverride;
        m.ts = m.tsOverride;
    }
    return kOk;
}

int CPmacParser::OnG124()
{
    PmacBlock& b = Block();
    if (b.text.Length() > 240)
        return kCommandTooLong;
    b.move.trace = false;
    b.move.taOverride = b.move.tsOverride = 0;
    b.move.ta = planner_.settings.defaultTa;
    b.move.ts = planner_.settings.defaultTs;
    planner_.trace3 = false;
    return kOk;
}

int CPmacParser::OnG125()
{
    PmacMove& m = Block().move;
    m.trace = true;
    // The M124 state is kept twice, here and in the planner, and both copies must change together.
    m124_ = false;
    planner_.m124 = false;
    m.taOverride = m.tsOverride = 0;
    // The finite and size tests come before the rounding, which has no defined result for a value
    // outside the range of long. S3 sets trace3 and sub-mode 0, S1 and S2 set the sub-mode and
    // clear trace3, and other values clear both.
    const long sub = Has('S') && std::isfinite(Value('S')) && std::fabs(Value('S')) < 1e6 ? std::lround(Value('S')) : 0;
    planner_.trace3 = sub == 3;
    planner_.traceSubMode = sub == 1 || sub == 2 ? static_cast<int>(sub) : 0;
    return kOk;
}

// ---- moves ---------------------------------------------------------------------------------------

namespace {

int TravelStatus(const CConfigData& c, double x, double y)
{
    // A limit that is not a number is a damaged configuration: nothing is inside it.
    auto out = [](double v, float low, float high) {
        // A limit of exactly 0 means no limit on that side. The edge itself is already outside by
        // 0.001: with a maximum of 60, 59.9995 is refused and 59.998 passes. A coordinate that is
        // not a number fails the first test.
        return !(std::fabs(v) < kBeyondAnyTable) || !std::isfinite(low) || !std::isfinite(high) ||
               (high != 0 && v >= high - 0.001) || (low != 0 && v <= low + 0.001);
    };
    if (out(x, c.TravelMinX, c.TravelMaxX))
        return kXTravel;
    if (out(y, c.TravelMinY, c.TravelMaxY))
        return kYTravel;
    return kOk;
}

} // namespace

int CPmacParser::CheckTravelLimits(double x, double y) { return TravelStatus(Config(), x, y); }

// Checks the arc from the current machine position to the end point. Besides the end, an arc can
// leave the table only at one of the circle's four extremes, so the method finds which of them the
// arc passes and reports the first one out of limits.
int CPmacParser::CheckArcTravelLimits(double x, double y, double cx, double cy, double r, bool clockwise)
{
    // The configuration is looked up once for the end and the circle's four extremes.
    const CConfigData& c = Config();
    int status = TravelStatus(c, x, y);
    if (status != kOk)
        return status;
    r = std::fabs(r);
    // A circle reaching beyond any table is refused whichever part of it is cut: so flat an arc
    // has no sweep that can be measured.
    for (const double v : {cx - r, cx + r})
        if (!(std::fabs(v) < kBeyondAnyTable))
            return kXTravel;
    for (const double v : {cy - r, cy + r})
        if (!(std::fabs(v) < kBeyondAnyTable))
            return kYTravel;
    // The extremes in the order top, right, bottom, left.
    const int extreme[4] = {TravelStatus(c, cx, cy + r), TravelStatus(c, cx + r, cy), TravelStatus(c, cx, cy - r),
                            TravelStatus(c, cx - r, cy)};
    // If the whole circle fits, each arc on it fits too, and the angles need not be worked out.
    if (extreme[0] == kOk && extreme[1] == kOk && extreme[2] == kOk && extreme[3] == kOk)
        return kOk;
    const double sx = State().machineX, sy = State().machineY;
    const double as = Atan2(sy - cy, sx - cx);
    const double ae = Atan2(y - cy, x - cx);
    // Quadrants are numbered counter-clockwise from the positive X axis. Exactly 0 and 90 degrees
    // belong to 1, and exactly -90 degrees belongs to 4.
    auto quadrant = [](double a) {
        if (a >= 0 && a <= 1.5707963)
            return 1;
        if (a > 1.5707963)
            return 2;
        if (a < -1.5707963)
            return 3;
        return 4;
    };
    const int qs = quadrant(as), qe = quadrant(ae);
    if (qs == qe) {
        // Start and end in one quadrant mean either a short arc that passes no extreme or one that
        // goes nearly all the way round and passes all four. A clockwise arc goes the long way
        // when its end angle is the greater one; equal points are a full circle.
        const bool longWay = clockwise ? ae > as : as > ae;
        if ((Same(sx, x) && Same(sy, y)) || longWay) {
            for (int e : extreme)
                if (e != kOk)
                    return e;
        }
        return kOk;
    }
    // Walking clockwise: leaving 1 crosses the right extreme, 4 the bottom, 3 the left, 2 the top.
    int q = clockwise ? qs : qe;
    const int last = clockwise ? qe : qs;
    for (int guard = 0; guard < 4 && q != last; ++guard) {
        const int crossed = q == 1 ? 1 : q == 4 ? 2 : q == 3 ? 3 : 0;
        if (extreme[crossed] != kOk)
            return extreme[crossed];
        q = q == 1 ? 4 : q - 1;
    }
    return kOk;
}

int CPmacParser::CheckCutTime(const PmacMove& m)
{
    // The programmed path, before any kerf offset or split.
    const double minutes = CPmacPlanner::SpanLength(m, m.start, m.end, false) / std::max(1, State().feedrate);
    return minutes * 60000 < kLongestCutMs ? kOk : kDataRange;
}

int CPmacParser::MoveLinear(double x, double y)
{
    CNcModalState& s = State();
    PmacBlock& b = Block();
    // A move to the current position leaves the block without motion, so it is not planned and
    // opens no window.
    if (Same(x, s.machineX) && Same(y, s.machineY))
        return kOk;
    const int limits = CheckTravelLimits(x, y);
    if (limits != kOk)
        return limits;
    if (b.text.Length() > 230)
        return kCommandTooLong;
    b.motion = true;
    PmacMove& m = b.move;
    // After a corner-rounding arc the machine position is still the programmed corner, so the
    // start inherited from the arc's end is kept.
    if (!b.startAfterArc)
        m.start = {s.machineX, s.machineY};
    m.end = {x, y};
    m.junction = m.end;
    m.arc = false;
    m.smartRapid = false;
    m.radiusCommand = false;
    m.bigArc = false;
    m.rapid = s.groups[1] == 0;
    // Rapids run uncompensated, and the cleared flag is inherited by the blocks after them until
    // G41 or G42 sets it again. Their time is not checked, as no feed applies.
    if (m.rapid) {
        b.move.wrap = true;
        m.compensated = false;
    } else if (const int time = CheckCutTime(m); time != kOk) {
        return time;
    }
    // WriteMotion inserts the planned motion text here later. Words appended after this point,
    // such as the DWE0 of an exact stop, therefore end up behind the motion.
    b.motionPos = b.text.Length();
    if (Group(0) == 31) {
        // A skip move is driven by the controller alone: no planning, and the position is read back.
        if (!b.text.Insert(0, "BSTART") || !b.text.AppendInt("F", std::max(1, s.feedrate)) || !b.text.Append("G31") ||
            !b.text.AppendNumber('X', x, 4) || !b.text.AppendNumber('Y', y, 4) || !b.text.Append("DWE0M7==1DWE0BSTOP"))
            return kCommandTooLong;
        b.g31 = true;
        appendDwe0_ = false;
        // The controller's feed and blend are taken as unknown after the skip, so the next planned
        // move writes its F, TA and TS again. The chain ends too, because nothing can blend out of
        // a move whose end is not known yet.
        lastFeed_ = lastTa_ = lastTs_ = -1;
        chainHead_ = nullptr;
        resync_ = true;
        return lookAhead_ ? 0 : kOk;
    }
    appendDwe0_ = false;
    b.cornerRadius = CornerRadius();
    if (b.cornerRadius != 0)
        State().xform.Get().ScaleRadius(b.cornerRadius);
    b.planning = true;
    if (b.exactStop) {
        if (!b.text.Append("DWE0"))
            return kCommandTooLong;
        b.move.wrap = true;
    }
    // The two results differ for the reader: ReadAhead takes 0 as a move found, and kOk as a line
    // without one after which it reads on.
    return lookAhead_ ? 0 : kOk;
}

int CPmacParser::MoveArc(double x, double y, double cx, double cy, double radius, bool clockwise)
{
    CNcModalState& s = State();
    PmacBlock& b = Block();
    PmacMove& m = b.move;
    m.rapid = false;
    m.bigArc = false;
    const int limits = CheckArcTravelLimits(x, y, cx, cy, radius, clockwise);
    if (limits != kOk)
        return limits;
    const double kerf = s.process.Get().kerfWidth;
    // True when the offset path lies on the centre's side of the arc, as with G41 on a
    // counter-clockwise arc, where the offset shrinks the radius.
    const bool inside = m.compensated && ((m.offset < 0 && !clockwise) || (m.offset > 0 && clockwise));
    const double chord = Hypot(x - s.machineX, y - s.machineY);
    // The sweep is measured in the arc's own direction and brought to 0 up to a full turn: from
    // 350 to 10 degrees counter-clockwise, -340 becomes 20 degrees.
    double sweep = Atan2(y - cy, x - cx) - Atan2(s.machineY - cy, s.machineX - cx);
    if (clockwise)
        sweep = -sweep;
    if (sweep < 0)
        sweep += 2 * std::numbers::pi;
    // Two kinds of compensated arc are cut as a line: one on the inside with a radius below three
    // quarters of the kerf (0.014 with a kerf of 0.02, the bound being 0.015), and one of less
    // than half a turn whose chord is shorter than the kerf. The lower bound on the chord keeps a
    // full circle, whose ends coincide, out of the second case.
    if ((inside && radius < 0.75 * kerf) ||
        (m.compensated && chord > 0.0001 && chord < kerf && sweep < kPiSixFigures)) {
        // The flag changes the move's label in the listing. It is not among the values kept from a
        // line read ahead, so such a line is marked to be interpreted again.
        if (!lookAhead_)
            m.arcToLine = true;
        else
            aheadDiffers_ = true;
        return MoveLinear(x, y);
    }
    if (b.text.Length() > 220)
        return kCommandTooLong;
    b.motion = true;
    appendDwe0_ = false;
    if (!b.startAfterArc)
        m.start = {s.machineX, s.machineY};
    m.end = {x, y};
    m.junction = m.end;
    m.centre = {cx, cy};
    m.clockwise = clockwise;
    m.arc = true;
    m.smartRapid = false;
    m.radiusCommand = false;
    if (const int time = CheckCutTime(m); time != kOk)
        return time;
    b.motionPos = b.text.Length();
    b.cornerRadius = CornerRadius();
    if (b.cornerRadius != 0)
        State().xform.Get().ScaleRadius(b.cornerRadius);
    b.planning = true;
    if (b.exactStop) {
        if (!b.text.Append("DWE0"))
            return kCommandTooLong;
        m.wrap = true;
    }
    return lookAhead_ ? 0 : kOk;
}

// ---- M codes, pierce, dwell ----------------------------------------------------------------------

int CPmacParser::AppendMText(int m)
{
    PmacBlock& b = Block();
    if (b.text.Length() > 250)
        return kCommandTooLong;
    const bool smart = b.smartRapidMode;
    bool ok = true;
    if (m == 153)
        ok = b.text.Append("M99.053");
    else if (m == 135 || (m == 35 && smart))
        ok = b.text.Append("M35.1");
    else if ((m == 42 || m == 47) && BlockDelete() && !smart)
        ok = b.text.AppendInt("M", m - 1) && b.text.Append(".9");
    else if (m == 151)
        ok = b.text.Append("M51.1");
    else
        ok = b.text.AppendInt("M", m);
    if (!ok)
        return kCommandTooLong;
    b.move.wrap = true;
    if (m != 48 && m != 49)
        appendDwe0_ = false;
    // These codes make the planned move end in a stop. The flag is cleared when a line is read
    // outside look-ahead, so one of these codes on a line read ahead makes the window's moves stop
    // as well.
    if (m == 0 || m == 1 || m == 37 || (m >= 41 && m <= 47) || m == 50 || (m >= 90 && m <= 93) || m == 151 ||
        ((m == 35 || m == 135) && !smart))
        stopAfter_ = true;
    return kOk;
}

// Takes P from its text when that starts with an integer and otherwise from its number. Parsing
// ends at the first character that is no digit, so "12.7" gives 12. Without P the fallback stands.
int CPmacParser::PInteger(long fallback, long& value) const
{
    value = fallback;
    if (!HasP())
        return kOk;
    const std::string& text = PText();
    if (!text.empty()) {
        long v = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        if (r.ec == std::errc()) {
            value = v;
            return kOk;
        }
    }
    const double p = PNumber();
    if (!std::isfinite(p) || std::fabs(p) > 2e9)
        return kDataRange;
    value = static_cast<long>(p);
    return kOk;
}

int CPmacParser::AppendPWord(int, double scale, long fallback, long low, long high)
{
    long p = 0;
    int status = PInteger(fallback, p);
    if (status != kOk)
        return status;
    // Only a programmed P is converted, with the fraction dropped: P100 with a scale of 25.4 gives
    // 3. The fallback is already in the controller's unit, and the range applies to the converted
    // value.
    if (HasP() && scale != 1.0)
        p = static_cast<long>(static_cast<double>(p) / scale);
    if (p < low || p > high)
        return kDataRange;
    PmacBlock& b = Block();
    if (b.text.Length() > 248 || !b.text.AppendInt("P", p))
        return kCommandTooLong;
    return kOk;
}

int CPmacParser::DoMCode(int m)
{
    PmacBlock& b = Block();
    CNcModalState& s = State();
    PmacMove& mv = b.move;
    const int defaultTime = times_.defaultMCode;
    const bool smart = b.smartRapidMode;
    // For codes that just go out as text: they cost the default time and leave their number as the
    // block's marker, which ReadAhead uses to decide whether the following moves must stop.
    auto plain = [&](int marker) {
        const int st = AppendMText(m);
        if (st != kOk)
            return st;
        s.veValue += defaultTime;
        b.codeMarker = marker;
        return kOk;
    };
    switch (m) {
    case 0:
    case 37:
        mv.flags &= ~(kPiercePreparation | kAssistGasOn | kShutterOpen);
        return plain(m);
    case 1:
    case 36:
    case 48:
    case 49:
    case 53:
    case 54:
    case 71:
    case 72:
    case 77:
    case 78:
    case 79:
    case 153:
    case 176:
    case 177:
    case 178:
    case 179:
    case 73:
    case 74:
    case 75:
    case 76:
    case 172:
    case 173:
    case 174:
    case 175:
        return plain(m);
    case 2:
    case 30: {
        if (b.text.Length() > 245)
            return kCommandTooLong;
        bool ok = true;
        // Pending DPRNT output puts a dwell in front of the end code. In a batch the text has two
        // lines, so M02 leaves with the next TranslateBlock call. The base class is given 30 for
        // both codes.
        if (GetDprntCount() > 0)
            ok = b.text.Append("DWE750 ");
        const bool batch = GetProgramList() && GetProgramList()->GetStartMode() != 0;
        ok = ok && (batch ? b.text.Append("M50\rM02") : b.text.AppendInt("M", m));
        if (!ok)
            return kCommandTooLong;
        s.veValue += defaultTime;
        programEnd_ = true;
        return CCncParser::DoMCode(30);
    }
    case 35:
        // M35 falls through to M135: it drops the assist gas and the pierce preparation, while
        // M135 drops just the latter. In smart rapid mode neither touches the flags.
        if (!smart)
            mv.flags &= ~kAssistGasOn;
        [[fallthrough]];
    case 135:
        if (!smart)
            mv.flags &= ~kPiercePreparation;
        return plain(m);
    case 38: {
        const int st = plain(38);
        return st != kOk ? st : AppendPWord(m, 1.0, 0, 0, 120000);
    }
    case 41: {
        const int head = mv.flags & kHeadStateMask;
        // The lowering time depends on where the head was, so it is read before the flags are
        // cleared. A head already down costs nothing.
        s.veValue += head == 1 ? times_.zDownFromPartial : head == 2 ? times_.zDownFromFull : 0;
        mv.flags &= ~(kHeadStateMask | kPiercePreparation);
        const int st = AppendMText(m);
        if (st != kOk)
            return st;
        b.codeMarker = 41;
        return AppendPWord(m, GetUnitFactor(), 0, 0, 9900);
    }
    case 42:
    case 47: {
        // In smart rapid mode a head lift marked with block delete is left out altogether while
        // the block delete switch is on, with no text, time or change of head state.
        if (smart && BlockDelete() && IsBlockDeleteOn())
            return kOk;
        const int head = mv.flags & kHeadStateMask;
        if (m == 42) {
            if (head != 2)
                s.veValue += times_.zUpFull;
            // M42 leaves the head fully up (2) with gas off and shutter closed; M47 leaves it
            // partly up (1) and keeps the shutter bit. Time is charged only when the head state
            // differs for M42, or when the head was down for M47.
            mv.flags = (mv.flags & ~(kHeadStateMask | kPiercePreparation | kAssistGasOn | kShutterOpen)) | 2;
        } else {
            if (head == 0)
                s.veValue += times_.zUpPartial;
            mv.flags = (mv.flags & ~(kHeadStateMask | kPiercePreparation | kAssistGasOn)) | 1;
        }
        const int st = AppendMText(m);
        if (st != kOk)
            return st;
        b.codeMarker = m;
        return m == 47 ? AppendPWord(m, GetUnitFactor(), 500, 0, 99000) : kOk;
    }
    case 43:
    case 44: {
        const int st = AppendMText(m);
        if (st != kOk)
            return st;
        b.codeMarker = m;
        lowerPallet_ = m == 43;
        return kOk;
    }
    case 45:
        s.processFlag2 = true;
        return plain(45);
    case 67:
        s.processFlag3 = true;
        return plain(67);
    case 50: {
        // A pallet change is refused after M43, until M44 clears the flag, and in a batch.
        // Otherwise palletWait_ stops the look-ahead here and makes Emit return kWaiting with the
        // last waiting block.
        if (lowerPallet_)
            return kPalletsLowerPallet;
        if (GetProgramList() && GetProgramList()->GetStartMode() != 0)
            return kPalletsInBatch;
        const int st = AppendMText(m);
        if (st != kOk)
            return st;
        if (!b.text.Append("M7==1DWE0"))
            return kCommandTooLong;
        palletWait_ = true;
        b.codeMarker = 50;
        return kOk;
    }
    case 51: {
        const int st = plain(51);
        return st != kOk ? st : AppendPWord(m, 1.0, 0, 0, 10000);
    }
    case 55: {
        const int st = plain(55);
        return st != kOk ? st : AppendPWord(m, 1.0, 200, 10, 30000);
    }
    case 86:
        if (!b.text.Append("M7==1DWE0"))
            return kCommandTooLong;
        appendDwe0_ = false;
        palletWait_ = true;
        return kOk;
    case 87:
        SetVariable(952, GetMachineX(false, false), false, true);
        SetVariable(953, GetMachineY(false, false), false, true);
        return kOk;
    case 88:
        // On kWaiting the line's slot is given back and the whole line is interpreted again later,
        // so the check comes before a variable is written.
        if (!CanAccessVariables())
            return kWaiting;
        SetVariable(950, mv.end.x, false, true);
        SetVariable(951, mv.end.y, false, true);
        return kOk;
    case 89:
        if (!CanAccessVariables())
            return kWaiting;
        SetVariable(955, Has('A') ? Value('A') / GetUnitFactor() : 0.0, false, true);
        return kOk;
    case 90:
    case 91: {
        const int st = AppendMText(m);
        if (st == kOk)
            s.veValue += times_.m90;
        return st;
    }
    case 92:
    case 93: {
        const int st = AppendMText(m);
        if (st != kOk)
            return st;
        s.veValue += times_.m92;
        b.codeMarker = m;
        return kOk;
    }
    case 124:
        mv.ta = planner_.settings.defaultTa;
        mv.ts = planner_.settings.defaultTs;
        m124_ = true;
        planner_.m124 = true;
        s.veValue += defaultTime;
        return kOk;
    case 125:
        if (Has('J') && Value('J') > 0 && Value('J') < 1e9) {
            planner_.dynamics.cuttingJerk = static_cast<int>(Value('J'));
        } else {
            // Without a usable J the configured value returns. It is read into a local copy,
            // because loading straight into the planner would also undo the acceleration override
            // set by Rewind.
            PmacDynamics configured;
            LoadMachineDynamics(Config(), configured);
            planner_.dynamics.cuttingJerk = configured.cuttingJerk;
        }
        return kOk;
    case 130:
    case 131:
        if (b.text.Length() > 250 || !b.text.Append(m == 130 ? "M99.030" : "M99.031"))
            return kCommandTooLong;
        b.move.wrap = true;
        appendDwe0_ = false;
        b.codeMarker = m;
        s.veValue += defaultTime;
        return kOk;
    case 151: {
        const int st = AppendMText(m);
        if (st != kOk)
            return st;
        s.veValue += times_.m151;
        b.codeMarker = 151;
        return kOk;
    }
    case 210:
        if (!CanAccessVariables())
            return kWaiting;
        return HasP() ? kOk : kSyntax;
    case 211:
        return CanAccessVariables() ? kOk : kWaiting;
    case 220:
        if (!listing_)
            OpenListing();
        return kOk;
    default:
        return kInvalidMCode;
    }
}

int CPmacParser::DoPierce(bool withPierce)
{
    if (!IsProcessSelected())
        return kPierceBeforeProcess;
    PmacBlock& b = Block();
    if (!b.smartRapidMode && !CanAccessVariables())
        return kWaiting;
    const CConfigData& c = Config();
    CNcModalState& s = State();
    int t = 0;
    if (Has('T') && !TruncateToInt(Value('T'), t))
        return kDataRange;
    const bool microWeldValues = s.process.Get().microWeld != 0;
    // The micro-weld process and T6 must go together. With G84 both directions are checked;
    // without a pierce just T6 is, against the option and the process values.
    if (withPierce || t == 6) {
        if (t == 6 && !c.MicroWeld)
            return kMicroWeldOption;
        if (microWeldValues && t != 6)
            return kMicroWeldNotT6;
        if (t == 6 && !microWeldValues)
            return kMicroWeldParams;
    }
    if (withPierce) {
        if ((t == 2 || t == 5) && !c.RapidPierce)
            return kRapidPierceOption;
        if (t == 4 && s.process.Get().pierceType == 0)
            return kNoPierceT4;
    }
    const int status = CCncParser::DoPierce(withPierce);
    if (status != kOk)
        return status;
    PmacPierce pierce;
    pierce.g84 = withPierce;
    pierce.t = t;
    pierce.microWeld = t == 6;
    pierce.beamSizeHead = c.Raruze != 0;
    pierce.smartRapidMode = b.smartRapidMode;
    s.veValue += PierceTimeMs(s.process.Get(), pierce, c, times_, b.move.flags, lastGas_);
    const size_t slot = static_cast<size_t>(b.counter & 3);
    if (!messageDone_[slot] && (!lookAhead_ || rowCount_ <= 1)) {
        if (!messages_[slot].IsEmpty()) {
            const int load = LoadProcessLibrary(messages_[slot]);
            if (load != kOk)
                return load;
            const int check = s.process.Get().CheckRanges();
            if (check != kOk)
                return check;
        }
        messageDone_[slot] = true;
    }
    pendingCounterStep_ = true;
    b.move.wrap = true;
    if (!b.smartRapidMode)
        appendDwe0_ = false;
    if (b.text.Length() > 240)
        return kCommandTooLong;
    // The order of the cases matters: a call without pierce and T3 both give G85 before the other
    // T values are looked at. A T value outside 1 to 6 gives plain G84.
    const char* word = !withPierce || t == 3 ? "G85"
                       : t == 6              ? "G84T6"
                       : t == 1              ? "G84T1"
                       : t == 2              ? "G84T2"
                       : t == 4              ? "G84T4"
                       : t == 5              ? "G84T5"
                                             : "G84";
    if (!b.text.Append(word))
        return kCommandTooLong;
    stopAfter_ = true;
    return kOk;
}

// G4 dwells for P milliseconds and G9 asks for an exact stop, written as a dwell of 0. A G9 read
// ahead writes no text and only records that the moves in the window must stop.
int CPmacParser::DoDwellOrExactStop(int g)
{
    PmacBlock& b = Block();
    if (b.text.Length() > 245)
        return kCommandTooLong;
    long dwell = 0;
    if (g == 4) {
        const int status = PInteger(0, dwell);
        if (status != kOk)
            return status;
        if (dwell < 0)
            return kDataRange;
    } else if (!lookAhead_) {
        g09_ = true;
    }
    if (g == 9 && lookAhead_)
        stopFollowing_ = true;
    else if (!b.text.AppendInt("DWE", dwell))
        return kCommandTooLong;
    // While reading ahead, a dwell on a line that has no move yet lies between the window's
    // earlier moves and the next one, so they must stop. Once the line has moved, the dwell comes
    // after that move.
    if (!lookAhead_ || !b.motion)
        stopAfter_ = true;
    State().veValue += static_cast<double>(dwell);
    appendDwe0_ = false;
    b.move.wrap = true;
    return kOk;
}

// ---- reset ---------------------------------------------------------------------------------------

void CPmacParser::ResetModal()
{
    CCncParser::ResetModal();
    // The base reset comes first: blocks and interpreter states share the slot number, so the
    // write slot is taken from the state the base has selected.
    write_ = GetStateIndex();
    emit_ = 0;
    counter_ = 0;
    pendingOffset_ = 0;
    effectiveA_ = 1;
    forcedA_ = false;
    m124_ = false;
    planner_.m124 = false;
    planner_.trace3 = false;
    planner_.traceSubMode = 0;
    PmacBlock& b = Block();
    b.counter = 0;
    b.exactStop = false;
    b.smartRapidMode = false;
    b.move.trace = true;
    b.move.ta = planner_.settings.defaultTa;
    b.move.ts = planner_.settings.defaultTs;
    b.move.taOverride = b.move.tsOverride = 0;
    b.move.compensated = false;
    b.move.offset = 0;
    b.move.flags = 2;
    planner_.leadOutMs = 15;
    planner_.leadInMs = 0;
    rowCount_ = 0;
    chainHead_ = nullptr;
    lookAhead_ = false;
    ahead_.read = ahead_.ready = false;
    smartRapidPending_ = false;
    times_ = PmacTimeTable{};
}

bool CPmacParser::Rewind()
{
    aheadErrorProgram_ = nullptr;
    aheadErrorLine_ = 0;
    // The dynamics are reloaded here, which drops a cutting jerk set by M125 in an earlier run.
    // The acceleration override is given in g and must be applied after the reload. The shortest
    // blend is kept at 1 ms or more.
    LoadMachineDynamics(Config(), planner_.dynamics);
    if (rapidAccelOverrideG_ > 0)
        planner_.dynamics.maxAccel = rapidAccelOverrideG_ * kGravityInPerSec2;
    planner_.dynamics.minBlendMs = std::max(planner_.dynamics.minBlendMs, 1);
    times_ = PmacTimeTable{};
    if (!CCncParser::Rewind())
        return false;
    write_ = GetStateIndex();
    palletWait_ = false;
    resync_ = false;
    PmacBlock& b = Block();
    b.move.compensated = false;
    b.move.offset = 0;
    // Equal indexes mean that no block waits to be handed out.
    emit_ = write_;
    pendingOffset_ = 0;
    if (b.smartRapidMode) {
        b.smartRapidMode = false;
        planner_.leadOutMs = 15;
        planner_.leadInMs = 0;
    }
    b.move.trace = true;
    b.move.ta = planner_.settings.defaultTa;
    b.move.ts = planner_.settings.defaultTs;
    b.move.taOverride = b.move.tsOverride = 0;
    b.text.Clear();
    rowCount_ = 0;
    lookAhead_ = false;
    stopFollowing_ = stopAfter_ = wait_ = false;
    programEnd_ = false;
    started_ = false;
    chainHead_ = nullptr;
    // No feed or blend has the value -1, so the first planned move of the run writes them all.
    lastFeed_ = lastTa_ = lastTs_ = -1;
    moving_ = false;
    lastGas_ = -1;
    lowerPallet_ = false;
    pendingCounterStep_ = false;
    smartRapidPending_ = false;
    // A run begun without a reset does not take over a line the last run read ahead.
    ahead_.read = ahead_.ready = false;
    dprntTaken_ = 0;
    CloseListing();
    for (size_t i = 0; i < messages_.size(); ++i) {
        messages_[i].Empty();
        messageDone_[i] = true;
    }
    return true;
}

// ---- the translation step ------------------------------------------------------------------------

int CPmacParser::TranslateBlock(CPmacText& out, int a, int b)
{
    out.Clear();
    // Each call counts as a step, so a program that loops without end finishes with kBlockLimit.
    if (CountRunStep() != kOk)
        return kBlockLimit;
    // 1. the further lines of the block handed out last
    if (!lookAhead_ && b == 0 && pendingOffset_ > 0) {
        const PmacBlock& e = blocks_[static_cast<size_t>(emit_)];
        int next = 0;
        const std::string_view line = LineAt(e.text.View(), pendingOffset_, next);
        pendingOffset_ = next;
        out.Append(line);
        if (listing_ && listingMode_ != 1)
            ListBlock(e, line);
        // A flag that arrives with a leftover text line is meant for the next program line, so it
        // is kept until one is translated.
        if (a != 0)
            forcedA_ = true;
        return kOk;
    }
    // 2. planned blocks still waiting
    if (!lookAhead_ && emit_ != write_)
        return Emit(out);
    // 3.
    if (listing_ && programEnd_)
        CloseListing();
    if (IsEndOfProgram())
        return kEndOfProgram;
    // 4. the start of a run
    if (!started_) {
        started_ = true;
        // Begun with the flag at 0, the run first hands out the controller's set-up text and asks
        // the caller to wait; the first program line follows with the next call. Begun with the
        // flag set, it skips this text and takes the start position from the machine.
        if (a == 0) {
            const PmacSettings& st = planner_.settings;
            bool ok = out.Append("BSTART ABS(X,Y,R) ") && out.AppendInt("TA", 258) && out.AppendInt("TS", 23) &&
                      out.Append(" P339=0 ") && out.AppendInt("CALL", 6) && out.AppendInt("A", st.traceTa) &&
                      out.AppendInt("S", st.traceTs) && out.Append(" M99.031 ") && out.AppendInt("M", 25) &&
                      out.Append("=0 ") && out.AppendInt("CALL", 2) && out.Append(" BSTOP");
            const int mode = GetProgramList() ? GetProgramList()->GetStartMode() : 0;
            if (mode == 1 || mode == 4)
                ok = ok && out.AppendInt("\rM25==", kNoneCounter) && out.Append("M50");
            (void)ok;
            ClearDprntQueue();
            dprntTaken_ = 0;
            return kWaiting;
        }
        resync_ = true;
    }
    if (forcedA_) {
        a = 1;
        forcedA_ = false;
    }
    effectiveA_ = a;
    interpreterWaits_ = false;
    const int status = TranslateLine(a);
    if (interpreterWaits_) {
        // 9. the line runs again once the controller's buffer is empty
        out.Append("BSTARTCALL2");
        return kWaiting;
    }
    // A block that must be waited for is still handed out: the text is valid with kWaiting, and
    // the caller must let it finish before the next call.
    if ((status == kOk || status == kWaiting) && emit_ != write_) {
        const int emitted = Emit(out);
        return status == kWaiting ? kWaiting : emitted;
    }
    return status;
}

int CPmacParser::Emit(CPmacText& out)
{
    emit_ = (emit_ + 1) % kRingSize;
    PmacBlock& e = blocks_[static_cast<size_t>(emit_)];
    CNcModalState& s = StateAt(emit_);
    // The motion time goes to the state of the block being handed out, which may lie several slots
    // behind the one being written.
    if (e.motion && !e.g31)
        s.veValue += planner_.BlockTimeMs(e.move, moving_);
    int next = 0;
    const std::string_view line = LineAt(e.text.View(), 0, next);
    pendingOffset_ = next;
    out.Append(line);
    if (listing_) {
        if (listingMode_ != 1)
            ListBlock(e, line);
        if (listingMode_ != 0 && e.motion && !e.g31) {
            listingLine_.clear();
            AppendPmacTimingLines(planner_, e.move, listingLine_);
            std::fwrite(listingLine_.data(), 1, listingLine_.size(), listing_);
        }
    }
    OnBlockEmitted(emit_);
    // Earlier blocks of the same window leave with kOk. Just the last one carries the wait for the
    // pallet change.
    if (emit_ == write_ && palletWait_) {
        palletWait_ = false;
        return kWaiting;
    }
    return kOk;
}

// Opens the next block. The counter grows by one a block and its slot is the counter modulo the
// ring size; a full ring is detected before the counter changes. The new block inherits from the
// slot before, so write_ must move on after the copy.
int CPmacParser::TakeSlot()
{
    const int next = (counter_ + 1) % kRingSize;
    // The window's first block is not handed out yet: its slot is the one the ring cannot take.
    if (lookAhead_ && next == (emit_ + 1) % kRingSize)
        return kLookAheadError;
    ++counter_;
    PmacBlock& b = blocks_[static_cast<size_t>(next)];
    InheritBlock(blocks_[static_cast<size_t>(write_)], b);
    b.text.Clear();
    AdvanceState(next);
    write_ = next;
    State().veValue = 0;
    OnSlotTaken(next);
    return kOk;
}

void CPmacParser::InheritBlock(const PmacBlock& before, PmacBlock& b)
{
    // Both assignments copy the base part alone. The text and the planner's own results of the
    // slot's former block stay behind; clearing pieces and smartRapid below keeps those old
    // results from being read.
    static_cast<PmacBlockFields&>(b) = before;
    static_cast<PmacMoveCarried&>(b.move) = before.move;
    b.move.extraLength = 0;
    b.move.wrap = false;
    b.move.arcToLine = false;
    b.move.previous = nullptr;
    b.move.stopTa = b.move.stopTs = 0;
    b.move.arcKerfCorner = false;
    b.move.radiusCommand = false;
    b.move.bigArc = false;
    b.move.smartRapid = false;
    b.move.pieces = 0;
    // After a rounding arc the next move starts where the arc ends.
    b.startAfterArc = before.move.radiusCommand;
    b.move.start = before.move.end;
    b.planning = false;
    b.motion = false;
    b.g31 = false;
    b.codeMarker = -1;
    b.cornerRadius = 0;
}

// True for a line that does nothing beyond its move and modal codes, so that its recorded result
// can stand in for a second reading.
bool CPmacParser::IsPlainMoveLine() const
{
    if (!LineReadsAlike() || Kind() != kStmtBlock || BlockDelete() || Has('M') || HasDprnt() || PartEnd() ||
        CornerRadius() != 0)
        return false;
    // Motion (1), plane (2), distance (3) and feed mode (5) change only the modal state; every
    // other group is absent (-1), so the codes' common bits keep the sign.
    int absent = Group(0) & Group(4);
    for (int g = 6; g < kGroupCount; ++g)
        absent &= Group(g);
    // An absent group is -1, which leaves the other value unchanged under the bitwise and. One
    // code present, say 31 in group 0, makes the result 31 and the line is refused.
    return absent < 0;
}

// Decides whether the line just read ahead may be taken over later without interpreting it again,
// and records its result if so. The text must still end at the counter word, since TakeAheadLine
// reuses it. The comparisons mirror the fields of SaveRestore: a new field that a line can change
// belongs there, in Restore and here.
void CPmacParser::KeepAheadLine(int64_t linesBefore, int header, bool resynced)
{
    const PmacBlock& b = Block();
    const RestorePoint& r = restore_[0];
    const PmacBlock& before = blocks_[static_cast<size_t>(rows_[0].slot)];
    // Only the first line read after the window's first block, and only what the restore point
    // brings back unchanged by it: the line changed nothing but its own slot and state.
    ahead_.read = rowCount_ == 1 && r.saved && rows_[0].counter == r.counter && counter_ == r.counter + 1 &&
                  !resynced && !aheadDiffers_ && b.planning && !b.g31 && !b.startAfterArc && !b.exactStop &&
                  b.cornerRadius == 0 && b.text.Length() == header && IsPlainMoveLine() && JournalMark() == r.journal &&
                  FlowMarkHolds(r.flow) && programEnd_ == r.own.programEnd && palletWait_ == r.own.palletWait &&
                  lowerPallet_ == r.own.lowerPallet && m124_ == r.own.m124 && planner_.trace3 == r.own.trace3 &&
                  pendingCounterStep_ == r.own.pendingCounterStep && planner_.leadInMs == r.own.leadInMs &&
                  planner_.leadOutMs == r.own.leadOutMs && planner_.dynamics.cuttingJerk == r.own.cuttingJerk &&
                  lastGas_ == r.own.lastGas && messageDone_ == r.own.messageDone &&
                  planner_.traceSubMode == r.traceSubMode;
    if (!ahead_.read)
        return;
    ahead_.counter = counter_;
    ahead_.blockCounter = GetBlockCounter();
    // The count is charged again when the line is taken over, so the block limit is reached at the
    // same point as with a second reading. The compensation of the block before is kept because
    // the line's move depended on it.
    ahead_.lines = GetLinesExecuted() - linesBefore;
    ahead_.beforeCompensated = before.move.compensated;
    ahead_.beforeOffset = before.move.offset;
    const PmacMove& m = b.move;
    ahead_.start = m.start;
    ahead_.end = m.end;
    ahead_.junction = m.junction;
    ahead_.centre = m.centre;
    ahead_.feed = m.feed;
    ahead_.rapid = m.rapid;
    ahead_.arc = m.arc;
    ahead_.clockwise = m.clockwise;
    ahead_.wrap = m.wrap;
    ahead_.compensated = m.compensated;
    ahead_.motionPos = b.motionPos;
}

// Puts the kept line into its slot as a second reading would. All refusals come before the first
// change, so on false the caller can simply interpret the line.
bool CPmacParser::TakeAheadLine()
{
    const PmacBlock& before = blocks_[static_cast<size_t>(write_)];
    // What the line read of the block before is as it was; a block limit that the line's second
    // reading would reach is left to that reading.
    if (counter_ + 1 != ahead_.counter || resync_ || before.move.compensated != ahead_.beforeCompensated ||
        before.move.offset != ahead_.beforeOffset || before.exactStop || before.move.radiusCommand ||
        GetLinesExecuted() + ahead_.lines > GetBlockLimit())
        return false;
    for (int64_t i = 0; i < ahead_.lines; ++i)
        CountRunStep();
    ++counter_;
    const int next = counter_ % kRingSize;
    PmacBlock& b = blocks_[static_cast<size_t>(next)];
    // The slot's text is still the counter word the line began with: planning wrote only the
    // block before's.
    InheritBlock(before, b);
    // What the line's move wrote over what it took.
    const AheadLine& k = ahead_;
    PmacMove& m = b.move;
    m.start = k.start;
    m.end = k.end;
    m.junction = k.junction;
    m.rapid = k.rapid;
    m.arc = k.arc;
    m.smartRapid = false;
    m.radiusCommand = false;
    m.bigArc = false;
    m.wrap = k.wrap;
    m.feed = k.feed;
    // A rapid clears the compensation flag. For a cut the inherited flag is right, as it was just
    // compared with the one the line was read under.
    if (k.rapid)
        m.compensated = k.compensated;
    if (k.arc) {
        m.centre = k.centre;
        m.clockwise = k.clockwise;
    }
    b.motion = true;
    b.planning = true;
    b.motionPos = k.motionPos;
    write_ = next;
    // The interpreter state that the first reading left in this slot is still there and is
    // selected again instead of being rebuilt.
    SelectState(next);
    SetBlockCounter(ahead_.blockCounter);
    appendDwe0_ = false;
    appendBstop_ = false;
    return true;
}

// Reads one line into a new slot. Outside look-ahead it starts a fresh block and plans its move,
// if there is one. During look-ahead it returns 0 as soon as a move is read and leaves the
// planning to the window that called it.
int CPmacParser::TranslateLine(int a)
{
    if (!lookAhead_) {
        emit_ = write_;
        openA_ = a;
        g09_ = false;
        stopAfter_ = false;
        wait_ = false;
    }
    const bool kept = ahead_.ready;
    // The kept line is good for the very next line alone, whether it is used or not.
    ahead_.ready = false;
    int status = kOk;
    int header = 0;
    if (kept && !lookAhead_ && TakeAheadLine()) {
        header = Block().motionPos;
    } else {
        status = TakeSlot();
        if (status != kOk)
            return status;
        const bool resynced = resync_;
        // The flag is cleared and the position read after the slot is taken, so the new block gets
        // the machine's position as its start.
        if (resync_) {
            resync_ = false;
            SyncPositionFromMachine();
        }
        PmacBlock& b = Block();
        AppendCounterWord(b.text, counter_);
        header = b.text.Length();
        appendDwe0_ = true;
        appendBstop_ = false;
        aheadDiffers_ = false;
        const int64_t linesBefore = GetLinesExecuted();
        status = Step();
        PmacBlock& moved = Block();
        // The feed is taken after the line has run, so an F word on the same line already applies
        // to its move.
        moved.move.feed = State().feedrate;
        // The interpreter goes on past a move's 0; a move read ahead ends the line here.
        if (lookAhead_ && (status == 0 || status == kOk) && moved.motion) {
            KeepAheadLine(linesBefore, header, resynced);
            return 0;
        }
    }
    PmacBlock& after = Block();
    if (status == kOk || status == 0) {
        // A skip move has written its whole text. Nothing more may be read until the controller
        // reports where it stopped.
        if (resync_)
            return kWaiting;
        if (palletWait_)
            return kOk;
        after.move.previous = nullptr;
        after.move.stopTa = after.move.stopTs = 0;
        // A line that produced no words still needs a text for its counter: block 17 becomes
        // CALL1P17 instead of the bare counter word.
        if (after.text.Length() == header && !after.motion) {
            after.text.Clear();
            after.text.AppendInt("CALL", 1);
            after.text.AppendInt("P", counter_);
        } else if (appendDwe0_) {
            if (after.text.Length() > 250 || !after.text.Append("DWE0"))
                return kCommandTooLong;
        }
        if (appendBstop_ && !after.text.Append("BSTOP"))
            return kCommandTooLong;
        if (after.planning && !lookAhead_)
            return PlanWithLookAhead();
        // Planned moves were wrapped by WriteMotion, so this one covers blocks that have words but
        // no planned move.
        if (after.move.wrap && !WrapText(after))
            return kCommandTooLong;
        return kOk;
    }
    if (status == kWaiting) {
        // Read ahead, the line is simply interpreted again after the restore.
        if (lookAhead_)
            return kWaiting;
        // The slot and its number are given back, so the second reading of the line gets the same
        // counter and the numbering has no gap.
        interpreterWaits_ = true;
        --counter_;
        write_ = emit_ = counter_ % kRingSize;
        SelectState(write_);
        return kWaiting;
    }
    return status;
}

bool CPmacParser::WrapText(PmacBlock& b)
{
    // The two words add 11 characters, so the longest wrapped text has 254. Inserting BSTART
    // shifts the whole text, so motionPos is no longer valid afterwards.
    if (b.text.Length() > 243)
        return false;
    return b.text.Insert(0, "BSTART") && b.text.Append("BSTOP");
}

// ---- look-ahead ----------------------------------------------------------------------------------

void CPmacParser::SaveRestore(int row)
{
    // Taken after a row's block and before the next line is read. The interpreter's own changes
    // are not copied; the mark notes the place in the journal to which they can be undone.
    RestorePoint& r = restore_[static_cast<size_t>(row)];
    r.counter = counter_;
    r.journal = JournalMark();
    SaveFlowMark(r.flow);
    r.traceSubMode = planner_.traceSubMode;
    r.own = {programEnd_,
             palletWait_,
             lowerPallet_,
             m124_,
             planner_.trace3,
             pendingCounterStep_,
             planner_.leadInMs,
             planner_.leadOutMs,
             planner_.dynamics.cuttingJerk,
             lastGas_,
             messageDone_};
    r.saved = true;
}

void CPmacParser::Restore(int row)
{
    const RestorePoint& r = restore_[static_cast<size_t>(row)];
    // The slots after the restored one keep their contents. They are refilled when TakeSlot or
    // TakeAheadLine reaches them again.
    counter_ = r.counter;
    write_ = counter_ % kRingSize;
    SelectState(write_);
    RestoreFlowMark(r.flow);
    RollBack(r.journal);
    programEnd_ = r.own.programEnd;
    palletWait_ = r.own.palletWait;
    lowerPallet_ = r.own.lowerPallet;
    m124_ = planner_.m124 = r.own.m124;
    planner_.trace3 = r.own.trace3;
    planner_.traceSubMode = r.traceSubMode;
    pendingCounterStep_ = r.own.pendingCounterStep;
    planner_.leadInMs = r.own.leadInMs;
    planner_.leadOutMs = r.own.leadOutMs;
    planner_.dynamics.cuttingJerk = r.own.cuttingJerk;
    lastGas_ = r.own.lastGas;
    messageDone_ = r.own.messageDone;
}

// Reads lines until one moves. The restore point is saved first, for the row that is last at this
// time. A result of kOk with moved false means that the program ended or a pallet change waits.
// The journal starts with the first call of a window and covers the later ones.
int CPmacParser::ReadAhead(bool& moved)
{
    moved = false;
    if (!lookAhead_) {
        lookAhead_ = true;
        StartJournal();
    }
    SaveRestore(rowCount_ - 1);
    while (true) {
        if (CountRunStep() != kOk)
            return kBlockLimit;
        const int status = TranslateLine(1);
        if (status == 0) {
            moved = true;
            return kOk;
        }
        if (status == kEndOfProgram)
            return kOk;
        if (status != kOk) {
            // The line read ahead failed: the run stops at it, not at the move being planned.
            if (status != kWaiting) {
                const CNcModalState& s = State();
                const CNcCallFrame& frame = s.frames[static_cast<size_t>(s.callDepth)];
                aheadErrorProgram_ = frame.program;
                aheadErrorLine_ = frame.line;
            }
            return status;
        }
        const PmacBlock& b = Block();
        const int marker = b.codeMarker;
        const int g0 = Group(0);
        // M0, M1, M42, M46, M47, G4, G9 or exact stop mode between two moves forbids blending
        // across them.
        if (marker == 0 || marker == 1 || marker == 42 || marker == 46 || marker == 47 || g0 == 4 || g0 == 9 ||
            b.exactStop)
            stopFollowing_ = true;
        if (IsEndOfProgram() || palletWait_)
            return kOk;
    }
}

bool CPmacParser::StopsAtEnd() const { return programEnd_ || IsEndOfProgram() || palletWait_; }

void CPmacParser::ShiftWindow()
{
    // The rows move down with their restore points; the blocks stay in their ring slots, so
    // pointers to their moves remain valid.
    for (int i = 1; i < rowCount_; ++i) {
        rows_[static_cast<size_t>(i - 1)] = rows_[static_cast<size_t>(i)];
        restore_[static_cast<size_t>(i - 1)] = restore_[static_cast<size_t>(i)];
    }
    if (rowCount_ > 0)
        --rowCount_;
}

// Plans the block just read together with the moves after it. Usually one further move is enough,
// for the corner and the blend. A possible smart rapid takes four rows: the cut, the rapid, the
// next pierced cut and the move after that. All exits behind the loop go through the roll-back at
// the end, which closes the journal and leaves look-ahead.
int CPmacParser::PlanWithLookAhead()
{
    ahead_.read = false;
    rowCount_ = 0;
    restoreRow_ = 0;
    stopFollowing_ = false;
    for (auto& r : restore_)
        r.saved = false;
    PmacBlock& first = Block();
    first.move.previous = chainHead_;
    chainHead_ = &first.move;
    rows_[0] = {write_, counter_};
    rowCount_ = 1;
    bool rounding = false;
    if (first.cornerRadius != 0) {
        if (first.move.rapid)
            return kIllegalCornerRounding;
        // The rounding arc gets its slot and counter before the next move is read, because blocks
        // leave in slot order. rows_[1] is just reserved at this point; rowCount_ stays 1.
        const int status = TakeSlot();
        if (status != kOk)
            return status;
        AppendCounterWord(Block().text, counter_);
        Block().motionPos = Block().text.Length();
        rows_[1] = {write_, counter_};
        rounding = true;
    }
    int status = kOk;
    bool moved = false;
    bool waits = false;
    while (true) {
        status = ReadAhead(moved);
        if (status == kWaiting) {
            // A line that must wait for the controller ends the window: the moves in it stop there.
            waits = true;
            status = kOk;
            moved = false;
        } else if (status != kOk && status != kBlockLimit && status != kLookAheadError && !rounding) {
            // A line read ahead that fails ends the window too: the control makes the moves before
            // it, stopping there, and the line fails when it is read again after them. (A window
            // that reads too far ahead fails as a whole, and a rounded corner needs its next move.)
            status = kOk;
            moved = false;
        }
        if (status != kOk)
            break;
        if (rounding) {
            rounding = false;
            if (!moved || Block().move.rapid) {
                status = kIllegalCornerRounding;
                break;
            }
            PmacBlock& r0 = RowBlock(0);
            PmacBlock& arc = blocks_[static_cast<size_t>(rows_[1].slot)];
            const CPmacText arcText = arc.text;
            const int arcPos = arc.motionPos;
            bool made = false;
            status = planner_.RoundCorner(r0.move, r0.cornerRadius, arc.move, Block().move, made);
            arc.text = arcText;
            arc.motionPos = arcPos;
            if (status != kOk)
                break;
            if (made) {
                arc.motion = true;
                arc.move.junction = arc.move.end;
                status = planner_.OffsetCorner(r0.move, arc.move, false);
                if (status != kOk)
                    break;
                // The rounded move is planned and written now, blending into the arc, since it
                // leaves the window when the arc takes over row 0.
                planner_.PlanMove(r0.move, &arc.move, 0, false);
                status = WriteMotion(r0, true, false);
                if (status != kOk)
                    break;
                arc.move.previous = &r0.move;
                chainHead_ = &arc.move;
                // The arc becomes row 0; the rounded move and the arc leave together, and the
                // restore point after the arc's slot stays.
                rows_[0] = rows_[1];
            }
            rowCount_ = 1;
        }
        if (!moved)
            break;
        PmacBlock& next = Block();
        PmacBlock& last = RowBlock(rowCount_ - 1);
        next.move.previous = &last.move;
        rows_[static_cast<size_t>(rowCount_)] = {write_, counter_};
        ++rowCount_;
        // The corner settles where the earlier move ends and the later one begins, so it is worked
        // out before the earlier move is planned.
        status = planner_.OffsetCorner(last.move, next.move, StopsAtEnd());
        if (status != kOk)
            break;
        SplitScaled(last);
        if (rowCount_ == 2) {
            PmacBlock& r0 = RowBlock(0);
            // The window grows only for a cut with a pierce request in smart rapid mode, followed
            // by a rapid without one and with nothing between them that stops. In other cases the
            // first row is planned alone and the second is read again later.
            const bool window = planner_.settings.smartRapidEnabled && !StopsAtEnd() && !r0.move.rapid &&
                                r0.smartRapidMode && RowState(0).pierceRequest && next.move.rapid &&
                                !RowState(1).pierceRequest && !stopFollowing_;
            if (window)
                continue;
            SplitScaled(next);
            status = PlanFirstRow();
            break;
        }
        if (rowCount_ == 3) {
            // The third row must be a cut with a pierce request and must not be the end. Otherwise
            // the three rows are written as plain moves.
            if (StopsAtEnd() || next.move.rapid || !RowState(2).pierceRequest || stopFollowing_) {
                status = PlanRows();
                break;
            }
            continue;
        }
        status = PlanAroundSmartRapid();
        break;
    }
    if (!moved && rowCount_ >= 1 && status == kOk) {
        // No move follows the last row, so its end is offset without a corner.
        CPmacPlanner::OffsetLastEnd(RowBlock(rowCount_ - 1).move);
        SplitScaled(RowBlock(rowCount_ - 1));
        // The program ended or waits: the moves in the window stop there.
        status = rowCount_ == 1 ? PlanFirstRow() : PlanRows();
    }
    const bool planned = status == kOk || status == kWaiting;
    if (lookAhead_) {
        // An unsaved restore point means that nothing was read beyond the last planned row, so the
        // reader already stands at the right place.
        if (planned && restore_[static_cast<size_t>(restoreRow_)].saved) {
            // The window read the first block's next line alone: it stays as it was read.
            ahead_.ready = ahead_.read && restoreRow_ == 0 && counter_ == ahead_.counter &&
                           restore_[0].counter + 1 == ahead_.counter;
            Restore(restoreRow_);
        }
        StopJournal();
        lookAhead_ = false;
    }
    rowCount_ = 0;
    if (planned && (wait_ || waits))
        status = kWaiting;
    return status;
}

// Tells whether an arc must be written as two, by way of the point opposite its end. That is so
// for a full circle, whose sweep comes out as 0 or just under a full turn, and for an arc whose
// real end falls short of the programmed one.
bool CPmacParser::NeedsBigArc(const PmacMove& m)
{
    if (!m.arc)
        return false;
    const double a0 = Atan2(m.start.y - m.centre.y, m.start.x - m.centre.x);
    const double a1 = Atan2(m.end.y - m.centre.y, m.end.x - m.centre.x);
    const double aj = Atan2(m.junction.y - m.centre.y, m.junction.x - m.centre.x);
    auto sweep = [&](double from, double to) {
        double s = m.clockwise ? from - to : to - from;
        // fmod keeps the sign of its argument, so a negative sweep is lifted by one turn: -90
        // degrees becomes 270.
        s = std::fmod(s, 2 * std::numbers::pi);
        if (s < 0)
            s += 2 * std::numbers::pi;
        return s;
    };
    const double full = sweep(a0, a1);
    if (full < 0.005 || full > 2 * std::numbers::pi - 0.005)
        return true;
    // A junction more than 0.005 rad before the programmed end.
    const double toJunction = sweep(aj, a1);
    return toJunction > 0.005 && toJunction < std::numbers::pi;
}

// Plans row 0, with row 1 as the move it blends into, and writes its text. For the two control
// types tested first only the length is worked out and no motion text is written.
int CPmacParser::PlanFirstRow()
{
    restoreRow_ = 0;
    PmacBlock& r0 = RowBlock(0);
    if (Config().IsRV70Control() || Config().IsPpmacControl()) {
        CPmacPlanner::MoveLength(r0.move, false);
        return kOk;
    }
    PmacMove* next = rowCount_ > 1 ? &RowBlock(1).move : nullptr;
    // Without a move to blend into, for whichever reason, the planner gets no next move and plans
    // a stop at the end.
    const bool stops = !next || stopAfter_ || StopsAtEnd() || next->rapid || g09_ || r0.exactStop || stopFollowing_;
    const bool big = NeedsBigArc(r0.move);
    bool planned = false;
    // A rapid breaks the chain, as a stop does below: the move after it is planned without a
    // predecessor.
    if (r0.move.rapid) {
        chainHead_ = nullptr;
        CPmacPlanner::MoveLength(r0.move, false);
    } else {
        planner_.PlanMove(r0.move, stops ? nullptr : next, 0, big);
        planned = true;
        if (stops)
            chainHead_ = nullptr;
    }
    r0.move.bigArc = big;
    const int status = WriteMotion(r0, planned, false);
    if (status != kOk)
        return status;
    return wait_ ? kWaiting : kOk;
}

int CPmacParser::PlanRows()
{
    // The count is taken first because ShiftWindow lowers it. The rows go in order, as each text
    // leaves out the feed and blend already written by the one before. kWaiting does not end the
    // loop, since it also stands for a planned row.
    const int rows = rowCount_;
    int status = PlanFirstRow();
    for (int i = 1; i < rows && (status == kOk || status == kWaiting); ++i) {
        ShiftWindow();
        status = PlanFirstRow();
    }
    return status;
}

void CPmacParser::SplitScaled(PmacBlock& b)
{
    double sx = 1, sy = 1;
    // The slot number is the block's distance from the start of the ring, so the argument must be
    // an element of blocks_.
    StateAt(static_cast<int>(&b - blocks_.data())).xform.Get().GetScale(sx, sy);
    CPmacPlanner::SplitScaledArc(b.move, sx, sy);
}

// Plans the four-row window: the cut as it leaves for the rapid, the entering cut with the move
// after it, then the rapid between them. If the fourth row is a rapid too, or no smart rapid fits,
// all rows are planned again as plain moves.
int CPmacParser::PlanAroundSmartRapid()
{
    if (RowBlock(3).move.rapid)
        return PlanRows();
    PmacBlock& cut = RowBlock(0);
    PmacBlock& rapid = RowBlock(1);
    PmacBlock& enter = RowBlock(2);
    planner_.PlanMove(cut.move, &rapid.move, 1, false);
    planner_.PlanMove(enter.move, &RowBlock(3).move, 2, false);
    PmacSmartRapidPlan plan;
    if (!planner_.PlanSmartRapid(cut.move, enter.move, -1, 0, plan)) {
        // Planned again as plain moves.
        cut.move.previous = chainHead_ == &cut.move ? cut.move.previous : cut.move.previous;
        return PlanRows();
    }
    rapid.move.smartRapid = true;
    rapid.move.segmentLength[0] = Hypot(plan.p[1].x - plan.p[0].x, plan.p[1].y - plan.p[0].y);
    rapid.move.segmentLength[1] = Hypot(plan.p[2].x - plan.p[1].x, plan.p[2].y - plan.p[1].y);
    rapid.move.segmentLength[2] = Hypot(plan.p[3].x - plan.p[2].x, plan.p[3].y - plan.p[2].y);
    rapid.move.segmentSpeed[0] = plan.leaveSpeed;
    rapid.move.segmentSpeed[1] = plan.slowdown ? plan.reducedSpeed : plan.rapidSpeed;
    rapid.move.segmentSpeed[2] = plan.enterSpeed;
    rapid.move.segmentTa[0] = plan.ta1;
    rapid.move.segmentTa[1] = plan.ta2;
    rapid.move.segmentTa[2] = planner_.dynamics.minBlendMs;
    rapid.move.segmentTs[0] = plan.ts1;
    rapid.move.segmentTs[1] = plan.ts2;
    rapid.move.segmentTs[2] = planner_.dynamics.minBlendMs / 2;
    for (int i = 0; i < 4; ++i)
        rapid.move.path[i] = plan.p[i];
    rapid.move.slowdown = plan.slowdown;
    rapid.move.slowdownStart = plan.slowdownStart;
    // The planner's speeds are inches per second and the listing's feeds inches per minute: 20
    // in/s gives 1200.
    rapid.move.rapidFeed = RoundToInt(plan.rapidSpeed * 60);
    rapid.move.slowdownFeed = RoundToInt(plan.reducedSpeed * 60);
    CPmacText motion;
    if (!AppendSmartRapidText(plan, planner_.dynamics.minBlendMs, enter.move.feed, motion))
        return kCommandTooLong;
    // The rapid's text is inserted and wrapped here rather than by WriteMotion, which would write
    // a plain rapid.
    if (!rapid.text.Insert(rapid.motionPos, motion.View()) || !WrapText(rapid))
        return kCommandTooLong;
    int status = WriteMotion(cut, true, false);
    if (status != kOk)
        return status;
    // The rapid's text is built with the entering cut's feed, so the cut does not repeat its F
    // word. The blend is marked unknown to make the cut write its own. This must come after the
    // first cut's text, which updates the same fields.
    lastFeed_ = enter.move.feed;
    lastTa_ = -1;
    status = WriteMotion(enter, true, false);
    if (status != kOk)
        return status;
    smartRapidPending_ = true;
    // Rows 0 to 2 leave; row 3 is read again.
    restoreRow_ = 2;
    return wait_ ? kWaiting : kOk;
}

// ---- motion texts --------------------------------------------------------------------------------

int CPmacParser::WriteMotion(PmacBlock& b, bool withTaTs, bool suppressCorner)
{
    CPmacText motion;
    const bool ok = b.move.bigArc ? AppendBigArcText(b, motion) : AppendMoveText(b, withTaTs, suppressCorner, motion);
    if (!ok || b.text.Length() + motion.Length() >= CPmacText::kCapacity)
        return kCommandTooLong;
    // The motion goes in front of the words appended after motionPos. Wrapping comes last, because
    // it shifts the positions and because building the motion text may itself have set the wrap
    // flag.
    b.text.Insert(b.motionPos, motion.View());
    if (b.move.wrap && !WrapText(b))
        return kCommandTooLong;
    return kOk;
}

bool CPmacParser::AppendMoveText(PmacBlock& b, bool withTaTs, bool suppressCorner, CPmacText& t)
{
    PmacMove& m = b.move;
    bool ok = true;
    // A line with a start transition writes both of its feeds and blends itself, so the F word and
    // blend in front are left out.
    const bool lineFromTransition = m.startTransition && !m.arc;
    if (!m.rapid && !lineFromTransition && m.feed != lastFeed_) {
        ok = ok && t.AppendInt("F", std::max(1, m.feed));
        lastFeed_ = m.feed;
    }
    // Feed and blend hold in the controller until changed, so they are written only when they
    // differ from the last ones sent. The blend takes a line of its own, and the block is then
    // wrapped.
    if (withTaTs && !lineFromTransition && (m.ta != lastTa_ || m.ts != lastTs_)) {
        m.wrap = true;
        ok = ok && t.AppendBlend(m.ta, m.ts) && t.Append("\r");
        lastTa_ = m.ta;
        lastTs_ = m.ts;
    }
    if (m.arcKerfCorner)
        ok = ok && t.Append("M26==0");
    if (m.arc) {
        ok = ok && t.AppendInt("CIR", m.clockwise ? 1 : 2);
        // A cut arc writes its pieces up to the last but one here, and the last ends at the
        // junction below: 3 pieces give two intermediate points. With 0 pieces the loop does not
        // run. After the first piece the shortest blend takes over.
        for (int i = 0; i + 1 < m.pieces; ++i) {
            ok = ok && AppendXY(t, m.pieceEnd[i], 4) && AppendIJ(t, m.centre, 4) && t.Append("\r");
            if (i == 0) {
                const int tb = planner_.dynamics.minBlendMs;
                ok = ok && t.AppendBlend(tb, tb / 2) && t.Append("\r");
                lastTa_ = tb;
                lastTs_ = tb / 2;
            }
        }
        ok = ok && AppendXY(t, m.junction, 5) && AppendIJ(t, m.centre, 5);
    } else if (m.startTransition) {
        // Two lines at two feeds: to the transition point at the transition's feed and blend, then
        // to the junction at the move's own. The end transition below goes the other way round.
        // Both leave the last values sent in the fields that the next move compares with.
        ok = ok && t.AppendInt("F", std::max(1, m.startTransitionFeed)) &&
             t.AppendBlend(m.startTransitionTa, m.startTransitionTs) && t.Append("\rLIN") &&
             AppendXY(t, m.startTransitionPoint, 5) && t.Append("\r") && t.AppendBlend(m.ta, m.ts) &&
             t.AppendInt("\rF", std::max(1, m.feed)) && t.Append("LIN") && AppendXY(t, m.junction, 5);
        lastFeed_ = m.feed;
        lastTa_ = m.ta;
        lastTs_ = m.ts;
    } else if (m.endTransition) {
        ok = ok && t.Append("LIN") && AppendXY(t, m.endTransitionPoint, 5) && t.Append("\r") &&
             t.AppendBlend(m.endTransitionTa, m.endTransitionTs) &&
             t.AppendInt("\rF", std::max(1, m.endTransitionFeed)) && t.Append("LIN") && AppendXY(t, m.junction, 5);
        lastFeed_ = m.endTransitionFeed;
        lastTa_ = m.endTransitionTa;
        lastTs_ = m.endTransitionTs;
    } else {
        ok = ok && (m.rapid ? t.AppendInt("CALL", 7) : t.Append("LIN")) && AppendXY(t, m.junction, 5);
    }
    // The blend for the stop goes behind the move, and is left out when the controller already has
    // the same values.
    if (withTaTs && m.stopTa > 0 && (m.stopTa != lastTa_ || m.stopTs != lastTs_)) {
        m.wrap = true;
        ok = ok && t.Append("\r") && t.AppendBlend(m.stopTa, m.stopTs);
        lastTa_ = m.stopTa;
        lastTs_ = m.stopTs;
    }
    if (m.arcKerfCorner && !suppressCorner) {
        // The corner arc turns against the offset's side: CIR2, counter-clockwise, for the
        // positive offset of G42, and CIR1, clockwise, for G41.
        ok = ok && t.AppendInt("\rM26==1CIR", m.offset > 0 ? 2 : 1) && AppendXY(t, m.cornerEnd, 5) &&
             AppendIJ(t, m.cornerCentre, 5);
    }
    return ok;
}

bool CPmacParser::AppendBigArcText(PmacBlock& b, CPmacText& t)
{
    PmacMove& m = b.move;
    bool ok = true;
    if (m.feed != lastFeed_) {
        ok = ok && t.AppendInt("F", std::max(1, m.feed));
        lastFeed_ = m.feed;
    }
    if (m.ta != lastTa_ || m.ts != lastTs_) {
        ok = ok && t.AppendBlend(m.ta, m.ts) && t.Append("\r");
        lastTa_ = m.ta;
        lastTs_ = m.ts;
    }
    // The junction mirrored in the centre: centre (1, 1) and junction (2, 1) give (0, 1). The
    // second of the two arcs is then exactly half a turn, and the first takes what is left from
    // the start.
    const PmacPoint opposite{2 * m.centre.x - m.junction.x, 2 * m.centre.y - m.junction.y};
    const int dir = m.clockwise ? 1 : 2;
    const int tb = planner_.dynamics.minBlendMs;
    ok = ok && t.AppendInt("CIR", dir) && AppendXY(t, opposite, 5) && AppendIJ(t, m.centre, 5) && t.Append("\r") &&
         t.AppendBlend(tb, tb / 2) && t.AppendInt("\rCIR", dir) && AppendXY(t, m.junction, 5) &&
         AppendIJ(t, m.centre, 5);
    // The second half runs at the shortest blend, so that is what the controller holds when the
    // stop's blend is compared.
    lastTa_ = tb;
    lastTs_ = tb / 2;
    if (m.stopTa > 0 && (m.stopTa != lastTa_ || m.stopTs != lastTs_)) {
        ok = ok && t.Append("\r") && t.AppendBlend(m.stopTa, m.stopTs);
        lastTa_ = m.stopTa;
        lastTs_ = m.stopTs;
    }
    m.wrap = true;
    return ok;
}

// ---- the listing file ----------------------------------------------------------------------------

void CPmacParser::OpenListing()
{
    CNcProgramList* list = GetProgramList();
    CNcProgramText* main = list ? list->GetAt(0) : nullptr;
    if (!main)
        return;
    std::string path = main->GetPath().ToUtf8();
    const size_t slash = path.find_last_of("/\\");
    // The extension is cut only when the dot lies in the file name: "a/part.nc" gives
    // "a/part.pmc", and "a.b/part" gives "a.b/part.pmc". The file is opened in binary mode because
    // the lines bring their own CR LF.
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.resize(dot);
    path += ".pmc";
    listing_ = std::fopen(path.c_str(), "wb");
    if (!listing_)
        return;
    listingMode_ = 0;
    if (Has('A')) {
        const double a = Value('A');
        // A1 lists only the timing lines and A2 both texts and timing lines; without A, or with
        // another value, only the texts are listed.
        listingMode_ = a == 1 ? 1 : a == 2 ? 2 : 0;
    }
    const std::string header = PmacListingHeader(planner_);
    std::fwrite(header.data(), 1, header.size(), listing_);
}

void CPmacParser::CloseListing()
{
    if (listing_)
        std::fclose(listing_);
    listing_ = nullptr;
}

void CPmacParser::ListBlock(const PmacBlock&, std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), listing_);
    std::fwrite("\r\n", 1, 2, listing_);
}

// Finds the program line, modal codes and next message for a block counter reported by the
// controller. The data comes from the ring, so it is right only while the block's slot has not
// been taken by a later one.
void CPmacParser::GetBlockSource(int counter, CNcProgramText*& program, int& line, std::array<int, 18>* modes,
                                 std::string* message)
{
    program = nullptr;
    line = 0;
    const bool none = counter == 0 || counter == kNoneCounter || counter < 0;
    if (!none) {
        // The slot before holds the frame as it stood when the block's line was read.
        const int before = started_ ? (counter - 1) % kRingSize : 0;
        const CNcModalState& s = StateAt(before);
        const CNcCallFrame& frame = s.frames[static_cast<size_t>(s.callDepth)];
        program = frame.program;
        line = frame.program ? frame.line : 0;
    }
    if (modes) {
        modes->fill(-1);
        if (!none) {
            const CNcModalState& s = StateAt(counter % kRingSize);
            std::copy(s.groups.begin(), s.groups.end(), modes->begin());
        }
    }
    if (message) {
        message->clear();
        const int count = GetDprntCount();
        // The queue's count can fall below the number taken, as when a new run clears the queue;
        // reading then goes on at its present end.
        if (dprntTaken_ > count)
            dprntTaken_ = count;
        // Entries older than the queue holds are gone.
        if (count - dprntTaken_ > kDprntQueue)
            dprntTaken_ = count - kDprntQueue;
        if (dprntTaken_ < count && !none) {
            const DprntEntry& e = GetDprntQueue()[static_cast<size_t>(dprntTaken_ % kDprntQueue)];
            // At most one message leaves a call, in queue order, and not before the block that
            // produced it has been reached.
            if (e.block <= counter) {
                *message = e.text;
                ++dprntTaken_;
            }
        }
    }
}

// Looks for sequence numbers outside 1 to 999999 and for numbers used twice within one program.
// The program index and the line index, both counted from 0, tell where the first one stands.
int CPmacParser::CheckLineNumbers(int& program, int& line)
{
    program = line = 0;
    CNcProgramList* list = GetProgramList();
    if (!list)
        return kOk;
    std::vector<bool> seen(1000000);
    for (int p = 0; p < list->GetCount(); ++p) {
        CNcProgramText* text = list->GetAt(p);
        if (!text)
            continue;
        // The table is indexed by the number itself and emptied for each program, so two programs
        // may use the same numbers.
        std::fill(seen.begin(), seen.end(), false);
        for (int i = 0; i < text->GetLineCount(); ++i) {
            bool blockDelete = false;
            const int n = ReadLineSequenceNumber(text->GetLine(i), blockDelete);
            if (n < 0)
                continue;
            if (n < 1 || n > 999999) {
                program = p;
                line = i;
                return kLineNumbering;
            }
            if (seen[static_cast<size_t>(n)]) {
                program = p;
                line = i;
                return 7008;
            }
            seen[static_cast<size_t>(n)] = true;
        }
    }
    return kOk;
}

} // namespace tarnex::nc
