/*
 * Drives a graph view inside its frame with synthetic commands, mouse, wheel and key events, and
 * checks zooming, measuring, overlays, bitmap and PDF output, repaint regions and picture reuse. A
 * small plate view supplies known geometry and snap points, and records the regions it paints; a
 * denser subclass counts its draws, so a reused picture can be told from a new drawing. The
 * fixture builds document, view and frame, and the messages shown to the user end in a recorder.
 * Points pass from model inches through logical units to device pixels. Checks on painting depend
 * on order: pending events are processed and the record cleared before the action under test.
 */
#include "platform/ui/GraphView.h"

#include "platform/draw/DrawSurface.h"

#include "tests/platform/ui/TestApplication.h"
#include "tests/platform/ui/TestDocumentHost.h"
#include "tests/platform/ui/ViewPicture.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSize>
#include <QPaintEvent>
#include <QRegion>
#include <QPrinter>
#include <QStatusBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <utility>
#include <string>
#include <vector>

using namespace tarnex::ui;
using tarnex::ui::test::EnsureApplication;

namespace {

// A 10 by 5 inch plate whose corners snap (kind 1) within the tolerance.
class CPlateView : public CGraphView {
public:
    // CanMeasure reads this at each call, so a test can switch measuring off on a live view.
    bool measurable = true;
    explicit CPlateView(tarnex::CGraphDoc* doc) : CGraphView(doc) {}
    bool CanMeasure() const override { return measurable; }
    uint32_t GetBackColor() const override { return 0xFFFFFF; }
    // Works in model units: the pixel is mapped back to inches and compared with six points, x of
    // 0, 1 or 10 with y of 0 or 5. The points at x = 1 lie on the long edges and give a distance
    // of exactly one inch to measure. The first point within the tolerance wins, not the nearest,
    // and on a miss x and y are left as they were.
    int SnapPoint(QPoint device, int, double tolerance, double& x, double& y) override
    {
        double mx = 0, my = 0;
        ScreenToModel(device, mx, my);
        for (double cx : {0.0, 1.0, 10.0})
            for (double cy : {0.0, 5.0})
                if (std::hypot(mx - cx, my - cy) <= tolerance) {
                    x = cx;
                    y = cy;
                    return 1;
                }
        return 0;
    }
    // Where the view was repainted since the last look.
    QRegion painted;
    void paintEvent(QPaintEvent* event) override
    {
        // Regions add up over several paint events until a test assigns an empty region, so split
        // repaints are still judged as one.
        painted += event->region();
        CGraphView::paintEvent(event);
    }
    void OnDraw(tarnex::draw::CDrawSurface& surface) override
    {
        surface.SelectPen({tarnex::draw::PenStyle::Solid, 1, tarnex::draw::Rgb(0, 0, 255)});
        // The first corner is repeated at the end because a polyline does not close itself: four
        // sides need five points.
        const QPoint corners[] = {surface.ToLogical(0, 0), surface.ToLogical(10, 0), surface.ToLogical(10, 5),
                                  surface.ToLogical(0, 5), surface.ToLogical(0, 0)};
        surface.Polyline(corners, 5);
    }
};

// Shows a plate view in a frame over a 10 by 5 document. Document, host and recorder are members,
// so they are still alive when TearDown deletes the frame.
class GraphViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs the application object before the first widget is constructed.
        EnsureApplication();
        // The extents match the plate that OnDraw outlines, so zoom extents, the status text and
        // the snap points speak of the same rectangle.
        doc.MinX = 0;
        doc.MaxX = 10;
        doc.MinY = 0;
        doc.MaxY = 5;
        doc.Width = 10;
        doc.Height = 5;
        view = new CPlateView(&doc);
        frame = new CGraphFrm(doc, host, view);
        frame->resize(440, 360);
        frame->show();
        view->OnInitialUpdate();
        view->SetInteraction(&messages);
        view->SetMeasureColour(tarnex::draw::Rgb(255, 0, 0));
    }
    void TearDown() override { delete frame; }

    // Takes the same route as the drawing, model to logical to device, then rounds to the nearest
    // pixel. Tests that look at pixels therefore allow for a neighbour.
    QPoint DeviceOf(double x, double y) const { return view->ToDevice(view->Mapping().ToLogical(x, y)).toPoint(); }

    // Sends the event straight to the viewport; sendEvent returns after the handler has run, so a
    // test can check the state on the next line.
    void Mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Qt reports no causing button for a move, while the held buttons still include the left
        // one. A release names the left button but no longer counts it as held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), button, held, modifiers);
        QApplication::sendEvent(view->viewport(), &event);
    }

    // Must stay declared before the host, which is initialised with it: members are built in this
    // order and destroyed in reverse.
    tarnex::test::CMessageRecorder messages;
    tarnex::ui::test::CTestDocumentHost host{messages};
    tarnex::CGraphDoc doc;
    CPlateView* view = nullptr;
    CGraphFrm* frame = nullptr;
};

} // namespace

