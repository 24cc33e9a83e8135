#pragma once

#include "config/ConfigData.h"
#include "nc/interpreter/NcCoordXform.h"
#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcRingShared.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/ParseBlock.h"
#include "platform/CString.h"
#include "platform/StatusCodes.h"
#include "process/library/NcProcessParams.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One level of subprogram or macro call, with its IF and WHILE state.
struct CNcCallFrame {
    enum IfState { kIfNormal, kIfTrue, kIfSeek, kIfSkipToEndIf, kIfSkipWhile };
    static constexpr int kMaxIfDepth = 3;
    static constexpr int kMaxWhile = 5;

    struct WhileEntry {
        int line = 0;
        int loop = 0;
        size_t conditionPos = 0;
        size_t conditionLength = 0;
    };

    CNcProgramText* program = nullptr;
    int line = 0;
    int repeat = 1;
    bool macroCall = false;
    bool customCode = false;
    int ifDepth = 0;
    std::array<IfState, kMaxIfDepth + 1> ifState{};
    int whileCount = 0;
    std::array<WhileEntry, kMaxWhile> whiles{};

    CNcCallFrame() = default;
    CNcCallFrame(const CNcCallFrame&) = default;
    // The ring copies the frames of every block. The loops above the count stay behind: a WHILE
    // writes its entry before anything reads it.
    CNcCallFrame& operator=(const CNcCallFrame& other)
    {
        program = other.program;
        line = other.line;
        repeat = other.repeat;
        macroCall = other.macroCall;
        customCode = other.customCode;
        ifDepth = other.ifDepth;
        ifState = other.ifState;
        whileCount = other.whileCount;
        std::copy_n(other.whiles.begin(), std::clamp(whileCount, 0, kMaxWhile), whiles.begin());
        return *this;
    }
};

// The modal state of one block. The interpreter keeps a ring of them so that a block's state
// survives while the blocks after it are read ahead.
struct CNcModalValues {
    static constexpr int kGroups = 17;
    static constexpr int kMaxCallDepth = 10;

    std::array<int, kGroups> groups{};
    int feedrate = 0;
    // Every run sets them on the interpreter's configuration (ResetModal).
    CNcRingShared<CNcProcessParams> process;
    CNcRingShared<CNcCoordXform> xform;
    double programX = 0, programY = 0;
    double machineX = 0, machineY = 0, machineZ = 0;
    double arcRadius = 0;
    bool pierceRequest = false;
    bool processFlag2 = false;
    bool processFlag3 = false;
    double veValue = 0;
    std::string partName;
    bool partEnd = false;
    std::string comment;
    bool plotFlag = false;
};

struct CNcModalState : CNcModalValues {
    std::array<CNcCallFrame, kMaxCallDepth + 1> frames{};
    int callDepth = 0;

    CNcModalState() = default;
    CNcModalState(const CNcModalState&) = default;
    // The ring copies a state for every block. The frames above the call depth stay behind: a call
    // resets the frame it enters before anything reads it, so they are never read.
    CNcModalState& operator=(const CNcModalState& other)
    {
        CNcModalValues::operator=(other);
        callDepth = other.callDepth;
        std::copy_n(other.frames.begin(), callDepth + 1, frames.begin());
        return *this;
    }
};

// The layer that runs an NC program: modal state, program flow with calls, IF and WHILE, the G
// and M codes in their fixed order, and the motion in machine coordinates. Drawing, timing and
// translation happen in the virtual hooks, which the layers above replace.
class CCncParser : public CParseBlock {
public:
    static constexpr int kRingSize = 200;
    static constexpr int kDprntQueue = 10;
    // Lines a run may execute before it stops with its own status: far above any real program,
    // so that a program that never ends cannot hang its caller.
    static constexpr int64_t kDefaultBlockLimit = 20000000;

    struct CustomCode {
        int code;
        const char* macro;
    };
    struct DprntEntry {
        int block = 0;
        std::string text;
    };

    CCncParser();
    ~CCncParser() override;

    // System variables of the modal state.
    int GetSequenceNumber() override { return SequenceNumber(); }
    double GetFeedrate() override;
    int GetModalGroup13() override { return State().groups[13]; }
    int GetModalGroup3() override { return State().groups[3]; }
    int GetModalGroup6() override { return State().groups[6]; }
    int GetModalGroup7() override { return State().groups[7]; }
    int GetModalGroup14() override { return State().groups[14]; }
    int GetModalGroup16() override { return State().groups[16]; }
    double GetKerfValue() override;
    int GetModalGroup1() override { return State().groups[1]; }
    int GetModalGroup11() override { return State().groups[11]; }
    int GetModalGroup15() override { return State().groups[15]; }
    void GetExternalOffset(double& x, double& y) override;
    void GetWorkOffset(int n, double& x, double& y) override;
    void SetExternalOffsetX(double value) override;
    void SetExternalOffsetY(double value) override;
    void SetWorkOffsetX(int n, double value) override;
    void SetWorkOffsetY(int n, double value) override;
    double GetMachineX(bool unscaled, bool untransformed) override;
    double GetMachineY(bool unscaled, bool untransformed) override;
    double GetMachineZ(bool unscaled) override;
    double GetWorkX() override;
    double GetWorkY() override;
    double GetWorkZ() override;

