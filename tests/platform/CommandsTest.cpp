/*
 * Checks how commands are kept in a table and how an id finds its way along a chain of targets.
 * Routing only picks the target; running the command is a second step on that target's table, and
 * there the enabled state counts. The commands record their runs in local variables, so a test can
 * tell which one really ran.
 */
#include "platform/Commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnex;

namespace {

class CTarget : public ICommandTarget {
public:
    CCommandTable& Commands() override { return table; }
    CCommandTable table;
};

} // namespace

TEST(Commands, TextSplitsIntoLabelAndShortcut)
{
    CCommand save;
    save.Text = CString(u"&Save\tCtrl+S");
    EXPECT_EQ(save.Label(), CString(u"&Save"));
    EXPECT_EQ(save.Shortcut(), CString(u"Ctrl+S"));
    CCommand plain;
    // Without a tab the whole text is the label and the shortcut is empty.
    plain.Text = CString(u"File Conversion");
    EXPECT_EQ(plain.Label(), CString(u"File Conversion"));
    EXPECT_TRUE(plain.Shortcut().IsEmpty());
}

// The first target that has an id answers it, enabled or not; a later target's command of the
// same id is not reached.
TEST(Commands, TheFirstTargetWithTheIdAnswersIt)
{
    std::vector<std::string> ran;
    bool viewEnabled = true;
    // The document's table stays empty, so 57603 has to pass it to reach the frame.
    CTarget view, document, frame;
    // The enabled state is a function over a captured variable, so it is asked at each run and
    // follows the change made below.
    view.table.Add(
        37001, CString(u"Zoom In"), "zoom-in", [&] { ran.push_back("view"); }, [&] { return viewEnabled; });
    frame.table.Add(37001, CString(u"Zoom In"), "zoom-in", [&] { ran.push_back("frame"); });
    frame.table.Add(57603, CString(u"&Save"), "document-save", [&] { ran.push_back("save"); });
    const std::vector<ICommandTarget*> chain = {&view, &document, &frame};

    struct Case {
        int id;
        ICommandTarget* target;
    };
    for (const Case& c : {Case{37001, &view}, Case{57603, &frame}, Case{57604, nullptr}}) {
        const CRoutedCommand routed = RouteCommand(chain, c.id);
        EXPECT_EQ(routed.Target, c.target) << c.id;
        EXPECT_EQ(static_cast<bool>(routed), c.target != nullptr) << c.id;
    }
    EXPECT_TRUE(RouteCommand(chain, 37001).Target->Commands().Run(37001));
    viewEnabled = false;
    // Routing still stops at the disabled view, so Run returns false and the frame's command of
    // the same id is not tried.
    EXPECT_FALSE(RouteCommand(chain, 37001).Target->Commands().Run(37001)) << "a disabled command does not run";
    EXPECT_EQ(ran, std::vector<std::string>{"view"});
}

TEST(Commands, AddingAnIdAgainReplacesItInPlace)
{
    CCommandTable table;
    int which = 0;
    table.Add(1, CString(u"One"), "", [&] { which = 1; });
    table.Add(2, CString(u"Two"), "", [&] { which = 2; });
    // The sixth argument reports the checked state, and giving it is what makes the command
    // checkable. The empty fifth leaves the command enabled.
    table.Add(
        1, CString(u"Uno"), "", [&] { which = 11; }, {}, [] { return true; });
    ASSERT_EQ(table.All().size(), 2u);
    EXPECT_EQ(table.All()[0].Text, CString(u"Uno"));
    EXPECT_TRUE(table.Find(1)->IsCheckable());
    EXPECT_TRUE(table.Run(1));
    EXPECT_EQ(which, 11);
    EXPECT_TRUE(table.Remove(1));
    EXPECT_FALSE(table.Remove(1));
    EXPECT_FALSE(table.Run(1));
}

// A command that removes itself from its table while it runs.
TEST(Commands, ACommandMayChangeItsTableWhileItRuns)
{
    CCommandTable table;
    int runs = 0;
    // Removing the entry drops the function that is running, and adding another may shift the
    // table's storage, so Run must not rely on the entry once the call has begun.
    table.Add(5, CString(u"Once"), "", [&] {
        ++runs;
        table.Remove(5);
        table.Add(6, CString(u"Next"), "", [] {});
    });
    EXPECT_TRUE(table.Run(5));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(table.Has(5));
    EXPECT_TRUE(table.Has(6));
}
