/*
 * Checks the models behind the ramp, tab and lead chooser dialogs. The ramp and tab models turn
 * stored inches into the display unit when built, describe through Rows which controls are shown,
 * enabled and range checked, and convert back when the result is asked for. The lead chooser model
 * loads a lead file and gives its size text, its notes and the transform that fits it into a pane.
 * The tab model also remembers lead names from one dialog to the next, so its fixture clears them
 * around each test.
 */
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/MachineType.h"
#include "partedit/dialogs/LeadChooserModel.h"
#include "partedit/dialogs/RampEditModel.h"
#include "partedit/dialogs/TabEditModel.h"
#include "platform/Path.h"
#include "tests/support/TempFolder.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

using namespace tarnex::partedit;

namespace {

// Finds a row by id and throws if there is none, so a wrong id fails the test instead of reading
// past the end. The reference points into rows: when that is a temporary, use the result within
// the same expression.
const tarnex::CFormRow& Row(const std::vector<tarnex::CFormRow>& rows, int id)
{
    const auto at = std::find_if(rows.begin(), rows.end(), [id](const tarnex::CFormRow& r) { return r.Id == id; });
    if (at == rows.end())
        throw std::runtime_error("no row " + std::to_string(id));
    return *at;
}

// Feeds are whole numbers in both units, yet they survive the round trip: 37 becomes 939.8, is
// kept as 940, and 940 / 25.4 = 37.008 gives 37 again. Even 1 works, as 25.4 is kept as 25 and 25
// / 25.4 = 0.98 rounds to 1.
TEST(RampEditModel, MillimetreValueFeedsShowTimes25Point4AndComeBackRounded)
{
    CRampSEData ramp;
    // Here 1 means feeds given as values, which are converted, and 0 means percentages. The lead's
    // LIFeedMode in the tab tests has it the other way round.
    ramp.FeedrateUnits = 1;
    ramp.Value1 = 100, ramp.Value2 = 37, ramp.Value3 = 1;
    ramp.Length = 0.02f;
    CRampEditModel metric(ramp, CRampEditModel::kRampedStart, false, 0);
    EXPECT_EQ(metric.Ramp.Value1, 2540);
    EXPECT_EQ(metric.Ramp.Value2, 940); // 939.8 rounded
    EXPECT_NEAR(metric.Ramp.Length, 0.508, 1e-5);
    EXPECT_EQ(metric.FeedUnit().ToUtf8(), "mm./min.");
    EXPECT_EQ(metric.LengthUnit().ToUtf8(), "mm.");
    const CRampSEData back = metric.Result();
    EXPECT_EQ(back.Value1, 100);
    EXPECT_EQ(back.Value2, 37);
    EXPECT_EQ(back.Value3, 1);
    EXPECT_NEAR(back.Length, 0.02, 1e-6);

    // The length's range follows the unit: 0.254 mm is the shortest, 4 decimals in millimetres.
    const std::vector<tarnex::CFormRow> rows = metric.Rows();
    // The limits are 0.01 and 1 inch times 25.4.
    EXPECT_NEAR(Row(rows, CRampEditModel::kLength).Min, 0.254, 1e-9);
    EXPECT_NEAR(Row(rows, CRampEditModel::kLength).Max, 25.4, 1e-9);
    EXPECT_EQ(Row(rows, CRampEditModel::kLength).Decimals(true), 4);
    // Percentages keep their numbers and are checked from 1 to 100.
    ramp.FeedrateUnits = 0;
    CRampEditModel percent(ramp, CRampEditModel::kRampedStart, false, 0);
    EXPECT_EQ(percent.Ramp.Value1, 100);
    EXPECT_EQ(percent.FeedUnit().ToUtf8(), "%");
    EXPECT_EQ(Row(percent.Rows(), CRampEditModel::kFeedIds[0]).Range, tarnex::FormRange::Exact);
}

TEST(RampEditModel, KindsGiveCaptionsSegmentChoicesAndTheAuxRow)
{
    struct Case {
        int kind;
        int segments;
        const char* caption;
        int choices;
        // For a ramp at the start or out of a corner the auxiliary cut sits in the first row. For
        // the end, plain and into-corner kinds it sits in the last segment's row, so 4 segments
        // give row 4 and 1 gives row 1. The count is limited first: 5 segments into a corner leave
        // 3, hence row 3.
        int auxRow;
    } cases[] = {
        {CRampEditModel::kRampedStart, 4, "Edit Ramped Start", 5, 1},
        {CRampEditModel::kRampedEnd, 4, "Edit Ramped End", 5, 4},
        {CRampEditModel::kRampedEnd, 1, "Edit Ramped End", 5, 1},
        {CRampEditModel::kPlain, 2, "Edit Ramped Start/End", 5, 2},
        {CRampEditModel::kIntoCorner, 5, "Edit Ramp Into Corner", 3, 3}, // five held, three offered
        {CRampEditModel::kOutOfCorner, 3, "Edit Ramp Out of Corner", 3, 1},
    };
    // The machine type decides whether the auxiliary cut exists. The models built with type 0 do
    // not show it.
    const int type3 = int(tarnex::MachineKind::RV10_160i);
    for (const Case& c : cases) {
        CRampSEData ramp;
        ramp.NumSegments = int16_t(c.segments);
        CRampEditModel m(ramp, c.kind, true, type3);
        EXPECT_EQ(m.Caption().ToUtf8(), c.caption);
        EXPECT_EQ(int(m.SegmentChoices().size()), c.choices) << c.caption;
        EXPECT_LE(m.Segments(), m.MaxSegments());
        EXPECT_EQ(m.AuxRow(), c.auxRow) << c.caption << " " << c.segments;
        EXPECT_TRUE(m.AuxShown());
    }
    // Another machine type has no auxiliary cut: a stored one is cleared.
    CRampSEData aux;
    aux.AuxCut = 1;
    CRampEditModel other(aux, CRampEditModel::kRampedEnd, true, 0);
    EXPECT_FALSE(other.AuxShown());
    EXPECT_EQ(other.Result().AuxCut, 0);
}

TEST(RampEditModel, TheAuxCutReplacesItsRowsFeedWhichIsThenNotChecked)
{
    CRampSEData ramp;
    ramp.NumSegments = 4;
    ramp.AuxCut = 1;
    ramp.Value4 = 0; // out of the percentage range, but the aux cut stands in its place
    CRampEditModel m(ramp, CRampEditModel::kRampedEnd, true, int(tarnex::MachineKind::RV10_160i));
    // Rows 1 to 3 show their feeds, row 4 belongs to the auxiliary cut, and row 5 lies beyond the
    // four segments.
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(m.FeedShown(row), row <= 3) << row;
    // The feed ids count from 0, so index 3 is row 4. A hidden row is not range checked, which is
    // what lets the stored 0 pass.
    EXPECT_FALSE(Row(m.Rows(), CRampEditModel::kFeedIds[3]).IsShown());
}

// Gives the tab tests a configuration that allows micro welds. The remembered lead names are
// shared by all tab models, so they are cleared before and after a test to keep one test from
// filling in names for another. The configuration points to settings, which is therefore declared
// first.
class TabEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTabEditModel::ForgetLastNames();
        config.Settings = &settings;
        config.MicroWeld = 1;
    }
    void TearDown() override { CTabEditModel::ForgetLastNames(); }
    CLaserReg settings;
    CConfigData config;
};

