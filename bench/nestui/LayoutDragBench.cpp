// Dragging one part with Space held over a layout of 2,000 placed instances of the sample parts
// (bracket, flange, plate in turn on a grid over a 300 x 150 in. sheet): each of 500 mouse moves
// runs the layout editor's collision test and move, rebuilds the drag outline and repaints a
// 1920 x 1080 view as the layout window does during a drag: the picture of the layout without
// the dragged part, made once at the drag's start, then the outline over it.

#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "nestui/LayoutEditor.h"
#include "nestui/NestDocument.h"
#include "nestui/NestDrawing.h"
#include "nestui/NestGraphModel.h"
#include "part/Part.h"
#include "platform/StatusCodes.h"
#include "tests/support/GuiApplication.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include <numbers>

using namespace tarnex::nestui;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kInstances = 2000;
constexpr int kMoves = 500;
constexpr double kSheetLength = 300, kSheetWidth = 150;

// The view of the bench: the window's paint during a drag, into a picture.
struct CDragView : ILayoutEditView {
    const CNest* nest = nullptr;
    const CLayoutEditor* editor = nullptr;
    CNestPens pens;
    double scale = 1;
    QImage frame{kWidth, kHeight, QImage::Format_RGB32};
    QImage picture;
    std::vector<QPoint> outline;
    // The peer: every move draws the whole layout again instead of the picture.
    bool redrawAll = false;

    CNestDrawing Drawing() const
    {
        CNestDrawing drawing(*nest, pens, {0, false});
        drawing.SetPlacement(scale);
        return drawing;
    }
    static void Map(tarnex::draw::CDrawSurface& dc)
    {
        dc.SetMapping(1.0, 10, kHeight - 10, true);
        dc.SetVisibleArea(QRectF(0, 0, kWidth, kHeight));
    }
    // The layout without the dragged parts.
    void MakePicture(const CNestLayout& layout)
    {
        picture = QImage(kWidth, kHeight, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        tarnex::draw::CDrawSurface dc(painter);
        Map(dc);
        CNestDrawing drawing = Drawing();
        for (const CDragItem& item : editor->DragItems())
            drawing.Hidden().insert(item.Instance);
        drawing.OnDraw(dc, &layout);
    }
    void Repaint() override {}
    void OverlayChanged() override
    {
        outline.clear();
        const CNestDrawing drawing = Drawing();
        for (const CDragItem& item : editor->DragItems())
            if (item.Part)
                outline = drawing.OutlinePoints(*item.Part, *item.Instance);
        if (redrawAll)
            frame.fill(Qt::white);
        QPainter painter(&frame);
        if (!redrawAll)
            painter.drawImage(0, 0, picture);
        tarnex::draw::CDrawSurface dc(painter);
        Map(dc);
        if (redrawAll) {
            CNestDrawing all = Drawing();
            for (const CDragItem& item : editor->DragItems())
                all.Hidden().insert(item.Instance);
            all.OnDraw(dc, nest->LayoutList.GetHead());
        }
        dc.SelectPen({tarnex::draw::PenStyle::Solid, 1, pens.DraggingColour});
        if (!outline.empty())
            dc.Polyline(outline.data(), outline.size());
    }
    void VisibleArea(double& minX, double& minY, double& maxX, double& maxY) const override
    {
        minX = 0, minY = 0, maxX = kSheetLength, maxY = kSheetWidth;
    }
    double Scale() const override { return scale; }
    void LayoutChanged() override {}
    void ShowCurrentLayout() override {}
};

struct CDragLayout {
    CLaserReg settings;
    tarnex::nest::CNestServices services;
    std::unique_ptr<CNestDocument> doc;
    std::unique_ptr<CNestGraphModel> model;
    CDragView view;
    ILayoutDialogs dialogs;
    std::unique_ptr<CLayoutEditor> editor;
    CNestLayout* layout = nullptr;
    CPartInstance* dragged = nullptr;

