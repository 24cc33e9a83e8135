#pragma once

#include "cad/CadFile.h"

#include <QRect>

#include <cstdint>

class CLaserReg;

namespace tarnex::draw {
class CDrawSurface;
}

namespace tarnex::cad {

// The pens of a drawing window: selected and unselected entities and texts. On paper selected
// items are black and unselected ones are not drawn.
struct CCadPens {
    uint32_t Selected = 0;
    uint32_t Unselected = 0;
    uint32_t TextSelected = 0;
    uint32_t TextUnselected = 0;
    bool Printer = false;

    static CCadPens Screen(const CLaserReg& settings);
    static CCadPens Paper();
};

// The background of the drawing windows.
uint32_t CadBackground(const CLaserReg& settings);

struct CCadDrawOptions {
    bool ShowEndpoints = false;
    bool ShowText = false;
    // The logical area that shows; an entity whose box, 4 units wider, misses it is skipped.
    // Empty: everything is drawn (paper).
    QRect Visible;
};

// Draws the entities, and the texts when shown, of the layers that are on through the surface's
// transform, each in the pen of its state; with endpoints shown, a 5 x 5 red square on each end.
// Arcs are drawn within a chord tolerance of a ten-thousandth of an inch.
void DrawCadDrawing(draw::CDrawSurface& dc, const CCadFile& drawing, const CCadPens& pens,
                    const CCadDrawOptions& options);

} // namespace tarnex::cad
