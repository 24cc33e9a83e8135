#pragma once

#include "cad/CadFile.h"

#include <QRect>

#include <cstdint>

class CLaserReg;
class CTransform2D;
class QImage;
class QTransform;

namespace tarnex::draw {
class CDrawSurface;
}

namespace tarnex::cad {

class CCadEntityIndex;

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
    // Where the entities that may show are found when only a part of the drawing is visible;
    // none: every entity is looked at. It must have followed the drawing as it stands.
    const CCadEntityIndex* Index = nullptr;
};

// Draws the entities, and the texts when shown, of the layers that are on through the surface's
// transform, each in the pen of its state; with endpoints shown, a red square five pixels wide on
// each end. Arcs are drawn as chords within a ten-thousandth of an inch of the arc, or within half
// a pixel when that is coarser; an arc whose box spans fewer than `draw::kBoxPixels` pixels both
// ways, as its box's outline.
void DrawCadDrawing(draw::CDrawSurface& dc, const CCadFile& drawing, const CCadPens& pens,
                    const CCadDrawOptions& options);

// The surface's mapping of logical units to device pixels.
QTransform SurfaceMapping(const draw::CDrawSurface& dc);

// The same drawing written straight into the pixels of a 32-bit picture (RGB32 or ARGB32) that
// already holds the background, as the drawing window shows it: one-pixel lines in the pens'
// colours and the end squares five pixels wide. `modelToLogical` places the drawing in logical
// units, `logicalToPixels` maps those to the picture's pixels. False, drawing nothing, for a
// picture of another format.
bool RasteriseCadDrawing(QImage& image, const CTransform2D& modelToLogical, const QTransform& logicalToPixels,
                         const CCadFile& drawing, const CCadPens& pens, const CCadDrawOptions& options);

} // namespace tarnex::cad