TEST_F(GraphViewTest, ZoomStaysWithinItsLimits)
{
    EXPECT_DOUBLE_EQ(view->Mapping().Zoom(), 1.0);
    // 500 / 10 is 50, which float holds exactly, so the narrowing does not disturb the comparison.
    EXPECT_DOUBLE_EQ(view->Mapping().BaseScale(), double(float(500.0 / 10)));
    // With a factor of 1.5 a step, ten steps from 1 give about 57.7 and the eleventh would give
    // 86.5, so twenty run well into the limit of 64.
    for (int i = 0; i < 20; ++i)
        view->OnCommand(kIdZoomIn);
    EXPECT_DOUBLE_EQ(view->Mapping().Zoom(), 64.0);
    const double top = view->Mapping().Scale();
    view->OnCommand(kIdZoomIn);
    EXPECT_DOUBLE_EQ(view->Mapping().Scale(), top) << "at 64 Zoom In does nothing";
    // From 64 down to 0.1 is a factor of 640, about sixteen steps of 1.5; thirty leave room to run
    // against the lower limit.
    for (int i = 0; i < 30; ++i)
        view->OnCommand(kIdZoomOut);
    EXPECT_DOUBLE_EQ(view->Mapping().Zoom(), 0.1);

    view->OnCommand(kIdZoomExtents);
    const double fitted = view->Mapping().Zoom();
    // The pixel delta is empty, so only the angle counts: 120 is one notch of an ordinary wheel,
    // and the negative sign means towards the user.
    QWheelEvent towardsUser(QPointF(50, 50), QPointF(view->viewport()->mapToGlobal(QPoint(50, 50))), QPoint(),
                            QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &towardsUser);
    EXPECT_NEAR(view->Mapping().Zoom(), fitted / 1.5, 1e-9) << "a wheel turned towards the user zooms out";
}

TEST_F(GraphViewTest, ZoomWindowZoomsByTheRectangleOrIgnoresAShortDrag)
{
    view->OnCommand(kIdZoomExtents);
    const double before = view->Mapping().Zoom();
    view->OnCommand(kIdZoomWindow);
    Mouse(QEvent::MouseButtonPress, QPoint(100, 100));
    // The drag is 40 pixels high but only 4 wide; one short side is enough to reject it.
    Mouse(QEvent::MouseMove, QPoint(104, 140));
    EXPECT_FALSE(view->BandDrawn()) << "under 5 pixels on one axis";
    // The release disarms the tool even though the zoom stays as it was, so the next attempt has
    // to send the command again.
    Mouse(QEvent::MouseButtonRelease, QPoint(104, 140));
    EXPECT_FALSE(view->ZoomWindowArmed());
    EXPECT_DOUBLE_EQ(view->Mapping().Zoom(), before);

    // A quarter of the client on both axes.
    const QSize client = view->viewport()->size();
    const QPoint a(100, 80), b(100 + client.width() / 4, 80 + client.height() / 4);
    double cx = 0, cy = 0;
    // Read before the zoom, because afterwards the same pixel stands for another model point.
    view->ScreenToModel((a + b) / 2, cx, cy);
    view->OnCommand(kIdZoomWindow);
    Mouse(QEvent::MouseButtonPress, a);
    Mouse(QEvent::MouseMove, b);
    EXPECT_TRUE(view->BandDrawn());
    Mouse(QEvent::MouseButtonRelease, b);
    EXPECT_FALSE(view->ZoomWindowArmed());
    // Integer division makes the rectangle slightly smaller than a quarter: a width of 403 gives
    // 100, a ratio of 4.03. The tolerance covers this.
    EXPECT_NEAR(view->Mapping().Zoom() / before, 4.0, 0.05);
    // The rectangle's centre is now at the centre of the client.
    double mx = 0, my = 0;
    view->ScreenToModel(QPoint(client.width() / 2, client.height() / 2), mx, my);
    EXPECT_NEAR(mx, cx, 0.05);
    EXPECT_NEAR(my, cy, 0.05);

    view->OnCommand(kIdZoomWindow);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Keys go to the view itself, while the mouse events go to its viewport.
    QApplication::sendEvent(view, &escape);
    EXPECT_FALSE(view->ZoomWindowArmed());
}

