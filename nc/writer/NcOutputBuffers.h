#pragma once

#include "platform/CString.h"

#include <array>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

// One program piece held until the end of a run: the main program, a sheet subprogram or a part
// subprogram, as the bytes of its lines.
class CTempFile {
public:
    CString Name; // program number text, part key or "Common Line"
    CString Key2, Key3;
    size_t InsertionOffset = 0; // where the arc feed definitions go; 0 = none
    int ProgramNumber = 0;
    // The plan's file whose writing made it; -1 outside per-sheet files.
    int File = -1;
    bool CommonLine = false;
    std::string Contents;
};

namespace tarnex::nc {

// What a run writes into before anything is saved: the program pieces and the file being built,
// the program numbers given and the labels of the piece being written.
struct CNcOutputBuffers {
    std::unique_ptr<CTempFile> Main;
    // The text of a whole file of the plan.
    std::string FileText;
    std::vector<std::unique_ptr<CTempFile>> Sheets;
    std::vector<std::unique_ptr<CTempFile>> Parts;
    std::set<int> UsedNumbers;
    // A subprogram number was given twice: the run fails rather than call the wrong one.
    bool NumberReused = false;
    int NextSheetNumber = 100;
    int NextPartNumber = 1000;
    // The plan's file being written; -1 outside per-sheet files.
    int PlanFile = -1;
    // The next label of the piece being written, and whether a jump to a label was written in it.
    int NextLabel = 1;
    bool JumpWritten = false;
    // The smallest feed (or factor) written for each arc radius class, defined in the main
    // program's header once the run is written.
    std::array<double, 3> ArcClassFeeds{};

    // Gives a subprogram number: false once any number has been given twice.
    bool Claim(int number)
    {
        if (!UsedNumbers.insert(number).second)
            NumberReused = true;
        return !NumberReused;
    }
};

} // namespace tarnex::nc
