/*
 * Drives the configuration editor's models without a window. A CConfigEditorModel is built over
 * the live configuration and keeps a working copy, Work(); the page models are built over that
 * editor and see each other through it. A test plays the user by writing through a row's Member
 * pointer or a page's field, then calling the matching handler where the change has effects
 * elsewhere. StoreToConfig moves one page into the working copy, and ApplyAll saves the pages and
 * carries them into the live configuration, so values are checked at the stage they should have
 * reached.
 */
#include "config/editor/ConfigEditorModel.h"

#include "config/ConfigData.h"
#include "config/editor/CfgPrefsModel.h"
#include "config/editor/CommPost1Model.h"
#include "config/editor/CommPost2Model.h"
#include "config/editor/MachCfgController.h"
#include "config/editor/MachCfgModel.h"
#include "config/editor/PostingModels.h"
#include "config/editor/ProcParmCfgModel.h"
#include "config/editor/ReportOptsModel.h"
#include "config/editor/RepoSettingsModel.h"
#include "config/editor/TimeStudyModels.h"
#include "platform/Path.h"
#include "tests/config/editor/RecordingInteraction.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <string>
#include <vector>

namespace {

using namespace tarnex::config;
using tarnex::CFormRow;

// A title depends on the type as well as the page: PostRV20 reads RV-20 for type 5 and RV-40 for
// type 9, so the type has to be passed along.
std::vector<std::string> Titles(const std::vector<ConfigPage>& pages, int type)
{
    std::vector<std::string> out;
    for (ConfigPage page : pages)
        out.push_back(PageTitle(page, type).ToUtf8());
    return out;
}

TEST(ConfigEditorPages, EveryMachineTypeOpensOnItsOwnPagesAndTitles)
{
    // The page set of type 0, from which most others differ only in the posting title.
    const std::vector<std::string> full = {
        "Machine Config",        "Process Parameters",         "Production Report",          "Time Study Parameters",
        "Posting Options RV-20", "Common Posting Options - 1", "Common Posting Options - 2", "Preferences"};
    auto retitled = [&](const char* post, const char* times = "Time Study Parameters") {
        // Entries 3 and 4, replaced below, are the time-study and the posting page.
        std::vector<std::string> t = full;
        t[3] = times;
        t[4] = post;
        return t;
    };
    // The RV70 page set has its posting page before the time study, unlike the set above.
    const std::vector<std::string> rv70 = {
        "Machine Config",        "Process Parameters",         "Production Report",          "Posting Options RV70",
        "Time Study Parameters", "Common Posting Options - 1", "Common Posting Options - 2", "Preferences"};
    // The position is the type number, so an entry must not be moved or left out.
    const std::vector<std::vector<std::string>> expected = {
        full,
        retitled("Posting Options RV-10"),
        retitled("Posting Options RV-30"),
        retitled("Posting Options RV-10"),
        retitled("Posting Options RV-30"),
        full,
        retitled("Posting Options RV-30"),
        full,
        retitled("Posting Options RV-30"),
        retitled("Posting Options RV-40"),
        retitled("Posting Options RV-40"),
        {"Machine Config", "Process Parameters", "Production Report", "Preferences", "Posting Options - 1",
         "Posting Options - 2"},
        retitled("Posting Options RV-60"),
        retitled("Posting Options RV-50"),
        rv70,
        {"Machine Config", "Process Parameters", "Production Report", "Preferences", "KV Fiber Options"},
        retitled("Posting Options RV-60"),
        retitled("Posting Options KV Beamora"),
    };
    for (int type = 0; type < 18; ++type)
        EXPECT_EQ(Titles(PagesAtOpen(type), type), expected[type]) << "type " << type;
    // The older controls show their own time-study page, the RV-20 family the other one.
    EXPECT_EQ(PagesAtOpen(1)[3], ConfigPage::FanucTimes);
    EXPECT_EQ(PagesAtOpen(5)[3], ConfigPage::TimeStudy);
}

class ConfigEditorTest : public ::testing::Test {
protected:
    // Type 5 with table size 2 is the starting point. A test that needs other values changes live
    // before it builds the editor, which works from a copy.
    void SetUp() override
    {
        live.ConfigFolder = folder;
        live.Name = u"SHOP";
        live.MachineType = 5;
        live.TableSize = 2;
        ASSERT_TRUE(live.Save());
    }
    tarnex::test::TempFolder temp{"tarnex-editor"};
    CString folder = tarnex::FromNative(temp.path().string());
    tarnex::test::RecordingInteraction ask;
    CConfigData live;
};

TEST_F(ConfigEditorTest, TypeChangesSwapPagesInTheirOwnOrder)
{
    // The last argument chooses an inch display; false, used further down, shows millimetres.
    CConfigEditorModel editor(live, ask, true);
    std::vector<PageSwap> swaps;
    // Set before the change, as the callback is where the swap is reported.
    editor.PagesSwapped = [&](const PageSwap& s) { swaps.push_back(s); };
    editor.ChangeMachineType(5, 14);
    // Swapping does not give the order of opening: opened with type 14 the posting page comes
    // before the time study, swapped in it comes after.
    EXPECT_EQ(Titles(editor.Pages(), 14),
              (std::vector<std::string>{"Machine Config", "Process Parameters", "Production Report",
                                        "Time Study Parameters", "Posting Options RV70", "Common Posting Options - 1",
                                        "Common Posting Options - 2", "Preferences"}));
    ASSERT_EQ(swaps.size(), 1u);
    // The removed pages come in an order of their own, not that of the page list, and are titled
    // for the old type.
    EXPECT_EQ(Titles(swaps[0].removed, 5),
              (std::vector<std::string>{"Preferences", "Common Posting Options - 1", "Common Posting Options - 2",
                                        "Posting Options RV-20", "Time Study Parameters"}));
    EXPECT_EQ(swaps[0].added.front(), ConfigPage::RV70TimeStudy);
    editor.ChangeMachineType(14, 11);
    EXPECT_EQ(Titles(editor.Pages(), 11),
              (std::vector<std::string>{"Machine Config", "Process Parameters", "Production Report",
                                        "Posting Options - 1", "Posting Options - 2", "Preferences"}));
    // A change to the same type is no change, so no third swap is reported.
    editor.ChangeMachineType(11, 11);
    EXPECT_EQ(swaps.size(), 2u);
    // 5 to 9 keeps the page set and retitles the RV-20 family page.
    CConfigEditorModel other(live, ask, true);
    other.ChangeMachineType(5, 9);
    EXPECT_EQ(other.Pages(), PagesAtOpen(5));
    EXPECT_EQ(PageTitle(ConfigPage::PostRV20, 9).ToUtf8(), "Posting Options RV-40");
}

TEST(ConfigEditorPages, ApplyStoresThePagesOfTheStoredTypeInOrder)
{
    using P = ConfigPage;
    // The machine page is stored first and the preferences last, with only the pages between
    // process parameters and report options depending on the type.
    const std::vector<P> head = {P::Machine, P::CommPost1, P::CommPost2, P::ProcParm};
    auto with = [&](std::vector<P> middle) {
        std::vector<P> order = head;
        order.insert(order.end(), middle.begin(), middle.end());
        order.insert(order.end(), {P::ReportOpts, P::Preferences});
        return order;
    };
    EXPECT_EQ(ApplyOrder(5), with({P::PostRV20, P::TimeStudy}));
    EXPECT_EQ(ApplyOrder(14), with({P::PostRV70, P::RV70TimeStudy}));
    EXPECT_EQ(ApplyOrder(1), with({P::PostRV10, P::FanucTimes}));
    EXPECT_EQ(ApplyOrder(4), with({P::PostRV30, P::FanucTimes}));
    EXPECT_EQ(ApplyOrder(11), with({P::SimplePost1, P::SimplePost2}));
    EXPECT_EQ(ApplyOrder(15), with({P::KVFiberOpts}));
}

TEST_F(ConfigEditorTest, TableSizeAndTypeSetTravelArcAndTimeStudyDefaults)
{
    struct Case {
        int type;
        int list;  // the table-size list chosen
        int index; // its entry
        int tableSize;
        float minX, minY, maxX, maxY;
    };
    // An entry's index is not always the stored size: entry 1 of the lists for types 14 and 15
    // stores 2. Type 5 with size 4 gets a travel of 0.
    const Case cases[] = {
        {5, CMachCfgModel::kIdTableSize, 4, 4, 0, 0, 0, 0},
        {15, CMachCfgModel::kIdTableSize15, 1, 2, 0, 0, 158, 79.25f},
        {12, CMachCfgModel::kIdTableSize, 2, 2, -0.5f, -0.5f, 158, 79.25f},
        {10, CMachCfgModel::kIdTableSize, 2, 2, -0.5f, -0.5f, 144.5f, 72.5f},
        {14, CMachCfgModel::kIdTableSize14, 1, 2, -0.5f, -0.5f, 158, 79.25f},
    };
    for (const Case& c : cases) {
        live.MachineType = c.type;
        // The start must differ from the size to be chosen, so that a handler that did nothing
        // would be noticed; type 14 picks entry 1 and starts at 0.
        live.TableSize = c.type == 15 ? 4 : c.index == 1 ? 0 : 1;
        // A mark: a travel of 1 must be replaced in the working copy and still be there in the
        // live configuration at the end.
        live.TravelMaxX = 1;
        CConfigEditorModel editor(live, ask, true);
        CMachCfgModel machine(editor);
        // The three table-size lists are rows 1, 2 and 3, and the type decides which one is in
        // use.
        int* list = std::get<int*>(
            machine.Rows()[c.list == CMachCfgModel::kIdTableSize     ? 1
                           : c.list == CMachCfgModel::kIdTableSize14 ? 2
                                                                     : 3]
                .Member);
        if (c.type == 15) {
            EXPECT_EQ(*list, 2) << "type 15 with table size 4 shows \"Other\"";
        }
        *list = c.index;
        machine.OnTableSizeChanged(c.list);
        machine.StoreToConfig(editor.Work());
        const CConfigData& w = editor.Work();
        EXPECT_EQ(w.TableSize, c.tableSize) << c.type;
        EXPECT_EQ(w.TravelMinX, c.minX) << c.type;
        EXPECT_EQ(w.TravelMinY, c.minY) << c.type;
        EXPECT_FLOAT_EQ(w.TravelMaxX, c.maxX) << c.type;
        EXPECT_FLOAT_EQ(w.TravelMaxY, c.maxY) << c.type;
        EXPECT_TRUE(editor.IsModified());
        EXPECT_FLOAT_EQ(live.TravelMaxX, 1) << "nothing reaches the configuration before Apply";
    }
}

// The page lays its rows out box by box, so each row names its box and every row has one.
TEST_F(ConfigEditorTest, TheMachineRowsStandInTheirBoxes)
{
    CConfigEditorModel editor(live, ask, true);
    CMachCfgModel machine(editor);
    using M = CMachCfgModel;
    const struct {
        const char16_t* group;
        std::vector<int> ids;
    } boxes[] = {
        {M::kGroupMachine, {M::kIdType, M::kIdTableSize, M::kIdTableSize14, M::kIdTableSize15}},
        {M::kGroupTravel, {M::kIdMinX, M::kIdMaxX, M::kIdMinY, M::kIdMaxY}},
        {M::kGroupArc, {M::kIdFeedConstant, M::kIdTolerance, M::kIdMinArcFeed, M::kIdNoEtchSlowdown}},
        {M::kGroupRepositioning, {M::kIdRepositioning}},
    };
    size_t placed = 0;
    for (const auto& box : boxes) {
        std::vector<int> ids;
        // Other tests pick rows by position, such as 0 for the type, 5 for the largest X travel
        // and 10 for the least arc feed, so a row put in between breaks them too.
        for (const CFormRow& row : tarnex::RowsOf(machine.Rows(), box.group))
            ids.push_back(row.Id);
        EXPECT_EQ(ids, box.ids) << CString(box.group).ToUtf8();
        placed += ids.size();
    }
    // The boxes hold 4, 4, 4 and 1 rows; a fourteenth row with no box would make the totals
    // differ.
    EXPECT_EQ(placed, machine.Rows().size()) << "a row outside every box is not shown";
}

TEST_F(ConfigEditorTest, MinArcFeedrateRoundTripsThroughMillimetres)
{
    live.MinArcFeedrate = 30;
    CConfigEditorModel editor(live, ask, false);
    CMachCfgModel machine(editor);
    const CFormRow& row = machine.Rows()[10];
    ASSERT_EQ(row.Id, CMachCfgModel::kIdMinArcFeed);
    // 30 inches are 762 mm, and storing divides by 25.4 again, so nothing is lost to the whole
    // number shown.
    EXPECT_EQ(*std::get<int*>(row.Member), 762);
    machine.StoreToConfig(editor.Work());
    EXPECT_EQ(editor.Work().MinArcFeedrate, 30);
}

TEST_F(ConfigEditorTest, ArcDefaultsStayInInchesOnAMillimetreDisplay)
{
    CConfigEditorModel editor(live, ask, false);
    CMachCfgModel machine(editor);
    *std::get<int*>(machine.Rows()[0].Member) = 9;
    machine.OnMachineTypeChanged();
    machine.StoreToConfig(editor.Work());
    EXPECT_EQ(editor.Work().ArcFeedrateConstant, 18000);
    // The display is in millimetres, yet the defaults are inch values and must be stored as they
    // are: taken for millimetres, 0.00045 would become about 0.0000177.
    EXPECT_FLOAT_EQ(editor.Work().ArcToleranceOffset, 0.00045f);
}

// A type or size change fills the time-study page of the new type's own page set.
TEST_F(ConfigEditorTest, TimeStudyDefaultsGoToThePageTheNewTypeShows)
{
    CConfigEditorModel editor(live, ask, true);
    CMachCfgModel machine(editor);
    // All three time-study pages are open on the one editor, so the test can see which of them the
    // machine page's handlers fill.
    CTimeStudyModel times(editor);
    CFanucTimesModel older(editor);
    CRV70TimeStudyModel rv70(editor);
    // References into the machine page's rows: assigning one is the user's choice in the list, and
    // the handler call after it is what takes effect.
    int& type = *std::get<int*>(machine.Rows()[0].Member);
    int& size = *std::get<int*>(machine.Rows()[1].Member);

    type = 9;
    machine.OnMachineTypeChanged();
    size = 3;
    machine.OnTableSizeChanged(CMachCfgModel::kIdTableSize);
    EXPECT_EQ(times.RapidSpeed, 6000);
    EXPECT_FLOAT_EQ(times.RapidAccel, 1.0f);
    EXPECT_FLOAT_EQ(times.ContourAccel, 1.0f);

    // A mark put in beforehand, so that the 1200 below can only come from the type change.
    older.RapidSpeed = 1;
    type = 2;
    machine.OnMachineTypeChanged();
    EXPECT_EQ(older.RapidSpeed, 1200) << "the older controls' page got the defaults";
    EXPECT_EQ(older.G89Time, 850);

    rv70.PalletExchangeTime = 0;
    type = 14;
    machine.OnMachineTypeChanged();
    size = 2;
    machine.OnTableSizeChanged(CMachCfgModel::kIdTableSize);
    EXPECT_EQ(rv70.PalletExchangeTime, 15);
    EXPECT_EQ(rv70.RapidSpeed, 4724);
}

TEST_F(ConfigEditorTest, RestoreDefaultsWorksOnTheCopyUntilApply)
{
    live.MachineType = 12;
    live.TableSize = 1;
    live.FastPackMachine = 0;
    live.RapidSpeed = 1234;
    ASSERT_TRUE(live.Save());
    CConfigEditorModel editor(live, ask, true);
    CMachCfgModel machine(editor);
    CTimeStudyModel times(editor);
    *std::get<int*>(machine.Rows()[1].Member) = 2;
    // A size change brings 6000 and 1.0, not the 7200 and 1.3 that RestoreDefaults brings later,
    // so the two kinds of defaults can be told apart.
    machine.OnTableSizeChanged(CMachCfgModel::kIdTableSize);
    EXPECT_EQ(times.RapidSpeed, 6000);
    EXPECT_FLOAT_EQ(times.RapidAccel, 1.0f);
    EXPECT_FLOAT_EQ(times.ContourAccel, 1.0f);
    ASSERT_TRUE(editor.ApplyAll());
    EXPECT_EQ(live.RapidSpeed, 6000);
    EXPECT_EQ(live.TableSize, 2);

    // Answered with No, the restore reports false and leaves the page alone.
    ask.answer = false;
    EXPECT_FALSE(times.RestoreDefaults());
    EXPECT_EQ(times.RapidSpeed, 6000);
    ask.answer = true;
    EXPECT_TRUE(times.RestoreDefaults());
    EXPECT_EQ(times.RapidSpeed, 7200);
    EXPECT_FLOAT_EQ(times.RapidAccel, 1.3f);
    EXPECT_FLOAT_EQ(times.ContourAccel, 1.5f);
    // Cancel: the editor goes away without Apply and the configuration is as it was applied.
    EXPECT_EQ(live.RapidSpeed, 6000);
    EXPECT_FLOAT_EQ(live.RapidAccel, 1.0f);
    // Only this second Apply carries the restored values into the live configuration.
    ASSERT_TRUE(editor.ApplyAll());
    EXPECT_EQ(live.RapidSpeed, 7200);
}

TEST_F(ConfigEditorTest, ZTimesFollowTheHeadTypeAndRampTimesMustBePositive)
{
    CConfigEditorModel editor(live, ask, true);
    CTimeStudyModel times(editor);
    // The rows are fetched once; their Member pointers go on pointing at the page's edits through
    // the head type changes.
    const std::vector<CFormRow>& rows = times.Rows();
    auto member = [&](int id) -> int& {
        for (const CFormRow& r : rows)
            if (r.Id == id)
                return *std::get<int*>(r.Member);
        throw std::out_of_range("no row");
    };
    // The same edits serve both head types: 1 shows the non-contact times, 0 the contact times.
    // The handler puts the shown values away for the old head and loads those of the new one, so
    // 11 comes back after 99 was typed for the other.
    member(CTimeStudyPageModel::kIdHeadType) = 1;
    times.OnHeadTypeChanged();
    member(CTimeStudyPageModel::kIdZFull) = 11;
    member(CTimeStudyPageModel::kIdZDownFull) = 33;
    member(CTimeStudyPageModel::kIdHeadType) = 0;
    times.OnHeadTypeChanged();
    member(CTimeStudyPageModel::kIdZFull) = 99;
    member(CTimeStudyPageModel::kIdHeadType) = 1;
    times.OnHeadTypeChanged();
    EXPECT_EQ(member(CTimeStudyPageModel::kIdZFull), 11);
    // Both sets are stored, not just the one on view.
    times.StoreToConfig(editor.Work());
    EXPECT_EQ(editor.Work().NonContactZ[0], 11);
    EXPECT_EQ(editor.Work().NonContactZ[3], 33) << "the third edit is element 3";
    EXPECT_EQ(editor.Work().ContactZ[0], 99);

    CRV70TimeStudyModel rv70(editor);
    rv70.RapidAccel = 1.5f;
    rv70.RapidRampTime = 50;
    rv70.StoreToConfig(editor.Work());
    // Jerk is acceleration over ramp time: 1.5 g is about 579.13 in/s², and divided by 0.05 s that
    // gives 11582.7, kept as 11582.
    EXPECT_EQ(editor.Work().RapidJerk, 11582);
    for (const CFormRow& r : rv70.Rows())
        if (r.Id == CRV70TimeStudyModel::kIdRapidRamp || r.Id == CRV70TimeStudyModel::kIdContourRamp) {
            EXPECT_EQ(r.Range, tarnex::FormRange::Exact);
            // The ramp time is a divisor, so 0 must be ruled out.
            EXPECT_EQ(r.Min, 1);
            EXPECT_EQ(r.Max, 99999);
        }
}

TEST_F(ConfigEditorTest, AFailedSaveLeavesTheConfigurationAsItWas)
{
    CConfigEditorModel editor(live, ask, true);
    CMachCfgModel machine(editor);
    *std::get<float*>(machine.Rows()[5].Member) = 77;
    // No such folder exists, so the save fails. Neither the new travel nor the new folder may then
    // reach the live configuration.
    machine.Folder = folder + CString(u"/missing/deeper");
    EXPECT_FALSE(editor.ApplyAll());
    EXPECT_FLOAT_EQ(live.TravelMaxX, 144.5f);
    EXPECT_EQ(live.ConfigFolder, folder);
}

// Every set command works in the page's folder: after Browse, Delete leaves the old folder alone.
TEST_F(ConfigEditorTest, SetCommandsWorkInThePagesFolder)
{
    namespace fs = std::filesystem;
    tarnex::test::TempFolder otherTemp{"tarnex-editor-other"};
    const CString other = tarnex::FromNative(otherTemp.path().string());
    // SHOP exists in both folders, so a Delete in the wrong one would show.
    for (const char* name : {"SHOP", "ZED"}) {
        CConfigData c;
        c.ConfigFolder = other;
        c.Name = name;
        ASSERT_TRUE(c.Save());
    }
    CConfigEditorModel editor(live, ask, true);
    CMachCfgModel machine(editor);
    CMachCfgController sets(editor, machine);
    // Browse points the page at the other folder and counts as a modification.
    sets.Browse(other);
    EXPECT_TRUE(editor.IsModified());
    ASSERT_TRUE(sets.Delete());
    EXPECT_TRUE(fs::exists(temp.path() / "SHOP.CFG")) << "the old folder keeps its file";
    EXPECT_FALSE(fs::exists(otherTemp.path() / "SHOP.CFG"));
    // With SHOP gone the set left in the folder becomes the current one.
    EXPECT_EQ(live.Name.ToUtf8(), "ZED");
    EXPECT_EQ(live.ConfigFolder, other);

    *std::get<float*>(machine.Rows()[5].Member) = 99;
    ASSERT_TRUE(sets.New(u"B"));
    EXPECT_TRUE(fs::exists(otherTemp.path() / "B.CFG"));
    EXPECT_FLOAT_EQ(live.TravelMaxX, 99) << "New saves the shown values and makes them current";
    ASSERT_TRUE(sets.Rename(u"C"));
    EXPECT_TRUE(fs::exists(otherTemp.path() / "C.CFG"));
    EXPECT_FALSE(fs::exists(otherTemp.path() / "B.CFG"));
    EXPECT_FALSE(editor.IsModified());
    std::vector<std::string> names;
    for (const CString& n : sets.Names())
        names.push_back(n.ToUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"C", "ZED"}));
    // A name becomes a file name, so an empty one, one with a separator and .. are refused.
    for (const char* bad : {"", "a/b", ".."})
        EXPECT_FALSE(sets.New(CString(bad))) << bad;
    // Sets are found without regard to case.
    ASSERT_TRUE(sets.Switch(u"zed"));
    EXPECT_TRUE(live.Name.EqualsNoCase(u"ZED"));
}

