#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

#include <string>

class CPart;

namespace tarnex::part {
struct CPartServices;
}

// Writes parts as DXF drawings of Release 13 ("AC1012", 16 significant digits). A name that does
// not end in ".dxf" would be a DWG drawing, which this program does not write: it is refused.
class CExportFile : public CObject {
public:
    // 1 written, 0 failed; `error` (when given) tells why. Inch drawings unless `inch` is 0.
    int WriteFile(const CString& path, const CPart& part, int inch, std::string* error = nullptr);
    // A part of a nest: millimetres, only the outline layer, no lead-ins and no etched features.
    int WriteDrawing(const CString& path, const CPart& part, std::string* error = nullptr);

    // The drawing as DXF text.
    std::string PartText(const CPart& part) const;

    static bool IsDxfName(const CString& path);

    bool NestMode = false;
    double Scale = 1.0;
};

namespace tarnex::cad {
inline constexpr const char* kDwgExportStatus = "DWG drawings cannot be written. Export the drawing as DXF.";
}
