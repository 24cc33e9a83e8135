/*
 * Answers the layout window's questions straight from the document's nest, so the text and numbers
 * are worked out again on each call and the layout index is the only state kept here.
 * CurrentLayout turns that index into a layout, and the pane, extents, status text and cutoff
 * methods start from it. They must cope with null, because the index is stored unchecked and the
 * layouts can change under it.
 */
#include "nestui/NestGraphModel.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "nestui/NestDocument.h"
#include "nestui/NestSummaryModel.h"
#include "platform/Path.h"
#include "platform/Units.h"

#include <algorithm>
#include <cmath>

namespace tarnex::nestui {
namespace {

// The sheet name before its copy number "[n]", unless the bracket is one of its first two
// characters.
CString SheetBaseName(const CString& name)
{
    // Only the last bracket counts: "Plate[3]" gives "Plate" and "AB[1][2]" gives "AB[1]", while
    // "A[2]" has its bracket at 1 and stays whole.
    const int bracket = name.ReverseFind(u'[');
    return bracket >= 2 ? name.Left(bracket) : name;
}

} // namespace

CString CNestGraphModel::Title() const { return CString(u"Plot of ") + doc_.Name(); }

CNestLayout* CNestGraphModel::CurrentLayout() const
{
    // Walks the list counting from 0. A negative index or one past the end matches nothing and
    // gives null, so a stale index does no harm here.
    int i = 0;
    for (CNestLayout* l : doc_.Nest().LayoutList)
        if (i++ == index_)
            return l;
    return nullptr;
}

bool CNestGraphModel::CanStep() const { return doc_.Nest().LayoutList.GetCount() > 1; }

void CNestGraphModel::Next()
{
    const int count = doc_.Nest().LayoutList.GetCount();
    // With three layouts, index 2 goes to 3 % 3 = 0. The test also keeps the remainder from
    // dividing by zero on an empty list.
    if (count > 1)
        index_ = (index_ + 1) % count;
}

void CNestGraphModel::Previous()
{
    const int count = doc_.Nest().LayoutList.GetCount();
    // The count is added before the remainder because % keeps a negative sign in C++: with three
    // layouts, 0 goes to 2 instead of -1.
    if (count > 1)
        index_ = (index_ + count - 1) % count;
}

CString CNestGraphModel::ProcessesText() const
{
    const CNest& nest = doc_.Nest();
    const CConfigData* config = nest.Services().Config;
    CString text;
    for (int i = 0; i < CNest::kProcessSlotCount; ++i) {
        if (!nest.UsedProcessTypes[size_t(i)])
            continue;
        // Slots count from 0 but the fallback names from 1, so slot 0 without a configuration
        // reads "Process Type 1".
        const CString name = config ? config->ProcessNames[i] : CString::Formatted(u"Process Type %i", i + 1);
        if (!text.IsEmpty())
            text += u", ";
        text += name;
    }
    return text;
}

CNestGraphModel::CPane CNestGraphModel::Pane() const
{
    CPane pane;
    const CNest& nest = doc_.Nest();
    const CNestLayout* layout = CurrentLayout();
    if (!nest.NestValid || !layout)
        return pane;
    // Without a configuration the area mode is 0. The mode is passed on, so the figure shown
    // follows the configured kind of area.
    const int kind = nest.Services().Config ? nest.Services().Config->UtilizationAreaMode : 0;
    pane.Sheet = SheetBaseName(layout->Sheet);
    pane.Utilization = CString::Formatted(u"%3.2f", layout->GetUtilization(-1, kind));
    pane.Number = CString::Formatted(u"%d", index_ + 1);
    pane.Copies = CString::Formatted(u"%d", layout->Copies);
    // This is the number of layouts, not of sheets cut: a layout with five copies counts once
    // here.
    pane.Count = CString::Formatted(u"%d", nest.LayoutList.GetCount());
    int row = 0;
    for (const CInstanceList* list : layout->InstanceLists) {
        CRow r;
        r.Number = CString::Formatted(u"%i", ++row);
        r.Colour = DisplayColorForId(list->ID);
        r.PartName = FileNamePart(NormalizeSeparators(list->Part));
        r.Order = list->Order;
        r.Quantity = CString::Formatted(u"%i", list->Instances.GetCount());
        pane.Rows.push_back(r);
    }
    pane.Tooltip = CNestSummaryModel::LayoutTooltip(*layout);
    pane.Processes = ProcessesText();
    return pane;
}

CNestGraphModel::CExtents CNestGraphModel::Extents() const
{
    const CNest& nest = doc_.Nest();
    CExtents e;
    const CNestLayout* layout = CurrentLayout();
    // A layout whose sheet has no entry falls back to the first sheet, just as having no layout
    // does.
    const CSheetEntry* sheet = layout ? nest.FindSheetEntry(layout->Sheet) : nullptr;
    if (!sheet && !nest.SheetList.IsEmpty())
        sheet = nest.SheetList.GetHead();
    if (sheet && sheet->Sheet) {
        float minX = 0, minY = 0, maxX = 0, maxY = 0, w = 0, h = 0;
        sheet->Sheet->GetExtents(minX, minY, maxX, maxY, w, h);
        e.MinX = minX, e.MinY = minY, e.MaxX = maxX, e.MaxY = maxY;
    } else if (sheet) {
        // An entry without sheet geometry is a plain rectangle from 0,0, with Length along X and
        // Width along Y.
        e.MaxX = sheet->Length, e.MaxY = sheet->Width;
    } else {
        const CLaserReg* s = nest.Services().Settings;
        // Each side falls back on its own: a missing or non-positive length gives 96 and such a
        // width gives 48.
        e.MaxX = s && s->SheetLength > 0 ? s->SheetLength : 96.0;
        e.MaxY = s && s->SheetWidth > 0 ? s->SheetWidth : 48.0;
    }
    if (layout && sheet)
        for (const CInstanceList* list : layout->InstanceLists)
            for (const CPartInstance* i : list->Instances) {
                // Parts can only widen the box. On a sheet from 0 to 96, a part at XLoc 90 with
                // Length 10 moves MaxX to 100.
                e.MinX = std::min(e.MinX, i->XLoc);
                e.MinY = std::min(e.MinY, i->YLoc);
                e.MaxX = std::max(e.MaxX, i->XLoc + i->Length);
                e.MaxY = std::max(e.MaxY, i->YLoc + i->Height);
            }
    e.Width = std::fabs(e.MaxX - e.MinX);
    e.Height = std::fabs(e.MaxY - e.MinY);
    e.Larger = std::max(e.Width, e.Height);
    return e;
}

CString CNestGraphModel::StatusText(bool inches) const
{
    const CNestLayout* layout = CurrentLayout();
    if (!layout)
        return {};
    const CNest& nest = doc_.Nest();
    // The size printed is that of Extents, so a part hanging over the sheet's edge makes it
    // larger.
    const CExtents e = Extents();
    // Without a configuration the factor is 0 and both weights print as 0.00. The products are in
    // pounds, and the metric text below converts them.
    const double factor = nest.Services().Config ? nest.Services().Config->GetProcessWeightFactor(nest.Material) : 0;
    const double sheetWeight = factor * layout->SheetArea, partWeight = factor * layout->PartArea;
    if (inches)
        return CString::Formatted(u"%3.3f in. x %3.3f in.  Sheet weight=%.2f lb.  Part weight=%.2f lb.", e.Width,
                                  e.Height, sheetWeight, partWeight);
    return CString::Formatted(u"%4.2f mm x %4.2f mm  Sheet weight=%.2f kg  Part weight=%.2f kg", e.Width * kMmPerInch,
                              e.Height * kMmPerInch, sheetWeight * kKgPerPound, partWeight * kKgPerPound);
}

bool CNestGraphModel::RedoCutoffs()
{
    CNestLayout* layout = CurrentLayout();
    if (!layout)
        return false;
    // Hand-placed cutoffs are replaced: the step can be undone and the nest needs saving.
    layout->SaveUndoState();
    // Must follow SaveUndoState, or the saved state would already hold the new cutoffs.
    doc_.Nest().AddSheetCutoffs(*layout);
    doc_.MarkNestChanged(0);
    return true;
}

} // namespace tarnex::nestui
