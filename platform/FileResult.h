#pragma once

#include "platform/CString.h"
#include "platform/StatusCodes.h"

#include <cstdint>

namespace tarnex {

// What a load, save or check tells its caller: the status id, where it stopped and what it found.
// It starts failed; it tests true only for success.
struct CFileResult {
    int status = kStatusFailed;
    int64_t offset = -1; // byte offset where reading stopped, -1 when not known
    int line = -1;       // line where reading stopped, -1 when not known
    int column = -1;     // character in that line where reading stopped, from 1; -1 when not known
    CString encoding;    // the text encoding found ("Windows-1252", "UTF-8")
    int version = -1;    // the file's format version, -1 when it has none
    CString detail;      // more words for the log
    CString warning;     // on success: what the reader read past and left out, for the user to know

    explicit operator bool() const { return status == kStatusSuccess; }
};

} // namespace tarnex
