#pragma once

#include "nest/NcProgramResult.h"
#include "platform/CString.h"

class CNest;

namespace tarnex::nest {

// The NC program writer as the nest reaches it; the writer's library implements it, and whoever
// owns both hands one to `CNest::CreateNCProgram`.
class INcProgramWriter {
public:
    virtual ~INcProgramWriter() = default;
    // Makes the writer ready for another run.
    virtual void Reset() = 0;
    // Writes the program of the nest (`singlePart` 1 for a nest of one part) to `outputPath`:
    // kStatusSuccess with what was written in `result`, or the status id of what stopped it, with
    // no program written. The nest keeps its stored values; the caller stores the result.
    virtual int WriteNestProgram(const CString& nestPath, CNest& nest, int singlePart, const CString& outputPath,
                                 CNcProgramResult& result) = 0;
    // The text shown for a status the writer returned, with its values filled in; empty when
    // the writer showed it already or there is nothing to show.
    virtual CString StatusMessage(int status) const = 0;
};

} // namespace tarnex::nest
