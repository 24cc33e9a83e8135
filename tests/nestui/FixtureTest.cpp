/*
 * Checks fixtures: a template lays equal sheets out on the table, a document assigns a part or
 * group to a sheet and is saved as XML, and a list holds the named templates for the editor. The
 * table's size comes from the CConfigData defaults, on which the expected corners rest. Data goes
 * from the file to the slots and on to ToNcFixture, which hands the writer one position for each
 * sheet. SetTemplate empties the slots, so parts are assigned after it.
 */
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nestui/FixtureDocument.h"
#include "nestui/FixtureTemplate.h"
#include "nestui/TemplateEditModel.h"
#include "nest/Group.h"
#include "nest/NestModel.h"
#include "nest/NestServices.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace tarnex::nestui;

// Wraps the fixture and part elements in a document with Location 1 and ZDistance 3. There is no
// offset element, so a load must supply that value itself.
std::string Fxt(const std::string& fixture, const std::string& parts)
{
    return "<?xml version=\"1.0\"?>\n<FixtureNest AppVersion=\"x\">" + fixture +
           "<Location>1</Location><ZDistance>3</ZDistance><PartsList>" + parts + "</PartsList></FixtureNest>\n";
}

// The default table runs from -0.5 to 144.5 by -0.5 to 72.5.
TEST(FixtureTemplate, CornersAreCentredInTheirCellsUpEachColumn)
{
    CConfigData config;
    struct Case {
        int rows, columns;
        float sheetX, sheetY;
        std::vector<std::pair<float, float>> corners;
    };
    // The table is 145 by 73, and a corner is the cell's start plus half the spare room, or the
    // cell's start if there is none. With two columns a cell is 72.5 wide: (72.5 - 24) / 2 - 0.5 =
    // 23.75, and 72.5 further on 96.25. A sheet 100 wide starts at -0.5 and at 72.
    const Case cases[] = {
        {1, 1, 24, 24, {{60, 24}}},
        {1, 2, 24, 24, {{23.75f, 24}, {96.25f, 24}}},
        {2, 1, 24, 24, {{60, 5.75f}, {60, 42.25f}}},
        // Larger than its cell: at the table's edge, the sheets overlapping.
        {1, 2, 100, 24, {{-0.5f, 24}, {72, 24}}},
    };
    for (const Case& c : cases) {
        CFixtureTemplate t;
        t.Rows = c.rows, t.Columns = c.columns, t.SheetX = c.sheetX, t.SheetY = c.sheetY;
        t.LayoutCornerLocations(config);
        ASSERT_EQ(t.Corners.size(), c.corners.size());
        for (size_t i = 0; i < c.corners.size(); ++i) {
            EXPECT_FLOAT_EQ(t.Corners[i].Xmin, c.corners[i].first) << c.rows << "x" << c.columns << " " << i;
            EXPECT_FLOAT_EQ(t.Corners[i].Ymin, c.corners[i].second) << c.rows << "x" << c.columns << " " << i;
        }
    }
}

