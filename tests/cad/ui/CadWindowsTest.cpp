/*
 * Drives the program's main window with synthetic mouse events, button clicks and scripted
 * dialogs, and checks the outcome in widgets, pixels, settings and files on disk. The fixture
 * gives each test a fresh session, its own copy of the configuration and its own output folder. A
 * test that meets a modal dialog queues its answer with CModalDriver before the action that opens
 * it, and WaitUntilMet() then confirms that the dialog came. Converted parts and sheets are read
 * back through the tool's dump. The last test leaves the main window aside and compares two views
 * of one document pixel by pixel.
 */
#include "cad/CadSelection.h"
#include "cad/DwgReader.h"
#include "cad/ui/CadConvertDlg.h"
#include "cad/ui/CadImpSel.h"
#include "cad/ui/ShapeEdit.h"
#include "platform/ui/Colours.h"
#include "tests/cad/ui/CadWindowFixture.h"
#include "tests/platform/ui/ViewPicture.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

using namespace tarnex::cad;
using namespace tarnex::cad::ui;
namespace fs = std::filesystem;
using tarnex::uitest::Click;
using tarnex::uitest::CModalDriver;
using tarnex::uitest::Find;
using tarnex::uitest::TypeInto;

namespace {

class CadWindows : public tarnex::test::CadWindowFixture {
protected:
    // Looks for a part of a message, so that a test need not repeat the whole wording; false when
    // no message was shown.
    bool AnyMessageHolds(const std::string& part) const
    {
        const std::vector<std::string> texts = answers.MessageTexts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }
    // Runs the drawing window's "Convert", the dialog answered by `step`.
    void Convert(CCadFrame& frame, std::function<void(CCadConvertDlg*)> step)
    {
        // A modal dialog holds up the click that opens it, so its answer has to be queued before
        // the click. The wait afterwards turns a dialog that never came into a failure.
        CModalDriver driver;
        driver.Expect<CCadConvertDlg>(std::move(step), "the conversion dialog");
        Click(Find(frame.Pane(), CCadDialog::kConvert));
        EXPECT_TRUE(driver.WaitUntilMet());
    }
    // Sends one event straight to the widget, without a real pointer. As in Qt, `buttons` is the
    // state after the event: the left button for a press or a drag, none for the release that ends
    // it.
    static void Mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        // No single button causes a move, so its `button` is NoButton while the held one still
        // shows in `buttons`.
        QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // Goes through the view's mapping as it is now, so a pixel worked out before a resize, zoom or
    // pan no longer marks the same model point after it.
    static QPointF OnScreen(CCadView& view, double x, double y)
    {
        return view.ToDevice(view.Mapping().ToLogical(x, y));
    }
};

TEST_F(CadWindows, ADrawingOpensWithItsLayersAndIsNeverWritten)
{
    // Works on a copy in the test's own folder, so that even a failing run leaves the sample as it
    // was; size and write time are taken before the window opens.
    const fs::path copy = dir / "flange-mm.dxf";
    fs::copy(drawings / "flange-mm.dxf", copy);
    const auto bytes = fs::file_size(copy);
    const auto stamp = fs::last_write_time(copy);
    CCadFrame* frame = Open(copy);
    ASSERT_NE(frame, nullptr) << (answers.MessageTexts().empty() ? "" : answers.MessageTexts().front());
    QListWidget* layers = frame->Pane()->Layers();
    QStringList names;
    for (int i = 0; i < layers->count(); ++i) {
        names << layers->item(i)->text();
        EXPECT_EQ(layers->item(i)->checkState(), Qt::Checked);
    }
    // Asks for three layers by name and not for the exact list, so further layers in the drawing
    // do no harm.
    for (const char* layer : {"CUT", "HOLES", "NOTES"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(layer))) << names.join(u',').toStdString();
    EXPECT_TRUE(Find(frame->Pane(), CCadDialog::kShowText)->isEnabled()) << "the drawing has a text";
    EXPECT_FALSE(Find(frame->Pane(), CCadDialog::kThickness)->isVisible()) << "no thickness in its header";

    // Save is not offered, and Ctrl+S leaves the file as it was.
    Frame().UpdateCommandStates();
    EXPECT_FALSE(Frame().Action(tarnex::app::CMainFrame::kIdSave)->isEnabled());
    EXPECT_FALSE(Frame().Action(tarnex::app::CMainFrame::kIdSaveAs)->isEnabled());
    // The command is also sent straight to the drawing window, past the disabled action, and the
    // window does not take it.
    EXPECT_FALSE(frame->RunCommand(tarnex::app::CMainFrame::kIdSave));
    EXPECT_FALSE(frame->CadDocument().IsModified());
    EXPECT_EQ(fs::file_size(copy), bytes);
    EXPECT_EQ(fs::last_write_time(copy), stamp);
}

TEST_F(CadWindows, AWindowDragShowsItsRectangleWhileItRunsAndDeselectsWhatItHolds)
{
    CCadFrame* frame = Open(drawings / "flange-mm.dxf");
    ASSERT_NE(frame, nullptr);
    // The size is fixed and the resize handled before any point is turned into pixels, because the
    // fitted scale depends on the viewport.
    frame->resize(900, 700);
    QApplication::processEvents();
    CCadView& view = *frame->CadView();
    view.ZoomExtents();
    QWidget* port = view.viewport();
    // Around the bolt hole at (180, 100), radius 9, and nothing else.
    const QPointF a = OnScreen(view, 166, 86), b = OnScreen(view, 194, 114);
    Mouse(port, QEvent::MouseButtonPress, a, Qt::LeftButton);
    // Two moves, so that the rectangle has to be replaced as the drag goes on: one overlay item is
    // expected after both, not two.
    Mouse(port, QEvent::MouseMove, (a + b) / 2, Qt::LeftButton);
    Mouse(port, QEvent::MouseMove, b, Qt::LeftButton);
    ASSERT_NE(view.DragItem(), 0);
    EXPECT_EQ(view.OverlayItems().size(), 1u);
    Mouse(port, QEvent::MouseButtonRelease, b, Qt::NoButton);
    EXPECT_EQ(view.DragItem(), 0);
    EXPECT_TRUE(view.OverlayItems().empty());
    int deselected = 0;
    // Everything is selected when a drawing opens, so whatever is unselected now was taken by the
    // drag.
    for (const CEntityData* e : frame->CadDocument().Drawing().Entities) {
        if (e->Selected)
            continue;
        ++deselected;
        CDrawingBox box = EntityBox(*e);
        // The hole is known by its box: 180 - 9 = 171 on the left and 100 + 9 = 109 at the top.
        EXPECT_NEAR(box.MinX, 171, 1e-6);
        EXPECT_NEAR(box.MaxY, 109, 1e-6);
    }
    EXPECT_EQ(deselected, 1);
    // Zoom Extents now fits what stays selected: the whole flange, 200 mm across.
    view.ZoomExtents();
    // The points span the flange's full width. The viewport's smaller side limits the fit, and the
    // factor 0.6 leaves room for margins: with a side of 600 pixels, the 200 units must cover more
    // than 360. A fit to the small hole alone would spread them far wider, so this is a lower
    // bound only.
    const QPointF left = OnScreen(view, 0, 100), right = OnScreen(view, 200, 100);
    EXPECT_GT(right.x() - left.x(), std::min(port->width(), port->height()) * 0.6);
}

// The window shows the drawing from a picture of its own; a selection or a layer switched off
// shows at once, and so do the endpoints.
TEST_F(CadWindows, TheShownDrawingFollowsSelectionLayersAndEndpoints)
{
    CCadFrame* frame = Open(drawings / "bracket-blocks-in.dxf");
    ASSERT_NE(frame, nullptr);
    frame->resize(900, 640);
    CCadView& view = *frame->CadView();
    view.ZoomExtents();
    const QColor selected = tarnex::ui::ToQColor(view.Pens().Selected);
    const QColor unselected = tarnex::ui::ToQColor(view.Pens().Unselected);
    // The colours come from the view's own pens and not from constants; were they equal, the
    // counts below could not tell selected from unselected.
    ASSERT_NE(selected, unselected);
    // Only exact matches count, so a pixel blended at the edge of a line is left out. That is why
    // the checks compare against thresholds and not against exact numbers.
    const auto count = [&view](QColor colour) {
        const QImage shown = view.viewport()->grab().toImage();
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                n += shown.pixelColor(x, y) == colour;
        return n;
    };
    // The steps build on one another, so their order matters: Select All works as a switch, and
    // its first click deselects because everything starts selected. The three flags say which
    // colours must be on show after the step.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool selectedShows, unselectedShows, redShows;
    } steps[] = {
        {"opened", [] {}, true, false, false},
        {"Select All deselects", [&] { Click(Find(frame->Pane(), CCadDialog::kSelectAll)); }, false, true, false},
        {"Select All again", [&] { Click(Find(frame->Pane(), CCadDialog::kSelectAll)); }, true, false, false},
        {"endpoints on", [&] { Click(Find(frame->Pane(), CCadDialog::kShowEndpoints)); }, true, false, true},
        {"every layer off",
         [&] {
             // Changing the check state makes the list emit itemChanged, as a user's click on the
             // box would. The endpoints are still switched on here, yet they have to vanish with
             // their layers.
             QListWidget* layers = frame->Pane()->Layers();
             for (int i = 0; i < layers->count(); ++i)
                 layers->item(i)->setCheckState(Qt::Unchecked);
         },
         false, false, false},
    };
    for (const Step& step : steps) {
        step.act();
        QApplication::processEvents();
        // More than 50 pixels of a pen's colour, or at least 25 of pure red for the endpoints,
        // count as drawn, so a few stray pixels do not pass for a drawing.
        EXPECT_EQ(count(selected) > 50, step.selectedShows) << step.what;
        EXPECT_EQ(count(unselected) > 50, step.unselectedShows) << step.what;
        EXPECT_EQ(count(QColor(255, 0, 0)) >= 25, step.redShows) << step.what;
    }
}

