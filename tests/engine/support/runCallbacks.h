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

// Opens the engine on a work folder with the callbacks' error handler, then installs them all;
// the open's answer.
inline int openForRun(const char* folder, const runCallbacks& c)
{
    const int opened = NOpenZorafit(folder, 1, c.error);
    installRunCallbacks(c);
    return opened;
}

} // namespace engineTest
