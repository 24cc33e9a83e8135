#pragma once

#include <array>
#include <string_view>

// The laser-type texts with which process-parameter library files name the laser they were made
// for, and two general choice texts. Read-only, compared exactly.
namespace tarnex {

inline constexpr std::array<std::u16string_view, 9> LaserTypeNames = {
    u"Korvane RV-10 Laser",
    u"Korvane RV-20DC Laser",
    u"Korvane RV-20SM Laser",
    u"Korvane RV-20FC Laser",
    u"Korvane-Fanuc C Laser",
    u"Korvane IPG Fiber Laser",
    u"Korvane-PRC CO2 Laser",
    u"Don't care",
    u"Other",
};

// Names of nozzle choices 0 and 99 in process-parameter records.
inline constexpr std::u16string_view kDontCareText = LaserTypeNames[7];
inline constexpr std::u16string_view kOtherText = LaserTypeNames[8];

// The laser code a library file's laser text stands for; 0 for a text of no laser type.
int LaserCodeFromText(std::u16string_view text);
// The text written for a laser code. Code 15 shares the fibre laser's text, and a code without a
// text of its own is written with the RV-20SM text, whose code (1) it then reads back as.
std::u16string_view LaserTextFromCode(int code);

} // namespace tarnex
