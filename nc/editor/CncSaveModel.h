#pragma once

#include "platform/CString.h"

#include <vector>

class CConfigData;
class CLaserReg;
class CNest;

namespace tarnex::nc {

// A value of a save dialog that failed its check: the control to go back to and what to say.
struct CNcSaveCheck {
    int Control = 0;
    CString Message;
    explicit operator bool() const { return Control == 0; }
};

// The range check of an integer field: "Enter an integer between %1 and %2." when out of range.
CNcSaveCheck CheckIntegerField(int control, int value, int low, int high);

// The program options of a nest's program: which layouts to write, the program and subroutine
// numbers and the comments. Values come from the settings record and go back there on OK.
class CCncSaveModel {
public:
    enum : int {
        kTemplate = 2519,
        kLayouts = 3198,
        kComments = 3225,
        kProgramNumber = 3200,
        kSheetSubroutine = 3201,
        kPartSubroutine = 3202,
        kOpenNcFiles = 3247,
    };

    // Every layout of the nest checked.
    CCncSaveModel(const CNest& nest, const CLaserReg& settings);

    // "Layout 1" to "Layout n".
    std::vector<CString> LayoutNames() const;
    // Full-feature controls number their programs themselves.
    static bool ShowsNumbers(const CConfigData& config);
    // A control that writes one file per sheet under names of its own asks nothing about the
    // chosen name.
    static bool PromptsOverwrite(const CConfigData& config);

    CNcSaveCheck Validate() const;
    // OK: the values go into the settings record and the program's folder becomes the NC folder.
    // The layouts checked are handed to the writer for this program; their own use flags stay.
    void Apply(CLaserReg& settings, const CConfigData& config, const CString& programPath) const;

    // By place in the nest's layout list.
    std::vector<bool> UseLayouts;
    CString Comments;
    int ProgramNumber = 1;
    int SheetSubroutine = 100;
    int PartSubroutine = 1000;
    bool OpenNcFiles = false;
};

} // namespace tarnex::nc
