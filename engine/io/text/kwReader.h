#pragma once

// The parenthesised keyword text reader: "(" a keyword from a table, then the rest of the group
// as its value. One reader per open file, so a message file is read while a job file stays open
// in another reader without either losing its place.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/nestCallbackTypes.h"

namespace zorafit {

// What kwReader::nextKeyword found.
enum kwStatus {
    kwEndOfFile = -1,
    kwGroupClosed = 0, // a ")" closed the current group
    kwKeyword = 1,     // a table keyword; its code is its index + 1
    kwNoKeyword = 2,   // a "(" where a keyword was expected, or a word in no table
    kwOption = 3,      // the word names an engine option
};

class kwReader {
public:
    // Longest line the reader takes in one piece, as a 512-character buffer with its end mark.
    static constexpr std::size_t lineLimit = 511;

    kwReader();

    // Reads the whole file; false when it can't be opened (nothing reported).
    bool open(const std::string& path);
    // Reads text as if it were the file of that name (tests and fuzzing).
    void openText(std::string_view fileName, std::string text);

    void setKeywords(std::vector<std::string> keywords) { keywords_ = std::move(keywords); }
    // Where errors go: the engine's default handler unless set.
    void setReport(nestErrorCB report) { report_ = report; }
    // Looks a word up among the engine's options; true with the option's index.
    void setOptionLookup(std::function<bool(std::string_view, int&)> lookup) { optionLookup_ = std::move(lookup); }

    // The next line, its end removed; -1 at the end of the file, else 0.
    int readLine();
    kwStatus nextKeyword(int& code);
    // The rest of the current group; false after a reported error.
    bool readValue(std::string& text);
    // Reports a catalogue message with the file name and the line (the line before for 225),
    // as fatal; the reader then counts as failed.
    void reportError(int messageNumber);

    // Value readers over readValue; false when the value could not be read.
    bool readInts(int* values, int count);
    bool readInt(int& value) { return readInts(&value, 1); }
    bool readShorts(short* values, int count);
    bool readDoubles(double* values, int count);
    bool readDouble(double& value) { return readDoubles(&value, 1); }
    bool readIntList(std::vector<int>& values, int count);
    bool readDoubleList(std::vector<double>& values, int count);
    bool readOnOff(int& value);
    bool readYesNo(int& value);

    bool failed() const { return failed_; }
    int lineNumber() const { return lineNumber_; }
    int depth() const { return depth_; }
    const std::string& fileName() const { return fileName_; }
    bool empty() const { return text_.empty(); }

private:
    bool lineEnded() const { return pos_ >= line_.size(); }

    std::string fileName_;
    std::string text_;
    std::size_t next_ = 0; // offset of the next line in text_
    std::string line_;
    std::size_t pos_ = 0;
    int lineNumber_ = 0;
    int depth_ = 0;
    bool failed_ = false;
    std::vector<std::string> keywords_;
    nestErrorCB report_;
    std::function<bool(std::string_view, int&)> optionLookup_;
};

} // namespace zorafit