TEST_F(GraphViewTest, MeasuringSnapsToPointsUnlessShiftIsHeld)
{
    frame->SetInchUnits(false);
    view->OnCommand(kIdMeasure);
    EXPECT_EQ(frame->UpdateStatusPane(), QStringLiteral("Pick the starting point."));
    // Two pixels right and one up of the corner: near enough to snap, but not on it, so a hit
    // proves the tolerance is used. Hovering alone sets the snap kind, before any press.
    Mouse(QEvent::MouseMove, DeviceOf(0, 0) + QPoint(2, -1));
    EXPECT_EQ(view->SnapKind(), 1);
    Mouse(QEvent::MouseButtonPress, DeviceOf(0, 0) + QPoint(2, -1));
    EXPECT_TRUE(view->FirstPicked());
    // Both ends snap, from (0, 0) to (1, 0), so the length is one inch, 25.40 mm, with no trace of
    // the pixel offsets.
    Mouse(QEvent::MouseMove, DeviceOf(1, 0) + QPoint(1, 2));
    EXPECT_EQ(frame->UpdateStatusPane(), QStringLiteral("25.40 mm. [X:25.40 Y:0.00]"));
    // The picture is for a person to look at; no check depends on its being written.
    QDir().mkpath(QStringLiteral("screenshots"));
    frame->grab().save(QStringLiteral("screenshots/graph-view-measure.png"));

    // The same pixel as before, so the Shift key is the only difference.
    Mouse(QEvent::MouseMove, DeviceOf(1, 0) + QPoint(1, 2), Qt::ShiftModifier);
    EXPECT_EQ(view->SnapKind(), 0);
    EXPECT_NE(frame->UpdateStatusPane(), QStringLiteral("25.40 mm. [X:25.40 Y:0.00]"))
        << "the raw cursor, not the point";
    Mouse(QEvent::MouseButtonRelease, DeviceOf(1, 0));
    EXPECT_FALSE(view->Measuring());
    EXPECT_EQ(frame->UpdateStatusPane(), QStringLiteral("254.00 mm. x 127.00 mm.")) << "back to the drawing's size";
    frame->SetInchUnits(true);
    // The size is kept in inches and converted for display: 10 by 5 reads 254.00 by 127.00 in
    // millimetres, and the switch of units shows without another mouse event.
    EXPECT_EQ(frame->UpdateStatusPane(), QStringLiteral("10.000 in. x 5.000 in."));
}

TEST_F(GraphViewTest, AViewThatCannotMeasureOffersNoMeasuring)
{
    // Builds a new menu at each call, so a change of measurable shows in the next list. The caller
    // owns the menu, hence the unique_ptr; separators are left out because they carry no label.
    auto labels = [this] {
        QStringList texts;
        std::unique_ptr<QMenu> menu(view->CreateContextMenu(nullptr));
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        return texts;
    };
    EXPECT_EQ(labels(), (QStringList{"Zoom Window", "Zoom Extents", "Zoom In", "Zoom Out", "Measure Distance",
                                     "Save As Bitmap"}));
    view->measurable = false;
    EXPECT_EQ(labels(), (QStringList{"Zoom Window", "Zoom Extents", "Zoom In", "Zoom Out", "Save As Bitmap"}));
    // Sent directly, past the menu: the command itself must refuse, since leaving out the menu
    // entry does not stop it.
    view->OnCommand(kIdMeasure);
    EXPECT_FALSE(view->Measuring());
}