    CDragLayout()
    {
        services.Settings = &settings;
        doc = std::make_unique<CNestDocument>(services);
        doc->InitNew(u"drag");
        CNest& nest = doc->Nest();
        std::vector<CString> files;
        for (const char* n : {"bracket.prt", "flange.prt", "plate.prt"}) {
            const CString file = CString::FromUtf8(std::string(TARNEX_ROOT_DATA) + "/parts/" + n);
            if (nest.LoadPart(file, false) != tarnex::kStatusSuccess)
                return;
            files.push_back(file);
        }
        auto sheet = nest.NewSheetEntry();
        sheet->Name = u"big[1]";
        sheet->Length = float(kSheetLength);
        sheet->Width = float(kSheetWidth);
        nest.LoadSheet(*sheet);
        nest.SheetList.AddTail(std::move(sheet));
        auto l = std::make_unique<CNestLayout>();
        l->Sheet = u"big[1]";
        layout = l.get();
        nest.LayoutList.AddTail(std::move(l));
        std::vector<CInstanceList*> lists;
        for (size_t i = 0; i < files.size(); ++i) {
            auto list = std::make_unique<CInstanceList>();
            list->Part = files[i];
            list->ID = CString::Formatted(u"%i", int(i) + 1);
            lists.push_back(list.get());
            layout->InstanceLists.AddTail(std::move(list));
        }
        // 50 columns of 40 rows in cells of 3 x 3 in., the right half of the sheet left free; the
        // last instance is the one dragged there.
        for (int i = 0; i < kInstances; ++i) {
            CInstanceList& list = *lists[size_t(i % 3)];
            const CPart* part = nest.FindPart(list.Part);
            auto inst = std::make_unique<CPartInstance>();
            inst->Id = i + 1;
            inst->XMatrix = i == kInstances - 1 ? 200.0 : (i % 50) * 3.0;
            inst->YMatrix = i == kInstances - 1 ? 75.0 : (i / 50) * 3.0;
            inst->Angle = (i % 4) * 90;
            inst->ComputeExtents(*part);
            if (i == kInstances - 1)
                dragged = inst.get();
            list.Instances.AddTail(std::move(inst));
        }
        nest.NestValid = 1;
        model = std::make_unique<CNestGraphModel>(*doc);
        editor = std::make_unique<CLayoutEditor>(*doc, *model, view, dialogs);
        view.nest = &nest;
        view.editor = editor.get();
        view.scale = std::min((kWidth - 20) / kSheetLength, (kHeight - 20) / kSheetWidth);
        view.pens = CNestPens::FromSettings(&settings);
    }
    // The model point as the bench's view shows it.
    CEditPoint Point(double x, double y) const
    {
        return {x, y, int(std::lround(10 + x * view.scale)), int(std::lround(kHeight - 10 - y * view.scale))};
    }
};

void Drag(benchmark::State& state, bool redrawAll)
{
    tarnex::test::EnsureGuiApplication();
    static CDragLayout drag;
    drag.view.redrawAll = redrawAll;
    if (!drag.dragged) {
        state.SkipWithError("the sample parts did not load");
        return;
    }
    const CEditKeys space{false, false, false, true};
    int64_t refused = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double x0 = drag.dragged->XLoc + drag.dragged->Length / 2;
        const double y0 = drag.dragged->YLoc + drag.dragged->Height / 2;
        drag.editor->ClearSelection();
        drag.editor->Press(drag.Point(x0, y0), space);
        if (!drag.editor->Dragging()) {
            state.SkipWithError("the dragged part was not picked");
            return;
        }
        drag.view.MakePicture(*drag.layout);
        drag.layout->UndoList.RemoveAll();
        state.ResumeTiming();
        // Round a circle of 30 in. across the free half of the sheet.
        for (int k = 1; k <= kMoves; ++k) {
            const double a = 2 * std::numbers::pi * k / kMoves;
            const double before = drag.dragged->XMatrix + drag.dragged->YMatrix;
            drag.editor->Move(drag.Point(x0 + 30 * std::sin(a), y0 + 30 * (1 - std::cos(a))), space);
            refused += drag.dragged->XMatrix + drag.dragged->YMatrix == before;
        }
        drag.editor->Release(drag.Point(x0, y0));
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
    // Moves the collision test stopped: none on the free half of the sheet.
    state.counters["refused"] = double(refused);
}

void BM_LayoutDrag(benchmark::State& state) { Drag(state, false); }
void BM_LayoutDragRedrawingAll(benchmark::State& state) { Drag(state, true); }

} // namespace

BENCHMARK(BM_LayoutDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutDragRedrawingAll)->Unit(benchmark::kMillisecond)->Iterations(1);
