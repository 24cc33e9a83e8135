#include "cad/CadPaneModel.h"
#include "cad/CadSelection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnex::cad;

namespace {

// A drawing small enough to reason about: on layer 0 a square from (0, 0) to (10, 10), a short
// line inside it and a line crossing its right edge; a circle on layer HIDE; a title text of two
// entries (the second without strokes, as a multi-line text gives them) and a lone text.
class SelectionDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        CLayerItem* zero = drawing.FindOrAddLayer(CString(u"0"));
        hidden = drawing.FindOrAddLayer(CString(u"HIDE"));
        Line(zero, 0, 0, 10, 0);
        Line(zero, 10, 0, 10, 10);
        Line(zero, 10, 10, 0, 10);
        Line(zero, 0, 10, 0, 0);
        inner = Line(zero, 2, 2, 4, 2);
        crossing = Line(zero, 8, 5, 14, 5);
        circle = drawing.AddEntity(hidden);
        circle->SetCircle(1, 5, 5);
        hidden->Flag = 0;
        title = Text(zero, 20, 0, 30, 2, true);
        titleMore = Text(zero, 20, -3, 30, -1, false);
        lone = Text(zero, 40, 0, 44, 2, true);
        drawing.ComputeExtents();
    }
    CEntityData* Line(CLayerItem* layer, double x1, double y1, double x2, double y2)
    {
        CEntityData* e = drawing.AddEntity(layer);
        e->SetLine(x1, y1, x2, y2);
        return e;
    }
    CTextEntity* Text(CLayerItem* layer, double x0, double y0, double x1, double y1, bool strokes)
    {
        auto t = std::make_unique<CTextEntity>();
        t->Layer = layer;
        t->Data.MinX = x0, t->Data.MinY = y0, t->Data.MaxX = x1, t->Data.MaxY = y1;
        if (strokes) {
            auto stroke = std::make_unique<CPolyline>();
            auto segment = std::make_unique<CEntityData>();
            segment->SetLine(x0, y0, x1, y1);
            stroke->Segments.AddTail(std::move(segment));
            t->Strokes.AddTail(std::move(stroke));
        }
        CTextEntity* made = t.get();
        drawing.Texts.AddTail(std::move(t));
        return made;
    }
    // The selected flags of the entities, in drawing order, as a text of 0 and 1.
    std::string Flags() const
    {
        std::string s;
        for (const CEntityData* e : drawing.Entities)
            s += e->Selected ? '1' : '0';
        s += '|';
        for (const CTextEntity* t : drawing.Texts)
            s += t->Selected ? '1' : '0';
        return s;
    }

    CCadFile drawing;
    CLayerItem* hidden = nullptr;
    CEntityData *inner = nullptr, *crossing = nullptr, *circle = nullptr;
    CTextEntity *title = nullptr, *titleMore = nullptr, *lone = nullptr;
};

