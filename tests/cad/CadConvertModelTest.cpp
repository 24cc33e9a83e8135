/*
 * Checks the models behind the drawing conversion dialog and its property pages without opening a
 * window. A fixture holds settings, a configuration and a drawing, and Model() builds a dialog
 * model on them. The tests then change the model's fields as the controls would, call the matching
 * change method, and look at the form rows it offers. Commit() is the step that carries values
 * back into the settings, the process entries and the part properties file, so several tests
 * compare the stored state before and after it.
 */
#include "cad/CadBatch.h"
#include "cad/CadConvertModel.h"
#include "cad/CadConvertPages.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/MachineType.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tarnex::cad;
using tarnex::CFormRow;

namespace {

// Messages kept, questions answered with their defaults.
struct CRecorder : tarnex::CHeadlessInteraction {
    std::vector<std::string> messages;
    void ShowMessage(const CString& text, tarnex::MessageKind) override { messages.push_back(text.ToUtf8()); }
};

// A configuration of two process entries ("MS 0.250 - Cut", "SS 0.125 - Etch") in a folder of its
// own, and a drawing of the layers 0, CUT and OFF (switched off).
class ConvertDialog : public ::testing::Test {
protected:
    // Runs before each test, so every test starts from the same settings. A test that needs others
    // changes them before it calls Model(), because the model takes its starting values from them.
    void SetUp() override
    {
        config.Settings = &settings;
        config.Name = CString(u"Test");
        config.ConfigFolder = folder;
        // All the names get a filler text first, and then 1 and 2 are replaced by the names that
        // the two entries use.
        for (int i = 0; i < 12; ++i)
            config.ProcessNames[i] = CString::Formatted(u"Process %d", i);
        config.ProcessNames[1] = CString(u"Cut");
        config.ProcessNames[2] = CString(u"Etch");
        // Position 0 becomes the MS entry with process 1 and position 1 the SS entry with process
        // 2. The dialog's choice joins the material with the process name, so the first reads "MS
        // 0.250 - Cut".
        for (auto [material, process] : {std::pair{u"MS 0.250", 1}, std::pair{u"SS 0.125", 2}}) {
            auto entry = std::make_unique<CProcParmEntry>(settings);
            entry->Material = CString(material);
            entry->Process = process;
            entry->Props = std::make_unique<CDefaultPartProps>(settings);
            entry->Props->MatName = CString(material);
            entry->Props->ProcessIdx = process;
            config.ProcessEntries.AddTail(std::move(entry));
        }
        // Both folders are stored without a closing slash. The tests find it added after Commit().
        settings.PartFilePath = CString(u"/parts");
        settings.SheetFilePath = CString(u"/sheets");
        settings.CadEndpointTolerance = 0.005f;
        drawing.FindOrAddLayer(CString(u"0"));
        drawing.FindOrAddLayer(CString(u"CUT"));
        drawing.FindOrAddLayer(CString(u"OFF"))->Flag = 0;
    }
    // Returns a model that has already been through Init() with two fonts. A batch has no single
    // drawing, so it gets null in place of the layers. Commit() on the result writes to the
    // fixture's own settings and configuration.
    CCadConvertModel Model(bool batch, bool hasText, bool inchDisplay = true)
    {
        CCadConvertModel m(config, settings, messages, CString(u"/drawings/bracket.dxf"), batch, 1,
                           batch ? nullptr : &drawing.Layers, hasText, inchDisplay);
        m.Init({CString(u"Simple"), CString(u"Roman")});
        return m;
    }
    // The result refers into `rows`, so the list has to live as long as the row is used. An id
    // that is not there throws, which ends the test with a message instead of reading past the
    // end.
    static const CFormRow& Row(const std::vector<CFormRow>& rows, int id)
    {
        const auto at = std::find_if(rows.begin(), rows.end(), [id](const CFormRow& r) { return r.Id == id; });
        if (at == rows.end())
            throw std::runtime_error("no row " + std::to_string(id));
        return *at;
    }
    // The index is the position in the list, 0 for MS and 1 for SS. The result is dereferenced
    // without a test, so no other index may be passed.
    CDefaultPartProps& EntryProps(int index)
    {
        return *config.ProcessEntries.GetAt(config.ProcessEntries.FindIndex(index))->Props;
    }

