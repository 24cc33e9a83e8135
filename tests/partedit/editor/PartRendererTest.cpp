/*
 * Checks how CPartRenderer draws a part in the editor's modes, both through the display list it
 * records and through the pixels of the painted picture. Render builds the mode's pens from the
 * settings, paints one frame into the fixture's picture and returns the list, which StrokesOf,
 * FirstElement and Count then search. The fixture gives each test a fresh setup, part and picture,
 * so a test may change flags, feeds or colours before it renders. Within a test the picture is
 * shared and repainted by each Render, so pixel checks must come before the next call.
 */
#include "partedit/editor/PartRenderer.h"

#include "EditorFixtures.h"
#include "platform/Transform2D.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/ModePens.h"
#include "platform/draw/DrawSurface.h"
#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include <algorithm>
#include <map>

using namespace tarnex::partedit;
using editor_test::EditorSetup;
using editor_test::Picture;
using tarnex::draw::CPen;
using tarnex::draw::PenStyle;
using tarnex::draw::Rgb;

namespace {

constexpr uint32_t kBlack = 0, kWhite = Rgb(255, 255, 255), kRed = Rgb(255, 0, 0), kGreen = Rgb(0, 255, 0),
                   kBlue = Rgb(0, 0, 255), kCyan = Rgb(0, 255, 255), kGrey = Rgb(192, 192, 192);

// Draws the part in the mode into the picture (background first, as the view paints it) and
// returns what the renderer recorded.
CDisplayList Render(Picture& picture, const CPart& part, int mode, const EditorSetup& setup,
                    CRenderOptions options = {}, double scale = Picture::kScale, double originX = Picture::kOrigin,
                    double originY = Picture::kOrigin)
{
    // The pens are built anew on each call, so a colour changed in the settings counts from the
    // next Render on.
    const CModePens pens = BuildModePens(mode, setup.settings, 0, kWhite);
    const uint32_t back = pens.BackColour;
    // The packed colour holds red in its lowest byte, green in the next and blue in the third; a
    // background of 0xFF0000 therefore fills the picture with blue.
    picture.image.fill(QColor(int(back & 0xFF), int(back >> 8 & 0xFF), int(back >> 16 & 0xFF)));
    QPainter painter(&picture.image);
    // Lives outside the block because the renderer writes into it through a pointer; the block
    // ends renderer and surface before the painter they draw with.
    CDisplayList list;
    {
        tarnex::draw::CDrawSurface dc(painter);
        dc.SetMapping(1.0, 0, Picture::kSize - 1, true);
        CTransform2D t;
        // The origin is given in pixels but handed over in part units, hence the division: at 640
        // pixels per unit an origin of -540 becomes -0.84375.
        t.Set(scale, originX / scale, originY / scale, 0, 0);
        dc.SetTransform(t);
        CPartRenderer renderer(pens, setup.Services(), options);
        // Must come before Draw, or the list returned below would stay empty.
        renderer.SetDisplayList(&list);
        renderer.Draw(dc, part);
    }
    return list;
}

// Copies the matching strokes in the order they were drawn, lead-in included, so index 0 is the
// lead-in where the path has one. Features count from 1, and the outline is feature 0. The copies
// stay valid when the list is assigned again.
std::vector<CDrawnStroke> StrokesOf(const CDisplayList& list, DrawnPath path, int feature)
{
    std::vector<CDrawnStroke> out;
    for (const CDrawnStroke& s : list.Strokes)
        if (s.Path == path && s.Feature == feature)
            out.push_back(s);
    return out;
}

// Skips lead-ins and other kinds of stroke and returns the first true path element, or null if the
// path was not drawn. The pointer leads into the list's own strokes, so the list must outlive it
// and must not be assigned again while it is in use.
const CDrawnStroke* FirstElement(const CDisplayList& list, DrawnPath path, int feature)
{
    for (const CDrawnStroke& s : list.Strokes)
        if (s.Path == path && s.Feature == feature && s.Kind == StrokeKind::Element)
            return &s;
    return nullptr;
}

int Count(const CDisplayList& list, StrokeKind kind)
{
    return int(std::count_if(list.Strokes.begin(), list.Strokes.end(),
                             [kind](const CDrawnStroke& s) { return s.Kind == kind; }));
}

// Writes the picture as a PNG under the screenshot directory, creating the directory first. The
// results of mkpath and save are not looked at, so a failed write does not fail a test; the checks
// read the picture in memory.
void SaveShot(const Picture& picture, const char* name)
{
    const QString dir = QStringLiteral(TARNEX_SCREENSHOT_DIR "/partedit");
    QDir().mkpath(dir);
    picture.image.save(dir + QStringLiteral("/") + QString::fromUtf8(name) + QStringLiteral(".png"));
}

// The order of the members matters: the part is built from the setup's services, so the setup is
// declared first and destroyed after it. GoogleTest constructs the members before it calls SetUp,
// so the application exists when a test paints, but not yet when the members are built.
class PartRendererTest : public ::testing::Test {
protected:
    void SetUp() override { tarnex::test::EnsureGuiApplication(); }
    EditorSetup setup;
    std::unique_ptr<CPart> part = editor_test::SamplePart(setup.Services());
    Picture picture;
};

} // namespace

