/*
 * Tests a nesting run from the single trial up to the whole driver, with the recording engine in
 * place of the real one. A RunJob holds the nest with its services and message log; a test scripts
 * the placements, runs either RunEngineOnSheet or RunNesting, and checks the layouts, the engine's
 * call log and the recorded messages. Tests that go below RunNesting have to prepare sheets,
 * working parts and RunContext themselves, because the engine's callbacks find the nest through
 * that global context. The fake's state is global too and is emptied by each new RunJob.
 */
#include "FakeZorafit.h"

#include "config/ConfigData.h"
#include "nest/Group.h"
#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "nest/run/EngineOverlapCheck.h"
#include "nest/run/NestRun.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"
#include "platform/Interaction.h"
#include "process/library/CutProcess.h"
#include "platform/StatusCodes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

using namespace tarnex::nest;
using fakeengine::TheScript;

namespace {

std::string GoldenPath(const std::string& name) { return std::string(TARNEX_TEST_DATA) + "/nest-run/" + name; }

// Compares a call log with its golden file; TARNEX_WRITE_GOLDEN=1 writes the file instead.
void ExpectGolden(const std::string& name, const std::string& log)
{
    if (std::getenv("TARNEX_WRITE_GOLDEN")) {
        // The file is closed at the end of the statement. A stream does not create folders, so the
        // golden folder has to exist.
        std::ofstream(GoldenPath(name)) << log;
        return;
    }
    std::ifstream in(GoldenPath(name));
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(in) << GoldenPath(name);
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(log, want.str()) << name;
}

// A part made in memory, without a file. FileName must be the same text as the name of the part
// entry, as that is what ties the two together.
std::unique_ptr<CPart> RectPart(const CString& name, float w, float h)
{
    auto part = std::make_unique<CPart>();
    part->FileName = name;
    part->Outline = std::make_unique<CPartFeature>();
    part->Outline->MakeRectangle(0, 0, w, h);
    part->Outline->Outline = 1;
    part->Outline->ComputeArea();
    // Steps of 90 degrees make the part turnable, which automatic pairs need; the pair test sets
    // 360 to rule them out.
    part->Rotation = 90;
    part->ComputeAreas();
    part->UpdateSizeFromOutline();
    return part;
}

// Adds a line or arc that ends at (x, y); it starts where the element before it ended, or at the
// feature's X and Y if it is the first. The centre is given in absolute coordinates. The reference
// returned stays good while the list keeps the element.
CVector& AddElement(CPartFeature& f, uint8_t kind, float x, float y, float cx = 0, float cy = 0)
{
    auto v = std::make_unique<CVector>(x, y);
    v->G = kind;
    v->CX = cx;
    v->CY = cy;
    CVector& ref = *v;
    f.VectorList.AddTail(std::move(v));
    return ref;
}

// All entries get the same ID; a test that needs another one, or none, changes it afterwards.
std::unique_ptr<CPartEntry> Entry(const CString& name, int quantity, int filler = 0)
{
    auto e = std::make_unique<CPartEntry>();
    e->Name = name;
    e->Quantity = quantity;
    e->Filler = filler;
    e->ID = u"1";
    return e;
}

std::unique_ptr<CSheetEntry> SheetEntry(const CString& name, float length, float width, int quantity)
{
    auto s = std::make_unique<CSheetEntry>();
    s->Name = name;
    s->Length = length;
    s->Width = width;
    s->Quantity = quantity;
    return s;
}

// Places the parts in a row two apart, at x 1, 3, 5 and so on with y 1, with ids counting up from
// firstId. A different firstId for each run lets a test tell from an id which run a layout came
// from.
std::vector<fakeengine::Placement> Placements(const char* engineName, int count, int firstId = 1)
{
    std::vector<fakeengine::Placement> out;
    for (int i = 0; i < count; ++i)
        out.push_back({engineName, 1.0 + 2 * i, 1.0, 0, 0, firstId + i});
    return out;
}

// Every process type has a record.
class AnySlots : public IProcessSlotLoader {
public:
    // Ignores what is asked for and gives a new record each time, so that no run fails for want of
    // a process.
    std::shared_ptr<CCutProcess> LoadProcess(int, const CString&, const CString&) override
    {
        return std::make_shared<CCutProcess>(config);
    }
    CConfigData config;
};

// A job of saved part files in a folder of its own, run headless on the fake engine.
struct RunJob {
    // Members are destroyed in reverse order: the nest goes first, then the services and what they
    // point to, and the folder with the saved parts last.
    tarnex::test::TempFolder dir{"tarnex-nestrun"};
    std::vector<CString> lines;
    // Each message is stored as "kind: text", the form that Lines takes apart. The callback holds
    // this object's address, so a RunJob must not be copied or moved.
    tarnex::CHeadlessInteraction ui{
        [this](const CString& kind, const CString& text) { lines.push_back(kind + CString(u": ") + text); }};
    AnySlots slots;
    // Tests set Config or OverlapCheck here after the nest has been made and count on the nest
    // seeing the change.
    CNestServices services;
    std::unique_ptr<CNest> nest;

    // Sets back what outlives a test: the fake engine's state and the reposition stage, both of
    // which are global.
    RunJob()
    {
        fakeengine::Reset();
        RepositionStage() = 1;
        services.Interaction = &ui;
        services.Processes = &slots;
        nest = std::make_unique<CNest>(services);
        nest->NestParms = std::make_unique<CNestParms>();
        // Method 0 with direction 0 makes one trial for each layout, so a test can count order
        // runs as layouts. Method 4 with direction 2 makes six.
        nest->NestParms->Method = 0;
        nest->NestParms->NestDirection = 0;
        nest->SilentRun = 1;
    }
    // Clears the global context even when a failed assertion ended the test early; otherwise it
    // would keep pointing at a nest that no longer exists.
    ~RunJob() { RunContext() = {}; }
    // Five 2 x 1 rectangles for one 10 x 10 sheet, prepared as the run prepares them and handed to
    // the engine's callbacks, which are scripted not to ask for geometry.
    void PrepareRectangleRun()
    {
        nest->LoadedParts.AddTail(RectPart(u"p.prt", 2, 1));
        nest->PartList.AddTail(Entry(u"p.prt", 5));
        nest->SheetList.AddTail(SheetEntry(u"S", 10, 10, 1));
        // A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        ASSERT_EQ(nest->PrepareSheets(), tarnex::kStatusSuccess);
        nest->BuildWorkingPartList();
        ASSERT_TRUE(nest->PrepareTempFolder());
        // From here on the callbacks can find the nest. The test or the destructor clears it.
        RunContext().Nest = nest.get();
        TheScript().askGeometry = false;
    }
    // Saves the part and returns its full path, which is also the name its entry must have. A
    // grain of 0 makes a part with a grain direction; the default of 2 leaves it free for sheets
    // without one.
    CString SavePart(const char* name, float w, float h, int grain = 2)
    {
        const CString path = CString::FromUtf8((dir / name).string());
        std::unique_ptr<CPart> part = RectPart(path, w, h);
        part->Grain = grain;
        EXPECT_EQ(part->Save(path), tarnex::kStatusSuccess);
        return path;
    }
    // Gives the recorded texts of one kind in their order, without the prefix: for "Wait", the
    // line "Wait: abc" gives "abc".
    std::vector<CString> Lines(const char16_t* kind) const
    {
        std::vector<CString> out;
        const CString prefix = CString(kind) + CString(u": ");
        for (const CString& l : lines)
            if (l.Left(prefix.GetLength()) == prefix)
                out.push_back(l.Mid(prefix.GetLength()));
        return out;
    }
};

} // namespace

