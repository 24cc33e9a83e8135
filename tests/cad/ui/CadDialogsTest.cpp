/*
 * Drives the CAD import dialogs the way a user would, by typing, clicking and closing nested modal
 * windows, and checks what reaches the settings, the process entries and the disk. One fixture
 * owns the configuration, settings and drawing that the dialogs are given, so a test reads a
 * dialog's result straight from those objects. Dialogs opened with Open() are driven line by line;
 * windows that run modally are answered by steps registered in a CModalDriver before the call that
 * opens them. Tests that expect a refusal or want a reason for a failure look at the messages
 * collected in the scripted interaction.
 */
#include "cad/CadImportModel.h"
#include "cad/CadRender.h"
#include "cad/ui/CadConvertDlg.h"
#include "cad/ui/CadImpSel.h"
#include "cad/ui/FeaturePropsDlg.h"
#include "cad/ui/LayerGrid.h"
#include "cad/ui/ShapeEdit.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/ui/DefPartPropsDlg.h"
#include "part/PartServices.h"
#include "part/ui/AutoTabDialog.h"
#include "partedit/dialogs/ui/TabEdit.h"
#include "platform/Path.h"
#include "platform/ui/BatchStatusDialog.h"
#include "platform/ui/Colours.h"
#include "platform/ui/PreviewPane.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetApplication.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

using namespace tarnex::cad;
using namespace tarnex::cad::ui;
using tarnex::uitest::Click;
using tarnex::uitest::Find;
using tarnex::uitest::TypeInto;
namespace fs = std::filesystem;

namespace {

// Two process entries in a configuration folder of their own and a drawing of the layers 0, CUT
// and OFF (switched off).
class CadDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt cannot create a widget without an application object, so this has to come before a
        // test builds its first dialog.
        tarnex::uitest::EnsureWidgetApplication();
        config.Settings = &settings;
        config.Name = CString(u"Test");
        config.ConfigFolder = folder;
        // Fills indexes 0 to 11. The process combo lists these names first, which is why "Don't
        // convert" is found at index 12 in the layer grid test.
        for (int i = 0; i < 12; ++i)
            config.ProcessNames[i] = CString::Formatted(u"Process %d", i);
        // Replaces "Process 1". Both entries below use process 1, so "Cut" is the name the tests
        // expect in the grid and in the dialog heading.
        config.ProcessNames[1] = CString(u"Cut");
        for (const char16_t* material : {u"MS 0.250", u"SS 0.125"}) {
            auto entry = std::make_unique<CProcParmEntry>(settings);
            entry->Material = CString(material);
            entry->Process = 1;
            entry->Props = std::make_unique<CDefaultPartProps>(settings);
            entry->Props->MatName = CString(material);
            entry->Props->ProcessIdx = 1;
            // The list takes ownership and `entry` is null afterwards; the tests reach the
            // properties through EntryProps().
            config.ProcessEntries.AddTail(std::move(entry));
        }
        settings.PartFilePath = folder + u"/";
        drawing.FindOrAddLayer(CString(u"0"));
        drawing.FindOrAddLayer(CString(u"CUT"));
        // A flag of 0 switches the layer off, which leaves two of the three layers for the grid to
        // show.
        drawing.FindOrAddLayer(CString(u"OFF"))->Flag = 0;
    }
    // Returns a conversion dialog that is already open and does not block, so the test can go on
    // to drive it. The layers come from the fixture's drawing; SetUp writes no bracket.dxf. `inch`
    // picks the unit in which lengths are shown and typed.
    std::unique_ptr<CCadConvertDlg> Dialog(bool inch = true)
    {
        auto d = std::make_unique<CCadConvertDlg>(config, settings, folder + u"/bracket.dxf", false, 1, &drawing.Layers,
                                                  false, inch, answers);
        d->Open();
        return d;
    }
    // Counts in the order SetUp added the entries: 0 is MS 0.250 and 1 is SS 0.125. The reference
    // is to the stored properties, not a copy, so it shows what a dialog really wrote.
    CDefaultPartProps& EntryProps(int i)
    {
        return *config.ProcessEntries.GetAt(config.ProcessEntries.FindIndex(i))->Props;
    }
    CCadServices Services() { return {config, settings, tarnex::part::NeutralPartServices()}; }

    // Members are built in the order declared, and `folder` reads temp.path(), so `temp` must stay
    // above it. Being first, it is also destroyed last.
    tarnex::test::TempFolder temp{"tarnex-cad-dialogs"};
    CString folder = tarnex::FromNative(temp.path().string());
    // Declared before `config` so that it outlives it: config.Settings points here, and the
    // process entries were built with it.
    CLaserReg settings;
    CConfigData config;
    CCadFile drawing;
    tarnex::uitest::CScriptedInteraction answers;
};