TEST_F(TabEdit, AMicroWeldInMillimetresReturnsInches)
{
    CTabEditModel::CArgs args;
    args.TabType = 1;
    args.WeldOffset = 0.1f;
    args.WeldDistance = 0.5f;
    args.TabLength = 0.25f;
    CTabEditModel m(args, config, false);
    EXPECT_NEAR(m.Offset, 2.54, 1e-5);
    EXPECT_NEAR(m.StopDistance, 12.7, 1e-5);
    m.Offset = 5.08f;
    m.StopDistance = 25.4f;
    EXPECT_NEAR(m.OffsetInches(), 0.2, 1e-6);
    EXPECT_NEAR(m.StopDistanceInches(), 1.0, 1e-6);
    // A micro weld exchanges only its own rows besides the tab type.
    std::vector<int> ids;
    // The ids are compared in order, so this also fixes the sequence of the rows. The tab length
    // was given in the arguments but must not appear.
    for (const tarnex::CFormRow& r : m.ExchangedRows())
        ids.push_back(r.Id);
    EXPECT_EQ(ids, (std::vector<int>{CTabEditModel::kTabType, CTabEditModel::kStopDistance, CTabEditModel::kOffset,
                                     CTabEditModel::kWeldProcess}));

    // Without the configuration's micro welds the tab is a normal one and its type is fixed.
    config.MicroWeld = 0;
    // The arguments still ask for type 1. The configuration overrules them.
    CTabEditModel off(args, config, false);
    EXPECT_TRUE(off.IsNormal());
    EXPECT_FALSE(off.TabTypeEnabled());
}

