// The windows and dialogs of the group, fixture, drawing, nest, part and plot documents, each opened
// over a small document as the user opens it, at the default font and again at one a fifth larger:
// no label or button text wider than its control shows it, no control outside its page, no window
// beyond a 1280 x 800 screen. What is found is printed, and each picture at both fonts is kept
// under screenshots/windows.

#include "cad/CadConvertPages.h"
#include "cad/ui/CadConvertDlg.h"
#include "cad/ui/CadFrame.h"
#include "cad/ui/CadImpSel.h"
#include "cad/ui/CadPane.h"
#include "cad/ui/ExportDlg.h"
#include "cad/ui/FeaturePropsDlg.h"
#include "cad/ui/PartPropsPages.h"
#include "cad/ui/ShapeEdit.h"
#include "config/ui/FeedrateDlg.h"
#include "nest/Nest.h"
#include "nest/ui/BestSheetDlg.h"
#include "nest/ui/PartListEdit.h"
#include "nest/ui/RemnantSelect.h"
#include "nestui/GroupDocument.h"
#include "nestui/ui/FixtureFrame.h"
#include "nestui/ui/FixtureProps.h"
#include "nestui/ui/GroupBar.h"
#include "nestui/ui/GroupEdit.h"
#include "nestui/ui/GroupFrame.h"
#include "nestui/ui/NestGraphFrame.h"
#include "nestui/ui/PartListPage.h"
#include "nestui/ui/SequenceDialogs.h"
#include "nestui/ui/SheetListEdit.h"
#include "nestui/ui/SheetListPage.h"
#include "nestui/ui/TemplateEdit.h"
#include "nc/ui/NcWindows.h"
#include "nc/ui/PlotFrame.h"
#include "nc/ui/TimeDetailsDlg.h"
#include "part/TextEtchData.h"
#include "part/ops/TabSettings.h"
#include "part/ui/AutoTabDialog.h"
#include "part/ui/EditTextDialog.h"
#include "partedit/dialogs/LeadEditModel.h"
#include "partedit/dialogs/ui/LeadEdit.h"
#include "partedit/dialogs/ui/PvcEtchParms.h"
#include "partedit/dialogs/ui/SelLeadIn.h"
#include "partedit/dialogs/ui/SeqNum.h"
#include "partedit/dialogs/ui/SheetIdEtchParms.h"
#include "partedit/dialogs/ui/TabEdit.h"
#include "partedit/dialogs/ui/VerifyNumbers.h"
#include "partedit/editor/PartDocument.h"
#include "partedit/editor/ui/PartEditDialogs.h"
#include "partedit/editor/ui/PartFrame.h"
#include "partedit/editor/ui/WorkCoordinatesDialog.h"
#include "platform/ui/DocFrame.h"
#include "tests/nestui/ui/NestWindowFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ui/LayoutCheck.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBrowser>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace tarnex::test {
namespace {

using tarnex::uitest::Click;
using tarnex::uitest::CloseModal;
using tarnex::uitest::CModalDriver;
using tarnex::uitest::Find;

// A lead preview that shows nothing: the dialog's layout is what is looked at.
class CNoLeadPreview : public partedit::ILeadPreview {
public:
    void ApplyLeadIn(double, int, int, int16_t) override {}
    void ApplyCustomLeadIn(const CString&) override {}
    void ApplyLeadOut(double, int) override {}
    void ApplyCustomLeadOut(const CString&) override {}
    void MoveLead(bool, double) override {}
};

// GoogleTest builds a new fixture object for each test, so scale and findings start fresh every
// time. AtBothFonts sets scale, Look reads it and adds to findings, and AtBothFonts fails the test
// at the end if anything was collected. Dialogs that hold their caller go through LookAtModal,
// which ends in Look as well.
class DocumentWindowLayout : public NestWindowFixture {
protected:
    // The variable has to be set before the base SetUp, so that whatever is created there already
    // sees the test's own folder. This reads dir before the base SetUp has run, so dir must be
    // usable from the moment the fixture is constructed.
    void SetUp() override
    {
        // Fixture templates go to a folder of the test's own.
        xdg.emplace("XDG_DATA_HOME", (dir / "xdg").string());
        NestWindowFixture::SetUp();
        // The main window on a 1280 x 800 screen, where documents open at their own sizes.
        Frame().resize(1280, 800);
        // QPixmap::save creates no folders, so without this the pictures of a first run could not
        // be written. mkpath also makes missing parents and succeeds when the folder is already
        // there.
        QDir().mkpath(folder);
        QApplication::processEvents();
    }
    // Undone in the reverse order of SetUp: the base class takes its windows down while the
    // variable still names the test's folder, and the variable is released after that.
    void TearDown() override
    {
        NestWindowFixture::TearDown();
        xdg.reset();
    }

