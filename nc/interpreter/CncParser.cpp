/*
 * Runs an NC program line by line and keeps the machine's modal state. Begin cuts the text into
 * subprograms and rewinds it; Step then parses a line, RunIfWhile decides from the frame's IF and
 * WHILE state whether it runs, and ExecuteBlock applies its codes in a fixed order and passes
 * targets to MoveLinear or MoveArc. Calls and returns move between frames kept in the modal state,
 * which itself sits in a ring of copies. The program position is derived from the machine position
 * through the transform and has to be recomputed when offsets, scale or rotation change.
 */
#include "nc/interpreter/CncParser.h"

#include "config/ConfigData.h"
#include "nc/interpreter/NcAngles.h"
#include "nc/interpreter/NcStatus.h"
#include "platform/Path.h"
#include "platform/RoundedPi.h"
#include "platform/Printf.h"
#include "platform/StringTable.h"
#include "platform/TextEncoding.h"
#include "process/records/RVIParameters.h"

#include <charconv>
#include <cmath>
#include <cstring>

using namespace tarnex::nc;

namespace {

// Each code is paired with the name of the macro that runs in its place; CallCustomMacro looks for
// that name in the macro folder.
constexpr CCncParser::CustomCode kCustomG[] = {
    {73, "9010"}, {76, "9012"},  {79, "9013"},  {83, "9015"},  {86, "9018"},
    {88, "9017"}, {104, "9904"}, {105, "9905"}, {189, "9189"},
};
constexpr CCncParser::CustomCode kCustomM[] = {{71, "9020"}, {72, "9021"}, {73, "9022"}};

// Macro argument letters and the local variables they fill.
constexpr struct {
    // Variables 10, 12 and 14 to 16 have no letter. L and P are left out because a call reads them
    // itself, as its repeat count and its program name.
    char letter;
    int variable;
} kMacroArguments[] = {
    {'A', 1},  {'B', 2},  {'C', 3},  {'I', 4},  {'J', 5},  {'K', 6},  {'D', 7},
    {'E', 8},  {'F', 9},  {'H', 11}, {'M', 13}, {'Q', 17}, {'R', 18}, {'S', 19},
    {'T', 20}, {'U', 21}, {'V', 22}, {'W', 23}, {'X', 24}, {'Y', 25}, {'Z', 26},
};

// On this machine type RunIfWhile steps past a plain assignment that fails. An assignment in a
// THEN or ELSE line still reports its error.
constexpr int kAssignmentErrorsIgnoredType = 14;

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// This and IsElseKind are range tests, so the enumerators of each form must stay together, with
// the letters form first and the nested IF last.
bool IsThenKind(CParseBlock::StatementKind k)
{
    return k >= CParseBlock::kStmtThenLetters && k <= CParseBlock::kStmtThenIf;
}

bool IsElseKind(CParseBlock::StatementKind k)
{
    return k >= CParseBlock::kStmtElseLetters && k <= CParseBlock::kStmtElseIf;
}

// In a call the letters are arguments, M among them (it fills variable 13), so an M30 or M99 in
// such a block must not be taken for the end of a section.
bool IsCallBlock(const CParseBlock& block) { return block.Group(12) == 65 || block.Group(17) >= 0; }

// Whether the line may hold an M word or a program name, or an expression whose reading could
// change something.
bool MayMarkSection(const char* line)
{
    if (!line)
        return false;
    // strcspn stops at the first listed character or at the end of the text. Reading a newline or
    // the terminator there means that none of the others came first.
    const char c = line[std::strcspn(line, "MmOo:#[\n")];
    return c != '\0' && c != '\n';
}

} // namespace

CCncParser::CCncParser() = default;
CCncParser::~CCncParser() = default;

const CCncParser::CustomCode* CCncParser::GetCustomGCodeTable() { return kCustomG; }
const CCncParser::CustomCode* CCncParser::GetCustomMCodeTable() { return kCustomM; }

// ---- system variables and positions ------------------------------------------------------------

double CCncParser::GetFeedrate() { return State().feedrate * GetUnitFactor(); }

// Lengths are stored in the internal unit and multiplied by the unit factor when read, as the
// feedrate is; SetFeedrate divides by the same factor when storing.
double CCncParser::GetKerfValue() { return State().process.Get().kerfWidth * GetUnitFactor(); }

void CCncParser::GetExternalOffset(double& x, double& y) { State().xform.Get().GetExternalOffset(x, y); }

void CCncParser::GetWorkOffset(int n, double& x, double& y) { State().xform.Get().GetWorkOffset(n, x, y); }

void CCncParser::SetOffsetCoordinate(int n, int axis, double value)
{
    // An offset is stored as a pair, so both coordinates are read, one is replaced and both are
    // written back. Number 0 stands for the external offset, and a number GetWorkOffset does not
    // know changes nothing.
    CNcCoordXform& t = State().xform.Edit();
    double x, y;
    if (n == 0)
        t.GetExternalOffset(x, y);
    else if (!t.GetWorkOffset(n, x, y))
        return;
    (axis == 0 ? x : y) = value;
    if (n == 0)
        t.SetExternalOffset(x, y);
    else
        t.SetWorkOffset(n, x, y);
    // The machine has not moved, but its position reads differently in program coordinates under
    // the new offset.
    RecomputeProgramPosition();
}

void CCncParser::SetExternalOffsetX(double value) { SetOffsetCoordinate(0, 0, value); }
void CCncParser::SetExternalOffsetY(double value) { SetOffsetCoordinate(0, 1, value); }
void CCncParser::SetWorkOffsetX(int n, double value)
{
    // Number 0 would reach the external offset in SetOffsetCoordinate, which has its own setters.
    if (n != 0)
        SetOffsetCoordinate(n, 0, value);
}
void CCncParser::SetWorkOffsetY(int n, double value)
{
    if (n != 0)
        SetOffsetCoordinate(n, 1, value);
}

double CCncParser::GetMachineX(bool unscaled, bool) { return State().machineX * (unscaled ? 1.0 : GetUnitFactor()); }
double CCncParser::GetMachineY(bool unscaled, bool) { return State().machineY * (unscaled ? 1.0 : GetUnitFactor()); }
double CCncParser::GetMachineZ(bool unscaled) { return State().machineZ * (unscaled ? 1.0 : GetUnitFactor()); }

double CCncParser::GetWorkX()
{
    double x, y;
    State().xform.Get().GetTotalOffset(x, y);
    return GetMachineX(false, false) - x;
}