// --- what one trial sends ---------------------------------------------------------------------

TEST(EngineTrial, SendsParametersPartsGroupsAndSheetInTheGoldenOrder)
{
    RunJob job;
    CNest& nest = *job.nest;
    const CString a = job.SavePart("a.prt", 4, 2);
    const CString b = job.SavePart("b.prt", 1, 1);
    // Three wanted and one filler of the first part, so the golden log shows both quantities in
    // its part line.
    nest.PartList.AddTail(Entry(a, 3, 1));
    nest.PartList.AddTail(Entry(b, 1));
    nest.SheetList.AddTail(SheetEntry(u"S1", 96, 48, 2));
    ASSERT_EQ(nest.LoadAllParts(), tarnex::kStatusSuccess);
    ASSERT_EQ(nest.PrepareSheets(), tarnex::kStatusSuccess);
    // Changes the loaded part, not the file, so this has to come after LoadAllParts.
    CPart* pa = nest.FindPart(a);
    pa->AutoPair = 1;
    pa->Grain = 0;
    pa->Mirror = 1;
    pa->CommonLine = 1;
    // a hole with a full circle, an arc sent as a chord and one sent as an arc
    auto hole = std::make_unique<CPartFeature>();
    // The start equals the end of the arc added next, which makes it a full circle: from (2.75, 1)
    // round (2, 1) back to (2.75, 1). Its area is pi times 0.75 squared, or 1.767.
    hole->X = 2.75f, hole->Y = 1;
    AddElement(*hole, kCounterClockwiseArc, 2.75f, 1, 2, 1); // radius 0.75
    hole->Area = 1.767;
    // The lead-in starts at the centre of the hole and runs in a straight line to the start of the
    // circle.
    hole->Lead.LeadInStartX = 2.0f, hole->Lead.LeadInStartY = 1;
    {
        auto lead = std::make_unique<CVector>(2.75f, 1);
        lead->G = kLineElement;
        hole->Lead.LeadIn.AddTail(std::move(lead));
    }
    auto slot = std::make_unique<CPartFeature>();
    // The first arc runs from here, (1, 0.5), down to (0.5, 0) round (0.5, 0.5), which is a
    // quarter turn clockwise.
    slot->X = 1, slot->Y = 0.5f;
    AddElement(*slot, kClockwiseArc, 0.5f, 0, 0.5f, 0.5f);                  // quarter, clockwise
    AddElement(*slot, kCounterClockwiseArc, 0.5005f, 0.0f, 0.50025f, 0.0f); // radius 0.00025
    // Closes the slot just beside its start: 1.000006 becomes 1.00001 at five places, so the log
    // shows the rounding.
    AddElement(*slot, kLineElement, 1.000006f, 0.5f);
    slot->Area = 2;
    auto small = std::make_unique<CPartFeature>();
    small->MakeRectangle(3, 0.2f, 3.5f, 0.7f);
    small->Area = 0.25; // below the minimum hole area: not sent
    pa->Features.AddTail(std::move(small));
    pa->Features.AddTail(std::move(hole));
    pa->Features.AddTail(std::move(slot));
    ASSERT_TRUE(nest.PrepareTempFolder());
    RunContext().Nest = &nest;
    nest.BuildWorkingPartList();
    // The name given here is a placeholder. The engine knows a part by its full path with a number
    // in brackets, and that path is known only at run time, so the next line puts it in.
    TheScript().placements = Placements("a.prt[1]", 1);
    TheScript().placements[0].engineName = CString::FromUtf8((job.dir / "a.prt").string()).ToUtf8() + "[1]";
    std::unique_ptr<CNestLayout> layout = nest.RunEngineOnSheet(0, 0, *nest.SheetList.GetHead());
    // Cleared before the assertions, since the nest is not used by a callback after this point.
    RunContext() = {};
    ASSERT_NE(layout, nullptr);
    std::string log = fakeengine::Log();
    const std::string folder = job.dir.path().string();
    // The folder's name differs from run to run, so it is replaced before the comparison. The
    // search starts at the front each time and ends because DIR does not contain the folder's
    // path.
    for (size_t at; (at = log.find(folder)) != std::string::npos;)
        log.replace(at, folder.size(), "DIR");
    ExpectGolden("trial.log", log);
    // One trial opens the engine once and closes it again.
    EXPECT_EQ(fakeengine::Opens(), 1);
    EXPECT_EQ(fakeengine::Closes(), 1);
}

// Checks how the settings are turned into engine codes. Corners 0, 1, 2 and 3 become 4, 3, 1 and
// 2, and the unknown corner 7 is treated like 0. Direction 0 is sent as Y and 1 as X. Fit kind 3
// is the one that adds the call for multiple corners.
TEST(EngineTrial, SheetCodesFitTypesAndTheProximityCall)
{
    struct Case {
        int nestCorner, direction, fitKind, prox;
        const char* sheetLine;
        bool multipleCorners;
        const char* fitTail; // the grid flag, fit type, common line and mirror of the part line
    };
    const Case cases[] = {
        {0, 0, 0, 1, "4, Y", false, "2, 0, 1"}, {1, 1, 1, 0, "3, X", false, "3, 0, 0"},
        {2, 0, 2, 1, "1, Y", false, "3, 0, 1"}, {3, 1, 3, 0, "2, X", true, "2, 0, 1"},
        {7, 0, 0, 0, "4, Y", false, "2, 0, 1"},
    };
    for (const Case& c : cases) {
        RunJob job;
        CNest& nest = *job.nest;
        nest.NestParms->NestCorner = c.nestCorner;
        nest.NestParms->CommonLineProx = c.prox;
        nest.NestParms->CommonLine = 0;
        auto part = RectPart(u"p.prt", 2, 1);
        // Mirroring is allowed on the part in every case, yet the grid fit, kind 1, has to send 0
        // for it.
        part->Mirror = 1;
        nest.LoadedParts.AddTail(std::move(part));
        nest.PartList.AddTail(Entry(u"p.prt", 1));
        nest.SheetList.AddTail(SheetEntry(u"S", 10, 5, 1));
        ASSERT_EQ(nest.PrepareSheets(), tarnex::kStatusSuccess);
        nest.BuildWorkingPartList();
        RunContext().Nest = &nest;
        // The engine places nothing here, so the result of the trial is of no interest; the calls
        // before the order run are what is checked.
        TheScript().askGeometry = false;
        nest.RunEngineOnSheet(c.fitKind, c.direction, *nest.SheetList.GetHead());
        RunContext() = {};
        const std::string sheet = fakeengine::Log({"NAddSheetInfo"});
        // The corner and direction are followed by the grain letter N and the collar kind 1, which
        // ties the match to the right place in the line.
        EXPECT_NE(sheet.find(std::string(", ") + c.sheetLine + ", N, 1,"), std::string::npos) << sheet;
        EXPECT_EQ(fakeengine::Log({"NSetSheetApplyMultipleCorners"}),
                  c.multipleCorners ? "NSetSheetApplyMultipleCorners(S, 3)\n" : "");
        // The call must be left out altogether when the proximity setting is 0, not sent with a
        // value of 0.
        EXPECT_EQ(fakeengine::Log({"NSetComnEdgeProximity"}), c.prox ? "NSetComnEdgeProximity(0.12500)\n" : "");
        const std::string partLine = fakeengine::Log({"NAddPartInfo"});
        const std::string grid = c.fitKind == 1 ? "1" : "0";
        // Minimum and maximum are both 1 for an entry of one part without fillers; the flag after
        // them is 1 for the grid fit alone.
        EXPECT_NE(partLine.find("p.prt[1], 1, 1, " + grid + ","), std::string::npos) << partLine;
        EXPECT_NE(partLine.find(std::string(", 5, ") + c.fitTail + ")"), std::string::npos) << partLine;
    }
}

