/*
 * Opens a copied part in the running main window and checks what the user then sees: the number of
 * windows, their size, the pane of each edit mode and the colours painted. The fixture starts the
 * program anew for each test, and a test changes modes through the frame's commands, as a toolbar
 * button would. Painting is checked twice over, by counting pixels in a grabbed picture and by
 * reading the list of markers that the view fills while it paints. Two of the tests also save
 * pictures for a person to look at; nothing compares them.
 */
#include "PartWindowFixture.h"

#include "partedit/editor/EditModes.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/MarkerPanes.h"

#include "part/Part.h"
#include "partedit/editor/PartRenderer.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

using namespace partwindow_test;
using namespace tarnex::partedit;
using tarnex::uitest::Find;

namespace {

// The low byte is red, then green, then blue: 0x0000FF gives QColor(255, 0, 0). QRgb holds the
// three the other way round, so a drawing colour has to pass through here before it is compared
// with a pixel.
QColor Colour(uint32_t c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }

// How many pixels of the picture have the colour.
int CountColour(const QImage& image, uint32_t colour)
{
    // Both sides are masked to their low 24 bits, so the alpha byte plays no part. The match is
    // exact: pixels blended at the edge of a shape are not counted.
    const QRgb want = Colour(colour).rgb();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
    return n;
}

} // namespace

TEST_F(PartWindowTest, FileOpenShowsThePartInOneWindow)
{
    CPartFrame* frame = OpenByDialog(part);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Main().DocumentCount(), 1);
    EXPECT_EQ(Main().Frames().size(), 1u);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("bracket.prt"));
    EXPECT_EQ(frame->Mode(), kModeGeneral);
    // The text after << is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(messages.Messages().empty()) << messages.MessageTexts().front();
}

// In a small main window the part window fits its document area instead of hanging over it.
TEST_F(PartWindowTest, ANewWindowFitsASmallDocumentArea)
{
    Main().resize(640, 480);
    QApplication::processEvents();
    // The fixture's Open is not used here because it maximizes the frame, and the size the window
    // gets by itself is what this test measures.
    ASSERT_TRUE(Main().OpenDocumentFile(CString(part.string())));
    CPartFrame* frame = tarnex::partedit::LastPartWindow();
    ASSERT_NE(frame, nullptr);
    QApplication::processEvents();
    const QRect area = frame->parentWidget()->rect();
    EXPECT_TRUE(area.contains(frame->geometry()))
        << "window " << frame->geometry().x() << "," << frame->geometry().y() << " " << frame->width() << "x"
        << frame->height() << " in " << area.width() << "x" << area.height();
    // Fitting alone would also be true of a window squeezed to nothing, so the view must keep a
    // usable width.
    EXPECT_GT(frame->View().viewport()->width(), 100);
}

// Every mode a command selects: its pane shows alone above the view, which paints in the mode's
// background; a picture of each goes to the screenshot folder.
TEST_F(PartWindowTest, EveryModeCommandShowsItsPaneAndColours)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    const QString folder = QStringLiteral(TARNEX_SCREENSHOT_DIR "/partedit");
    QDir().mkpath(folder);
    for (int command : EditModeCommands()) {
        ASSERT_TRUE(frame->RunCommand(command)) << command;
        QApplication::processEvents();
        const int mode = EditModeOfCommand(command);
        EXPECT_EQ(frame->Mode(), mode);
        const int paneId = EditModeInfo(mode).PaneId;
        int shown = 0;
        // The table is walked row by row, so a visible pane named by two rows would count twice. A
        // count of 1 therefore means one visible pane, belonging to one mode.
        for (const CEditModeInfo& info : EditModeTable())
            for (int id : {info.PaneId, int(kPaneAnimate)})
                if (CPaneWidget* pane = frame->PaneWidget(id); pane && pane->isVisible() && id == info.PaneId) {
                    ++shown;
                    EXPECT_EQ(pane->PaneId(), paneId) << "mode " << mode;
                }
        EXPECT_EQ(shown, 1) << "mode " << mode;
        auto* title = Find<QLabel>(frame->PaneWidget(paneId), kIdPaneTitle);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QString::fromStdU16String(CString(EditModeInfo(mode).PaneTitle).Str()));

        const QImage picture = frame->View().viewport()->grab().toImage();
        const int back = CountColour(picture, frame->View().Pens().BackColour);
        // The part is thin lines on an empty ground, so more than half of the pixels must be the
        // mode's background colour. A view still painted in the previous mode's background would
        // fail here when the two colours differ.
        EXPECT_GT(back, picture.width() * picture.height() / 2) << "mode " << mode;
        frame->grab().save(QStringLiteral("%1/mode-%2.png").arg(folder).arg(mode, 2, 10, QLatin1Char('0')));
    }
}

