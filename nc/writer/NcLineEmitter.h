#pragma once

#include "platform/CString.h"

#include <string>

namespace tarnex::nc {

// The line of an NC program being built, word by word, and the output it goes to: a finished line
// is written in Windows-1252 with the program's line end. Every control family writes its lines
// through one emitter.
class CNcLineEmitter {
public:
    // A new run: no line, no output, the line end, the coordinate decimals and whether comments are
    // written in capitals.
    void Reset(const std::string& lineEnd, int decimals, bool upperComments);
    void SetOutput(std::string* output) { output_ = output; }
    std::string* Output() const { return output_; }
    // The bytes written to the output so far.
    const std::string& Text() const;
    const std::string& LineEnd() const { return lineEnd_; }
    void SetDecimals(int decimals) { decimals_ = decimals; }
    int Decimals() const { return decimals_; }

    // Writes the line to the output (an empty line writes nothing) and starts the next.
    void Flush();
    void Append(const CString& text, bool flush = false);
    // A number at the coordinate decimals, trailing zeros dropped.
    std::string Number(double value) const;
    // A value at the coordinate decimals, zeros kept; `sign` writes "+" before a positive one.
    CString Fixed(double value, bool sign = false) const;
    // The line is skipped under block delete.
    void BlockDelete();
    // "( text )", parentheses made brackets and the text cut so that the line stays within the
    // control's limit.
    void Comment(const CString& text, bool flush = true);
    // Each line of the text as its own comment; a line longer than 99 characters ends the block.
    void CommentBlock(const CString& text);
    void Label(int number);
    // A restart label stands on the line begun since the last one was flushed.
    bool LabelWritten() const { return labelWritten_; }
    void SetLabelWritten(bool written) { labelWritten_ = written; }

private:
    std::u16string line_;
    std::string* output_ = nullptr;
    std::string lineEnd_ = "\r\n";
    int decimals_ = 3;
    bool upperComments_ = false;
    bool labelWritten_ = false;
};

} // namespace tarnex::nc