TEST_F(GraphViewTest, SaveAsBitmapWritesTheClientOrSaysWhyNot)
{
    // The folder and its contents are removed when this object goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("view.bmp"));
    EXPECT_TRUE(view->SaveAsBitmap(path));
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), view->viewport()->size());
    // Eight bits a pixel means an indexed image; pixelColor looks the index up in the colour
    // table, so the colour checks below still compare real colours.
    EXPECT_EQ(image.depth(), 8);
    EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 255, 255)) << "the background";
    // The outline where the mapping puts the plate's lower-left corner.
    const QPoint corner = DeviceOf(0, 0);
    bool outline = false;
    // Rounding can put the line one pixel off the computed corner, so the 3 by 3 block around it
    // is searched.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            outline = outline || image.pixelColor(corner + QPoint(dx, dy)) == QColor(0, 0, 255);
    EXPECT_TRUE(outline);
    EXPECT_TRUE(messages.texts.empty());

    // A folder that does not exist: nothing is written, and the user is told.
    const QString missing = dir.filePath(QStringLiteral("no such folder/view.bmp"));
    EXPECT_FALSE(view->SaveAsBitmap(missing));
    EXPECT_FALSE(QFile::exists(missing));
    // Exactly one message, and an assertion that stops the test, because the next line reads the
    // first element.
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("Unable to save the bitmap file"), std::string::npos) << messages.texts[0];
}

