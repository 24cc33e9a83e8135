#pragma once

// Text dumps of drawings for looking at the engine's geometry elsewhere: a CAD command script
// with a layer per profile kind, a profile text, a geometry text and a LISP drawing script.
// Nothing reads them back; a file that cannot be opened is skipped without a report.

#include <string>

#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

// The last component of a path (after the last '/' or '\') with every '.' made '_'.
std::string nestFileBaseName(const std::string& path);

// The CAD command script when writeFlag is 1; polylineFlag 1 draws lines as polylines.
void dwgWriteScriptFile(const std::string& path, int writeFlag, const nestDrawing& drawing, int polylineFlag);
// The script file of a part or sheet: the script folder, its base name and ".scr"; empty while
// script generation is off.
std::string dwgScriptPathFor(const std::string& name);
// Switches script generation (0 or 1) with its folder, made when missing; 0 with message 1032
// when the folder cannot be had (the old one stays).
int dwgSetScriptGeneration(int on, const std::string& folder);

// "part<n>.prf" in the work folder, "part<n>.lsp" and "part<n>.geo" in the debug folder, each
// counter running 1 to 12; the geometry text is followed by the other two.
void dwgWritePrfFile(const nestDrawing& drawing);
void dwgWriteLispFile(const nestDrawing& drawing);
void dwgWriteGeoFile(const nestDrawing& drawing);
void dwgWriteEntityDump(const std::string& path, int writeFlag, const profileEntityList& list);

} // namespace zorafit