// The limit is one inch whatever the unit on show. 40 mm is about 1.57 in. and is refused, while
// 12.70 mm / 25.4 is 0.5 in. and is stored as that.
TEST_F(CadDialogs, TheEndpointToleranceIsRefusedBeyondAnInchAndStoredInInches)
{
    struct Case {
        bool inch;
        const char* typed;
        bool refused;
        // Read only for accepted values; the 0 in the refused cases is a filler.
        double stored;
    } cases[] = {
        {true, "1.5", true, 0}, {false, "40", true, 0}, {true, "0.5", false, 0.5}, {false, "12.70", false, 0.5}};
    for (const Case& c : cases) {
        // Clears the messages of the case before. Without it the second refused case would count
        // two messages instead of one.
        answers = tarnex::uitest::CScriptedInteraction();
        auto d = Dialog(c.inch);
        TypeInto(Find(d.get(), CCadConvertDlg::Model::kEndpointTol), QString::fromLatin1(c.typed));
        Click(Find(d.get(), tarnex::ui::kIdOk));
        // A refused value keeps the dialog open for correction; an accepted one closes it.
        EXPECT_EQ(d->isVisible(), c.refused) << c.typed;
        EXPECT_EQ(answers.MessageTexts().size(), c.refused ? 1u : 0u) << c.typed;
        if (!c.refused) {
            EXPECT_NEAR(settings.CadEndpointTolerance, c.stored, 1e-6) << c.typed;
        }
    }
}

TEST_F(CadDialogs, TheLayerGridShowsTheShownLayersWithTheirProcessAndNoEditButtons)
{
    auto d = Dialog();
    CLayerGrid* grid = d->General()->Grid();
    // An assertion that stops the test, because row 1 is used below and its item would be null if
    // the row were missing.
    ASSERT_EQ(grid->rowCount(), 2) << "the switched-off layer has no row";
    EXPECT_EQ(grid->item(0, 0)->text().toStdString(), "0");
    EXPECT_EQ(grid->item(1, 0)->text().toStdString(), "CUT");
    EXPECT_FALSE(grid->item(1, 0)->flags() & Qt::ItemIsEditable) << "a drawing's names are its own";
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text().toStdString(), "Layer Name");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text().toStdString(), "Process");
    auto* process = qobject_cast<QComboBox*>(grid->cellWidget(1, 1));
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->currentText().toStdString(), "Cut") << "the default process of the entry";
    // The twelve process names of the configuration and two further choices.
    EXPECT_EQ(process->count(), 14);
    EXPECT_EQ(process->itemText(12).toStdString(), "Don't convert");
    EXPECT_FALSE(Find(d->General(), CGeneralPageModel::kInsert)->isVisible());
    // CUT goes to "Don't convert"; OK stores that row alone.
    process->setCurrentIndex(12);
    Click(Find(d.get(), tarnex::ui::kIdOk));
    ASSERT_EQ(d->result(), tarnex::ui::kIdOk);
    // Layer 0 kept its default process and is not stored. The one record holds the combo index,
    // 12, as its process.
    ASSERT_EQ(EntryProps(0).Layers.GetCount(), 1);
    EXPECT_EQ(EntryProps(0).Layers.GetHead()->Name.ToUtf8(), "CUT");
    EXPECT_EQ(EntryProps(0).Layers.GetHead()->Process, 12);
}