TEST(FixtureDocument, ReadsItsSheetsAndRefusesDamagedCounts)
{
    CConfigData config;
    struct Case {
        const char* rows;
        const char* columns;
        int status;
        size_t sheets;
    };
    // A part's ID is its sheet's number from 1, so ID 2 lands in Slots[1]. ID 99 has no sheet
    // among the eight and is dropped, which leaves three named and five empty.
    const std::string parts = "<Part ID=\"1\" Name=\"/p/a.prt\" Material=\"MS\" Group=\"0\"/>"
                              "<Part ID=\"2\" Name=\"/p/b.grp\" Group=\"1\"/><Part ID=\"3\" Name=\"/p/a.prt\"/>"
                              "<Part ID=\"99\" Name=\"/p/x.prt\"/>";
    // A count that is negative or absurdly large fails the whole load; zero rows load with success
    // and give no sheets.
    const Case cases[] = {
        {"2", "4", tarnex::kStatusSuccess, 8},
        {"100000", "1", kFixtureReadError, 0},
        {"-2", "4", kFixtureReadError, 0},
        {"0", "4", tarnex::kStatusSuccess, 0},
    };
    for (const Case& c : cases) {
        tarnex::test::TempFolder dir("fixture-read");
        const std::string fixture = std::string("<Fixture Name=\"F\" Rows=\"") + c.rows + "\" Columns=\"" + c.columns +
                                    "\" SheetX=\"20\" SheetY=\"10\"><Corner Xmin=\"1\" Ymin=\"2\"/></Fixture>";
        std::ofstream(dir / "job.fxt") << Fxt(fixture, parts);
        CFixtureDocument doc(config);
        EXPECT_EQ(doc.Load(CString((dir / "job.fxt").string())), c.status) << c.rows;
        if (c.status != tarnex::kStatusSuccess)
            continue;
        ASSERT_EQ(doc.Slots.size(), c.sheets);
        if (c.sheets == 0)
            continue;
        int empty = 0;
        for (const CFixturePart& s : doc.Slots)
            empty += s.Name.IsEmpty();
        EXPECT_EQ(empty, 5);
        EXPECT_EQ(doc.Slots[1].Group, 1);
        EXPECT_EQ(doc.Location, 1);
        EXPECT_FLOAT_EQ(doc.Offset, 1.0f);
        EXPECT_FLOAT_EQ(doc.ZDistance, 3.0f);
        // The corners come from the file: a missing one stays at 0.5, 0.5.
        EXPECT_FLOAT_EQ(doc.Template.Corners[0].Xmin, 1);
        EXPECT_FLOAT_EQ(doc.Template.Corners[1].Xmin, 0.5f);
        EXPECT_EQ(doc.MailFiles().size(), 3u);

        // Written and read again, the same.
        ASSERT_EQ(doc.Save(CString((dir / "again.fxt").string())), tarnex::kStatusSuccess);
        CFixtureDocument again(config);
        ASSERT_EQ(again.Load(CString((dir / "again.fxt").string())), tarnex::kStatusSuccess);
        EXPECT_EQ(again.Slots[0].Material, CString(u"MS"));
        EXPECT_EQ(again.Template.Rows, 2);
        const tarnex::nc::CNcFixture nc = again.ToNcFixture();
        ASSERT_EQ(nc.Positions.size(), 8u);
        // The position takes its corner from the file, Ymin 2, and the cell width from SheetX 20.
        EXPECT_DOUBLE_EQ(nc.Positions[0].Y, 2);
        EXPECT_DOUBLE_EQ(nc.CellWidth, 20);
        // The program's own dump reads what was written.
        const std::string dump = (dir / "dump.txt").string();
        // system gives 0 when the tool exits with success. The single quotes keep a path with
        // blanks in one piece.
        ASSERT_EQ(
            std::system(
                (std::string(TARNEX_TOOL) + " dump '" + (dir / "again.fxt").string() + "' > '" + dump + "'").c_str()),
            0);
        std::ifstream in(dump);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        // The newline in the searched text ends the value, so 2 cannot match the start of 20.
        EXPECT_NE(text.find("Fixture.Rows = 2\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Part[1] = /p/a.prt material MS\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Part[8] = (empty)\n"), std::string::npos) << text;
    }
    CFixtureDocument doc(config);
    EXPECT_EQ(doc.Load(u"/nonexistent/job.fxt") == tarnex::kStatusSuccess, false);
}

TEST(FixtureDocument, AFailedSaveKeepsTheDocumentModified)
{
    CConfigData config;
    CFixtureDocument doc(config);
    // Setting a template marks the document modified; the failed save must leave the mark, as
    // nothing has reached the disk.
    doc.SetTemplate(CFixtureTemplate(&config));
    ASSERT_TRUE(doc.IsModified());
    EXPECT_NE(doc.Save(u"/nonexistent/folder/job.fxt"), tarnex::kStatusSuccess);
    EXPECT_TRUE(doc.IsModified());
}

TEST(FixtureDocument, PartsFitTheirSheets)
{
    CFixtureTemplate t;
    // Location 0 centres the part and needs no offset, so 23.5 fits in 24. Locations 1 and 2 add
    // the offset of 1 once: 24.5 is too wide, 24 just fits.
    EXPECT_TRUE(FixturePartFits(23.5, 10, t, 0, 1));
    EXPECT_FALSE(FixturePartFits(23.5, 10, t, 1, 1));
    EXPECT_TRUE(FixturePartFits(23, 10, t, 2, 1));
}

