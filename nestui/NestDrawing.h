#pragma once

#include "platform/draw/DrawSurface.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

class CLaserReg;
class CNest;
class CNestLayout;
class CPart;
class CPartInstance;
class CSheetEntry;
class CConfigData;

namespace tarnex::nestui {

struct CSequenceStep;

// The pens of the layout drawing, from the settings' colour items, one pixel wide.
struct CNestPens {
    draw::CPen PartOutline, PartFeature, SheetCutoff, RapidMove, Erase, EditSelection, CommonCut, SheetVoid,
        SheetOutline, Preprocessed, Ignored, SecondOutline, SecondFeature, SplitOutline, SplitFeature;
    // "Nest Edit Dragging": drawn in the view's overlay, never by exclusive-or.
    uint32_t DraggingColour = 0;
    uint32_t Background = 0xFFFFFF;
    uint32_t TextColour = 0;
    // 0 to 11 solid, 12 to 23 dotted, in the colours of "Process Type 1" to "Process Type 12".
    std::array<draw::CPen, 24> Process{};

    static CNestPens FromSettings(const CLaserReg* settings);
    // Pen n for 0 to 22, the dotted "Process Type 12" for any other number.
    const draw::CPen& ProcessPen(int n) const { return Process[size_t(n >= 0 && n <= 22 ? n : 23)]; }
};

// How a layout is drawn: the graphics type (0 lines, 1 shaded, 2 anti-aliased) and whether paths
// take their process colours.
struct CNestDrawOptions {
    int Style = 0;
    bool ProcessColours = false;
};

// A box in model inches.
struct CInstanceBox {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};

// One part's lines placed at one angle and mirror at a drawing's scale, relative to the logical
// point its placement moves the part's origin to: the pens in the order they are drawn, and for
// each pen its lines as polylines.
struct CPartLines {
    std::vector<draw::CPen> Pens;
    std::vector<draw::CPolylineRuns> Runs;
};

// One layout of a nest drawn on a surface, in model inches through a scale and an offset into
// logical units: the sheet with its voids and grain, the placed parts with their numbers, the
// cutoffs, the common edges, and the table lines of a layout cut in two positions. Instances
// whose box is not visible are left out. In lines, each part is flattened once for each angle
// and mirror it is placed at and drawn shifted from there: a drawing is made for one paint, and
// keeps what it flattened while its scale and options stay. Shaded, each part is likewise made
// into filled paths once for each angle, mirror and colour.
class CNestDrawing {
public:
    // Grey of the sheet, of its voids, and the green of a selected part.
    static constexpr uint32_t kSheetFill = draw::Rgb(220, 220, 220);
    static constexpr uint32_t kVoidFill = draw::Rgb(166, 166, 166);
    static constexpr uint32_t kHatchLines = draw::Rgb(200, 200, 200);
    static constexpr uint32_t kSelectedFill = draw::Rgb(0, 255, 0);
    static constexpr uint32_t kTableLines = draw::Rgb(150, 80, 0);
    static constexpr uint32_t kRepositionMark = draw::Rgb(255, 0, 128);
    // The visibility box of an instance is this many logical units wider on each side.
    static constexpr int kBoxMargin = 4;

    CNestDrawing(const CNest& nest, const CNestPens& pens, CNestDrawOptions options);

    // Logical units per inch and the model point at logical (0, 0).
    void SetPlacement(double scale, double originX = 0, double originY = 0);
    void SetOptions(CNestDrawOptions options)
    {
        options_ = options;
        lines_.clear();
        shaded_.clear();
    }
    const CNestDrawOptions& Options() const { return options_; }
    // The part of the picture to draw, in logical units, when the caller knows it: instances are
    // then culled against it alone, which is cheaper than asking the surface for each; an empty
    // rectangle asks the surface.
    void SetCullRect(const QRect& logical);
    // The parts drawn green (styles 1 and 2) or with the selection pen (style 0).
    std::set<const CPartInstance*>& Selection() { return selection_; }
    // The parts left out of the layout's picture (those a drag carries, drawn over it).
    std::set<const CPartInstance*>& Hidden() { return hidden_; }
    // The part's outline placed by the instance, in logical units; empty without an outline.
    std::vector<QPoint> OutlinePoints(const CPart& part, const CPartInstance& instance) const;