double CCncParser::GetWorkY()
{
    double x, y;
    State().xform.Get().GetTotalOffset(x, y);
    return GetMachineY(false, false) - y;
}

double CCncParser::GetWorkZ() { return GetMachineZ(true); }

void CCncParser::RecomputeProgramPosition()
{
    // Incremental moves, and axes left out of a block, start from the program position. A changed
    // transform without this step would send the next such move to the wrong place.
    CNcModalState& s = State();
    s.xform.Get().Inverse(s.machineX, s.machineY, s.programX, s.programY);
}

void CCncParser::SyncPositionFromMachine()
{
    const double x = GetMachineX(true, true);
    const double y = GetMachineY(true, true);
    const double z = GetMachineZ(true);
    CNcModalState& s = State();
    s.machineX = x;
    s.machineY = y;
    s.machineZ = z;
    RecomputeProgramPosition();
}

void CCncParser::ClearPierceRequest()
{
    CNcModalState& s = State();
    s.pierceRequest = s.processFlag2 = s.processFlag3 = false;
}

CString CCncParser::GetStatusText(int status) const
{
    const CString text(tarnex::StringTableText(status));
    // "Error loading process parameters from file " names the file.
    if (status == kLibraryNotLoaded)
        return text + failedLibrary_;
    // "Invalid G code." names the code: "Invalid G code G77.".
    if (status == kInvalidGCode && text.Right(1) == u".")
        return text.Left(text.GetLength() - 1) + CString::Formatted(u" G%g.", InvalidGCode());
    if (status != kBlockLimit)
        return text;
    const tarnex::FormatArg args[] = {static_cast<int64_t>(blockLimit_)};
    return CString(tarnex::FormatPrintf(text.View(), args));
}

void CCncParser::AdvanceState(int index)
{
    index %= kRingSize;
    // Staying on the same slot is no step and needs no copy.
    if (index == current_)
        return;
    // The new slot starts as a copy, so modal values carry on while the old slot keeps what it
    // held. A reference to the state taken before this call still names the old slot.
    ring_[static_cast<size_t>(index)] = ring_[static_cast<size_t>(current_)];
    current_ = index;
}

void CCncParser::SaveFlowMark(FlowMark& mark) const
{
    mark.blockCounter = blockCounter_;
    mark.endOfProgram = endOfProgram_;
    mark.processSelected = processSelected_;
    mark.variableAccess = GetVariableAccessFlag();
    mark.whileSkip = whileSkip_;
    mark.dprntWrite = dprntWrite_;
    mark.dprntCount = dprntCount_;
    mark.libraryName = libraryName_;
}

bool CCncParser::FlowMarkHolds(const FlowMark& mark) const
{
    // The block counter is left out on purpose of the comparison: a stretch that only counted
    // blocks still holds. RestoreFlowMark does put the counter back.
    return mark.endOfProgram == endOfProgram_ && mark.processSelected == processSelected_ &&
           mark.variableAccess == GetVariableAccessFlag() && mark.whileSkip == whileSkip_ &&
           mark.dprntWrite == dprntWrite_ && mark.dprntCount == dprntCount_ && mark.libraryName == libraryName_;
}

void CCncParser::RestoreFlowMark(const FlowMark& mark)
{
    blockCounter_ = mark.blockCounter;
    endOfProgram_ = mark.endOfProgram;
    processSelected_ = mark.processSelected;
    SetVariableAccessFlag(mark.variableAccess);
    whileSkip_ = mark.whileSkip;
    // Only the write position and the count of the DPRNT queue return; entries written since the
    // mark stay in place until they are overwritten.
    dprntWrite_ = mark.dprntWrite;
    dprntCount_ = mark.dprntCount;
    libraryName_ = mark.libraryName;
}

// ---- run set-up ----------------------------------------------------------------------------------

void CCncParser::ResetModal()
{
    // The slot index is reset first, because everything below is written to the slot it selects.
    current_ = 0;
    blockCounter_ = 0;
    CNcModalState& s = State();
    s.xform.Edit().Reset();
    s.machineX = s.machineY = s.machineZ = 0;
    s.programX = s.programY = 0;
    s.feedrate = 0;
    s.arcRadius = 0;
    endOfProgram_ = false;
    processSelected_ = false;
    running_ = false;
    ClearPierceRequest();
    s.frames = {};
    s.callDepth = 0;
    // A group at -1 has no code in force. The groups that need one from the start get it below.
    s.groups.fill(-1);
    s.groups[1] = 0;
    s.groups[2] = 17;
    s.groups[3] = 90;
    s.groups[4] = 124;
    s.groups[5] = 94;
    s.groups[6] = 20;
    s.groups[7] = 40;
    s.groups[8] = 120;
    s.groups[11] = 50;
    s.groups[13] = 150;
    s.groups[14] = 54;
    s.groups[15] = 64;
    s.groups[16] = 69;
    // All slots receive parameters built for the present configuration, so none keeps those of an
    // earlier one.
    const CNcRingShared<CNcProcessParams> fresh{CNcProcessParams(Config())};
    for (auto& r : ring_)
        r.process = fresh;
    s.process.Edit().SetDefaults();
    // A folder chosen by the user wins over the configured one.
    libraryFolder_ = chosenLibraryFolder_.IsEmpty() ? Config().GetLibraryFolder() : chosenLibraryFolder_;
    veMaterial_.clear();
    veThickness_ = 0.06;
    linesExecuted_ = 0;
}

int CCncParser::Begin(CNcProgramList& list)
{
    State().feedrate = 0;
    libraryName_.Empty();
    programs_ = &list;
    foundLibraries_.clear();
    readLibraries_.clear();
    list.SetMacroFolder(chosenMacroFolder_);
    macroFolder_ = list.GetMacroFolder();
    // The split comes before the rewind, because it can shorten the main program and the rewind
    // puts that program's first line in the lowest frame.
    const int status = SplitSubprograms();
    if (status != kOk)
        return status;
    return Rewind() ? kOk : kOutOfMemory;
}

