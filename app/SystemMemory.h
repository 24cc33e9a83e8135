#pragma once

#include <string_view>

namespace tarnex::app {

// The memory figures the About box shows, in kilobytes: the machine's physical memory and its
// virtual memory, that is what the kernel lets processes commit.
struct CSystemMemory {
    long long PhysicalTotal = 0;
    long long PhysicalAvailable = 0;
    long long VirtualTotal = 0;
    long long VirtualAvailable = 0; // never below 0
};

// The figures from the text of /proc/meminfo ("MemTotal", "MemAvailable", "CommitLimit",
// "Committed_AS", each in kB); a field that is missing or unreadable gives 0.
CSystemMemory ParseMemInfo(std::string_view text);

// The figures of this machine; all 0 where /proc/meminfo cannot be read.
CSystemMemory ReadSystemMemory();

} // namespace tarnex::app
