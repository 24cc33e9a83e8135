/*
 * Checks when an MDI child frame agrees to close. The frame asks its HasUnsavedChanges callback,
 * and only if that reports changes does it put a yes/no question to the interaction object, whose
 * answer decides whether close() succeeds.
 */
#include "config/ui/GenFrame.h"

#include "platform/Interaction.h"
#include "tests/platform/ui/TestApplication.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>

#include <string>
#include <vector>

namespace {

// Answers every question with `answer` and keeps what was asked.
class CAnswers : public tarnex::CHeadlessInteraction {
public:
    bool answer = false;
    std::vector<std::string> asked;
    bool AskYesNo(const CString& question, bool) override
    {
        asked.push_back(question.ToUtf8());
        return answer;
    }
};

TEST(CGenFrm, ClosesAtOnceOrOnlyOnYesWhenChangesAreUnsaved)
{
    tarnex::ui::test::EnsureApplication();
    struct Case {
        bool unsaved;
        bool answer;
        bool asks;
        bool closes;
    };
    // Without unsaved changes nothing is asked, so the answer cannot matter and one row covers
    // that case.
    const Case cases[] = {
        {false, false, false, true},
        {true, false, true, false},
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        QMdiArea area;
        auto* frame = new tarnex::ui::CGenFrm;
        frame->setWidget(new QLabel(QStringLiteral("configuration")));
        // The area takes ownership of the frame, which is why it is created with new and not
        // deleted here.
        area.addSubWindow(frame);
        // A child widget counts as visible only when its parents are shown, so the isVisible()
        // check below depends on this call.
        area.show();
        frame->show();
        CAnswers answers;
        answers.answer = c.answer;
        frame->SetInteraction(&answers);
        frame->HasUnsavedChanges = [&] { return c.unsaved; };
        EXPECT_TRUE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(frame->close(), c.closes) << c.unsaved << c.answer;
        EXPECT_EQ(frame->isVisible(), !c.closes);
        // An assertion, because the next check reads asked[0].
        ASSERT_EQ(answers.asked.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(answers.asked[0],
                      "Canceling this dialog will cause all unsaved changes to be lost.  Do you still "
                      "want to cancel?");
        }
    }
}

} // namespace