// Walks the main text once and registers each named section that contains an M99. With O1 ending
// in M30, then O2 and O3 each ending in M99, M30 gives the main program the name O1, the line of
// O3 adds O2 up to the line before it, and the end of the text adds O3 up to its M99.
int CCncParser::SplitSubprograms()
{
    CNcProgramText* main = programs_ ? programs_->GetAt(0) : nullptr;
    if (!main)
        return kOk;
    bool endSeen = false;
    bool open = true; // a section begins at line 0 until a name or the end of the main program
    bool named = false;
    std::string name;
    int first = 0, last = -1;
    bool m99 = false;
    bool added = false;
    const int count = main->GetLineCount();
    for (int i = 0; i < count; ++i) {
        // A line without these characters has no M word, no name and nothing to evaluate, so its
        // parse changes nothing here; the last line is parsed all the same for the block it leaves.
        const char* line = main->GetLine(i);
        if (i + 1 < count && !MayMarkSection(line))
            continue;
        ParseLine(line);
        const bool call = IsCallBlock(*this);
        const double m = Has('M') ? Value('M') : -1;
        if (!call && (m == 30 || m == 2)) {
            if (open && named && !endSeen)
                main->SetName(CString(tarnex::DecodeWindows1252(name)));
            endSeen = true;
            // Without a name there is no section to go on with after the program end, so an M99 is
            // ignored until the next name opens one.
            if (!named)
                open = false;
        }
        if (!ProgramName().empty()) {
            if (open && named && m99) {
                const int status = programs_->AddSection(CString(tarnex::DecodeWindows1252(name)), first, i - 1);
                if (status != kOk)
                    return status;
                added = true;
            }
            open = true;
            named = true;
            name = ProgramName();
            first = i;
            m99 = false;
        }
        // Each further M99 moves `last` on, so the section at the end of the text reaches to its
        // final one.
        if (!call && m == 99 && open) {
            last = i;
            m99 = true;
        }
    }
    // The last section has no following name to close it. It is added only when a program end was
    // seen, since otherwise the named text may be the main program itself.
    if (open && named && m99 && endSeen) {
        const int status = programs_->AddSection(CString(tarnex::DecodeWindows1252(name)), first, last);
        if (status != kOk)
            return status;
        added = true;
    }
    // The main text is compacted only after all sections are added, because their line numbers
    // refer to the uncompacted text.
    return added ? programs_->CompactMain() : kOk;
}

bool CCncParser::Rewind()
{
    // Goes back to the first line but keeps the units, the feedrate and the machine position. Each
    // group is reset together with what it controls, such as the scale for G50 and the rotation
    // for G69, so that the code in force and its effect agree.
    blockCounter_ = 0;
    current_ = 0;
    CNcModalState& s = State();
    s.groups[1] = 0;
    s.groups[3] = 90;
    s.groups[4] = 125;
    s.groups[7] = 40;
    SetCutterCompensation(40);
    s.groups[8] = 120;
    s.groups[11] = 50;
    s.xform.Edit().SetScale(1, 1, 0, 0);
    s.groups[13] = 150;
    s.groups[14] = 54;
    s.xform.Edit().SelectWorkOffset(1);
    s.groups[15] = 64;
    SetStopMode(64);
    s.groups[16] = 69;
    s.xform.Edit().SetRotation(0, 0, 0);
    s.xform.Edit().SetLocalOffset(0, 0);
    // Recomputed once, after scale, work offset, rotation and local offset have all been reset.
    RecomputeProgramPosition();
    endOfProgram_ = false;
    ClearPierceRequest();
    s.frames = {};
    s.callDepth = 0;
    // Clearing the frames dropped the program pointer, so it is set again. If there is no program
    // it stays null, and Step then ends the run as it does at the end of the text.
    s.frames[0].program = programs_ ? programs_->GetAt(0) : nullptr;
    s.frames[0].line = 0;
    ResetLocalFrames();
    processSelected_ = false;
    s.process.Edit().SetDefaults();
    SetVariableAccessFlag(false);
    for (auto& r : ring_)
        r.plotFlag = false;
    s.partName.clear();
    s.partEnd = false;
    whileSkip_ = 0;
    dprnt_ = {};
    dprntWrite_ = 0;
    dprntCount_ = 0;
    return true;
}

// ---- stepping ------------------------------------------------------------------------------------

int CCncParser::Step()
{
    // Goes round only for lines that are no step of their own: deleted blocks and lines passed
    // over inside an IF or a skipped WHILE. Any other line ends the call.
    while (true) {
        if (endOfProgram_)
            return kEndOfProgram;
        CNcCallFrame& frame = Frame();
        // Running off the end of the main program counts as M30. A subprogram has to leave through
        // M99, so its end is an error.
        if (!frame.program || frame.line >= frame.program->GetLineCount()) {
            if (State().callDepth == 0)
                return DoMCode(30);
            return kNoReturn;
        }
        // Counted for each line rather than each call, so a long run of skipped lines also reaches
        // the limit.
        if (CountRunStep() != kOk)
            return kBlockLimit;
        ++blockCounter_;
        const int status = ParseLine(frame.program->GetLine(frame.line < 0 ? 0 : frame.line));
        if (status != kOk)
            return status;
        // Cleared before the label is read, so a pierce time lasts only for the line that set it.
        State().veValue = 0;
        DoVeLine();
        CNcModalState& s = State();
        if (HasPartName()) {
            s.partName = PartName().ToUtf8();
            s.partEnd = false;
        } else if (PartEnd()) {
            s.partEnd = true;
            s.partName.clear();
        }
        s.comment = Comment();
        // A line without a statement is finished here whatever the IF or WHILE state. One with a
        // part name goes on to RunIfWhile.
        if (Kind() == kStmtNone && !HasPartName()) {
            Advance();
            return kOk;
        }
        if (BlockDelete()) {
            // The line has not been advanced, so the next call parses the same line again and asks
            // once more.
            if (!CanAccessVariables())
                return kWaiting;
            if (IsBlockDeleteOn()) {
                Advance();
                continue;
            }
        }
        bool goOn = false;
        const int result = RunIfWhile(goOn);
        if (!goOn)
            return result;
    }
}

void CCncParser::DoVeLine()
{
    if (HasVeAssignment()) {
        if (VeName() == "MATERIAL") {
            veMaterial_ = VeValue();
        } else if (VeName() == "THICKNESS") {
            double t = 0;
            const std::string& v = VeValue();
            // Only the start of the text has to be a number. If it is none, or not finite, the
            // former thickness stays in force.
            if (std::from_chars(v.data(), v.data() + v.size(), t).ec == std::errc() && std::isfinite(t))
                veThickness_ = t;
        }
    }
    if (HasLabel()) {
        const std::string& label = Label();
        if (label == "ZHSOFF") {
            State().pierceRequest = false;
        } else if (label == "L2" || label == "L3" || label == "L4" || label == "L7") {
            CNcModalState& s = State();
            s.pierceRequest = true;
            // The lookup uses the material and thickness given so far, so the program has to set
            // both before the label that needs them.
            const CRVIParameters* entry = CRVIParameters::FindEntry(
                Config().RVIParameters, CString(tarnex::DecodeWindows1252(veMaterial_)), veThickness_);
            // Without a matching entry the feedrate becomes 100 and the pierce time stays at the 0
            // Step has set.
            if (!entry) {
                s.feedrate = 100;
                return;
            }
            // The entry's feedrates are those of L4, L3, L2 and L7; the cutting labels also take
            // its pierce time.
            switch (label[1]) {
            case '4':
                s.feedrate = entry->speedS;
                break;
            case '3':
                s.feedrate = entry->speedM;
                break;
            case '2':
                s.feedrate = entry->speedL;
                break;
            default:
                s.feedrate = entry->markSpeed;
                break;
            }
            if (label[1] != '7')
                s.veValue = entry->pierceTimeMs;
        }
    }
}

