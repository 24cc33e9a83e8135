/*
 * Drives the lead editor through its real widgets and checks what reaches the screen, the settings
 * and the saved files. A test opens a lead file or asks for a new lead, fetches the frame from
 * LastLeadWindow, clicks or types in its bar, and then runs a save command or commits the segment.
 * Tests that save into hook.ldn or edit it work on a file in the test's own folder, so the shared
 * data stays as it is. The main window, settings and recorded messages come from the fixture, and
 * a test that depends on the unit sets it before it opens a window.
 */
#include "partedit/leads/ui/LeadInBar.h"
#include "partedit/leads/ui/LeadInFrame.h"
#include "partedit/leads/ui/LeadWindow.h"
#include "tests/partedit/editor/ui/PartWindowFixture.h"
#include "platform/StatusCodes.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace partwindow_test;
using tarnex::partedit::CLeadInBar;
using tarnex::partedit::CLeadInFrame;
using tarnex::uitest::Click;
using tarnex::uitest::Find;
using tarnex::uitest::TypeInto;

namespace {

class LeadWindowTest : public PartWindowTest {
protected:
    // Returns null when the document does not open, so callers assert on the result before using
    // it. The frame is looked up right after the open, because LastLeadWindow only knows the
    // latest one.
    CLeadInFrame* OpenLead(const fs::path& file)
    {
        if (!Main().OpenDocumentFile(CString(file.string())))
            return nullptr;
        CLeadInFrame* frame = tarnex::partedit::LastLeadWindow();
        if (frame) {
            frame->showMaximized();
            // The condition is never true, so the wait runs to its limit and gives the maximized
            // window time to take its size.
            tarnex::uitest::WaitFor([] { return false; }, 50);
        }
        return frame;
    }
    // Save As through the dialog, into the test's folder under the name.
    void SaveAs(CLeadInFrame& frame, const std::string& name, QString* proposed = nullptr)
    {
        // The expectation is set before the command runs, because the modal dialog is answered
        // while RunCommand is still busy.
        tarnex::uitest::CModalDriver driver;
        driver.Expect<QFileDialog>(
            [&](QFileDialog* d) {
                // The proposal is read before ChooseFiles replaces it. With nothing selected,
                // value(0) gives an empty string.
                if (proposed)
                    *proposed = d->selectedFiles().value(0);
                tarnex::uitest::ChooseFiles(d, QString::fromStdString(dir.path().string()),
                                            {QString::fromStdString(name)});
            },
            "the Save As dialog");
        // A failed ASSERT here leaves only this helper; the calling test goes on to its next line.
        ASSERT_TRUE(frame.RunCommand(tarnex::kIdFileSaveAs));
        EXPECT_TRUE(driver.WaitUntilMet());
    }
    static void Shot(CLeadInFrame& frame, const char* name)
    {
        // The layout settles before the picture.
        tarnex::uitest::WaitFor([] { return false; }, 50);
        const QString folder = QStringLiteral(TARNEX_SCREENSHOT_DIR "/partedit/leads");
        QDir().mkpath(folder);
        frame.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }
};

} // namespace

