#include "nestui/AlignHolesDoc.h"

#include "nest/Nest.h"

#include <algorithm>

namespace tarnex::nestui {

// The hole-alignment window's template: no file, the number its help and its kept size go by.
constexpr int kAlignHolesTemplateId = 111;

CAlignHolesDoc::CAlignHolesDoc(const CNest& nest, const CNestLayout& layout)
    : tarnex::CGraphDoc(kAlignHolesTemplateId), nest_(nest), layout_(layout)
{
    SetTitle(u"Probe Hole Locations");
    if (const CSheetEntry* sheet = nest.FindSheetEntry(layout.Sheet)) {
        SheetMaxX = sheet->Length, SheetMaxY = sheet->Width;
    } else {
        SheetMaxX = layout.SheetLength, SheetMaxY = layout.SheetWidth;
    }
    MinX = 0, MinY = 0, MaxX = SheetMaxX, MaxY = SheetMaxY;
    Width = std::max(SheetMaxX, 1e-3), Height = std::max(SheetMaxY, 1e-3);
}

} // namespace tarnex::nestui
