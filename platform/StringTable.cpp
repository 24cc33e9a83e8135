/*
 * Maps numeric ids to the fixed texts of messages, prompts, file filters and report fragments, all
 * held in a constant table built into the program. StringTableText finds an id by binary search,
 * which depends on the table being in ascending order without repeats; the compile-time checks
 * after the table enforce both, so a misplaced entry stops the build instead of making lookups
 * fail at run time. Nothing is loaded or changed while the program runs, so no setup call comes
 * first. Texts are handed out raw: filling in their placeholders is left to the caller.
 */
#include "platform/StringTable.h"

#include "platform/StatusCodes.h"

#include <algorithm>
#include <iterator>

namespace tarnex {
namespace {

// A new entry goes where its number belongs, not beside texts on the same subject: an id of 320
// would have to stand between kStatusSuccess (318) and 323, whatever the remarks around it say.
// The remarks inside the table therefore do not mark off closed groups. Both members can be set up
// at compile time, which lets the table be constexpr and lets the checks below run over it in the
// compiler.
struct Entry {
    // The search key. The numbers have wide gaps, such as 130 to 132 or 3195 to 7000, so an id
    // cannot serve as an index into the table. A named constant may stand in for the number, as
    // kStatusSuccess does, and it takes part in the ordering with its value.
    int id;
    // Views a string literal, so nothing is allocated and the characters last as long as the
    // program. Adjacent literals join without a separator, so the blank at the end of a piece is
    // part of the sentence. Two placeholder styles occur, printf-like ("%i", "%s") and numbered
    // ("%1", "%2"), and a changed text must keep the ones its caller fills, in kind and order.
    // Entry 411 doubles its literal percent signs for a formatter, while 410 has single ones and
    // reads correctly just when used unformatted.
    std::string_view text;
};

// Sorted by id.
constexpr Entry kEntries[] = {
    {130, "File is not a valid DXF file."},
    {132, "mm./min."},
    {135, "Program needs to be saved before it can be plotted.  Do you want to save to disk now?"},
    {136, "Cannot convert DXF file, no entities selected."},
    {137, "Out of memory!"},
    {138, "No closed surfaces found."},
    {140, "Part does not contain an outline."},
    // Part file
    {141, "Unable to create NC file."},
    // Sequencing
    {142, "No valid feature avoidance sequence could be found."},
    {147, "Finished"},
    {161, " Unable to Load Part  %1  from Storage"},
    {165, "File Contains no Data"},
    {166, "Invalid IGES Start Section"},
    {167, "Invalid IGES Global  Section"},
    {168, "Invalid IGES Directory Section"},
    {169, "Invalid IGES Parameter Section"},
    {170, "Invalid IGES Terminate  Section"},
    {171, "Unable to open part file."},
    {175, "YES"},
    {176, "NO"},
    // Nest job files: nest, group, sheet and part-list files
    {198, " Error occured  when starting to read sheet geometry"},
    {201, "No valid nest was found"},
    {207, "Unable to Open the specified file, try again!"},
    {210, "Error occured reading part file"},
    // Nest job files
    {212, "Parts List does not have correct format!"},
    {214, "Cad Convert - Building Entity List"},
    {217, "Cad Convert - Constructing Part"},
    {223, "Cancel"},
    {227, "Material = "},
    {228, "Unable to open group file"},
    {229, "Error occured reading group file"},
    {230, "Error occured reading nest file"},
    {231, "Unable to open sheet file"},
    {232, "Error occured reading sheet file"},
    {233, "File is not a valid group file."},
    {235, "Unable to open nest file"},
    // Sequencing
    {262, "Running Feature Avoidance"},
    {263, "Feature avoidance could not find a solution."},
    {264, "Nest does not contain any parts"},
    {265, "Nest does not contain any sheets"},
    {266, "Nest file is not compatible with this software version"},
    {267, "Sheet file is not compatible with this software version"},
    {270, "Group Files (*.grp) |*.grp||"},
    // Process libraries: the library chooser and the parameter table
    {271, "Feature #%i"},
    {272, "Part Outline"},
    {275, "%s uses the [%s] process and there is no material library specified for this material [%s].  Please select "
          "one now or press Cancel."},
    {276, "Operation aborted"},
    {277, "Sheet name = %s"},
    // The nest window
    {281, "Distance from Sheet Edges (in.)"},
    {282, "Distance from Sheet Edges (mm.)"},
    {283, "Sheet Clamp Zones (in.)"},
    {284, "Sheet Clamp Zones (mm.)"},
    {285, "Part file [%s] cannot be found.  Do you want to search for this file?"},
    {286, "Group file [%s] cannot be found.  Do you want to search for this file?"},
    // Process libraries: the parameter table
    {288, "Unable to open parameter library file."},
    {289, "Parameter library file is corrupt."},
    {290, "Invalid X code number"},
    {291, "Invalid or corrupt parameter file.  Please use another file."},
    {294, "Cannot copy data to the same code number."},
    {295, "Parameter data will be copied from code %i to code %i, are you sure?"},
    {296, "Clamp %i =  X[%.*f - %.*f]  Y[%.*f - %.*f]"},
    {297, "Nest Files (*.nst) |*.nst||"},
    {298, "Cannot proceed, nest is not sequenced."},
    {314, "Pallets disabled by M43 mode"},
    {315, "Y axis travel exceeds lower pallet special function travel limit."},
    {316,
     "Edge detection macro cannot be used with rotated parts in subprograms. To correct this problem, either:\n  1) "
     "Disable part rotations, or\n  2) Do not use part subprograms, or \n  3) Do not use edge detection macro."},
    {317, "Probe macro cannot be used with rotated parts in subprograms. To correct this problem, either:\n  1) "
          "Disable part rotations, or\n  2) Do not use part subprograms, or \n  3) Do not use probe macro."},
    {kStatusSuccess, "Successful return status"},
    {323, "Can not add a part with grain to a sheet that doesn't have a grain direction."},
    // Part editing: custom leads, tabs, precut edge
    {332, "Sheet %i"},
    {333, "Unable to open lead in file"},
    {334, "Error occured reading lead in file"},
    {335, "Error occured writing lead in file"},
    // Sequencing
    {343, "Sequencing layout %i of %i"},
    {353, "Sheets %i - %i"},
    {357, "Layout %i"},
    {359, "Warning - Lead in lengths of some parts are shorter than the kerf width.  This may cause errors on the "
          "Vuvav Udivid when the program is run.  Do you wish to continue generating NC code? "},
    {368, "Warning - Part(s) have been placed outside the travel limits of the machine.  This must be corrected before "
          "NC code can be created."},
    {370, "Preprocessed Features"},
    {371, "Warning - A laser cut feature is located inside of a preprocessed feature.  Do you wish to continue?"},
    {373, "Text string contains an illegal character.  The valid characters are: %s"},
    {375, "Text: %s"},
    {376, "Grid Nest Files (*grd) |*.grd||"},
    {399, "Selected segment is too short to add a part tab."},
    {402, "Requested tab is too close to an existing tab. "},
    {410, "<TABLE border=1 width=100% ID=\"Table1\" ><TR BGCOLOR=\"#c0c0c0\" ALIGN=center><TD width=40% "
          "ALIGN=left>Sheet Name</TD><TD width=10%>Total Sheets</TD><TD width=10%>Average Utilization</TD><TD "
          "width=10%>Best Utilization</TD><TD width=10%>Worst Utilization</TD><TD width=10%>All Parts Nested</TD><TD "
          "width=10%>Total Filler Parts</TD></TR>"},
    {411, "<TR BGCOLOR=\"%s\" ALIGN=center><TD ALIGN=left>%s</TD><TD>%i</TD><TD>%0.2f%%</TD><TD>%0.2f%%</TD><TD>%0.2f%%"
          "</TD><TD>%s</TD><TD>%i</TD></TR>"},
    {412, "</TABLE>"},
    {413, "Sheet list does not have correct format!\n(ex: 96.0 48.0 1 N)"},
    {414, "Resequence"},
    {417, "This will resequence the entire nest.  Do you want to continue?  "},
    // Process libraries: the library chooser
    {423, "Cannot locate part outline, make sure all unnecessary entities are turned off."},
    {441, "Probe hole 1 is not located over a preprocessed hole.  Do you want to generate NC code anyways?"},
    {442, "Probe hole 2 is not located over a preprocessed hole.  Do you want to generate NC code anyways?"},
    {443, "Neither probe hole is located over a preprocessed hole.  Do you want to generate NC code anyways?"},
    {446, "Delete this layout, are you sure?"},
    {447, "Cannot delete this layout.  The nest must contain at least one layout."},
    {457, "Both location features have not been defined.  You must define both features before using the Vision "
          "System option."},
    {461, "%s uses the [%s] process and there is no material library specified for this material [%s].  Please add an "
          "entry in the Process Parameters Configuration for this combination and try again."},
    {657, "Part: %s uses material [%s] which does not match material for sheet [%s].\nContinue adding part to parts "
          "list?"},
    {658, "Warning"},
    {659, "Material for new part [%s] does not match material for existing parts [%s].\nContinue adding part to "
          "group?"},
    {660, "Original cad file, %s   has been modified since part was originally converted on %s .  Do you wish to "
          "re-convert file and lose any changes made to the part?"},
    {661, "Parts may not be nested because parts with grain constraints have been specified to be nested on sheets "
          "without any grain constraint."},
    {662, "Sheet, %s, exceeds machine travel limits"},
    {664, "Version: %s"},
    {665, "Part Number: %s"},
    {666, "START %s"},
    {667, "END %s"},
    {668, "START SHEET %i"},
    {669, "END SHEET %i"},
    {670, "START PART %s"},
    {671, "END PART %s"},
    {672, "Cannot add any more parts to group.  Maximum number of parts = %i"},
    {674, "Sheet Cutoffs"},
    {675, "#%i=%.*f (PVC ETCH HOLE RADIUS)"},
    {676, "#%i=%i (PVC ETCH FEEDRATE)"},
    {677, "Please enter an integer between 10 and 63 or between 100 and 5000."},
    {707, "No valid linear edge at Y = 0 found."},
    {708, "Multiple valid edges found, choose another side."},
    // Part groups
    {709, "No outline path found, create part anyway?"},
    {710, "Part does not have an outline, it cannot be used in a group."},
    {715, "One or more parts in the parts list do not have outlines.  They will not be automatically nested."},
    // Sequencing
    {716, "Part contains too many features, cannot use feature avoidance."},
    {717, "Part has preprocessed features, it cannot be used in a group."},
    {718, "One or more parts in the parts list have preprocessed features.  They will not be automatically nested."},
    // Common-line cutting
    {719, "Error in common line sequencing, part ID's not correct.  Nest will not cut correctly."},
    {721, "An error occurred calculating the estimated run times.  Estimated times may not be correct.\n\n%s"},
    {723, "Select part #%i."},
    {724, "Select a part to change the cut sequence."},
    {730, "Warning, the process specified for the sheet cutoffs or slug cut ups is different than the process used "
          "for the parts.  Do you want to continue?"},
    {731, "Total parts on sheet = %i"},
    {732, "  Part - %s = %i"},
    {733, "Est. Run Time = %3im. %02is."},
    {741, "Multiple sheet nest needs pallet exchange commands.  You must enable M50's either at the beginning or end "
          "of each sheet in the configuration."},
    {742, "Variable used for M67 Dwell (#%i) conflicts with variable used for sheet cutoffs.  Please change the M67 "
          "variable before continuing."},
    {743, "Part: %s has a lead in that begins with an arc move.  Custom lead ins must begin with a linear move for "
          "lasers with a Fanuc control."},
    {744, "Internal Error"},
    {745, "Start program with material X=%.*f aligned with Machine X0 "},
    {746,
     "Part cannot be cut completely in one position and 'Allow Divided Paths' is not enabled in the configuration."},
    {747, "Reposition sheet so material X=%.*f is aligned with Machine X0 "},
    {750,
     "An error occurred writing to the part file.  Make sure the destination drive is not full or write protected."},
    // Nest job files
    {751,
     "An error occurred writing to the nest file.  Make sure the destination drive is not full or write protected."},
    {752,
     "An error occurred writing to the group file.  Make sure the destination drive is not full or write protected."},
    // Corner loops
    {757, "Unable to add corner loop to vector."},
    {758, "Corner loops can only be added to exterior features."},
    {759, "Corner loops cannot be added to inside corners."},
    {760, "Unable to find intersection, angle may be too acute."},
    {761, "Unable to delete loop, internal error."},
    {762, "Nothing done"},
    {764, "The text string \"%s\" contains characters that are not part of the specified font \"%s\".  The font "
          "contains the following characters: %s\n\n Do you want to continue with the conversion?"},
    {765, "Incrementing text: %s"},
    {768, "Warning! - The current layout contains common line cutting.  These common lines will not be transfered "
          "to the structured group."},
    {807, "    Hit ESC to cancel, toggle direction with middle mouse button."},
    // Configuration file.
    {808, "The following parts were too large to fit on any sheets:%s\nDo you want to continue?"},
    {809, "Sheet cutoff wasn't on the sheet or interfered with a clamp zone."},
    {2000, "Unable to open configuration file.\nDefault values will be used."},
    {2001, "File is not a valid configuration file.\nDefault values will be used."},
    // Configuration sets
    {2004, "Configuration with that name already exists. Overwrite?"},
    {2005, "Are you sure you want to delete the current configuration ?"},
    {2006, "Cannot delete the current configuration, only 1 file exists.  Create a new configuration before deleting "
           "the current."},
    {2014, "Configuration file is corrupt.\nDefault values will be used."},
    {2018, "Add/Edit Part"},
    {2020, "OK"},
    {2021, "Select a Sheet File"},
    {2023, "Partial Z-up distance in the configuration is less than the recommended minimum of %.2f\" (%i mm)."},
    // NC interpreter
    {2027, "Mirror Image"},
    {3194, "Canceling this dialog will cause all unsaved changes to be lost.  Do you still want to cancel?"},
    {3195, "Slat saver offsets: %.3f, %.3f"},
    {7000, "Incorrect syntax for laser applications."},
    {7003, "Comment syntax error."},
    {7004, "Too many nested WHILE loops."},
    {7005, "Look ahead error -- Too many lines between motion"},
    {7006, "Cannot use G31 with cutter compensation on."},
    {7008, "Duplicate line number."},
    {7009, "G53 ignored in incremental mode."},
    {7010, "No feedrate specified in program."},
    {7011, "No R, I, or J specified for circle."},
    {7015, "Duplicate subroutine names in file. "},
    {7016, "Main program not found."},
    {7017, "Pallet exchange commands (M50s) are not allowed in batch mode."},
    {7019, "G89 Call Error."},
    {7020, "Y axis travel exceeds machine limits."},
    {7021, "X axis travel exceeds machine limits."},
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
    {7047, "Command too long to send to PMAC."},
    {7048, "G84 or G85 call before a G89."},
    {7049, "G102 call before a G89."},
    {7050, "G103 call before a G89"},
    // Process-parameter range check
    {7051, "Process parameter out of range error - pierce dwell time"},
    {7052, "Process parameter out of range error:  resonator wattage"},
    {7053, "Invalid laser mode."},
    {7054, "Process parameter out of range error - pulse frequency"},
    {7055, "Process parameter out of range error - pulse duty cycle"},
    {7056, "Process parameter out of range error - kerf compensation"},
    {7057, "Process parameter out of range error - assist gas port"},
    {7058, "Process parameter out of range error - gas pressure"},
    {7059, "Coolant call error."},
    {7064, "Z Axis non-contact data error."},
    {7065, "Process parameter out of range error - pre-cut dwell"},
    {7066, "Process parameter out of range error - optional assist gas pressure"},
    {7067, "Process parameter out of range error - power burst time"},
    {7068, "A peck dwell time of 0 is specified. please set 1 in the D argument (G89)."},
    {7069, "Too many ramping power steps specified."},
    {7070, "Process parameter out of range error - ramping time increment"},
    {7071, "Process parameter out of range error - power setting"},
    {7072, "Process parameter out of range error - power ramp tip cooling time"},
    {7073, "Too many nested subroutines."},
    // Display units and dialog checks
    {7074, "mm."},
    {7075, "in."},
    {7076, "Pallets are disabled for Lower Pallet Special Function mode (M43)"},
    {7077, "Illegal corner rounding command"},
    {7078, "Corner radius too large"},
    {7079, "G84 T2 or G84 T5 not allowed - Rapid Pierce option is required."},
    {7105, "Process parameter out of range error - focus"},
    {7106, "Program feedrate exceeds machine limits"},
    {7107, "Possible floating point exception caught.  If this persists, please contact Korvane Zarerazadudo."},
    // Graphic views
    {7108, "Pick the starting point."},
    {7109, "G84 T6 not allowed - Micro Weld process parameters are required."},
    {7110, "G84 T6 not allowed - Micro Weld Part Tabbing option is required."},
    {7111, "Cannot use G84 with Micro Weld process parameters.  Use G84 T6 for Micro Welding."},
    {7117, "Process parameter out of range error - beam size"},
    {7119, "Process parameter out of range error - Pierce-thru time"},
    {7120, "Cannot use G84 T4  if process parameters pierce mode is \"No Pierce\""},
    {7122, "Process parameter out of range error - pierce-thru threshold"},
    {7123, "Process parameter out of range error - adaptive pierce threshold"},
    {7124, "Process parameter out of range error - loss of cut threshold"},
    {7125, "Process parameter out of range error - process monitor gain"},
    {7126, "Process parameter out of range error - material thickness"},
    {7127, "Process parameter out of range error - beam size"},
    {7128, "Process parameter out of range error - beam off time"},
    {7129, "Cannot join the compensated moves at this corner."},
    {7130, "The program did not end within %i blocks."},
    {7190, "The nesting work folder %s cannot be used: it cannot be made, or it is not a private folder of this user."},
    {7191, "The group %s has only fillers to nest; it is left out of the run."},
    // Process library files and records
    {7201, "The program would call two subprograms by one number.  Nothing was written."},
    {7202, "The NC program was not written: this writer does not write %s yet."},
    {7203, "The NC program was not written: %s lies in both positions of repositioned sheet %i, and neither "
           "position reaches all of it.  Allow divided paths in the reposition settings, or move the part into one "
           "position."},
    // Documents
    {7220, "Unable to open the file."},
    {7221, "An error occurred writing the file.  Make sure the destination drive is not full or write protected."},
    {7222, "This kind of document cannot be saved."},
    {7223, "The report was not saved: it holds characters that Windows-1252 cannot store."},
    {7224, "The program was not saved: it holds characters that Windows-1252 cannot store."},
    {8000, "Error loading process parameters from file "},
    {8001, "File not found."},
    {8002, "File is corrupt."},
    {8003, "Invalid path."},
    {8004, "Access denied."},
    {8005, "File is not a valid process library file."},
    {8006, "Error writing process parameters data file "},
    {8104, "Warning! The file %1 is a layered fabric material file and this control does not have the Airbag System "
           "option. If the file is opened, the Layered Fabric feature will be disabled."},
    {8105, " If the file is changed and saved, it can no longer be used for airbag cutting.\nContinue opening %1?"},
    {8106, "Error reading the number of material loader strokes"},
    {8122, "Please enter a frequency between %d and %d,\n or a frequency between %d and %d."},
    {8137, "Warning! The file %1 is a Micro Weld process file and this control does not have the Micro Weld Part "
           "Tabbing option. If the file is opened, the Micro Weld feature will be disabled."},
    {8138, " If the file is changed and saved, it can no longer be used for Micro Welding.\nContinue opening %1?"},
    {8150, "%.*f in. Lens"},
    {8151, "%.*f mm. Lens"},
    {8156, "Don't care"},
    {8157, "Oxygen"},
    {8158, "Nitrogen"},
    {8159, "Air"},
    {8160, "Argon"},
    {8161, "Helium"},
    {8162, "Other"},
    {8163, "No Assist Gas"},
    {8164, "Error loading nozzle list from file %s"},
    {8165, "The default nozzle list will be loaded."},
    {8218, "Warning!    The file %1 contains one or more parameter settings that require the Process Monitor option.  "
           "Since this control does not have the Process Monitor option, these parameters will be set to their default "
           "values if this file is opened."},
    {8219, "Are you sure you want to open %1 and disable the Process Monitor-related functions?"},
    {37006, " 0000.00 mm. [X:0000.00   Y:0000.00]     Area = 000000.00 mm²  0000000.00 mm²    Weight = 9999.99 kg"},
    {61712, "Enter an integer."},
    {61713, "Enter a number."},
    {61714, "Enter an integer between %1 and %2."},
    {61715, "Enter a number between %1 and %2."},
    // E-mail
    {61840, "Unable to load mail system support."},
    {61842, "Send Mail failed to send message."},
};

// Several subsystems add their texts here; a lookup by binary search needs them sorted and unique.
static_assert(std::is_sorted(std::begin(kEntries), std::end(kEntries),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }));
// The order check above accepts equal neighbours, because it merely asks that no entry is smaller
// than the one before it. Two entries with id 141 would pass it, and the search would then find
// the first and hide the second. Comparing neighbours is enough to find a repeat anywhere, since
// sorting puts equal ids side by side; adjacent_find returns the end when there is none. The check
// covers named ids as well: were kStatusSuccess changed to 317 it would clash here, and at 400 it
// would break the order, as 323 follows it.
static_assert(std::adjacent_find(std::begin(kEntries), std::end(kEntries),
                                 [](const Entry& a, const Entry& b) { return a.id == b.id; }) == std::end(kEntries));

} // namespace