TEST_F(TabEdit, LeadValuesShowInTheDisplayUnitAndComeBack)
{
    CTabEditModel::CArgs args;
    args.Lead.LILength = 0.1f;
    // The sign must survive the conversion: -0.05 in. shows as -1.27 mm and comes back negative.
    args.Lead.LOLength = -0.05f;
    args.Lead.LIFeed = 100;
    args.Lead.LIFeedMode = 0; // a value: converted and rounded
    args.Lead.LIAngle = 45;
    CTabEditModel m(args, config, false);
    EXPECT_NEAR(m.Lead.LILength, 2.54, 1e-5);
    EXPECT_NEAR(m.Lead.LOLength, -1.27, 1e-5);
    EXPECT_EQ(m.Lead.LIFeed, 2540);
    EXPECT_EQ(m.FeedValueCaption().ToUtf8(), "mm./min.");
    CDefaultLead back;
    m.GetTabData(back);
    EXPECT_NEAR(back.LILength, 0.1, 1e-6);
    EXPECT_NEAR(back.LOLength, -0.05, 1e-6);
    EXPECT_EQ(back.LIFeed, 100);
    EXPECT_EQ(back.LIAngle, 45);

    // A percentage stays as it is, and is checked from 1 to 100.
    args.Lead.LIFeedMode = 1;
    args.Lead.LIFeed = 60;
    CTabEditModel percent(args, config, false);
    EXPECT_EQ(percent.Lead.LIFeed, 60);
    EXPECT_EQ(Row(percent.Rows(), CTabEditModel::kInFeed).Range, tarnex::FormRange::Exact);
    // m still holds a feed given as a value, for which the row sets no range. The limits from 1 to
    // 100 belong to percentages.
    EXPECT_EQ(Row(m.Rows(), CTabEditModel::kInFeed).Range, tarnex::FormRange::None);
}

TEST_F(TabEdit, RulesFollowTheTypeTheCustomChecksAndInheritance)
{
    CTabEditModel::CArgs args;
    args.InheritAllowed = false;
    args.NewTab = false;
    CTabEditModel m(args, config, true);
    // Rows is asked for afresh at each call, so a change to m's fields shows in the very next
    // check.
    const auto shown = [&](int id) { return Row(m.Rows(), id).IsShown(); };
    const auto enabled = [&](int id) { return Row(m.Rows(), id).IsEnabled(); };
    EXPECT_TRUE(shown(CTabEditModel::kInLength));
    EXPECT_FALSE(shown(CTabEditModel::kInName));
    EXPECT_FALSE(enabled(CTabEditModel::kInherit));
    m.Lead.LICustom = 1;
    EXPECT_FALSE(shown(CTabEditModel::kInLength));
    EXPECT_FALSE(shown(CTabEditModel::kExactStop));
    EXPECT_TRUE(shown(CTabEditModel::kInName));
    EXPECT_TRUE(shown(CTabEditModel::kOutLength)) << "the lead-out has its own check";
    // Inheriting locks the fields of both leads but leaves them in place, while the tab's own
    // length stays open to editing. It is set directly here, although its row is disabled for the
    // user.
    m.Inherit = 1;
    for (int id : {CTabEditModel::kCustomIn, CTabEditModel::kInName, CTabEditModel::kCustomOut,
                   CTabEditModel::kOutLength, CTabEditModel::kOutAngle})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(CTabEditModel::kTabLength));
    // A micro weld has neither tab length nor leads, so these rows are hidden and not just
    // disabled.
    m.TabType = 1;
    for (int id : {CTabEditModel::kTabLength, CTabEditModel::kInherit, CTabEditModel::kCustomIn,
                   CTabEditModel::kCustomOut, CTabEditModel::kOutLength})
        EXPECT_FALSE(shown(id)) << id;
    EXPECT_TRUE(shown(CTabEditModel::kOffset));
}

