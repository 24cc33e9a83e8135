#pragma once

#include "platform/CString.h"

namespace tarnex::nc {

// The words a control family adds to the macro program's lines with its own codes; the run's
// writer gives them, with its state of the line behind them.
class INcMacroLines {
public:
    virtual void AppendText(const CString& text, bool flush = false) = 0;
    // Ends the current line: kStatusSuccess.
    virtual int FlushLine() = 0;
    virtual void WriteG(int code, bool flush = false) = 0;
    virtual void WriteComment(const CString& text, bool flush = true) = 0;
    virtual void WriteProgramNumber(int number, bool flush) = 0;
    // Cancels the kerf compensation where it is on.
    virtual void WriteCancelCompensation(bool flush = false) = 0;

protected:
    ~INcMacroLines() = default;
};

} // namespace tarnex::nc
