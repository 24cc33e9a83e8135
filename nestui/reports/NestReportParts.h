#pragma once

#include "platform/CString.h"

#include <string>
#include <string_view>
#include <vector>

class CConfigData;
class CNest;
class CNestLayout;

namespace tarnex::nest {
class CLayoutChoice;
}

// What the report kinds share: the sheets in program order and the values read from the nest.
namespace tarnex::reports {

struct CReportSheet {
    const CNestLayout* Layout = nullptr;
    int Position = 0; // 1-based place in the layout list
    int First = 1;    // the sheet counter at this layout
};

struct CReportProgram;

// The program's layouts numbered 1, 2, ... in program order, up to the first missing number, with
// their sheet counters.
std::vector<CReportSheet> SheetsInProgramOrder(const CNest& nest, const CReportProgram& program);
// The layouts the program covers.
tarnex::nest::CLayoutChoice LayoutsOf(const CNest& nest, const CReportProgram& program);
// The subroutine number of the first instance list of this part and order on one of the layouts, or -1.
int FirstSubroutine(const CNest& nest, const tarnex::nest::CLayoutChoice& layouts, const CString& part,
                    const CString& order);
// The sheet subroutine number of a layout, -1 for none. The layout record keeps none yet.
inline int LayoutSubroutine(const CNestLayout&) { return -1; }
// The weight of every part the layouts nest (pounds).
double TotalWeight(const CNest& nest, const tarnex::nest::CLayoutChoice& layouts);
// The process library files of the nest's process slots, each once, in slot order.
std::vector<CString> ProcessLibraryNames(const CNest& nest);
// Joined by ", "; with `wrap` the fifth name starts a new line of four blanks.
CString JoinLibraryNames(const std::vector<CString>& names, bool wrap);
// Text outside ASCII as character references.
std::string AsciiWithReferences(std::u16string_view text);
// The style sheet instruction of the configured sheet, or nothing.
CString StyleSheetInstruction(const CConfigData& config);
// A time in whole seconds, rounded once: every style shows the times from it.
long long WholeSeconds(double seconds);
// "%i min. %i sec." of a time in seconds, the seconds rounded.
CString MinSec(double seconds);
// "%02i:%02i:%02i" of a time in seconds, the seconds rounded.
CString Hms(double seconds);
// A layout's rapid or contouring distance as the text and CSV reports show it: "%5.1f in." or
// "%6.0f mm.".
CString LayoutDistance(double inchesValue, bool inches);

} // namespace tarnex::reports