// Confirm stores a name for later dialogs if its custom check is set. A later model uses it where
// its own name is empty, so "own.ldn" is kept.
TEST_F(TabEdit, ConfirmedCustomNamesStandInForEmptyOnesInTheNextDialog)
{
    CTabEditModel::CArgs args;
    {
        CTabEditModel first(args, config, true);
        first.Lead.LICustom = 1;
        first.Lead.LIName = CString(u"/leads/hook.ldn");
        first.Lead.LOName = CString(u"/leads/tail.ldt"); // not custom: not remembered
        first.Confirm();
    }
    // The first model is already gone at this point, so the name must live outside the objects.
    CTabEditModel next(args, config, true);
    EXPECT_EQ(next.Lead.LIName.ToUtf8(), "/leads/hook.ldn");
    EXPECT_TRUE(next.Lead.LOName.IsEmpty());
    args.Lead.LIName = CString(u"own.ldn");
    CTabEditModel named(args, config, true);
    EXPECT_EQ(named.Lead.LIName.ToUtf8(), "own.ldn");
}

TEST(LeadChooserModel, TheDefaultLeadInSizesAndAFileThatIsNoLeadShowsNothing)
{
    tarnex::test::TempFolder temp{"tarnex-lead-chooser"};
    const CString folder = tarnex::FromNative(temp.path().string());
    const CString good = tarnex::JoinPath(folder, CString(u"default.ldn"));
    CLeadIn lead;
    lead.notes = CString(u"the plain one");
    ASSERT_EQ(lead.SaveFile(good), tarnex::kStatusSuccess);
    const CString junk = tarnex::JoinPath(folder, CString(u"junk.ldn"));
    std::ofstream(temp / "junk.ldn") << "no lead at all";

    struct Case {
        bool inch;
        const char* size;
    } cases[] = {{true, "0.000 in. x 0.050 in."}, {false, "0.00 mm. x 1.27 mm."}};
    // The default lead is a vertical line: no width and 0.05 in. high, which is 1.27 mm. Inches
    // show three decimals and millimetres two.
    for (const Case& c : cases) {
        CLeadChooserModel m(c.inch);
        ASSERT_TRUE(m.Load(good));
        EXPECT_EQ(m.SizeText().ToUtf8(), c.size);
        EXPECT_EQ(m.Notes().ToUtf8(), "the plain one");
        EXPECT_FALSE(m.IsPoint());
        // The junk file is loaded into the model that already holds the good lead, so the empty
        // texts below show that a failed load clears the old one.
        EXPECT_FALSE(m.Load(junk));
        EXPECT_TRUE(m.SizeText().IsEmpty());
        EXPECT_TRUE(m.Notes().IsEmpty());
        EXPECT_FALSE(m.Load(tarnex::JoinPath(folder, CString(u"gone.ldn"))));
    }
}

TEST(LeadChooserModel, TheFitKeepsTwentyPixelsAndSidesOfNoSizeDoNotDecide)
{
    tarnex::test::TempFolder temp{"tarnex-lead-fit"};
    const CString folder = tarnex::FromNative(temp.path().string());
    const CString path = tarnex::JoinPath(folder, CString(u"lead.ldn"));
    CLeadIn lead;
    ASSERT_EQ(lead.SaveFile(path), tarnex::kStatusSuccess);
    CLeadChooserModel m(true);
    ASSERT_TRUE(m.Load(path));
    // A vertical lead 0.05 in. high in 200 x 140 pixels: the height decides, 100 px high.
    const CTransform2D t = m.Transform(200, 140);
    EXPECT_NEAR(t.Scale(), 100 / 0.05, 0.01);
    double x = 0, y = 0;
    // The lower left of the lead's extents lands on (0, 0), so the margins are not part of this
    // transform.
    t.Apply(m.Lead().path.Extents.MinX, m.Lead().path.Extents.MinY, x, y);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    t.Apply(m.Lead().path.Extents.MaxX, m.Lead().path.Extents.MaxY, x, y);
    EXPECT_NEAR(y, 100, 1e-3);
    // Twice 20 pixels of margin is more than the pane has, and the scale must still be a finite
    // number.
    EXPECT_TRUE(std::isfinite(m.Transform(20, 20).Scale())) << "a pane smaller than its margins";
}

// The stored folder comes back with forward slashes in place of backslashes. Remember cuts the
// file name off and keeps the closing slash, so a name can be added directly.
TEST(LeadChooserModel, TheLeadFolderIsTheChosenFilesFolder)
{
    CLaserReg settings;
    settings.LeadInPath = CString(u"C:\\Leads\\Old\\");
    EXPECT_EQ(CLeadChooserModel::StartFolder(settings).ToUtf8(), "C:/Leads/Old/");
    CLeadChooserModel::Remember(settings, CString(u"/home/op/leads/hook.ldn"));
    EXPECT_EQ(settings.LeadInPath.ToUtf8(), "/home/op/leads/");
}

} // namespace