TEST_F(ConfigEditorTest, CommonPostingKeepsG92ApartAndLimitsTheReturnToTheShownTravel)
{
    CConfigEditorModel editor(live, ask, true);
    CMachCfgModel machine(editor);
    CCommPost1Model post(editor);
    struct Case {
        int between, within, withinAfter;
    };
    // Of these pairs only 1 between parts with 0 within them is changed, to 1 within; the others
    // stay as chosen.
    for (const Case& c : {Case{1, 0, 1}, Case{1, 2, 2}, Case{0, 0, 0}, Case{2, 0, 0}}) {
        post.BetweenPartsCoords = c.between;
        post.PartSubprogramCoords = c.within;
        post.OnCoordsChanged();
        EXPECT_EQ(post.PartSubprogramCoords, c.withinAfter) << c.between << " " << c.within;
    }
    // The limits follow what the machine page shows, not what was applied.
    *std::get<float*>(machine.Rows()[5].Member) = 120;
    // The limits are taken over on this call, from the 120 that the machine page shows but has not
    // stored.
    post.RefreshLimits();
    for (const CFormRow& row : post.Rows())
        if (row.Id == CCommPost1Model::kIdReturnX) {
            EXPECT_EQ(row.Range, tarnex::FormRange::Exact);
            EXPECT_FLOAT_EQ(float(row.Min), -0.5f);
            EXPECT_FLOAT_EQ(float(row.Max), 120);
            EXPECT_EQ(row.DecimalsInch, 1);
        }
    post.PostUnits = 1;
    EXPECT_EQ(post.AccuracyLabels()[0].ToUtf8(), "0.01");
    post.StoreToConfig(editor.Work());
    // The list and the stored flag run opposite ways: entry 1 is metric and stores PostInch as 0.
    EXPECT_EQ(editor.Work().PostInch, 0);
    // With the sorter interface on, the sheet structure is the sorter's.
    editor.Work().SorterInterface = 1;
    for (const CFormRow& row : post.Rows())
        if (row.Id == CCommPost1Model::kIdSheetSubprograms || row.Id == 3074) {
            EXPECT_FALSE(row.IsEnabled());
        }
}

