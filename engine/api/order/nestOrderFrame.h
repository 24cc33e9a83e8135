#pragma once

// Helpers of the job-description calls: names as they may arrive from a caller, the part-list and
// sheet-list state tests and the warnings of the value rules.

#include <string>
#include <string_view>

#include "engine/api/nestCallFrame.h"
#include "engine/profiles/parts/nestOrderLists.h"

namespace zorafit {

// A name from a caller, null taken as empty.
inline const char* nestName(const char* name) { return name ? name : ""; }

// A warning or refusal of a value rule: reported now, the call goes on.
template <class... Args> void nestWarn(int number, nestSeverity severity, const Args&... args)
{
    nestReportMessage(number, severity, nestOutput::shown, args...);
}

// A fatal message reported at once, without unwinding, so that the call can answer its own result.
inline void nestReportFatalNow(int number, nestOutput outputMode)
{
    nestDispatchError(number, nestSeverity::fatal, outputMode, nestMessageFormat(number).text.data());
}

// The code of a character argument among letters, either case and only its low byte counting:
// 1 for the first letter, 2 for the second...; 0 for any other character.
inline int nestLetterCode(int character, std::string_view letters)
{
    char c = static_cast<char>(character & 0xFF);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    std::size_t at = letters.find(c);
    return c != '\0' && at != std::string_view::npos ? static_cast<int>(at) + 1 : 0;
}

// Grain: 1 none ('N'), 2 along X, 3 along Y.
inline int nestGrainCode(int character) { return nestLetterCode(character, "NXY"); }

// The rules the part and the cluster calls share; each warns with the current part's name and
// leaves the field as it is when the value is refused.
void nestStoreStepAngle(double& field, double angle);
void nestStoreGrain(grainDirection& field, int character);
void nestStorePriority(std::int32_t& field, int priority, nestSeverity severity);
// 1 to 5 stored as passed; true when the value was taken.
bool nestStoreFitType(std::int32_t& field, int fitType, nestSeverity severity);

// The twin's name: "Mirror" followed by the part's name.
inline std::string nestTwinName(std::string_view name) { return "Mirror" + std::string(name); }

// Room for a name in the record fields, without the end mark.
inline constexpr std::size_t nestNameLimit = 249;

} // namespace zorafit
