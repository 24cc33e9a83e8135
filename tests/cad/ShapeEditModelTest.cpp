/*
 * Drives CShapeEditModel, the state behind the shape dialog, without a window. Tests select a
 * shape by its place in the list, pass in text as if typed, and read back values, size text, form
 * rows and the preview fit. The constructor's flag chooses inches (true) or millimetres (false).
 * The last test goes the whole way: it converts a shape to a part file and loads that file again
 * to check its size.
 */
#include "cad/DxfConvert.h"
#include "cad/shapes/ShapeEditModel.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/Part.h"
#include "part/PartServices.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "tests/support/TempFolder.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnex::cad;

namespace {

// Gives the first shape of that name, or -1 if there is none. Callers pass the result straight to
// Select, so the name must be one in the list.
int IndexOf(const CShapeEditModel& m, const char16_t* name)
{
    for (size_t i = 0; i < m.Shapes().size(); ++i)
        if (m.Shapes()[i]->Name == CString(name))
            return int(i);
    return -1;
}

TEST(ShapeEditModel, MetricDisplayScalesLengthsButNotCounts)
{
    CShapeEditModel metric(false);
    metric.Select(IndexOf(metric, u"Rectangle"));
    // The inch defaults 8, 6, 0.25, 0, 4, 3 and 1, each times 25.4.
    const float expected[] = {203.2f, 152.4f, 6.35f, 0, 101.6f, 76.2f, 25.4f};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(metric.Shape().Values[size_t(i)], expected[i], 1e-4) << i;
    EXPECT_EQ(metric.UnitText().ToUtf8(), "mm.");
    metric.Select(IndexOf(metric, u"Two Holes"));
    EXPECT_NEAR(metric.Shape().Values[8], 76.2f, 1e-4);
    metric.Select(IndexOf(metric, u"Flange"));
    // A count is no length: scaled like the others it would read 101.6 instead of 4.
    EXPECT_EQ(metric.Shape().Count, 4);
    EXPECT_EQ(metric.SizeText().ToUtf8(), "203.20 mm x 203.20 mm");
    CShapeEditModel inch(true);
    // Nothing has been selected here, so the size is that of the shape the model starts with.
    // Inches show three decimals where millimetres show two.
    EXPECT_EQ(inch.SizeText().ToUtf8(), "8.000 in. x 8.000 in.");
    EXPECT_EQ(inch.Drawing().Layers.GetCount(), 1);
    EXPECT_EQ(inch.Drawing().Layers.GetHead()->Name.ToUtf8(), "ShapeLib");
}

TEST(ShapeEditModel, UnlabelledValuesAreHiddenAndRowsKeepTheDisplayDecimals)
{
    CShapeEditModel m(true);
    m.Select(IndexOf(m, u"Rectangle"));
    EXPECT_FALSE(m.IsShown(3));
    EXPECT_FALSE(m.IsShown(7)) << "the rectangle has no count";
    EXPECT_TRUE(m.IsShown(6));
    const std::vector<tarnex::CFormRow> rows = m.Rows();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].Id, 1886);
    EXPECT_EQ(rows[8].Id, 1909);
    // Row 7 is the count, hence a whole number and, below, no unit control. It is there even for a
    // shape without a count, but hidden, so row numbers stay the same for every shape.
    EXPECT_EQ(rows[7].Kind, tarnex::FormKind::Int);
    EXPECT_EQ(rows[0].Decimals(false), 3);
    EXPECT_FALSE(rows[7].IsShown());
    EXPECT_EQ(CShapeEditModel(false).Rows()[0].Decimals(true), 2);
    EXPECT_EQ(CShapeEditModel::UnitId(7), 0);
    EXPECT_EQ(CShapeEditModel::LabelId(11), 1923);
}

TEST(ShapeEditModel, TypingFollowsEveryKeystrokeAndWhatIsNoNumberIsZero)
{
    CShapeEditModel m(true);
    m.Select(IndexOf(m, u"Rectangle"));
    m.Typed(0, CString(u"12.5"));
    EXPECT_FLOAT_EQ(m.Shape().Values[0], 12.5f);
    EXPECT_EQ(m.SizeText().ToUtf8(), "12.500 in. x 6.000 in.");
    // The number at the front counts and the rest is ignored; text with no number at the front, as
    // in the next step, gives 0.
    m.Typed(0, CString(u"10abc"));
    EXPECT_FLOAT_EQ(m.Shape().Values[0], 10);
    m.Typed(1, CString(u"abc"));
    EXPECT_FLOAT_EQ(m.Shape().Values[1], 0);
    m.Select(IndexOf(m, u"Flange"));
    // Index 7 goes to Count, not to Values.
    m.Typed(7, CString(u"6"));
    EXPECT_EQ(m.Shape().Count, 6);
    // Each shape keeps its own values while the dialog is open.
    m.Select(IndexOf(m, u"Rectangle"));
    EXPECT_FLOAT_EQ(m.Shape().Values[0], 10);
}

