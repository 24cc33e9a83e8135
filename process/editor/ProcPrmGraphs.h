#pragma once

#include <QRect>

namespace tarnex::draw {
class CDrawSurface;
}

namespace tarnex::process {

class CRampRv20Page;
class CRapidPiercePage;

// The rapid pierce page's timing chart of the beam and the air blast over the pierce and cool
// time, in the frame's device pixels (y down; the surface maps one unit to a pixel). A chart
// without time shows its axes alone.
void DrawRapidPierceChart(draw::CDrawSurface& surface, const QRect& frame, const CRapidPiercePage& page);

// The step ramp's graph: the power of each step over the ramp's time, then the cool time at zero.
// A ramp without time shows its axes alone.
void DrawStepRampGraph(draw::CDrawSurface& surface, const QRect& frame, const CRampRv20Page& page);

} // namespace tarnex::process
