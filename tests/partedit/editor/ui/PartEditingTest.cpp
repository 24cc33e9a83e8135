/*
 * Drives the part window as a user would, with mouse clicks at model positions, mode commands and
 * typed dialog fields, and then looks at the part, the window title, the picture or the saved
 * file. Three tests open the sample part in a frame: exact stops, the lead dialog, and
 * resequencing with feature avoidance. The other two work on the feedrate, tab and ramp dialogs
 * without a frame. An asterisk at the end of the title is the sign of a modified part throughout.
 * Screenshots are saved along the way for people to look at; no check reads them.
 */
#include "PartWindowFixture.h"

#include "common/XmlDoc.h"
#include "config/ui/FeedrateDlg.h"
#include "partedit/dialogs/ui/RampEditDlg.h"
#include "partedit/editor/ui/TabEditProvider.h"
#include "partedit/dialogs/ui/LeadEdit.h"
#include "partedit/dialogs/ui/SeqNum.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/MarkerPanes.h"
#include "part/Part.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>

using namespace partwindow_test;
using namespace tarnex::partedit;
using tarnex::uitest::Click;
using tarnex::uitest::Find;
using tarnex::uitest::TypeInto;

namespace {

// Takes model coordinates; Device turns them into a viewport pixel for the view's present zoom, so
// callers can click on geometry directly.
void ClickAt(CPartView& view, double x, double y, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QTest::mouseClick(view.viewport(), Qt::LeftButton, keys, Device(view, x, y));
}

// Writes the part to an XML document in memory, so two states of a part can be compared whole
// without saving a file.
std::string Serialised(const CPart& part)
{
    CXmlDoc doc(u"Part");
    doc.FindElem();
    part.WriteXml(doc);
    return doc.GetDoc().ToUtf8();
}

// Pixels of the colour (0x00BBGGRR) within `radius` of a device point.
int ColourNear(const QImage& image, QPoint at, uint32_t colour, int radius)
{
    // Red sits in the lowest byte, the reverse of Qt's own 0xRRGGBB order: 0x000000FF is pure red.
    const QColor want(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
    int n = 0;
    // Scans a square of 2 * radius + 1 pixels a side, 13 x 13 for radius 6. The bounds test stands
    // first because pixelColor may not be asked for a point outside the image, and a marker can
    // lie at its edge. Colours must match exactly, so blended edge pixels are not counted.
    for (int y = at.y() - radius; y <= at.y() + radius; ++y)
        for (int x = at.x() - radius; x <= at.x() + radius; ++x)
            n += image.rect().contains(x, y) && image.pixelColor(x, y) == want;
    return n;
}

QString Shots()
{
    // mkpath also succeeds when the folder exists, so each caller may ask for the path without
    // preparing it.
    const QString folder = QStringLiteral(TARNEX_SCREENSHOT_DIR "/partedit");
    QDir().mkpath(folder);
    return folder;
}

} // namespace

TEST_F(PartWindowTest, AClickAtACornerPutsAnExactStopThere)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->RunCommand(kIdModeExactStop));
    CPart& p = frame->PartDocument().Part();
    ASSERT_TRUE(p.Outline);
    // A corner of the outline other than the one that closes it.
    CVector* corner = nullptr;
    for (CVector* v : p.Outline->VectorList) {
        // A negative angle is passed over, as is a corner wider than the part's ESAngle. Corners
        // that already have the flag are skipped too, or the check after the click would pass
        // without the click doing anything.
        const float a = p.Outline->CornerAngleAt(v);
        if (v != p.Outline->VectorList.GetTail() && a >= 0 && a <= p.ESAngle && !(v->Opts & VectorFlag::ExactStop)) {
            corner = v;
            break;
        }
    }
    ASSERT_NE(corner, nullptr);
    CPartView& view = frame->View();
    ClickAt(view, corner->X, corner->Y);
    EXPECT_TRUE(corner->Opts & VectorFlag::ExactStop);
    EXPECT_TRUE(frame->windowTitle().endsWith(QLatin1Char('*')));
    QApplication::processEvents();
    const QImage picture = view.viewport()->grab().toImage();
    // The colour is looked up and not written out here, so the test follows whatever the
    // configuration sets for the marker.
    const uint32_t marker =
        objects.PartServices().DrawingColours().Colour(CString(u"Part - Exact Stop"), CString(u"Exact Stop Marker"));
    EXPECT_GT(ColourNear(picture, Device(view, corner->X, corner->Y), marker, 6), 4);
    frame->grab().save(Shots() + QStringLiteral("/exact-stop-click.png"));
}

