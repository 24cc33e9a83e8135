#pragma once

class CPart;

namespace tarnex::partedit {

// Whether the drawing a part was made from has changed since: its file exists and was modified
// after the drawing date the part keeps. A missing file, or one whose time cannot be read, is not
// newer.
bool IsCadFileNewer(const CPart& part);

} // namespace tarnex::partedit
