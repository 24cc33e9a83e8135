#pragma once
#include "platform/CString.h"

#include <array>
#include <cstdint>
#include <string_view>

// The parameter table of the older controls: 101 numbered sets of 50 values, kept as the NC data
// program the control loads. The machine configuration owns one and reads it for the machine types
// whose cutting values live there.
class CParmTableFile {
public:
    static constexpr int kSets = 101;
    static constexpr int kValues = 50;
    static constexpr int kHeaderLines = 13;
    static constexpr int kStatusCannotOpen = 288;
    static constexpr int kStatusCorrupt = 289;

    int32_t loaded = 0;
    int32_t modified = 0;
    std::array<CString, kHeaderLines> header;
    std::array<std::array<int16_t, kValues>, kSets> values{};

    // kStatusSuccess, 288 when the file cannot be opened, 289 when it is cut short or a line does not parse.
    int Read(const CString& path);
    // The same for the text of a file.
    int ReadText(std::string_view text);
    // kStatusSuccess, or 288 when the file cannot be written or the index would not fit.
    int Write(const CString& path);
    void CopyFrom(const CParmTableFile& other) { *this = other; }

    // A set's name lives in values 20 to 27, two characters a value (first code times 100 plus
    // the second), at most 16 characters; 0 ends it.
    static constexpr int kNameFirst = 20;
    static constexpr int kNameValues = 8;
    static constexpr int kNameChars = 16;
    static void EncodeSetName(std::array<int16_t, kValues>& set, const CString& text);
    static CString DecodeSetName(const std::array<int16_t, kValues>& set);
};
