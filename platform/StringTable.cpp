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
    // Nest job files: nest, group, sheet and part-list files
    {207, "Unable to Open the specified file, try again!"},
    // End of nest job files
    {210, "Error occured reading part file"},
    // Nest job files
    {212, "Parts List does not have correct format!"},
    {228, "Unable to open group file"},
    {229, "Error occured reading group file"},
    {230, "Error occured reading nest file"},
    {231, "Unable to open sheet file"},
    {232, "Error occured reading sheet file"},
    {235, "Unable to open nest file"},
    {266, "Nest file is not compatible with this software version"},
    {267, "Sheet file is not compatible with this software version"},
    // End of nest job files
    // Process libraries: the library chooser
    {275, "%s uses the [%s] process and there is no material library specified for this material [%s].  Please select "
          "one now or press Cancel."},
    // End of process libraries
    // Nest job files: the questions for a missing part or group file
    {285, "Part file [%s] cannot be found.  Do you want to search for this file?"},
    {286, "Group file [%s] cannot be found.  Do you want to search for this file?"},
    // End of nest job files
    // Process libraries: the parameter table
    {288, "Unable to open parameter library file."},
    {289, "Parameter library file is corrupt."},
    {290, "Invalid X code number"},
    {291, "Invalid or corrupt parameter file.  Please use another file."},
    // End of process libraries
    {318, "Successful return status"},
    // Part editing: custom leads, tabs, precut edge
    {333, "Unable to open lead in file"},
    {334, "Error occured reading lead in file"},
    {335, "Error occured writing lead in file"},
    {399, "Selected segment is too short to add a part tab."},
    {402, "Requested tab is too close to an existing tab. "},
    // Process libraries: the library chooser
    {461, "%s uses the [%s] process and there is no material library specified for this material [%s].  Please add an "
          "entry in the Process Parameters Configuration for this combination and try again."},
    {707, "No valid linear edge at Y = 0 found."},
    {708, "Multiple valid edges found, choose another side."},
    // End of part editing
    // Part groups
    {710, "Part does not have an outline, it cannot be used in a group."},
    {717, "Part has preprocessed features, it cannot be used in a group."},
    // End of part groups
    {750,
     "An error occurred writing to the part file.  Make sure the destination drive is not full or write protected."},
    // Nest job files
    {751,
     "An error occurred writing to the nest file.  Make sure the destination drive is not full or write protected."},
    {752,
     "An error occurred writing to the group file.  Make sure the destination drive is not full or write protected."},
    // End of nest job files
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
    // Process-parameter range check
    {7051, "Process parameter out of range error - pierce dwell time"},
    {7052, "Process parameter out of range error:  resonator wattage"},
    {7054, "Process parameter out of range error - pulse frequency"},
    {7055, "Process parameter out of range error - pulse duty cycle"},
    {7056, "Process parameter out of range error - kerf compensation"},
    {7057, "Process parameter out of range error - assist gas port"},
    {7058, "Process parameter out of range error - gas pressure"},
    {7064, "Z Axis non-contact data error."},
    {7065, "Process parameter out of range error - pre-cut dwell"},
    {7066, "Process parameter out of range error - optional assist gas pressure"},
    {7067, "Process parameter out of range error - power burst time"},
    {7069, "Too many ramping power steps specified."},
    {7070, "Process parameter out of range error - ramping time increment"},
    {7071, "Process parameter out of range error - power setting"},
    {7072, "Process parameter out of range error - power ramp tip cooling time"},
    {7105, "Process parameter out of range error - focus"},
    {7117, "Process parameter out of range error - beam size"},
    {7119, "Process parameter out of range error - Pierce-thru time"},
    {7122, "Process parameter out of range error - pierce-thru threshold"},
    {7123, "Process parameter out of range error - adaptive pierce threshold"},
    {7124, "Process parameter out of range error - loss of cut threshold"},
    {7125, "Process parameter out of range error - process monitor gain"},
    {7126, "Process parameter out of range error - material thickness"},
    {7127, "Process parameter out of range error - beam size"},
    {7128, "Process parameter out of range error - beam off time"},
    // Process library files and records
    {8000, "Error loading process parameters from file "},
    {8001, "File not found."},
    {8002, "File is corrupt."},
    {8003, "Invalid path."},
    {8004, "Access denied."},
    {8006, "Error writing process parameters data file "},
    {8104, "Warning! The file %1 is a layered fabric material file and this control does not have the Airbag System "
           "option. If the file is opened, the Layered Fabric feature will be disabled."},
    {8105, " If the file is changed and saved, it can no longer be used for airbag cutting.\nContinue opening %1?"},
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
    // End of process libraries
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
