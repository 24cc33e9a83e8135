#include "engine/api/run/runGroupSheet.h"

#include "engine/api/run/runPartOrder.h"
#include "engine/placement/group/groupNestOnSheet.h"
#include "engine/placement/group/groupQuantities.h"

namespace zorafit {

int runPlaceGroup(nestEngine& engine, const sheetRecord& sheet, placeSheetMaps& maps, partToBeNested& group,
                  nestPartList& parts, placeParams& placement, nestSheetResult& result, const nestParameters& params,
                  int finalPass, const std::function<bool(const partToBeNested&, int)>& report)
{
    groupSheetPlacement at{runOrderStateOf(engine).worker, sheet, maps, placement, result.layout, report};
    groupSheetOutcome outcome;
    groupNestOnSheet(at, group, parts, params.MasterPlate, finalPass, params.FitMaxOnLast, outcome);
    // The members' copies count into what depends on them, as a part's own do: a cluster that
    // holds a member, a member's twin.
    if (runOrderState& run = runOrderStateOf(engine); run.strategies && group.group) {
        const partToBeNested placedGroup = group;
        for (int i = 0; i < parts.count(); ++i) {
            partToBeNested& part = *parts.at(i);
            int m = 0;
            if (part.groupMode == 1 || !groupFindMember(part.nameView(), placedGroup, &m)) continue;
            const int placed = placedGroup.group->members[static_cast<std::size_t>(m)].placedSheet;
            if (placed > 0)
                run.strategies->apply(parts, part, finalPass ? orderPlacedExtra : orderPlacedRequired, placed);
        }
    }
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