TEST_F(GraphViewTest, PrintingPutsTheDrawingWhereTheMappingDoesAtTheScaleShown)
{
    // The shell returns non-zero when the tool is not found; the test is then skipped rather than
    // failed.
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
    QTemporaryDir dir;
    const std::string pdf = dir.filePath(QStringLiteral("plate.pdf")).toStdString();
    // Leaves the starting scale, so a print at some fixed scale instead of the one shown would
    // miss the expected outline.
    view->OnCommand(kIdZoomIn);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // With full page the origin is the paper's corner, not the corner inside the margins, so
    // logical units can be compared with page pixels without an offset.
    printer.setFullPage(true);
    ASSERT_TRUE(view->PrintTo(printer));
    // This check of the file's structure is an extra: without qpdf the test goes on to the pixels.
    if (std::system("command -v qpdf >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("qpdf --check " + pdf + " >/dev/null").c_str()), 0);
    }
    // At 100 pixels an inch a pixel is one logical unit, y down the page.
    const std::string page = dir.filePath(QStringLiteral("page")).toStdString();
    // The options -gray and -singlefile give one file named page.pgm, without a page number in its
    // name.
    ASSERT_EQ(std::system(("pdftoppm -r 100 -gray -singlefile " + pdf + " " + page).c_str()), 0);
    const QImage picture(QString::fromStdString(page + ".pgm"));
    ASSERT_FALSE(picture.isNull());
    // Letter paper is 8.5 inches wide, 850 pixels at 100 an inch.
    EXPECT_EQ(picture.width(), 850);
    // Logical y grows upwards and image rows grow downwards, hence the sign: logical (300, -200)
    // is pixel (300, 200).
    auto at = [&](double x, double y) {
        const QPoint logical = view->Mapping().ToLogical(x, y);
        return QPoint(logical.x(), -logical.y());
    };
    // The darkest pixel around a point of the outline.
    auto darkest = [&](QPoint p) {
        int least = 255;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                least = std::min(least, qGray(picture.pixel(p.x() + dx, p.y() + dy)));
        return least;
    };
    // The middles of the four sides. The limit of 160 is far above the grey of a solid blue line,
    // because rasterising may spread a thin line over neighbouring pixels.
    for (const auto& [x, y] : {std::pair{5.0, 0.0}, std::pair{0.0, 2.5}, std::pair{10.0, 2.5}, std::pair{5.0, 5.0}})
        EXPECT_LT(darkest(at(x, y)), 160) << x << " " << y;
    // Paper, not the view's background, inside and outside the outline.
    EXPECT_EQ(qGray(picture.pixel(at(5, 2.5))), 255);
    // Two inches below the lower edge, still on the paper.
    EXPECT_EQ(qGray(picture.pixel(at(5, -2))), 255);
    EXPECT_TRUE(messages.texts.empty());
}

// Overlay items are painted over the drawing in their pens; moving one repaints only where it
// was and where it is.
TEST_F(GraphViewTest, OverlayItemsArePaintedOverTheDrawingAndRepaintOnlyTheirPlaces)
{
    view->OnCommand(kIdZoomExtents);
    // Overlay points are logical units, so they are computed after the zoom that the picture will
    // be taken at.
    const QPoint a = view->Mapping().ToLogical(1, 1), b = view->Mapping().ToLogical(3, 1);
    const int line = view->AddOverlay(
        {COverlayItem::Kind::line, {tarnex::draw::PenStyle::Solid, 1, tarnex::draw::Rgb(255, 0, 0)}, {a, b}, 1, 6, {}});
    // Placed far from both positions of the line, so its pixels show whether the repaint spread
    // too wide.
    const int marker = view->AddOverlay({COverlayItem::Kind::marker,
                                         {tarnex::draw::PenStyle::Solid, 1, tarnex::draw::Rgb(0, 160, 0)},
                                         {view->Mapping().ToLogical(8, 4)},
                                         2,
                                         20,
                                         {}});
    QImage picture = view->viewport()->grab().toImage();
    const QPoint mid = view->ToDevice((a + b) / 2).toPoint();
    EXPECT_EQ(QColor(picture.pixel(mid)), QColor(255, 0, 0)) << "the line";
    EXPECT_EQ(QColor(picture.pixel(DeviceOf(8, 4))), QColor(0, 160, 0)) << "the cross's centre";
    bool outline = false;
    for (int dx = -2; dx <= 2; ++dx)
        outline |= QColor(picture.pixel(DeviceOf(0, 2.5) + QPoint(dx, 0))) == QColor(0, 0, 255);
    EXPECT_TRUE(outline) << "the drawing below stays";

    // Repaints still queued are delivered first, and the grab above has painted too; both would
    // otherwise count as caused by the move.
    QCoreApplication::processEvents();
    view->painted = QRegion();
    // The old bounds must be taken now: SetOverlay replaces the item under the same id.
    const QRect before = view->OverlayBounds(*view->FindOverlay(line));
    const QPoint c = view->Mapping().ToLogical(1, 3), d = view->Mapping().ToLogical(3, 3);
    view->SetOverlay(
        line,
        {COverlayItem::Kind::line, {tarnex::draw::PenStyle::Solid, 1, tarnex::draw::Rgb(255, 0, 0)}, {c, d}, 1, 6, {}});
    const QRect after = view->OverlayBounds(*view->FindOverlay(line));
    // Delivers the repaints that the move queued; until then the record is still empty.
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->painted.isEmpty());
    // Whatever was painted, less the two bounds, must be nothing. The centre checks below add that
    // both places were in fact reached.
    EXPECT_TRUE(view->painted.subtracted(QRegion(before) + QRegion(after)).isEmpty())
        << "painted only where the line was and is";
    EXPECT_TRUE(view->painted.contains(before.center()));
    EXPECT_TRUE(view->painted.contains(after.center()));
    EXPECT_FALSE(view->painted.contains(DeviceOf(8, 4))) << "the marker's place is not repainted";
    picture = view->viewport()->grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(view->ToDevice((c + d) / 2).toPoint())), QColor(255, 0, 0));
    EXPECT_NE(QColor(picture.pixel(mid)), QColor(255, 0, 0)) << "gone from its old place";

    view->RemoveOverlay(marker);
    EXPECT_EQ(view->OverlayItems().size(), 1u);
    view->ClearOverlay();
    EXPECT_TRUE(view->OverlayItems().empty());
}

TEST_F(GraphViewTest, AModelBoxRepaintsItsPlaceWithTheMargin)
{
    view->OnCommand(kIdZoomExtents);
    QCoreApplication::processEvents();
    view->painted = QRegion();
    view->InvalidateModelBox({1, 1, 2, 2}, 3);
    QCoreApplication::processEvents();
    // The expected box starts from (1, 2), as the larger model y is the upper edge on screen. It
    // is widened outwards to whole pixels before the margin: a left edge at 50.4 becomes 50, then
    // 47.
    const QRect box =
        QRectF(view->ToDevice(view->Mapping().ToLogical(1, 2)), view->ToDevice(view->Mapping().ToLogical(2, 1)))
            .toAlignedRect()
            .adjusted(-3, -3, 3, 3);
    EXPECT_EQ(view->painted.boundingRect(), box);
}

