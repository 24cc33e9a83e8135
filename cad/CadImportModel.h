#pragma once

#include "cad/CadFile.h"

#include <vector>

class CConfigData;
class CLaserReg;

namespace tarnex::cad {

// "Import CAD File" without its window: the filters and what each one means, the preview's
// reader and size text, and what OK keeps for the next time.
class CCadImportModel {
public:
    enum : int {
        kPreviewArea = 3194,
        kPreviewCheck = 3195,
        kSizeText = 3196,
        kDialogTemplate = 2521,
    };
    // Filter indices, counted from 1.
    enum : int { kFilterDxf = 1, kFilterDwg = 2, kFilterIges = 3, kFilterAll = 4 };

    static CString Title() { return CString(u"Select Drawing File"); }
    static CString Filter();
    // The default extension of a filter: "dxf", "dwg", "igs", none for all drawings.
    static CString DefaultExtension(int filterIndex);
    // "Last Cad Type" after a change of filter: 2 for DWG, else 1.
    static int LastCadTypeForChange(int filterIndex) { return filterIndex == kFilterDwg ? 2 : 1; }
    // The filter the dialog starts with from "Last Cad Type".
    static int StartFilter(int lastCadType) { return lastCadType >= 1 && lastCadType <= 4 ? lastCadType : 1; }

    // The reader the preview uses for a path, by its last four characters without case.
    enum class Reader { none, dxf, iges };
    static Reader PreviewReader(const CString& path);

    // Reads the preview drawing: empty for a missing file or one of another kind, whose reader
    // fails; `inchDisplay` is the drawing's unit until the read says otherwise. Whether a drawing
    // was read.
    static bool ReadPreview(CCadFile& drawing, const CString& path, const CadReadOptions& options, bool inchDisplay);
    // "%3.3f in. x %3.3f in." or "%4.2f mm. x %4.2f mm." in the drawing's own unit; empty when
    // nothing was read.
    static CString SizeText(const CCadFile& drawing, bool loaded);

    // OK: the preview switch, the filter and the folder of the first file are kept.
    static void Remember(CLaserReg& settings, const CConfigData& config, bool preview, int filterIndex,
                         const std::vector<CString>& files);
};

} // namespace tarnex::cad
