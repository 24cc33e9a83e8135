#pragma once

#include "platform/CString.h"

#include <cstdint>

// A point in time as seconds since 1970-01-01 00:00 UTC, shown and entered in local time.
class CTime {
public:
    CTime() = default;
    explicit CTime(int64_t seconds) : seconds_(seconds) {}
    // Local time with automatic daylight-saving choice; `valid` is false (and the time 0) when the
    // fields do not form a real date and time.
    static CTime FromLocal(int year, int month, int day, int hour, int minute, int second, bool* valid = nullptr);
    static CTime GetCurrentTime();

    int64_t GetTime() const { return seconds_; }
    // strftime-style format of the local time.
    CString Format(const char* format) const;

    friend bool operator==(const CTime& a, const CTime& b) { return a.seconds_ == b.seconds_; }

private:
    int64_t seconds_ = 0;
};