TEST_F(CadWindows, ConvertMakesAPartTheDumpReadsAndPlaysTheConfiguredSound)
{
    const fs::path sound = dir / "done.wav";
    // The content need not be playable, since the scripted answers just record the path of the
    // sound they are given.
    std::ofstream(sound) << "RIFF";
    Config().PlaySounds = 1;
    Config().ConvertDoneSoundOn = 1;
    Config().ConvertDoneSoundFile = Str(sound);
    CCadFrame* frame = Open(drawings / "flange-mm.dxf");
    ASSERT_NE(frame, nullptr);
    const fs::path part = out / "flange.prt";
    Convert(*frame, [&](CCadConvertDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Cad File Convert");
        // The name offered joins the part folder from the settings, the drawing's own name and the
        // part's ending. It is then typed over, so the file checked below also proves that the
        // typed name is used.
        EXPECT_EQ(dialog->OutputName().ToUtf8(), (out / "flange-mm.prt").string());
        TypeInto(Find(dialog, CCadConvertDlg::Model::kOutput), QString::fromStdString(part.string()));
        Click(Find(dialog, tarnex::ui::kIdOk));
    });
    ASSERT_TRUE(fs::exists(part)) << (answers.MessageTexts().empty() ? "" : answers.MessageTexts().back());
    const std::string dump = Dump(part);
    // Features are numbered from 0, so an index of 5 means that at least six were written: 1
    // outline + 1 bore + 4 bolt holes.
    EXPECT_NE(dump.find("Features[5]/"), std::string::npos) << "the outline, the bore and four bolt holes";
    EXPECT_NE(dump.find("CadFile = "), std::string::npos);
    // The part goes to its window.
    EXPECT_NE(Frame().FindDocument(Str(part)), nullptr);
    // Asserted before the element is read, since index 0 of an empty list would be out of bounds.
    ASSERT_EQ(answers.Sounds().size(), 1u);
    EXPECT_EQ(answers.Sounds()[0].ToUtf8(), sound.string());
}

