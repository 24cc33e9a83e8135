#pragma once

// The order in which a sheet's part pass tries the parts, the parts a pass skips, and the
// bookkeeping of a layout repeated on identical sheet copies.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/nestParameters.h"
#include "engine/profiles/parts/nestPartList.h"

namespace zorafit {

// One part type of a finished sheet and its copies on it. A part and its mirrored twin share one
// record of the sheet, under the part's name; twinCopies of its copies are the twin's (placed
// mirrored, 1 or 2).
struct layoutRecord {
    std::string name;
    int mirrorOption = 0;
    std::string parentName;
    int copies = 0;
    int twinCopies = 0;
};

// The run's per-part done mark: set once the part is finished for the run.
inline std::int32_t& partDoneMark(partToBeNested& part) { return part.runValue; }
inline std::int32_t partDoneMark(const partToBeNested& part) { return part.runValue; }

// Set by a group placement that left a member short of a whole group; while set, no layout is
// repeated. Engine-wide, it outlives the run.
struct runLayoutRepeat {
    int notRepeatable = 0;
};
runLayoutRepeat& runLayoutRepeatState();

// 1 when a's name is "Mirror" (any letter case) followed by exactly b's name, else -1.
int partTwinCompare(const partToBeNested& a, const partToBeNested& b);
// The measure comparators: priority, clusters before their members, the larger outer area
// (method 1) or outer perimeter (method 2), the larger minimum quantity.
int partAreaCompare(const partToBeNested& a, const partToBeNested& b, const nestParameters& params);
int partPerimeterCompare(const partToBeNested& a, const partToBeNested& b, const nestParameters& params);

// Sorts the list for a run: by the measure of PartSeqMethod, twins after their parents, grid
// parts ahead of the part they are made from.
void partListSortForRun(nestPartList& list, const nestParameters& params);
// 1 when a part pass does not try the part: a twin's parent named as a twin, a part withdrawn
// by its cluster, a group-only member, a finished part, a twin whose parent is finished.
int partSkipInPass(const nestPartList& list, const partToBeNested& part);
// How many more identical copies of the layout the remaining quantities allow; 0 when none.
int layoutCopiesPossible(const nestPartList& list, const std::vector<layoutRecord>& layout);
// Counts n more copies of the layout into the quantities. 1.
int layoutApplyCopies(nestPartList& list, const std::vector<layoutRecord>& layout, int n);
// The parts that still have copies to nest, group-only members not counted.
int partListCountRemaining(const nestPartList& list);

} // namespace zorafit
