#pragma once

// Before a run, options the engine cannot use together are reconciled: the weaker is switched
// off, the part and sheet records it had set up are adjusted, and a warning names the conflict.
// Nothing here stops the run but missing lists.

#include "engine/base/nestParameters.h"
#include "engine/profiles/parts/nestPartList.h"
#include "engine/profiles/parts/sheetRecord.h"

namespace zorafit {

// Island filling with hole filling, common edges or grid fit: the parts' common-edge flags are
// cleared, and island filling goes off with hole filling or grid fit; one warning, the first of
// hole filling, grid fit, common cut.
void checkPrefIsleFillConflicts(nestParameters parameters, nestPartList* parts, nestSheetList* sheets);

// Every check in its order on the run's working copy, the store's setters and the records. 1, or
// 0 when the part list or the sheet list is missing.
int orderReconcileOptions(nestParameters& params);

} // namespace zorafit