    // The operations this layer introduces, in the order of the virtual table.
    virtual const CustomCode* GetCustomGCodeTable();
    virtual int GetCustomGCodeCount() { return 9; }
    virtual const CustomCode* GetCustomMCodeTable();
    virtual int GetCustomMCodeCount() { return 3; }
    virtual void ResetModal();
    virtual int CallMacro();
    virtual void OnDprnt();
    virtual int CallCustomGCode(int code);
    virtual int CallSubprogram();
    virtual int MoveLinear(double, double) { return tarnex::kStatusSuccess; }
    virtual int MoveArc(double, double, double, double, double, bool) { return tarnex::kStatusSuccess; }
    virtual int DoMCode(int m);
    virtual int SetCutterCompensation(int) { return tarnex::kStatusSuccess; }
    virtual int SetStopMode(int) { return tarnex::kStatusSuccess; }
    virtual int SetFeedrate();
    virtual int DoPierce(bool withPierce);
    virtual int SelectProcess();
    virtual int SetPierceProcess();
    virtual int SetRampedPierce();
    virtual int DoDwellOrExactStop(int) { return tarnex::kStatusSuccess; }
    virtual int OnG120() { return tarnex::kStatusSuccess; }
    virtual int OnG121() { return tarnex::kStatusSuccess; }
    virtual int OnG123() { return tarnex::kStatusSuccess; }
    virtual int OnG124() { return tarnex::kStatusSuccess; }
    virtual int OnG125() { return tarnex::kStatusSuccess; }
    virtual void SetLibraryName(const CString&) {}
    virtual void ShortenSkipMove();
    virtual bool IsRunningFree() { return true; }
    virtual int GetNozzleIndex() { return 1; }
    virtual void SyncPositionFromMachine();
    virtual bool Rewind();

    int Begin(CNcProgramList& list);
    int Step();
    int ExecuteBlock();
    int ExecuteMotion();
    int FindSequenceNumber(int n, bool& notReadable);
    // Process libraries: a library file into the process values, with the common variables that
    // the machine's macros read.
    int LoadProcessLibrary(const CString& path, bool force = false);
    // The library a program names, looked for as the machine looks for it.
    int LoadNamedLibrary(const CString& name);
    int CopyProcessValues(const CString& path, const CProcPrmData& record, CNcProcessParams& values, bool force);

    // The run's bound on executed lines; the status text of kBlockLimit names it.
    void SetBlockLimit(int64_t limit) { blockLimit_ = limit; }
    int64_t GetBlockLimit() const { return blockLimit_; }
    int64_t GetLinesExecuted() const { return linesExecuted_; }
    // Counts one more unit of a run's work (a line, a translation call) against the block limit:
    // kStatusSuccess, or kBlockLimit once the limit is passed.
    int CountRunStep() { return ++linesExecuted_ > blockLimit_ ? tarnex::nc::kBlockLimit : tarnex::kStatusSuccess; }
    // The text of a status as the user sees it; the block limit's text names the limit.
    CString GetStatusText(int status) const;
    // The process library the last G89 tried to load (the one that failed after 8000).
    const CString& LastLibraryTried() const { return failedLibrary_; }

    CNcModalState& State() { return ring_[static_cast<size_t>(current_)]; }
    const CNcModalState& State() const { return ring_[static_cast<size_t>(current_)]; }
    int GetStateIndex() const { return current_; }
    // Makes ring slot `index` current, copying the current state into it first.
    void AdvanceState(int index);
    CNcModalState& StateAt(int index) { return ring_[static_cast<size_t>(index % kRingSize)]; }

