#pragma once

#include "platform/CString.h"

#include <functional>

class CNestLayout;
class CPartInstance;

namespace tarnex::nestui {

class CNestDocument;

// The sequence-number dialogs, as value structs: false is Cancel.
class ISequenceDialogs {
public:
    virtual ~ISequenceDialogs() = default;
    // One number within [low, high], in and out.
    virtual bool SequenceNumber(int& number, int low, int high) { return (void)number, (void)low, (void)high, false; }
    // The two numbers of a part cut in both table positions.
    virtual bool TwoSequenceNumbers(int& first, int low1, int high1, int& second, int low2, int high2)
    {
        return (void)first, (void)low1, (void)high1, (void)second, (void)low2, (void)high2, false;
    }
};

// Clicks in the cut-sequence modes of the layout window: mode 1 asks a new number for the clicked
// cutoff, grid run or part; mode 3 gives the clicked one the next number (Shift: only sets the
// next number after it), and goes back to mode 1 once the last number is given.
class CSequenceClicks {
public:
    enum : int { kSequencing = 1, kClickResequencing = 3 };
    // "Select part #%i." and "Select a part to change the cut sequence."
    enum : int { kSelectPart = 723, kSelectAny = 724 };

    CSequenceClicks(CNestDocument& doc, ISequenceDialogs& dialogs) : doc_(doc), dialogs_(&dialogs) {}
    void SetDialogs(ISequenceDialogs& dialogs) { dialogs_ = &dialogs; }

    int Mode() const { return mode_; }
    int NextNumber() const { return next_; }
    // "Resequence": into click resequencing from 1 with an undo step, back to 1 from 3.
    void ToggleResequence(CNestLayout& layout);
    // The prompt and the button's text for the mode.
    CString Prompt() const;
    CString ButtonText() const;
    // The click at (x, y) inches; `pickDistance` finds cutoffs. True when the order changed.
    bool Click(CNestLayout& layout, double x, double y, bool shift, double pickDistance);
    // The placed part under the point, as the layout editor finds it.
    std::function<const CPartInstance*(double x, double y)> FindInstance;

private:
    CNestDocument& doc_;
    ISequenceDialogs* dialogs_;
    int mode_ = kSequencing;
    int next_ = 1;
};

} // namespace tarnex::nestui