// The table runs from -0.5 to 72.5 in y: a sheet nearer the bottom takes its part at the offset
// from its lower edge, one nearer the top at the offset from its upper edge.
TEST(FixtureDocument, PartsArePlacedByTheLocationRule)
{
    CFixtureTemplate t;
    struct Case {
        int location;
        double y, dx, dy;
    };
    // Location 0 takes half the spare room: (24 - 23.5) / 2 = 0.25 and (24 - 10) / 2 = 7. For
    // location 2 the sheet at 42.25 reaches up to 66.25, closer to the table's top than to its
    // bottom, so its part goes to 24 - 1 - 10 = 13.
    const Case cases[] = {
        {0, 5.75, 0.25, 7},
        {1, 42.25, 1, 1},
        {2, 5.75, 1, 1},
        {2, 42.25, 1, 24 - 1 - 10},
    };
    for (const Case& c : cases) {
        double dx = 0, dy = 0;
        FixturePartOffset(t, c.location, 1, c.y, 23.5, 10, -0.5, 72.5, dx, dy);
        EXPECT_DOUBLE_EQ(dx, c.dx) << c.location << " " << c.y;
        EXPECT_DOUBLE_EQ(dy, c.dy) << c.location << " " << c.y;
    }
    // Two sheets 24 wide, from 0 to 24 and from 30 to 54, leave a gap that 27 falls into.
    t.Corners = {{0, 0}, {30, 0}};
    EXPECT_EQ(FixtureHitTest(t, 35, 1), 1);
    EXPECT_EQ(FixtureHitTest(t, 27, 1), -1);
    // On the edge is outside.
    EXPECT_EQ(FixtureHitTest(t, 30, 1), -1);
}

// services points to config, settings and ui, so they must outlive a document that was given it;
// the tests' documents are locals and go first.
struct FixtureFiles : ::testing::Test {
    CConfigData config;
    CLaserReg settings;
    tarnex::uitest::CScriptedInteraction ui;
    tarnex::nest::CNestServices services;
    tarnex::test::TempFolder dir{"fixture-files"};
    const CString plate = CString(std::string(TARNEX_ROOT_DATA) + "/parts/plate.prt");

    FixtureFiles()
    {
        services.Config = &config;
        services.Settings = &settings;
        services.Interaction = &ui;
    }
    std::unique_ptr<CFixtureDocument> Document()
    {
        auto doc = std::make_unique<CFixtureDocument>(config);
        doc->SetServices(services);
        return doc;
    }
};

// Two sheets naming one missing file: located once, both take the new path and the file loads
// once; declined, the sheets are emptied.
TEST_F(FixtureFiles, AMissingFileIsLocatedOnceForEverySheetOfIt)
{
    const std::string parts = "<Part ID=\"1\" Name=\"/gone/plate.prt\"/><Part ID=\"2\" Name=\"/gone/PLATE.prt\"/>"
                              "<Part ID=\"3\" Name=\"" +
                              plate.ToUtf8() + "\"/>";
    std::ofstream(dir / "job.fxt") << Fxt("<Fixture Name=\"F\" Rows=\"1\" Columns=\"3\"/>", parts);
    for (const bool locate : {true, false}) {
        auto doc = Document();
        int asked = 0;
        // Has to be set before Load, which is where missing files are asked for. The path is
        // overwritten even when the answer is no, so the emptied sheets also show that a declined
        // path is ignored.
        doc->LocateMissingFile = [&](CString& path) {
            ++asked;
            path = plate;
            return locate;
        };
        ASSERT_EQ(doc->Load(CString((dir / "job.fxt").string())), tarnex::kStatusSuccess);
        // An accepted path is reused for the second sheet although its name differs in case; a
        // refusal is not remembered, so each of the two sheets asks.
        EXPECT_EQ(asked, locate ? 1 : 2);
        EXPECT_EQ(doc->Slots[0].Name, locate ? plate : CString());
        EXPECT_EQ(doc->Slots[1].Name, locate ? plate : CString());
        EXPECT_EQ(doc->Slots[2].Name, plate);
        EXPECT_NE(doc->FindPart(plate), nullptr);
        EXPECT_FALSE(doc->IsModified());
    }
}