    bool IsEndOfProgram() const { return endOfProgram_; }
    void SetEndOfProgram(bool on) { endOfProgram_ = on; }
    bool IsProcessSelected() const { return processSelected_; }
    void SetProcessSelected(bool on) { processSelected_ = on; }
    int GetBlockCounter() const { return blockCounter_; }
    CNcProgramList* GetProgramList() const { return programs_; }
    const CString& GetLibraryFileName() const { return libraryName_; }
    // The folder of G89's library names; empty: the configuration's library folder.
    void SetLibraryFolder(const CString& folder) { chosenLibraryFolder_ = folder; }
    const CString& GetLibraryFolder() const { return libraryFolder_; }
    // The macro folder of the next runs; empty: "macro/" in the main program's folder.
    void SetMacroFolder(const CString& folder) { chosenMacroFolder_ = folder; }
    const CString& GetMacroFolder() const { return macroFolder_; }
    const std::string& GetVeMaterial() const { return veMaterial_; }
    double GetVeThickness() const { return veThickness_; }
    const std::array<DprntEntry, kDprntQueue>& GetDprntQueue() const { return dprnt_; }
    int GetDprntCount() const { return dprntCount_; }
    void ClearDprntQueue()
    {
        dprntWrite_ = 0;
        dprntCount_ = 0;
    }
    // The block number of the DPRNT entry written last, for a layer that counts blocks its own way.
    void StampLastDprnt(int block)
    {
        dprnt_[static_cast<size_t>((dprntWrite_ + kDprntQueue - 1) % kDprntQueue)].block = block;
    }
    double GetUnitFactor() const { return State().xform.Get().GetUnitFactor(); }

    // What a line changes besides its ring state and the variables: taken before lines are read
    // ahead and brought back after, so that every line acts once when it is interpreted again.
    struct FlowMark {
        int blockCounter = 0;
        bool endOfProgram = false;
        bool processSelected = false;
        bool variableAccess = false;
        int whileSkip = 0;
        int dprntWrite = 0;
        int dprntCount = 0;
        CString libraryName;
    };
    void SaveFlowMark(FlowMark& mark) const;
    // Whether the flow stands as `mark` has it, but for the count of lines read.
    bool FlowMarkHolds(const FlowMark& mark) const;
    void RestoreFlowMark(const FlowMark& mark);
    // Makes ring slot `index` current as it stands, without copying.
    void SelectState(int index) { current_ = index % kRingSize; }
    // The count of lines read, for a line whose reading is taken over instead of done again.
    void SetBlockCounter(int n) { blockCounter_ = n; }

protected:
    CNcCallFrame& Frame() { return State().frames[static_cast<size_t>(State().callDepth)]; }
    // The line index of the current frame moves on by one.
    void Advance() { ++Frame().line; }
    // Program position = the inverse of the machine position, after a transform change.
    void RecomputeProgramPosition();
    // The pierce-request flags, cleared by most M codes.
    void ClearPierceRequest();
    // One coordinate of the external offset (n 0) or of work offset n, the other kept.
    void SetOffsetCoordinate(int n, int axis, double value);
    // The factor of G31's shortened X; the plot always uses 0.9.
    virtual double SkipFactorX();

private:
    int SplitSubprograms();
    int RunIfWhile(bool& goOn);
    int Jump(int n);
    int OpenNestedIf(bool evaluate, bool& goOn);
    int ExecuteModalGroups();
    int ExecuteGroup0();
    int ExecuteG53();
    int DispatchMCode(int m);
    int ReturnFromSubprogram();
    int EnterProgram(const CString& name, bool macro, bool custom);
    int CallCustomMacro(const char* macro);
    void DoVeLine();
    int SelectProcessByWords();
    CString LibraryFilePath(const CString& name) const;
    CString FindLibraryFile(const CString& name) const;

    std::array<CNcModalState, kRingSize> ring_{};
    int current_ = 0;
    int blockCounter_ = 0;
    bool endOfProgram_ = false;
    bool processSelected_ = false;
    bool running_ = false;
    CString libraryName_;
    CString libraryFolder_;
    // The libraries this run has found and read: a program selects the same few at every part, and
    // their files stay as they are while it runs.
    struct FoundLibrary {
        CString folder, name, path;
    };
    mutable std::vector<FoundLibrary> foundLibraries_;
    std::vector<std::pair<CString, std::shared_ptr<const CProcPrmData>>> readLibraries_;
    CString chosenLibraryFolder_;
    CString macroFolder_;
    CString chosenMacroFolder_;
    std::string veMaterial_;
    double veThickness_ = 0.06;
    std::array<DprntEntry, kDprntQueue> dprnt_{};
    int dprntWrite_ = 0;
    int dprntCount_ = 0;
    int whileSkip_ = 0;
    // Set while a custom G or M code calls its macro, so the new frame is marked as such.
    bool customCall_ = false;
    CNcProgramList* programs_ = nullptr;
    int64_t blockLimit_ = kDefaultBlockLimit;
    // The library file the last failed library load named, for its message.
    CString failedLibrary_;
    int64_t linesExecuted_ = 0;
};