TEST_F(CadWindows, ARemnantBecomesASheetAndTheDrawingClosesWhenAsked)
{
    CCadFrame* frame = Open(drawings / "remnant-in.dxf");
    ASSERT_NE(frame, nullptr);
    const fs::path sheet = out / "x.sht";
    Convert(*frame, [&](CCadConvertDlg* dialog) {
        auto* to = Find<QComboBox>(dialog, CCadConvertDlg::Model::kConvertTo);
        to->setCurrentIndex(1);
        // Setting the index in code does not emit activated(), which Qt keeps for a choice made by
        // the user, so the test emits it by hand.
        emit to->activated(1);
        // With a sheet as the target, the part's controls are hidden or disabled and the offered
        // name changes its ending: remnant-in.dxf gives remnant-in.sht.
        EXPECT_FALSE(Find(dialog, CCadConvertDlg::Model::kPropsGroup)->isVisible());
        EXPECT_FALSE(Find(dialog, CCadConvertDlg::Model::kFeatAvoid)->isEnabled());
        EXPECT_EQ(dialog->OutputName().ToUtf8(), (out / "remnant-in.sht").string());
        TypeInto(Find(dialog, CCadConvertDlg::Model::kOutput), QString::fromStdString(sheet.string()));
        auto* close = Find<QAbstractButton>(dialog, CCadConvertDlg::Model::kCloseDrawing);
        // A click toggles the box, so it is clicked only when it is off; a blind click could
        // switch the option off again.
        if (!close->isChecked())
            Click(close);
        Click(Find(dialog, tarnex::ui::kIdOk));
    });
    ASSERT_TRUE(fs::exists(sheet));
    const std::string dump = Dump(sheet);
    EXPECT_NE(dump.find("sheet"), std::string::npos) << dump.substr(0, 200);
    // Closing may be finished by queued events, so they run first; a window that is still in the
    // list but already closing is accepted too.
    QApplication::processEvents();
    EXPECT_TRUE(DrawingWindows().isEmpty() || DrawingWindows().front()->IsClosing());
}

