/*
 * Covers the RV70 form model and its document. The form tests load a record into the form, change
 * values or rows, and store it back, checking unit conversion and which controls are hidden. The
 * document tests write variants of the sample library to a temporary folder, open and save them,
 * and collect every message in a list. Loading must come before storing, since the form works on
 * its own copy of the values until StoreToRecord.
 */
#include "config/ConfigData.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "process/editor/RV70FormModel.h"
#include "process/editor/RV70ProcPrmDocument.h"
#include "process/library/ProcPrmData.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tarnex;
using namespace tarnex::process;
using F = CRV70FormModel;

namespace {

TEST(RV70Form, MetricFeedTruncatesBothWaysAndLengthsConvert)
{
    const CConfigData config;
    CProcPrmData record(config);
    record.cutFeedrate = 100;
    record.KerfWidth = 0.008f;
    record.cutAssistGasPressure = 12;
    // The record keeps a start and a distance, while the form shows the end point: -0.05 + 0.1 is
    // 0.05 in., or 1.27 mm.
    record.pierceFocusRampFrom = -0.05f;
    record.pierceFocusRamp = 0.1f;
    // The form starts in millimetres, so 100 in/min is shown as 2540.
    F form(false);
    form.LoadFromRecord(record);
    EXPECT_DOUBLE_EQ(form.Value(F::kFeed), 2540);
    EXPECT_NEAR(form.Value(F::kFocusTo), 0.05 * 25.4, 1e-6);
    // 2549 / 25.4 is about 100.35, which is cut to 100. The record keeps whole inches per minute,
    // so small metric edits can vanish.
    form.Value(F::kFeed) = 2549;
    form.StoreToRecord(record);
    EXPECT_EQ(record.cutFeedrate, 100u);
    EXPECT_NEAR(record.pierceFocusRamp, 0.1, 1e-6);

    // Switching units converts the shown values without the record.
    form.SetInchUnits(true);
    EXPECT_DOUBLE_EQ(form.Value(F::kFeed), 100);
    EXPECT_NEAR(form.Value(F::kKerf), 0.008, 1e-6);
    // The pressure must return to 12 after the round trip through kPa, within a small rounding
    // error.
    EXPECT_NEAR(form.Value(F::kCutPressure), 12, 1e-5);
    EXPECT_EQ(form.UnitLabels().at(1999), CString(u"IPM"));
    form.SetInchUnits(false);
    EXPECT_DOUBLE_EQ(form.Value(F::kFeed), 2540);
    EXPECT_EQ(form.UnitLabels().at(2001), CString(u"kPa."));
}

TEST(RV70Form, PierceTypeNoHidesThePierceValuesAndKeepsThem)
{
    const CConfigData config;
    CProcPrmData record(config);
    record.pierceType = 5;
    record.piercePower = 1800;
    record.cutAssistGas = 50;
    F form;
    form.LoadFromRecord(record);
    // The row is a position in the list, not the pierce type: code 5 sits in row 2.
    EXPECT_EQ(form.PierceTypeRow, 2);
    EXPECT_FALSE(form.HiddenPierceControls().count(F::kFinalDuty));
    form.PierceTypeRow = 1;
    EXPECT_TRUE(form.HiddenPierceControls().count(F::kFinalDuty));
    EXPECT_FALSE(form.HiddenPierceControls().count(F::kPiercePower));
    // Row 0 stands for no pierce and stores type 0. It hides the power too, but the stored power
    // of 1800 must survive, so hiding a control does not clear its value.
    form.PierceTypeRow = 0;
    EXPECT_TRUE(form.HiddenPierceControls().count(F::kPiercePower));
    EXPECT_TRUE(form.HiddenPierceControls().count(F::kPierceGas));
    // Gas rows also map to codes: the record came with 50, and row 1 stores 51.
    form.CutGasRow = 1;
    form.StoreToRecord(record);
    EXPECT_EQ(record.pierceType, 0);
    EXPECT_EQ(record.piercePower, 1800u);
    EXPECT_EQ(record.cutAssistGas, 51);
    // A code the list lacks selects the first row.
    record.pierceType = 3;
    form.FillCombos(record);
    EXPECT_EQ(form.PierceTypeRow, 0);
}

class RV70Document : public ::testing::Test {
protected:
    std::string Sample()
    {
        std::ifstream in(std::filesystem::path(TARNEX_ROOT_DIR) / "data/config/lib/fiber.libx");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    CString Write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path p = temp / name;
        std::ofstream(p) << text;
        return FromNative(p.string());
    }
    test::TempFolder temp{"tarnex-rv70doc"};
    CConfigData config;
    // Receives each message as its kind, a colon and the text. It is declared before ui because
    // the callback in ui appends to it.
    std::vector<CString> lines;
    CHeadlessInteraction ui{
        [this](const CString& kind, const CString& text) { lines.push_back(kind + CString(u": ") + text); }};
};

TEST_F(RV70Document, OpensSavesAndRefusesAFileThatDoesNotRead)
{
    CRV70ProcPrmDocument doc(config, ui);
    const CString path = Write("a.libx", Sample());
    ASSERT_EQ(doc.Load(path), kStatusSuccess);
    EXPECT_FALSE(doc.ChangedOnOpen());
    EXPECT_FALSE(doc.IsModified());
    doc.Record().cutPower = 1234;
    doc.BeforeSave = [] { return false; };
    const std::string before = Sample();
    EXPECT_NE(doc.Save(path), kStatusSuccess);
    // With the hook cleared, the same save goes through, which shows that the hook alone had
    // stopped it.
    doc.BeforeSave = {};
    ASSERT_EQ(doc.Save(path), kStatusSuccess);
    // The file is read back by the record's own XML loader, so the check does not rest on the
    // document that wrote it.
    CProcPrmData back(config);
    CString error;
    ASSERT_TRUE(back.LoadXmlFile(path, error));
    EXPECT_EQ(back.cutPower, 1234u);

    CRV70ProcPrmDocument bad(config, ui);
    EXPECT_EQ(bad.Load(Write("b.libx", "<ProcessParameters><Vari")), 8000);
    // The list covers the whole test, so this also shows that the declined save gave no message.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].Find(u"Error loading process parameters from file "), -1);
}

// A precision pierce this control cannot do is changed by the open check: the document opens
// modified and says so.
TEST_F(RV70Document, AValueTheOpenCheckChangedKeepsTheDocumentModified)
{
    std::string text = Sample();
    const std::string from = "<pierceType>1</pierceType>";
    // Stops the test if the sample no longer holds this element. Otherwise replace would throw on
    // the missing position.
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "<pierceType>2</pierceType>");
    // The machine type must be set before Load, because the check that changes the pierce type
    // runs while opening.
    config.MachineType = 1;
    CRV70ProcPrmDocument doc(config, ui);
    ASSERT_EQ(doc.Load(Write("c.libx", text)), kStatusSuccess);
    EXPECT_EQ(doc.Record().pierceType, kPierceFixedDwell);
    EXPECT_TRUE(doc.ChangedOnOpen());
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
