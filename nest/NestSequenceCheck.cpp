#include "nest/NestSequenceCheck.h"

#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nest/NestSequencing.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"

#include <string>

namespace tarnex::nest {

namespace {

// The sequencer orders the parts by their outlines and holes: a nest read without its parts (as
// the NC writer reads it, loading them itself) loads them first. Parts already loaded stay, as
// the windows hold them.
bool PartsLoaded(CNest& nest)
{
    for (const CNestLayout* layout : nest.LayoutList)
        for (const CInstanceList* list : layout->InstanceLists)
            if (!nest.FindPart(list->Part)) {
                if (nest.LoadAllParts() != kStatusSuccess || nest.PrepareSheets() != kStatusSuccess)
                    return false;
                return true;
            }
    return true;
}

} // namespace

int EnsureSequenced(CNest& nest)
{
    if (nest.SequenceValid && !nest.LayoutList.IsEmpty())
        return -1;
    INestSequencing* sequencer = nest.Services().Sequencing;
    if (sequencer && !nest.LayoutList.IsEmpty() && PartsLoaded(nest)) {
        nest.SequenceValid = 1;
        // A stopped run leaves layouts without their order.
        if (!sequencer->SequenceNest(nest))
            nest.SequenceValid = 0;
        if (nest.SequenceValid)
            return 1;
    }
    nest.SequenceValid = 0;
    if (IInteraction* ui = nest.Services().Interaction)
        ui->ShowMessage(CString(std::string(StringTableText(kNotSequenced))), MessageKind::warning);
    return 0;
}

} // namespace tarnex::nest