// Finds a row by id, whatever its position. The reference points into the caller's vector, so that
// must stay alive; a missing id throws instead of handing back a wrong row.
const CFormRow& RowOf(const std::vector<CFormRow>& rows, int id)
{
    for (const CFormRow& row : rows)
        if (row.Id == id)
            return row;
    throw std::out_of_range("no row " + std::to_string(id));
}

// Both sorter boxes on and off again give back the options as they were before the first.
TEST_F(ConfigEditorTest, SorterBoxesKeepTheProgramStructureOfTheFirst)
{
    CConfigEditorModel editor(live, ask, true);
    CCommPost1Model post(editor);
    CCfgPrefsModel prefs(editor);
    // The user's own options differ from the sorter's in all but the last, so a mix-up shows.
    const CConfigEditorModel::SorterOptions mine = {0, 0, 1, 1, 1, 0};
    editor.SetSorterOptions(mine);
    // Takes the two boxes as member pointers, so that both orders of ticking them are run.
    auto sequence = [&](int CCfgPrefsModel::*first, int CCfgPrefsModel::*second) {
        prefs.*first = 1;
        prefs.OnSorterChanged();
        EXPECT_EQ(editor.GetSorterOptions(), (CConfigEditorModel::SorterOptions{1, 1, 0, 0, 0, 0}));
        // The first box has put the user's options aside. The second must not do so again, or it
        // would save the sorter's options over them and the last check of this sequence would find
        // {1, 1, 0, 0, 0, 0}.
        prefs.*second = 1;
        prefs.OnSorterChanged();
        prefs.*first = 0;
        prefs.OnSorterChanged();
        EXPECT_EQ(editor.GetSorterOptions(), (CConfigEditorModel::SorterOptions{1, 1, 0, 0, 0, 0}))
            << "one box still on keeps the sorter's options";
        prefs.*second = 0;
        prefs.OnSorterChanged();
        EXPECT_EQ(editor.GetSorterOptions(), mine);
    };
    sequence(&CCfgPrefsModel::TovelInterface, &CCfgPrefsModel::SorterInterface);
    sequence(&CCfgPrefsModel::SorterInterface, &CCfgPrefsModel::TovelInterface);
    EXPECT_EQ(post.SheetSubprograms, 0);
    EXPECT_EQ(post.M50AtSheetStart, 1);
}