// The zoom band and the measure line are items of the overlay while they show.
TEST_F(GraphViewTest, TheZoomBandAndTheMeasureLineJoinTheOverlay)
{
    view->OnCommand(kIdZoomWindow);
    Mouse(QEvent::MouseButtonPress, QPoint(60, 60));
    Mouse(QEvent::MouseMove, QPoint(140, 120));
    std::vector<COverlayItem> items = view->OverlayItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Shape, COverlayItem::Kind::rectangle);
    EXPECT_EQ(items[0].Pen.Colour, tarnex::draw::Rgb(255, 0, 0));
    // Sent in the middle of a drag, with no release: the second command switches the tool off and
    // must take the band with it.
    view->OnCommand(kIdZoomWindow);
    EXPECT_TRUE(view->OverlayItems().empty()) << "a cancelled band goes";

    view->OnCommand(kIdMeasure);
    // (4, 2) lies far from the snap points, so the line starts at the plain cursor position, and
    // only its far end snaps.
    Mouse(QEvent::MouseMove, DeviceOf(4, 2));
    Mouse(QEvent::MouseButtonPress, DeviceOf(4, 2));
    Mouse(QEvent::MouseMove, DeviceOf(10, 5) + QPoint(1, 1));
    items = view->OverlayItems();
    ASSERT_EQ(items.size(), 2u) << "the line and the snap marker";
    EXPECT_EQ(items[0].Shape, COverlayItem::Kind::line);
    EXPECT_EQ(items[0].Points.back(), view->Mapping().ToLogical(10, 5)) << "to the snapped corner";
    EXPECT_EQ(items[1].Shape, COverlayItem::Kind::marker);
    EXPECT_EQ(items[1].MarkerKind, 1);
    Mouse(QEvent::MouseButtonRelease, DeviceOf(10, 5));
    EXPECT_TRUE(view->OverlayItems().empty());
}

namespace {

// A dense drawing over the plate: seeded lines in many pens, dotted ones, hatched triangles and
// labels, each culled to what the surface shows, as the program's views cull.
class CDenseView : public CPlateView {
public:
    explicit CDenseView(tarnex::CGraphDoc* doc) : CPlateView(doc) {}
    // Counts calls of OnDraw, which lets a test tell a reused picture from a new drawing.
    int draws = 0;
    void OnDraw(tarnex::draw::CDrawSurface& surface) override
    {
        using namespace tarnex::draw;
        ++draws;
        CPlateView::OnDraw(surface);
        // Seeded anew at each draw, so repeated draws give identical shapes and their pictures can
        // be compared pixel by pixel.
        std::mt19937 random(3);
        std::uniform_real_distribution<double> x(0, 10), y(0, 5), step(-0.4, 0.4);
        QFont font(QStringLiteral("Sans Serif"));
        font.setPixelSize(10);
        surface.SetFont(font);
        for (int i = 0; i < 400; ++i) {
            // The random numbers are taken before the culling test. If skipped shapes took none,
            // the later shapes would depend on the visible area, and a strip would not match a
            // full repaint.
            const double x0 = x(random), y0 = y(random), x1 = x0 + step(random), y1 = y0 + step(random);
            const QPoint a = surface.ToLogical(x0, y0), b = surface.ToLogical(x1, y1);
            // Normalised because a segment may run in either direction. The margin of 40 makes
            // room for what reaches beyond the segment, above all the label centred on a, which a
            // tight box would cull while part of it still shows.
            const QRect box = QRect(a, b).normalized().adjusted(-40, -40, 40, 40);
            if (!surface.IsVisible(box))
                continue;
            // Style, colour and shape depend on i alone: 77 is a dotted hatched triangle, and 143,
            // divisible by both 11 and 13, is a triangle because that case comes first.
            surface.SelectPen({i % 7 == 0 ? PenStyle::Dot : PenStyle::Solid, 1, Rgb(i % 200, 40, 255 - i % 200)});
            if (i % 11 == 0) {
                surface.SelectBrush({BrushStyle::Horizontal, Rgb(0, 150, 0)});
                const QPoint corners[] = {a, b, QPoint(a.x(), b.y())};
                surface.Polygon(corners, 3);
                // Put back so that the hatch does not stay selected on the surface for what is
                // drawn later.
                surface.SelectBrush({BrushStyle::Null, 0});
            } else if (i % 13 == 0) {
                surface.SetTextColour(Rgb(90, 0, 0));
                surface.TextsOutCentred({{a, QString::number(i)}});
            } else {
                surface.MoveTo(a);
                surface.LineTo(b);
            }
        }
    }
};

// Draws as the view normally does, with its kept pictures in use; the counterpart that ignores
// them serves as the reference.
QImage RenderView(CGraphView& view) { return tarnex::test::ViewPicture(view); }

// The view as a full repaint draws it, its kept pictures untouched.
QImage RenderAfresh(CGraphView& view) { return tarnex::test::ViewPicture(view, true); }

} // namespace