int CCncParser::Jump(int n)
{
    // The line is changed only when the number is found. A jump that fails or has to wait leaves
    // the frame on the line that asked for it.
    bool notReadable = false;
    const int line = FindSequenceNumber(n, notReadable);
    if (notReadable)
        return kWaiting;
    if (line < 0)
        return kSequenceNotFound;
    Frame().line = line;
    return kOk;
}

int CCncParser::FindSequenceNumber(int n, bool& notReadable)
{
    notReadable = false;
    const CNcCallFrame& frame = Frame();
    if (!frame.program)
        return -1;
    const int count = frame.program->GetLineCount();
    auto matches = [&](int i, bool& stop) {
        bool blockDelete = false;
        stop = false;
        if (ReadLineSequenceNumber(frame.program->GetLine(i), blockDelete) != n)
            return false;
        if (!blockDelete)
            return true;
        // Whether a line marked for block delete is a valid target depends on the switch. While
        // that cannot be read the search stops instead of passing over a possible match.
        if (!CanAccessVariables()) {
            stop = true;
            return false;
        }
        return !IsBlockDeleteOn();
    };
    const int here = frame.line < 0 ? 0 : frame.line;
    bool stop = false;
    // A number above the present one is looked for from this line to the end and then from the
    // top; any other is looked for from the top. At N50, GOTO 80 finds the N80 below it first even
    // if an earlier line also has that number.
    if (n > SequenceNumber()) {
        for (int i = here; i < count; ++i) {
            if (matches(i, stop))
                return i;
            if (stop) {
                notReadable = true;
                return -1;
            }
        }
        for (int i = 0; i < here && i < count; ++i) {
            if (matches(i, stop))
                return i;
            if (stop) {
                notReadable = true;
                return -1;
            }
        }
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        if (matches(i, stop))
            return i;
        if (stop) {
            notReadable = true;
            return -1;
        }
    }
    return -1;
}

int CCncParser::OpenNestedIf(bool evaluate, bool& goOn)
{
    CNcCallFrame& f = Frame();
    // Checked before anything changes; the new level uses the index after the present one.
    if (f.ifDepth >= CNcCallFrame::kMaxIfDepth)
        return kIfNesting;
    CNcCallFrame::IfState next = CNcCallFrame::kIfSkipToEndIf;
    // Without evaluation the level exists only to pair with its own ENDIF, and all its lines are
    // skipped. The condition is read before the depth changes, so an error or a wait leaves the
    // frame as it was.
    if (evaluate) {
        bool t = false;
        const int status = EvaluateCondition(StatementText(), t);
        if (status != kOk)
            return status;
        next = t ? CNcCallFrame::kIfTrue : CNcCallFrame::kIfSeek;
    }
    // The level being left is set to skip, so once the inner IF closes, the lines left up to the
    // outer ENDIF are passed over.
    f.ifState[static_cast<size_t>(f.ifDepth)] = CNcCallFrame::kIfSkipToEndIf;
    ++f.ifDepth;
    f.ifState[static_cast<size_t>(f.ifDepth)] = next;
    Advance();
    goOn = true;
    return kOk;
}

