#pragma once

#include "cad/export/ExportFile.h"

#include <string>

namespace tarnex::nc {
class CSheetData;
}

// The export of drawings that also writes a plotted sheet: its beam-on moves on "CUTTING", the
// rapids and beam-off moves on "NONCUTTING".
class CPlotExportFile : public CExportFile {
public:
    // 1 written, 0 failed; `error` (when given) tells why. Inch drawings unless `inch` is 0.
    int WritePlotDrawing(const CString& path, const tarnex::nc::CSheetData& sheet, int inch,
                         std::string* error = nullptr);

    // The sheet's drawing as DXF text, at the current scale.
    std::string PlotText(const tarnex::nc::CSheetData& sheet) const;
};