    // Declared before `folder`, which is built from its path. Members are made in the order of
    // declaration and destroyed in reverse, so the folder on disk is there before the others and
    // goes after them.
    tarnex::test::TempFolder temp{"tarnex-convert-dialog"};
    CString folder = tarnex::FromNative(temp.path().string());
    CLaserReg settings;
    CConfigData config;
    CCadFile drawing;
    CRecorder messages;
};

TEST_F(ConvertDialog, TheStoredMaterialChoosesByItsBeginningElseTheFirstIsStored)
{
    // The stored text is compared with the beginning of each choice, without regard to case. "ss
    // 0.1" begins "SS 0.125 - Etch", so it picks index 1 and stays as it was stored. "CU 0.040 -
    // Cut" begins neither choice, so index 0 is taken and its full text replaces the stored one.
    // An empty text ends the same way.
    struct Case {
        const char16_t* stored;
        int index;
        const char* kept;
    } cases[] = {{u"ss 0.1", 1, "ss 0.1"},
                 {u"MS 0.250 - Cut", 0, "MS 0.250 - Cut"},
                 {u"CU 0.040 - Cut", 0, "MS 0.250 - Cut"},
                 {u"", 0, "MS 0.250 - Cut"}};
    for (const Case& c : cases) {
        settings.CadMaterialProcess = CString(c.stored);
        EntryProps(1).Grain = 1;
        CCadConvertModel m = Model(false, false);
        EXPECT_EQ(m.MaterialIndex, c.index) << CString(c.stored).ToUtf8();
        EXPECT_EQ(m.Settings.MaterialProcess.ToUtf8(), c.kept);
        EXPECT_EQ(m.Settings.Props.MatName.ToUtf8(), c.index == 0 ? "MS 0.250" : "SS 0.125");
        EXPECT_EQ(m.MaterialChoices()[1].ToUtf8(), "SS 0.125 - Etch");
    }
}

TEST_F(ConvertDialog, ASheetHidesThePartControlsAndOkLeavesThePartPropertiesUnsaved)
{
    // A value of 1 converts to a sheet and 0 to a part, so the output name below starts from the
    // sheet folder and ends in .sht.
    settings.CadConversionType = 1;
    CCadConvertModel m = Model(false, true);
    EXPECT_EQ(m.OutputName.ToUtf8(), "/sheets/bracket.sht");
    const std::vector<CFormRow> rows = m.Rows();
    EXPECT_FALSE(Row(rows, CCadConvertModel::kMaterial).IsShown());
    EXPECT_FALSE(m.PartPropertiesShown());
    EXPECT_FALSE(Row(rows, CCadConvertModel::kOpenPaths).IsEnabled());
    EXPECT_FALSE(Row(rows, CCadConvertModel::kFeatAvoid).IsEnabled());
    EXPECT_FALSE(Row(rows, CCadConvertModel::kConvertText).IsShown());
    EXPECT_TRUE(Row(rows, CCadConvertModel::kCloseDrawing).IsShown());
    const int grainBefore = EntryProps(0).Grain;
    // The new value is made to differ from the stored one, whatever that is: 1 becomes 0, and
    // anything else becomes 1. An unwanted save would therefore show in the comparison after
    // Commit().
    m.Settings.Props.Grain = grainBefore == 1 ? 0 : 1;
    m.Commit();
    EXPECT_EQ(EntryProps(0).Grain, grainBefore) << "a sheet stores no part properties";
    EXPECT_FALSE(tarnex::FileExists(config.PartPropsFilePath(config.Name)));
    EXPECT_EQ(settings.CadConversionType, 1);
    EXPECT_EQ(settings.SheetFilePath.ToUtf8(), "/sheets/");

    // Back to a part: the output follows, the controls come back.
    m.Settings.ConvertTo = 0;
    // Setting the field alone does not move the output name. This call has to follow the change,
    // as it would after a choice in the dialog.
    m.ConvertToChanged();
    EXPECT_EQ(m.OutputName.ToUtf8(), "/parts/bracket.prt");
    EXPECT_TRUE(Row(m.Rows(), CCadConvertModel::kMaterial).IsShown());
}

TEST_F(ConvertDialog, ADrawingWithoutTextNeverShowsTheTextOptionsNorStoresThem)
{
    settings.CadConvertText = 1;
    settings.CadFont = CString(u"Roman");
    settings.CadChangeFont = 1;
    settings.CadTextProcess = 4;
    {
        CCadConvertModel m = Model(false, false);
        // The stored value is 1, but a drawing without text makes the model start with 0.
        EXPECT_EQ(m.Settings.ConvertText, 0);
        const std::vector<CFormRow> rows = m.Rows();
        for (int id : {CCadConvertModel::kConvertText, CCadConvertModel::kFont, CCadConvertModel::kTextProcess})
            EXPECT_FALSE(Row(rows, id).IsShown()) << id;
        // Both values now differ from the stored 1 and 4, so the comparisons after Commit() would
        // show if it wrote the hidden options back.
        m.Settings.ChangeFont = 0;
        m.Settings.TextProcess = 2;
        m.Commit();
        EXPECT_EQ(settings.CadConvertText, 1);
        EXPECT_EQ(settings.CadChangeFont, 1);
        EXPECT_EQ(settings.CadTextProcess, 4);
    }
    // With text the font combo shows the stored font and hands it back.
    CCadConvertModel m = Model(false, true);
    EXPECT_EQ(m.Settings.ConvertText, 1);
    // Choice 0 is "Don't change font", so the fonts given to Init() start at 1: Simple is 1 and
    // the stored Roman is 2.
    EXPECT_EQ(m.FontIndex, 2);
    EXPECT_EQ(m.FontChoices()[0].ToUtf8(), "Don't change font");
    EXPECT_TRUE(Row(m.Rows(), CCadConvertModel::kFont).IsEnabled());
    // TakeFont() turns the index back into settings. Index 0 clears ChangeFont, while index 1 sets
    // it and takes the first font, "Simple".
    m.FontIndex = 0;
    m.TakeFont();
    EXPECT_EQ(m.Settings.ChangeFont, 0);
    m.FontIndex = 1;
    m.TakeFont();
    EXPECT_EQ(m.Settings.ChangeFont, 1);
    EXPECT_EQ(m.Settings.Font.ToUtf8(), "Simple");
}

TEST_F(ConvertDialog, TheEndpointToleranceIsALengthFromAThousandthToAnInch)
{
    CCadConvertModel m = Model(false, false);
    // The rows are a new list each call: held here, so that the row looked at outlives the line.
    const auto rows = m.Rows();
    const CFormRow& row = Row(rows, CCadConvertModel::kEndpointTol);
    EXPECT_EQ(row.Units, tarnex::FormUnits::Length);
    EXPECT_EQ(row.Range, tarnex::FormRange::Exact);
    EXPECT_DOUBLE_EQ(row.Min, 0.001);
    EXPECT_DOUBLE_EQ(row.Max, 1.0);
    EXPECT_EQ(row.Decimals(false), 3);
    EXPECT_EQ(row.Decimals(true), 2);
    // Differs from the 0.005 set up by the fixture, so the value found after Commit() can only
    // have come from the model.
    m.Settings.EndpointTol = 0.5f;
    m.Commit();
    EXPECT_FLOAT_EQ(settings.CadEndpointTolerance, 0.5f);
}

TEST_F(ConvertDialog, OkStoresOnlyTheLayerRowsThatDifferFromTheDefaultProcess)
{
    EntryProps(0).ProcessIdx = 1;
    auto row = std::make_unique<CLayerItem>();
    row->Name = CString(u"cut");
    row->Process = 3;
    EntryProps(0).Layers.AddTail(std::move(row));
    CCadConvertModel m = Model(false, false);
    // The page works on the model's own properties, so the rows that LayerRows() adds are the ones
    // Commit() has to sort out.
    CGeneralPageModel general(m.Settings.Props, config, m.DrawingLayers());
    const std::vector<CLayerItem*> rows = general.LayerRows();
    // The layers that are on, in the drawing's order: 0 with the default process, CUT by "cut".
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Name.ToUtf8(), "0");
    EXPECT_EQ(rows[0]->Process, 1);
    EXPECT_EQ(rows[1]->Process, 3);
    // The rows follow from the drawing's layers here. The batch test, which has no drawing, finds
    // the buttons shown.
    EXPECT_FALSE(general.EditButtonsShown());
    m.Commit();
    // Two rows went in and one is stored: layer 0 has process 1 like the entry's default and is
    // dropped, while "cut" with process 3 is kept.
    ASSERT_EQ(EntryProps(0).Layers.GetCount(), 1);
    EXPECT_EQ(EntryProps(0).Layers.GetHead()->Name.ToUtf8(), "cut");
    EXPECT_TRUE(tarnex::FileExists(config.PartPropsFilePath(config.Name)));
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(settings.PartFilePath.ToUtf8(), "/parts/");
    EXPECT_EQ(m.OutputName.ToUtf8(), "/parts/bracket.prt");