// Starts from a case that gives a pair, two parts turnable by 90 degrees with fit 0, and changes
// one condition at a time: a single part, a rotation of 360, or fit kinds 1 and 3 each give none.
TEST(EngineTrial, AutomaticPairsOnlyForRepeatedTurnablePartsOutsideGridAndCornerFits)
{
    struct Case {
        int quantity, rotation, fitKind;
        bool pair;
    };
    const Case cases[] = {{1, 90, 0, false}, {2, 90, 0, true},  {2, 90, 2, true},
                          {2, 90, 1, false}, {2, 90, 3, false}, {2, 360, 0, false}};
    for (const Case& c : cases) {
        RunJob job;
        CNest& nest = *job.nest;
        auto part = RectPart(u"p.prt", 2, 1);
        part->AutoPair = 1;
        part->Rotation = c.rotation;
        nest.LoadedParts.AddTail(std::move(part));
        nest.PartList.AddTail(Entry(u"p.prt", c.quantity));
        nest.BuildWorkingPartList();
        // Called directly, without an order run, since the clusters are sent together with the
        // part list.
        nest.SendPartList(c.fitKind);
        EXPECT_EQ(
            fakeengine::Log({"NStartCluster", "NAddClusterElement"}),
            c.pair
                ? "NStartCluster(cp.prt[1], 6, 1, 0, 0)\nNAddClusterElement(p.prt[1], 0, 0.00000, 0.00000, 0.00000)\n"
                : "")
            << c.quantity << " " << c.rotation << " " << c.fitKind;
    }
}

// Runs the same group twice, once with Structured off and once on; the two golden files show the
// different calls. Both times a second entry for the group asks for fillers alone.
TEST(EngineTrial, GroupsGoAsClustersOrGroupsAndFillerOnlyGroupsAreSkippedWithANotice)
{
    for (int structured : {0, 1}) {
        RunJob job;
        CNest& nest = *job.nest;
        auto group = std::make_unique<CGroup>();
        group->Name = u"g.grp";
        group->Structured = structured;
        group->SpanSheets = 1;
        // The two members differ in position, mirroring and rotation, so that a value sent for the
        // wrong member shows in the log.
        for (int k = 0; k < 2; ++k) {
            auto member = std::make_unique<CGroupEntry>();
            member->Name = k ? u"m2.prt" : u"m1.prt";
            member->Quantity = 2;
            member->X = 5.0f * k;
            member->Mirror = k;
            // Built before the member is moved into the list, because the name is read from the
            // member.
            auto part = RectPart(member->Name, 2, 1);
            group->Entries.AddTail(std::move(member));
            part->Grain = 1;
            part->Rotation = k ? 120 : 45;
            group->Parts.AddTail(std::move(part));
        }
        nest.LoadedGroups.AddTail(std::move(group));
        auto entry = Entry(u"g.grp", 3);
        entry->IsGroup = 1;
        entry->ID.Empty();
        nest.PartList.AddTail(std::move(entry));
        // Quantity 0 with 4 fillers: a group needs at least one wanted copy to be sent, so this
        // entry is left out and reported in the last message line.
        auto fillers = Entry(u"g.grp", 0, 4);
        fillers->IsGroup = 1;
        fillers->ID = u"9";
        nest.PartList.AddTail(std::move(fillers));
        nest.BuildWorkingPartList();
        // Leaving out the filler entry is not a failure; the answer is still 1.
        EXPECT_EQ(nest.SendPartList(0), 1);
        ExpectGolden(structured ? "group-cluster.log" : "group-plain.log", fakeengine::Log());
        ASSERT_FALSE(job.lines.empty());
        EXPECT_NE(job.lines.back().Find(u"only fillers"), -1);
    }
}

// --- the geometry feed ----------------------------------------------------------------------

TEST(GeometryFeed, RoundsHalfAwayFromZeroInSixtyFourBits)
{
    // Exact halves go away from zero on both sides: 0.000005 gives 0.00001 and -0.000005 gives
    // -0.00001. The large values need double precision, as a float near 30000 moves in steps of
    // about 0.002 and would lose all five places.
    const std::pair<double, double> cases[] = {
        {1.000004, 1.0},       {1.000006, 1.00001},         {-1.000006, -1.00001},    {0.000005, 0.00001},
        {-0.000005, -0.00001}, {30000.123456, 30000.12346}, {-50000.000004, -50000.0}};
    for (const auto& [in, want] : cases)
        EXPECT_NEAR(RoundToPlaces(in), want, 1e-9) << in;
}

TEST(GeometryFeed, ArcSweepsAndTheirKinds)
{
    const double pi = std::numbers::pi;
    // The arguments are start, end, centre and kind. From (1, 0) to (0, -1) round the origin is a
    // quarter turn clockwise, and with kind 3 the remaining three quarters.
    EXPECT_NEAR(ArcSweep(1, 0, 0, -1, 0, 0, 2), pi / 2, 1e-12);     // clockwise quarter
    EXPECT_NEAR(ArcSweep(1, 0, 0, -1, 0, 0, 3), 3 * pi / 2, 1e-12); // the other way round
    // Start and end are the same, so the angle between them is 0; a caller has to treat 0 as a
    // full circle and not as an empty arc.
    EXPECT_NEAR(ArcSweep(1, 0, 1, 0, 0, 0, 3), 0, 1e-12);           // a full circle sweeps 0
}

