#pragma once

#include "platform/CString.h"

#include <vector>

class CProcPrmData;

namespace tarnex::process {

enum class PrintFont { Normal, SubHeading, Title };
enum class PrintAlign { Left, Centre, Right };

// One text of the printout at its place in page units (y down, the baseline's line top at Y).
struct CPrintText {
    int X = 0;
    int Y = 0;
    CString Text;
    PrintFont Font = PrintFont::Normal;
    PrintAlign Align = PrintAlign::Left;
};

struct CPrintPage {
    std::vector<CPrintText> Texts;
};

// The page's drawing rectangle and the line heights of the normal and the title font.
struct CPrintMetrics {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int LineHeight = 0;
    int TitleHeight = 0;
};

// The record section by section, in the units asked for, with the file name and the time of
// printing in the header. What does not fit on a page continues on the next.
std::vector<CPrintPage> BuildProcPrmPrintout(const CProcPrmData& record, bool metric, const CString& fileName,
                                             const CString& printedAt, const CPrintMetrics& metrics);

} // namespace tarnex::process