    // The mapping the conversion applies: names without case, the default for the rest.
    m.Settings.Props.Copy(EntryProps(0));
    drawing.MapLayers(m.Settings);
    EXPECT_EQ(drawing.Layers.GetHead()->Process, 1);
    EXPECT_EQ(drawing.Layers.GetHead()->Name.ToUtf8(), "0");
    // A drawing with fewer than two layers gives -1 here, which fails the comparison instead of
    // following a null position.
    EXPECT_EQ(drawing.Layers.FindIndex(1) ? drawing.Layers.GetAt(drawing.Layers.FindIndex(1))->Process : -1, 3);
}

TEST_F(ConvertDialog, APartPropertiesFileThatCannotBeWrittenIsSaidAndTheConversionGoesOn)
{
    // Writing below a folder that does not exist fails for every user, whereas root could still
    // write to a folder marked read-only.
    config.ConfigFolder = tarnex::JoinPath(folder, CString(u"missing/folder"));
    CCadConvertModel m = Model(false, false);
    m.Commit();
    // The failure is told once and Commit() still finishes, as the output name and the stored
    // conversion type below show.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].find("Test.PART_PROPS.XML"), std::string::npos) << messages.messages[0];
    EXPECT_EQ(m.OutputName.ToUtf8(), "/parts/bracket.prt");
    EXPECT_EQ(settings.CadConversionType, 0);
}