TEST_F(GraphViewTest, ThePictureKeptThroughPansAndZoomsIsTheFullRepaint)
{
    // A second view and frame on the same document; TearDown knows only the fixture's own, so the
    // test deletes this frame itself.
    auto* dense = new CDenseView(&doc);
    auto* denseFrame = new CGraphFrm(doc, host, dense);
    denseFrame->resize(440, 360);
    denseFrame->show();
    dense->OnInitialUpdate();
    dense->OnCommand(kIdZoomIn);
    dense->OnCommand(kIdZoomIn);
    // Fills the kept picture, so that the first pan has something to reuse.
    RenderView(*dense);
    const auto wheel = [&](QPoint at, int delta) {
        QWheelEvent event(QPointF(at), QPointF(dense->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(dense->viewport(), &event);
    };
    // Pans of every size and direction, zooms of the wheel about points of the view, and back.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"a pixel right",
         [&] {
             dense->PanBy({1, 0});
         }},
        {"a pixel up",
         [&] {
             dense->PanBy({0, -1});
         }},
        {"across and down",
         [&] {
             dense->PanBy({-37, 23});
         }},
        {"the arrow left", [&] { QTest::keyClick(dense, Qt::Key_Left); }},
        {"the arrow down", [&] { QTest::keyClick(dense, Qt::Key_Down); }},
        {"the wheel in",
         [&] {
             wheel({100, 80}, 120);
         }},
        {"a pan after the zoom",
         [&] {
             dense->PanBy({15, -40});
         }},
        {"the wheel out",
         [&] {
             wheel({300, 200}, -120);
         }},
        {"further than the view",
         [&] {
             // 900 pixels is more than the 440 wide frame, so nothing of the old picture remains
             // in view.
             dense->PanBy({900, 0});
         }},
        {"zoom extents", [&] { dense->OnCommand(kIdZoomExtents); }},
    };
    // The steps are not independent: each starts from the picture and position the one before
    // left, so errors in reuse would carry over and show.
    for (const auto& [what, act] : steps) {
        act();
        const QImage kept = RenderView(*dense);
        const int drawsBefore = dense->draws;
        const QImage full = RenderAfresh(*dense);
        // Guards the comparison: without a new call of OnDraw the reference would be a kept
        // picture compared with itself.
        EXPECT_GT(dense->draws, drawsBefore) << what << ": drawn whole again";
        ASSERT_EQ(kept, full) << what;
    }
    delete denseFrame;
}

