#pragma once

// Getting a part's or a sheet's drawing by name: from the drawing cache, as a rectangle for a
// part declared rectangular, or from the caller's geometry callback answering through the
// drawing-input calls. Offsets the caller left unset are completed from the cutter diameters.

#include <memory>
#include <string>

#include "engine/profiles/drawing/dwgInputState.h"

namespace zorafit {

inline constexpr int dwgFetchSheet = 1;
inline constexpr int dwgFetchPart = 2;

// 1 with a drawing the caller owns, or 0 with out cleared (609 or 710 reported). name holds the
// name as on entry after a success; after a failure a mirrored twin's name lacks its prefix.
int dwgFetchDrawing(std::string& name, int what, std::unique_ptr<nestDrawing>& out);
// The rectangle (0, 0)-(width, height) through the drawing input into the target drawing; 1.
int dwgMakeRectangleDrawing(const std::string& name, double width, double height);
// Unset offsets (within 1e-6 of -1) become half the clearance plus the part's own cutter
// diameter (the first given for the name), or, with part distance type 1, the run's cutter
// diameter.
void dwgCompleteProfileOffsets(const std::string& name, nestDrawing& drawing);

// Writes the cache file "pdwg<index>.org" of a part drawing and keeps the drawing for the run, so
// that a fetch gives it back with its lead angles as they were given; 0 when the file fails.
int dwgCachePartDrawing(int index, const nestDrawing& drawing);
// 1: fetches read the cache; 0: the cache is gone and its kept drawings are released.
void dwgSetDrawingCacheReady(int flag);

} // namespace zorafit
