// Drawing a layout of 5,000 placed instances as the layout window paints it, and the live drawing
// of a run that places them one by one. The parts are the sample parts (bracket, flange, plate),
// placed in turn on a grid over a 300 x 150 in. sheet, like the large nest of the nest file bench;
// the picture is 1920 x 1080 with the layout fitted, in lines (graphics type 0).

#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "nestui/NestDrawing.h"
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

using namespace tarnex::nestui;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kInstances = 5000;
constexpr double kSheetLength = 300, kSheetWidth = 150;

struct CLargeLayout {
    CLaserReg settings;
    std::unique_ptr<CNest> nest;
    CNestLayout* layout = nullptr;
    std::vector<std::pair<const CPart*, const CPartInstance*>> placed;
    std::vector<uint32_t> colours;
    double scale = 1;
    CNestPens pens;

    // The layout's drawing in lines, fitted.
    CNestDrawing Drawing() const
    {
        CNestDrawing drawing(*nest, pens, {0, false});
        drawing.SetPlacement(scale);
        return drawing;
    }

    CLargeLayout()
    {
        nest = std::make_unique<CNest>();
        const char* names[] = {"bracket.prt", "flange.prt", "plate.prt"};
        std::vector<CString> files;
        for (const char* n : names) {
            const CString file = CString::FromUtf8(std::string(TARNEX_ROOT_DATA) + "/parts/" + n);
            if (nest->LoadPart(file, false) != tarnex::kStatusSuccess)
                return;
            files.push_back(file);
        }
        auto sheet = nest->NewSheetEntry();
        sheet->Name = u"big[1]";
        sheet->Length = float(kSheetLength);
        sheet->Width = float(kSheetWidth);
        nest->LoadSheet(*sheet);
        nest->SheetList.AddTail(std::move(sheet));
        auto l = std::make_unique<CNestLayout>();
        l->Sheet = u"big[1]";
        layout = l.get();
        nest->LayoutList.AddTail(std::move(l));
        std::vector<CInstanceList*> lists;
        for (size_t i = 0; i < files.size(); ++i) {
            auto list = std::make_unique<CInstanceList>();
            list->Part = files[i];
            list->ID = CString::Formatted(u"%i", int(i) + 1);
            lists.push_back(list.get());
            layout->InstanceLists.AddTail(std::move(list));
        }
        // 100 columns of 50 rows, the parts in turn, each in a cell of 3 x 3 in.
        for (int i = 0; i < kInstances; ++i) {
            CInstanceList& list = *lists[size_t(i % 3)];
            const CPart* part = nest->FindPart(list.Part);
            auto inst = std::make_unique<CPartInstance>();
            inst->Id = i;
            inst->XMatrix = (i % 100) * 3.0;
            inst->YMatrix = (i / 100) * 3.0;
            inst->Angle = (i % 4) * 90;
            inst->ComputeExtents(*part);
            placed.emplace_back(part, inst.get());
            colours.push_back(DisplayColorForId(list.ID));
            list.Instances.AddTail(std::move(inst));
        }
        nest->NestValid = 1;
        scale = std::min((kWidth - 20) / kSheetLength, (kHeight - 20) / kSheetWidth);
        pens = CNestPens::FromSettings(&settings);
    }
};

// The layout, made once; null, with the bench's error set, when the sample parts did not load.
CLargeLayout* Large(benchmark::State& state)
{
    tarnex::test::EnsureGuiApplication();
    static CLargeLayout large;
    if (!large.layout) {
        state.SkipWithError("the sample parts did not load");
        return nullptr;
    }
    return &large;
}

void Map(tarnex::draw::CDrawSurface& dc)
{
    dc.SetMapping(1.0, 10, kHeight - 10, true);
    dc.SetVisibleArea(QRectF(0, 0, kWidth, kHeight));
}

void BM_LayoutPaint(benchmark::State& state)
{
    CLargeLayout* found = Large(state);
    if (!found)
        return;
    CLargeLayout& large = *found;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        tarnex::draw::CDrawSurface dc(painter);
        Map(dc);
        // A drawing of its own for each paint, as the view makes one, parts flattened afresh.
        const CNestDrawing drawing = large.Drawing();
        drawing.OnDraw(dc, large.layout);
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

// Each placed instance repaints only its own box: the sheet and the instances placed so far,
// clipped and culled to that box, as the view's paint of the damaged area does, each paint with a
// drawing of its own.
void BM_LiveDrawing(benchmark::State& state)
{
    CLargeLayout* found = Large(state);
    if (!found)
        return;
    CLargeLayout& large = *found;
    const CSheetEntry& sheet = *large.nest->SheetList.GetHead();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        for (size_t n = 0; n < large.placed.size(); ++n) {
            QPainter painter(&image);
            tarnex::draw::CDrawSurface dc(painter);
            dc.SetMapping(1.0, 10, kHeight - 10, true);
            CNestDrawing drawing = large.Drawing();
            const QRect box = drawing.LogicalBox(*large.placed[n].second);
            const QRectF device = QRectF(dc.ToDevice(box.topLeft()), dc.ToDevice(box.bottomRight())).normalized();
            painter.setClipRect(device);
            painter.fillRect(device, Qt::white);
            dc.SetVisibleArea(device);
            drawing.SetCullRect(box);
            drawing.DrawSheet(dc, nullptr, sheet);
            for (size_t i = 0; i <= n; ++i)
                drawing.DrawInstance(dc, *large.placed[i].first, *large.placed[i].second, large.colours[i], false,
                                     false, 0);
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

} // namespace

BENCHMARK(BM_LayoutPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveDrawing)->Unit(benchmark::kMillisecond)->Iterations(1);