TEST_F(GraphViewTest, APanDrawsOnlyTheStripItUncoversAndAnEditDrawsAgain)
{
    auto* dense = new CDenseView(&doc);
    auto* denseFrame = new CGraphFrm(doc, host, dense);
    denseFrame->resize(440, 360);
    denseFrame->show();
    dense->OnInitialUpdate();
    dense->OnCommand(kIdZoomIn);
    RenderView(*dense);
    dense->PanBy({20, 0});
    RenderView(*dense);
    EXPECT_FALSE(dense->Picture().DrawnWhole());
    // A pan of 20 pixels uncovers 20 columns, and one more is allowed for rounding: at a height of
    // 300 that is at most 6300 pixels.
    EXPECT_LE(dense->Picture().PixelsDrawn(), 21 * dense->viewport()->height());
    // An overlay is drawn over the picture without drawing it again.
    const int draws = dense->draws;
    dense->AddOverlay(
        {COverlayItem::Kind::line, {tarnex::draw::PenStyle::Solid, 1, 0}, {{0, 0}, {100, 100}}, 1, 6, {}});
    RenderView(*dense);
    EXPECT_EQ(dense->draws, draws);
    // A change of the document is drawn again at once.
    doc.Change(tarnex::CDocumentBase::kChangeContents);
    RenderView(*dense);
    EXPECT_TRUE(dense->Picture().DrawnWhole());
    delete denseFrame;
}

TEST_F(GraphViewTest, ANotchBackComesToTheScaleItLeftAndItsKeptPictureUntilAnEdit)
{
    auto* dense = new CDenseView(&doc);
    auto* denseFrame = new CGraphFrm(doc, host, dense);
    denseFrame->resize(440, 360);
    denseFrame->show();
    dense->OnInitialUpdate();
    // A scale that a notch in and a notch out do not give back by arithmetic.
    double scale = dense->Mapping().Scale();
    // Many scales survive the round trip, such as 50, where 75 / 1.5 is 50 again. The loop moves
    // on until rounding loses the value, so that only a remembered scale can pass the exact
    // comparison below.
    while (scale * 1.5 / 1.5 == scale)
        scale *= 1.01;
    dense->SetScale(scale);
    RenderView(*dense);
    dense->OnCommand(kIdZoomIn);
    RenderView(*dense);
    // Taken before the return, so the zoom out and both renderings together may add just one draw,
    // the one of the fresh reference.
    const int draws = dense->draws;
    dense->OnCommand(kIdZoomOut);
    EXPECT_EQ(dense->Mapping().Scale(), scale);
    EXPECT_EQ(RenderView(*dense), RenderAfresh(*dense));
    EXPECT_FALSE(dense->Picture().DrawnWhole()) << "the picture kept of the scale";
    EXPECT_EQ(dense->draws, draws + 1) << "drawn only afresh";
    // After an edit the pictures of the other scales show what was: they go.
    dense->OnCommand(kIdZoomIn);
    RenderView(*dense);
    EXPECT_FALSE(dense->Picture().DrawnWhole());
    // The edit comes while the other scale is showing and before another rendering, so the picture
    // kept for the scale returned to is out of date.
    doc.Change(tarnex::CDocumentBase::kChangeContents);
    dense->OnCommand(kIdZoomOut);
    EXPECT_EQ(RenderView(*dense), RenderAfresh(*dense));
    EXPECT_TRUE(dense->Picture().DrawnWhole());
    EXPECT_EQ(dense->Picture().KeptCount(), 0u);
    delete denseFrame;
}

TEST_F(GraphViewTest, TheStatusPaneFollowsTheCursorInTheFramesUnits)
{
    frame->SetShowCursorPosition(true);
    view->OnCommand(kIdZoomExtents);
    const QPoint at = DeviceOf(2, 1);
    Mouse(QEvent::MouseMove, at);
    // The expected position comes from the rounded pixel, which need not be exactly (2, 1).
    double x = 0, y = 0;
    view->ScreenToModel(at, x, y);
    // Reads the label directly instead of calling UpdateStatusPane, which would refresh the text
    // and hide a missed update.
    const auto pane = [&] { return frame->findChild<QLabel*>()->text(); };
    EXPECT_EQ(pane(), CursorText(x, y, true)) << "without asking the frame";
    // No mouse event follows, so the frame must rewrite the text from the last cursor position.
    frame->SetInchUnits(false);
    EXPECT_EQ(pane(), CursorText(x, y, false));
    EXPECT_EQ(CursorText(1, 0.5, false), QStringLiteral("25.40, 12.70"));
    EXPECT_EQ(CursorText(1, 0.5, true), QStringLiteral("1.000, 0.500"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view->viewport(), &leave);
    EXPECT_EQ(pane(), QStringLiteral("254.00 mm. x 127.00 mm.")) << "the drawing's size once the cursor is gone";
}