    // Nothing without a result; else the layout and its common edges.
    void OnDraw(draw::CDrawSurface& dc, const CNestLayout* layout) const;
    // The selected parts of the layout again, as selected parts are drawn, over a picture of the
    // layout drawn without a selection.
    void DrawSelected(draw::CDrawSurface& dc, const CNestLayout& layout) const;
    void DrawLayout(draw::CDrawSurface& dc, const CNestLayout& layout) const;
    void DrawSheet(draw::CDrawSurface& dc, const CNestLayout* layout, const CSheetEntry& sheet) const;
    // One placed part in its colour; `erase` draws it in the background, `force` skips the
    // visibility test, a number above 0 is its label (only without process colours).
    void DrawInstance(draw::CDrawSurface& dc, const CPart& part, const CPartInstance& instance, uint32_t colour,
                      bool erase, bool force, int number) const;
    void DrawCutoffs(draw::CDrawSurface& dc, const CNestLayout& layout) const;
    // The cut-sequence display: the sheet (unless `sheet` is false, when it is drawn already),
    // then the first `limit` steps of the cutting order, with rapid moves between the parts when
    // `rapid`. The number of steps drawn.
    size_t DrawSequence(draw::CDrawSurface& dc, const CNestLayout& layout, const std::vector<CSequenceStep>& steps,
                        size_t limit, bool rapid, bool sheet = true) const;
    void DrawCommonEdges(draw::CDrawSurface& dc, const CNestLayout& layout) const;
    // A layout cut in two table positions: dash-dot lines at the reposition X and the table's end.
    void DrawTableLines(draw::CDrawSurface& dc) const;
    // Where the reference lines of a repositioned sheet are etched: a cross at the configured
    // corner, each arm the reference line's length, unless the reference lines are off or the
    // control repositions by macro.
    void DrawRepositionMark(draw::CDrawSurface& dc) const;

    // The instance's placed box in inches, and in logical units widened by the margin.
    static CInstanceBox InstanceBox(const CPartInstance& instance);
    QRect LogicalBox(const CPartInstance& instance) const;

private:
    // The part's lines at the instance's angle and mirror, flattened on first use (lines style).
    const CPartLines& LinesOf(draw::CDrawSurface& dc, const CPart& part, const CPartInstance& instance) const;
    CTransform2D Place(double x, double y, double angle, int mirror) const;
    // The logical point the instance's placement moves the part's origin to.
    QPoint Anchor(const CPartInstance& instance) const;
    bool Culled(const draw::CDrawSurface& dc, const CPartInstance& instance) const;
    // visit(part, instance, colour, number) for each instance not hidden, in list order, the lists
    // numbered from 1; a part that is not loaded ends the walk.
    template <class Visit> void ForEachShown(const CNestLayout& layout, Visit&& visit) const;
    // What ForEachShown visits, in its order.
    struct CShown {
        const CPart* Part;
        const CPartInstance* Instance;
        uint32_t Colour;
        int Number;
    };
    std::vector<CShown> Shown(const CNestLayout& layout) const;
    // Asks for what drawing the instance shown `at` reads of it, when there is one.
    static void Prefetch(const std::vector<CShown>& shown, size_t at);
    static constexpr size_t kPrefetchAhead = 4;
    // The part's features in lines through the transform, in their own pens or all in `fixed`.
    void DrawPartLines(draw::CDrawSurface& dc, const CPart& part, const CTransform2D& t, const draw::CPen* fixed) const;
    // Style 0: the lines of every visible instance gathered by pen and drawn a pen at a time, then
    // the selected instances, then the labels.
    void DrawInstancesInLines(draw::CDrawSurface& dc, const CNestLayout& layout) const;
    void DrawLabel(draw::CDrawSurface& dc, const CPartInstance& instance, const QString& text, bool erase) const;
    // A list's number as its parts are labelled, each of the first few hundred made once; any
    // other until the next is asked for.
    const QString& NumberText(int number) const;
    static QFont LabelFont();
    // The middle of the instance's box, where its label is centred.
    QPoint LabelPoint(const CPartInstance& instance) const;

    const CNest& nest_;
    const CNestPens& pens_;
    CNestDrawOptions options_;
    double scale_ = 1;
    double originX_ = 0, originY_ = 0;
    std::set<const CPartInstance*> selection_;
    std::set<const CPartInstance*> hidden_;
    // The cull rectangle in model inches, widened by the boxes' margin; none while MinX > MaxX.
    CInstanceBox cull_{1, 1, 0, 0};
    struct CLinesKey {
        const CPart* Part = nullptr;
        double Angle = 0;
        int Mirror = 0;
        bool operator<(const CLinesKey& o) const
        {
            return std::tie(Part, Angle, Mirror) < std::tie(o.Part, o.Angle, o.Mirror);
        }
    };
    mutable std::map<CLinesKey, CPartLines> lines_;
    // Shaded style: a part's filled paths at one angle, mirror and fill colour, relative to its
    // anchor; none kept (drawn straight) for a part that draws more than paths.
    struct CShadedKey {
        CLinesKey Lines;
        uint32_t Fill = 0;
        bool operator<(const CShadedKey& o) const { return Lines < o.Lines || (!(o.Lines < Lines) && Fill < o.Fill); }
    };
    struct CShadedPaths {
        bool Kept = false;
        std::vector<draw::CCapturedPath> Paths;
    };
    // The instance's shaded paths, flattened on first use.
    const CShadedPaths& ShadedOf(draw::CDrawSurface& dc, const CPart& part, const CPartInstance& instance,
                                 uint32_t fill) const;
    mutable std::map<CShadedKey, CShadedPaths> shaded_;
    mutable draw::CPolylineRuns shifted_;
    mutable std::vector<QString> numbers_;
    mutable QString otherNumber_;
};

} // namespace tarnex::nestui
