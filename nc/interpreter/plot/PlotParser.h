#pragma once

#include "nc/interpreter/RunTimeModel.h"
#include "nc/interpreter/plot/PlotDoc.h"
#include "nc/interpreter/pmac/PmacParser.h"

#include <array>
#include <functional>
#include <utility>

// The interpreter of the plot: it drives the motion translation block by block and turns what
// the blocks do into a plot document, with the run time of every block by category.
namespace tarnex::nc {

class CPlotParser : public CPmacParser {
public:
    // Called once for every sheet after the first.
    using Progress = std::function<void()>;
    // Called with every move as the translation hands it out, in machine coordinates (inches).
    using MoveListener = std::function<void(const PmacMove&)>;

    // The whole run over `programs` into `doc`; 7026 at the end of the program. Timing only:
    // no move blocks, and no limit on their number.
    int RunProgram(CNcProgramList& programs, CPlotDoc& doc, bool timingOnly, const Progress& progress,
                   bool compensationAsProgrammed);
    // The last run met a G41 or G42 that it ran as G40 (compensation not as programmed).
    bool IgnoredCompensation() const { return ignoredCompensation_; }
    // Asked with the count of blocks run every kKeepGoingBlocks blocks while it is set: false stops
    // the run with 223.
    static constexpr int kKeepGoingBlocks = 4096;
    std::function<bool(int blocks)> KeepGoing;

    bool IsBlockDeleteOn() override;
    void ResetLocalFrames() override;
    bool IsProgramNameWord() override;
    void ResetModal() override;
    int CallMacro() override;
    int CallCustomGCode(int code) override;
    int CallSubprogram() override;
    int MoveLinear(double x, double y) override;
    int MoveArc(double x, double y, double cx, double cy, double radius, bool clockwise) override;
    int DoMCode(int m) override;
    int SetCutterCompensation(int g) override;
    int DoPierce(bool withPierce) override;
    int SelectProcess() override;
    int DoDwellOrExactStop(int g) override;
    void SetLibraryName(const CString& name) override;
    // The older controls' G89 X: set `n` of the configuration's parameter table as the process.
    void LoadParameterSet(int n);

    const RunTimeParams& Params() const { return params_; }
    // The number of moves a plot stops at (tests set a small one).
    void SetMoveLimit(int limit) { moveLimit_ = limit; }
    // A plot to look at a program (from another shop, say) goes on past a G89 whose library
    // cannot be read, with the process in force; the document names the library.
    void SetGoOnWithoutLibraries(bool on) { goOnWithoutLibraries_ = on; }
    void SetMoveListener(MoveListener listener) { listener_ = std::move(listener); }
    // The captions of the ten setup notes: a comment that begins with one gives the sheet's text
    // of that note.
    void SetSetupCaptions(const std::array<std::string, 10>& captions) { setupCaptions_ = captions; }

protected:
    // The plot shortens a G31 move by 0.9 whatever macros the program has.
    double SkipFactorX() override { return 0.9; }
    void OnSlotTaken(int slot) override;
    void OnBlockEmitted(int slot) override;

private:
    // What a ring slot adds to the plot beside its move: head state and flags as the line left
    // them, and the fixed times and pierces counted while it was interpreted.
    struct SlotRecord {
        int head = 2;
        bool cutting = false, shutter = false, gas = false, newSheet = false;
        int pierces = 0, rapidPierces = 0;
        std::array<double, kRunTimeCategories> times{};
    };

    SlotRecord& Slot() { return slots_[static_cast<size_t>(GetStateIndex() % kRingSize)]; }
    void AddTime(RunTimeCategory c, double seconds);
    void AccountBlockTime(const PmacBlock& block, const CNcModalState& state, SlotRecord& record, bool pierceJustSet);
    void MakeMoveBlocks(const PmacBlock& block, const CNcModalState& state, const SlotRecord& record);
    void AddMoveBlocks(const PmacBlock& block, const CNcModalState& state, const SlotRecord& record);
    void SetMoveTiming(const PmacMove& m, const CNcModalState& state, size_t first);
    void ReadComment(const std::string& comment, const CNcModalState& state);
    void HeadMove(int m);
    void StartSheet(double x, double y);
    void BringBackSheetBefore();
    void AddBlock(int kind, double x1, double y1, double x2, double y2, bool repositioned, double ox, double oy);

    std::array<SlotRecord, kRingSize> slots_{};
    CPlotDoc* doc_ = nullptr;
    CSheetData* sheet_ = nullptr;
    CPartData* part_ = nullptr;
    // A sheet size read while the sheet before still ran: it belongs to the sheet that starts next.
    double nextSheetLength_ = 0, nextSheetWidth_ = 0;
    // The block before was a pallet change that started a new sheet.
    bool palletJustChanged_ = false;
    RunTimeParams params_;
    bool timingOnly_ = true;
    bool compensationAsProgrammed_ = true;
    bool ignoredCompensation_ = false;
    Progress progress_;
    MoveListener listener_;
    int plotted_ = 0;
    int moveLimit_ = kMaxPlottedMoves;
    bool goOnWithoutLibraries_ = false;
    bool previousFeed_ = false;
    double previousSpeed_ = 0;
    double previousVx_ = 0, previousVy_ = 0;
    double feedRamp_ = 0;
    bool lookAheadFlag_ = false;
    int lastGas_ = -1;
    int lastBeam_ = -1;
    float standoffThreshold_ = 100.0f;
    bool notFinite_ = false;
    // G109's repositioning words A, B, I, J, X, Y, R, K for the next M98.
    bool repositionPending_ = false;
    std::array<double, 8> reposition_{};
    std::array<std::string, 10> setupCaptions_{};
    // The whole time of the block accounted last.
    double motionTime_ = 0;
};

} // namespace tarnex::nc
