#pragma once

// The binary drawing work file: a header (first value, second value, a box, two reals) and the
// drawing body, little-endian without padding. Lead angles are stored as whole degrees.

#include <cstdio>
#include <memory>
#include <string>

#include "engine/base/nestEngine.h"
#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

// Opens <work folder>/<base><extension> for writing, records it as the last work file and writes
// value first; null when the file cannot be made or written.
nestFile dwgCreateWorkFile(nestEngine& engine, const std::string& base, int value, const std::string& extension);

// The rest of the header and the body; 1, or 0 at the first failed write.
int dwgWriteDrawingWorkFile(const nestDrawing& drawing, const double box[4], double firstReal, std::FILE* file,
                            int secondValue, double secondReal);
int dwgWriteDrawingBinary(std::FILE* file, const nestDrawing& drawing);
// Reads a body into the drawing; 0 when a read comes short or a count is beyond the lists.
int dwgReadDrawingBody(std::FILE* file, nestDrawing& drawing);

// Reads <work folder>/<base><extension> into a new drawing; 1 with it, 0 when missing or short.
int dwgOpenDrawingWorkFile(nestEngine& engine, const std::string& base, const std::string& extension,
                           std::unique_ptr<nestDrawing>& out);

} // namespace zorafit
