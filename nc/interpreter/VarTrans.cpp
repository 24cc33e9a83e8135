/*
 * Resolves macro variable numbers to storage or to virtual accessors, and keeps the undo journal
 * for both variables and frame depth. Locals live in the current frame and commons in one array,
 * while system numbers go to the accessors that derived classes override. ResetLocalFrames makes
 * the first frame active; pushes and pops then move depth_ through a fixed pool. Stores into the
 * arrays pass through Write, which notes the old value while the journal records, so that RollBack
 * can undo them newest first.
 */
#include "nc/interpreter/VarTrans.h"

#include "config/ConfigData.h"

#include <cmath>
#include <ctime>
#include <stdexcept>

namespace {

// Compared with > before a push, so the depth can reach 11: the base frame and ten nested ones.
constexpr int kMaxLocalDepth = 10;

// Half away from zero to `decimals` places.
double RoundTo(double v, int decimals)
{
    // Any count other than 4 rounds to three places.
    const double f = decimals == 4 ? 10000.0 : 1000.0;
    return std::round(v * f) / f;
}

// Each call reads the clock anew, so a date and a time read one after the other can fall on either
// side of midnight.
std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

} // namespace

CVarTrans::CVarTrans() : common_(kCommonCount)
{
    // The pool's frames start with no elements and would ignore every write until sized here.
    // Depth stays 0, for which CurrentFrame falls back to the first frame.
    for (auto& frame : frames_)
        frame = CNcVarArray(kLocalCount);
}

CVarTrans::~CVarTrans() = default;

const CConfigData& CVarTrans::Config() const
{
    // Its owner gives every interpreter its configuration: the program's global one gets it with its
    // motion planner (RegisterGlobalMotionPlanner).
    if (!config_)
        throw std::logic_error("the NC interpreter was given no configuration");
    return *config_;
}

void CVarTrans::GetWorkOffset(int, double& x, double& y) { x = y = 0.0; }

double CVarTrans::GetMachineX(bool, bool) { return 0.0; }
double CVarTrans::GetMachineY(bool, bool) { return 0.0; }
double CVarTrans::GetMachineZ(bool) { return 0.0; }

// Access is refused only when the flag is on, the caller asks for the check and CanAccessVariables
// says no. Signals, positions and the timers do not use this test; they ask CanAccessVariables
// whatever the flag.
bool CVarTrans::AccessAllowed(bool check) { return !(variableAccess_ && check) || CanAccessVariables(); }

double CVarTrans::GetVariable(int n, int& error, bool check)
{
    error = kReadOk;
    if (n < 0) {
        error = kReadBadNumber;
        return 0.0;
    }
    // Number 0 always reads as zero without an error, while SetVariable refuses it as a bad
    // number.
    if (n == 0)
        return 0.0;
    const bool local = n <= 99;
    const bool common = (n >= 100 && n <= 999) || (n >= 10100 && n <= 10199);
    if (local || common) {
        if (!AccessAllowed(check)) {
            error = kReadNotNow;
            return 0.0;
        }
        if (local)
            return CurrentFrame().GetAt(n);
        // The two common ranges share one array: 100 to 999 fill indexes 0 to 899 and 10100 to
        // 10199 fill 900 to 999, so 10150 is index 950. SetVariable must use the same mapping.
        return common_.GetAt(n <= 999 ? n - 100 : n - 10100 + 900);
    }
    const bool inputs = n >= 1000 && n <= 1037;
    const bool outputs = n >= 1100 && n <= 1137;
    if (inputs || outputs) {
        if (!CanAccessVariables()) {
            error = kReadNotNow;
            return 0.0;
        }
        const int16_t signal = inputs ? GetInputSignal(n) : GetOutputSignal(n);
        // Going through uint16_t keeps a signal word with its top bit set positive: -1 reads as
        // 65535.
        return static_cast<double>(static_cast<uint16_t>(signal));
    }
    double x = 0, y = 0;
    switch (n) {
    case 2000:
        return GetKerfValue();
    case 2500:
    case 2600:
        GetExternalOffset(x, y);
        return n == 2500 ? x : y;
    case 2700:
    case 2701:
    case 2800:
    case 2801:
        return 0.0;
    case 3011: {
        const std::tm t = LocalNow();
        return (t.tm_year + 1900) * 10000.0 + (t.tm_mon + 1) * 100.0 + t.tm_mday;
    }
    case 3012: {
        if (!CanAccessVariables()) {
            error = kReadNotNow;
            return 0.0;
        }
        const std::tm t = LocalNow();
        // Packed as hours, minutes and seconds: 14:05:09 reads 140509.
        return t.tm_hour * 10000.0 + t.tm_min * 100.0 + t.tm_sec;
    }
    case 3013:
        // tm_wday counts from 0 on Sunday, so the value runs from 1 for Sunday to 7 for Saturday.
        return LocalNow().tm_wday + 1.0;
    case 3015:
        if (!CanAccessVariables()) {
            error = kReadNotNow;
            return 0.0;
        }
        // Cut to tenths, not rounded: 12.78 reads 12.7.
        return std::trunc(GetElapsedTime() * 10.0) / 10.0;
    case 3020:
        return Config().TravelMinX;
    case 3021:
        return Config().TravelMinY;
    case 3022:
        return Config().TravelMaxX;
    case 3023:
        return Config().TravelMaxY;
    case 4001:
        return GetModalGroup1();
    case 4003:
        return GetModalGroup3();
    case 4006:
        return GetModalGroup6();
    case 4007:
        return GetModalGroup7();
    case 4008:
        return GetModalGroup14();
    case 4011:
        return GetModalGroup11();
    case 4015:
        return GetModalGroup15();
    case 4016:
        return GetModalGroup16();
    case 4017:
        return GetModalGroup13();
    case 4040:
        return 1.0;
    case 4109:
        return GetFeedrate();
    case 4114:
        return GetSequenceNumber();
    case 5061:
        return GetSkipX();
    case 5062:
        return GetSkipY();
    case 5063:
        return GetSkipZ();
    default:
        break;
    }
    if (n >= 2501 && n <= 2506) {
        GetWorkOffset(n - 2500, x, y);
        return x;
    }
    if (n >= 2601 && n <= 2606) {
        GetWorkOffset(n - 2600, x, y);
        return y;
    }
    if ((n >= 5021 && n <= 5023) || (n >= 5041 && n <= 5043)) {
        if (!CanAccessVariables()) {
            error = kReadNotNow;
            return 0.0;
        }
        double v = 0.0;
        switch (n) {
        case 5021:
            v = GetMachineX(false, false);
            break;
        case 5022:
            v = GetMachineY(false, false);
            break;
        case 5023:
            v = GetMachineZ(false);
            break;
        case 5041:
            v = GetWorkX();
            break;
        case 5042:
            v = GetWorkY();
            break;
        default:
            v = GetWorkZ();
            break;
        }
        // Positions follow the active unit: with modal group 6 at 20, 1.23456 reads 1.2346,
        // otherwise 1.235.
        return RoundTo(v, GetModalGroup6() == 20 ? 4 : 3);
    }
    error = kReadBadNumber;
    return 0.0;
}

