/*
 * Tests the part list of a grid nest: checking and storing single cells, importing text or XML,
 * and adding a part whose material differs from the nest's. Each test gets a fresh grid document
 * with the model built on it, beside the fixture's ordinary document. The model asks for the
 * display unit through a callback that reads the inches flag, so a test switches units just by
 * setting that flag. Messages and questions end up in the fixture's ui, where the tests read them
 * back.
 */
#include "NestFixture.h"
#include "nest/Nest.h"
#include "nestui/GridPartListModel.h"
#include "nestui/PartListModel.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tarnex::nestui;
using tarnex::kStatusSuccess;

struct GridPartList : NestDocFixture {
    bool inches = true;
    // The model is built on a reference to this document, so it is declared after it and destroyed
    // before it.
    std::unique_ptr<CNestDocument> grid;
    std::unique_ptr<CGridPartListModel> model;

    GridPartList()
    {
        grid = std::make_unique<CNestDocument>(services, true);
        grid->InitNew(u"GridNest1");
        model = std::make_unique<CGridPartListModel>(*grid, [this] { return inches; });
    }
    std::string Line(const char* part, const char* numbers) const
    {
        return std::string("\"") + Part(part).ToUtf8() + "\" " + numbers + "\n";
    }
};

TEST_F(GridPartList, ANewGridNestIsMarkedAndSavesAsGrd)
{
    EXPECT_EQ(grid->Nest().GridNest, 1);
    EXPECT_EQ(grid->TemplateId(), kGridNestTemplateId);
    EXPECT_EQ(grid->Extension(), CString(u".grd"));
    EXPECT_EQ(doc->Nest().GridNest, 0);
}

// Angles run from -360 to 360, rows and columns from 1 to 999, both ends included. Lengths need
// only be numbers: they may be negative and may have blanks around them.
TEST_F(GridPartList, CellChecksGiveTheirMessages)
{
    struct Case {
        int column;
        const char16_t* text;
        int status;
        const char* message;
    } cases[] = {
        {kGridAngle, u"400", kEnterIntegerBetween, "Enter an integer between -360 and 360."},
        {kGridAngle, u"-360", 0, ""},
        {kGridAngle, u"360", 0, ""},
        {kGridAngle, u"12.5", kEnterInteger, "Enter an integer."},
        {kGridRows, u"0", kEnterIntegerBetween, "Enter an integer between 1 and 999."},
        {kGridCols, u"1000", kEnterIntegerBetween, "Enter an integer between 1 and 999."},
        {kGridCols, u"999", 0, ""},
        // A length that is no number would stack the whole pattern on one spot.
        {kGridXInc, u"abc", tarnex::kEnterNumber, "Enter a number."},
        {kGridYLoc, u"", tarnex::kEnterNumber, "Enter a number."},
        {kGridXLoc, u" -2.5 ", 0, ""},
    };
    for (const Case& c : cases) {
        CString message;
        EXPECT_EQ(model->ValidateCell(c.column, c.text, message), c.status) << c.column;
        EXPECT_EQ(message.ToUtf8(), c.message) << c.column;
    }
}

TEST_F(GridPartList, LengthsAreTypedAndShownInTheDisplayUnit)
{
    bool resized = false;
    ASSERT_NE(model->Add(Part("plate.prt"), resized), nullptr);
    inches = false;
    // 254 mm is stored as 254 / 25.4 = 10 inches. The same stored value then shows as 254.00 in
    // millimetres, with two decimals, or 10.000 in inches, with three.
    model->StoreCell(1, kGridXInc, u"254");
    EXPECT_FLOAT_EQ(model->Entry(1)->XInc, 10.0f);
    EXPECT_EQ(model->CellText(1, kGridXInc), CString(u"254.00"));
    inches = true;
    EXPECT_EQ(model->CellText(1, kGridXInc), CString(u"10.000"));
    model->StoreCell(1, kGridAngle, u"-90");
    EXPECT_EQ(model->CellText(1, kGridAngle), CString(u"-90"));
    EXPECT_EQ(model->CellText(1, kGridName), CString(u"plate.prt"));
}

TEST_F(GridPartList, ImportStopsAtALineWithoutAllEightFields)
{
    inches = false;
    // After the name come XLoc, YLoc, Angle, Rows, Cols, XInc and YInc. The second line has six
    // numbers, one short, so the import fails there but keeps the row already read.
    const std::string text = Line("plate.prt", "25.4 50.8 90 2 3 254 127") + Line("bracket.prt", "1 2 0 1 1 3");
    EXPECT_EQ(model->ImportText(text), kPartListBadFormat);
    ASSERT_EQ(model->RowCount(), 1);
    const CGridPartEntry& e = *model->Entry(1);
    EXPECT_FLOAT_EQ(e.XLoc, 1.0f);
    EXPECT_FLOAT_EQ(e.YLoc, 2.0f);
    EXPECT_EQ(e.Angle, 90);
    EXPECT_EQ(e.Rows, 2);
    EXPECT_EQ(e.Cols, 3);
    EXPECT_FLOAT_EQ(e.XInc, 10.0f);
    EXPECT_FLOAT_EQ(e.YInc, 5.0f);
    EXPECT_EQ(ui.MessageTexts().back(), "Parts List does not have correct format!");
}

TEST_F(GridPartList, XmlImportReadsTheNestFilesListInInches)
{
    const std::string text = "<?xml version=\"1.0\"?>\n<Nest><GridPartList><Part Name=\"" + Part("plate.prt").ToUtf8() +
                             "\" XLoc=\"1\" YLoc=\"2\" XInc=\"3\" YInc=\"4\" Angle=\"45\" Rows=\"5\" Cols=\"6\"/>"
                             "<Part Name=\"\"/></GridPartList></Nest>";
    // The display unit is millimetres, yet XInc stays 3: XML values are taken as inches, unlike
    // those of a text list. The part with the empty name adds no row and does not fail the import.
    inches = false;
    EXPECT_EQ(model->ImportText(text), kStatusSuccess);
    ASSERT_EQ(model->RowCount(), 1);
    EXPECT_FLOAT_EQ(model->Entry(1)->XInc, 3.0f);
    EXPECT_EQ(model->Entry(1)->Cols, 6);
}

TEST_F(GridPartList, AnotherMaterialAsksAndCancelDropsOnlyThatPart)
{
    bool resized = false;
    ASSERT_NE(model->Add(Part("plate.prt"), resized), nullptr);
    // Changed only after the first part is in, so the single question counted below comes from the
    // second.
    grid->Nest().Material = u"OTHER";
    ui.AnswerYesNo(false);
    EXPECT_EQ(model->Add(Part("bracket.prt"), resized), nullptr);
    EXPECT_EQ(model->RowCount(), 1);
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_NE(ui.Questions()[0].ToUtf8().find("does not match material for sheet [OTHER]"), std::string::npos);
}

} // namespace