TEST(ProposedOutput, TheFolderOrElseTheDrawingsOwnNeverTheStartingFolder)
{
    // The folder may come with or without its closing slash. An empty one falls back to the
    // drawing's own folder, and a drawing without a folder gives a bare name. Only the last
    // extension is replaced, so "plate.mm.igs" becomes "plate.mm.sht".
    struct Case {
        const char16_t* drawing;
        const char16_t* folder;
        int convertTo;
        const char* proposed;
    } cases[] = {
        {u"/drawings/bracket.dxf", u"/parts/", 0, "/parts/bracket.prt"},
        {u"/drawings/bracket.dxf", u"/sheets", 1, "/sheets/bracket.sht"},
        {u"/drawings/bracket.dxf", u"", 0, "/drawings/bracket.prt"},
        {u"/drawings/plate.mm.igs", u"", 1, "/drawings/plate.mm.sht"},
        {u"bracket.dxf", u"", 0, "bracket.prt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProposedOutputName(CString(c.drawing), CString(c.folder), c.convertTo).ToUtf8(), c.proposed)
            << CString(c.drawing).ToUtf8() << " into \"" << CString(c.folder).ToUtf8() << '"';
}

TEST_F(ConvertDialog, WithoutAPartFolderThePartGoesBesideTheDrawing)
{
    settings.PartFilePath = CString();
    // The stored part folder is empty, so the model falls back to /drawings, where the drawing
    // lies.
    EXPECT_EQ(Model(false, true).OutputName.ToUtf8(), "/drawings/bracket.prt");
}

TEST_F(ConvertDialog, ABatchHasNoCloseSwitchAndKeepsItsOutputAsAFolder)
{
    CCadConvertModel m = Model(true, true);
    EXPECT_EQ(m.Caption().ToUtf8(), "Cad Batch Convert");
    EXPECT_EQ(m.OutputLabel().ToUtf8(), "Output path:");
    EXPECT_EQ(m.OutputName.ToUtf8(), "/parts/");
    EXPECT_FALSE(Row(m.Rows(), CCadConvertModel::kCloseDrawing).IsShown());
    EXPECT_TRUE(m.Browse().Folder);
    // The chosen folder comes without a closing slash and the model adds it, so that a file name
    // can be appended directly.
    m.Browsed(CString(u"/work/out"));
    EXPECT_EQ(m.OutputName.ToUtf8(), "/work/out/");
    m.Settings.ConvertTo = 1;
    // The change of type drops the folder just browsed to and takes the stored one for sheets.
    // /work/out is not carried over.
    m.ConvertToChanged();
    EXPECT_EQ(m.OutputName.ToUtf8(), "/sheets/");
    m.Browsed(CString(u"/work/sheets"));
    // The output of a batch is itself the folder, and for sheets it is stored in SheetFilePath.
    m.Commit();
    EXPECT_EQ(settings.SheetFilePath.ToUtf8(), "/work/sheets/");
    CGeneralPageModel general(m.Settings.Props, config, m.DrawingLayers());
    EXPECT_TRUE(general.EditButtonsShown());
}

TEST_F(ConvertDialog, BrowseSavesAPartOrSheetFileFromTheOutputName)
{
    CCadConvertModel m = Model(false, false);
    CCadConvertModel::CBrowse b = m.Browse();
    EXPECT_FALSE(b.Folder);
    EXPECT_EQ(b.Title.ToUtf8(), "Save Part As");
    EXPECT_EQ(b.Filter.ToUtf8(), "Part Files (*.prt) |*.prt||");
    // The output name /parts/bracket.prt is split into the folder, here without its closing slash,
    // and the file name.
    EXPECT_EQ(b.StartFolder.ToUtf8(), "/parts");
    EXPECT_EQ(b.Name.ToUtf8(), "bracket.prt");
    // A name without folder or extension is offered as it stands.
    m.OutputName = CString(u"plain");
    EXPECT_EQ(m.Browse().Name.ToUtf8(), "plain");
    m.Browsed(CString(u"/elsewhere/other.prt"));
    m.Commit();
    EXPECT_EQ(m.OutputName.ToUtf8(), "/elsewhere/other.prt");
    // Only the folder of the chosen file is stored, and the next conversion starts from there.
    EXPECT_EQ(settings.PartFilePath.ToUtf8(), "/elsewhere/");
}

TEST_F(ConvertDialog, TheLeadPageFollowsSameLeadsTheRecordAndTheCustomSwitches)
{
    CDefaultPartProps props(settings);
    props.IntLead.LILength = 0.1f;
    props.ExtLead.LILength = 0.2f;
    // The page keeps hold of `props`, not a copy, so the changes made to it below show in the page
    // at once.
    CLeadPageModel page(props, true);
    props.SameLeads = 1;
    EXPECT_FALSE(page.WhichLeadEnabled());
    props.SameLeads = 0;
    EXPECT_TRUE(page.WhichLeadEnabled());
    // WhichLead of 1 makes Lead() return the external lead, whose length was set to 0.2.
    props.WhichLead = 1;
    EXPECT_FLOAT_EQ(page.Lead().LILength, 0.2f);
    std::vector<CFormRow> rows = page.Rows();
    EXPECT_TRUE(Row(rows, CLeadPageModel::kInLength).IsShown());
    EXPECT_FALSE(Row(rows, CLeadPageModel::kInName).IsShown());
    page.Lead().LICustom = 1;
    // `rows` is not fetched again after LICustom changed. Whether a row is shown is worked out at
    // the time of the call, so the old list gives the new answer.
    EXPECT_FALSE(Row(rows, CLeadPageModel::kInLength).IsShown());
    EXPECT_FALSE(Row(rows, CLeadPageModel::kInFeed).IsShown());
    EXPECT_TRUE(Row(rows, CLeadPageModel::kInName).IsShown());
    EXPECT_TRUE(Row(rows, CLeadPageModel::kOutLength).IsShown());
    // The feed: a whole number in the display unit, or a percentage from 1 to 100.
    page.Lead().LIFeedMode = 0;
    // Unlike the visibility above, the rows are fetched anew after each change of the feed mode
    // before their units are read.
    EXPECT_EQ(Row(page.Rows(), CLeadPageModel::kInFeed).Units, tarnex::FormUnits::Feed);
    page.Lead().LIFeedMode = 1;
    // Taken as a copy, because the list returned by Rows() is gone at the end of this line.
    const CFormRow percent = Row(page.Rows(), CLeadPageModel::kInFeed);
    EXPECT_EQ(percent.Units, tarnex::FormUnits::None);
    EXPECT_DOUBLE_EQ(percent.Max, 100);
    EXPECT_DOUBLE_EQ(Row(page.Rows(), CLeadPageModel::kOutLength).Min, -9.999);
    // With false as its second argument, the page names the feed in millimetres per minute.
    EXPECT_EQ(CLeadPageModel(props, false).FeedValueCaption().ToUtf8(), "mm./min.");
}

// The dialog and the lead page lay their rows out box by box, by the rows' group names: each
// box holds its rows in order, and no row stands outside every box (it would not be shown).
TEST_F(ConvertDialog, TheRowsStandInTheirBoxes)
{
    using M = CCadConvertModel;
    using L = CLeadPageModel;
    // A group name with the ids expected in it, in the order in which they are to stand.
    struct Box {
        const char16_t* group;
        std::vector<int> ids;
    };
    CCadConvertModel dialog = Model(false, true);
    CDefaultPartProps props(settings);
    CLeadPageModel leads(props, true);
    const struct {
        const char* name;
        std::vector<CFormRow> rows;
        std::vector<Box> boxes;
    } forms[] = {
        {"conversion dialog",
         dialog.Rows(),
         {{M::kGroupOutput, {M::kOutput}},
          {M::kGroupSettings,
           {M::kConvertTo, M::kUnits, M::kEndpointTol, M::kOpenPaths, M::kJoin, M::kCleanup, M::kFeatAvoid,
            M::kCloseDrawing}},
          {M::kGroupText, {M::kConvertText, M::kFont, M::kTextProcess}},
          {M::kGroupMaterial, {M::kMaterial}}}},
        {"lead page",
         leads.Rows(),
         {{L::kGroupWhich, {L::kSameLeads, L::kWhichLead}},
          {L::kGroupLeadIn,
           {L::kCustomIn, L::kInLength, L::kInAngle, L::kInFeed, L::kFeedValue, L::kInExactStop, L::kInName}},
          {L::kGroupLeadOut, {L::kCustomOut, L::kOutLength, L::kOutAngle, L::kOutName}}}},
    };
    // Each box is compared by its ids and their order, then the rows placed are counted against
    // the form's total. Both forms expect 13: 1 + 8 + 3 + 1 for the dialog and 2 + 7 + 4 for the
    // lead page. A new row with an unknown group would leave 13 placed out of 14.
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        size_t placed = 0;
        for (const Box& box : form.boxes) {
            std::vector<int> ids;
            for (const CFormRow& row : tarnex::RowsOf(form.rows, box.group))
                ids.push_back(row.Id);
            EXPECT_EQ(ids, box.ids) << CString(box.group).ToUtf8();
            placed += ids.size();
        }
        EXPECT_EQ(placed, form.rows.size()) << "a row outside every box is not shown";
    }
}

TEST_F(ConvertDialog, CancelInTheAutomaticTabDialogSkipsTheTabEditor)
{
    CDefaultPartProps props(settings);
    props.AutoTabNomDist = 10;
    props.TabLength = 0.05f;
    CAdvancedPageModel page(props, config);
    // Counts the calls of the tab editor, because an editor that was called but had no effect
    // could not be told from one that was skipped.
    int tabEdits = 0;
    const auto tabEdit = [&](CAdvancedPageModel::CTabValues& t) {
        ++tabEdits;
        t.TabLength = 0.1f;
        return true;
    };
    // The first editor answers false, so the second is not called and the whole edit reports false
    // with both values untouched.
    EXPECT_FALSE(page.EditAutoTabbing([](CAdvancedPageModel::CAutoTabValues&) { return false; }, tabEdit));
    EXPECT_EQ(tabEdits, 0);
    EXPECT_FLOAT_EQ(props.TabLength, 0.05f);
    EXPECT_TRUE(page.EditAutoTabbing(
        [](CAdvancedPageModel::CAutoTabValues& a) {
            a.NominalDistance = 12;
            return true;
        },
        tabEdit));
    EXPECT_EQ(tabEdits, 1);
    EXPECT_FLOAT_EQ(props.AutoTabNomDist, 12);
    EXPECT_FLOAT_EQ(props.TabLength, 0.1f);
    // The tab editor's Cancel keeps the tab values but not the automatic ones.
    EXPECT_TRUE(page.EditAutoTabbing(
        [](CAdvancedPageModel::CAutoTabValues& a) {
            a.NominalDistance = 14;
            return true;
        },
        [](CAdvancedPageModel::CTabValues& t) {
            t.TabLength = 9;
            return false;
        }));
    // The first editor was accepted, so 14 stands. The second wrote 9 and then answered false, so
    // the length stays at the 0.1 of the round before.
    EXPECT_FLOAT_EQ(props.AutoTabNomDist, 14);
    EXPECT_FLOAT_EQ(props.TabLength, 0.1f);
}

TEST_F(ConvertDialog, TheAdvancedPageOffersWhatTheMachineHas)
{
    struct Case {
        tarnex::MachineKind kind;
        int rapidPierce;
        size_t choices;
        bool dynamicGas;
        bool standoff;
    } cases[] = {
        {tarnex::MachineKind::RV10_160i, 1, 3, true, true},
        {tarnex::MachineKind::RV20Dc, 0, 2, false, false},
    };
    for (const Case& c : cases) {
        config.MachineType = int(c.kind);
        config.RapidPierce = c.rapidPierce;
        CDefaultPartProps props(settings);
        // 2 is the last of three choices, and it exists only with rapid pierce. Building the page
        // on a machine without it sets the value back to 0, so it has to be set before the page is
        // made.
        props.StartOfCut = 2;
        CAdvancedPageModel page(props, config);
        EXPECT_EQ(page.StartOfCutChoices().size(), c.choices);
        EXPECT_EQ(props.StartOfCut, c.rapidPierce ? 2 : 0) << "without rapid pierce the third choice goes";
        const std::vector<CFormRow> rows = page.Rows();
        EXPECT_EQ(Row(rows, CAdvancedPageModel::kDynamicGas).IsShown(), c.dynamicGas);
        EXPECT_EQ(Row(rows, CAdvancedPageModel::kOptStandoff).IsShown(), c.standoff || page.FullFeature());
        EXPECT_FALSE(page.ButtonEnabled(CAdvancedPageModel::kZHoldProps));
        // Set after the page was built: the button is worked out from the properties when it is
        // asked for.
        props.ZHoldStatus = 1;
        EXPECT_TRUE(page.ButtonEnabled(CAdvancedPageModel::kZHoldProps));
    }
}

TEST_F(ConvertDialog, PropertyDialogsWriteBackOnlyOnApply)
{
    CDefaultPartProps props(settings);
    props.CornerRadius = 0.1f;
    // The dialog edits values of its own, and `props` changes only in Apply(). Closing it without
    // that call therefore works as Cancel.
    CFeaturePropsModel dialog(CFeaturePropsModel::Kind::CornerRadius, props, true);
    EXPECT_EQ(dialog.DialogId(), 248);
    EXPECT_EQ(dialog.Caption().ToUtf8(), "Corner Radius Properties");
    std::vector<CFormRow> rows = dialog.Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0].Min, 0.01);
    EXPECT_DOUBLE_EQ(rows[1].Max, 179);
    *std::get<float*>(rows[0].Member) = 0.3f;
    // The row's pointer leads into the dialog's values, so 0.3 is there while the properties still
    // hold 0.1.
    EXPECT_FLOAT_EQ(props.CornerRadius, 0.1f);
    dialog.Apply();
    EXPECT_FLOAT_EQ(props.CornerRadius, 0.3f);

    CFeaturePropsModel loops(CFeaturePropsModel::Kind::CornerLoop, props, true);
    EXPECT_DOUBLE_EQ(loops.Rows()[0].Max, 1.0);
    EXPECT_DOUBLE_EQ(loops.Rows()[1].Max, 175);
    // The last argument is false here and stands for a control without the full features, which
    // hides the second row.
    CFeaturePropsModel hold(CFeaturePropsModel::Kind::ZHold, props, false);
    EXPECT_FALSE(hold.Rows()[1].IsShown()) << "P is for full-feature controls";
    CFeaturePropsModel gas(CFeaturePropsModel::Kind::OptGas, props, true);
    props.OptGasDwell = 0;
    // A new model is built after the dwell was set to 0, since a dialog takes its values from the
    // properties when it is made.
    EXPECT_FALSE(CFeaturePropsModel(CFeaturePropsModel::Kind::OptGas, props, true).Rows()[1].IsEnabled());
    (void)gas;
}

} // namespace