TEST_F(CadWindows, EmailHandsTheDrawingToTheMailProgram)
{
    // Has to exist before the command runs, so that its script is the first xdg-email found on
    // PATH; its destructor puts the old PATH back.
    tarnex::test::CFakeProgram mail("xdg-email");
    CCadFrame* frame = Open(drawings / "flange-mm.dxf");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->RunCommand(tarnex::kIdEmailFile));
    const std::vector<std::string> args = mail.Arguments();
    // The fixture's path contains "..", so both sides are made canonical before they are compared.
    // weakly_canonical() also takes paths that do not exist, so an argument that is no file does
    // not throw.
    const std::string drawing = fs::weakly_canonical(drawings / "flange-mm.dxf").string();
    EXPECT_TRUE(std::any_of(args.begin(), args.end(), [&](const std::string& a) {
        return fs::weakly_canonical(a) == drawing;
    })) << (args.empty() ? "no call" : args.front());
}

TEST_F(CadWindows, PrintingToPdfShowsThePathAndTheSize)
{
    CCadFrame* frame = Open(drawings / "flange-mm.dxf");
    ASSERT_NE(frame, nullptr);
    const fs::path pdf = dir / "flange.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    ASSERT_TRUE(frame->PrintTo(printer));
    const tarnex::test::CProgramRun check = tarnex::test::RunProgram(
        QStringLiteral("qpdf"), {QStringLiteral("--check"), QString::fromStdString(pdf.string())});
    // qpdf returns 2 for errors and 3 for warnings, so asking for 0 rules out both.
    EXPECT_EQ(check.Exit, 0) << check.Output.toStdString();
    // The closing "-" sends the text to standard output, where RunProgram() collects it.
    const tarnex::test::CProgramRun text = tarnex::test::RunProgram(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    ASSERT_EQ(text.Exit, 0);
    // The page's font may join "fl" into one letter.
    std::string words = text.Output.toStdString();
    // The three bytes are U+FB02, the joined "fl", in UTF-8. Each pass removes one and adds none,
    // so the loop ends.
    for (std::size_t at; (at = words.find("\xEF\xAC\x82")) != std::string::npos;)
        words.replace(at, 3, "fl");
    EXPECT_NE(words.find("flange-mm.dxf"), std::string::npos) << words;
    // Inches on show: 200 mm is 7.874 in.
    EXPECT_NE(words.find("X Dim:7.874 in."), std::string::npos) << words;
}

TEST_F(CadWindows, ImportOfTwoDrawingsConvertsBothAndOpensNeither)
{
    CModalDriver driver;
    // Both answers are queued before the command is triggered, because the chooser and the
    // conversion dialog follow each other within it. Only one conversion dialog is expected: its
    // answer serves both drawings.
    driver.Expect<CCadImpSel>(
        [&](CCadImpSel* chooser) {
            EXPECT_EQ(chooser->windowTitle().toStdString(), "Select Drawing File");
            auto* types = chooser->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            const int all = types->findText(QStringLiteral("All Drawing Files"), Qt::MatchStartsWith);
            ASSERT_EQ(all, 3) << "the fourth filter";
            tarnex::uitest::ChooseFiles(chooser, QString::fromStdString(drawings.string()),
                                        {QStringLiteral("flange-mm.dxf"), QStringLiteral("plate-mm.igs")},
                                        types->itemText(all));
        },
        "the import chooser");
    driver.Expect<CCadConvertDlg>(
        [&](CCadConvertDlg* dialog) {
            EXPECT_EQ(dialog->windowTitle().toStdString(), "Cad Batch Convert");
            EXPECT_FALSE(Find(dialog, CCadConvertDlg::Model::kCloseDrawing)->isVisible());
            Click(Find(dialog, tarnex::ui::kIdOk));
        },
        "the batch's conversion dialog");
    Frame().Action(tarnex::app::CMainFrame::kIdImportCad)->trigger();
    ASSERT_TRUE(driver.WaitUntilMet());
    // No name was typed, so each part takes its drawing's name in the part folder.
    EXPECT_TRUE(fs::exists(out / "flange-mm.prt"));
    EXPECT_TRUE(fs::exists(out / "plate-mm.prt"));
    EXPECT_TRUE(DrawingWindows().isEmpty());
    // The setting counts filters from 1, so the filter at index 3 is stored as 4.
    EXPECT_EQ(Settings().LastCadType, 4);
    // Only the folder's own name is looked for, because the fixture's path contains ".." and the
    // stored path may be spelled differently.
    EXPECT_EQ(Settings().CadFilePath.ToUtf8().find(drawings.filename().string()) != std::string::npos, true);

    // One drawing chosen opens in its window.
    driver.Expect<CCadImpSel>(
        [&](CCadImpSel* chooser) {
            tarnex::uitest::ChooseFiles(chooser, QString::fromStdString(drawings.string()),
                                        {QStringLiteral("plate-mm.igs")});
        },
        "the import chooser again");
    // No conversion dialog is queued this time, as a single drawing goes to a window and is not
    // converted.
    Frame().Action(tarnex::app::CMainFrame::kIdImportCad)->trigger();
    ASSERT_TRUE(driver.WaitUntilMet());
    EXPECT_EQ(DrawingWindows().size(), 1);
}

TEST_F(CadWindows, ADwgDrawingSaysWhatToDoAndOpensNothing)
{
    const fs::path dwg = dir / "old.dwg";
    std::ofstream(dwg) << "AC1015" << std::string(200, '\0');
    // Without the DWG reader, the message names what to install.
    ::setenv("TARNEX_DWG_READER", (dir / "no-reader").c_str(), 1);
    // The variable points the search at a folder that does not exist. It is cleared straight
    // after, so that the last part of the test looks for the reader in the usual way.
    EXPECT_EQ(Open(dwg), nullptr);
    ::unsetenv("TARNEX_DWG_READER");
    EXPECT_TRUE(AnyMessageHolds("the npm package @mlightcad/libredwg-web is not installed"));
    // A truncated DXF says so in the reader's words, then that it is no valid DXF file.
    const fs::path cut = dir / "cut.dxf";
    // The text ends after group code 10, with neither its value nor the end of the section.
    std::ofstream(cut) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n";
    EXPECT_EQ(Open(cut), nullptr);
    EXPECT_TRUE(AnyMessageHolds("File is not a valid DXF file."));
    EXPECT_TRUE(DrawingWindows().isEmpty());
    // With it, a DWG drawing opens as its DXF twin does: one circle.
    const fs::path circle = fs::path(TARNEX_TEST_DATA) / ".." / ".." / ".." / "shared" / "dwg" / "circle_2007.dwg";
    // This part needs both the shared sample and an installed reader; where either is missing it
    // is passed over without a failure.
    if (fs::exists(circle) && tarnex::cad::MissingDwgReader(tarnex::cad::FindDwgReader()).empty()) {
        auto* frame = Open(circle);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->CadDocument().Drawing().Entities.GetCount(), 1);
    }
}