TEST_F(CadDialogs, SameLeadsDisablesTheInteriorExteriorChoiceOnTheLeadPage)
{
    auto d = Dialog();
    // The pages count from 0: general, advanced, leads. The page has to be the active one, since
    // Qt reports a child of a hidden page as not visible.
    ASSERT_TRUE(d->Pages()->SetActivePage(2));
    QWidget* which = Find(d->Leads(), CLeadPageModel::kWhichLead);
    auto* same = Find<QAbstractButton>(d->Leads(), CLeadPageModel::kSameLeads);
    // Brings the switch to a known state, off, so that each later click has a sure outcome.
    if (same->isChecked())
        Click(same);
    EXPECT_TRUE(which->isEnabled());
    Click(same);
    EXPECT_FALSE(which->isEnabled());
    // The custom switch of the lead shown trades its values for a name and "Browse...".
    Click(same);
    Click(Find(d->Leads(), CLeadPageModel::kCustomIn));
    EXPECT_TRUE(Find(d->Leads(), CLeadPageModel::kInBrowse)->isVisible());
    EXPECT_FALSE(Find(d->Leads(), CLeadPageModel::kInLength)->isVisible());
    // The combo still stands on its first choice, the interior lead, so the switch lands in that
    // record.
    EXPECT_EQ(d->Settings().Props.IntLead.LICustom, 1);
    // The exterior lead is its own record: switching shows its values.
    auto* combo = qobject_cast<QComboBox*>(which);
    combo->setCurrentIndex(1);
    // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so the
    // signal is sent by hand.
    emit combo->activated(1);
    // The exterior lead's own custom switch is still off, so its length field is back. On failure
    // the first message the dialog raised is printed.
    EXPECT_TRUE(Find(d->Leads(), CLeadPageModel::kInLength)->isVisible())
        << (answers.MessageTexts().empty() ? "" : answers.MessageTexts().front());
    Click(Find(d->Leads(), CLeadPageModel::kCustomOut));
    EXPECT_EQ(d->Settings().Props.ExtLead.LOCustom, 1);
    // Guards against the two records being mixed up: the click changed the exterior lead alone.
    EXPECT_EQ(d->Settings().Props.IntLead.LOCustom, 0);
}

TEST_F(CadDialogs, CancelInTheAutomaticTabDialogSkipsTheTabEditor)
{
    auto d = Dialog();
    ASSERT_TRUE(d->Pages()->SetActivePage(1));
    Click(Find(d->Advanced(), CAdvancedPageModel::kAutoTab));
    // The properties button is needed twice below, and it must be enabled once automatic tabs are
    // on.
    ASSERT_TRUE(Find(d->Advanced(), CAdvancedPageModel::kAutoTabProps)->isEnabled());
    // Kept for comparison, because the 3.5 typed below must be dropped.
    const float nominal = d->Settings().Props.AutoTabNomDist;
    tarnex::uitest::CModalDriver driver;
    driver.Expect<tarnex::ui::CAutoTab>(
        [](tarnex::ui::CAutoTab* tab) {
            // The radio button is wider than its words: a click at its mark.
            QWidget* byDistance = Find(tab, tarnex::ui::CAutoTab::kByDistance);
            QTest::mouseClick(byDistance, Qt::LeftButton, Qt::NoModifier, QPoint(6, byDistance->height() / 2));
            TypeInto(Find(tab, tarnex::ui::CAutoTab::kNominal), QStringLiteral("3.5"));
            tarnex::uitest::CloseModal(tab);
        },
        "the automatic tab dialog");
    // This click runs the modal dialog and returns only when it has closed, so the driver's step
    // had to be registered before it.
    Click(Find(d->Advanced(), CAdvancedPageModel::kAutoTabProps));
    ASSERT_TRUE(driver.WaitUntilMet());
    EXPECT_EQ(d->Settings().Props.AutoTabNomDist, nominal);

    // OK there goes on to the tab editor, whose OK stores the tab.
    driver.Expect<tarnex::ui::CAutoTab>([](tarnex::ui::CAutoTab* tab) { Click(Find(tab, tarnex::ui::kIdOk)); },
                                        "auto tab");
    // Registered after the automatic tab step because a single click opens both windows, one after
    // the other.
    driver.Expect<tarnex::ui::CTabEdit>(
        [](tarnex::ui::CTabEdit* tab) {
            TypeInto(Find(tab, tarnex::ui::CTabEdit::Model::kTabLength), QStringLiteral("0.125"));
            Click(Find(tab, tarnex::ui::kIdOk));
        },
        "the tab editor");
    Click(Find(d->Advanced(), CAdvancedPageModel::kAutoTabProps));
    ASSERT_TRUE(driver.WaitUntilMet());
    // Read from the conversion dialog's working settings; that dialog itself has not been
    // confirmed.
    EXPECT_NEAR(d->Settings().Props.TabLength, 0.125, 1e-6);
}