// The returned view refers to a literal in the table, so the caller owns nothing and may keep it
// for as long as the program runs. An id without an entry is not treated as an error and gives an
// empty view; kStatusFailed, which is 0, is such an id. A text that was found is followed by a
// terminating zero in memory, whereas the empty view has a null data pointer, which matters to
// code that passes data() on as a C string.
std::string_view StringTableText(int id)
{
    // Finds the first entry whose id is not below the one asked for. For 135 that is the entry
    // itself; for 133, which has none, the search passes 130 and 132 and also stops at 135. The
    // comparison takes an entry on the left and a plain number on the right, the order in which
    // lower_bound calls it, so no dummy Entry has to be made for the search. It must agree with
    // the ascending order checked above; a changed sort order would need both changed together.
    auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), id,
                               [](const Entry& e, int key) { return e.id < key; });
    // The end test has to come first: an id above the last one, 61842, leaves the iterator past
    // the table, where there is nothing to read. The comparison of ids then sorts out the gaps,
    // since without it a request for 133 would be answered with the text of 135. An id below the
    // first entry, 130, stops at that entry and is turned away by the same comparison.
    if (it != std::end(kEntries) && it->id == id)
        return it->text;
    // None of the table's texts is empty, so an empty result tells the caller that the id is
    // unknown. Adding an entry with an empty text would take that distinction away.
    return {};
}

} // namespace tarnex