TEST_F(CadWindows, TheShapeLibraryWritesTheRectangleAndItOpens)
{
    CModalDriver driver;
    // OK in the library leads on to Save Part As, so both answers are queued before the action is
    // triggered.
    driver.Expect<CShapeEdit>(
        [&](CShapeEdit* library) {
            QListWidget* list = library->List();
            const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("Rectangle"), Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty());
            list->setCurrentItem(found.front());
            Click(Find(library, tarnex::ui::kIdOk));
        },
        "the shape library");
    driver.Expect<tarnex::ui::CPersistOpenDlg>(
        [&](tarnex::ui::CPersistOpenDlg* save) {
            EXPECT_EQ(save->windowTitle().toStdString(), "Save Part As");
            tarnex::uitest::ChooseFiles(save, QString::fromStdString(out.string()), {QStringLiteral("rect.prt")});
        },
        "Save Part As");
    Frame().Action(tarnex::app::CMainFrame::kIdShapeLibrary)->trigger();
    ASSERT_TRUE(driver.WaitUntilMet());
    const fs::path part = out / "rect.prt";
    ASSERT_TRUE(fs::exists(part)) << (answers.MessageTexts().empty() ? "" : answers.MessageTexts().back());
    EXPECT_NE(Dump(part).find("Features[0]/"), std::string::npos);
    EXPECT_NE(Frame().FindDocument(Str(part)), nullptr) << "the written part opens in its window";
    // The fixture had already set this folder; saving into it must keep the setting, closing slash
    // included.
    EXPECT_EQ(Settings().PartFilePath.ToUtf8(), out.string() + "/");
}

