/*
 * Runs the sequencer over a whole nest as an all-or-nothing step: layouts are snapshotted first
 * and copied back if SequenceNest returns false. Without a sequencer the nest stays untouched and
 * the result is still true.
 */
#include "nestui/AutoSequence.h"

#include "nest/Nest.h"
#include "nest/NestSequencing.h"

#include <memory>
#include <vector>

namespace tarnex::nestui {

bool ResequenceNest(CNest& nest)
{
    tarnex::nest::INestSequencing* sequencer = nest.Services().Sequencing;
    if (!sequencer)
        return true;
    std::vector<std::unique_ptr<CNestLayout>> before;
    for (const CNestLayout* layout : nest.LayoutList)
        before.push_back(layout->Snapshot());
    const int32_t wasSequenced = nest.SequenceValid;
    nest.SequenceValid = 1;
    if (sequencer->SequenceNest(nest))
        return true;
    size_t i = 0;
    // Snapshots match layouts by position only, so LayoutList must keep its order and length
    // during the run.
    for (CNestLayout* layout : nest.LayoutList)
        layout->CopyFrom(*before[i++]);
    nest.SequenceValid = wasSequenced;
    // The common-line groups are derived from the order, not kept with it.
    if (wasSequenced)
        for (CNestLayout* layout : nest.LayoutList)
            sequencer->BuildCommonLineGroups(*layout, nest);
    return false;
}

} // namespace tarnex::nestui