TEST(GeometryFeed, SkeletonStripsAreShiftedOffClampZones)
{
    RunJob job;
    CNest& nest = *job.nest;
    nest.NestParms->DivideSkeleton = 1;
    nest.NestParms->DivideFirst = 1;
    nest.NestParms->ParXAxis = 0;
    nest.NestParms->ParYAxis = 1;
    nest.NestParms->MaxX = 20;
    auto sheet = SheetEntry(u"S", 50, 10, 1);
    sheet->ClampsEnabled = 1;
    sheet->ClampZones[0].Enabled = 1;
    sheet->ClampZones[0].XMin = 18;
    sheet->ClampZones[0].XMax = 24;
    sheet->ClampZones[0].YMax = 2;
    nest.SheetList.AddTail(std::move(sheet));
    ASSERT_EQ(nest.PrepareSheets(), tarnex::kStatusSuccess);
    RunContext().Nest = &nest;
    EXPECT_EQ(NestFeedSheetGeometry("S", nullptr), 1);
    // A name that is not among the prepared sheets is answered with 0.
    EXPECT_EQ(NestFeedSheetGeometry("none", nullptr), 0);
    RunContext() = {};
    const std::string log = fakeengine::Log({"NDwgAddLine(17.75", "NDwgAddLine(40.0"});
    EXPECT_NE(log.find("NDwgAddLine(17.75000, 0.00000, 17.80000, 0.00000)"), std::string::npos) << log;
    EXPECT_NE(log.find("NDwgAddLine(40.00000, 0.00000, 40.05000, 0.00000)"), std::string::npos) << log;

    // Without the first-division switch no strip is sent.
    fakeengine::Reset();
    // The division itself stays switched on, which shows that both switches are needed for a
    // strip.
    nest.NestParms->DivideFirst = 0;
    RunContext().Nest = &nest;
    NestFeedSheetGeometry("S", nullptr);
    RunContext() = {};
    EXPECT_EQ(fakeengine::Log({"NDwgAddLine(40.00000", "NDwgAddLine(17.75000"}), "");
}

// --- progress and result intake -------------------------------------------------------------

TEST(ResultIntake, RepeatsCancelsSummaryAndCommonEdges)
{
    RunJob job;
    CNest& nest = *job.nest;
    ASSERT_NO_FATAL_FAILURE(job.PrepareRectangleRun());
    // Two instances with ids 1 and 2 at x 1 and 3.
    TheScript().placements = Placements("p.prt[1]", 2);
    TheScript().placements.push_back(TheScript().placements.back()); // reported twice
    // The repeat keeps id 2 but is moved by 0.0005, so it must be recognised although the position
    // is not exactly equal.
    TheScript().placements.back().x += 0.0005;
    TheScript().parameters = {1, 2, 3, 4, 5};
    // the edge between the two instances, reported twice; one whose parts are unknown
    TheScript().edges = {
        {1, 2, {3, 1, 3, 2, 3, 2, 3, 1}}, {1, 2, {3, 1, 3, 2, 3, 2, 3, 1}}, {-1, -1, {50, 50, 51, 50, 51, 50, 50, 50}}};
    TheScript().extraStates = {16, 20}; // a sheet without repositioning: nothing happens
    std::unique_ptr<CNestLayout> layout = nest.RunEngineOnSheet(0, 0, *nest.SheetList.GetHead());
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->InstanceLists.GetCount(), 1);
    // Three reports, two instances: the repeat was dropped.
    EXPECT_EQ(layout->InstanceLists.GetHead()->Instances.GetCount(), 2);
    EXPECT_EQ(layout->InstanceLists.GetHead()->Part, CString(u"p.prt"));
    // The last two values are stored in exchanged order, so 4 and 5 come back as 5 and 4.
    EXPECT_EQ(nest.Summary->Totals, (std::array<float, 5>{1, 2, 3, 5, 4}));
    // One edge remains of three. It lies at x 3 from y 1 to 2, where instance 1, spanning x 1 to
    // 3, touches instance 2, spanning x 3 to 5. The second report of it and the one with unknown
    // parts are dropped.
    ASSERT_EQ(layout->CommonEdges.GetCount(), 1);
    EXPECT_EQ(layout->CommonEdges.GetHead()->Id1, 1);
    EXPECT_EQ(layout->CommonEdges.GetHead()->Id2, 2);
    // Two parts of area 2 on a sheet of 100 give 4 percent.
    EXPECT_NEAR(layout->Utilization, 4.0, 1e-9);
    EXPECT_EQ(fakeengine::Log({"NCommitNestedOrientation", "NSetCurrentSheetLocalArea"}), "");

    // After the sheet, and after a cancel, every progress call asks the engine to stop.
    EXPECT_EQ(NestOnProgress(0, ""), 0);
    // Puts the nest back into the state before the sheet arrived, to show that this flag alone
    // caused the 0.
    nest.SheetReceived = 0;
    EXPECT_EQ(NestOnProgress(0, ""), 1);
    nest.CancelRequested = 1;
    // The cancel comes before any look at the state, so even 99, which the engine script never
    // sends, is answered with 0.
    for (int state : {0, 1, 3, 4, 16, 20, 99})
        EXPECT_EQ(NestOnProgress(state, ""), 0) << state;
    // Kept until here because the direct calls to NestOnProgress need the nest.
    RunContext() = {};
}

// An engine that tells nothing while it places reports its sheet's parts once the sheet is in;
// the run stops it then, and the answer of that stop still leaves the layout.
TEST(ResultIntake, ReadsTheNestedSheetWhenNothingWasReportedLive)
{
    // The order run ends once with success and once with an error code, as after a stop; the
    // layout has to come out the same.
    for (int answer : {1, -1}) {
        RunJob job;
        CNest& nest = *job.nest;
        ASSERT_NO_FATAL_FAILURE(job.PrepareRectangleRun());
        // The placements are then read through NInqNestedPartType and NInqNestedInstance, not from
        // progress reports.
        TheScript().liveReports = false;
        TheScript().answers["NNestOrder"] = answer;
        TheScript().placements = Placements("p.prt[1]", 3);
        std::unique_ptr<CNestLayout> layout = nest.RunEngineOnSheet(0, 0, *nest.SheetList.GetHead());
        ASSERT_NE(layout, nullptr) << answer;
        ASSERT_EQ(layout->InstanceLists.GetCount(), 1);
        EXPECT_EQ(layout->InstanceLists.GetHead()->Instances.GetCount(), 3);
        EXPECT_EQ(layout->InstanceLists.GetHead()->Instances.GetTail()->Id, 3);
        RunContext() = {};
    }
}

// --- the driver -----------------------------------------------------------------------------

TEST(RunDriver, EmptyJobsAreRefusedWithTheirMessages)
{
    RunJob job;
    // Parts are checked before sheets: with both lists empty the answer is 2 for no parts, and
    // after adding an entry it is 3 for no sheets.
    EXPECT_EQ(job.nest->RunNesting(nullptr, &job.ui), 2);
    job.nest->PartList.AddTail(Entry(u"p.prt", 1));
    EXPECT_EQ(job.nest->RunNesting(nullptr, &job.ui), 3);
    EXPECT_EQ(job.Lines(u"MessageBox"), (std::vector<CString>{u"Warning: Nest does not contain any parts",
                                                              u"Warning: Nest does not contain any sheets"}));
    // The checks come before any work, so the engine is not opened and the context is not set.
    EXPECT_EQ(fakeengine::Opens(), 0);
    EXPECT_EQ(RunContext().Nest, nullptr);
}

