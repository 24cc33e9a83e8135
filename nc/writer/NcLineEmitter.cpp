/*
 * Builds one NC line at a time in UTF-16 and, on a flush, encodes it and adds it with the line end
 * to a string owned by the caller. Reset drops the output, so SetOutput has to follow it before
 * anything is kept. The pending line is not tied to an output: words still waiting when the output
 * is switched go to the new one, so callers flush first. Comments are cleaned and cut before they
 * join the line.
 */
#include "nc/writer/NcLineEmitter.h"

#include "nc/writer/NcNumber.h"
#include "platform/Numbers.h"
#include "platform/TextEncoding.h"

#include <algorithm>

namespace tarnex::nc {
namespace {
// A comment ends where the line reaches this many characters.
constexpr int kCommentLimit = 216;
} // namespace

void CNcLineEmitter::Reset(const std::string& lineEnd, int decimals, bool upperComments)
{
    line_.clear();
    output_ = nullptr;
    lineEnd_ = lineEnd;
    decimals_ = decimals;
    upperComments_ = upperComments;
    labelWritten_ = false;
}

const std::string& CNcLineEmitter::Text() const
{
    static const std::string empty;
    return output_ ? *output_ : empty;
}

void CNcLineEmitter::Flush()
{
    // Without an output the line is still cleared, so its words are lost.
    if (!line_.empty() && output_) {
        *output_ += tarnex::EncodeWindows1252(line_);
        *output_ += lineEnd_;
    }
    line_.clear();
    labelWritten_ = false;
}

void CNcLineEmitter::Append(const CString& text, bool flush)
{
    line_ += text.Str();
    if (flush)
        Flush();
}

std::string CNcLineEmitter::Number(double value) const { return FormatNcNumber(value, decimals_); }

CString CNcLineEmitter::Fixed(double value, bool sign) const
{
    std::string s = tarnex::FormatFixed(value, decimals_);
    // The test reads the formatted text, so zero gets a plus too: +0.000 at three decimals.
    if (sign && s.front() != '-')
        s.insert(s.begin(), '+');
    return CString(s);
}

void CNcLineEmitter::BlockDelete()
{
    if (line_.empty() || line_.front() != u'/')
        line_.insert(line_.begin(), u'/');
}

void CNcLineEmitter::Comment(const CString& text, bool flush)
{
    std::u16string clean;
    for (char16_t c : text.Str()) {
        // An inner closing parenthesis would end the comment early on the control.
        if (c == u')')
            c = u']';
        else if (c == u'(')
            c = u'[';
        else if (c > 127)
            c = u'_';
        else if (upperComments_)
            c = tarnex::ToUpperChar(c);
        clean += c;
    }
    // "( " before the text and " )" after it: the text is cut so that the line stays within the
    // limit counting the line before it.
    const int room = std::max(0, kCommentLimit - static_cast<int>(line_.size()));
    if (static_cast<int>(clean.size()) > room)
        clean.resize(static_cast<size_t>(room));
    line_ += u"( ";
    line_ += clean;
    line_ += u" )";
    if (flush)
        Flush();
}

void CNcLineEmitter::CommentBlock(const CString& text)
{
    std::u16string piece;
    auto emit = [&]() {
        if (!piece.empty())
            Comment(CString(piece));
        piece.clear();
    };
    for (char16_t c : text.Str()) {
        if (c == u'\r') {
            // Lines split at the carriage return, and line feeds are dropped. A piece of 99
            // characters passes; one of 100 drops itself and all that follows.
            if (piece.size() > 99)
                return;
            emit();
        } else if (c != u'\n') {
            piece += c;
        }
    }
    if (piece.size() <= 99)
        emit();
}

void CNcLineEmitter::Label(int number) { Append(CString::Formatted(u"N%i", number)); }

} // namespace tarnex::nc