TEST_F(ConfigEditorTest, PreferencesShowAreasSquaredAndCheckTheirRanges)
{
    live.MinHoleArea = 0.0625f;
    CConfigEditorModel editor(live, ask, false);
    CCfgPrefsModel prefs(editor);
    // An area takes the square of 25.4: 0.0625 × 645.16 is 40.3225.
    EXPECT_NEAR(prefs.MinHoleAreaShown, 40.3225, 1e-4) << "shown with one decimal as 40.3";
    EXPECT_EQ(RowOf(prefs.Rows(), CCfgPrefsModel::kIdHoleArea).Decimals(true), 1);
    prefs.StoreToConfig(editor.Work());
    // The full value is stored, not the one shown: 40.3 would come back as about 0.06247.
    EXPECT_FLOAT_EQ(editor.Work().MinHoleArea, 0.0625f);
    struct Range {
        int id;
        double min, max;
    };
    for (const Range& r : {Range{CCfgPrefsModel::kIdAccuracy, 0.001, 0.999}, Range{CCfgPrefsModel::kIdSections, 1, 150},
                           Range{CCfgPrefsModel::kIdLineOffset, 0.01, 9.99}}) {
        const CFormRow& row = RowOf(prefs.Rows(), r.id);
        EXPECT_EQ(row.Range, tarnex::FormRange::Exact) << r.id;
        EXPECT_EQ(row.Min, r.min) << r.id;
        EXPECT_EQ(row.Max, r.max) << r.id;
    }
}

