#pragma once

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
    // kStatusSuccess, or the status id of what stopped it, with no program written.
    virtual int WriteNestProgram(const CString& nestPath, CNest& nest, int singlePart, const CString& outputPath) = 0;
    // The program path of the last successful run.
    virtual CString OutputPath() const = 0;
    // The text shown for a status the writer returned, with its values filled in; empty when
    // the writer showed it already or there is nothing to show.
    virtual CString StatusMessage(int status) const = 0;
};

} // namespace tarnex::nest
