#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/CutSequencePage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetApplication.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace {

using namespace tarnex::nestui;
using namespace tarnex::nestui::ui;

struct SequencePages : ::testing::Test {
    tarnex::test::TempFolder folder{"tarnex-sequence-pages"};
    CConfigData config;
    CLaserReg settings;
    tarnex::uitest::CScriptedInteraction ui;
    tarnex::nest::CNestServices services;
    std::unique_ptr<CNestDocument> doc;

    SequencePages()
    {
        tarnex::uitest::EnsureWidgetApplication();
        config.ConfigFolder = CString(folder.path().string());
        services.Config = &config;
        services.Settings = &settings;
        services.Interaction = &ui;
        doc = std::make_unique<CNestDocument>(services);
        doc->InitNew(u"Grid1");
    }
};

// A grid nest gets the grid page: its sheet size in the display unit and its copies 1 to 999.
TEST_F(SequencePages, TheGridPageTakesTheGridsSizeAndCopies)
{
    doc->Nest().GridNest = 1;
    std::unique_ptr<CCutSequencePage> page(MakeCutSequencePage(*doc, false, nullptr));
    ASSERT_NE(dynamic_cast<CGridSequencePage*>(page.get()), nullptr);
    page->SetInteraction(&ui);
    ASSERT_NE(page->ControlAs<QComboBox>(kIdGridMaterial), nullptr);
    EXPECT_EQ(page->ControlAs<QAbstractButton>(kIdSlugCut), nullptr) << "no slug cutting on a grid nest";
    tarnex::uitest::TypeInto(page->Control(kIdGridSheetX), QStringLiteral("254"));
    tarnex::uitest::TypeInto(page->Control(kIdGridCopies), QStringLiteral("0"));
    EXPECT_FALSE(page->UpdateData(true));
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().back().Text.ToUtf8(), "Enter an integer between 1 and 999.");
    tarnex::uitest::TypeInto(page->Control(kIdGridCopies), QStringLiteral("12"));
    EXPECT_TRUE(page->UpdateData(true));
    EXPECT_EQ(doc->Nest().NumCopies, 12);
    EXPECT_FLOAT_EQ(doc->Nest().SheetXDim, 10.0f);

    doc->Nest().GridNest = 0;
    std::unique_ptr<CCutSequencePage> normal(MakeCutSequencePage(*doc, true, nullptr));
    EXPECT_NE(dynamic_cast<CNormalSequencePage*>(normal.get()), nullptr);
    EXPECT_NE(normal->ControlAs<QAbstractButton>(kIdSlugCut), nullptr);
}

} // namespace