// The inserted segment becomes the current one, so the label goes from 1 of 2 to 2 of 3. The star
// in the title marks the unsaved change and has to be gone after Save As.
TEST_F(LeadWindowTest, InsertAfterAndSaveAsWriteOneMoreSegment)
{
    const fs::path hook = dir / "hook.ldn";
    fs::copy_file(kData / "leads" / "hook.ldn", hook);
    CLeadInFrame* frame = OpenLead(hook);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Find<QLabel>(&frame->Bar(), CLeadInBar::kSegmentLabel)->text(), QStringLiteral("Segment: 1 of 2"));
    Click(Find(&frame->Bar(), CLeadInBar::kInsertAfter));
    EXPECT_EQ(Find<QLabel>(&frame->Bar(), CLeadInBar::kSegmentLabel)->text(), QStringLiteral("Segment: 2 of 3"));
    EXPECT_TRUE(frame->windowTitle().endsWith(QLatin1Char('*')));
    Shot(*frame, "lead-in-editor");

    // The current segment is drawn in its own colour on the lead background.
    const QImage picture = frame->View()->grab().toImage();
    const uint32_t back = objects.Settings().GetColor(CString(u"Custom Lead-ins"), CString(), 2);
    const uint32_t current =
        objects.Settings().GetColor(CString(u"Custom Lead-ins"), CString(u"Custom Lead-in Current"), 0);
    // Red is in the lowest byte, then green, then blue, the reverse of the usual RRGGBB order:
    // 0x0000FF becomes (255, 0, 0).
    auto qt = [](uint32_t c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); };
    EXPECT_EQ(picture.pixelColor(3, 3), qt(back));
    bool currentSeen = false;
    // One pixel of exactly the current colour is enough, and both loops stop at it.
    for (int y = 0; y < picture.height() && !currentSeen; ++y)
        for (int x = 0; x < picture.width() && !currentSeen; ++x)
            currentSeen = picture.pixelColor(x, y) == qt(current);
    EXPECT_TRUE(currentSeen);

    SaveAs(*frame, "longer.ldn");
    const fs::path saved = dir / "longer.ldn";
    ASSERT_TRUE(fs::exists(saved));
    // Three segments are the two of hook.ldn and the inserted one, read back from the file and not
    // from the window.
    EXPECT_EQ(DumpValue(Dump(saved), "segments"), "3");
    EXPECT_EQ(objects.Settings().LeadInPath, CString(dir.path().string())) << "the folder of the chosen file";
    EXPECT_FALSE(frame->windowTitle().endsWith(QLatin1Char('*')));
}