TEST(MarkerSide, GrowsWithTheZoomFromEightToTwentyTwo)
{
    // Zooms 0.1 and 1 both give 8, so zooming out does not shrink a marker below that. Between the
    // ends one side serves a span of zooms: 2.3 and 4 share 9.
    const std::pair<double, int> cases[] = {{0.1, 8}, {1, 8}, {2.3, 9}, {4, 9}, {6.9, 10}, {64, 22}};
    for (const auto& [zoom, side] : cases)
        EXPECT_EQ(MarkerSide(zoom), side) << "zoom " << zoom;
}

TEST(ProcessPen, TakesTheNumberModuloTwelveExceptOnTheMachineWithTwentyFourProcesses)
{
    struct Case {
        int number, machineType, pen;
    };
    // On type 5 the number wraps: 17 % 12 is 5 and 23 % 12 is 11. On type 3 it is kept up to 23
    // and then limited, not wrapped, so 40 gives 23.
    const Case cases[] = {
        {0, 5, 0},   {11, 5, 11}, {12, 5, 0},  {17, 5, 5},  {23, 5, 11},
        {12, 3, 12}, {17, 3, 17}, {22, 3, 22}, {23, 3, 23}, {40, 3, 23},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcessPen(c.number, c.machineType), c.pen) << c.number << " on type " << c.machineType;
}

TEST_F(PartRendererTest, EachModeDrawsWithItsOwnPens)
{
    // Colours of the settings' items made distinct, so a pen taken from the wrong item shows.
    auto item = [this](const char* name) -> CColorData* {
        // Returns the settings' own item, so writing to it changes what BuildModePens reads. Each
        // name asked for below must match an item, as the pointer is used at once.
        for (CColorData* c : setup.settings.ColorItems)
            if (c->Name == CString(name))
                return c;
        return nullptr;
    };
    item("Part - General")->Foreground = Rgb(1, 2, 3);
    item("Part - Leadin")->Foreground = Rgb(4, 5, 6);
    item("Part - Sequence")->Foreground = Rgb(7, 8, 9);
    item("Part - Exact Stop")->Foreground = Rgb(10, 11, 12);
    item("Part - Corner Radius")->Foreground = Rgb(13, 14, 15);
    item("Part - Pierce")->Foreground = Rgb(16, 17, 18);
    item("Part - Corner Blend")->Foreground = Rgb(19, 20, 21);
    item("Part - Text Etch")->Foreground = Rgb(22, 23, 24);
    item("Hole Align Dialog")->Foreground = Rgb(25, 26, 27);

    struct Case {
        int mode;
        DrawnPath path;
        int feature;
        uint32_t colour;
        PenStyle style;
    };
    // The item behind a mode does not always bear its name: corner loops use the corner radius
    // item, dwell the corner blend item, start of cut the pierce item and vision the hole align
    // item. General and setup notes share one item, while the exterior cut in the sequence mode
    // has a fixed red that none of the changed items supplies.
    const Case cases[] = {
        {kModeGeneral, DrawnPath::Outline, 0, Rgb(1, 2, 3), PenStyle::Solid},
        {kModeSetupNotes, DrawnPath::Feature, 1, Rgb(1, 2, 3), PenStyle::Solid},
        {kModeLeadIn, DrawnPath::Feature, 1, Rgb(4, 5, 6), PenStyle::Solid},
        {kModeSequence, DrawnPath::Feature, 1, Rgb(7, 8, 9), PenStyle::Solid},
        {kModeSequence, DrawnPath::Outline, 0, kRed, PenStyle::Solid}, // exterior cut
        {kModeExactStop, DrawnPath::Feature, 3, Rgb(10, 11, 12), PenStyle::Solid},
        {kModeCornerRadius, DrawnPath::Feature, 1, Rgb(13, 14, 15), PenStyle::Solid},
        {kModeCornerLoop, DrawnPath::Outline, 0, Rgb(13, 14, 15), PenStyle::Solid},
        {kModeStartOfCut, DrawnPath::Feature, 1, Rgb(16, 17, 18), PenStyle::Solid},
        {kModeDwell, DrawnPath::Feature, 1, Rgb(19, 20, 21), PenStyle::Solid},
        {kModeText, DrawnPath::Feature, 1, Rgb(22, 23, 24), PenStyle::Solid},
        {kModeVision, DrawnPath::Feature, 1, Rgb(25, 26, 27), PenStyle::Solid},
        // A centre pierce is dotted in the preprocessed colour in every mode.
        {kModeGeneral, DrawnPath::Feature, 2, kGrey, PenStyle::Dot},
        {kModeSequence, DrawnPath::Feature, 2, kGrey, PenStyle::Dot},
    };
    for (const Case& c : cases) {
        const CDisplayList list = Render(picture, *part, c.mode, setup);
        const CDrawnStroke* s = FirstElement(list, c.path, c.feature);
        // Stops the test when the path was not drawn at all, before the pointer is read.
        ASSERT_NE(s, nullptr) << "mode " << c.mode << " feature " << c.feature;
        EXPECT_EQ(s->Pen.Colour, c.colour) << "mode " << c.mode << " feature " << c.feature;
        EXPECT_EQ(s->Pen.Style, c.style) << "mode " << c.mode << " feature " << c.feature;
    }
}