TEST_F(CadDialogs, APropertyDialogChecksItsRangeAndWritesOnlyOnOk)
{
    CDefaultPartProps props(settings);
    props.CornerRadius = 0.05f;
    // Cancel goes first, because it must leave 0.05 in. behind for the second round to show 1.27
    // mm again. With OK first, the next dialog would start at 2.54.
    for (bool ok : {false, true}) {
        CCRPropDlg d(props, false);
        d.SetInteraction(&answers);
        d.Open();
        EXPECT_EQ(Find<QLineEdit>(&d, CFeaturePropsModel::kCrRadius)->text().toStdString(), "1.27");
        TypeInto(Find(&d, CFeaturePropsModel::kCrRadius), QStringLiteral("300"));
        Click(Find(&d, tarnex::ui::kIdOk));
        EXPECT_TRUE(d.isVisible()) << "300 mm is beyond 9.99 in.";
        TypeInto(Find(&d, CFeaturePropsModel::kCrRadius), QStringLiteral("2.54"));
        if (ok)
            Click(Find(&d, tarnex::ui::kIdOk));
        else
            d.reject();
        // 2.54 mm / 25.4 gives 0.1 in. The small tolerance absorbs the rounding of the float.
        EXPECT_NEAR(props.CornerRadius, ok ? 0.1 : 0.05, 1e-6);
    }
}

TEST_F(CadDialogs, DefaultPartPropertiesEditACopyThatOnlyOkKeeps)
{
    // Refers to the stored entry itself, so a write made before OK would show up in the cancelled
    // round.
    CDefaultPartProps& props = EntryProps(0);
    props.Grain = 0;
    props.CornerRadiusStatus = 0;
    // The cancelled round must leave both values at 0, which the OK round then relies on as its
    // start.
    for (bool ok : {false, true}) {
        tarnex::ui::CDefPartPropsDlg d(props, config, settings, true);
        d.SetInteraction(&answers);
        d.Open();
        EXPECT_EQ(Find<QLabel>(&d, tarnex::ui::CDefPartPropsDlg::kFor)->text().toStdString(), "MS 0.250 - Cut");
        auto* grain = Find<QComboBox>(d.Pages()->Page(0), CGeneralPageModel::kGrain);
        grain->setCurrentIndex(1);
        emit grain->activated(1);
        ASSERT_TRUE(d.Pages()->SetActivePage(1));
        Click(Find(d.Pages()->Page(1), CAdvancedPageModel::kCornerRadius));
        // The two changes sit on different pages, and OK is pressed from the first, so it has to
        // keep what was set on a page no longer shown.
        ASSERT_TRUE(d.Pages()->SetActivePage(0));
        if (ok)
            Click(Find(&d, tarnex::ui::kIdOk));
        else
            d.reject();
        EXPECT_EQ(props.Grain, ok ? 1 : 0);
        EXPECT_EQ(props.CornerRadiusStatus, ok ? 1 : 0);
    }
    // Without a drawing the layer map has its edit buttons.
    tarnex::ui::CDefPartPropsDlg d(props, config, settings, true);
    d.Open();
    EXPECT_TRUE(Find(d.Pages()->Page(0), CGeneralPageModel::kInsert)->isVisible());
}

