#pragma once

#include "platform/CString.h"

#include <vector>

class CNest;

// What a run of the NC program writer gives back: the files it wrote and the values measured on
// them. The writer leaves the nest as it found it; the caller stores the result into the nest.
namespace tarnex::nest {

// One program file written and the sheets it cuts, by their 1-based positions in the layout list.
struct CNcProgramFile {
    CString Path;
    std::vector<int> Sheets;
};

// The subprogram a part list of a sheet is cut by: the list's 0-based index in the layout.
struct CNcListSubprogram {
    int List = 0;
    int Number = 0;
};

// What the run found for one sheet written, by its 1-based position in the layout list.
struct CNcSheetResult {
    int Position = 0;
    // The files of the sheet's own (one program per sheet); empty when the sheet is in the main program.
    std::vector<CString> ProgramPaths;
    // The sheet was cut in two positions.
    bool Repositioned = false;
    // The re-read of the program measured the sheet.
    bool Timed = false;
    double RapidDistance = 0, CutDistance = 0, RunTime = 0;
    // The part subprograms its lists are cut by, in the order they were written.
    std::vector<CNcListSubprogram> Subprograms;
};

// The time one copy of a part took, by the part's file.
struct CNcPartRunTime {
    CString Part;
    double RunTime = 0;
};

struct CNcProgramResult {
    // The program the caller asked for (the main program of a run of several files).
    CString ProgramPath;
    std::vector<CNcProgramFile> Files;
    // Every sheet written, in output order.
    std::vector<CNcSheetResult> Sheets;
    // The program files the re-read opened (libraries among them), by file name; only when the
    // program was read back (`ReadBack`).
    bool ReadBack = false;
    std::vector<CString> ProgramFiles;
    std::vector<CNcPartRunTime> PartTimes;
    // The parts whose counter texts advanced while the program was written, by file: storing the
    // result saves each, so that the next program goes on from its next number.
    std::vector<CString> CounterParts;
    // The program of the whole nest was written: the nest's program is valid.
    bool Valid = false;
    // The run asks for the nest's report in the configured style.
    bool Report = false;
    // The warnings shown while the program was written, in order.
    std::vector<CString> Messages;

    const CNcSheetResult* Sheet(int position) const
    {
        for (const CNcSheetResult& s : Sheets)
            if (s.Position == position)
                return &s;
        return nullptr;
    }
};

// What a written program leaves in the nest's parts: each order number text back to its
// placeholder, and the parts whose counters advanced saved with their next numbers. The first step
// of storing a result; the only one for a caller whose nest lives for the run only.
void StoreNcPartTexts(CNest& nest, const CNcProgramResult& result);

} // namespace tarnex::nest
