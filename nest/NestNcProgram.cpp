#include "nest/Nest.h"
#include "nest/NcProgramWriter.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"

int CNest::CreateNCProgram(tarnex::nest::INcProgramWriter& writer, const CString& outputPath,
                           tarnex::nest::CNcProgramResult& result)
{
    writer.Reset();
    result = {};
    const int status = writer.WriteNestProgram(FilePath, *this, 0, outputPath, result);
    if (status == tarnex::kStatusSuccess)
        return status;
    // A check that stopped the run wrote nothing; its message goes to the user from here.
    const CString text = writer.StatusMessage(status);
    if (!text.IsEmpty())
        if (tarnex::IInteraction* interaction = Services().Interaction)
            interaction->ShowMessage(text, tarnex::MessageKind::error);
    return status;
}
