#pragma once

#include "platform/CString.h"

#include <vector>

class CConfigData;
class CProcParmEntry;

namespace tarnex::process {

// One process entry's row of the default part properties table: its key, its colour by the first
// letter of its name, and its cells as lines ("\n" between them), for the table and for the PDF.
struct CPartPropsRow {
    int Key = 0;                   // the entry's place in the list
    CString Colour;                // an SVG colour name
    std::vector<CString> Cells;    // 27: name and process, then the properties
    std::vector<CString> PdfCells; // 26: as the table without "Dynamic Assist Gas"
};

struct CPartPropsCells {
    std::vector<CString> Headers;    // 27
    std::vector<CString> PdfHeaders; // 26
    std::vector<CPartPropsRow> Rows;
};

inline constexpr int kPartPropsColumns = 27;
inline constexpr int kPartPropsPdfColumns = 26;

// The table of the entries in their order, lengths in the display units (inches, or millimetres
// when `inches` is false); some columns follow the configuration's machine type.
CPartPropsCells BuildPartPropsCells(const std::vector<CProcParmEntry*>& entries, const CConfigData& config,
                                    bool inches);

} // namespace tarnex::process