TEST(CadSelectionDrag, ADragNeedsFivePixelsBothWays)
{
    struct Case {
        int dx, dy;
        bool drag;
    } cases[] = {{5, 5, true}, {-5, 7, true}, {4, 40, false}, {40, 4, false}, {-4, -4, false}, {0, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CCadSelection::IsDrag(c.dx, c.dy), c.drag) << c.dx << "," << c.dy;
}

TEST_F(SelectionDrawing, AWindowDeselectsWhatLiesWhollyInsideAndNothingThatCrossesIt)
{
    CCadSelection selection(drawing);
    // Around the inner line and the title's first entry, through the crossing line and the square.
    const CDrawingBox changed = selection.Window(1, 1, 12, 6, CCadSelection::kWindowDeselect);
    EXPECT_EQ(Flags(), "1111011|111");
    EXPECT_FALSE(changed.IsEmpty());
    // A window around the title deselects it with the entry without strokes that belongs to it.
    selection.Window(19, -4, 31, 3, CCadSelection::kWindowDeselect);
    EXPECT_EQ(Flags(), "1111011|001");
    // A window select takes them back; the boundary itself is not inside (strictly).
    selection.Window(2, 2, 4, 2.5, CCadSelection::kWindowSelect);
    EXPECT_EQ(Flags(), "1111011|001") << "an entity touching the window's edge is not inside";
    selection.Window(-1, -1, 50, 11, CCadSelection::kWindowSelect);
    EXPECT_EQ(Flags(), "1111111|111");
}

TEST_F(SelectionDrawing, AClickFlipsTheNearerEntityOrTheWholeTextUnderIt)
{
    CCadSelection selection(drawing);
    // 0.4 from the inner line, 2.4 from the square's bottom edge: only the inner line flips.
    EXPECT_FALSE(selection.Click(3, 2.4, 3).IsEmpty());
    EXPECT_EQ(Flags(), "1111011|111");
    // Out of reach of everything: nothing flips.
    EXPECT_TRUE(selection.Click(60, 60, 1).IsEmpty());
    EXPECT_EQ(Flags(), "1111011|111");
    // Empty space inside the second entry of the title (it has no strokes) flips the title.
    EXPECT_FALSE(selection.Click(25, -2, 0.1).IsEmpty());
    EXPECT_EQ(Flags(), "1111011|001");
    selection.Click(25, 1, 0.1);
    EXPECT_EQ(Flags(), "1111011|111");
    // An arc is hit on its circle, not at its centre.
    hidden->Flag = 1;
    EXPECT_TRUE(selection.Click(5, 5, 0.5).IsEmpty());
    EXPECT_EQ(circle->Selected, 1) << "the circle's centre is 1 from its curve";
    selection.Click(6.05, 5, 0.5);
    EXPECT_EQ(circle->Selected, 0);
}

TEST_F(SelectionDrawing, SelectAllFirstDeselectsThenSelects)
{
    CCadSelection selection(drawing);
    int state = 1;
    ASSERT_TRUE(selection.SelectAll(state));
    EXPECT_EQ(state, 0);
    EXPECT_EQ(Flags(), "0000001|000") << "the switched-off layer keeps its circle as it was";
    ASSERT_TRUE(selection.SelectAll(state));
    EXPECT_EQ(Flags(), "1111111|111");
    CCadFile empty;
    CCadSelection none(empty);
    EXPECT_FALSE(none.SelectAll(state));
    EXPECT_EQ(state, 1);
}

TEST_F(SelectionDrawing, ASwitchedOffLayerIsOutOfWindowsClicksAndTheSelectionBox)
{
    CCadSelection selection(drawing);
    selection.Window(-1, -1, 11, 11, CCadSelection::kWindowDeselect);
    EXPECT_EQ(circle->Selected, 1);
    selection.Click(6, 5, 0.5);
    EXPECT_EQ(circle->Selected, 1);
    // Selected entities of shown layers only: the crossing line alone.
    const CDrawingBox box = selection.SelectedBox();
    EXPECT_DOUBLE_EQ(box.MinX, 8);
    EXPECT_DOUBLE_EQ(box.MaxX, 14);
    const CDrawingBox rest = selection.UnselectedBox();
    EXPECT_DOUBLE_EQ(rest.MinX, 0);
    EXPECT_DOUBLE_EQ(rest.MaxY, 10);
}

TEST(CadZoomToSelection, TheSelectionFillsTheClientWithinTheZoomLimits)
{
    CDrawingBox box;
    box.Add(0, 0);
    box.Add(10, 5);
    struct Case {
        double zoom, scale;
        int w, h;
        double expected;
    } cases[] = {
        {1, 50, 520, 520, 1.0},     // 500 units across at zoom 1 fill 500 of 520 less the margins
        {1, 25, 520, 520, 2.0},     // half as large: twice the zoom
        {2, 100, 1020, 270, 1.0},   // the height decides
        {1, 0.001, 520, 520, 64.0}, // held at the upper limit
        {1, 1e6, 520, 520, 0.1},    // and at the lower
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ZoomForSelection(c.zoom, c.scale, box, c.w, c.h), c.expected, 1e-9) << c.scale;
    EXPECT_EQ(ZoomForSelection(3, 10, CDrawingBox{}, 500, 500), 3) << "nothing selected keeps the zoom";
}

TEST(CadPane, LayerLinesThicknessAndText)
{
    CCadFile drawing;
    drawing.FindOrAddLayer(CString(u"CUT"));
    drawing.FindOrAddLayer(CString())->Flag = 0;
    CCadPaneModel pane(drawing);
    ASSERT_EQ(pane.LayerLines().size(), 2u);
    EXPECT_EQ(pane.LayerLines()[1].ToUtf8(), "<no name>");
    EXPECT_EQ(pane.LayerChecks(), (std::vector<bool>{true, false}));
    pane.SetLayerOn(1, true);
    EXPECT_EQ(drawing.Layers.GetTail()->Flag, 1);
    pane.Load();
    EXPECT_EQ(pane.ShowText, 0);
    EXPECT_FALSE(pane.DisplayTextEnabled());
    EXPECT_FALSE(pane.ConversionHasText());

    struct Case {
        int inch;
        double thickness;
        const char* inchText;
        const char* mmText;
    } cases[] = {{0, 1.5, "0.059 in.", "1.50 mm"},
                 {1, 0.25, "0.250 in.", "6.35 mm"},
                 {0, 0, nullptr, nullptr},
                 {1, 0.0005, nullptr, nullptr}};
    for (const Case& c : cases) {
        drawing.Inch = c.inch;
        drawing.Thickness = c.thickness;
        const auto inch = pane.ThicknessText(true), mm = pane.ThicknessText(false);
        if (!c.inchText) {
            EXPECT_FALSE(inch.has_value()) << c.thickness;
            EXPECT_FALSE(mm.has_value()) << c.thickness;
            continue;
        }
        ASSERT_TRUE(inch && mm) << c.thickness;
        EXPECT_EQ(inch->ToUtf8(), c.inchText);
        EXPECT_EQ(mm->ToUtf8(), c.mmText);
    }
}

} // namespace
