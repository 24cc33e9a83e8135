#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

#include <string>
#include <vector>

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

protected:
    // Writes a drawing's text to a DXF name, replacing the file whole; 1 written, 0 refused or failed.
    int SaveDrawing(const CString& path, const std::string& text, std::string* error) const;
};

namespace tarnex::cad {
inline constexpr const char* kDwgExportStatus = "DWG drawings cannot be written. Export the drawing as DXF.";

// One entity of an exported drawing, in drawing units, on a layer given by its index.
struct DxfItem {
    enum Kind { line, circle, arc } kind = line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // line ends, or the centre
    double r = 0, a0 = 0, a1 = 0;          // degrees, counter-clockwise from a0 to a1
    int layer = 0;
};

struct DxfLayer {
    const char* name;
    int colour;
};

struct DxfBox {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    void Widen(double x, double y);
    void Widen(const DxfItem& item);
};

// A straight move from one point to another, both times `scale`.
DxfItem DxfLineItem(double fromX, double fromY, double toX, double toY, double scale, int layer);
// An arc from one point about a centre to another: a circle when it turns about a full turn
// (or its ends meet), its chord when it is shorter than 0.001.
DxfItem DxfArcItem(double fromX, double fromY, double toX, double toY, double cx, double cy, bool clockwise,
                   double scale, int layer);
// The Release 13 drawing of `items` on `layers`: the box gives its extents and its active view.
// `inch` says the unit of the drawing's numbers in its header, so that a reader opens it in it.
std::string DxfDrawingText(const std::vector<DxfItem>& items, const std::vector<DxfLayer>& layers, const DxfBox& box,
                           bool inch = true);
} // namespace tarnex::cad