TEST_F(PartRendererTest, ProcessModeTakesThePenOfEachProcessAndOfEachElementWithItsOwn)
{
    // GetNext returns the feature at the position and moves on, so the first call yields the hole
    // and the call further down the second feature.
    POSITION pos = part->Features.GetHeadPosition();
    CPartFeature* hole = part->Features.GetNext(pos);
    // The pens repeat after twelve here: 14 % 12 is 2.
    hole->Type = 14; // slot 2 on this machine
    POSITION e = hole->VectorList.GetHeadPosition();
    // Steps over the first side, so the element changed is the second one. With the lead-in in
    // front it becomes stroke 2 in the list below.
    hole->VectorList.GetNext(e);
    CVector* own = hole->VectorList.GetAt(e);
    // The flag and the process number are set together: the number says which pen, the flag that
    // the element departs from its feature.
    own->Opts |= VectorFlag::ProcessChange;
    own->Process = 5;
    part->Features.GetNext(pos)->Type = 0;

    CDisplayList list = Render(picture, *part, kModeProcess, setup);
    std::vector<CDrawnStroke> strokes = StrokesOf(list, DrawnPath::Feature, 1);
    ASSERT_EQ(strokes.size(), 5u); // lead-in and four sides
    EXPECT_EQ(strokes[0].Role, ModePen(2));
    EXPECT_EQ(strokes[1].Role, ModePen(2));
    EXPECT_EQ(strokes[2].Role, ModePen(5)) << "an element with its own process";
    EXPECT_EQ(strokes[2].Pen.Colour, Rgb(0, 0, 255)) << "Process Type 6";
    // The element's own process holds for that element alone; the next side is back on the
    // feature's pen.
    EXPECT_EQ(strokes[3].Role, ModePen(2));

    // On the machine with 24 processes the number is taken as it is: 14 is the dotted pen of
    // slot 2, and anything above 22 the last pen.
    EditorSetup older(3);
    auto olderPart = editor_test::SamplePart(older.Services());
    olderPart->Features.GetHead()->Type = 14;
    olderPart->Outline->Type = 30;
    // The 3 goes into the options as well as into the setup, because the renderer gets its options
    // separately from the services.
    list = Render(picture, *olderPart, kModeProcess, older, CRenderOptions{.MachineType = 3});
    const CDrawnStroke* holeStroke = FirstElement(list, DrawnPath::Feature, 1);
    ASSERT_NE(holeStroke, nullptr);
    EXPECT_EQ(holeStroke->Role, ModePen(14));
    EXPECT_EQ(holeStroke->Pen.Style, PenStyle::Dot);
    EXPECT_EQ(holeStroke->Pen.Colour, Rgb(128, 0, 0)) << "Process Type 3 is the colour of slot 2";
    // Type 30 lies beyond the last pen and is held at 23; taken modulo 12 it would have given pen
    // 6.
    EXPECT_EQ(FirstElement(list, DrawnPath::Outline, 0)->Role, ModePen(23));
}