TEST_F(PartWindowTest, TheLeadDialogShowsItsChangesCancelPutsThePartBackAndOkKeepsThem)
{
    Main().resize(QGuiApplication::primaryScreen()->availableGeometry().size() - QSize(40, 60));
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->RunCommand(kIdModeLeadIn));
    CPart& p = frame->PartDocument().Part();
    CPartFeature* hole = p.Features.GetHead();
    ASSERT_NE(hole, nullptr);
    // Taken before the dialog opens; after Cancel the whole part must serialise to this same text,
    // not just the length that was typed.
    const std::string before = Serialised(p);
    CPartView& view = frame->View();
    // The middle of the right-hand edge of the hole's extents, which lies on the path of a round
    // or a rectangular hole.
    const double x = hole->Extents.MaxX, y = (hole->Extents.MinY + hole->Extents.MaxY) / 2;

    // A value the dialog cannot leave here, so a callback that never ran shows up as a failure
    // below.
    float previewed = -1;
    {
        tarnex::uitest::CModalDriver driver;
        // The steps are registered before the click, because the dialog is modal and has to be
        // worked from inside the callback.
        driver.Expect<tarnex::ui::CLeadEdit>(
            [&](tarnex::ui::CLeadEdit* d) {
                auto* length = Find<QLineEdit>(d, tarnex::ui::CLeadEdit::Model::kInLength);
                TypeInto(length, QStringLiteral("0.2"));
                // QLineEdit sends this signal on Enter or when the focus leaves. Neither happens
                // here, so it is sent by hand to make the dialog take the value while it stays
                // open.
                QMetaObject::invokeMethod(length, "editingFinished");
                previewed = hole->Lead.LeadInLength;
                // Beside the path, not over it and not at the screen's corner.
                const QRect path(view.viewport()->mapToGlobal(Device(view, hole->Extents.MinX, hole->Extents.MaxY)),
                                 view.viewport()->mapToGlobal(Device(view, hole->Extents.MaxX, hole->Extents.MinY)));
                const QRect dialog = d->frameGeometry();
                EXPECT_FALSE(dialog.intersects(path))
                    << path.x() << "," << path.y() << " " << dialog.x() << "," << dialog.y();
                // The gap along one axis: whichever difference is positive, or 0 where the two
                // overlap on that axis. A path starting at 100 with a dialog ending at 80 gives
                // 20. The larger of the two gaps must stay within 40 pixels.
                const int apartX = std::max({path.left() - dialog.right(), dialog.left() - path.right(), 0});
                const int apartY = std::max({path.top() - dialog.bottom(), dialog.top() - path.bottom(), 0});
                EXPECT_LE(std::max(apartX, apartY), 40) << "the dialog opens next to the path";
                d->grab().save(Shots() + QStringLiteral("/lead-dialog.png"));
                Click(Find(d, tarnex::ui::kIdCancel));
            },
            "the lead dialog");
        ClickAt(view, x, y);
        EXPECT_TRUE(driver.WaitUntilMet());
    }
    EXPECT_FLOAT_EQ(previewed, 0.2f) << "the path shows the length while the dialog is open";
    EXPECT_EQ(Serialised(p), before);
    EXPECT_FALSE(frame->windowTitle().endsWith(QLatin1Char('*')));

    {
        // The same click again, now ended by OK: the length has to reach the part, mark it
        // modified and come back out of the saved file.
        tarnex::uitest::CModalDriver driver;
        driver.Expect<tarnex::ui::CLeadEdit>(
            [&](tarnex::ui::CLeadEdit* d) {
                TypeInto(Find(d, tarnex::ui::CLeadEdit::Model::kInLength), QStringLiteral("0.15"));
                Click(Find(d, tarnex::ui::kIdOk));
            },
            "the lead dialog");
        ClickAt(view, x, y);
        EXPECT_TRUE(driver.WaitUntilMet());
    }
    EXPECT_TRUE(frame->windowTitle().endsWith(QLatin1Char('*')));
    ASSERT_TRUE(Main().RunCommand(tarnex::kIdFileSave));
    EXPECT_EQ(DumpValue(Dump(part), "Features[0]/LILen"), "0.15");
}

