#include "platform/StringTable.h"

#include <algorithm>
#include <iterator>

namespace tarnex {
namespace {

struct Entry {
    int id;
    std::string_view text;
};

// Sorted by id.
constexpr Entry kEntries[] = {
    // Part file
    {171, "Unable to open part file."},
    {210, "Error occured reading part file"},
    {318, "Successful return status"},
    // Part editing: custom leads, tabs, precut edge
    {333, "Unable to open lead in file"},
    {334, "Error occured reading lead in file"},
    {399, "Selected segment is too short to add a part tab."},
    {402, "Requested tab is too close to an existing tab. "},
    {707, "No valid linear edge at Y = 0 found."},
    {708, "Multiple valid edges found, choose another side."},
    // End of part editing
    {750,
     "An error occurred writing to the part file.  Make sure the destination drive is not full or write protected."},
    // End of part file
    // Corner loops
    {757, "Unable to add corner loop to vector."},
    {758, "Corner loops can only be added to exterior features."},
    {759, "Corner loops cannot be added to inside corners."},
    {760, "Unable to find intersection, angle may be too acute."},
    {761, "Unable to delete loop, internal error."},
    {762, "Nothing done"},
    // End of corner loops
    // Configuration file.
    {2000, "Unable to open configuration file.\nDefault values will be used."},
    {2001, "File is not a valid configuration file.\nDefault values will be used."},
    {2014, "Configuration file is corrupt.\nDefault values will be used."},
    // End of configuration file
    // NC interpreter
    {7000, "Incorrect syntax for laser applications."},
    {7003, "Comment syntax error."},
    {7004, "Too many nested WHILE loops."},
    {7006, "Cannot use G31 with cutter compensation on."},
    {7009, "G53 ignored in incremental mode."},
    {7010, "No feedrate specified in program."},
    {7011, "No R, I, or J specified for circle."},
    {7015, "Duplicate subroutine names in file. "},
    {7016, "Main program not found."},
    {7019, "G89 Call Error."},
    {7025, "Waiting for rotary buffer to empty."},
    {7026, "End of program reached."},
    {7028, "Line numbering syntax error."},
    {7029, "Brace open/close error."},
    {7030, "Subprogram call without a return statement."},
    {7031, "Invalid data range."},
    {7032, "Variable assignment error."},
    {7033, "Math statement error."},
    {7034, "If, Then syntax error."},
    {7035, "While loop syntax error."},
    {7036, "Illegal exit and entry in the while loop."},
    {7037, "Illegal goto statement."},
    {7038, "No program name in subroutine call."},
    {7039, "Invalid M code."},
    {7040, "Invalid G code."},
    {7041, "Divide by zero error."},
    {7043, "Sequence number not found."},
    {7044, "Too many nested IF statements."},
    {7045, "Parser out of memory."},
    {7046, "Subroutine not found."},
    {7048, "G84 or G85 call before a G89."},
    {7049, "G102 call before a G89."},
    {7050, "G103 call before a G89"},
    {7073, "Too many nested subroutines."},
    {7107, "Possible floating point exception caught.  If this persists, please contact Korvane Zarerazadudo."},
    {7130, "The program did not end within %i blocks."},
    // End of NC interpreter
};

} // namespace

std::string_view StringTableText(int id)
{
    auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), id,
                               [](const Entry& e, int key) { return e.id < key; });
    if (it != std::end(kEntries) && it->id == id)
        return it->text;
    return {};
}

} // namespace tarnex