// Chooses by the state of the current IF level. A false IF sets kIfSeek, its THEN line is passed
// over, the ELSE line runs and sets kIfSkipToEndIf, and ENDIF returns to kIfNormal. `goOn` tells
// Step to take the next line within the same call; the status is then not read.
int CCncParser::RunIfWhile(bool& goOn)
{
    goOn = false;
    CNcCallFrame& f = Frame();
    CNcCallFrame::IfState& state = f.ifState[static_cast<size_t>(f.ifDepth)];
    const StatementKind kind = Kind();
    // A jump out of a branch abandons all open IF levels of the frame, since their ENDIF lines may
    // not be reached any more.
    auto leaveIf = [&]() {
        f.ifDepth = 0;
        f.ifState[0] = CNcCallFrame::kIfNormal;
    };
    // Closing an inner level only lowers the depth; the outer level already has the state
    // OpenNestedIf gave it.
    auto closeLevel = [&]() {
        if (f.ifDepth > 0)
            --f.ifDepth;
        else
            state = CNcCallFrame::kIfNormal;
    };
    auto condition = [&](bool& t) { return EvaluateCondition(StatementText(), t); };
    auto assignThenForm = [&]() {
        int variable = 0;
        double old = 0;
        int status = ResolveAssignmentTarget(StatementText(), variable, old);
        if (status == kOk)
            status = EvaluateStatement(StatementText());
        if (status != kOk)
            return status;
        Advance();
        state = CNcCallFrame::kIfSkipToEndIf;
        return kOk;
    };
    auto ifGotoForm = [&]() {
        bool t = false;
        int status = condition(t);
        if (status != kOk)
            return status;
        // A jump taken leaves the IF altogether. One not taken still uses up the branch, so the
        // rest is skipped to ENDIF.
        if (t) {
            status = Jump(Target());
            if (status == kOk)
                leaveIf();
            return status;
        }
        Advance();
        state = CNcCallFrame::kIfSkipToEndIf;
        return kOk;
    };
    auto lettersForm = [&]() {
        const int status = ExecuteBlock();
        CNcCallFrame& now = Frame();
        if (&now == &f)
            state = CNcCallFrame::kIfSkipToEndIf;
        return status;
    };
    auto endIf = [&]() {
        closeLevel();
        Advance();
        return kOk;
    };
    // The branch that runs: a THEN line of a true condition, or an ELSE line taken as its THEN form.
    auto runBranch = [&](StatementKind thenKind) {
        switch (thenKind) {
        case kStmtThenLetters:
            return lettersForm();
        case kStmtThenGoto: {
            const int status = Jump(Target());
            if (status == kOk)
                leaveIf();
            return status;
        }
        case kStmtThenAssign:
            return assignThenForm();
        case kStmtThenIfGoto:
            return ifGotoForm();
        default:
            return OpenNestedIf(true, goOn);
        }
    };

    switch (state) {
    case CNcCallFrame::kIfNormal:
        switch (kind) {
        case kStmtNone:
            Advance();
            return kOk;
        case kStmtAssign: {
            const int status = EvaluateStatement(StatementText());
            if (status != kOk && Config().MachineType != kAssignmentErrorsIgnoredType)
                return status;
            Advance();
            return kOk;
        }
        case kStmtBlock:
            return ExecuteBlock();
        case kStmtIfGoto: {
            bool t = false;
            const int status = condition(t);
            if (status != kOk)
                return status;
            if (t)
                return Jump(Target());
            Advance();
            return kOk;
        }
        case kStmtGoto:
            return Jump(Target());
        case kStmtBlockIf: {
            bool t = false;
            const int status = condition(t);
            if (status != kOk)
                return status;
            state = t ? CNcCallFrame::kIfTrue : CNcCallFrame::kIfSeek;
            Advance();
            return kOk;
        }
        case kStmtWhile: {
            bool t = false;
            const int status = condition(t);
            if (status != kOk)
                return status;
            // The loop is recorded with the place of its condition in the line, so that END can
            // test it again without parsing the WHILE line.
            if (t) {
                if (f.whileCount >= CNcCallFrame::kMaxWhile)
                    return kWhileNesting;
                auto& w = f.whiles[static_cast<size_t>(f.whileCount++)];
                w.line = f.line;
                w.loop = Target();
                w.conditionPos = WhileConditionPos();
                w.conditionLength = StatementText().size();
                Advance();
                return kOk;
            }
            // A false loop is skipped to its END, with whileSkip_ counting the loops nested inside
            // from zero.
            state = CNcCallFrame::kIfSkipWhile;
            whileSkip_ = 0;
            Advance();
            goOn = true;
            return kOk;
        }
        case kStmtEnd: {
            // END has to carry the number of the innermost open loop; crossed or unopened loops
            // are refused.
            if (f.whileCount == 0 || f.whiles[static_cast<size_t>(f.whileCount - 1)].loop != Target())
                return kWhileExit;
            const auto& w = f.whiles[static_cast<size_t>(f.whileCount - 1)];
            const char* whileLine = f.program->GetLine(w.line);
            // The condition is cut out of the raw line again, so the line must still reach that
            // far or the read would pass its end.
            const size_t length = std::min(w.conditionLength, kMaxWhileCondition);
            if (!whileLine || std::strlen(whileLine) < w.conditionPos + length)
                return kWhileExit;
            std::string text(whileLine + w.conditionPos, length);
            // Raw program text may be in lower case, so the letters are raised before evaluation.
            for (char& c : text)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
            bool t = false;
            const int status = EvaluateCondition(text, t);
            if (status != kOk)
                return status;
            if (t) {
                // The return goes to the line after WHILE, not to WHILE itself, which would open
                // the same loop a second time.
                f.line = w.line + 1;
            } else {
                --f.whileCount;
                Advance();
            }
            return kOk;
        }
        default:
            return kIfThen;
        }

    case CNcCallFrame::kIfTrue:
        if (kind == kStmtNone) {
            Advance();
            return kOk;
        }
        if (kind == kStmtEndIf)
            return endIf();
        if (IsThenKind(kind))
            return runBranch(kind);
        return kIfThen;

    case CNcCallFrame::kIfSeek:
        if (kind == kStmtNone) {
            Advance();
            return kOk;
        }
        if (kind == kStmtEndIf)
            return endIf();
        if (kind == kStmtThenIf)
            return OpenNestedIf(false, goOn);
        if (IsThenKind(kind)) {
            Advance();
            goOn = true;
            return kOk;
        }
        // The ELSE kinds stand in the same order as the THEN kinds, so the offset gives the
        // matching THEN form and one routine runs both.
        if (IsElseKind(kind))
            return runBranch(static_cast<StatementKind>(kind - kStmtElseLetters + kStmtThenLetters));
        return kIfThen;

    case CNcCallFrame::kIfSkipToEndIf:
        switch (kind) {
        case kStmtNone:
            Advance();
            return kOk;
        // An IF met while skipping opens a skipping level of its own; otherwise its ENDIF would
        // close the outer IF too early.
        case kStmtThenIf:
        case kStmtElseIf:
            return OpenNestedIf(false, goOn);
        case kStmtThenLetters:
        case kStmtThenGoto:
        case kStmtThenAssign:
        case kStmtThenIfGoto:
        case kStmtElseLetters:
        case kStmtElseGoto:
        case kStmtElseAssign:
        case kStmtElseIfGoto:
            Advance();
            goOn = true;
            return kOk;
        case kStmtEndIf:
            closeLevel();
            Advance();
            goOn = true;
            return kOk;
        default:
            return kIfThen;
        }

    case CNcCallFrame::kIfSkipWhile:
        // Loops are paired by nesting and not by number: WHILE, END, END counts to 1, back to 0,
        // and the second END resumes normal running.
        if (kind == kStmtWhile) {
            ++whileSkip_;
        } else if (kind == kStmtEnd) {
            if (whileSkip_ > 0)
                --whileSkip_;
            else
                state = CNcCallFrame::kIfNormal;
        }
        Advance();
        goOn = true;
        return kOk;
    }
    return kIfThen;
}

// ---- blocks --------------------------------------------------------------------------------------