TEST_F(PartRendererTest, ElementPensMarkRadiiLoopsTolerancesPrecutEdgesAndFeedrates)
{
    CPartFeature& o = *part->Outline;
    // The pointers are taken before the arcs go in, so v[0] and v[1] keep meaning the first two
    // sides.
    std::vector<CVector*> v = editor_test::Items(o.VectorList);
    // An arc standing for a corner: replaces the third side's corner.
    v[0]->Opts |= VectorFlag::PrecutEdge;
    v[1]->F = 200;
    auto arc = editor_test::Arc(kCounterClockwiseArc, 4, 4, 3.5f, 3.5f);
    // Both corner flags sit on one arc, so the same element serves the radius and the loop cases.
    // Flags and tolerance are set before the arc is moved into the list, since the local pointer
    // is empty afterwards.
    arc->Opts |= VectorFlag::CornerRadius | VectorFlag::CornerLoop;
    arc->ArcTol = 0.002f;
    // Inserting after index 1 makes this arc element 2, and the plain arc then goes in after it as
    // element 3. The two remaining sides move to 4 and 5.
    o.VectorList.InsertAfter(o.VectorList.FindIndex(1), std::move(arc));
    auto plainArc = editor_test::Arc(kCounterClockwiseArc, 4, 4, 3.5f, 3.5f);
    o.VectorList.InsertAfter(o.VectorList.FindIndex(2), std::move(plainArc));
    // A negative feedrate is a percentage, here 50% of the process feed.
    o.Feedrate = -50;

    struct Case {
        int mode;
        int element;
        PenRole role;
    };
    // The arc tolerance mode has three outcomes: a straight side takes pen 0, an arc without its
    // own tolerance pen 1 and an arc with one pen 2.
    const Case cases[] = {
        {kModeCornerRadius, 2, ModePen(1)},
        {kModeCornerRadius, 3, ModePen(0)},
        {kModeCornerRadius, 0, ModePen(0)},
        {kModeCornerLoop, 2, ModePen(1)},
        {kModeCornerLoop, 3, ModePen(0)},
        {kModeArcTolerance, 0, ModePen(0)},
        {kModeArcTolerance, 2, ModePen(2)},
        {kModeArcTolerance, 3, ModePen(1)},
        {kModePrecutEdge, 0, ModePen(1)},
        {kModePrecutEdge, 1, ModePen(0)},
        // A feature with its own feedrate is drawn with pen 1; an element's own feed also takes
        // pen 1, and a feed of -100 (the process feed) keeps the feature's pen.
        {kModeFeedrate, 1, ModePen(1)},
        {kModeFeedrate, 0, ModePen(1)},
    };
    for (const Case& c : cases) {
        const CDisplayList list = Render(picture, *part, c.mode, setup);
        std::vector<CDrawnStroke> elements;
        // Lead-ins are left out so that an index in the table means the same as in the outline's
        // element list.
        for (const CDrawnStroke& s : StrokesOf(list, DrawnPath::Outline, 0))
            if (s.Kind == StrokeKind::Element)
                elements.push_back(s);
        ASSERT_GT(elements.size(), size_t(c.element));
        EXPECT_EQ(elements[size_t(c.element)].Role, c.role) << "mode " << c.mode << " element " << c.element;
    }
    // Without the feature's feedrate the process feed keeps pen 0.
    o.Feedrate = 0;
    const CDisplayList list = Render(picture, *part, kModeFeedrate, setup);
    // This list still holds the lead-in, so index 1 is the first side. The second side, with its
    // own feed of 200, would be index 2 and is not what is tested here.
    EXPECT_EQ(StrokesOf(list, DrawnPath::Outline, 0)[1].Role, ModePen(0)) << "element 0 after the lead-in";
}