TEST(RunDriver, TrialOrderAndTheNearTieRuleChooseTheLayout)
{
    RunJob job;
    CNest& nest = *job.nest;
    const CString a = job.SavePart("a.prt", 1, 1);
    nest.PartList.AddTail(Entry(a, 6));
    nest.SheetList.AddTail(SheetEntry(u"S", 10, 10, 1));
    // Method 4 tries three fits and direction 2 both directions for each of them, which makes six
    // trials for one layout.
    nest.NestParms->Method = 4;
    nest.NestParms->NestDirection = 2;
    const std::string name = CString::FromUtf8((job.dir / "a.prt").string()).ToUtf8();
    // utilisation 5, 5, 5, 5, 4, 4: the first direction-1 tie wins, later ties do not
    TheScript().beforeOrder = [&](int run, fakeengine::Script& s) {
        // Ten ids are set aside for each run, so the first id of the kept layout names its run: 1
        // for run 0, 11 for run 1 and so on.
        s.placements = Placements("", run < 4 ? 5 : 4, 10 * run + 1);
        // Placements takes a plain name, so the full path is filled in afterwards.
        for (auto& p : s.placements)
            p.engineName = name + "[1]";
    };
    EXPECT_EQ(nest.RunNesting(nullptr, &job.ui), 0);
    EXPECT_EQ(fakeengine::OrderRuns(), 6);
    // The engine is opened and closed anew for every trial.
    EXPECT_EQ(fakeengine::Opens(), 6);
    EXPECT_EQ(fakeengine::Closes(), 6);
    ASSERT_EQ(nest.LayoutList.GetCount(), 1);
    // Id 11 belongs to run 1, the vertical best fit. It has the same 5 percent as run 0 and still
    // replaces it, while runs 2 and 3 with 5 percent do not replace run 1.
    EXPECT_EQ(nest.LayoutList.GetHead()->InstanceLists.GetHead()->Instances.GetHead()->Id, 11);
    std::vector<CString> trials;
    // Other wait messages are passed over; the trial lines are known by this ending.
    for (const CString& l : job.Lines(u"Wait"))
        if (l.Find(u".....nesting") >= 0)
            trials.push_back(l);
    EXPECT_EQ(trials, (std::vector<CString>{u"\tBest fit, horizontal direction.....nesting",
                                            u"\tBest fit, vertical direction.....nesting",
                                            u"\tGrid, true shape fit, horizontal direction.....nesting",
                                            u"\tGrid, true shape fit, vertical direction.....nesting",
                                            u"\tOpposite corner, horizontal direction.....nesting",
                                            u"\tOpposite corner, vertical direction.....nesting"}));
    // The error log spans the whole run, so it is opened and closed once, not once for each trial.
    EXPECT_EQ(fakeengine::Log({"nestErrorLogOpen", "nestErrorLogClose"}),
              "nestErrorLogOpen(nest.err)\nnestErrorLogClose()\n");
}

TEST(RunDriver, RepeatedLayoutsDeductCopiesAndTheJobIsLeftAsItWas)
{
    RunJob job;
    CNest& nest = *job.nest;
    const CString a = job.SavePart("a.prt", 1, 1);
    nest.PartList.AddTail(Entry(a, 10));
    nest.SheetList.AddTail(SheetEntry(u"S", 10, 10, 5));
    const std::string name = CString::FromUtf8((job.dir / "a.prt").string()).ToUtf8();
    TheScript().beforeOrder = [&](int run, fakeengine::Script& s) {
        // The first layout takes 3 parts and is repeated as often as they are wanted in full: 10 /
        // 3 gives 3 copies and uses 9 parts and 3 sheets. The second run places the one part left.
        s.placements = Placements("", run == 0 ? 3 : 1);
        for (auto& p : s.placements)
            p.engineName = name + "[1]";
    };
    EXPECT_EQ(nest.RunNesting(nullptr, &job.ui), 0);
    ASSERT_EQ(nest.LayoutList.GetCount(), 2);
    EXPECT_EQ(nest.LayoutList.GetHead()->Copies, 3);
    EXPECT_EQ(nest.LayoutList.GetTail()->Copies, 1);
    // Three copies and one make four of the five sheets.
    EXPECT_EQ(nest.GetTotalSheetCount(), 4);
    // The run counts down on its own working data, so the wanted quantities read as before once it
    // is over.
    EXPECT_EQ(nest.PartList.GetHead()->Quantity, 10);
    EXPECT_EQ(nest.SheetList.GetHead()->Quantity, 5);
    EXPECT_TRUE(nest.RunPartList.IsEmpty());
    EXPECT_EQ(nest.NestValid, 1);
    // 3 copies of 3 parts and 1 copy of 1 part.
    EXPECT_EQ(nest.Summary->PartSummaries.GetHead()->Nested, 10);
    EXPECT_TRUE(nest.LeftOutText().IsEmpty());
    EXPECT_EQ(fakeengine::Opens(), fakeengine::Closes());
    EXPECT_EQ(RunContext().Nest, nullptr);
}

// The run's end names every part not nested as often as wanted, with how many and why, in the
// status lines and in the grain question before it; a complete run adds nothing.
TEST(RunDriver, TheEndOfARunNamesThePartsLeftOutAndWhy)
{
    RunJob job;
    CNest& nest = *job.nest;
    const CString a = job.SavePart("a.prt", 1, 1);
    const CString big = job.SavePart("big.prt", 20, 20);
    // The grain of 0 gives this part a direction, which the sheet below does not have.
    const CString grained = job.SavePart("grained.prt", 1, 1, 0);
    nest.PartList.AddTail(Entry(a, 9));
    nest.PartList.AddTail(Entry(big, 2));
    nest.PartList.AddTail(Entry(grained, 1));
    nest.SheetList.AddTail(SheetEntry(u"S", 10, 10, 1));
    const std::string name = CString::FromUtf8((job.dir / "a.prt").string()).ToUtf8();
    TheScript().beforeOrder = [&](int, fakeengine::Script& s) {
        // Only a is ever placed, three on each sheet, whatever else is sent.
        s.placements = Placements("", 3);
        for (auto& p : s.placements)
            p.engineName = name + "[1]";
    };
    EXPECT_EQ(nest.RunNesting(nullptr, &job.ui), 0);
    const std::vector<CString> questions = job.Lines(u"Question");
    ASSERT_FALSE(questions.empty());
    EXPECT_GE(questions.front().Find(u"Parts with a grain direction:\n    grained"), 0) << questions.front().ToUtf8();
    // The single sheet takes 3 of the 9, so 6 of a are left. With 2 big and 1 grained that makes
    // the 9 in the heading, which counts parts and not names.
    EXPECT_EQ(nest.LeftOutText(), CString(u"9 part(s) not nested:\n"
                                          u"    a: 6 of 9, no sheet was left\n"
                                          u"    big: 2 of 2, it is too large for every sheet\n"
                                          u"    grained: 1 of 1, it has a grain direction and no sheet has one"));
    EXPECT_EQ(nest.LeftOutLine(),
              CString(u"9 part(s) not nested: 6 a (no sheet left), 2 big (too large), 1 grained (grain)"));
    const std::vector<CString> wait = job.Lines(u"Wait");
    // The lines that follow this one to the end must be exactly the list of parts left out.
    const auto done = std::find(wait.begin(), wait.end(), CString(u"Nesting complete: 1 layout(s), 1 total sheet(s)"));
    ASSERT_NE(done, wait.end());
    EXPECT_EQ(std::vector<CString>(done + 1, wait.end()),
              (std::vector<CString>{u"9 part(s) not nested:", u"    a: 6 of 9, no sheet was left",
                                    u"    big: 2 of 2, it is too large for every sheet",
                                    u"    grained: 1 of 1, it has a grain direction and no sheet has one"}));

    // Three sheets take every a: only the parts no sheet can take stay out.
    nest.SheetList.GetHead()->Quantity = 3;
    job.lines.clear();
    EXPECT_EQ(nest.RunNesting(nullptr, &job.ui), 0);
    EXPECT_EQ(nest.LeftOutLine(), CString(u"3 part(s) not nested: 2 big (too large), 1 grained (grain)"));
}

