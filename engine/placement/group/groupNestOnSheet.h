#pragma once

// Whole part groups placed on the sheet in hand: the members placed with the ordinary part
// placement, either straight on the sheet (sequential groups, a group left partly placed is
// finished on the next sheet) or first on a trial copy of the sheet maps, a group placed for real
// only when all its members fitted there.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/placement/place/placeWorker.h"
#include "engine/profiles/parts/nestPartList.h"

namespace zorafit {

// Where the members go: the sheet, its maps and result, and the run's placement values. The
// report, when set, hears of each member's copies placed for real; false asks for the stop.
struct groupSheetPlacement {
    placeWorker& worker;
    const sheetRecord& sheet;
    placeSheetMaps& maps;
    placeParams& params;
    placeSheetResult& result;
    std::function<bool(const partToBeNested&, int)> placedReport;
};

struct groupSheetOutcome {
    int groups = 0;    // whole groups placed on this sheet
    double area = 0.0; // area of the member copies placed
    int shortage = 0;  // some member cannot make a whole group and a member nested only inside its group waits
    int stopped = 0;   // the caller asked for the stop while members were placed
};

// The order parts that are the group's members, copied in list order, each with its remaining
// copies for groups (the maximum less the nested when finalPass and fitMaxOnLast are both set;
// for a member also nested on its own on a normal pass its minimum less the nested; else what it
// still has to nest) and one group's count to place; indexes gets each one's member record.
std::vector<partToBeNested> groupCollectMembers(partToBeNested& group, const nestPartList& parts, int finalPass,
                                                int fitMaxOnLast, std::vector<int>& indexes);
// The group becomes exhausted when no member has copies left.
void groupMarkExhausted(partToBeNested& group);
// 1 when some member has fewer copies left than one group takes while a member nested only
// inside its group stands in the order.
int groupCheckShortMembers(const partToBeNested& group, const nestPartList& parts);
// Each member's copies placed on this sheet are counted into its order part, whose copies still
// to nest become the member's remaining copies.
void groupCommitMembers(const partToBeNested& group, nestPartList& parts);

// Places as many whole groups as the sheet takes, up to the group's copies still to nest. The
// master-plate flag makes every group a trial group. 1.
int groupNestOnSheet(groupSheetPlacement& at, partToBeNested& group, nestPartList& parts, int masterPlate,
                     int finalPass, int fitMaxOnLast, groupSheetOutcome& outcome);

// The trial rule: a group fitted whole when its trial placed at least all but 1e-6 percent.
bool groupTrialFitted(double trialArea, double groupArea);

} // namespace zorafit