TEST_F(PartRendererTest, TheSamplePartInSixModesShowsItsPensMarkersAndRapidsInThePicture)
{
    // Lead-ins and tabs: pierce marks at the lead points, rapids dashed in the head-up colour,
    // solid 2 px after the feature whose head is forced up.
    Render(picture, *part, kModeLeadIn, setup);
    SaveShot(picture, "render-mode-02");
    EXPECT_TRUE(picture.HasNear(2, 0, kBlack)) << "outline in the lead-in colour";
    // At 80 pixels per unit, 4.0 / 80 is four pixels, so the probe looks at the mark's arm above
    // the pierce point (1.5, 1.5) and not at its centre.
    EXPECT_TRUE(picture.HasNear(1.5, 1.5 + 4.0 / 80, kRed, 1)) << "the pierce mark of the hole";
    EXPECT_TRUE(picture.HasNear(-0.5, 4.0 / 80, kRed, 1)) << "the pierce mark of the outline";
    // The rapid leaves from where the third feature ends, (1, 2.75), and arrives at the outline's
    // pierce point (-0.5, 0).
    EXPECT_GT(picture.CountAlong(1, 2.75, -0.5, 0, kCyan), 100) << "forced head up: a solid rapid to the outline";
    // The dashed rapid from the hole to the centre pierce runs 160 pixels with gaps.
    const int dashed = picture.CountAlong(1, 1, 3, 3, kCyan);
    // The lower bound fails if the rapid is missing, the upper one if it is drawn without gaps.
    EXPECT_GT(dashed, 40);
    EXPECT_LT(dashed, 140);

    // Sequence: exterior red, interior black, numbers in the text colour at the centres.
    CDisplayList list = Render(picture, *part, kModeSequence, setup);
    SaveShot(picture, "render-mode-03");
    EXPECT_TRUE(picture.HasNear(2, 0, kRed));
    EXPECT_TRUE(picture.HasNear(1.5, 1, kBlack));
    EXPECT_TRUE(picture.HasNear(3.5, 3, kGrey, 1)) << "the dotted centre pierce";
    ASSERT_EQ(list.Texts.size(), 3u);
    EXPECT_EQ(list.Texts[0].Text, CString(u"1"));
    EXPECT_DOUBLE_EQ(list.Texts[0].X, 1.5);
    EXPECT_DOUBLE_EQ(list.Texts[0].Y, 1.5);
    EXPECT_EQ(list.Texts[0].Colour, kBlue);
    // The shape of the digit depends on the font, so no single pixel can be named. The search
    // covers 12 rows above the baseline to 2 below it, and 6 columns to each side, and stops at
    // the first pure blue pixel; blended edge pixels do not count.
    bool blueText = false;
    for (int y = -12; y <= 2 && !blueText; ++y)
        for (int x = -6; x <= 6 && !blueText; ++x)
            blueText = picture.image.pixelColor(picture.Pixel(1.5, 1.5) + QPoint(x, y)) == QColor(0, 0, 255);
    EXPECT_TRUE(blueText) << "the number 1 above its baseline at the hole's centre";

    // Exact stops: a red marker at (2, 1) outlined in the item's colour.
    list = Render(picture, *part, kModeExactStop, setup);
    SaveShot(picture, "render-mode-05");
    ASSERT_EQ(list.Markers.size(), 1u);
    EXPECT_EQ(list.Markers[0].X, 2);
    EXPECT_EQ(list.Markers[0].Y, 1);
    // The last argument is the permitted distance in pixels; 0 demands the colour on the point
    // itself.
    EXPECT_TRUE(picture.HasNear(2, 1, kRed, 0));
    // Four pixels each way is half of 8, the smallest side MarkerSide gives, so the probe lands on
    // the marker's corner; one pixel of play allows for rounding.
    EXPECT_TRUE(picture.HasNear(2 + 4.0 / 80, 1 + 4.0 / 80, kBlack, 1)) << "the marker's outline";

    // M67: at the hole's start (after its lead-in) and at the element that carries one.
    list = Render(picture, *part, kModeOptionalGas, setup);
    SaveShot(picture, "render-mode-08");
    ASSERT_EQ(list.Markers.size(), 2u);
    // (2, 2) is the corner of the element with the code and (1, 1) the hole's start, where its
    // lead-in from (1.5, 1.5) ends.
    EXPECT_TRUE(picture.HasNear(2, 2, kRed, 0));
    EXPECT_TRUE(picture.HasNear(1, 1, kRed, 0));
    EXPECT_FALSE(picture.HasNear(1.5, 1.5, kRed, 2)) << "no marker at the pierce point";

    // Ramps: the start marker at the feature's start, the stop marker at the outline's end.
    list = Render(picture, *part, kModeRampedStart, setup);
    SaveShot(picture, "render-mode-10");
    ASSERT_EQ(list.Markers.size(), 2u);
    // Red stands for a ramped start and green for a ramped stop; the two markers belong to
    // different features, so neither is split.
    EXPECT_TRUE(picture.HasNear(1, 2.75, kRed, 0));
    EXPECT_TRUE(picture.HasNear(0, 0, kGreen, 0));

    // Centre pierce: one red marker at the centre of the feature.
    list = Render(picture, *part, kModeCenterPierce, setup);
    SaveShot(picture, "render-mode-22");
    ASSERT_EQ(list.Markers.size(), 1u);
    EXPECT_TRUE(picture.HasNear(3, 3, kRed, 0));
    EXPECT_TRUE(picture.HasNear(2, 0, kBlack)) << "the outline in the general colour";
    EXPECT_FALSE(picture.HasNear(2, 0, kRed)) << "no exterior colour outside the sequence mode";
}