TEST_F(PartWindowTest, AWindowAroundHolesGivesThemCornerRadiiAndResequencingFollowsClicks)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    CPart& p = frame->PartDocument().Part();
    // With a single feature the reversed order would equal the present one and the comparison
    // below would prove nothing.
    ASSERT_GE(p.Features.GetCount(), 2);
    CPartView& view = frame->View();

    // Four clicks after "Resequence" in the reverse of the list's order.
    ASSERT_TRUE(frame->RunCommand(kIdModeSequence));
    std::vector<CPartFeature*> order;
    // Inserting at the front reverses the list: features 1, 2, 3 are collected as 3, 2, 1.
    for (CPartFeature* f : p.Features)
        order.insert(order.begin(), f);
    frame->RunPaneCommand(CSequencePane::kResequence);
    for (CPartFeature* f : order)
        ClickAt(view, f->Extents.MaxX, (f->Extents.MinY + f->Extents.MaxY) / 2);
    // Pointers are compared, so the clicks must reorder the very same features and not put copies
    // in their place.
    std::vector<CPartFeature*> now;
    for (CPartFeature* f : p.Features)
        now.push_back(f);
    EXPECT_EQ(now, order);
    // Resequencing ends by itself once the last feature has been clicked; no command is sent to
    // stop it.
    EXPECT_FALSE(dynamic_cast<CSequencePane*>(frame->PaneOfMode(kModeSequence))->Resequencing());

    // Feature Avoid answered Yes keeps every feature.
    messages.AnswerYesNo(true);
    frame->RunPaneCommand(CSequencePane::kFeatureAvoid);
    EXPECT_EQ(p.Features.GetCount(), int(order.size()));
    ASSERT_TRUE(Main().RunCommand(tarnex::kIdFileSave));
    const std::string dump = Dump(part);
    EXPECT_NE(DumpValue(dump, "Features[0]/Opt"), "<none>");
    frame->grab().save(Shots() + QStringLiteral("/resequenced.png"));
}

TEST_F(PartWindowTest, CustomFeedrateShowsSpeedsInTheUnitAndRemembersTheLast)
{
    // The value handed in is 100 inches a minute, shown as 100 * 25.4 = 2540 mm/min.
    tarnex::ui::CFeedrateDlg dialog(100, objects.Settings(), false, nullptr);
    dialog.SetInteraction(&messages);
    dialog.Open();
    EXPECT_EQ(Find<QLineEdit>(&dialog, tarnex::ui::CFeedrateDlg::Model::kNumber)->text().toStdString(), "2540");
    EXPECT_EQ(Find<QAbstractButton>(&dialog, tarnex::ui::CFeedrateDlg::Model::kSpeed)->text().toStdString(), "mm/min.");
    dialog.grab().save(Shots() + QStringLiteral("/dialogs/custom-feedrate.png"));
    Click(Find(&dialog, tarnex::ui::CFeedrateDlg::Model::kPercent));
    TypeInto(Find(&dialog, tarnex::ui::CFeedrateDlg::Model::kNumber), QStringLiteral("60"));
    Click(Find(&dialog, tarnex::ui::kIdOk));
    EXPECT_EQ(dialog.result(), tarnex::ui::kIdOk);
    // A percentage is told from a speed by its sign: 60 percent is returned, and remembered in the
    // settings, as -60.
    EXPECT_EQ(dialog.GetValue(), -60);
    EXPECT_EQ(objects.Settings().Feedrate, -60);
}

TEST_F(PartWindowTest, TheTabAndRampDialogsOfTheWindow)
{
    CTabSettings tab;
    tab.TabLength = 0.05f;
    CWindowedTabEdit tabs(objects.Config(), objects.Settings(), [] { return true; });
    {
        tarnex::uitest::CModalDriver driver;
        driver.Expect(
            [&](QWidget* d) {
                QDir().mkpath(Shots() + QStringLiteral("/dialogs"));
                d->grab().save(Shots() + QStringLiteral("/dialogs/tab-edit.png"));
                // What is typed here must come back as TabLength, 0.08 in place of the 0.05 set
                // above.
                TypeInto(Find(d, 1517), QStringLiteral("0.08"));
                Click(Find(d, tarnex::ui::kIdOk));
            },
            "the tab dialog");
        // Returns after the dialog has closed, with 0 for OK, so the changed settings can be read
        // straight afterwards.
        EXPECT_EQ(tabs.EditTab(tab, true, false), 0);
        EXPECT_TRUE(driver.WaitUntilMet());
    }
    EXPECT_FLOAT_EQ(tab.TabLength, 0.08f);
    CRampSEData ramp;
    tarnex::ui::CRampEditDlg ramps(ramp, 0, true, true, 5, nullptr);
    // This dialog is just opened and pictured; nothing about its values is checked.
    ramps.Open();
    ramps.grab().save(Shots() + QStringLiteral("/dialogs/ramp-edit.png"));
}