int CCncParser::ExecuteBlock()
{
    // A macro call comes first because it takes the block's letters as arguments; none of them may
    // act as a move, a feedrate or an M code.
    if (Group(12) == 65)
        return CallMacro();
    if (Group(17) >= 0) {
        const int status = CallCustomGCode(Group(17));
        // Lenient reading passes over a code it does not know and runs the rest of the block, so
        // that a G21 beside it still sets the units.
        if (status != kInvalidGCode || !IsLenientSyntax())
            return status;
    }
    if (Group(9) >= 0) {
        int status = kOk;
        switch (Group(9)) {
        case 84:
            status = DoPierce(true);
            break;
        case 85:
            status = DoPierce(false);
            break;
        case 89:
            status = SelectProcess();
            break;
        case 102:
            status = SetPierceProcess();
            break;
        case 103:
            status = SetRampedPierce();
            break;
        default:
            return RefuseGCode(Group(9));
        }
        if (status == kOk)
            Advance();
        return status;
    }
    int m = -1;
    const bool hasM = Has('M');
    // Checked before any code runs, so an unusable M number stops the block before it changes or
    // moves anything.
    if (hasM && !TruncateToInt(Value('M'), m))
        return kInvalidMCode;
    // Inside a macro that replaces a code, M codes keep their plain meaning. The macro called for
    // M71 can therefore contain M71 without calling itself.
    if (hasM && !Frame().customCode) {
        const CustomCode* table = GetCustomMCodeTable();
        for (int i = 0; i < GetCustomMCodeCount(); ++i)
            if (table[i].code == m)
                return CallCustomMacro(table[i].macro);
    }
    // Modal codes go first, because units, scale and offsets decide how the feedrate and the axis
    // words after them are read. Codes that use X and Y for themselves clear those words, so no
    // move follows from them.
    int status = ExecuteModalGroups();
    if (status != kOk)
        return status;
    status = ExecuteGroup0();
    if (status != kOk)
        return status;
    if (Group(10) == 53) {
        status = ExecuteG53();
        // In incremental mode G53 makes no move, and the block ends here without an error.
        if (status == kG53Incremental) {
            Advance();
            return kOk;
        }
        if (status != kOk)
            return status;
    } else {
        // G53 holds for its own block only.
        State().groups[10] = -1;
    }
    if (Has('F')) {
        status = SetFeedrate();
        if (status != kOk)
            return status;
    }
    const int g1 = State().groups[1];
    // In G02 or G03 a centre alone is enough: without X and Y the end is the start, which
    // describes a full circle.
    if (Has('X') || Has('Y') || ((Has('I') || Has('J')) && (g1 == 2 || g1 == 3))) {
        status = ExecuteMotion();
        if (status != kOk && status != 0)
            return status;
    }
    status = kOk;
    if (Group(0) == 4 || Group(0) == 9)
        status = DoDwellOrExactStop(Group(0));
    if (status == kOk && hasM)
        status = DispatchMCode(m);
    if (status == kOk && HasDprnt())
        OnDprnt();
    // The advance comes after the M code. After M98 it acts on the new frame, which starts at line
    // -1, and after M99 it moves the caller past its call. A block that failed stays current.
    if (status == kOk || status == 0)
        Advance();
    return status;
}

int CCncParser::ExecuteModalGroups()
{
    CNcModalState& s = State();
    // These groups need only be remembered; they are looked up when a move or a later code depends
    // on them.
    for (int g : {1, 2, 3, 5})
        if (Group(g) >= 0)
            s.groups[g] = Group(g);
    int status = kOk;
    if (Group(4) >= 0) {
        s.groups[4] = Group(4);
        status = Group(4) == 123 ? OnG123() : Group(4) == 124 ? OnG124() : OnG125();
        if (status != kOk)
            return status;
    }
    if (Group(6) >= 0) {
        s.groups[6] = Group(6);
        // The stored machine position does not change with the units, but its program coordinates
        // do, so they are recomputed before this block's words are used.
        s.xform.Edit().SetUnitFactor(Group(6) == 21 ? CNcCoordXform::kMetricFactor : 1.0);
        RecomputeProgramPosition();
    }
    if (Group(7) >= 0) {
        s.groups[7] = Group(7);
        status = SetCutterCompensation(Group(7));
        if (status != kOk)
            return status;
    }
    if (Group(8) >= 0) {
        s.groups[8] = Group(8);
        status = Group(8) == 120 ? OnG120() : OnG121();
        if (status != kOk)
            return status;
    }
    if (Group(11) >= 0) {
        if (Group(11) == 51) {
            double sx = 1, sy = 1;
            if (HasP()) {
                sx = sy = PNumber() / 1000.0;
            } else {
                if (Has('I'))
                    sx = Value('I') / 1000.0;
                if (Has('J'))
                    sy = Value('J') / 1000.0;
            }
            // X and Y name the fixed point here, with the present position in place of a missing
            // one. They are cleared so that the block does not also move there.
            const double cx = Has('X') ? Value('X') : s.programX;
            const double cy = Has('Y') ? Value('Y') : s.programY;
            ClearWord('X');
            ClearWord('Y');
            s.xform.Edit().SetScale(sx, sy, cx, cy);
        } else {
            s.xform.Edit().SetScale(1, 1, 0, 0);
        }
        RecomputeProgramPosition();
        s.groups[11] = Group(11);
    }
    if (Group(13) >= 0) {
        s.groups[13] = Group(13);
        s.xform.Edit().SetG153(Group(13) == 153);
    }
    if (Group(14) >= 0) {
        s.groups[14] = Group(14);
        // G54 selects offset 1, G55 offset 2 and so on.
        s.xform.Edit().SelectWorkOffset(Group(14) - 53);
        RecomputeProgramPosition();
    }
    if (Group(15) >= 0) {
        s.groups[15] = Group(15);
        status = SetStopMode(Group(15));
        if (status != kOk)
            return status;
    }
    if (Group(16) >= 0) {
        if (Group(16) == 68) {
            // In incremental mode the angle adds to the one in force, so R15 after 30 degrees
            // gives 45, and the centre is taken from the present position. R is cleared with X and
            // Y, as an arc would read it as its radius.
            const bool incremental = s.groups[3] == 91;
            const double r = Has('R') ? Value('R') : 0.0;
            const double angle = incremental ? s.xform.Get().GetRotationAngle() + r : r;
            double cx = s.programX, cy = s.programY;
            if (Has('X'))
                cx = incremental ? s.programX + Value('X') : Value('X');
            if (Has('Y'))
                cy = incremental ? s.programY + Value('Y') : Value('Y');
            ClearWord('X');
            ClearWord('Y');
            ClearWord('R');
            s.xform.Edit().SetRotation(angle, cx, cy);
        } else {
            s.xform.Edit().SetRotation(0, 0, 0);
        }
        RecomputeProgramPosition();
        s.groups[16] = Group(16);
    }
    return kOk;
}

