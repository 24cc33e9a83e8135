/*
 * Converts local calendar fields to a count of seconds and back to text, leaving time zone and
 * daylight-saving rules to the C library. FromLocal checks the ranges, lets mktime convert, then
 * compares the date it hands back; Format goes through localtime_r and strftime.
 */
#include "platform/Time.h"

#include <ctime>

CTime CTime::FromLocal(int year, int month, int day, int hour, int minute, int second, bool* valid)
{
    auto bad = [&]() {
        if (valid)
            *valid = false;
        return CTime(0);
    };
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 61 || year < 1900 || year > 9999)
        return bad();
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative flag makes mktime decide whether daylight-saving time applies.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime normalises 31 April into 1 May; such a date is not a real one.
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != day || tm.tm_mon != month - 1)
        return bad();
    if (valid)
        *valid = true;
    return CTime(static_cast<int64_t>(t));
}

CTime CTime::GetCurrentTime() { return CTime(static_cast<int64_t>(std::time(nullptr))); }

CString CTime::Format(const char* format) const
{
    const std::time_t t = static_cast<std::time_t>(seconds_);
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return {};
    char buf[256];
    // strftime returns 0 when the text does not fit, which gives an empty string.
    const size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return CString(std::string_view(buf, n));
}
