#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CConfigData;

// A fixed array of macro variables; every value reads 0.0 until written.
class CNcVarArray {
public:
    explicit CNcVarArray(int count = 0) : values_(static_cast<size_t>(count > 0 ? count : 0), 0.0) {}
    int GetCount() const { return static_cast<int>(values_.size()); }
    // -1.0 for an index outside the array.
    double GetAt(int i) const { return i >= 0 && i < GetCount() ? values_[static_cast<size_t>(i)] : -1.0; }
    void SetAt(int i, double value)
    {
        if (i >= 0 && i < GetCount())
            values_[static_cast<size_t>(i)] = value;
    }
    void Clear() { values_.assign(values_.size(), 0.0); }
    void CopyFrom(const CNcVarArray& other) { values_ = other.values_; }

private:
    std::vector<double> values_;
};

// The lowest layer of the interpreter: the common variables, the frames of local variables and
// the system variables, which map onto the virtual accessors that the layers above implement.
class CVarTrans {
public:
    // Results of SetVariable.
    enum SetResult { kSetDone = 0, kSetBadNumber = 1, kSetNotNow = 2, kSetOutOfRange = 3 };
    // Errors of GetVariable (also the first evaluator errors).
    enum ReadError { kReadOk = 0, kReadBadNumber = 1, kReadNotNow = 2 };

    static constexpr int kCommonCount = 1000;
    static constexpr int kLocalCount = 100;
    static constexpr int kFramePool = 20;

    CVarTrans();
    virtual ~CVarTrans();
    CVarTrans(const CVarTrans&) = delete;
    CVarTrans& operator=(const CVarTrans&) = delete;

    // System variables, in the order of the interpreter's virtual table.
    virtual int GetSequenceNumber() { return 0; }
    virtual double GetFeedrate() { return 0.0; }
    virtual int GetModalGroup13() { return 150; }
    virtual int GetModalGroup3() { return 90; }
    virtual int GetModalGroup6() { return 20; }
    virtual int GetModalGroup7() { return 40; }
    virtual int GetModalGroup14() { return 54; }
    virtual int GetModalGroup16() { return 69; }
    virtual double GetKerfValue() { return 0.0; }
    virtual int GetModalGroup1() { return 0; }
    virtual int GetModalGroup11() { return 50; }
    virtual int GetModalGroup15() { return 64; }
    virtual void GetExternalOffset(double& x, double& y) { x = y = 0.0; }
    virtual void GetWorkOffset(int n, double& x, double& y);
    virtual void SetExternalOffsetX(double) {}
    virtual void SetExternalOffsetY(double) {}
    virtual void SetWorkOffsetX(int, double) {}
    virtual void SetWorkOffsetY(int, double) {}
    virtual int SetKerfValue(double) { return 0; }
    virtual bool CanAccessVariables() { return true; }
    virtual bool IsBlockDeleteOn() { return false; }
    virtual int16_t GetInputSignal(int) { return 0; }
    virtual int16_t GetOutputSignal(int) { return 0; }
    virtual int SetOutputSignal(int, double) { return 0; }
    virtual double GetMachineX(bool unscaled, bool untransformed);
    virtual double GetMachineY(bool unscaled, bool untransformed);
    virtual double GetMachineZ(bool unscaled);
    virtual double GetWorkX() { return 0.0; }
    virtual double GetWorkY() { return 0.0; }
    virtual double GetWorkZ() { return 0.0; }
    virtual double GetSkipX() { return 0.0; }
    virtual double GetSkipY() { return 0.0; }
    virtual double GetSkipZ() { return 0.0; }
    virtual double GetElapsedTime() { return 0.0; }
    virtual void OnVariableChanged(int) {}
    virtual void ResetLocalFrames();

    double GetVariable(int n, int& error, bool check);
    int SetVariable(int n, double value, bool check, bool quiet);
    bool PushLocalFrame();
    bool PopLocalFrame();
    int GetLocalDepth() const { return depth_; }

    // The variable-access flag of M200 and M201.
    void SetVariableAccessFlag(bool on) { variableAccess_ = on; }
    bool GetVariableAccessFlag() const { return variableAccess_; }

    // The undo journal of a look-ahead: while it records, every variable write and every frame push
    // or pop is noted, so that RollBack brings the variables and the frames back as they stood at
    // StartJournal. Its room is kept between runs, so a look-ahead allocates nothing once warm.
    void StartJournal();
    void StopJournal() { journaling_ = false; }
    // Where the journal stands, and the undo of everything noted after `mark`.
    size_t JournalMark() const { return journal_.size(); }
    void RollBack(size_t mark = 0);
    bool IsJournaling() const { return journaling_; }

    // The configuration the interpreter reads, given by its owner; reading it before one is given
    // throws std::logic_error.
    void SetConfig(const CConfigData* config) { config_ = config; }
    bool HasConfig() const { return config_ != nullptr; }
    const CConfigData& Config() const;

private:
    bool AccessAllowed(bool check);
    CNcVarArray& CurrentFrame() { return frames_[static_cast<size_t>(depth_ > 0 ? depth_ - 1 : 0)]; }
    void Write(CNcVarArray& array, int i, double value);

    struct JournalEntry {
        CNcVarArray* array = nullptr; // null: a change of the frame depth
        int index = 0;
        double old = 0;
    };

    CNcVarArray common_;
    // Frame i is active while i < depth_; the current frame is the last active one.
    std::array<CNcVarArray, kFramePool> frames_;
    int depth_ = 0;
    bool variableAccess_ = false;
    bool journaling_ = false;
    std::vector<JournalEntry> journal_;
    const CConfigData* config_ = nullptr;
};