TEST_F(LeadWindowTest, TheBarRefusesLengthsOutOfRangeInEitherUnit)
{
    struct Case {
        bool inch;
        const char* typed;
        bool accepted;
    };
    // Each unit has one refused and one accepted length close to a limit. 254 mm is exactly 10
    // inches and is refused; 253.97 mm is about 9.9988 inches and passes.
    const Case cases[] = {
        {true, "0.004", false}, {true, "0.005", true}, {false, "254", false}, {false, "253.97", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Main().SetInchUnits(c.inch);
        ASSERT_TRUE(tarnex::partedit::NewLeadWindow(Main(), objects.Config(), objects.Settings(), true));
        CLeadInFrame* frame = tarnex::partedit::LastLeadWindow();
        ASSERT_NE(frame, nullptr);
        // The recorded messages pile up over the cases, so each case compares with the count it
        // started from.
        const size_t before = messages.MessageTexts().size();
        TypeInto(Find<QLineEdit>(&frame->Bar(), CLeadInBar::kLength), QString::fromLatin1(c.typed));
        // The commit gives the verdict on the typed text: a refused length returns false and adds
        // exactly one message, an accepted one adds none.
        EXPECT_EQ(frame->CommitSegment(), c.accepted);
        EXPECT_EQ(messages.MessageTexts().size(), before + (c.accepted ? 0 : 1));
        if (!c.accepted) {
            EXPECT_NE(messages.MessageTexts().back().find("Enter a number between"), std::string::npos);
        }
        frame->CloseWithoutAsking();
    }
}

TEST_F(LeadWindowTest, AMillimetreLeadInSavesItsLeadOutStartUnchanged)
{
    Main().SetInchUnits(false);
    const fs::path hook = dir / "hook.ldn";
    // A lead-in carrying a start distance that two millimetre decimals cannot show exactly.
    CLeadIn lead;
    ASSERT_EQ(lead.LoadFile(CString((kData / "leads" / "hook.ldn").string())), tarnex::kStatusSuccess);
    lead.leadOutStartDistance = 0.1234f;
    ASSERT_EQ(lead.SaveFile(CString(hook.string())), tarnex::kStatusSuccess);
    CLeadInFrame* frame = OpenLead(hook);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(Find(&frame->Bar(), CLeadInBar::kStart)->isVisible());
    // Three steps on a lead of two segments also go past the last one.
    for (int i = 0; i < 3; ++i)
        Click(Find(&frame->Bar(), CLeadInBar::kNext));
    ASSERT_TRUE(frame->RunCommand(tarnex::kIdFileSave));
    CLeadIn read;
    ASSERT_EQ(read.LoadFile(CString(hook.string())), tarnex::kStatusSuccess);
    EXPECT_FLOAT_EQ(read.leadOutStartDistance, 0.1234f);
}

TEST_F(LeadWindowTest, NewLeadsProposeTheirNameInTheLeadFolderAndADamagedFileOpensNoWindow)
{
    // Set before the leads are made, because the folder proposed by Save As is checked against it.
    objects.Settings().LeadInPath = CString(dir.path().string());
    ASSERT_TRUE(Main().Files().New(tarnex::partedit::kLeadOutTemplateId));
    CLeadInFrame* out = tarnex::partedit::LastLeadWindow();
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(Find(&out->Bar(), CLeadInBar::kStart)->isVisible());
    Shot(*out, "lead-out-editor");
    ASSERT_TRUE(Main().Files().New(tarnex::partedit::kLeadInTemplateId));
    // Fetched again after the second New, since LastLeadWindow now gives the lead-in window; the
    // lead-out window keeps its own pointer.
    CLeadInFrame* in = tarnex::partedit::LastLeadWindow();
    ASSERT_NE(in, nullptr);
    const QString title = in->LeadDocument().Title().ToUtf8().c_str();
    ASSERT_TRUE(title.startsWith(QStringLiteral("LeadIn")));
    QString proposed;
    // The name typed equals the one expected as the proposal, so only the captured text shows what
    // the dialog offered.
    SaveAs(*in, (title + QStringLiteral(".ldn")).toStdString(), &proposed);
    EXPECT_EQ(QFileInfo(proposed).fileName(), title + QStringLiteral(".ldn"));
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), QString::fromStdString(dir.path().string()));

    const fs::path damaged = dir / "damaged.ldn";
    // The temporary stream is destroyed at the end of the statement, so the text is on disk before
    // the file is opened.
    std::ofstream(damaged, std::ios::binary) << "not a lead";
    // Counted here because windows are already open; the failed open must not add one.
    const size_t windows = Main().Frames().size();
    EXPECT_FALSE(Main().OpenDocumentFile(CString(damaged.string())));
    EXPECT_EQ(Main().Frames().size(), windows);
    EXPECT_NE(messages.MessageTexts().back().find("Error occured reading lead in file"), std::string::npos);
}

// The box is set on the second of two segments. The next step leaves that segment and finds the
// box disabled; stepping back finds it enabled and still checked, so the mark stays with its
// segment and can be taken off there.
TEST_F(LeadWindowTest, M45BelongsToOneSegment)
{
    Main().SetInchUnits(true);
    const fs::path hook = dir / "hook.ldn";
    fs::copy_file(kData / "leads" / "hook.ldn", hook);
    CLeadInFrame* frame = OpenLead(hook);
    ASSERT_NE(frame, nullptr);
    Click(Find(&frame->Bar(), CLeadInBar::kNext));
    Click(Find(&frame->Bar(), CLeadInBar::kM45));
    Click(Find(&frame->Bar(), CLeadInBar::kNext));
    EXPECT_FALSE(Find(&frame->Bar(), CLeadInBar::kM45)->isEnabled());
    Click(Find(&frame->Bar(), CLeadInBar::kPrev));
    EXPECT_TRUE(Find(&frame->Bar(), CLeadInBar::kM45)->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>(&frame->Bar(), CLeadInBar::kM45)->isChecked());
}
