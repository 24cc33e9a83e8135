#include "nest/NestSequenceCheck.h"

#include "nest/Nest.h"
#include "nest/NestSequencing.h"
#include "platform/Interaction.h"
#include "platform/StringTable.h"

#include <string>

namespace tarnex::nest {

int EnsureSequenced(CNest& nest)
{
    if (nest.SequenceValid && !nest.LayoutList.IsEmpty())
        return -1;
    INestSequencing* sequencer = nest.Services().Sequencing;
    if (sequencer && !nest.LayoutList.IsEmpty()) {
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