    // The window as it shows now: its picture kept, its findings added.
    void Look(QWidget* window, const QString& name)
    {
        // Queued resize, layout and paint events are handled first; otherwise the picture and the
        // check could see the window at sizes it is about to leave.
        QApplication::processEvents();
        // Holds in the second pass alone. The suffix keeps the two pictures apart: "group" is
        // saved as group.png at scale 1 and as group-font-120.png at scale 1.2.
        const bool larger = scale > 1;
        // A picture that cannot be saved is reported by name, but the layout is still checked,
        // since EXPECT does not leave the method.
        EXPECT_TRUE(window->grab().save(folder + QLatin1Char('/') + name +
                                        (larger ? QStringLiteral("-font-120") : QString()) + QStringLiteral(".png")))
            << name.toStdString();
        // Findings are collected here and not judged, so one run lists the faults of all the
        // windows it reached instead of stopping at the first.
        findings << tarnex::uitest::CheckLayout(window, name + (larger ? QStringLiteral(", font +20 %") : QString()));
    }
    // `open` opens a modal window of the class W: `step` runs on it (it may open further windows
    // of `driver`), then it is looked at and closed.
    template <class W>
    void LookAtModal(CModalDriver& driver, const QString& name, const std::function<void()>& open,
                     std::function<void(W*)> step = {})
    {
        // The handler is registered before the window is opened, because a modal window holds the
        // code that opened it until it is closed. name and step are captured by value: with no
        // `open`, the handler runs after this method has returned and its arguments are gone.
        driver.Expect<W>(
            [this, name, step](W* w) {
                // Looked at before step, so the picture called name shows the window as it opened.
                // A state that step brings about needs a Look of its own inside step.
                Look(w, name);
                if (step)
                    step(w);
                // An ASSERT that fails inside step returns from step alone, so this line is still
                // reached and the window does not stay open holding its caller.
                CloseModal(w);
            },
            name.toStdString());
        // Without `open` the window is merely announced to the driver. The caller must then open
        // the first window of the chain and call WaitUntilMet itself, as the fixture properties
        // and the convert dialog do.
        if (open) {
            open();
            EXPECT_TRUE(driver.WaitUntilMet()) << name.toStdString();
        }
    }
    // Runs `each` once at the default font and once at one a fifth larger, then prints what was
    // found under `heading`.
    void AtBothFonts(const QString& heading, const std::function<void()>& each)
    {
        // A failed ASSERT inside `each` leaves that lambda and not this loop, so the larger font
        // is still tried and the findings gathered so far are still printed.
        for (const double s : {1.0, 1.2}) {
            scale = s;
            // Lives for one turn of the loop, so the first font scale is gone before the next is
            // applied. The events left over from the pass are handled below while its font is
            // still in force.
            tarnex::uitest::CApplicationFontScale font(s);
            each();
            QApplication::processEvents();
        }
        EXPECT_TRUE(tarnex::uitest::PrintLayoutFindings(heading, findings).isEmpty());
    }
    // Copies the whole configured array, empty entries included, into the vector that the etch
    // dialogs take.
    std::vector<CString> ProcessNames() { return {std::begin(Config().ProcessNames), std::end(Config().ProcessNames)}; }