TEST_F(ConfigEditorTest, TheStoredStyleSheetStaysWhenNoFileBeginsWithIt)
{
    namespace fs = std::filesystem;
    const fs::path sheets = temp.path() / "sheets";
    fs::create_directory(sheets);
    for (const char* f : {"Summary.XSL", "detailed.xsl", "notes.txt", "Brief.xsl"})
        std::ofstream(sheets / f) << "x";
    const CString sheetFolder = tarnex::FromNative(sheets.string());
    struct Case {
        const char* stored;
        const char* selected;
    };
    // The stored name is matched as a beginning without regard to case, so Detail finds
    // detailed.xsl. Gone.xsl matches nothing and is added to the end of the list, as otherwise a
    // store would lose it. An empty name selects nothing.
    for (const Case& c : {Case{"Detail", "detailed.xsl"}, Case{"Gone.xsl", "Gone.xsl"}, Case{"", ""}}) {
        int selected = -2;
        const std::vector<CString> choices = StyleSheetChoices(sheetFolder, CString(c.stored), selected);
        std::vector<std::string> names;
        for (const CString& n : choices)
            names.push_back(n.ToUtf8());
        // Sorted without regard to case; by plain character codes detailed.xsl would come after
        // Summary.XSL. notes.txt is no style sheet.
        std::vector<std::string> expected = {"None", "Brief.xsl", "detailed.xsl", "Summary.XSL"};
        if (std::string(c.stored) == "Gone.xsl")
            expected.push_back("Gone.xsl");
        EXPECT_EQ(names, expected) << c.stored;
        EXPECT_EQ(selected < 0 ? std::string() : names[size_t(selected)], c.selected) << c.stored;
    }
    live.StyleSheetPath = sheetFolder;
    live.ReportStyleSheet = u"Gone.xsl";
    CConfigEditorModel editor(live, ask, true);
    CReportOptsModel report(editor);
    report.StoreToConfig(editor.Work());
    EXPECT_EQ(editor.Work().ReportStyleSheet.ToUtf8(), "Gone.xsl");
    // PDF enables only its own option besides the folder choice.
    report.ReportStyle = 4;
    std::vector<int> enabled;
    for (const CFormRow& row : report.Rows())
        if (row.IsEnabled())
            enabled.push_back(row.Id);
    EXPECT_EQ(enabled, (std::vector<int>{CReportOptsModel::kIdStyle, CReportOptsModel::kIdFixedFolder,
                                         CReportOptsModel::kIdCutSequence}));
}