TEST_F(CadDialogs, StopEndsTheBatchAfterTheFileAtWork)
{
    // The path climbs from the test data folder to the drawings, and the same flange is copied
    // three times, so only the names differ.
    const fs::path drawings = fs::path(TARNEX_TEST_DATA) / ".." / ".." / "data" / "drawings";
    std::vector<CString> files;
    for (const char* name : {"a.dxf", "b.dxf", "c.dxf"}) {
        fs::copy(drawings / "flange-mm.dxf", temp.path() / name);
        files.emplace_back((temp.path() / name).string());
    }
    fs::create_directories(temp.path() / "out");
    // Sends the parts to a folder apart from the drawings, so the checks for a.prt, b.prt and
    // c.prt see only output.
    settings.PartFilePath = CString((temp.path() / "out").string()) + u"/";
    CCadImpSel chooser(Services(), answers, true);
    // Stop is pressed once the status names the first drawing.
    chooser.BatchStarted = [](tarnex::ui::CBatchStatDlg& status) {
        // Owned by the status window, so the timer goes when the window does. Using the window as
        // the connection's context ends the connection with it as well.
        auto* watch = new QTimer(&status);
        QObject::connect(watch, &QTimer::timeout, &status, [&status, watch] {
            for (const QLabel* label : status.findChildren<QLabel*>())
                if (label->text().startsWith(QStringLiteral("Converting File")) &&
                    label->text().endsWith(QStringLiteral("a.dxf"))) {
                    // Stopped before the click, so that a later tick cannot press Stop again.
                    watch->stop();
                    Click(status.Control(tarnex::ui::CBatchStatDlg::kStop));
                }
        });
        // An interval of 0 looks at the labels whenever the event loop is idle, so Stop can be
        // pressed while the first file is still being converted.
        watch->start(0);
    };
    tarnex::uitest::CModalDriver driver;
    driver.Expect<CCadImpSel>(
        [&](CCadImpSel* d) {
            tarnex::uitest::ChooseFiles(d, QString::fromStdString(temp.path().string()),
                                        {QStringLiteral("a.dxf"), QStringLiteral("b.dxf"), QStringLiteral("c.dxf")});
        },
        "the chooser");
    // One step is enough: the batch dialog is answered once for all three files.
    driver.Expect<CCadConvertDlg>([](CCadConvertDlg* d) { Click(Find(d, tarnex::ui::kIdOk)); }, "the batch dialog");
    chooser.Run({});
    ASSERT_TRUE(driver.WaitUntilMet());
    // The file at work is finished and written. The other two are never begun, so there is a
    // single result.
    EXPECT_TRUE(fs::exists(temp.path() / "out" / "a.prt"))
        << (answers.MessageTexts().empty() ? "" : answers.MessageTexts().front());
    EXPECT_FALSE(fs::exists(temp.path() / "out" / "b.prt"));
    EXPECT_FALSE(fs::exists(temp.path() / "out" / "c.prt"));
    EXPECT_EQ(chooser.BatchResults().size(), 1u);
}

