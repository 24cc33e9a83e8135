#pragma once

#include "cad/CadFile.h"

namespace tarnex::cad {

// A box in drawing units; empty until a point widens it.
struct CDrawingBox {
    double MinX = 1e10, MinY = 1e10, MaxX = -1e10, MaxY = -1e10;

    bool IsEmpty() const { return MinX > MaxX || MinY > MaxY; }
    double Width() const { return IsEmpty() ? 0 : MaxX - MinX; }
    double Height() const { return IsEmpty() ? 0 : MaxY - MinY; }
    void Add(double x, double y);
    void Add(const CDrawingBox& other);
    // Both corners strictly inside this box.
    bool HoldsStrictly(const CDrawingBox& inner) const;
    bool HoldsStrictly(double x, double y) const { return x > MinX && x < MaxX && y > MinY && y < MaxY; }
};

// The box of an entity's curve; empty without geometry.
CDrawingBox EntityBox(const CEntityData& entity);
// The box of a text as the reader measured it.
CDrawingBox TextBox(const CTextEntity& text);
// The distance from the point to the curve within its range; a huge value without geometry.
double DistanceToEntity(const CEntityData& entity, double x, double y);

// Selecting in a drawing window, in drawing coordinates: a window sets or clears what lies
// inside it, a click flips the nearest entity or the text under it, and Select All flips
// everything. Only entities and texts of layers that are on take part. Each call returns the box
// whose picture changed, empty when nothing did.
class CCadSelection {
public:
    // A press and a move of at least this many pixels in both directions make a window.
    static constexpr int kDragPixels = 5;
    // A click hits what lies within this many logical units.
    static constexpr double kHitUnits = 10;
    // Window modes.
    enum : int { kWindowSelect = 0, kWindowDeselect = 1 };

    static bool IsDrag(int dx, int dy);

    explicit CCadSelection(CCadFile& drawing) : drawing_(drawing) {}

    // Every entity whose box lies strictly inside the window gets 1 - mode; so does every text
    // with strokes whose box lies strictly inside, with the stroke-less entries that follow it.
    CDrawingBox Window(double x0, double y0, double x1, double y1, int windowMode);
    // The nearest entity within `tolerance` flips (the first on equal distance); when none is
    // that near, the first text whose box holds the point strictly flips with its stroke-less
    // followers (a stroke-less one stands for the nearest entry before it with strokes).
    CDrawingBox Click(double x, double y, double tolerance);
    // Flips `state` (the pane's select-all state) and gives every entity and text the new state;
    // nothing happens to a drawing without entities (false).
    bool SelectAll(int& state);

    // The union box of the selected and of the unselected entities.
    CDrawingBox SelectedBox() const;
    CDrawingBox UnselectedBox() const;

private:
    bool Shown(const CLayerItem* layer) const { return !layer || layer->Flag; }
    // Gives the text at `pos` and its stroke-less followers the flag; returns their box.
    CDrawingBox FlagTextRun(POSITION pos, int flag);

    CCadFile& drawing_;
};

// The zoom at which the selection fills the client area less `margin` logical units on each
// side: the old zoom divided by the larger of the selection's size to the client's size, both
// in logical units at `scale`, held within 0.1 to 64. The old zoom when the selection is empty.
double ZoomForSelection(double oldZoom, double scale, const CDrawingBox& selection, int clientWidth, int clientHeight,
                        int margin = 10);

} // namespace tarnex::cad
