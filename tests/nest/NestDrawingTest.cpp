/*
 * Checks drawings by reading single pixels at model positions. The first tests draw a sheet and a
 * group through a draw surface onto a small white image, and the last has a layout make its own
 * picture. Colours are compared exactly for sheet, void and background, while parts are only
 * required to differ from those.
 */
#include "NestFixture.h"
#include "nest/Group.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nest/Sheet.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartImage.h"
#include "part/PartServices.h"
#include "platform/draw/DrawSurface.h"
#include "platform/Transform2D.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using tarnex::draw::CDrawSurface;

namespace {

// Model point to pixel at 10 pixels an inch, the origin 10 pixels inside the bottom-left corner.
QRgb At(const QImage& image, double x, double y) { return image.pixel(10 + int(x * 10), 89 - int(y * 10)) & 0xFFFFFF; }

// Starts white, so an untouched pixel reads as 0xFFFFFF.
QImage Blank()
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(NestDrawing, ASheetIsFilledGreyWithDarkerVoids)
{
    CSheet sheet;
    sheet.SetRectangle(6, 6);
    sheet.AddRectVoid(2, 2, 4, 4, 1, tarnex::part::NeutralPartServices());
    QImage image = Blank();
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        CDrawSurface dc(painter);
        // The image is 100 high with the origin 10 in from the left and bottom, which is the
        // mapping At undoes: y = 0 is row 89 and y = 6 is row 29.
        dc.SetupBottomLeft(100, 10, 10);
        CTransform2D t;
        t.Set(10, 0, 0, 0, 0);
        sheet.Fill(dc, t);
    }
    EXPECT_EQ(At(image, 1, 1), 0xDCDCDCu);
    EXPECT_EQ(At(image, 3, 3), 0xA6A6A6u);
    EXPECT_EQ(At(image, 7, 7), 0xFFFFFFu);
    EXPECT_EQ(At(image, 6, 3), 0x000000u); // the black edge
}

TEST(NestDrawing, AStructuredGroupDrawsItsMembersAtTheirPlaces)
{
    // With Structured at 0 the same group must leave the image white.
    for (int structured : {1, 0}) {
        CGroup group;
        group.Structured = structured;
        for (int k = 0; k < 2; ++k) {
            auto member = std::make_unique<CGroupEntry>();
            member->Name = k ? u"b.prt" : u"a.prt";
            // The members stand at x = 1 and x = 5, and the 0.5 passed to Draw moves them to 1.5
            // and 5.5.
            member->X = 1 + 4.0f * k;
            member->Y = 1;
            group.Entries.AddTail(std::move(member));
        }
        auto part = std::make_unique<CPart>();
        part->FileName = u"a.prt"; // b.prt is not loaded: left out
        part->Outline = std::make_unique<CPartFeature>();
        part->Outline->MakeRectangle(0, 0, 2, 1);
        part->Outline->Outline = 1;
        group.Parts.AddTail(std::move(part));
        QImage image = Blank();
        {
            QPainter painter(&image);
            CDrawSurface dc(painter);
            dc.SetupBottomLeft(100, 10, 10);
            group.Draw(dc, 10, 0.5, 0, 0xFF8000, 0xFFFFFF);
        }
        // a.prt from (1.5, 1) to (3.5, 2)
        EXPECT_EQ(At(image, 2.5, 1) != 0xFFFFFFu, structured == 1);
        EXPECT_EQ(At(image, 3.5, 1.5) != 0xFFFFFFu, structured == 1);
        // Inside the part the image stays white, as only the edges are drawn.
        EXPECT_EQ(At(image, 2.5, 1.5), 0xFFFFFFu);
        // On the lower edge b.prt would have if it were drawn.
        EXPECT_EQ(At(image, 6.5, 1), 0xFFFFFFu);
    }
}

// A 10 x 5 sheet drawn 100 pixels wide: 10 pixels an inch, y up from the bottom row.
TEST(NestDrawing, TheLayoutPictureFillsPartsOnTheSheetWithLabelsAndFailsWithoutItsParts)
{
    CNest nest;
    auto hole = std::make_unique<CPartFeature>();
    // The hole is in the part's coordinates. With the first instance at (1, 2) it covers (1.5,
    // 2.5) to (2.5, 3.5), and the check at (2, 3) reads its middle.
    hole->MakeRectangle(0.5f, 0.5f, 1.5f, 1.5f);
    AddRectanglePartAndSheet(nest).Features.AddTail(std::move(hole));
    CNestLayout layout;
    layout.Sheet = u"S";
    auto list = std::make_unique<CInstanceList>();
    list->Part = u"r.prt";
    for (int k = 0; k < 2; ++k) {
        auto i = std::make_unique<CPartInstance>();
        i->Id = k + 1;
        // The instances are 5 apart, so a point in the first has its twin 5 to the right.
        i->XMatrix = 1 + 5 * k;
        i->YMatrix = 2;
        // Extents follow from the matrix position, so this comes after XMatrix and YMatrix are
        // set.
        i->ComputeExtents(*nest.LoadedParts.GetHead());
        list->Instances.AddTail(std::move(i));
    }
    layout.InstanceLists.AddTail(std::move(list));

    // Labels need the application's fonts.
    int argc = 1;
    // Qt keeps references to argc and argv, so both must outlive the application object.
    char name[] = "test";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
    const std::unique_ptr<CPartImage> picture = layout.DrawPicture(nest, 100, 0);
    app.reset();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Width(), 100);
    ASSERT_EQ(picture->Height(), 50);
    // At 10 pixels an inch the bottom row, 49, is y = 0.
    auto at = [&](double x, double y) { return picture->Pixel(int(x * 10), 49 - int(y * 10)); };
    const uint32_t body = at(1.2, 3.8);
    EXPECT_NE(body, 0xFFFFFFu);
    EXPECT_NE(body, 0xDCDCDCu);
    EXPECT_EQ(at(6.2, 3.8), body);      // the second instance, same list colour
    EXPECT_EQ(at(2.0, 3.0), 0xDCDCDCu); // the hole in the sheet colour
    EXPECT_EQ(at(9.5, 0.5), 0xDCDCDCu); // bare sheet
    EXPECT_EQ(at(0.5, 4.5), 0xDCDCDCu);
    bool yellow = false; // the label in the instance's middle
    // The instance's middle is (3, 3), which is pixel (30, 19). Glyph shapes depend on the fonts
    // at hand, so one yellow pixel within six of it is enough.
    for (int dx = -6; dx <= 6; ++dx)
        for (int dy = -6; dy <= 6; ++dy)
            yellow = yellow || picture->Pixel(30 + dx, 49 - 30 + dy) == 0xFFFF00u;
    EXPECT_TRUE(yellow);

    CNestLayout unknownSheet;
    unknownSheet.Sheet = u"T";
    EXPECT_EQ(unknownSheet.DrawPicture(nest, 100, 0), nullptr);
    // One unknown part is enough to give no picture at all, though the sheet is known.
    layout.InstanceLists.GetHead()->Part = u"missing.prt";
    EXPECT_EQ(layout.DrawPicture(nest, 100, 0), nullptr);
}
