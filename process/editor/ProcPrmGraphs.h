#pragma once

#include <QRect>

namespace tarnex::draw {
class CDrawSurface;
}

namespace tarnex::process {

class CFocusPage;
class CProcPrmSheetModel;
class CRampRv10Page;
class CRampRv20Page;
class CRapidPiercePage;
struct CPulseData;

// The rapid pierce page's timing chart of the beam and the air blast over the pierce and cool
// time, in the frame's device pixels (y down; the surface maps one unit to a pixel). A chart
// without time shows its axes alone.
void DrawRapidPierceChart(draw::CDrawSurface& surface, const QRect& frame, const CRapidPiercePage& page);

// The step ramp's graph: the power of each step over the ramp's time, then the cool time at zero.
// A ramp without time shows its axes alone.
void DrawStepRampGraph(draw::CDrawSurface& surface, const QRect& frame, const CRampRv20Page& page);

// The two-point ramp's graph: duty in the lower half, frequency above it, each from its start to
// its end value over the ramp time and held to the end of the hold time. No time: the axes alone.
void DrawTwoPointRampGraph(draw::CDrawSurface& surface, const QRect& frame, const CRampRv10Page& page);

// The focus page's graph of its chosen view: the pierce or cut focus, or the dynamic assist gas
// pressure, from the near to the far field.
void DrawFocusGraph(draw::CDrawSurface& surface, const QRect& frame, const CFocusPage& page,
                    const CProcPrmSheetModel& sheet);

// The DPC page's graph: the speed-factor curve of the controls with DPC frequency rows, else the
// power over the feed from the minimum DPC power, after the power burst of the Cut page.
void DrawDpcGraph(draw::CDrawSurface& surface, const QRect& frame, const CProcPrmSheetModel& sheet);

// One period of the pulse: on for the duty's share of the width, then off.
void DrawPulseGraph(draw::CDrawSurface& surface, const QRect& frame, const CPulseData& pulse);

} // namespace tarnex::process
