#pragma once

#include "engine/api/zorafit.h"

namespace engineTest {

// The callbacks a whole nesting run through the call interface needs, installed in one go.
struct runCallbacks {
    nestErrorCB error = nullptr;
    nestProgressCB progress = nullptr;
    nestGeometryCB partGeometry = nullptr;
    nestGeometryCB sheetGeometry = nullptr;
    nestNestedSheetCB nestedSheet = nullptr;
    nestNestedOrderCB nestedOrder = nullptr;
};

inline void installRunCallbacks(const runCallbacks& c)
{
    NStartSettingCallBacks();
    NSetErrorHandlerCB(c.error);
    NSetProgressFunctionCB(c.progress);
    NSetNewPartGeomHandleCB(c.partGeometry);
    NSetNewSheetGeomHandleCB(c.sheetGeometry);
    NSetNestedSheetResultCB(c.nestedSheet);
    NSetNestedOrderResultCB(c.nestedOrder);
    NEndSettingCallBacks();
}

} // namespace engineTest