// A part carrying a marker of every kind: each marker mode paints its markers in the colour of its
// colour item, and the other modes paint none.
TEST_F(PartWindowTest, MarkerModesPaintTheirMarkers)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    CPart& p = frame->PartDocument().Part();
    p.AddExactStopsToAll(VectorFlag::ExactStop, 179);
    p.SetM67AfterAllLeadIns();
    p.SetM45AfterAllLeadIns();
    p.SetM68AfterAllLeadIns();
    p.SetServoHoldAll(true, true, 5);
    ASSERT_TRUE(p.Outline);
    // With two features or more, head and tail are different objects, so the flags below land on
    // three separate paths.
    ASSERT_GE(p.Features.GetCount(), 2);
    CPartFeature* first = p.Outline.get();
    CPartFeature* second = p.Features.GetHead();
    CPartFeature* third = p.Features.GetTail();
    first->Opt |= FeatureFlag::RampedStart | FeatureFlag::RampedEnd | FeatureFlag::OptionalStop | FeatureFlag::M37;
    second->Opt |= FeatureFlag::CentrePierce;
    ASSERT_FALSE(third->VectorList.IsEmpty());
    third->VectorList.GetHead()->Opts |= VectorFlag::CornerRamp;
    third->VectorList.GetHead()->Dwell = 1;

    // The expected colours come from the same services the program draws with, so a change of the
    // configured colours does not break the test.
    const auto& colours = objects.PartServices().DrawingColours();
    auto colour = [&](const char16_t* item, const char16_t* sub) {
        return colours.Colour(CString(item), CString(sub));
    };
    const uint32_t red = 0x0000FF;
    // Several modes share a colour item, such as the three for gas and standoff. A mode missing
    // from this map is expected to paint no markers, so a new mode that paints some needs an entry
    // here.
    const std::map<int, uint32_t> markerModes = {
        {kModeExactStop, colour(u"Part - Exact Stop", u"Exact Stop Marker")},
        {kModeOptionalGas, colour(u"Part - Optional Gas", u"Optional Gas Marker")},
        {kModeOptionalStandoff, colour(u"Part - Optional Gas", u"Optional Gas Marker")},
        {kModeDynamicGas, colour(u"Part - Optional Gas", u"Optional Gas Marker")},
        {kModeServoHold, colour(u"Part - Servo Hold", u"Servo Hold M38 Marker")},
        {kModeRampedStart, colour(u"Part - Ramped Start/Stop", u"Ramped Stop Marker")},
        {kModeCornerRamp, colour(u"Part - Corner Ramping", u"Corner Ramping Marker")},
        {kModeOptionalStop, colour(u"Part - Exact Stop", u"Exact Stop Marker")},
        {kModeEndOfCut, colour(u"Part - Pierce", u"Pierce Mode G85 Marker")},
        {kModeStartOfCut, colour(u"Part - Pierce", u"Pierce Mode G84 Marker")},
        {kModeCenterPierce, red},
        {kModeDwell, colour(u"Part - Corner Blend", u"Corner Blend Marker")},
    };

    const QString folder = QStringLiteral(TARNEX_SCREENSHOT_DIR "/partedit");
    QDir().mkpath(folder);
    CDisplayList list;
    // The view writes into this local list at each paint, and the frame lives on until TearDown,
    // so the list is detached again at the end of the test.
    frame->View().SetDisplayList(&list);
    for (int command : EditModeCommands()) {
        ASSERT_TRUE(frame->RunCommand(command)) << command;
        QApplication::processEvents();
        const int mode = EditModeOfCommand(command);
        // Cleared after the pending events have run, so paints left over from the mode change do
        // not count; repaint() then paints at once.
        list.Clear();
        frame->View().viewport()->repaint();
        const QImage picture = frame->View().viewport()->grab().toImage();
        auto it = markerModes.find(mode);
        if (it == markerModes.end()) {
            EXPECT_TRUE(list.Markers.empty()) << "mode " << mode;
            continue;
        }
        EXPECT_FALSE(list.Markers.empty()) << "mode " << mode;
        // A split marker has two halves of different colours, and the mode's colour may be in
        // either. One matching marker is enough, since others in the list may have another fill.
        EXPECT_TRUE(std::ranges::any_of(
            list.Markers,
            [&](const CDrawnMarker& m) { return m.Fill == it->second || (m.Split && m.RightFill == it->second); }))
            << "mode " << mode;
        // The list says what the view meant to draw; the pixel count shows that it arrived on the
        // screen and was not covered or clipped away.
        EXPECT_GT(CountColour(picture, it->second), 20) << "mode " << mode;
        frame->grab().save(QStringLiteral("%1/markers-%2.png").arg(folder).arg(mode, 2, 10, QLatin1Char('0')));
    }
    frame->View().SetDisplayList(nullptr);
}