TEST(ShapeEditModel, TheGridStopsAtThirtyLinesAcross)
{
    CShapeEditModel m(true);
    m.Select(IndexOf(m, u"Rectangle"));
    // 8 x 6 in. into 216 x 116 pixels: 100 / 6 pixels per inch, about 15 lines across.
    CShapeEditModel::CPreviewFit fit = m.PreviewFit(216, 116);
    // A margin of 8 pixels on each side leaves 200 x 100. The height allows 100 / 6 = 16.7 pixels
    // per inch and the width 200 / 8 = 25, and the smaller must win or the shape would not fit.
    EXPECT_NEAR(fit.Scale, 100.0 / 6, 1e-9);
    // Offsets are in drawing units, not pixels: 200 pixels show 12 in. at this scale, so the 8 in.
    // shape gets 2 in. on either side.
    EXPECT_NEAR(fit.OffsetX, (200 / fit.Scale - 8) / 2, 1e-9);
    EXPECT_NEAR(fit.OffsetY, 0, 1e-9);
    EXPECT_TRUE(fit.Grid);
    // Widening the rectangle shrinks the scale until the grid would need 30 lines or more.
    struct Case {
        const char16_t* x;
        bool grid;
    } cases[] = {{u"20", true}, {u"25", true}, {u"26", false}, {u"60", false}};
    for (const Case& c : cases) {
        m.Typed(0, CString(c.x));
        fit = m.PreviewFit(216, 116);
        // Worked out from the fit's own range and step, so the 30-line rule is checked apart from
        // the widths at which it takes effect. From 12 in. up the width sets the scale; at 25 in.
        // it is 8 pixels per inch.
        const double lines = (fit.X1 - fit.X0) / fit.Step;
        EXPECT_EQ(fit.Grid, lines < 30) << CString(c.x).ToUtf8();
        EXPECT_EQ(fit.Grid, c.grid) << CString(c.x).ToUtf8() << " needs " << lines;
    }
    CShapeEditModel metric(false);
    EXPECT_EQ(metric.PreviewFit(216, 116).Step, 20);
}

TEST(ShapeEditModel, TheProposedNameCarriesTheTimeWhenTheConfigurationAsks)
{
    CShapeEditModel m(true);
    std::tm now{};
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 11 appear in the name as 25 and 12.
    now.tm_year = 125;
    now.tm_mon = 11;
    now.tm_mday = 15;
    now.tm_hour = 14;
    now.tm_min = 30;
    now.tm_sec = 5;
    EXPECT_EQ(m.ProposedName(true, now).ToUtf8(), "Flange121525_143005.prt");
    EXPECT_EQ(m.ProposedName(false, now).ToUtf8(), "Flange.prt");
}

TEST(ShapeEditModel, CreatePartWritesThePartOrSaysWhyAndKeepsTheDialog)
{
    tarnex::test::TempFolder temp{"tarnex-shape-part"};
    const CString folder = tarnex::FromNative(temp.path().string());
    // Declared before config, which keeps a pointer to it: locals are destroyed in reverse order,
    // so the settings outlast their user.
    CLaserReg settings;
    CConfigData config;
    config.Settings = &settings;
    auto entry = std::make_unique<CProcParmEntry>(settings);
    entry->Material = CString(u"MS 0.250");
    entry->Props = std::make_unique<CDefaultPartProps>(settings);
    entry->Props->IntLead.LILength = 0;
    entry->Props->ExtLead.LILength = 0;
    config.ProcessEntries.AddTail(std::move(entry));
    // A material that matches no entry falls back to the first one.
    EXPECT_EQ(ShapeMaterialIndex(config, CString(u"nothing like it")), 0);

    // Keeps the messages instead of showing them, so the test can count them.
    struct CMessages : tarnex::CHeadlessInteraction {
        std::vector<std::string> messages;
        void ShowMessage(const CString& text, tarnex::MessageKind) override { messages.push_back(text.ToUtf8()); }
    } messages;
    CadConvertContext context;
    context.Interaction = &messages;
    context.Services = &tarnex::part::NeutralPartServices();
    context.Config = &config;

    CShapeEditModel metric(false);
    metric.Select(IndexOf(metric, u"Rectangle"));
    CadConvertSettings s = CShapeEditModel::ConversionSettings(config, 0, false);
    EXPECT_EQ(s.Units, 0);
    EXPECT_EQ(s.FeatAvoid, 1);
    EXPECT_FLOAT_EQ(s.EndpointTol, 0.001f);
    s.FeatAvoid = 0;
    const CString path = tarnex::JoinPath(folder, CString(u"rect.prt"));
    EXPECT_EQ(metric.CreatePart(path, s, context), CShapeEditModel::Outcome::Created);
    EXPECT_TRUE(messages.messages.empty());
    CPart part;
    ASSERT_EQ(part.Load(path).status, tarnex::kStatusSuccess);
    // The drawing is 203.2 mm wide, and 203.2 / 25.4 = 8. Without the unit conversion the part
    // would be 203.2 in. wide.
    EXPECT_NEAR(part.SizeX, 8.0, 1e-3) << "the millimetre drawing becomes an 8 in. part";
    EXPECT_NEAR(part.SizeY, 6.0, 1e-3);

    // A rectangle of no size has no closed contour: the message shows, no file is written.
    for (int i : {0, 1, 2, 6})
        metric.Typed(i, CString(u"0"));
    const CString none = tarnex::JoinPath(folder, CString(u"none.prt"));
    EXPECT_EQ(metric.CreatePart(none, s, context), CShapeEditModel::Outcome::Failed);
    // The list was empty after the first part, so this one message belongs to the failure.
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_FALSE(tarnex::FileExists(none));
}

} // namespace
