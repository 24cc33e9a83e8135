/*
 * Loads and saves a text table of sets, each written as ten lines of five lettered values. Reading
 * checks the shape and range of every set line and marks the table loaded only at the end. Writing
 * does not reuse the old index: it builds a new one from the group in slot 31 of each set, updates
 * the header to match and then saves everything at once. The name functions pack two characters
 * into each slot.
 */
#include "process/records/ParmTableFile.h"

#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/Time.h"

#include <algorithm>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr char kLetters[5] = {'A', 'B', 'C', 'D', 'E'};

// "A%hdB%hdC%hdD%hdE%hd": the five values of one line.
bool ParseFive(std::string_view line, int64_t out[5])
{
    size_t pos = 0;
    for (int i = 0; i < 5; ++i) {
        if (pos >= line.size() || line[pos] != kLetters[i])
            return false;
        ++pos;
        size_t used = 0;
        // used is the length of the number just read, which puts pos on the next letter. Text
        // after the fifth value is ignored.
        if (!tarnex::ScanInteger(line.substr(pos), out[i], &used))
            return false;
        pos += used;
    }
    return true;
}

std::string FormatFive(const int64_t v[5])
{
    std::string s;
    for (int i = 0; i < 5; ++i) {
        s += kLetters[i];
        s += tarnex::FormatInt(static_cast<int16_t>(v[i]));
    }
    return s;
}

} // namespace

int CParmTableFile::Read(const CString& path)
{
    loaded = 0;
    modified = 0;
    std::string bytes;
    if (tarnex::ReadFileBytes(tarnex::ToNative(path), bytes, 16u << 20) != tarnex::ReadResult::ok)
        return kStatusCannotOpen;
    return ReadText(bytes);
}

int CParmTableFile::ReadText(std::string_view bytes)
{
    loaded = 0;
    modified = 0;
    std::vector<std::string_view> lines;
    std::string_view rest(bytes);
    while (!rest.empty()) {
        const size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        while (!line.empty() && line.front() == '\r')
            line.remove_prefix(1);
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Empty lines are kept, and they count towards the length check and the fixed line
        // positions below.
        lines.push_back(line);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    }
    size_t i = 0;
    while (i < lines.size() && !(lines[i].starts_with(":") || lines[i].starts_with("O")))
        ++i;
    // Checked once here, so that the loops below can index lines freely. The index lines after the
    // sets are not required, since Write rebuilds them.
    if (i + kHeaderLines + kSets * 10 > lines.size())
        return kStatusCorrupt;
    for (int h = 0; h < kHeaderLines; ++h)
        header[h] = CString(std::string(lines[i++]));
    for (int s = 0; s < kSets; ++s)
        for (int l = 0; l < 10; ++l) {
            int64_t v[5];
            if (!ParseFive(lines[i++], v))
                return kStatusCorrupt;
            // A value outside 16 bits has no meaning in the table: the file is damaged.
            for (int64_t value : v)
                if (value < INT16_MIN || value > INT16_MAX)
                    return kStatusCorrupt;
            for (int k = 0; k < 5; ++k)
                values[s][l * 5 + k] = static_cast<int16_t>(v[k]);
        }
    // Set last: a line that fails above may leave some values already replaced, but the table then
    // still counts as not loaded.
    loaded = 1;
    return tarnex::kStatusSuccess;
}

int CParmTableFile::Write(const CString& path)
{
    // The index: per group a head entry, then every set of that group, numbered from 25050.
    std::vector<int16_t> index;
    // Numbers run on across groups: if group 0 has two sets, its head is 25050, the sets get 25051
    // and 25052 in their slot 0, and the head of group 1 is 25053. Set 0 is not indexed.
    int counts[5] = {}, heads[5] = {};
    int entry = 25050;
    for (int g = 0; g < 5; ++g) {
        heads[g] = entry++;
        index.push_back(0);
        for (int s = 1; s < kSets; ++s)
            if (values[s][31] == g) {
                ++counts[g];
                values[s][0] = static_cast<int16_t>(entry++);
                index.push_back(static_cast<int16_t>(s));
            }
    }
    // The index fills 21 lines of five, so five heads leave room for 100 sets; shorter ones are
    // padded with zeros.
    if (index.size() > 105)
        return kStatusCannotOpen;
    index.resize(105, 0);

    // Parses the header line and replaces count values from position first, so the other values on
    // it survive.
    auto rewrite = [&](int line, int first, const int* from, int count) {
        int64_t v[5] = {};
        ParseFive(header[line].ToUtf8(), v);
        for (int k = 0; k < count; ++k)
            v[first + k] = from[k];
        header[line] = CString(FormatFive(v));
    };
    const CTime now = CTime::GetCurrentTime();
    header[1] =
        CString(u"A") + now.Format("%H%M") + CString(u"B") + now.Format("%m%d") + CString(u"C") + now.Format("%Y");
    // Groups 0 to 2 go under C, D and E of one line, and groups 3 and 4 under A and B of the next.
    // The heads follow the same split.
    rewrite(5, 2, counts, 3);
    rewrite(6, 0, counts + 3, 2);
    rewrite(7, 2, heads, 3);
    rewrite(8, 0, heads + 3, 2);

    std::string out = "%\r\n";
    for (const CString& h : header)
        out += h.ToUtf8() + "\r\n";
    for (const auto& set : values)
        for (int l = 0; l < 10; ++l) {
            int64_t v[5];
            for (int k = 0; k < 5; ++k)
                v[k] = set[l * 5 + k];
            out += FormatFive(v) + "\r\n";
        }
    for (int l = 0; l < 21; ++l) {
        int64_t v[5];
        for (int k = 0; k < 5; ++k)
            v[k] = index[l * 5 + k];
        out += FormatFive(v) + "\r\n";
    }
    out += "%\r\n";
    if (!tarnex::AtomicSaveFile(tarnex::ToNative(path), out))
        return kStatusCannotOpen;
    modified = 0;
    return tarnex::kStatusSuccess;
}

void CParmTableFile::EncodeSetName(std::array<int16_t, kValues>& set, const CString& text)
{
    const int length = std::min(text.GetLength(), kNameChars);
    auto code = [&](int i) -> int {
        if (i >= length)
            return 0;
        const char16_t c = text[i];
        return c < 256 ? c : u'?';
    };
    // "ABC" gives 6566 and 6700, and the remaining slots become 0, which clears a longer old name.
    // Even two codes of 255 make 25755, within 16 bits.
    for (int k = 0; k < kNameValues; ++k)
        set[static_cast<size_t>(kNameFirst + k)] = static_cast<int16_t>(code(2 * k) * 100 + code(2 * k + 1));
}

CString CParmTableFile::DecodeSetName(const std::array<int16_t, kValues>& set)
{
    CString name;
    for (int k = 0; k < kNameValues; ++k) {
        const int v = set[static_cast<size_t>(kNameFirst + k)];
        // A zero half ends the name, so 6700 yields "C" and stops at the second test.
        if (v / 100 == 0)
            break;
        name += CString(static_cast<char16_t>(v / 100));
        if (v % 100 == 0)
            break;
        name += CString(static_cast<char16_t>(v % 100));
    }
    return name;
}