TEST(RunDriver, UnlimitedSheetsOfferNineHundredNinetyNine)
{
    RunJob job;
    CNest& nest = *job.nest;
    const CString a = job.SavePart("a.prt", 1, 1);
    nest.PartList.AddTail(Entry(a, 2));
    nest.SheetList.AddTail(SheetEntry(u"S", 10, 10, 1));
    nest.UnlimitedSheets = 1;
    nest.NestParms->MasterPlate = 1;
    TheScript().askGeometry = false;
    // With no placements scripted no layout comes about, which the run answers with 9.
    EXPECT_EQ(nest.RunNesting(nullptr, &job.ui), 9); // the engine places nothing
    // The sheet entry has a quantity of 1, yet 999 copies are offered because UnlimitedSheets is
    // on.
    EXPECT_NE(fakeengine::Log({"NAddSheetInfo"}).find("NAddSheetInfo(S, 999, 1,"), std::string::npos);
    EXPECT_EQ(nest.NestValid, 0);
}

TEST(RunDriver, AStopKeepsFinishedLayoutsAndDropsTheTrialInProgress)
{
    RunJob job;
    CNest& nest = *job.nest;
    const CString a = job.SavePart("a.prt", 1, 1);
    nest.PartList.AddTail(Entry(a, 10));
    nest.SheetList.AddTail(SheetEntry(u"S", 10, 10, 1));
    nest.SheetList.AddTail(SheetEntry(u"T", 10, 10, 1));
    const std::string name = CString::FromUtf8((job.dir / "a.prt").string()).ToUtf8();
    TheScript().beforeOrder = [&](int run, fakeengine::Script& s) {
        s.placements = Placements("", 3);
        for (auto& p : s.placements)
            p.engineName = name + "[1]";
        // Run 0 completes a layout on S. In run 1, on T, the stop is requested after the first
        // placement, so the next progress call ends the order before its sheet is handed over.
        if (run == 1)
            s.afterReport = [&](int) { job.ui.RequestStop(); };
    };
    // A stopped run that has a finished layout still answers 0; CancelRequested tells that it was
    // stopped.
    EXPECT_EQ(nest.RunNesting(nullptr, &job.ui), 0);
    EXPECT_EQ(nest.CancelRequested, 1);
    ASSERT_EQ(nest.LayoutList.GetCount(), 1);
    EXPECT_EQ(nest.LayoutList.GetHead()->Sheet, CString(u"S"));
    EXPECT_EQ(fakeengine::OrderRuns(), 2);
    // The trial that was cut short must close the engine too.
    EXPECT_EQ(fakeengine::Opens(), 2);
    EXPECT_EQ(fakeengine::Closes(), 2);
    EXPECT_EQ(nest.PartList.GetHead()->Quantity, 10);
    EXPECT_EQ(RunContext().Nest, nullptr);
}

TEST(RunDriver, ASecondRunWhileOneIsUnderWayIsRefused)
{
    RunJob job;
    CNest& nest = *job.nest;
    const CString a = job.SavePart("a.prt", 1, 1);
    nest.PartList.AddTail(Entry(a, 1));
    nest.SheetList.AddTail(SheetEntry(u"S", 10, 10, 1));
    CNest other;
    int inner = -1;
    // Runs from inside the first nest's order, while the context still belongs to that nest. The
    // refusal comes early enough that both null arguments do not matter.
    TheScript().beforeOrder = [&](int, fakeengine::Script&) { inner = other.RunNesting(nullptr, nullptr); };
    nest.RunNesting(nullptr, &job.ui);
    EXPECT_EQ(inner, kRunRefusedBusy);
    // The refused run must not disturb the context, and the outer one clears it at its end.
    EXPECT_EQ(RunContext().Nest, nullptr);
}

TEST(RunDriver, SheetSizeTrialsPreferACompleteSizeToABetterUtilisedOne)
{
    RunJob job;
    CNest& nest = *job.nest;
    const CString a = job.SavePart("a.prt", 1, 1);
    const CString b = job.SavePart("b.prt", 1, 1);
    nest.PartList.AddTail(Entry(a, 4));
    nest.PartList.AddTail(Entry(b, 1));
    nest.SheetList.AddTail(SheetEntry(u"Small", 5, 5, 1));
    nest.SheetList.AddTail(SheetEntry(u"Large", 20, 20, 1));
    // Tries the sheet sizes one after the other as whole nests and keeps one of them.
    nest.BestSize = 1;
    const std::string pa = CString::FromUtf8((job.dir / "a.prt").string()).ToUtf8();
    const std::string pb = CString::FromUtf8((job.dir / "b.prt").string()).ToUtf8();
    // Small: 16 % but b never fits; Large: 1.25 % with every part. Engine names are numbered on
    // through the run: a[1], b[2] for the first size, a[3], b[4] for the second.
    TheScript().beforeOrder = [&](int run, fakeengine::Script& s) {
        s.placements.clear();
        // Run 0 puts the four a on Small, run 1 places nothing when b is tried there, and run 2
        // puts all five parts on Large.
        if (run == 0 || run == 2)
            for (int i = 0; i < 4; ++i)
                s.placements.push_back({pa + (run == 0 ? "[1]" : "[3]"), 1.0 + 2 * i, 1, 0, 0, i + 1});
        if (run == 2)
            s.placements.push_back({pb + "[4]", 1, 5, 0, 0, 5});
    };
    EXPECT_EQ(nest.RunNesting(nullptr, &job.ui), 0);
    // Two runs for Small and one for Large.
    EXPECT_EQ(fakeengine::OrderRuns(), 3);
    ASSERT_EQ(nest.LayoutList.GetCount(), 1);
    EXPECT_EQ(nest.LayoutList.GetHead()->Sheet, CString(u"Large"));
    const std::vector<CString> wait = job.Lines(u"Wait");
    EXPECT_NE(std::find(wait.begin(), wait.end(), CString(u"Best sheet size: Large")), wait.end());
    EXPECT_NE(std::find(wait.begin(), wait.end(), CString(u"Nesting on Small complete, 1 sheets required")),
              wait.end());
    // Both sizes tried are kept for the best-sheet table, the complete one chosen.
    ASSERT_EQ(nest.SheetTrialResults.GetCount(), 2);
    EXPECT_EQ(nest.SheetTrialResults.GetHead()->Sheet, CString(u"Small"));
    EXPECT_EQ(nest.SheetTrialResults.GetHead()->Complete, 0);
    EXPECT_EQ(nest.SheetTrialResults.GetTail()->Sheet, CString(u"Large"));
    EXPECT_EQ(nest.SheetTrialResults.GetTail()->Complete, 1);
    // Counts from 0, so 1 is the second result, Large.
    EXPECT_EQ(nest.SheetTrialChosen, 1);
}