int CCncParser::ExecuteGroup0()
{
    CNcModalState& s = State();
    s.groups[0] = Group(0);
    switch (Group(0)) {
    case 92: {
        // Asked before anything is changed, so a wait leaves the offsets whole for the next try.
        if (!CanAccessVariables())
            return kWaiting;
        SyncPositionFromMachine();
        // The old offsets go first, so that the shift is measured from a position without them. If
        // that position is X100 and the block says G92 X0, the shift is 100 and the program
        // position becomes 0.
        s.xform.Edit().SetLocalOffset(0, 0);
        s.xform.Edit().SetWorkOffset(s.xform.Get().GetSelectedWorkOffset(), 0, 0);
        RecomputeProgramPosition();
        const double nx = Has('X') ? Value('X') : s.programX;
        const double ny = Has('Y') ? Value('Y') : s.programY;
        ClearWord('X');
        ClearWord('Y');
        s.xform.Edit().AddShift(s.programX - nx, s.programY - ny);
        s.programX = nx;
        s.programY = ny;
        return kOk;
    }
    case 52:
        // An axis that is not named gets 0, so G52 alone removes the local offset.
        s.xform.Edit().SetLocalOffset(Has('X') ? Value('X') : 0.0, Has('Y') ? Value('Y') : 0.0);
        ClearWord('X');
        ClearWord('Y');
        RecomputeProgramPosition();
        return kOk;
    case 31:
        if (s.groups[7] != 40)
            return kG31WithCompensation;
        ShortenSkipMove();
        return kOk;
    default:
        return kOk;
    }
}

int CCncParser::ExecuteG53()
{
    CNcModalState& s = State();
    s.groups[10] = 53;
    if (s.groups[3] != 90) {
        ClearWord('X');
        ClearWord('Y');
        return kG53Incremental;
    }
    // The target is in machine coordinates, so it is converted for units only and does not pass
    // through the transform.
    const double u = GetUnitFactor();
    const double x = Has('X') ? Value('X') / u : s.machineX;
    const double y = Has('Y') ? Value('Y') / u : s.machineY;
    ClearWord('X');
    ClearWord('Y');
    if (!Finite(x, y))
        return kFloatingPoint;
    const int g1 = s.groups[1];
    // The move runs as a rapid whatever motion code is in force. The code is put back through
    // State() because the move may have gone on to another slot.
    s.groups[1] = 0;
    const int status = MoveLinear(x, y);
    State().groups[1] = g1;
    if (status == kOk || status == 0) {
        State().machineX = x;
        State().machineY = y;
        RecomputeProgramPosition();
        return kOk;
    }
    return status;
}

double CCncParser::SkipFactorX() { return programs_ && programs_->FindByName(CString(u"9725")) ? 0.47 : 0.9; }

void CCncParser::ShortenSkipMove()
{
    // The present position is expressed in program coordinates, and each word is drawn back
    // towards it. From Y10 to a programmed Y110, the factor 0.9 leaves Y100.
    double cx = 0, cy = 0;
    State().xform.Get().Inverse(GetMachineX(false, true), GetMachineY(false, true), cx, cy);
    if (Has('X'))
        SetWord('X', cx + (Value('X') - cx) * SkipFactorX());
    if (Has('Y'))
        SetWord('Y', cy + (Value('Y') - cy) * 0.9);
}

int CCncParser::SetFeedrate()
{
    int f = 0;
    // Feedrates are kept as whole numbers in the internal unit; the half makes the cut a rounding.
    // With a unit factor of 1, F99.6 gives 100, while F0.4 gives 0, which ExecuteMotion refuses
    // for a feed move.
    if (!TruncateToInt(Value('F') / GetUnitFactor() + 0.5, f))
        return kDataRange;
    State().feedrate = f;
    return kOk;
}

int CCncParser::ExecuteMotion()
{
    CNcModalState& s = State();
    const bool incremental = s.groups[3] == 91;
    double tx = s.programX, ty = s.programY;
    if (Has('X'))
        tx = incremental ? s.programX + Value('X') : Value('X');
    if (Has('Y'))
        ty = incremental ? s.programY + Value('Y') : Value('Y');
    double ex = 0, ey = 0;
    s.xform.Get().Apply(tx, ty, ex, ey);
    // Tested before the move, so an overflow in an expression or in the transform never becomes a
    // position.
    if (!Finite(tx, ty) || !Finite(ex, ey))
        return kFloatingPoint;
    const int g1 = s.groups[1];
    if (s.feedrate == 0 && g1 != 0)
        return kNoFeedrate;
    int status = kOk;
    if (g1 == 0 || g1 == 1) {
        status = MoveLinear(ex, ey);
    } else {
        const double u = GetUnitFactor();
        double cx = 0, cy = 0, radius = 0;
        bool clockwise = false;
        if (Has('R')) {
            double r = Value('R');
            s.arcRadius = r / u;
            double sx = 0, sy = 0;
            s.xform.Get().Inverse(s.machineX, s.machineY, sx, sy);
            double scaled = r;
            const bool mirrored = s.xform.Get().ScaleRadius(scaled);
            clockwise = (g1 == 2) != mirrored;
            // The sign of rho picks the side of the chord. From (0, 0) to (10, 10), G03 R10 has
            // the chord at 45 degrees and alpha 45, so the centre is (0, 10); a negative R gives
            // (10, 0) and the long way round.
            const double rho = clockwise ? -r : r;
            const double w = tarnex::nc::Atan2(ty - sy, tx - sx);
            const double h = tarnex::nc::Hypot(tx - sx, ty - sy) / 2.0 / rho;
            // When the ends lie further apart than twice the radius, acos has no value. The angle
            // is then held at its limit, which puts the centre on the line through both ends.
            const double alpha = h > 1 ? 0.0 : h < -1 ? tarnex::kPiEightFigures : std::acos(h);
            s.xform.Get().Apply(sx + rho * std::cos(w + alpha), sy + rho * std::sin(w + alpha), cx, cy);
            radius = std::fabs(scaled);
        } else {
            if (!Has('I') && !Has('J'))
                return kNoArcCentre;
            const double i = Has('I') ? Value('I') : 0.0;
            const double j = Has('J') ? Value('J') : 0.0;
            s.arcRadius = tarnex::nc::Hypot(i, j) / u;
            s.xform.Get().Apply(s.programX + i, s.programY + j, cx, cy);
            // A mirroring transform reverses the turn, so G02 then runs counterclockwise in
            // machine coordinates.
            clockwise = (g1 == 2) != s.xform.Get().IsMirrored();
            radius = tarnex::nc::Hypot(s.machineX - cx, s.machineY - cy);
        }
        if (!Finite(cx, cy) || !std::isfinite(radius))
            return kFloatingPoint;
        status = MoveArc(ex, ey, cx, cy, radius, clockwise);
    }
    if (status == kOk || status == 0) {
        // Fetched anew: if the move advanced the ring, `s` still names the old slot.
        CNcModalState& now = State();
        now.programX = tx;
        now.programY = ty;
        now.machineX = ex;
        now.machineY = ey;
    }
    return status;
}

// ---- M codes, calls and returns ------------------------------------------------------------------

