#pragma once

#include "nc/interpreter/CncParser.h"
#include "nc/interpreter/pmac/PmacPlanner.h"
#include "nc/interpreter/pmac/PmacSettings.h"
#include "nc/interpreter/pmac/PmacText.h"

#include <array>
#include <cstdio>
#include <string>

class CSettingsStore;

// The layer of the interpreter that turns every block into motion-controller text: a ring of
// block records, a look-ahead window of up to four moves planned together, and the handlers of
// the codes of a block. Lines read ahead are interpreted again from the restore point, which
// brings back the variables, frames and flow state too, so every line acts once.
namespace tarnex::nc {

inline constexpr int kLookAheadError = 7005;
inline constexpr int kPalletsInBatch = 7017;
inline constexpr int kYTravel = 7020;
inline constexpr int kXTravel = 7021;
inline constexpr int kCommandTooLong = 7047;
inline constexpr int kPierceBeforeProcess = 7048;
inline constexpr int kPalletsLowerPallet = 7076;
inline constexpr int kIllegalCornerRounding = 7077;
inline constexpr int kRapidPierceOption = 7079;
inline constexpr int kFeedrateLimit = 7106;
inline constexpr int kMicroWeldParams = 7109;
inline constexpr int kMicroWeldOption = 7110;
inline constexpr int kMicroWeldNotT6 = 7111;
inline constexpr int kNoPierceT4 = 7120;

// The translator's fields of a block besides its text: a new block starts from those of the block
// before it, with a text of its own.
struct PmacBlockFields {
    // Where the motion text goes into the block's text.
    int motionPos = 0;
    bool exactStop = false;
    // G102 and G103 step it through 0 to 3.
    int counter = 0;
    double cornerRadius = 0;
    bool smartRapidMode = false;
    // The block produced a move to plan; the block contains a move.
    bool planning = false;
    bool motion = false;
    // The last M code that matters to the look-ahead; -1 none.
    int codeMarker = -1;
    bool g31 = false;
    bool startAfterArc = false;
};

// One slot of the ring: the move record with its text and the translator's fields of the block.
struct PmacBlock : PmacBlockFields {
    PmacMove move;
    CPmacText text;
};

class CPmacParser : public CCncParser {
public:
    static constexpr int kWindow = 4;

    CPmacParser();
    ~CPmacParser() override;

    int SetKerfValue(double value) override;
    bool CanAccessVariables() override;
    bool IsBlockDeleteOn() override { return false; }
    double GetSkipX() override;
    double GetSkipY() override;
    void ResetModal() override;
    void OnDprnt() override;
    int MoveLinear(double x, double y) override;
    int MoveArc(double x, double y, double cx, double cy, double radius, bool clockwise) override;
    int DoMCode(int m) override;
    int SetCutterCompensation(int g) override;
    int SetStopMode(int g) override;
    int SetFeedrate() override;
    int DoPierce(bool withPierce) override;
    int SelectProcess() override;
    int SetPierceProcess() override;
    int SetRampedPierce() override;
    int DoDwellOrExactStop(int g) override;
    int OnG120() override;
    int OnG121() override;
    int OnG123() override;
    int OnG124() override;
    int OnG125() override;
    void SetLibraryName(const CString& name) override;
    void SyncPositionFromMachine() override;
    bool Rewind() override;

    // Hands out at most one line or one block of motion text in `out`: kStatusSuccess, 7025 (call again),
    // 7026 at the end, or the failing status. `a` 0 asks for the preamble and a start that may
    // wait for the controller; `b` 0 hands out the further lines of a block one by one.
    virtual int TranslateBlock(CPmacText& out, int a, int b);

    // Reads the translator's values from the settings store, writing back the missing ones.
    bool LoadSettings(CSettingsStore& store);
    // Every N number lies in 1 to 999999 and appears once in its program: kStatusSuccess, 7028 or 7008 with
    // the offending program and line index.
    int CheckLineNumbers(int& program, int& line);

    // Where the run stopped when a line read ahead (to plan the moves before it) failed: its
    // program and line; false when no line read ahead failed.
    bool AheadErrorSource(CNcProgramText*& program, int& line) const
    {
        program = aheadErrorProgram_;
        line = aheadErrorLine_;
        return program != nullptr;
    }
    // Where block `counter` came from: its program and line (null and 0 when none; 0 and
    // 2147483600 name no block), optionally its modal-group codes and the next DPRNT text due by
    // then (each handed out once, empty when none is due).
    void GetBlockSource(int counter, CNcProgramText*& program, int& line, std::array<int, 18>* modes,
                        std::string* message);

    CPmacPlanner& Planner() { return planner_; }
    // A rapid acceleration (g) that holds over the configuration's at every rewind; 0: none.
    void SetRapidAccelOverride(double g) { rapidAccelOverrideG_ = g; }
    const PmacTimeTable& Times() const { return times_; }
    // The block handed out last, with its state; the plot reads it.
    const PmacBlock& EmittedBlock() const { return blocks_[static_cast<size_t>(emit_)]; }
    int EmittedSlot() const { return emit_; }
    int GetTranslatedBlocks() const { return counter_; }

protected:
    PmacBlock& Block() { return blocks_[static_cast<size_t>(write_)]; }
    // A planned block leaves the window (its duration is in its state's time); the plot takes it.
    virtual void OnBlockEmitted(int) {}
    // The P word as an integer: its text when it reads as one, else its value; `fallback` without P.
    int PInteger(long fallback, long& value) const;
    // A line is about to be interpreted into ring slot `slot` (again, after a restore).
    virtual void OnSlotTaken(int) {}
    // The listing file of M220, opened beside the program.
    bool IsListingOpen() const { return listing_ != nullptr; }

private:
    struct Row {
        int slot = 0;
        int counter = 0;
    };
    // The translator's own state that lines change, brought back with the interpreter's.
    struct TranslatorMark {
        bool programEnd = false, palletWait = false, lowerPallet = false, m124 = false, trace3 = false;
        bool pendingCounterStep = false;
        int leadInMs = 0, leadOutMs = 0, cuttingJerk = 0, lastGas = -1;
        std::array<bool, 4> messageDone{};
    };
    struct RestorePoint {
        int counter = 0;
        size_t journal = 0;
        FlowMark flow;
        TranslatorMark own;
        int traceSubMode = 0;
        bool saved = false;
    };