TEST(ProbeLead, TheFeedsSignIsItsUnitAndEachUnitHasItsLimits)
{
    RepoValues values;
    values.LeadInFeed = -30;
    CProbeLeadModel lead(values);
    EXPECT_EQ(lead.Feed, 30);
    EXPECT_EQ(lead.FeedUnit, 1) << "a negative feed is a percentage";
    EXPECT_EQ(lead.FeedMin(), 1);
    EXPECT_EQ(lead.FeedMax(), 100);
    // Switching the unit does not convert the number: -30 meant 30 percent and becomes +30, a feed
    // of 30 in/min.
    lead.FeedUnit = 0;
    lead.StoreTo(values);
    EXPECT_EQ(values.LeadInFeed, 30);
    // In in/min the feed must fit the stored field, where 40000 would wrap into a percentage.
    EXPECT_EQ(lead.FeedMin(), 0);
    EXPECT_EQ(lead.FeedMax(), 32767);
    EXPECT_EQ(RowOf(lead.Rows(), CProbeLeadModel::kIdLocation).Max, 359);
}

TEST(RepoSettings, TheIndexAndTheReferenceCornerLieWithinTheTravel)
{
    RepoValues values;
    values.IndexX = 72;
    values.EtchReferenceLines = 1;
    const std::vector<CString> names = {u"Cut", u"Etch"};
    struct Case {
        bool probe;
        tarnex::FormRange corner;
        bool etchEnabled;
    };
    // Without the probe the corner is held to a range that starts at the index, 72, and etch lines
    // can be chosen. With it the range check and the etch lines go and the first position opens
    // instead.
    for (const Case& c : {Case{false, tarnex::FormRange::Exact, true}, Case{true, tarnex::FormRange::None, false}}) {
        CRepoSettingsModel repo(values, names, c.probe, 144.5f);
        EXPECT_EQ(RowOf(repo.Rows(), CRepoSettingsModel::kIdIndexX).Max, 144.5);
        const CFormRow& corner = RowOf(repo.Rows(), CRepoSettingsModel::kIdCornerX);
        EXPECT_EQ(corner.Range, c.corner);
        EXPECT_EQ(corner.Min, 72);
        EXPECT_EQ(RowOf(repo.Rows(), CRepoSettingsModel::kIdEtchLines).IsEnabled(), c.etchEnabled);
        EXPECT_EQ(RowOf(repo.Rows(), CRepoSettingsModel::kIdFirstPosition).IsEnabled(), c.probe);
        EXPECT_TRUE(corner.IsEnabled()) << "the corner follows its check box";
    }
}

