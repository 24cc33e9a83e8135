/*
 * Reads nested bracketed groups from a text held in memory, one line buffer at a time. After
 * loading, a caller asks for the next keyword, which opens a group, and then either reads the rest
 * of that group as a value or asks again to go down into its inner groups. depth_ counts the open
 * groups and is shared by both paths. A reported error sets failed_, after which keyword and value
 * reads yield nothing until a text is loaded again.
 */
#include "engine/io/text/kwReader.h"

#include <fstream>
#include <array>
#include <sstream>

#include "engine/api/zorafit.h"
#include "engine/base/nestError.h"
#include "engine/io/text/ioNumber.h"

namespace zorafit {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

kwReader::kwReader() : report_(nestDefaultErrorHandler) {}

bool kwReader::open(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    openText(path, all.str());
    return true;
}

// Resets the position and the error state but keeps the keyword table, the option lookup and the
// report handler, so one setup serves several texts.
void kwReader::openText(std::string_view fileName, std::string text)
{
    fileName_ = std::string(fileName);
    text_ = std::move(text);
    next_ = 0;
    line_.clear();
    pos_ = 0;
    lineNumber_ = 0;
    depth_ = 0;
    failed_ = false;
}

int kwReader::readLine()
{
    if (next_ >= text_.size()) return -1;
    // As a 512-character line buffer: a longer line comes in pieces.
    std::size_t end = text_.find('\n', next_);
    // take includes the line feed. A line of 1000 characters comes as 511 and 489, and lineNumber_
    // goes up by two because it counts pieces.
    std::size_t take = end == std::string::npos ? text_.size() - next_ : end - next_ + 1;
    if (take > lineLimit) take = lineLimit;
    line_.assign(text_, next_, take);
    next_ += take;
    if (!line_.empty() && line_.back() == '\n') line_.pop_back();
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    pos_ = 0;
    ++lineNumber_;
    return 0;
}

kwStatus kwReader::nextKeyword(int& code)
{
    if (failed_) return kwEndOfFile;
    for (;;) {
        // Text between groups is skipped. A ")" without an open group is reported and still
        // returned as a closed group; the call after that gives kwEndOfFile.
        while (!lineEnded() && line_[pos_] != '(') {
            if (line_[pos_++] == ')') {
                if (--depth_ < 0) reportError(nestMsgCloseBracket);
                return kwGroupClosed;
            }
        }
        if (!lineEnded()) break;
        if (readLine() < 0) return kwEndOfFile;
    }
    ++pos_;
    ++depth_;
    // The keyword may stand on a later line than its bracket.
    for (;;) {
        while (!lineEnded() && blank(line_[pos_])) ++pos_;
        if (!lineEnded()) break;
        if (readLine() < 0) return kwEndOfFile;
    }
    // The second "(" is not consumed, so the next call opens it as a group of its own; depth_
    // already counts the outer one.
    if (line_[pos_] == '(') return kwNoKeyword;
    std::size_t end = pos_;
    while (end < line_.size() && !blank(line_[end]) && line_[end] != ')') ++end;
    // The word is compared whole and with case. The table goes before the options, so a name in
    // both counts as a keyword. With kwNoKeyword the group stays open, and code is untouched.
    const std::string word = line_.substr(pos_, end - pos_);
    pos_ = end;
    for (std::size_t i = 0; i < keywords_.size(); ++i) {
        if (keywords_[i] == word) {
            code = static_cast<int>(i) + 1;
            return kwKeyword;
        }
    }
    int option = 0;
    if (optionLookup_ && optionLookup_(word, option)) {
        code = option;
        return kwOption;
    }
    return kwNoKeyword;
}

// Expects the group's "(" to be counted in depth_ already, as nextKeyword leaves it, and consumes
// the matching ")". Inner brackets stay in the text: after NAME in "(NAME a (b) c)" the value is
// "a (b) c".
bool kwReader::readValue(std::string& text)
{
    text.clear();
    if (failed_) return false;
    while (!lineEnded() && blank(line_[pos_])) ++pos_;
    if (!lineEnded() && line_[pos_] == '`') ++pos_;
    const int start = depth_;
    for (;;) {
        if (lineEnded()) {
            // Pieces are joined with nothing between them, so a value cut at the line limit comes
            // back whole.
            if (readLine() < 0) {
                reportError(nestMsgPrematureEnd);
                return false;
            }
            continue;
        }
        const char c = line_[pos_++];
        if (c == ')') {
            // Only a ")" at the starting depth ends the value; a deeper one closes an inner group
            // and is kept as text.
            if (depth_ == start) break;
            --depth_;
        } else if (c == '(') {
            ++depth_;
        }
        text += c;
    }
    if (--depth_ < 0) {
        reportError(nestMsgCloseBracket);
        return false;
    }
    while (!text.empty() && (text.back() == '\n' || blank(text.back()))) text.pop_back();
    return true;
}

void kwReader::reportError(int messageNumber)
{
    // Set even when no handler is installed, so the reader stops either way.
    failed_ = true;
    const int line = messageNumber == nestMsgKeywordMissing ? lineNumber_ - 1 : lineNumber_;
    const std::array<nestArg, 2> args{nestArg(fileName_.c_str()), nestArg(line)};
    const std::string text = nestFormatMessage(messageNumber, args);
    if (report_)
        report_(messageNumber, nestCallbackValue(nestSeverity::fatal), nestCallbackValue(nestOutput::shown),
                text.c_str());
}

// Takes the whole group before parsing. Too few numbers give false without a report and leave
// those already parsed in values; surplus text is ignored. The reader itself hasn't failed then
// and can go on with the next group.
bool kwReader::readInts(int* values, int count)
{
    std::string text;
    if (!readValue(text)) return false;
    std::string_view rest(text);
    for (int i = 0; i < count; ++i) {
        const std::size_t n = ioParseInt(rest, values[i]);
        if (n == 0) return false;
        rest.remove_prefix(n);
    }
    return true;
}

bool kwReader::readShorts(short* values, int count)
{
    std::string text;
    if (!readValue(text)) return false;
    std::string_view rest(text);
    for (int i = 0; i < count; ++i) {
        int v = 0;
        const std::size_t n = ioParseInt(rest, v);
        if (n == 0) return false;
        values[i] = static_cast<short>(v);
        rest.remove_prefix(n);
    }
    return true;
}

bool kwReader::readDoubles(double* values, int count)
{
    std::string text;
    if (!readValue(text)) return false;
    std::string_view rest(text);
    for (int i = 0; i < count; ++i) {
        const std::size_t n = ioParseDouble(rest, values[i]);
        if (n == 0) return false;
        rest.remove_prefix(n);
    }
    return true;
}

namespace {

// n numbers of a value; a count larger than the value could hold is refused before any room is made.
template <class T, class Parse> bool readList(std::string_view text, std::vector<T>& values, int count, Parse parse)
{
    values.clear();
    // Each number needs at least one character, so "1 2 3" with its five can't meet a count of
    // six. A count of zero passes and gives an empty list.
    if (count < 0 || static_cast<std::size_t>(count) > text.size()) return count == 0;
    values.assign(static_cast<std::size_t>(count), T{});
    for (T& v : values) {
        const std::size_t n = parse(text, v);
        if (n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

} // namespace

bool kwReader::readIntList(std::vector<int>& values, int count)
{
    std::string text;
    return readValue(text) && readList(std::string_view(text), values, count, ioParseInt);
}

bool kwReader::readDoubleList(std::vector<double>& values, int count)
{
    std::string text;
    return readValue(text) && readList(std::string_view(text), values, count, ioParseDouble);
}

bool kwReader::readOnOff(int& value)
{
    std::string text;
    if (!readValue(text)) return false;
    text = upper(text);
    // Only the start of the word is compared. Any other word leaves value as it was and still
    // returns true, so the caller's preset stands.
    if (text.rfind("ON", 0) == 0) value = 1;
    else if (text.rfind("OFF", 0) == 0) value = 0;
    return true;
}

bool kwReader::readYesNo(int& value)
{
    std::string text;
    if (!readValue(text)) return false;
    // Unlike the on/off reader, anything that doesn't start with YES sets 0.
    value = upper(text).rfind("YES", 0) == 0 ? 1 : 0;
    return true;
}

} // namespace zorafit