// Arrays are written through Write and so can be rolled back; values handed to the virtual setters
// make no journal entry here. The access check comes before any store, so a refused write changes
// nothing and notifies nobody.
int CVarTrans::SetVariable(int n, double value, bool check, bool quiet)
{
    auto notify = [&](int which) {
        if (!quiet)
            OnVariableChanged(which);
    };
    if (n >= 1 && n <= 99) {
        if (!AccessAllowed(check))
            return kSetNotNow;
        Write(CurrentFrame(), n, value);
        notify(n);
        return kSetDone;
    }
    if (n >= 100 && n <= 999) {
        if (!AccessAllowed(check))
            return kSetNotNow;
        Write(common_, n - 100, value);
        notify(n);
        return kSetDone;
    }
    if (n >= 10100 && n <= 10199) {
        if (!AccessAllowed(check))
            return kSetNotNow;
        Write(common_, n - 10100 + 900, value);
        // Reported as 1000 to 1099, which is the array index plus 100 as for the lower range, and
        // stays clear of the 1100 that announces a frame change.
        notify(n - 9100);
        return kSetDone;
    }
    if (n >= 1100 && n <= 1137) {
        if (!CanAccessVariables())
            return kSetNotNow;
        // The override's result is passed on as the SetResult, and no change is notified from
        // here; the kerf value below works the same way.
        return SetOutputSignal(n, value);
    }
    if (n == 2500 || n == 2600) {
        if (n == 2500)
            SetExternalOffsetX(value);
        else
            SetExternalOffsetY(value);
        notify(n);
        return kSetDone;
    }
    if ((n >= 2501 && n <= 2506) || (n >= 2601 && n <= 2606)) {
        if (n <= 2506)
            SetWorkOffsetX(n - 2500, value);
        else
            SetWorkOffsetY(n - 2600, value);
        notify(n);
        return kSetDone;
    }
    if (n == 2000)
        return SetKerfValue(value);
    return kSetBadNumber;
}

bool CVarTrans::PushLocalFrame()
{
    // The second bound keeps CurrentFrame inside the pool whatever the nesting limit is set to.
    if (depth_ > kMaxLocalDepth || depth_ >= kFramePool)
        return false;
    if (journaling_)
        journal_.push_back({nullptr, depth_, 0});
    ++depth_;
    CNcVarArray& frame = CurrentFrame();
    if (journaling_) {
        // The frame's old values come back if the push is undone after a pop read ahead.
        for (int i = 0; i < frame.GetCount(); ++i)
            if (frame.GetAt(i) != 0.0)
                journal_.push_back({&frame, i, frame.GetAt(i)});
    }
    frame.Clear();
    OnVariableChanged(1100);
    return true;
}

bool CVarTrans::PopLocalFrame()
{
    // The base frame is never popped. A popped frame keeps its values until the next push clears
    // it.
    if (depth_ < 2)
        return false;
    if (journaling_)
        journal_.push_back({nullptr, depth_, 0});
    --depth_;
    OnVariableChanged(1100);
    return true;
}

void CVarTrans::Write(CNcVarArray& array, int i, double value)
{
    if (journaling_)
        journal_.push_back({&array, i, array.GetAt(i)});
    array.SetAt(i, value);
}

void CVarTrans::StartJournal()
{
    journal_.clear();
    journaling_ = true;
}

void CVarTrans::RollBack(size_t mark)
{
    // Undoing newest first matters when a variable was written twice: 1, then 2, then 3 leaves old
    // values 1 and 2, and going back through 2 ends at 1. SetAt is used because Write would add an
    // entry for each one removed while journaling is on. Listeners are not notified.
    while (journal_.size() > mark) {
        const JournalEntry& e = journal_.back();
        if (e.array)
            e.array->SetAt(e.index, e.old);
        else
            depth_ = e.index;
        journal_.pop_back();
    }
}

void CVarTrans::ResetLocalFrames()
{
    // Recording stops before the push, so the journal stays empty and the new base frame cannot be
    // undone. Common variables keep their values.
    journaling_ = false;
    journal_.clear();
    depth_ = 0;
    PushLocalFrame();
}
