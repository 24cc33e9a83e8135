/*
 * Turns the text of /proc/meminfo into four memory figures, scanning the whole text afresh for
 * each field, so the order of its lines does not matter.
 */
#include "app/SystemMemory.h"

#include "platform/FileIO.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace tarnex::app {

namespace {

// The number after "Name:" on its own line, in kB.
long long Field(std::string_view text, std::string_view name)
{
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // The colon must follow the name at once, so a longer field that starts alike is passed
        // over; the length test comes first to keep that index inside the line.
        if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != ':')
            continue;
        line.remove_prefix(name.size() + 1);
        // from_chars takes no leading blanks, so they are skipped here; it stops after the digits,
        // so "  16384 kB" gives 16384.
        const size_t digits = line.find_first_not_of(" \t");
        if (digits == std::string_view::npos)
            return 0;
        long long value = 0;
        const auto [ptr, error] = std::from_chars(line.data() + digits, line.data() + line.size(), value);
        return error == std::errc() && value > 0 ? value : 0;
    }
    return 0;
}

} // namespace

CSystemMemory ParseMemInfo(std::string_view text)
{
    CSystemMemory memory;
    memory.PhysicalTotal = Field(text, "MemTotal");
    memory.PhysicalAvailable = Field(text, "MemAvailable");
    memory.VirtualTotal = Field(text, "CommitLimit");
    // Commitments may exceed the limit: 8000 less 9000 gives 0, not -1000.
    memory.VirtualAvailable = std::max(0LL, memory.VirtualTotal - Field(text, "Committed_AS"));
    return memory;
}

CSystemMemory ReadSystemMemory()
{
    std::string text;
    if (ReadFileBytes("/proc/meminfo", text) != ReadResult::ok)
        return {};
    return ParseMemInfo(text);
}

} // namespace tarnex::app