// plate.prt is 5 by 3: it fits a 24-inch sheet; on a 4-inch one it is refused with its size and
// the sheet stays empty. "Fill remaining" fills only the empty sheets.
TEST_F(FixtureFiles, AssigningChecksTheFitAndFillsOnlyEmptySheets)
{
    auto doc = Document();
    CFixtureTemplate t(&config);
    t.Columns = 3;
    t.LayoutCornerLocations(config);
    doc->SetTemplate(t);
    doc->Slots[1].Name = u"/other.prt";
    CString message;
    // The first true after the material fills the other empty sheets too, here Slots[2] but not
    // the already named Slots[1].
    EXPECT_EQ(doc->AssignSlot(0, plate, false, u"MS", true, true, message), tarnex::kStatusSuccess);
    EXPECT_EQ(doc->Slots[1].Name, CString(u"/other.prt"));
    EXPECT_EQ(doc->Slots[2].Name, plate);
    EXPECT_EQ(doc->Slots[2].Material, CString(u"MS"));
    EXPECT_TRUE(doc->HasNamedSlot());

    t.SheetX = t.SheetY = 4;
    // A new template empties the sheets, so Slots[2] loses the part it got above.
    doc->SetTemplate(t);
    EXPECT_EQ(doc->AssignSlot(0, plate, false, u"MS", true, false, message), kFixturePartTooBig);
    // The last argument false words the size in millimetres: 5 x 25.4 = 127.00 and 3 x 25.4 =
    // 76.20.
    EXPECT_EQ(message, CString(u"Part '") + plate + u"' is too big (127.00 x 76.20) to fit on sheet.");
    EXPECT_TRUE(doc->Slots[0].Name.IsEmpty());
    EXPECT_TRUE(doc->Slots[2].Name.IsEmpty());
    EXPECT_FALSE(doc->HasNamedSlot());
}

// A group's sheet goes to the writer with the group's members at their places and its box.
TEST_F(FixtureFiles, AGroupSheetHandsItsMembersToTheWriter)
{
    RegisterNestClasses();
    CGroup group;
    group.Structured = 1;
    // plate.prt is 5 wide, so at 0 and 6 the two reach from 0 to 11, the width checked at the end.
    for (float x : {0.0f, 6.0f}) {
        auto e = std::make_unique<CGroupEntry>();
        e->Name = plate;
        e->X = x;
        group.Entries.AddTail(std::move(e));
    }
    const CString path((dir / "pair.grp").string());
    ASSERT_EQ(group.Save(path), tarnex::kStatusSuccess);
    auto doc = Document();
    CString message;
    ASSERT_EQ(doc->AssignSlot(0, path, true, u"MS", false, true, message), tarnex::kStatusSuccess) << message.ToUtf8();
    const tarnex::nc::CNcFixture nc = doc->ToNcFixture();
    ASSERT_EQ(nc.Positions.size(), 1u);
    ASSERT_EQ(nc.Positions[0].Members.size(), 2u);
    EXPECT_DOUBLE_EQ(nc.Positions[0].Members[1].X, 6);
    EXPECT_EQ(nc.Positions[0].Members[1].Part, plate);
    EXPECT_NEAR(nc.Positions[0].MaxX - nc.Positions[0].MinX, 11, 1e-4);
}

// The properties' template empties the sheets only when its layout changed: rows, columns, or a
// sheet size by more than 0.001.
TEST_F(FixtureFiles, NewPropertiesEmptyTheSheetsOnlyForANewLayout)
{
    struct Case {
        const char* what;
        int rows;
        float sheetX;
        bool emptied;
    };
    const Case cases[] = {
        {"description", 1, 24, false},
        {"a hair wider", 1, 24.0005f, false},
        {"wider", 1, 24.002f, true},
        {"a second row", 2, 24, true},
    };
    for (const Case& c : cases) {
        auto doc = Document();
        doc->Slots[0].Name = plate;
        // Starting from the document's own template leaves the listed rows and width as the only
        // layout differences.
        CFixtureTemplate t = doc->Template;
        t.Description = u"changed";
        t.Rows = c.rows;
        t.SheetX = c.sheetX;
        EXPECT_EQ(doc->ApplyProperties(t, 2, 0.5f, 3), c.emptied) << c.what;
        EXPECT_EQ(doc->Slots[0].Name.IsEmpty(), c.emptied) << c.what;
        EXPECT_EQ(doc->Template.Description, CString(u"changed"));
        EXPECT_EQ(doc->Location, 2);
    }
}