TEST_F(PartRendererTest, RapidsFollowThePreviousFeaturesHeadStates)
{
    std::vector<CPartFeature*> f = editor_test::Items(part->Features);
    // The states are set on the feature that a rapid leaves, not on the one it enters: f[0]
    // decides rapids[0] and f[1] decides rapids[1]. The third feature keeps the forced head up it
    // has in the sample part, which gives rapids[2].
    f[0]->Opt |= FeatureFlag::RapidClear;
    f[1]->Opt |= kForcedHeadDown;
    const CDisplayList list = Render(picture, *part, kModeSequence, setup);
    std::vector<CDrawnStroke> rapids;
    for (const CDrawnStroke& s : list.Strokes)
        if (s.Kind == StrokeKind::Rapid)
            rapids.push_back(s);
    // Four paths give three rapids, since nothing comes before the first feature.
    ASSERT_EQ(rapids.size(), 3u) << "into features 2 and 3 and into the outline";
    EXPECT_EQ(rapids[0].Role, PenRole::RapidHeadDownDashed);
    EXPECT_EQ(rapids[0].Pen.Style, PenStyle::Dash);
    EXPECT_EQ(rapids[0].Pen.Colour, kBlue);
    EXPECT_EQ(rapids[1].Role, PenRole::RapidHeadDownSolid);
    EXPECT_EQ(rapids[1].Pen.Width, 2);
    EXPECT_EQ(rapids[2].Role, PenRole::RapidHeadUpSolid);
    EXPECT_EQ(rapids[2].Pen.Colour, kCyan);
    // No rapids outside modes 2 and 3.
    EXPECT_EQ(Count(Render(picture, *part, kModeGeneral, setup), StrokeKind::Rapid), 0);
}

TEST_F(PartRendererTest, SplitMarkersJoinARampedStartAndEndOnAClosedPath)
{
    // The sample outline already has a ramped stop. As it is closed, its start and its end are
    // both at (0, 0), and the two markers would cover each other.
    part->Outline->Opt |= FeatureFlag::RampedStart;
    CDisplayList list = Render(picture, *part, kModeRampedStart, setup);
    const CDrawnMarker* split = nullptr;
    for (const CDrawnMarker& m : list.Markers)
        if (m.Split)
            split = &m;
    // The pointer leads into the list, so everything about the split marker is checked before the
    // list is assigned again below.
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->Fill, kRed);
    EXPECT_EQ(split->RightFill, kGreen);
    const QPoint c = picture.Pixel(0, 0);
    // Two pixels to either side stay within even the smallest marker, which reaches four from its
    // centre, and clear of the dividing line.
    EXPECT_EQ(picture.image.pixelColor(c + QPoint(-2, 0)), QColor(255, 0, 0)) << "left half: start";
    EXPECT_EQ(picture.image.pixelColor(c + QPoint(2, 0)), QColor(0, 255, 0)) << "right half: stop";

    // On an open path a ramped start and end keep their own markers.
    part->Outline->Open = 1;
    list = Render(picture, *part, kModeRampedStart, setup);
    int splits = 0;
    for (const CDrawnMarker& m : list.Markers)
        splits += m.Split;
    EXPECT_EQ(splits, 0);
}

