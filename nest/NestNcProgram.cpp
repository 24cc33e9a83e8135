#include "nest/Nest.h"
#include "nest/NcProgramWriter.h"
#include "nest/NestSequenceCheck.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"

int CNest::CreateNCProgram(tarnex::nest::INcProgramWriter& writer, const CString& outputPath,
                           tarnex::nest::CNcProgramResult& result)
{
    writer.Reset();
    result = {};
    if (const int status = SequenceForNcProgram(); status != tarnex::kStatusSuccess)
        return status;
    return ShowNcProgramStatus(writer, writer.WriteNestProgram(FilePath, *this, 0, outputPath, result));
}

int CNest::SequenceForNcProgram()
{
    // A nest is cut in its sequence: one never sequenced (as a nesting run leaves it) would be
    // written in the order its parts were placed, the head crossing parts already cut. Without a
    // sequencer the order stands as it was given.
    if (Services().Sequencing && tarnex::nest::EnsureSequenced(*this) == 0)
        return tarnex::nest::kNotSequenced;
    return tarnex::kStatusSuccess;
}

int CNest::ShowNcProgramStatus(const tarnex::nest::INcProgramWriter& writer, int status) const
{
    if (status == tarnex::kStatusSuccess)
        return status;
    // A check that stopped the run wrote nothing; its message goes to the user from here.
    const CString text = writer.StatusMessage(status);
    if (!text.IsEmpty())
        if (tarnex::IInteraction* interaction = Services().Interaction)
            interaction->ShowMessage(text, tarnex::MessageKind::error);
    return status;
}