    // A line read ahead that made a plain move: motion, plane, distance and feed codes with their
    // words, nothing that reaches past its own ring slot and modal state. When the window rolls
    // back to the block just before it, its slot and state are taken as they stand instead of
    // interpreting it again; only what it takes from the block before, which that block's planning
    // has changed since, is taken once more.
    struct AheadLine {
        // Read in this window; the window rolled back to the block before it.
        bool read = false;
        bool ready = false;
        int counter = 0;
        int blockCounter = 0;
        int64_t lines = 0;
        // The block before's compensation as the line read it, before that block was planned.
        bool beforeCompensated = false;
        double beforeOffset = 0;
        // What the line's move wrote, before the window's planning changed it.
        PmacPoint start, end, junction, centre;
        int feed = 0;
        bool rapid = false, arc = false, clockwise = false, wrap = false, compensated = false;
        int motionPos = 0;
    };

    int TranslateLine(int a);
    // The fields a new block takes from the block before it, all but the text.
    static void InheritBlock(const PmacBlock& before, PmacBlock& b);
    bool IsPlainMoveLine() const;
    void KeepAheadLine(int64_t linesBefore, int header, bool resynced);
    // The kept line as the next block: false when it must be interpreted again.
    bool TakeAheadLine();
    int FinishLine(int status);
    int Emit(CPmacText& out);
    int TakeSlot();
    int PlanWithLookAhead();
    int ReadAhead(bool& moved);
    void SaveRestore(int row);
    void Restore(int row);
    int PlanFirstRow();
    int PlanRows();
    int PlanAroundSmartRapid();
    void SplitScaled(PmacBlock& b);
    int WriteMotion(PmacBlock& b, bool withTaTs, bool suppressCorner);
    bool AppendMoveText(PmacBlock& b, bool withTaTs, bool suppressCorner, CPmacText& t);
    bool AppendBigArcText(PmacBlock& b, CPmacText& t);
    bool WrapText(PmacBlock& b);
    void ShiftWindow();
    PmacBlock& RowBlock(int row) { return blocks_[static_cast<size_t>(rows_[static_cast<size_t>(row)].slot)]; }
    CNcModalState& RowState(int row) { return StateAt(rows_[static_cast<size_t>(row)].slot); }
    bool StopsAtEnd() const;
    static bool NeedsBigArc(const PmacMove& m);

    // A point beyond the configured table limits, or beyond any table where a limit is 0.
    int CheckTravelLimits(double x, double y);
    int CheckArcTravelLimits(double x, double y, double cx, double cy, double r, bool clockwise);
    // A cut of the block's move that would last longer than the planner's times can hold.
    int CheckCutTime(const PmacMove& m);
    // G102 and G103 after the interpreter's handling: the rotating counter stepped when `step`.
    int AfterProcessChange(int status, bool step);
    int AppendMText(int m);
    int AppendPWord(int m, double scale, long fallback, long low, long high);
    void OpenListing();
    void CloseListing();
    void ListBlock(const PmacBlock& b, std::string_view line);

    CPmacPlanner planner_;
    PmacTimeTable times_;
    std::array<PmacBlock, kRingSize> blocks_{};
    int write_ = 0;
    int emit_ = 0;
    int counter_ = 0;
    int pendingOffset_ = 0;

    int effectiveA_ = 1;
    int openA_ = 1;
    bool forcedA_ = false;
    bool lookAhead_ = false;
    CNcProgramText* aheadErrorProgram_ = nullptr;
    int aheadErrorLine_ = 0;
    std::array<Row, kWindow> rows_{};
    int rowCount_ = 0;
    // The window row after which the blocks read ahead are interpreted again.
    int restoreRow_ = 0;
    std::array<RestorePoint, kWindow> restore_{};
    AheadLine ahead_;
    // Set where a line read ahead acts otherwise than it does when it is interpreted again.
    bool aheadDiffers_ = false;
    PmacMove* chainHead_ = nullptr;
    bool stopFollowing_ = false;
    bool stopAfter_ = false;
    bool g09_ = false;
    bool wait_ = false;
    bool palletWait_ = false;
    bool appendDwe0_ = false;
    bool appendBstop_ = false;
    bool programEnd_ = false;
    bool started_ = false;
    bool resync_ = false;
    bool interpreterWaits_ = false;
    bool pendingCounterStep_ = false;
    bool lowerPallet_ = false;
    bool m124_ = false;
    bool smartRapidPending_ = false;
    double rapidAccelOverrideG_ = 0;
    int lastFeed_ = -1, lastTa_ = -1, lastTs_ = -1;
    bool moving_ = false;
    int lastGas_ = -1;
    std::array<CString, 4> messages_{};
    std::array<bool, 4> messageDone_{};

    // DPRNT entries already handed out by GetBlockSource.
    int dprntTaken_ = 0;
    std::FILE* listing_ = nullptr;
    int listingMode_ = 0;
    std::string listingLine_;
};

} // namespace tarnex::nc