TEST_F(PartRendererTest, AnExcludedOutlineGetsNeitherRapidLeadMarkMarkersNorDrawing)
{
    part->Outline->Opt |= FeatureFlag::Excluded;
    for (int mode : {kModeLeadIn, kModeSequence, kModeRampedStart}) {
        const CDisplayList list = Render(picture, *part, mode, setup);
        EXPECT_TRUE(StrokesOf(list, DrawnPath::Outline, 0).empty()) << "mode " << mode;
        // Looks through the rapids of the whole list by feature number, whatever path they were
        // recorded under.
        for (const CDrawnStroke& s : list.Strokes)
            EXPECT_FALSE(s.Kind == StrokeKind::Rapid && s.Feature == 0) << "mode " << mode;
        for (const CDrawnMark& m : list.Marks)
            EXPECT_NE(m.Feature, 0) << "mode " << mode;
        for (const CDrawnMarker& m : list.Markers)
            EXPECT_NE(m.Feature, 0) << "mode " << mode;
    }
    // Each Render repaints the picture, so this looks at the last mode of the loop, the ramped
    // start.
    EXPECT_FALSE(picture.HasNear(2, 0, kBlack, 2));
}

TEST_F(PartRendererTest, CullingSkipsWhatIsOutOfSightButCountsItAll)
{
    const CDisplayList whole = Render(picture, *part, kModeSequence, setup);
    // The rapid into each feature, the lead-in and path elements; the centre pierce cuts none.
    EXPECT_EQ(whole.Counter, 1 + 4 + 1 + 0 + 1 + 4 + 1 + 1 + 4);

    // Zoomed eight times onto the hole's lower left corner: only the hole and the outline's
    // left and bottom sides are in sight.
    const CDisplayList zoomed = Render(picture, *part, kModeSequence, setup, {}, Picture::kScale * 8, -540, -540);
    // Culled strokes still count, so the number of steps does not depend on the zoom.
    EXPECT_EQ(zoomed.Counter, whole.Counter);
    EXPECT_FALSE(StrokesOf(zoomed, DrawnPath::Feature, 1).empty());
    EXPECT_TRUE(StrokesOf(zoomed, DrawnPath::Feature, 3).empty()) << "out of sight";
    EXPECT_LT(zoomed.Strokes.size(), whole.Strokes.size());
    EXPECT_EQ(zoomed.Texts.size(), 1u) << "only the visible feature is numbered";
}

TEST_F(PartRendererTest, TheAnimationDrawsTheFirstStepsAndNoNumbers)
{
    struct Case {
        int steps;
        size_t strokes;
    };
    // Steps: hole lead-in and 4 sides (5), the rapid to the centre pierce (6), the rapid to the
    // third feature (7), its 4 sides (11), the rapid to the outline (12), its lead-in (13).
    const Case cases[] = {{0, 0}, {1, 1}, {5, 5}, {6, 6}, {7, 7}, {11, 11}, {13, 13}, {100, 17}};
    for (const Case& c : cases) {
        const CDisplayList list =
            Render(picture, *part, kModeSequence, setup, CRenderOptions{.Animating = true, .AnimationSteps = c.steps});
        size_t cut = 0;
        for (const CDrawnStroke& s : list.Strokes)
            cut += s.Kind == StrokeKind::LeadIn || s.Kind == StrokeKind::Element || s.Kind == StrokeKind::Rapid;
        // The centre pierce's dotted contour shows once the animation has passed it.
        size_t centre = 0;
        for (const CDrawnStroke& s : StrokesOf(list, DrawnPath::Feature, 2))
            centre += s.Kind == StrokeKind::Element;
        // The contour's elements are part of both sums, so the difference cannot drop below zero;
        // what is left are the strokes that count as steps.
        EXPECT_EQ(cut - centre, c.strokes) << c.steps << " steps";
        // The numbers stay away even at 100 steps, when the whole part is drawn: animating
        // suppresses them, not the progress.
        EXPECT_TRUE(list.Texts.empty()) << c.steps << " steps";
    }
}

