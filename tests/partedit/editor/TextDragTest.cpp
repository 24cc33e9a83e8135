/*
 * Tests the two ways a text feature is edited: by dragging it, and by the answer of its edit
 * dialog. The drag tests check the angle arithmetic alone, then a CTextDrag that turns and moves a
 * feature in place. The dialog test passes ApplyTextEdit the text data from before the edit and
 * the answer, and checks whether the feature stays in the part, is made again or just turns.
 */
#include "partedit/editor/TextDrag.h"

#include "EditorFixtures.h"
#include "part/Part.h"
#include "part/PartFeature.h"

#include <gtest/gtest.h>

using tarnex::partedit::ApplyTextEdit;
using tarnex::partedit::CTextDrag;

namespace {

TEST(TextDrag, ATurningDragGivesItsAngle)
{
    // Without snap the pixels are added as degrees: 10 and -3 give 7. With snap just their sign
    // counts, and the angle goes to the next multiple of 30 that way: 45 with -1 gives 30, -10
    // with 1 gives 0, and no movement leaves 45 alone.
    struct Case {
        int angle, pixels;
        bool snap;
        int turned;
    };
    const Case cases[] = {
        {0, 5, false, 5},  {10, -3, false, 7}, {0, 1, true, 30},     {30, 1, true, 60}, {45, -1, true, 30},
        {30, -1, true, 0}, {-10, 1, true, 0},  {-10, -1, true, -30}, {45, 0, true, 45},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTextDrag::TurnedAngle(c.angle, c.pixels, c.snap), c.turned)
            << c.angle << " " << c.pixels << " " << c.snap;
}

// A text stands in for a rectangle of 2 x 1 at (3, 4) here: the drag needs only its extents and etch.
std::unique_ptr<CPartFeature> Text(const tarnex::part::CPartServices& s, int angle)
{
    auto f = Rect(s, 3, 4, 5, 5);
    f->EtchText = std::make_unique<CTextEtchData>();
    f->EtchText->Angle = angle;
    f->EtchText->CenterX = 4;
    f->EtchText->CenterY = 4.5f;
    return f;
}

TEST(TextDrag, TurningKeepsTheMiddleAndMovingTakesTheEtchCentre)
{
    EditorSetup setup;
    auto text = Text(setup.Services(), 350);
    CTextDrag drag(setup.Services(), *text);
    // A turn by nothing reports false and does not count as a move, so a mere click leaves the
    // feature untouched.
    EXPECT_FALSE(drag.Turn(0, false));
    EXPECT_FALSE(drag.Moved());
    // 350 + 20 passes the full circle and is stored as 10. The box around the turned rectangle
    // becomes 2 sin 20 + cos 20, about 1.62, high.
    ASSERT_TRUE(drag.Turn(20, false));
    EXPECT_EQ(text->EtchText->Angle, 10);
    EXPECT_NEAR((text->Extents.MinX + text->Extents.MaxX) / 2, 4, 1e-5);
    EXPECT_NEAR((text->Extents.MinY + text->Extents.MaxY) / 2, 4.5, 1e-5);
    // Turned 20 degrees, the 2 x 1 box is wider than it was.
    EXPECT_GT(text->Extents.MaxY - text->Extents.MinY, 1.5);
    // The etch centre has to travel with the outline: 4 + 1 = 5 and 4.5 - 2 = 2.5.
    drag.Move(1, -2);
    EXPECT_TRUE(drag.Moved());
    EXPECT_FLOAT_EQ(text->EtchText->CenterX, 5);
    EXPECT_FLOAT_EQ(text->EtchText->CenterY, 2.5f);
    EXPECT_NEAR((text->Extents.MinX + text->Extents.MaxX) / 2, 5, 1e-5);
}

TEST(TextDrag, TheEditDialogsAnswerIsApplied)
{
    struct Case {
        const char* name;
        bool complex, deleted;
        const char16_t* text;
        int angle;
        bool kept;
    };
    const Case cases[] = {
        {"deleted", false, true, u"AB", 0, false},
        {"a plain text emptied is deleted", false, false, u"", 0, false},
        {"a plain text is made again", false, false, u"XYZ", 30, true},
        {"a counter text keeps its strokes and turns", true, false, u"", 90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorSetup setup;
        CPart part(setup.Services());
        CTextEtchData etch;
        etch.Text = CString(u"AB");
        etch.Height = 0.5f;
        CPartFeature* text = part.AddTextFeature(etch, 1);
        ASSERT_NE(text, nullptr);
        text->EtchText->Complex = c.complex;
        // A copy, since the edit changes the feature's own data while it still needs the earlier
        // state to compare with.
        const CTextEtchData before = *text->EtchText;
        const int strokes = int(text->VectorList.GetCount());
        const float width = text->Extents.MaxX - text->Extents.MinX;
        CTextEtchData answer = before;
        answer.Text = CString(c.text);
        answer.Angle = c.angle;
        ApplyTextEdit(part, *text, before, {.Deleted = c.deleted, .Etch = answer, .Process = 2}, setup.settings);
        ASSERT_EQ(part.Features.GetCount(), c.kept ? 1 : 0);
        // The feature has left the part here, so its pointer must not be read any more.
        if (!c.kept)
            continue;
        EXPECT_EQ(text->Type, 2);
        EXPECT_EQ(text->EtchText->Angle, c.angle);
        if (c.complex) {
            EXPECT_EQ(int(text->VectorList.GetCount()), strokes);
            // A quarter turn: the text's width is now its height.
            EXPECT_NEAR(text->Extents.MaxY - text->Extents.MinY, width, 1e-4);
        } else {
            EXPECT_EQ(text->EtchText->Text, CString(u"XYZ"));
            // The angle and process of a plain text are also kept in the settings.
            EXPECT_EQ(setup.settings.TextAngle, 30);
            EXPECT_EQ(setup.settings.TextProcess, 2);
        }
    }
}

} // namespace
