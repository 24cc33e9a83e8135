/*
 * Formats journal text, appends it to the log file and builds log names from local time. The two
 * variadic forms put their whole text together in memory and hand it to write, so each call lands
 * as one append.
 */
#include "engine/base/nestJournal.h"

#include <cstdarg>
#include <cstdio>

namespace zorafit {

namespace {

std::string vformat(const char* format, std::va_list args)
{
    // Measuring uses up an argument list, so it runs on a copy and args stays fresh for the second
    // pass.
    std::va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // An encoding error gives a negative count; like empty text, it yields an empty string.
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

} // namespace

bool nestJournal::create(std::string_view firstLine) const
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fwrite(firstLine.data(), 1, firstLine.size(), file);
    std::fclose(file);
    return true;
}

void nestJournal::write(std::string_view text) const
{
    if (!on || path.empty()) return;
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

void nestJournal::call(int state, const char* format, ...) const
{
    // Tested here as well as in write, so that a journal switched off costs no formatting.
    if (!on || path.empty()) return;
    std::va_list args;
    va_start(args, format);
    // No separator is added: state 2 with "x" gives "State: 2x", so the format must begin with its
    // own.
    std::string text = "\nState: " + std::to_string(state) + vformat(format, args);
    va_end(args);
    write(text);
}

void nestJournal::line(const char* format, ...) const
{
    if (!on || path.empty()) return;
    std::va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    write(text);
}

std::string nestJournal::fileName(std::time_t when)
{
    // Month names as the C library's calendar text writes them, whatever the locale.
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    localtime_r(&when, &local);
    char name[96];
    // The day is unpadded but times take two digits: 9:07:03 becomes 09-07-03.
    std::snprintf(name, sizeof name, "napidump_%s%d%d_%02d-%02d-%02d.log", months[local.tm_mon % 12], local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return name;
}

} // namespace zorafit