TEST_F(PartRendererTest, ModeTwoMarksPiercesAndMicroWeldsOnTabs)
{
    CPartFeature& o = *part->Outline;
    CVector* side = o.VectorList.GetHead();
    // The flag goes with the data object that holds the weld's position, and the mark is expected
    // at that position, (2, 0), halfway along the bottom side.
    side->Opts |= VectorFlag::MicroWeld;
    side->MicroWeld = std::make_unique<CMicroWeldData>();
    side->MicroWeld->WeldStartX = 2;
    side->MicroWeld->WeldStartY = 0;
    const CDisplayList list = Render(picture, *part, kModeLeadIn, setup);
    int leads = 0, welds = 0;
    for (const CDrawnMark& m : list.Marks) {
        leads += m.Kind == MarkKind::LeadPoint;
        welds += m.Kind == MarkKind::MicroWeld;
    }
    // Paths without a lead-in get the mark too, such as the centre pierce and the third feature.
    EXPECT_EQ(leads, 4) << "three features and the outline";
    EXPECT_EQ(welds, 1);
    EXPECT_TRUE(picture.HasNear(2, 0, kBlue, 1));
    // The other modes show no such marks.
    EXPECT_TRUE(Render(picture, *part, kModeSequence, setup).Marks.empty());
}

TEST_F(PartRendererTest, PreprocessedAndIgnoredPathsTakeTheirOwnPensAndAreNotCounted)
{
    auto pre = editor_test::Rect(setup.Services(), 0.25f, 3.25f, 0.75f, 3.75f);
    // Set before the move, because the local pointer is empty once the list has the rectangle. In
    // the sequence mode the flag makes no difference; in the vision mode it selects pen 3.
    pre->Opt |= FeatureFlag::LocationHole2;
    part->PreProcessed.AddTail(std::move(pre));
    part->Ignore.AddTail(editor_test::Rect(setup.Services(), 3.25f, 0.25f, 3.75f, 0.75f));
    CDisplayList list = Render(picture, *part, kModeSequence, setup);
    EXPECT_EQ(FirstElement(list, DrawnPath::Preprocessed, 1)->Role, PenRole::Preprocessed);
    EXPECT_EQ(FirstElement(list, DrawnPath::Ignored, 1)->Pen.Colour, Rgb(255, 128, 255));
    // Still 17, the count of the sample part without the two added rectangles.
    EXPECT_EQ(list.Counter, 1 + 4 + 1 + 0 + 1 + 4 + 1 + 1 + 4);
    // The vision mode tells its two location features apart.
    list = Render(picture, *part, kModeVision, setup);
    EXPECT_EQ(FirstElement(list, DrawnPath::Preprocessed, 1)->Role, ModePen(3));
    EXPECT_EQ(FirstElement(list, DrawnPath::Preprocessed, 1)->Pen.Width, 2);
}

TEST_F(PartRendererTest, OffsetPathsAreRedInTheOffsetModeAndTheirFeatureDotted)
{
    CPartFeature* hole = part->Features.GetHead();
    // The hole spans 1 to 2 on both axes, so this rectangle lies 0.1 outside it on every side,
    // matching the Offset set below.
    auto offset = editor_test::Rect(setup.Services(), 0.9f, 0.9f, 2.1f, 2.1f);
    hole->OffsetFeatures.AddTail(std::move(offset));
    hole->Offset = 0.1f;
    const CDisplayList list = Render(picture, *part, kModeOffset, setup);
    EXPECT_EQ(FirstElement(list, DrawnPath::Feature, 1)->Role, PenRole::Preprocessed);
    const CDrawnStroke* red = FirstElement(list, DrawnPath::Offset, 1);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->Pen.Colour, kRed);
    // Probes the middle of the offset path's bottom side, 0.1 x 80 = 8 pixels below the hole's
    // own.
    EXPECT_TRUE(picture.HasNear(1.5, 0.9, kRed));
}

TEST_F(PartRendererTest, TheGrainArrowShowsInTheGeneralModeOnly)
{
    // A grain of 0 has a direction to show and 2 has none, so the arrow needs both the value and
    // the general mode.
    part->Grain = 0;
    EXPECT_FALSE(StrokesOf(Render(picture, *part, kModeGeneral, setup), DrawnPath::GrainArrow, 0).empty());
    EXPECT_TRUE(StrokesOf(Render(picture, *part, kModeSequence, setup), DrawnPath::GrainArrow, 0).empty());
    part->Grain = 2;
    EXPECT_TRUE(StrokesOf(Render(picture, *part, kModeGeneral, setup), DrawnPath::GrainArrow, 0).empty());
}
