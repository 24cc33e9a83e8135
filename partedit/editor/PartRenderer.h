#pragma once

#include "part/FloatBox.h"
#include "partedit/editor/ModePens.h"
#include "partedit/editor/QuickCull.h"
#include "platform/CTypedPtrList.h"
#include "platform/CString.h"
#include "platform/draw/DrawSurface.h"

#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

class CPart;
class CPartFeature;
class CVector;
namespace tarnex::part {
struct CPartServices;
}

namespace tarnex::partedit {

// Which list a drawn path came from. Features and the entries of the preprocessed and ignore
// lists count from 1 in their list; the outline is 0; an offset path carries its feature's number.
enum class DrawnPath { Preprocessed, Ignored, PreprocessedOutline, Feature, Outline, GrainArrow, Offset };

// What a stroke is part of.
enum class StrokeKind { LeadIn, Element, LeadOut, Overcut, TabLeadOut, TabLeadIn, Rapid };

// The display list of one paint: what was drawn, with which pen, where the markers and texts
// went. Tests read pens, culling and counts from it; the view keeps none.
struct CDrawnStroke {
    DrawnPath Path;
    int Feature;
    // Index in the element or lead list; -1 for rapids and overcuts.
    int Element;
    StrokeKind Kind;
    PenRole Role;
    draw::CPen Pen;
};

enum class MarkKind { LeadPoint, MicroWeld };
struct CDrawnMark {
    MarkKind Kind;
    double X, Y;
    int Feature;
};

struct CDrawnMarker {
    double X, Y;
    // Side in logical units.
    int Side;
    uint32_t Fill;
    // The right half's colour of a split marker.
    uint32_t RightFill;
    bool Split;
    draw::CPen Outline;
    int Feature;
};

struct CDrawnText {
    CString Text;
    // Baseline centre, model inches.
    double X, Y;
    uint32_t Colour;
    int Feature;
};

struct CDisplayList {
    std::vector<CDrawnStroke> Strokes;
    std::vector<CDrawnMark> Marks;
    std::vector<CDrawnMarker> Markers;
    std::vector<CDrawnText> Texts;
    // The drawing counter at the end of the paint.
    int Counter = 0;
    void Clear() { *this = CDisplayList(); }
};

// What a paint needs to know besides the part and the mode's pens.
struct CRenderOptions {
    // The base view's zoom factor, 0.1 to 64: markers grow with it.
    double Zoom = 1.0;
    // While the sequence mode animates, only this many elements and rapids are drawn.
    bool Animating = false;
    int AnimationSteps = 0;
    // The configuration's answers for the pierce markers.
    int MachineType = 0;
    bool FullFeatureControl = false;
    bool MacroExecutor = false;
    bool RapidPierce = false;
    // A feature the view draws over the picture itself (a text being dragged): left out here,
    // its elements still counted.
    const CPartFeature* Hidden = nullptr;
};

// The marker side of a zoom factor: int(zoom x 0.21875 + 0.5) + 8 logical units.
int MarkerSide(double zoom);
// The mode pen of a process number in mode 1: the number modulo 12 (raw on machine type 3),
// 23 for anything above 22.
int ProcessPen(int processNumber, int machineType);

// Draws a part in an edit mode onto a surface that maps model inches to logical units of 0.01
// inch: the preprocessed, ignored and preprocessed outline paths, the features in cut order with
// their rapids, lead marks and numbers as the mode asks, the outline, the grain arrow and the
// markers. Every feature and rapid outside the visible area is skipped, and still counted, so the
// animation counts the same elements at any zoom.
class CPartRenderer {
public:
    CPartRenderer(const CModePens& pens, const tarnex::part::CPartServices& services, const CRenderOptions& options);

    // Records into the list while drawing; null records nothing.
    void SetDisplayList(CDisplayList* list) { list_ = list; }
    void Draw(draw::CDrawSurface& dc, const CPart& part);

private:
    struct PenChoice {
        PenRole Role;
        bool Fixed;
    };
    bool DrawFeature(const CPartFeature& f, DrawnPath path, int number, const PenRole* given);
    void DrawElements(const CPartFeature& f, DrawnPath path, int number, PenChoice pen);
    void DrawLeadList(const CTypedPtrList<CVector>& list, DrawnPath path, int number, StrokeKind kind, PenRole role,
                      bool counted);
    void DrawRapid(const CPartFeature& from, const CPartFeature& to, int number);
    void DrawRapids(const CPart& part, const CPartFeature* outline);
    void DrawLeadMarks(const CPart& part, const CPartFeature* outline);
    void SelectLeadMarkPen();
    void DrawMarkers(const CPartFeature& f, int number);
    void Marker(double x, double y, uint32_t fill, int number);
    void SplitMarker(double x, double y, uint32_t left, uint32_t right, int number);
    void LeadMark(double x, double y, int number);
    void WeldMark(double x, double y, int number);
    void SequenceNumber(const CPartFeature& f, int number);
    PenChoice FeaturePen(const CPartFeature& f) const;
    PenRole ElementPen(const CVector& v, PenChoice feature) const;
    void Select(PenRole role);
    void Stroke(DrawnPath path, int number, int element, StrokeKind kind, PenRole role);
    bool Visible(const CFloatBox& box) const;
    bool LineVisible(double x1, double y1, double x2, double y2) const;
    // The surface's IsVisible, answered at once for a rectangle well inside or well off the area.
    bool LogicalVisible(const QRect& r) const;
    uint32_t Colour(const char16_t* item, const char16_t* subItem) const;

    const CModePens& pens_;
    const tarnex::part::CPartServices& services_;
    CRenderOptions options_;
    CDisplayList* list_ = nullptr;
    draw::CDrawSurface* dc_ = nullptr;
    const CPart* part_ = nullptr;
    int mode_ = 0;
    int counter_ = 0;
    int limit_ = 0;
    PenRole current_ = PenRole::Mode0;
    // Whether the surface's pen is that of current_.
    bool penKnown_ = false;
    static constexpr size_t kRingPoints = 9, kMarkPoints = 13;
    // The lead mark's line about its centre, logical units.
    QPoint mark_[kMarkPoints];
    struct CachedColour {
        const char16_t* Item;
        const char16_t* SubItem;
        uint32_t Colour;
    };
    mutable std::vector<CachedColour> colours_;
    // The culling tests' quick answers, made once a paint.
    std::optional<CQuickCull> quick_;
    int markReach_ = 0;
    int markerSide_ = 8;
    // Device pixels per logical unit, for marks of a fixed size on the screen.
    double pixelsPerUnit_ = 1.0;
};

} // namespace tarnex::partedit