// A view of its own, 320 x 240 without scroll bars, fitted, at `scale` and panned by the steps.
std::unique_ptr<CCadView> ViewAt(CCadDocument& document, const CLaserReg& settings, double scale,
                                 const std::vector<QPoint>& pans)
{
    auto view = std::make_unique<CCadView>(document, settings);
    // Without scroll bars and frame the viewport takes up the full 320 x 240, so two such views
    // can be compared pixel by pixel.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::NoFrame);
    view->resize(320, 240);
    view->show();
    view->OnInitialUpdate();
    // The whole drawing, whatever is selected.
    view->tarnex::ui::CGraphView::ZoomExtents();
    // A scale of 0 keeps the fitted one. The scale is set before the pans, in the order the
    // long-lived view received them, so that both end at the same origin.
    if (scale > 0)
        view->SetScale(scale);
    for (const QPoint& step : pans)
        view->PanBy(step);
    return view;
}

QImage Shown(CCadView& view) { return tarnex::test::ViewPicture(view); }

// One view lives through all the edits and keeps its picture, while a second is built anew after
// each edit with the same scale and pans. A pixel that differs betrays a stale part of the kept
// picture.
TEST_F(CadWindows, APannedViewShowsEveryEditAsAViewOpenedAfterIt)
{
    // Lines and circles over 200 x 200 units on two layers, zoomed in four times, so that a pan
    // draws strips of a small part of the drawing.
    CCadDocument document(kDxfTemplateId, CadReadOptions{}, 0);
    CCadFile& drawing = document.Drawing();
    CLayerItem* layers[] = {drawing.FindOrAddLayer(CString(u"A")), drawing.FindOrAddLayer(CString(u"B"))};
    for (int i = 0; i < 400; ++i) {
        // Neither 37 nor 53 shares a factor with 200, so the points spread over the whole square
        // and are the same in every run: i = 1 gives (37, 53), i = 6 gives (22, 118). From i = 200
        // on they repeat.
        const double x = (i * 37) % 200, y = (i * 53) % 200;
        CEntityData* e = drawing.AddEntity(layers[i % 2]);
        // Lines rise by 2 to 6 units, so none has zero length; every third entity is a circle of
        // radius 1 to 4.
        if (i % 3)
            e->SetLine(x, y, x + (i % 7) - 3, y + (i % 5) + 2);
        else
            e->SetCircle(1 + i % 4, x, y);
    }
    drawing.ComputeExtents();
    auto view = ViewAt(document, Settings(), 0, {});
    const double scale = view->Mapping().Scale() * 4;
    view->SetScale(scale);
    // Draws the picture once before the first edit, so that the first pan has something to keep.
    Shown(*view);
    // The model point under a pixel of the view as it stands.
    const auto at = [&view](int x, int y) {
        double mx = 0, my = 0;
        view->ScreenToModel(QPoint(x, y), mx, my);
        return std::pair{mx, my};
    };
    CEntityData* added = nullptr;
    // The ends are pixels of the view at the moment of the edit. After a pan the same pixels mean
    // other model points, so a line "undone" to them is in sight again but not at its old model
    // position.
    const auto line = [&](CEntityData* e, QPoint from, QPoint to) {
        const auto [x0, y0] = at(from.x(), from.y());
        const auto [x1, y1] = at(to.x(), to.y());
        e->SetLine(x0, y0, x1, y1);
    };
    // The order matters: `added` is set by the second edit and used until RemoveTail() takes that
    // line out. From then on it must not be used, so undoing the delete adds a new entity.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"panned", [] {}},
        {"a line added where the view shows",
         [&] {
             line(added = drawing.AddEntity(layers[0]), {40, 40}, {280, 200});
         }},
        {"the line moved within the view",
         [&] {
             line(added, {60, 200}, {300, 30});
         }},
        {"the line moved out of the view",
         [&] {
             // Negative pixels lie left of and above the view, so the line must vanish from the
             // kept picture.
             line(added, {-900, -900}, {-800, -700});
         }},
        {"the move undone",
         [&] {
             line(added, {60, 200}, {300, 30});
         }},
        {"the line deleted", [&] { drawing.Entities.RemoveTail(); }},
        {"the delete undone",
         [&] {
             line(drawing.AddEntity(layers[0]), {60, 200}, {300, 30});
         }},
        {"a layer off", [&] { view->Pane().SetLayerOn(0, false); }},
        {"the layer on again", [&] { view->Pane().SetLayerOn(0, true); }},
        {"everything deselected",
         [&] {
             int state = 0;
             view->Selection().SelectAll(state);
         }},
    };
    std::vector<QPoint> pans;
    int n = 0;
    for (const auto& [what, edit] : edits) {
        edit();
        // The first step is (45, -20), the next (-30, 17), and so on in turn, so strips open on
        // opposite sides while the view drifts by just (15, -3) in two steps.
        const QPoint step = n++ % 2 ? QPoint(-30, 17) : QPoint(45, -20);
        // The pan follows the edit, so the edit has to reach the part of the picture that is kept,
        // not only the new strips.
        view->PanBy(step);
        pans.push_back(step);
        const QImage kept = Shown(*view);
        // `n` is already 1 in the first round, the one where nothing but the origin has changed.
        if (n == 1) {
            EXPECT_FALSE(view->Picture().DrawnWhole()) << "a pan draws only the strips uncovered";
        }
        // The new view gets only the document and the settings, so switched layers and the
        // selection must reach it through the document.
        auto fresh = ViewAt(document, Settings(), scale, pans);
        // Checked first, because views standing one pixel apart would differ everywhere and say
        // nothing about the edit.
        ASSERT_EQ(fresh->DeviceOrigin(), view->DeviceOrigin()) << what;
        const QImage afresh = Shown(*fresh);
        int differing = 0;
        for (int y = 0; y < kept.height(); ++y)
            for (int x = 0; x < kept.width(); ++x)
                differing += kept.pixel(x, y) != afresh.pixel(x, y);
        EXPECT_EQ(differing, 0) << what;
    }
}

} // namespace
