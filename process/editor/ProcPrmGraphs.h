#pragma once

#include <QRect>

namespace tarnex::draw {
class CDrawSurface;
}

namespace tarnex::process {

class CRapidPiercePage;

// The rapid pierce page's timing chart of the beam and the air blast over the pierce and cool
// time, in the frame's device pixels (y down; the surface maps one unit to a pixel). A chart
// without time shows its axes alone.
void DrawRapidPierceChart(draw::CDrawSurface& surface, const QRect& frame, const CRapidPiercePage& page);

} // namespace tarnex::process
