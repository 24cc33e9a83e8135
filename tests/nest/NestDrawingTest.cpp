#include "common/Transform2D.h"
#include "nest/Group.h"
#include "nest/Sheet.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "platform/draw/DrawSurface.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using tarnex::draw::CDrawSurface;

namespace {

// Model point to pixel at 10 pixels an inch, the origin 10 pixels inside the bottom-left corner.
QRgb At(const QImage& image, double x, double y) { return image.pixel(10 + int(x * 10), 89 - int(y * 10)) & 0xFFFFFF; }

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
        QPainter painter(&image);
        CDrawSurface dc(painter);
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
    for (int structured : {1, 0}) {
        CGroup group;
        group.Structured = structured;
        for (int k = 0; k < 2; ++k) {
            auto member = std::make_unique<CGroupEntry>();
            member->Name = k ? u"b.prt" : u"a.prt";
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
        EXPECT_EQ(At(image, 2.5, 1.5), 0xFFFFFFu);
        EXPECT_EQ(At(image, 6.5, 1), 0xFFFFFFu);
    }
}