// --- the overlap check and the copy shift ---------------------------------------------------

TEST(OverlapCheck, TestsEachInstanceAgainstTheSheetFrameAndCutsTheCopyShiftBack)
{
    RunJob job;
    CEngineOverlapCheck check;
    // The nest reaches the checker through its services when it works out the copy shift.
    job.services.OverlapCheck = &check;
    CNest& nest = *job.nest;
    nest.LoadedParts.AddTail(RectPart(u"p.prt", 2, 1));
    auto sheet = SheetEntry(u"S", 20, 10, 1);
    sheet->ClampsEnabled = 1;
    sheet->ClampZones[0].Enabled = 1;
    sheet->ClampZones[0].XMin = 15;
    sheet->ClampZones[0].XMax = 16;
    sheet->ClampZones[0].YMax = 1;
    nest.SheetList.AddTail(std::move(sheet));
    ASSERT_EQ(nest.PrepareSheets(), tarnex::kStatusSuccess);
    CNestLayout layout;
    // A layout without instances cannot overlap, so the answer comes without opening the engine.
    EXPECT_FALSE(check.PartsOverlapSheet(nest, *nest.SheetList.GetHead(), layout, 0, 0));
    EXPECT_EQ(fakeengine::Opens(), 0);

    layout.Sheet = u"S";
    layout.Copies = 4;
    auto list = std::make_unique<CInstanceList>();
    list->Part = u"p.prt";
    for (int k = 0; k < 2; ++k) {
        auto i = std::make_unique<CPartInstance>();
        i->Id = k + 1;
        // The instances stand at x 1 and 4 and are 2 wide, so they cover 1 to 3 and 4 to 6.
        i->XMatrix = 1 + 3 * k;
        i->YMatrix = 1;
        // The extents depend on the position, so it is set first.
        i->ComputeExtents(*nest.LoadedParts.GetHead());
        list->Instances.AddTail(std::move(i));
    }
    layout.InstanceLists.AddTail(std::move(list));
    // Parts span x 1 to 6, y 1 to 2 on a 20 x 10 sheet: 14 free after them along x, 3.5 a
    // copy, limited to 3; 8 free above them, 2 a copy.
    CConfigData config;
    // The upper limit for the shift between copies; it cuts the 3.5 along x down to 3.
    config.SlatSaverMaxOffset = 3;
    config.TravelMaxX = 30;
    config.TravelMaxY = 30;
    job.services.Config = &config;
    // copy 1 (shift 3) is clear; copy 2 (shift 6) meets a clamp with its second instance
    TheScript().overlapCodes = {4, 4, 4, 5};
    double dx = 0, dy = 0;
    nest.ComputeCopyOffsets(layout, dx, dy);
    // Only one step of the shift was clear, 3 along x and 2 along y, and it is spread over the 4
    // copies: 0.75 and 0.5.
    EXPECT_DOUBLE_EQ(dx, 3.0 / 4);
    EXPECT_DOUBLE_EQ(dy, 2.0 / 4);
    // Two copies with two instances make four checks, each with its own open and close; the
    // checking ends at the first overlap.
    EXPECT_EQ(fakeengine::Opens(), 4);
    EXPECT_EQ(fakeengine::Closes(), 4);
    // The second instance is fed at its place moved by the shift of the second copy.
    EXPECT_NE(fakeengine::Log({"NDwgAddLine(10.00000, 5.00000"}), "");
    // The length of 38 is that of the first log line with its line break, so the later checks are
    // left out of the comparison.
    EXPECT_EQ(fakeengine::Log({"NPartSetPartNames"}).substr(0, 38), "NPartSetPartNames(overlap1, overlap2)\n");
    EXPECT_EQ(RunContext().Nest, nullptr);
}

TEST(RunDriver, AGridNestPlacesColumnsLeftwardsWithoutTheEngine)
{
    RunJob job;
    CNest& nest = *job.nest;
    nest.GridNest = 1;
    // A grid nest has its own part list, and when that is empty it gives the same answer as a nest
    // without parts.
    EXPECT_EQ(nest.RunNesting(nullptr, &job.ui), 2); // no grid parts yet
    const CString a = job.SavePart("a.prt", 1, 1);
    auto grid = std::make_unique<CGridPartEntry>();
    grid->Name = a;
    grid->XLoc = 10;
    grid->YLoc = 5;
    grid->Cols = 2;
    grid->Rows = 2;
    grid->XInc = 2;
    grid->YInc = 1.5f;
    nest.GridPartList.AddTail(std::move(grid));
    nest.SheetXDim = 48;
    nest.SheetYDim = 24;
    nest.NumCopies = 3;
    // This sheet is to be replaced by one made from SheetXDim and SheetYDim and named after its
    // size.
    nest.SheetList.AddTail(SheetEntry(u"old", 10, 10, 1));
    EXPECT_EQ(nest.RunNesting(nullptr, &job.ui), 0);
    EXPECT_EQ(fakeengine::Opens(), 0);
    ASSERT_EQ(nest.SheetList.GetCount(), 1);
    EXPECT_EQ(nest.SheetList.GetHead()->Name, CString(u"48.000 in. x 24.000 in."));
    ASSERT_EQ(nest.LayoutList.GetCount(), 1);
    const CNestLayout& layout = *nest.LayoutList.GetHead();
    EXPECT_EQ(layout.Copies, 3);
    std::vector<std::pair<double, double>> at;
    for (const CPartInstance* i : layout.InstanceLists.GetHead()->Instances)
        at.emplace_back(i->XMatrix, i->YMatrix);
    // Goes down each column before moving to the next: from (10, 5) down by 1.5 to 3.5, then left
    // by 2 to x 8 and down again.
    EXPECT_EQ(at, (std::vector<std::pair<double, double>>{{10, 5}, {10, 3.5}, {8, 5}, {8, 3.5}}));
    // Four parts of area 1 on one sheet; the three copies do not enter into it.
    EXPECT_NEAR(layout.Utilization, 4.0 / (48 * 24) * 100, 1e-9);
    EXPECT_EQ(nest.NestValid, 1);
}