    // Joined at compile time, so TARNEX_SCREENSHOT_DIR must be defined by the build as a string
    // literal.
    const QString folder = QStringLiteral(TARNEX_SCREENSHOT_DIR "/windows");
    // Optional so that SetUp and TearDown decide when the variable is set and released, rather
    // than the lifetime of the fixture object.
    std::optional<tarnex::test::ScopedEnvironment> xdg;
    double scale = 1;
    QStringList findings;
};

TEST_F(DocumentWindowLayout, TheGroupAndFixtureWindowsFitTheirTexts)
{
    AtBothFonts(QStringLiteral("group and fixture windows"), [&] {
        ASSERT_TRUE(Frame().Files().New(tarnex::nestui::kGroupTemplateId));
        tarnex::nestui::ui::CGroupFrame* group = tarnex::nestui::ui::LastGroupWindow();
        ASSERT_NE(group, nullptr);
        Look(group, QStringLiteral("group"));
        CModalDriver driver;
        LookAtModal<tarnex::nestui::ui::CGroupEdit>(driver, QStringLiteral("group-add-part"), [&] { group->OnAdd(); });
        // The same window is looked at twice, before and after this box is clicked, as the click
        // changes what the group shows. Each pass opens a new group, so the second does not
        // inherit the state left by the first.
        Find<QCheckBox>(&group->Bar(), tarnex::nestui::ui::CGroupBar::kStructured)->click();
        Look(group, QStringLiteral("group-structured"));
        group->CloseWithoutAsking();

        ASSERT_TRUE(Frame().RunCommand(tarnex::app::CMainFrame::kIdNewFixtureNest));
        tarnex::nestui::ui::CFixtureFrame* fixture = tarnex::nestui::ui::LastFixtureWindow();
        ASSERT_NE(fixture, nullptr);
        Look(fixture, QStringLiteral("fixture"));
        using tarnex::nestui::ui::CFixtureFrame;
        using tarnex::nestui::ui::CFixtureProps;
        using tarnex::nestui::ui::CTemplateEdit;
        // The properties, their template editor and its name for a new template, each opened from
        // the one before.
        LookAtModal<CFixtureProps>(driver, QStringLiteral("fixture-properties"), {},
                                   [&](CFixtureProps* props) { Click(Find(props, CFixtureProps::kIdEditTemplates)); });
        LookAtModal<CTemplateEdit>(driver, QStringLiteral("fixture-templates"), {},
                                   [&](CTemplateEdit* edit) { Click(Find(edit, CTemplateEdit::kIdNew)); });
        LookAtModal<tarnex::nestui::ui::CTemplateName>(driver, QStringLiteral("fixture-template-name"), {});
        // One click starts the chain. The three expectations above must already stand, since the
        // step of each window presses the button that opens the next: properties, then templates,
        // then the name.
        Click(fixture->Button(CFixtureFrame::kIdProperties));
        ASSERT_TRUE(driver.WaitUntilMet());
        fixture->CloseWithoutAsking();
    });
}

TEST_F(DocumentWindowLayout, TheDrawingWindowAndItsDialogsFitTheirTexts)
{
    using tarnex::cad::ui::CCadConvertDlg;
    AtBothFonts(QStringLiteral("drawing windows and dialogs"), [&] {
        // Counted first so that a frame which was already there cannot pass for the new one: the
        // count must grow, and the last frame of the list is taken as the drawing just opened.
        const int before = int(Frame().findChildren<tarnex::cad::ui::CCadFrame*>().size());
        ASSERT_TRUE(Frame().OpenDocumentFile(Str(data / "drawings" / "flange-mm.dxf")));
        const QList<tarnex::cad::ui::CCadFrame*> drawings = Frame().findChildren<tarnex::cad::ui::CCadFrame*>();
        ASSERT_GT(int(drawings.size()), before);
        tarnex::cad::ui::CCadFrame* drawing = drawings.back();
        Look(drawing, QStringLiteral("drawing"));

        // Convert: each of its pages, the corner loop's properties and the custom lead chooser.
        CModalDriver driver;
        // LookAtModal has already looked at the page the dialog opens on, so the loop starts at
        // index 1. Picture names count from one: index 1 gives convert-page-2, index 2 gives
        // convert-page-3.
        LookAtModal<CCadConvertDlg>(driver, QStringLiteral("convert"), {}, [&](CCadConvertDlg* dialog) {
            for (int page = 1; page < dialog->Pages()->PageCount(); ++page) {
                ASSERT_TRUE(dialog->Pages()->SetActivePage(page));
                Look(dialog, QStringLiteral("convert-page-%1").arg(page + 1));
            }
            // The loop above ended on the last page, so the page with the wanted button is made
            // active again before it is pressed. The same is done for the leads page below.
            ASSERT_TRUE(dialog->Pages()->SetActivePage(1));
            auto* loop = Find<QAbstractButton>(dialog->Advanced(), tarnex::cad::CAdvancedPageModel::kCornerLoop);
            // Clicked only when it is off, because a click on a checked button would turn the
            // corner loop off again just before its properties are asked for.
            if (!loop->isChecked())
                Click(loop);
            Click(Find(dialog->Advanced(), tarnex::cad::CAdvancedPageModel::kCornerLoopProps));
            ASSERT_TRUE(dialog->Pages()->SetActivePage(2));
            Click(Find(dialog->Leads(), tarnex::cad::CLeadPageModel::kCustomIn));
            Click(Find(dialog->Leads(), tarnex::cad::CLeadPageModel::kInBrowse));
        });
        // These two are opened by the step above, in this order. They are registered before the
        // Convert click, so both are expected by the time the step presses their buttons.
        LookAtModal<tarnex::cad::ui::CCornerLoopProps>(driver, QStringLiteral("corner-loop"), {});
        LookAtModal<tarnex::ui::CSelLeadIn>(driver, QStringLiteral("custom-lead-chooser"), {});
        Click(Find(drawing->Pane(), tarnex::cad::ui::CCadDialog::kConvert));
        ASSERT_TRUE(driver.WaitUntilMet());
        drawing->CloseWithoutAsking();

        LookAtModal<tarnex::cad::ui::CCadImpSel>(driver, QStringLiteral("import-drawing"), [&] {
            Frame().Action(tarnex::app::CMainFrame::kIdImportCad)->trigger();
        });
        // Each shape's name shows whole under its picture.
        LookAtModal<tarnex::cad::ui::CShapeEdit>(
            driver, QStringLiteral("shape-library"),
            [&] { Frame().Action(tarnex::app::CMainFrame::kIdShapeLibrary)->trigger(); },
            [&](tarnex::cad::ui::CShapeEdit* library) {
                QListWidget* list = library->List();
                for (int i = 0; i < list->count(); ++i) {
                    const QListWidgetItem* item = list->item(i);
                    // The width of the name on one line, in pixels, against the width of its cell;
                    // an exact fit passes. EXPECT lets the loop go on, so every name that is too
                    // long is reported.
                    EXPECT_LE(list->fontMetrics().horizontalAdvance(item->text()), list->visualItemRect(item).width())
                        << item->text().toStdString() << " at font " << scale;
                }
            });
    });
}

TEST_F(DocumentWindowLayout, TheNestPartAndPlotDialogsFitTheirTexts)
{
    AtBothFonts(QStringLiteral("nest, part and plot dialogs"), [&] {
        CModalDriver driver;
        // The sample nest: a part and a sheet added, a remnant chosen, the results of a sheet
        // trial, the etch settings of its cut sequence.
        tarnex::nestui::ui::CNestFrame* nest = Open(data / "nests" / "sample.nst");
        ASSERT_NE(nest, nullptr);
        LookAtModal<tarnex::nest::ui::CPartListEdit>(driver, QStringLiteral("nest-add-part"),
                                                     [&] { nest->PartPage().OnAdd(); });
        nest->Pages().SetActivePage(tarnex::nestui::ui::CNestFrame::kSheetPage);
        LookAtModal<tarnex::nestui::ui::CSheetListEdit>(
            driver, QStringLiteral("nest-add-sheet"), {}, [&](tarnex::nestui::ui::CSheetListEdit* edit) {
                // A remnant: its file and Browse.
                edit->SelectItems({1}, 1);
                // A second picture of the same dialog: the first showed it as it opened, this one
                // after the remnant entry has been selected.
                Look(edit, QStringLiteral("nest-add-remnant"));
                // A hidden label passes whatever its text. What fails is a visible label whose
                // whole text is "in.", a unit left standing beside a size that is not shown.
                for (const QLabel* label : edit->findChildren<QLabel*>())
                    EXPECT_FALSE(label->isVisible() && label->text() == QStringLiteral("in."))
                        << "a unit shown without its size";
                Click(Find(edit, tarnex::nestui::ui::CSheetListEdit::kBrowse));
            });
        LookAtModal<tarnex::nest::ui::CRemnantSelect>(driver, QStringLiteral("nest-remnant"), {});
        // Opens the sheet dialog, whose step opens the remnant chooser through Browse. Both were
        // announced without an `open`, so the wait follows here.
        nest->SheetPage().OnAdd();
        ASSERT_TRUE(driver.WaitUntilMet());
        // Declared outside the block below so that it outlives the results dialog built from it.
        // Each entry is moved into the list, leaving info empty.
        CTypedPtrList<CNestedSheetInfo> trials;
        for (const char16_t* sheet : {u"96.000 x 48.000", u"120.000 x 60.000"}) {
            auto info = std::make_unique<CNestedSheetInfo>();
            info->Sheet = CString(sheet);
            info->Complete = 3;
            info->Required = 3;
            info->AvgUtil = 61.5;
            info->BestUtil = 70.25;
            info->WorstUtil = 48.75;
            trials.AddTail(std::move(info));
        }
        // For dialogs that can be shown without a modal loop, so no driver is needed. OnInitDialog
        // is called by hand before show for those derived from CDialogBase. The dialog is a
        // temporary of the calling statement, so it is finished with when that statement ends.
        const auto shown = [&](QDialog&& dialog, const QString& name) {
            if (auto* ours = dynamic_cast<tarnex::ui::CDialogBase*>(&dialog))
                ours->OnInitDialog();
            dialog.show();
            Look(&dialog, name);
            dialog.hide();
        };
        {
            // The results table shows whole, without scrolling sideways.
            tarnex::nest::ui::CBestSheetDlg results(trials, 0, nest);
            results.show();
            Look(&results, QStringLiteral("nest-sheet-trials"));
            EXPECT_FALSE(results.Table()->horizontalScrollBar()->isVisible()) << "at font " << scale;
            // One pixel is allowed for rounding: with a viewport 600 wide, a document 601 wide
            // passes and one 601.5 wide fails.
            EXPECT_LE(results.Table()->document()->size().width(), results.Table()->viewport()->width() + 1);
            results.hide();
        }
        // A reference into the open nest, so it must not be used after the nest is closed below.
        const CNestParms& parms = *nest->NestDocument().Nest().NestParms;
        shown(tarnex::ui::CPVCEtchParms({parms.EtchHole, parms.EtchHoleDia, parms.PvcProc, parms.PvcHeadRaise},
                                        ProcessNames(), true, nest),
              QStringLiteral("nest-plastic-etch"));
        shown(tarnex::ui::CSheetIDEtchParms(parms.EtchIDParms, ProcessNames(), true, nest),
              QStringLiteral("nest-sheet-id-etch"));
        // Its layout window and the sequence numbers asked there.
        tarnex::nestui::ui::CNestGraphFrame* graph = nest->OpenGraphWindow();
        ASSERT_NE(graph, nullptr);
        graph->ShowLayout();
        Look(graph, QStringLiteral("nest-layout-window"));
        tarnex::nestui::ui::CSequenceDialogs sequence(graph);
        int first = 2, second = 5;
        LookAtModal<tarnex::ui::CSeqNum>(driver, QStringLiteral("nest-sequence-number"),
                                         [&] { sequence.SequenceNumber(first, 1, 12); });
        LookAtModal<tarnex::ui::CChangeTwoSeq>(driver, QStringLiteral("nest-two-sequence-numbers"),
                                               [&] { sequence.TwoSequenceNumbers(first, 1, 6, second, 7, 12); });
        nest->CloseGraphWindow();
        nest->CloseWithoutAsking();

        // The bracket: the part editor's dialogs over its window.
        const QList<tarnex::partedit::CPartFrame*> before = Frame().findChildren<tarnex::partedit::CPartFrame*>();
        ASSERT_TRUE(Frame().OpenDocumentFile(Str(data / "parts" / "bracket.prt")));
        const QList<tarnex::partedit::CPartFrame*> parts = Frame().findChildren<tarnex::partedit::CPartFrame*>();
        ASSERT_GT(parts.size(), before.size());
        tarnex::partedit::CPartFrame* part = parts.back();
        // Works on the part's window, so all its dialogs have to be run before that window is
        // closed. The values they edit are the locals below, which are kept from one dialog to the
        // next.
        tarnex::partedit::CWindowedPartEditDialogs dialogs(*part, Config(), Settings(), [] { return true; });
        CNoLeadPreview preview;
        tarnex::partedit::CLeadEditValues leads;
        tarnex::partedit::CSeqNumValues numbers;
        numbers.Highest = 4;
        CTabSettings tabs;
        CTextEtchData text;
        int process = 0, feed = 100;
        double x = 1, y = 2;
        LookAtModal<tarnex::ui::CLeadEdit>(driver, QStringLiteral("part-lead"),
                                           [&] { dialogs.EditLeads(leads, preview); });
        LookAtModal<tarnex::ui::CLeadinEditSimple>(driver, QStringLiteral("part-lead-simple"),
                                                   [&] { dialogs.EditLeadsSimple(leads); });
        LookAtModal<tarnex::ui::CSeqNum>(driver, QStringLiteral("part-sequence-number"),
                                         [&] { dialogs.SequenceNumber(numbers, false); });
        // The same dialog class as the call before, with the flag turned on; the separate name
        // keeps its picture from overwriting the other.
        LookAtModal<tarnex::ui::CSeqNum>(driver, QStringLiteral("part-sequence-number-open-path"),
                                         [&] { dialogs.SequenceNumber(numbers, true); });
        LookAtModal<tarnex::ui::CFeedrateDlg>(driver, QStringLiteral("part-feedrate"), [&] { dialogs.Feedrate(feed); });
        LookAtModal<tarnex::partedit::CWorkCoordinatesDialog>(driver, QStringLiteral("part-work-coordinates"),
                                                              [&] { dialogs.MachineCoordinates(x, y, true, true); });
        LookAtModal<tarnex::ui::CAutoTab>(driver, QStringLiteral("part-auto-tabs"),
                                          [&] { dialogs.AutoTabOptions(tabs); });
        LookAtModal<tarnex::ui::CTabEdit>(driver, QStringLiteral("part-new-tab"), [&] { dialogs.NewTab(tabs, true); });
        LookAtModal<tarnex::ui::CEditText>(driver, QStringLiteral("part-text"),
                                           [&] { dialogs.EditText(text, process); });
        LookAtModal<tarnex::cad::ui::CExportDlg>(driver, QStringLiteral("part-export"),
                                                 [&] { part->OnExportCadFile(); });
        shown(tarnex::ui::CVerifyNumbers({&part->PartDocument().Part()}, part), QStringLiteral("part-verify-numbers"));
        part->CloseWithoutAsking();

        // A program of two sheets: its plot window and the details of its time.
        std::ofstream(dir / "job.cnc", std::ios::binary)
            << "G20 G90\r\nN10 G00 X1 Y1\r\nG01 X5 Y1 F100\r\nM50\r\nG00 X2 Y2\r\nG01 X2 Y8\r\nM30\r\n";
        // The stream above is a temporary, so the program is flushed and closed before it is
        // opened here. Binary mode keeps its \r\n line ends as written on any platform.
        ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "job.cnc")));
        ASSERT_TRUE(Frame().RunCommand(tarnex::nc::ui::kIdPlotNc));
        // The plot window is taken from the active frame, so this has to follow the command at
        // once. The cast gives null if some other kind of frame is active.
        auto* plot = dynamic_cast<tarnex::nc::ui::CPlotFrame*>(Frame().ActiveFrame());
        ASSERT_NE(plot, nullptr);
        Look(plot, QStringLiteral("plot"));
        LookAtModal<tarnex::nc::ui::CTimeDetailsDlg>(driver, QStringLiteral("plot-time-details"),
                                                     [&] { plot->ShowDetails(); });
        plot->close();
        // Closes the frames still open, among them the program's own, so that the second pass does
        // not start among the documents of the first. findChildren returns a list of its own,
        // which closing a frame does not alter.
        for (tarnex::ui::CDocFrame* frame : Frame().findChildren<tarnex::ui::CDocFrame*>())
            frame->CloseWithoutAsking();
    });
}

} // namespace
} // namespace tarnex::test
