// The fixture window from the main window: a new fixture nest on a template made and chosen in
// its properties, a part on every sheet, saved, read back, opened again and written as a program.

#include "nestui/ui/FixtureFrame.h"
#include "nestui/ui/FixtureProps.h"
#include "nestui/ui/TemplateEdit.h"
#include "nest/ui/PartListEdit.h"
#include "tests/nestui/ui/NestWindowFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace tarnex::test {
namespace {

using tarnex::nestui::ui::CFixtureFrame;
using tarnex::nestui::ui::CFixtureProps;
using tarnex::nestui::ui::CTemplateEdit;
using tarnex::nestui::ui::CTemplateName;
using tarnex::uitest::Click;
using tarnex::uitest::CModalDriver;
using tarnex::uitest::Find;

class FixtureWindows : public NestWindowFixture {
protected:
    void SetUp() override
    {
        // The user's fixture definitions go to a folder of the test's own.
        xdg.emplace("XDG_DATA_HOME", (dir / "xdg").string());
        NestWindowFixture::SetUp();
    }
    void TearDown() override
    {
        NestWindowFixture::TearDown();
        xdg.reset();
    }
    CFixtureFrame* Reopen(const fs::path& path)
    {
        CFixtureFrame* before = tarnex::nestui::ui::LastFixtureWindow();
        Frame().OpenDocumentFile(Str(path));
        CFixtureFrame* now = tarnex::nestui::ui::LastFixtureWindow();
        return now != before ? now : nullptr;
    }
    std::optional<tarnex::test::ScopedEnvironment> xdg;
    // The part as the file dialog names it.
    fs::path Plate() const { return fs::canonical(data / "parts" / "plate.prt"); }
};

TEST_F(FixtureWindows, NewFixtureToItsProgramAndANewTemplateToTheUsersFile)
{
    ASSERT_TRUE(Frame().RunCommand(tarnex::app::CMainFrame::kIdNewFixtureNest));
    CFixtureFrame* frame = tarnex::nestui::ui::LastFixtureWindow();
    ASSERT_NE(frame, nullptr);
    EXPECT_GE(frame->minimumWidth(), 850);
    EXPECT_GE(frame->minimumHeight(), 520);
    EXPECT_FALSE(frame->Button(CFixtureFrame::kIdCreateNc)->isEnabled());

    // Properties: Edit Templates → New "Bench" → OK, then the shipped "2 x 4 blanks" at the
    // corner with an offset of 0.5.
    CModalDriver driver;
    driver.Expect<CFixtureProps>(
        [&](CFixtureProps* props) {
            Click(Find(props, CFixtureProps::kIdEditTemplates));
            auto* combo = Find<QComboBox>(props, CFixtureProps::kIdTemplate);
            ASSERT_GE(combo->findText(QStringLiteral("Bench")), 0);
            const int at = combo->findText(QStringLiteral("2 x 4 blanks"));
            ASSERT_GE(at, 0);
            combo->setCurrentIndex(at);
            emit combo->activated(at);
            EXPECT_EQ(Find<QLabel>(props, CFixtureProps::kIdTotalSheets)->text(), QStringLiteral("8 (2 x 4)"));
            EXPECT_FALSE(Find(props, CFixtureProps::kIdOffset)->isEnabled());
            Click(Find(props, CFixtureProps::kIdCorner));
            EXPECT_TRUE(Find(props, CFixtureProps::kIdOffset)->isEnabled());
            tarnex::uitest::TypeInto(Find(props, CFixtureProps::kIdOffset), QStringLiteral("0.5"));
            Click(Find(props, tarnex::ui::kIdOk));
        },
        "the fixture properties");
    driver.Expect<CTemplateEdit>(
        [&](CTemplateEdit* edit) {
            Click(Find(edit, CTemplateEdit::kIdNew));
            EXPECT_EQ(edit->Model().SelectedName(), CString(u"Bench"));
            Click(Find(edit, tarnex::ui::kIdOk));
        },
        "the template editor");
    driver.Expect<CTemplateName>(
        [&](CTemplateName* name) {
            tarnex::uitest::TypeInto(Find(name, CTemplateName::kIdName), QStringLiteral("Bench"));
            Click(Find(name, tarnex::ui::kIdOk));
        },
        "the template name");
    Click(frame->Button(CFixtureFrame::kIdProperties));
    ASSERT_TRUE(driver.WaitUntilMet());
    const fs::path defs = dir / "xdg" / "tarnex" / "FixtureDefs.xml";
    ASSERT_TRUE(fs::exists(defs));
    if (std::system("command -v xmllint >/dev/null") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout '" + defs.string() + "'").c_str()), 0);
    }
    std::ifstream in(defs);
    EXPECT_NE(std::string((std::istreambuf_iterator<char>(in)), {}).find("Name=\"Bench\""), std::string::npos);
    tarnex::nestui::CFixtureDocument& doc = frame->FixtureDocument();
    ASSERT_EQ(doc.Slots.size(), 8u);
    EXPECT_EQ(doc.Location, 1);
    EXPECT_FLOAT_EQ(doc.Offset, 0.5f);
    EXPECT_TRUE(doc.IsModified());

    // Printed while every sheet is empty: each listed as empty under the template's lines.
    if (std::system("command -v pdftotext >/dev/null") == 0) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString((dir / "fixture.pdf").string()));
        ASSERT_TRUE(frame->PrintTo(printer));
        const CProgramRun text = RunProgram(
            QStringLiteral("pdftotext"), {QString::fromStdString((dir / "fixture.pdf").string()), QStringLiteral("-")});
        EXPECT_TRUE(text.Output.contains(QStringLiteral("Template: 2 x 4 blanks"))) << text.Output.toStdString();
        EXPECT_TRUE(text.Output.contains(QStringLiteral("1: Empty")));
        EXPECT_TRUE(text.Output.contains(QStringLiteral("8: Empty")));
    }

    // A click on sheet 1: plate.prt with "Fill remaining" puts it on all eight.
    driver.Expect<tarnex::nest::ui::CPartListEdit>(
        [&](tarnex::nest::ui::CPartListEdit* dialog) {
            Find<QCheckBox>(dialog, 3290)->setChecked(true);
            tarnex::uitest::ChooseFiles(dialog, QString::fromStdString((data / "parts").string()),
                                        {QStringLiteral("plate.prt")});
        },
        "the part dialog");
    const tarnex::nestui::CCornerLoc first = doc.Template.Corners[0];
    frame->FixtureView().AssignAt(first.Xmin + 1, first.Ymin + 1);
    ASSERT_TRUE(driver.WaitUntilMet());
    for (const tarnex::nestui::CFixturePart& s : doc.Slots) {
        EXPECT_EQ(s.Name, Str(Plate()));
        EXPECT_EQ(s.Material, CString(u"Stainless"));
    }
    EXPECT_TRUE(frame->Button(CFixtureFrame::kIdCreateNc)->isEnabled());
    // The right button outside every sheet leaves no sheet to copy; on sheet 1 its part is copied
    // and pasted onto sheet 2 once that is emptied.
    using View = tarnex::nestui::ui::CFixtureView;
    View& view = frame->FixtureView();
    view.SelectAt(-100, -100);
    EXPECT_FALSE(view.Commands().Find(View::kIdCopyPart)->IsEnabled());
    EXPECT_FALSE(view.Commands().Find(View::kIdPastePart)->IsEnabled());
    view.SelectAt(first.Xmin + 1, first.Ymin + 1);
    ASSERT_TRUE(view.Commands().Run(View::kIdCopyPart));
    const tarnex::nestui::CCornerLoc second = doc.Template.Corners[1];
    view.SelectAt(second.Xmin + 1, second.Ymin + 1);
    ASSERT_TRUE(view.Commands().Run(View::kIdDeletePart));
    EXPECT_TRUE(doc.Slots[1].Name.IsEmpty());
    EXPECT_FALSE(view.Commands().Find(View::kIdCopyPart)->IsEnabled());
    ASSERT_TRUE(view.Commands().Run(View::kIdPastePart));
    EXPECT_EQ(doc.Slots[1].Name, Str(Plate()));

    // Sheets with a part are drawn green.
    const QImage shot = frame->grab().toImage();
    bool green = false;
    for (int y = 0; y < shot.height() && !green; ++y)
        for (int x = 0; x < shot.width() && !green; ++x)
            green = shot.pixel(x, y) == qRgb(230, 255, 230);
    EXPECT_TRUE(green);

    // Save (as the window has no file yet) and read back by the program's own dump.
    driver.Expect(
        [&](QWidget* modal) {
            tarnex::uitest::ChooseFiles(modal, QString::fromStdString(dir.path().string()),
                                        {QStringLiteral("job.fxt")});
        },
        "the save dialog");
    ASSERT_TRUE(frame->SaveDocument());
    ASSERT_TRUE(driver.WaitUntilMet());
    const std::string dump = Dump(dir / "job.fxt");
    EXPECT_NE(dump.find("Fixture.Name = 2 x 4 blanks\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Part[8] = " + Plate().string()), std::string::npos) << dump;
    EXPECT_EQ(Settings().TemplateName, CString(u"2 x 4 blanks"));
    EXPECT_EQ(Settings().PartLocation, 1);

    // Opened again, Create NC writes a program the plot reads, and opens it.
    ASSERT_TRUE(Frame().CloseDocument(Str(dir / "job.fxt")));
    CFixtureFrame* again = Reopen(dir / "job.fxt");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->FixtureDocument().FindPart(Str(Plate())), nullptr);
    driver.Expect(
        [&](QWidget* modal) {
            tarnex::uitest::ChooseFiles(modal, QString::fromStdString(dir.path().string()),
                                        {QStringLiteral("job.cnc")});
        },
        "the program's name");
    // The sample configuration has no library for the part's material: the first is chosen.
    answers.AnswerChoice(0);
    again->CreateNc();
    ASSERT_TRUE(driver.WaitUntilMet());
    ASSERT_TRUE(fs::exists(dir / "job.cnc")) << (answers.Messages().empty() ? "" : answers.Messages()[0].Text.ToUtf8());
    const CProgramRun plot =
        RunProgram(QStringLiteral(TARNEX_TOOL),
                   {QStringLiteral("plot"), QString::fromStdString((dir / "job.cnc").string()),
                    QStringLiteral("--config"), QString::fromStdString((dir / "config" / "Sample.CFG").string())});
    EXPECT_EQ(plot.Exit, 0) << plot.Output.toStdString();
    // The parts are cut on the first sheet.
    const std::string out = plot.Output.toStdString();
    const size_t start = out.find("sheet 1\n");
    ASSERT_NE(start, std::string::npos) << out;
    const std::string sheet1 = out.substr(start, out.find("sheet 2") - start);
    EXPECT_EQ(sheet1.find("\n  pierces = 0\n"), std::string::npos) << out;
    EXPECT_NE(Frame().FindDocument(Str(dir / "job.cnc")), nullptr);

    // Stopped under its progress window, Create NC writes no program and opens none.
    ASSERT_TRUE(Frame().CloseDocument(Str(dir / "job.cnc")));
    fs::remove(dir / "job.cnc");
    answers.RequestStop();
    driver.Expect(
        [&](QWidget* modal) {
            tarnex::uitest::ChooseFiles(modal, QString::fromStdString(dir.path().string()),
                                        {QStringLiteral("job.cnc")});
        },
        "the program's name again");
    again->CreateNc();
    ASSERT_TRUE(driver.WaitUntilMet());
    EXPECT_FALSE(fs::exists(dir / "job.cnc"));
    EXPECT_EQ(Frame().FindDocument(Str(dir / "job.cnc")), nullptr);
}

