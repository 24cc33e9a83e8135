#pragma once

// The API journal: one line group per engine call, so that a run of calls can be replayed. The
// file is not kept open: every group opens it for appending, writes and closes it again.

#include <ctime>
#include <string>
#include <string_view>

namespace zorafit {

class nestJournal {
public:
    int on = 0;       // the journal switch, set at every open from the environment
    std::string path; // the current journal file; empty until an open with the journal on

    // Starts the file anew with its first line; false when it cannot be created.
    bool create(std::string_view firstLine) const;
    // Appends text while the journal is on; a file that cannot be opened is skipped.
    void write(std::string_view text) const;
    // The standard form: "\nState: %d" with the state, then the call line.
    void call(int state, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    // A line without a state line.
    void line(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    // "napidump_<month><day><year>_<hh-mm-ss>.log" for the local time.
    static std::string fileName(std::time_t when);
};

} // namespace zorafit
