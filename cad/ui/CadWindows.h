#pragma once

#include "cad/CadServices.h"
#include "platform/CString.h"

namespace tarnex::ui {
class IDocumentHost;
}

namespace tarnex::cad::ui {

class CCadFrame;

// Opens a DXF, DWG or IGES drawing (by its template) in a drawing window. A drawing that cannot
// be read says why, in the reader's words first, and opens no window.
CCadFrame* OpenCadDrawing(tarnex::ui::IDocumentHost& host, const CCadServices& services, int templateId,
                          const CString& path);

} // namespace tarnex::cad::ui