TEST_F(ConfigEditorTest, ProcessPageModesAndColumnsFollowTheChosenType)
{
    CConfigEditorModel editor(live, ask, true);
    CMachCfgModel machine(editor);
    CProcParmCfgModel process(editor);
    int& type = *std::get<int*>(machine.Rows()[0].Member);
    struct Case {
        int type, mode;
        std::vector<std::string> last; // the columns after Material, Process, weight
        bool path, feedrate;
        const char* extension;
    };
    const Case cases[] = {
        {0, 1, {"Library File", "Feedrate"}, true, true, "lib"},
        {1, 2, {"X Code"}, true, true, "lib"},
        {2, 2, {"X Code"}, true, true, "lib"},
        {11, 3, {"Kerf", "Feedrate"}, false, false, "lib"},
        {14, 0, {"Library File"}, true, true, "libx"},
        {15, 4, {"Post Mat.", "Post Thick."}, true, false, "lib"},
    };
    for (const Case& c : cases) {
        // No handler is called after the type is written, so the process page has to ask the
        // machine page each time.
        type = c.type;
        EXPECT_EQ(process.Mode(), c.mode) << c.type;
        std::vector<std::string> headers;
        for (const CString& h : process.ColumnHeaders())
            headers.push_back(h.ToUtf8());
        // Guards the step over the first three headers in the next line.
        ASSERT_GE(headers.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(headers.begin() + 3, headers.end()), c.last) << c.type;
        EXPECT_EQ(process.PathShown(), c.path) << c.type;
        EXPECT_EQ(process.FeedrateShown(), c.feedrate) << c.type;
        EXPECT_EQ(process.LibraryExtension().ToUtf8(), c.extension) << c.type;
    }
    EXPECT_EQ(process.PathGroupLabel().ToUtf8(), "Library File Path");
    type = 2;
    EXPECT_EQ(process.PathGroupLabel().ToUtf8(), "Parameter Library Data File");
    EXPECT_EQ(process.G89Items()[0].ToUtf8(), "Use X argument");
}

TEST_F(ConfigEditorTest, ProcessEntriesAndArcClassesAreCheckedAndOrdered)
{
    CConfigEditorModel editor(live, ask, false);
    CMachCfgModel machine(editor);
    CProcParmCfgModel process(editor);
    process.Entries.clear();
    // Entered out of order and in mixed case, so that sorting by material, without regard to case,
    // can be told from the order of entry.
    for (auto [material, index] : {std::pair{"steel", 2}, std::pair{"Brass", 1}, std::pair{"alum", 1}}) {
        process.Insert();
        process.Entries.back().Material = material;
        process.Entries.back().Process = index;
    }
    process.Entries[0].WeightFactor = 0.284f;
    // The weight is stored in lb/in²: 0.284 × 453.592 / 645.16 is 0.19967.
    EXPECT_EQ(process.CellText(0, 3).ToUtf8(), "0.1997") << "g/mm² on a millimetre display";
    // An empty answer means the cell was accepted; otherwise it is the message to show.
    EXPECT_EQ(process.StoreCell(0, 3, u"0.1997").ToUtf8(), "");
    // Four shown decimals bring back 0.28404, hence the tolerance.
    EXPECT_NEAR(process.Entries[0].WeightFactor, 0.284, 1e-4);
    std::vector<std::string> order;
    for (const CProcParmEntry* e : process.EntriesForDefaultProps())
        order.push_back(e->Material.ToUtf8());
    EXPECT_EQ(order, (std::vector<std::string>{"alum", "Brass", "steel"}));
    // Indexes into Entries in material order: alum is entry 2, Brass 1 and steel 0.
    EXPECT_EQ(process.MaterialOrder(), (std::vector<int>{2, 1, 0}));
    // The list keeps its order for the save.
    EXPECT_EQ(process.Entries[0].Material.ToUtf8(), "steel");

    process.ArcRadius[0] = 0.125f;
    process.ArcRadius[1] = 0.75f;
    process.ArcRadius[2] = 4.5f;
    process.ArcVariable[0] = 123;
    process.ArcVariable[1] = 124;
    process.ArcVariable[2] = 125;
    // Typed in millimetres: 25.4 is 1 inch, more than the medium radius of 0.75, so it is refused.
    // As the medium radius it fits between 0.125 and 4.5 and is taken.
    EXPECT_EQ(process.StoreArcCell(0, 1, u"25.4").ToUtf8(), "Small arc radius must be <= Medium arc radius");
    EXPECT_EQ(process.StoreArcCell(2, 2, u"123").ToUtf8(), "Variable numbers must be unique.");
    EXPECT_EQ(process.StoreArcCell(1, 1, u"25.4").ToUtf8(), "");
    EXPECT_FLOAT_EQ(process.ArcRadius[1], 1.0f);

    process.UseKerf = 0;
    EXPECT_FALSE(process.PostKerfShown());
    process.StoreToConfig(editor.Work());
    EXPECT_EQ(editor.Work().KerfCompensationOff, 1);
    EXPECT_EQ(editor.Work().ProcessEntries.GetCount(), 3);

    process.LibraryPath = folder;
    // The entry must be a plain file name; one with a path in it, or an empty one, gives an empty
    // result.
    for (const char* name : {"../x.lib", "a/b.lib", ""}) {
        process.Entries[0].LibraryFile = name;
        EXPECT_TRUE(process.LibraryFileOf(0).IsEmpty()) << name;
    }
    process.Entries[0].LibraryFile = u"mild.lib";
    EXPECT_EQ(process.LibraryFileOf(0), tarnex::JoinPath(folder, u"mild.lib"));
}

