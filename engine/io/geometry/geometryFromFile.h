#pragma once

// A part's or sheet's geometry read from a file by name and fed through the drawing calls: the
// entry the batch run installs as its geometry callbacks.

#include <string>
#include <vector>

#include "engine/api/drawing/dwgGeometryReplay.h"
#include "engine/base/nestCallbackTypes.h"
#include "engine/io/geometry/dxfChain.h"
#include "engine/io/geometry/dxfFile.h"

extern "C" {

// Reads the drawing of name: the file itself when it exists (".PRF", ".DXF", ".GEO" by its
// extension, ".CLS" as the cluster's ".PRF" or ".DXF" when the unified-geometry switch is on),
// else name with ".prf", ".dxf" or ".geo" added. 1 read; 0 no readable file, or the first failing
// call's answer. The caller's name is never written.
int NReadGeometryFromDwg(const char* name, nestErrorCB errorCallback);

} // extern "C"

namespace zorafit {

// The handed-over form of a DXF entity (polylines without their repeated closing vertex).
dxfLoopEntity dxfLoopEntityOf(const dxfEntity& e);
std::vector<dxfLoopEntity> dxfLoopEntitiesOf(const std::vector<dxfEntity>& entities);

// One chained category into the drawing: punch profiles (2), leads (3), or a profiles block of
// the category's kind (1 as holes, 4 to 9 as quality classes 0 to 5). 1 when every call answered 1.
int dwgFeedDxfCategory(const dxfLoops& loops, int category);
// The DXF drawing of a file through the drawing calls.
int dwgReadDxfLoops(const std::string& path);
int dwgReadDxfDrawing(dxfDrawing& drawing);
// The part geometry text file through the drawing calls.
int dwgReadPrfFile(const std::string& path);

} // namespace zorafit