// In millimetres the offset of 1 in. shows as 25.40 and goes back as 1 in.; the closest-edge
// corner enables the offset as the corner does, the centre disables it.
TEST(FixtureProperties, LengthsInMillimetresAndTheOffsetByLocation)
{
    tarnex::uitest::EnsureWidgetApplication();
    CConfigData config;
    tarnex::uitest::CScriptedInteraction answers;
    tarnex::nestui::ui::CFixtureTemplateStore store;
    store.Config = &config;
    store.List.Load(u"", u"/nonexistent.xml", config);
    tarnex::nestui::CFixtureDocument doc(config);
    doc.Location = 1;
    CFixtureProps props(doc, store, false, answers);
    props.Open();
    auto* offset = Find<QLineEdit>(&props, CFixtureProps::kIdOffset);
    EXPECT_EQ(offset->text(), QStringLiteral("25.40"));
    EXPECT_EQ(Find<QLabel>(&props, CFixtureProps::kIdOffsetUnit)->text(), QStringLiteral("mm."));
    Click(Find(&props, CFixtureProps::kIdCenter));
    EXPECT_FALSE(offset->isEnabled());
    Click(Find(&props, CFixtureProps::kIdClosestEdge));
    EXPECT_TRUE(offset->isEnabled());
    Click(Find(&props, tarnex::ui::kIdOk));
    EXPECT_EQ(doc.Location, 2);
    EXPECT_FLOAT_EQ(doc.Offset, 1.0f);
    EXPECT_FLOAT_EQ(doc.ZDistance, 2.0f);
}

} // namespace
} // namespace tarnex::test