TEST(ResultIntake, ALongSheetIsNestedInTwoPositionsWithoutCommonLines)
{
    RunJob job;
    CConfigData config;
    config.TravelMaxX = 100;
    config.TravelMaxY = 60;
    config.RepositionMode = 1;
    // The sheet of 120 is longer than the table's 100 but within this limit, so it is accepted and
    // marked for repositioning.
    config.RepoMaxSheetLength = 150;
    config.RepoIndexX = 40;
    job.services.Config = &config;
    CNest& nest = *job.nest;
    auto part = RectPart(u"p.prt", 2, 1);
    part->CommonLine = 1;
    nest.LoadedParts.AddTail(std::move(part));
    nest.PartList.AddTail(Entry(u"p.prt", 5));
    nest.SheetList.AddTail(SheetEntry(u"Long", 120, 48, 1));
    ASSERT_EQ(nest.PrepareSheets(), tarnex::kStatusSuccess);
    // Has to run after PrepareSheets and before the trial, since the trial goes by the
    // NeedsReposition mark tested next.
    ASSERT_TRUE(nest.CheckSheetTravel(true));
    EXPECT_EQ(nest.SheetList.GetHead()->NeedsReposition, 1);
    nest.BuildWorkingPartList();
    ASSERT_TRUE(nest.PrepareTempFolder());
    RunContext().Nest = &nest;
    TheScript().askGeometry = false;
    TheScript().placements = Placements("p.prt[1]", 1);
    // Sends the two repositioning states in turn and more often than there are positions, so that
    // the step after the second position is covered as well.
    TheScript().extraStates = {20, 16, 20, 16, 20};
    std::unique_ptr<CNestLayout> layout = nest.RunEngineOnSheet(0, 0, *nest.SheetList.GetHead());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->Reposition, 1);
    // The full area is 150 by 60, the largest sheet length and the table's width, not the sheet's
    // own 120 by 48. The first position is limited to the table's 100, and the second starts at
    // the index distance of 40.
    EXPECT_EQ(fakeengine::Log({"NSetCurrentSheetLocalArea", "NCommitNestedOrientation"}),
              "NSetCurrentSheetLocalArea(0.00000, 0.00000, 150.00000, 60.00000)\n" // sheet start
              "NSetCurrentSheetLocalArea(0.00000, 0.00000, 150.00000, 60.00000)\n" // after the instance
              "NSetCurrentSheetLocalArea(0.00000, 0.00000, 100.00000, 60.00000)\n" // first position
              "NCommitNestedOrientation(2, -1)\n"
              "NSetCurrentSheetLocalArea(40.00000, 0.00000, 150.00000, 60.00000)\n"     // second position
              "NSetCurrentSheetLocalArea(0.00000, 0.00000, 100.00000, 60.00000)\n");    // no third stage: back
    // The part has CommonLine set, so the 0 after the fit type 2 shows that repositioning
    // overrides it.
    EXPECT_NE(fakeengine::Log({"NAddPartInfo"}).find(", 2, 0, 0)"), std::string::npos); // common lines off
    // The sheet goes out as not rectangular, with length and width 0 and the local area flag 1;
    // its size is then given by the local area.
    EXPECT_NE(fakeengine::Log({"NAddSheetInfo"}).find("NAddSheetInfo(Long, 1, 1, 0, 0.00000, 0.00000, 1,"),
              std::string::npos);
}

TEST(RunDriver, AStopAtAnyTrialEndsTheRunKeepingTheBestSoFar)
{
    struct Case {
        int stopInRun;
        int layouts;
    };
    // Six trials a layout (three fits, two directions): runs 0 to 5 make layout 1 on S, 6 to 11
    // layout 2 on T. The trial stopped gives nothing; the best before it in its layout is kept.
    const Case cases[] = {{0, 0}, {1, 1}, {5, 1}, {6, 1}, {7, 2}};
    for (const Case& c : cases) {
        RunJob job;
        CNest& nest = *job.nest;
        const CString a = job.SavePart("a.prt", 1, 1);
        nest.PartList.AddTail(Entry(a, 10));
        nest.SheetList.AddTail(SheetEntry(u"S", 10, 10, 1));
        nest.SheetList.AddTail(SheetEntry(u"T", 10, 10, 1));
        nest.NestParms->Method = 4;
        nest.NestParms->NestDirection = 2;
        const std::string name = CString::FromUtf8((job.dir / "a.prt").string()).ToUtf8();
        TheScript().beforeOrder = [&](int run, fakeengine::Script& s) {
            // Ids differ by run, while all trials place the same three parts and so tie in
            // utilisation.
            s.placements = Placements("", 3, 10 * run + 1);
            for (auto& p : s.placements)
                p.engineName = name + "[1]";
            // The script lasts from one run to the next, so the hook is cleared first and set
            // again only in the run that is to be stopped.
            s.afterReport = nullptr;
            if (run == c.stopInRun)
                s.afterReport = [&](int) { job.ui.RequestStop(); };
        };
        // A stop in run 0 leaves nothing and gives 9. In run 6 the layout on S is kept but T has
        // none yet, while in run 7 the finished run 6 supplies the layout on T.
        EXPECT_EQ(nest.RunNesting(nullptr, &job.ui), c.layouts ? 0 : 9) << c.stopInRun;
        // No further trial may start after the stop.
        EXPECT_EQ(fakeengine::OrderRuns(), c.stopInRun + 1) << c.stopInRun;
        EXPECT_EQ(fakeengine::Opens(), c.stopInRun + 1) << c.stopInRun;
        EXPECT_EQ(fakeengine::Closes(), fakeengine::Opens()) << c.stopInRun;
        EXPECT_EQ(nest.LayoutList.GetCount(), c.layouts) << c.stopInRun;
        EXPECT_EQ(nest.NestValid, c.layouts ? 1 : 0) << c.stopInRun;
        EXPECT_EQ(nest.PartList.GetHead()->Quantity, 10);
        EXPECT_EQ(RunContext().Nest, nullptr);
    }
}

TEST(RunDriver, TheCompletionSoundFollowsTheConfiguration)
{
    for (int on : {0, 1}) {
        RunJob job;
        CConfigData config;
        config.TravelMaxX = config.TravelMaxY = 100;
        // The general sound switch is on both times, so the difference in the result comes from
        // NestDoneSoundOn.
        config.PlaySounds = 1;
        config.NestDoneSoundOn = on;
        config.NestDoneSoundFile = u"done.wav";
        job.services.Config = &config;
        CNest& nest = *job.nest;
        const CString a = job.SavePart("a.prt", 1, 1);
        nest.PartList.AddTail(Entry(a, 1));
        nest.SheetList.AddTail(SheetEntry(u"S", 10, 10, 1));
        TheScript().askGeometry = false;
        EXPECT_EQ(nest.RunNesting(nullptr, &job.ui), 9); // nothing placed, and still the sound
        EXPECT_EQ(job.Lines(u"Sound"), on ? std::vector<CString>{u"done.wav"} : std::vector<CString>{});
    }
}
