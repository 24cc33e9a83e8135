// Sheets and groups on the drawing surface, for previews and the layout picture.
#include "common/Transform2D.h"
#include "nest/Group.h"
#include "nest/Sheet.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/draw/DrawSurface.h"

using tarnex::draw::BrushStyle;
using tarnex::draw::CBrush;
using tarnex::draw::CPen;
using tarnex::draw::PenStyle;

namespace {

constexpr uint32_t kSheetColour = 0xDCDCDC; // RGB(220, 220, 220)
constexpr uint32_t kVoidColour = 0xA6A6A6;  // RGB(166, 166, 166)

} // namespace

void CSheet::Fill(tarnex::draw::CDrawSurface& dc, const CTransform2D& transform) const
{
    const CTransform2D oldTransform = dc.Transform();
    dc.SetTransform(transform);
    const CPen oldPen = dc.SelectPen(CPen{PenStyle::Solid, 1, 0});
    const CBrush oldBrush = dc.SelectBrush({BrushStyle::Solid, kSheetColour});
    if (Outline)
        Outline->AddToPath(dc, transform);
    dc.SelectBrush({BrushStyle::Solid, kVoidColour});
    for (const CPartFeature* v : Voids)
        v->AddToPath(dc, transform);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    dc.SetTransform(oldTransform);
}

void CGroup::Draw(tarnex::draw::CDrawSurface& dc, double scale, double x, double y, uint32_t colour1,
                  uint32_t colour2) const
{
    if (!Structured)
        return;
    for (const CGroupEntry* m : Entries)
        if (const CPart* part = FindPart(m->Name))
            part->Draw(dc, scale, x + m->X, y + m->Y, m->Angle, colour1, colour2, m->Mirror, false, false);
}