// The template editor on a table from -0.5 to 144.5: a second column lays the corners out again,
// a size alone keeps them; renames and deletes change the list.
TEST(TemplateEditModel, CountsLayOutSizesKeepRenamesAndDeletes)
{
    CConfigData config;
    tarnex::uitest::CScriptedInteraction ui;
    CFixtureTemplateList list;
    list.Load(u"", u"/nonexistent.xml", config);
    CTemplateEditModel model(list, config, ui);
    // An unknown name selects "default", the one template Load makes when no file can be read.
    model.Open(u"not there");
    EXPECT_EQ(model.SelectedName(), CString(u"default"));
    model.SetColumns(2);
    ASSERT_EQ(model.Working().Corners.size(), 2u);
    EXPECT_FLOAT_EQ(model.Working().Corners[0].Xmin, 23.75f);
    EXPECT_FLOAT_EQ(model.Working().Corners[1].Xmin, 96.25f);
    model.SetSize(30, 24);
    // Laid out again for a width of 30 it would be (72.5 - 30) / 2 + 72 = 93.25.
    EXPECT_FLOAT_EQ(model.Working().Corners[1].Xmin, 96.25f);
    model.StoreSelected();
    EXPECT_EQ(list.Find(u"default")->Columns, 2);

    ASSERT_TRUE(model.New(u"B"));
    EXPECT_EQ(list.Templates().size(), 2u);
    // The same name in other letters changes nothing.
    EXPECT_FALSE(model.Rename(u"b"));
    // "default" renamed to B, answered Yes: one B with the values of "default".
    model.Select(u"default");
    ui.AnswerYesNo(true);
    ASSERT_TRUE(model.Rename(u"B"));
    ASSERT_EQ(list.Templates().size(), 1u);
    EXPECT_EQ(list.Templates()[0].Columns, 2);
    EXPECT_EQ(list.Templates()[0].Name, CString(u"B"));
    // Deleting the last one leaves nothing to edit.
    ui.AnswerYesNo(true);
    ASSERT_TRUE(model.Delete());
    EXPECT_TRUE(list.Templates().empty());
    EXPECT_FALSE(model.CanEdit());
    EXPECT_TRUE(model.Working().Corners.empty());
    // A table of no size is not previewed.
    EXPECT_TRUE(model.CanPreview());
    // The model looks at the configuration at the time of the call, so a width of 0 set now counts
    // at once.
    config.TravelMaxX = config.TravelMinX;
    EXPECT_FALSE(model.CanPreview());
}

TEST(FixtureTemplateList, UsersFileThenShippedThenDefault)
{
    CConfigData config;
    tarnex::test::TempFolder dir("fixture-defs");
    // The user folder does not exist yet: the first Load falls through to the shipped file, and
    // Save later has to create the folder.
    const CString user((dir / "user" / "FixtureDefs.xml").string()), shipped((dir / "FixtureDefs.xml").string());
    std::ofstream((dir / "FixtureDefs.xml"))
        << "<Document><Fixture Name=\"A\" Rows=\"1\" Columns=\"2\" SheetX=\"20\" SheetY=\"20\"/>"
           "<Fixture Name=\"Bad\" Rows=\"100000\" Columns=\"1\"/></Document>";
    CFixtureTemplateList list;
    list.Load(user, shipped, config);
    ASSERT_EQ(list.Templates().size(), 1u);
    // The second template is left out for its 100000 rows and counted, while the first still
    // loads.
    EXPECT_EQ(list.Skipped(), 1);
    EXPECT_EQ(list.Source(), shipped);
    CFixtureTemplate b(&config);
    b.Name = u"B";
    list.Add(b);
    CString error;
    ASSERT_TRUE(list.Save(user, error)) << error;
    if (std::system("command -v xmllint >/dev/null") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout '" + user.ToUtf8() + "'").c_str()), 0);
    }
    CFixtureTemplateList again;
    again.Load(user, shipped, config);
    // The same call as before now takes the user's file, because Save has written it.
    EXPECT_EQ(again.Source(), user);
    EXPECT_EQ(again.Templates().size(), 2u);
    EXPECT_NE(again.Find(u"b"), nullptr);
    // The shipped definitions, laid out for the default table.
    CFixtureTemplateList shippedList;
    shippedList.Load(u"", CFixtureTemplateList::ShippedFile(CString(TARNEX_ROOT_DATA)), config);
    ASSERT_NE(shippedList.Find(u"2 x 4 blanks"), nullptr);
    CFixtureTemplate laid = *shippedList.Find(u"2 x 4 blanks");
    // The corners as read from the file, kept before the layout overwrites them. Their Xmin must
    // equal the computed one, so the shipped file and the layout rule have to change together.
    const std::vector<CCornerLoc> read = laid.Corners;
    laid.LayoutCornerLocations(config);
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_FLOAT_EQ(read[i].Xmin, laid.Corners[i].Xmin) << i;
    // Nothing readable: one default template.
    CFixtureTemplateList none;
    none.Load(u"", u"/nonexistent.xml", config);
    ASSERT_EQ(none.Templates().size(), 1u);
    EXPECT_EQ(none.Templates()[0].Name, CString(u"default"));
    // A file that cannot be written is said.
    EXPECT_FALSE(list.Save(u"/proc/nonexistent/FixtureDefs.xml", error));
    // No folder can be created under /proc, even by root, so the save fails whoever runs the test.
    EXPECT_FALSE(error.IsEmpty());
}

} // namespace
