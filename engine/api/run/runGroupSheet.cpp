#include "engine/api/run/runGroupSheet.h"

#include "engine/api/run/runPartOrder.h"
#include "engine/placement/group/groupNestOnSheet.h"

namespace zorafit {

int runPlaceGroup(nestEngine& engine, const sheetRecord& sheet, placeSheetMaps& maps, partToBeNested& group,
                  nestPartList& parts, placeParams& placement, nestSheetResult& result, const nestParameters& params,
                  int finalPass, const std::function<bool(const partToBeNested&, int)>& report)
{
    groupSheetPlacement at{runOrderStateOf(engine).worker, sheet, maps, placement, result.layout, report};
    groupSheetOutcome outcome;
    groupNestOnSheet(at, group, parts, params.MasterPlate, finalPass, params.FitMaxOnLast, outcome);
    // Copies of a layout whose groups are not whole, or that a member cannot complete again,
    // would count members outside whole groups.
    if (outcome.shortage || (group.group && group.group->state == groupPartlyPlaced))
        runLayoutRepeatState().notRepeatable = 1;
    group.nestedOnSheet += outcome.groups;
    group.totalNested += outcome.groups;
    if (outcome.stopped && !runStopped(engine)) runSetStop(engine);
    return outcome.groups;
}

} // namespace zorafit