// A new parameter table is read before anything is written, and only what the user agrees to.
TEST_F(ConfigEditorTest, BrowsingToAnotherParameterTableAsksAndKeepsTheOldOnAFailedRead)
{
    namespace fs = std::filesystem;
    live.MachineType = 2;
    CConfigEditorModel editor(live, ask, true);
    CMachCfgModel machine(editor);
    CProcParmCfgModel process(editor);
    const fs::path old = temp.path() / "old.dat";
    // Loaded with unsaved changes, which is what makes the browse ask before it leaves the table.
    process.ParmTable.loaded = 1;
    process.ParmTable.modified = 1;
    process.LibraryPath = tarnex::FromNative(old.string());
    ask.answer = false;
    EXPECT_FALSE(process.BrowseParmTable(tarnex::FromNative((temp.path() / "missing.dat").string())));
    EXPECT_EQ(ask.questions.size(), 1u);
    EXPECT_FALSE(fs::exists(old)) << "nothing is written unasked";
    EXPECT_EQ(process.LibraryPath, tarnex::FromNative(old.string())) << "a failed read keeps the old path";
    EXPECT_EQ(process.ParmTable.modified, 1) << "and the old table";
    EXPECT_EQ(ask.messages.back(), "Unable to open parameter library file.");
}

TEST_F(ConfigEditorTest, APartialZUpBelowTheMinimumWarnsAndIsStored)
{
    CConfigEditorModel editor(live, ask, false);
    CPartialZPostModel post(editor, false);
    post.M47UserValue = 1;
    struct Case {
        float inches;
        bool warns;
    };
    // Inches, although the display is in millimetres: 12 mm is 0.47 and 20 mm is 0.79, on either
    // side of the 0.75 minimum.
    for (const Case& c : {Case{0.5f, true}, Case{12 / 25.4f, true}, Case{20 / 25.4f, false}}) {
        ask.messages.clear();
        post.PartialZUpDistance = c.inches;
        post.StoreToConfig(editor.Work());
        // The warning does not hold the value back.
        EXPECT_FLOAT_EQ(editor.Work().PartialZUpDistance, c.inches);
        if (c.warns) {
            EXPECT_EQ(ask.messages, std::vector<std::string>{"Partial Z-up distance in the configuration is less than "
                                                             "the recommended minimum of 0.75\" (19 mm)."})
                << c.inches;
        } else {
            EXPECT_TRUE(ask.messages.empty()) << c.inches;
        }
    }
    post.M47UserValue = 0;
    post.PartialZUpDistance = 0.1f;
    ask.messages.clear();
    post.StoreToConfig(editor.Work());
    EXPECT_TRUE(ask.messages.empty()) << "the machine's own distance is not checked";
}

TEST_F(ConfigEditorTest, MacroExecutorOffTakesRapidPierceAndTheMachinesFeedrateAway)
{
    live.MachineType = 1;
    CConfigEditorModel editor(live, ask, true);
    CMachCfgModel machine(editor);
    CProcParmCfgModel process(editor);
    COlderPostModel rv10(editor, false);
    rv10.MacroExecutor = 1;
    rv10.RapidPierce = 1;
    process.FeedrateMode = 2;
    process.G89LineMode = 0;
    // Rapid pierce, feedrate mode 2 and line mode 0 go with the macro executor: the handler clears
    // the first on this page and moves both modes to 1 on the process page.
    rv10.MacroExecutor = 0;
    rv10.OnMacroExecutorChanged();
    EXPECT_EQ(rv10.RapidPierce, 0);
    EXPECT_EQ(process.FeedrateMode, 1);
    EXPECT_EQ(process.G89LineMode, 1);
    EXPECT_FALSE(RowOf(rv10.Rows(), COlderPostModel::kIdRapidPierce).IsEnabled());
}

TEST_F(ConfigEditorTest, ProbeAndEdgeDetectionNeedMacroPositioningAndTheirControl)
{
    CConfigEditorModel editor(live, ask, true);
    CMachCfgModel machine(editor);
    CCommPost1Model post1(editor);
    CCommPost2Model post2(editor);
    struct Case {
        int type, between, subprograms, within;
        bool edge, probe;
    };
    const Case cases[] = {
        {5, 1, 0, 0, true, true},   // work coordinates between parts, no subprograms
        {5, 0, 0, 0, false, false}, // machine coordinates: no macro positioning
        {5, 1, 1, 1, false, false}, // subprograms with G52
        {5, 1, 1, 2, true, true},   // incremental subprograms
        {1, 1, 0, 0, true, false},  // RV-10 has no optical probe
    };
    // No handler runs between the cases: the second posting page must work out both answers from
    // what the machine page and the first posting page show.
    for (const Case& c : cases) {
        *std::get<int*>(machine.Rows()[0].Member) = c.type;
        post1.BetweenPartsCoords = c.between;
        post1.PartSubprograms = c.subprograms;
        post1.PartSubprogramCoords = c.within;
        EXPECT_EQ(post2.EdgeDetectEnabled(), c.edge) << c.type << c.between << c.subprograms << c.within;
        EXPECT_EQ(post2.ProbeAllowed(), c.probe) << c.type << c.between << c.subprograms << c.within;
    }
    post2.OpticalProbe = 1;
    post2.Probe.ProbeAlignMacro = post2.Probe.ProbeCalibration = 1;
    post2.OpticalProbe = 0;
    // Turning the probe off also clears the settings that need it, so they are not stored without
    // it.
    post2.OnOpticalProbeChanged();
    EXPECT_EQ(post2.Probe.ProbeAlignMacro, 0);
    EXPECT_EQ(post2.Probe.ProbeCalibration, 0);
    tarnex::config::ProbeValues probe;
    COptProbeSettingsModel settings(probe, false, true);
    EXPECT_FALSE(RowOf(settings.Rows(), 3121).IsEnabled()) << "edge detection takes the alignment";
    EXPECT_TRUE(RowOf(settings.Rows(), 3122).IsEnabled());
    EXPECT_FALSE(RowOf(settings.Rows(), 3141).IsEnabled());
}

} // namespace