TEST_F(CadDialogs, ThePreviewFollowsTheFileAndItsSwitch)
{
    const fs::path drawings = fs::path(TARNEX_TEST_DATA) / ".." / ".." / "data" / "drawings";
    settings.PartPreviewFlag = 1;
    CCadImpSel chooser(Services(), answers, false);
    // Filled inside the modal step, while the chooser is alive, and checked after Run() has
    // returned.
    std::string size;
    QImage shown;
    bool offEmpty = false;
    tarnex::uitest::CModalDriver driver;
    driver.Expect<CCadImpSel>(
        [&](CCadImpSel* d) {
            tarnex::uitest::ChooseFiles(d, QString::fromStdString(drawings.string()), {QStringLiteral("flange-mm.dxf")},
                                        {}, false);
            // Choosing a file does not have the preview ready at once, so the size and picture are
            // read only after it has loaded.
            tarnex::uitest::WaitFor([&] { return d->PreviewLoaded(); });
            size = d->SizeLabel()->text().toStdString();
            shown = d->Pane()->Render(QSize(200, 150));
            Click(Find(d, CCadImportModel::kPreviewCheck));
            offEmpty = d->SizeLabel()->text().isEmpty() && !d->PreviewLoaded();
            tarnex::uitest::CloseModal(d);
        },
        "the chooser");
    chooser.Run({});
    ASSERT_TRUE(driver.WaitUntilMet());
    EXPECT_EQ(size, "200.00 mm. x 200.00 mm.") << "the numbers as read in the unit on show";
    const QColor background = tarnex::ui::ToQColor(CadBackground(settings));
    EXPECT_EQ(shown.pixelColor(1, 1), background);
    int drawn = 0;
    // Column 100 is the middle of the 200 pixel wide picture. One thin circle would cross it
    // twice, so more than two drawn pixels are asked for.
    for (int y = 0; y < shown.height(); ++y)
        drawn += shown.pixelColor(100, y) != background;
    EXPECT_GT(drawn, 2) << "the flange's circles cross the middle";
    EXPECT_TRUE(offEmpty);
    // The click inside the step switched the preview off, but the chooser was closed without OK,
    // so the stored flag stays 1.
    EXPECT_EQ(settings.PartPreviewFlag, 1) << "Cancel keeps nothing";
}

TEST_F(CadDialogs, CreatePartRefusesAValueThatIsNoNumberAndThePreviewIsBlue)
{
    CShapeEdit library(Services(), answers, true);
    bool asked = false;
    // Stands in for the file question and records whether it was reached, which must not happen
    // while a value is bad.
    library.ChoosePath = [&](const CString&, const CString&) {
        asked = true;
        return CString();
    };
    library.Open();
    // A shape that uses value 8 (edit 1909).
    int index = -1;
    // Stops at the first shape with a label for value 8. `index` stays -1 if there is none, and
    // the assertion below ends the test before it is used as a row.
    for (size_t i = 0; i < library.Model().Shapes().size() && index < 0; ++i)
        if (!library.Model().Shapes()[i]->Labels[8].IsEmpty())
            index = int(i);
    ASSERT_GE(index, 0);
    library.List()->setCurrentRow(index);
    QWidget* edit = Find(&library, CShapeEditModel::EditId(8));
    ASSERT_TRUE(edit->isVisible());
    TypeInto(edit, QStringLiteral("abc"));
    EXPECT_EQ(library.Model().Shape().Values[8], 0.0f) << "typing draws at once, what is no number as 0";
    // OK must stop at the bad text: one message, no question for a file, and the dialog still
    // open.
    Click(Find(&library, tarnex::ui::kIdOk));
    EXPECT_FALSE(asked) << "the file is not asked for";
    EXPECT_EQ(answers.MessageTexts().size(), 1u);
    EXPECT_TRUE(library.isVisible());

    const QImage preview = library.Preview()->Render(QSize(300, 240));
    // A point near the corner, where no line of the shape should lie, shows the light blue
    // background.
    EXPECT_EQ(preview.pixelColor(2, 2), QColor(136, 196, 255));
    int blue = 0;
    // Counts only pixels of exactly the line colour, so blended edge pixels do not help to reach
    // the limit.
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x)
            blue += preview.pixelColor(x, y) == QColor(0, 0, 160);
    EXPECT_GT(blue, 50) << "the shape's lines";
}

} // namespace