int CCncParser::DoMCode(int m)
{
    // The bare interpreter knows the two program ends; everything else is for the layers above.
    if (m == 30 || m == 2) {
        endOfProgram_ = true;
        return kOk;
    }
    return kInvalidMCode;
}

int CCncParser::DispatchMCode(int m)
{
    // The codes listed first leave a pending pierce request alone; any code that reaches the
    // default branch clears it before it runs.
    switch (m) {
    case 36:
    case 38:
    case 41:
    case 45:
    case 48:
    case 49:
    case 51:
    case 67:
    case 68:
    case 130:
    case 131:
        return DoMCode(m);
    case 98:
        return CallSubprogram();
    case 99:
        return ReturnFromSubprogram();
    case 200:
        SetVariableAccessFlag(true);
        return kOk;
    case 201:
        SetVariableAccessFlag(false);
        return kOk;
    case 221:
    case 222:
    case 223:
        return kOk;
    default:
        ClearPierceRequest();
        return DoMCode(m);
    }
}

void CCncParser::OnDprnt()
{
    DprntEntry& e = dprnt_[static_cast<size_t>(dprntWrite_)];
    e.block = blockCounter_;
    e.text = DprntText();
    // The write position wraps, so when the queue is full the oldest entry is overwritten. The
    // count goes on without wrapping.
    dprntWrite_ = (dprntWrite_ + 1) % kDprntQueue;
    ++dprntCount_;
}

int CCncParser::EnterProgram(const CString& name, bool macro, bool custom)
{
    if (!programs_)
        return kSubroutineNotFound;
    // Programs already in the list, sections cut from the main text among them, are found before a
    // file is looked for. A newly added file is the last in the list.
    CNcProgramText* program = programs_->FindByName(name);
    if (!program) {
        const int status = programs_->AddFile(name);
        if (status == kMainNotFound)
            return kSubroutineNotFound;
        if (status != kOk)
            return status;
        program = programs_->GetAt(programs_->GetCount() - 1);
    }
    CNcModalState& s = State();
    if (s.callDepth >= CNcModalState::kMaxCallDepth)
        return kSubroutineNesting;
    // L repeats a macro call as it repeats a subprogram call; it is no macro argument.
    int repeat = 1;
    // Read before the local variables are pushed, so an unusable L leaves them as they were.
    if (Has('L') && !TruncateToInt(Value('L'), repeat))
        return kDataRange;
    if (macro) {
        // A macro gets its own local variables and its arguments go into the new set, so this must
        // come before they are filled. A plain subprogram works on the caller's.
        if (!PushLocalFrame())
            return kSubroutineNesting;
        for (const auto& a : kMacroArguments)
            if (Has(a.letter))
                SetVariable(a.variable, Value(a.letter), false, false);
    }
    CNcCallFrame& f = s.frames[static_cast<size_t>(++s.callDepth)];
    // The frame may have served an earlier call, so its IF levels and loops are cleared.
    f = CNcCallFrame();
    f.program = program;
    f.repeat = repeat;
    f.line = macro ? 0 : -1;
    f.macroCall = macro;
    f.customCode = custom;
    return kOk;
}

static CString CallName(const CParseBlock& block)
{
    // A name given as text wins over the number. A number too large for an int gives an empty
    // name, which the callers report as out of range.
    if (!block.PText().empty())
        return CString(tarnex::DecodeWindows1252(block.PText()));
    int n = 0;
    if (!CMathFunc::TruncateToInt(block.Value('P'), n))
        return {};
    return CString(std::to_string(n));
}

int CCncParser::CallSubprogram()
{
    if (!HasP())
        return kNoProgramName;
    const CString name = CallName(*this);
    if (name.IsEmpty())
        return kDataRange;
    return EnterProgram(name, false, false);
}

int CCncParser::CallMacro()
{
    if (!HasP())
        return kNoProgramName;
    const CString name = CallName(*this);
    if (name.IsEmpty())
        return kDataRange;
    return EnterProgram(name, true, customCall_);
}

int CCncParser::CallCustomMacro(const char* macro)
{
    // Program text is Windows-1252, so the path goes into the block in that encoding.
    SetPText(tarnex::EncodeWindows1252(tarnex::JoinPath(macroFolder_, CString(macro)).View()));
    // The flag marks just the frame entered by this call and is lowered again whatever the
    // outcome, so a later G65 is not taken for a replaced code.
    customCall_ = true;
    const int status = CallMacro();
    customCall_ = false;
    return status;
}

int CCncParser::CallCustomGCode(int code)
{
    const CustomCode* table = GetCustomGCodeTable();
    for (int i = 0; i < GetCustomGCodeCount(); ++i)
        if (table[i].code == code)
            return CallCustomMacro(table[i].macro);
    return RefuseGCode(code);
}

int CCncParser::ReturnFromSubprogram()
{
    CNcModalState& s = State();
    if (s.callDepth > 0) {
        CNcCallFrame& called = s.frames[static_cast<size_t>(s.callDepth)];
        // The count drops before the test, so L3 runs the subprogram three times. A repeat stays
        // in the same frame and keeps its local variables.
        if (--called.repeat > 0) {
            called.line = 0;
            return kOk;
        }
    }
    const bool hasP = HasP();
    if (hasP) {
        double p = PNumber();
        int n = 0;
        if (!TruncateToInt(p, n))
            return kDataRange;
        // The line is looked for in the program returned to; until it is found the called frame
        // stays current.
        const int depth = s.callDepth;
        // Lowering the depth makes the caller's frame current, which is the one FindSequenceNumber
        // searches.
        if (depth > 0)
            --s.callDepth;
        bool notReadable = false;
        const int line = FindSequenceNumber(n, notReadable);
        if (notReadable || line < 0) {
            s.callDepth = depth;
            return notReadable ? kWaiting : kSequenceNotFound;
        }
        // The block's advance then lands on the line found, which runs next.
        Frame().line = line - 1;
        // The local variables are dropped only once the line is found; a return that fails or
        // waits still has them.
        if (depth > 0 && s.frames[static_cast<size_t>(depth)].macroCall)
            PopLocalFrame();
        return kOk;
    }
    // M99 without P in the main program has nowhere to return to and ends the run like M30.
    if (s.callDepth == 0)
        return DoMCode(30);
    // Whether local variables were pushed is recorded in the frame being left, so it is read
    // before the depth is lowered.
    if (s.frames[static_cast<size_t>(s.callDepth)].macroCall)
        PopLocalFrame();
    --s.callDepth;
    return kOk;
}
