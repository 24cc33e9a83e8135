/*
 * Checks a tab host that keeps one page current and lets the user leave it once its field passes
 * its check. The test page has one number field and counts how often it is activated and applied;
 * messages of failed checks go to a recorder, so the tests can compare them. Changing page by
 * call, tab click or Ctrl+Tab checks the page being left, and Apply checks too, while taking a
 * page out does not. The last test reaches the host through a property sheet.
 */
#include "platform/ui/DialogBase.h"

#include "tests/platform/ui/TestApplication.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <vector>

using namespace tarnex::ui;
using tarnex::ui::test::EnsureApplication;

namespace {

constexpr int kValue = 1200;

// A page with one value from 0 to 10; it records when it becomes current and when it is applied.
class CValuePage : public CPropertyPageBase {
public:
    float value;
    int activated = 0;
    int applied = 0;
    CValuePage(const char* caption, float start, tarnex::test::CMessageRecorder& messages)
        : CPropertyPageBase(100, QString::fromLatin1(caption)), value(start)
    {
        SetInteraction(&messages);
        auto* form = new QFormLayout(this);
        form->addRow("Value", AddControl(kValue, new QLineEdit(this)));
    }
    void DoDataExchange(CDataExchange& dx) override
    {
        DDX_TextFloatFmt(dx, kValue, value, 1);
        // Has to follow the transfer, since it tests value as just read: 9.5 passes and 11 is
        // refused. The last argument gives the decimals of the bounds in the message, as in 0.0
        // and 10.0.
        DDV_MinMaxFlt(dx, value, 0, 10, 1);
    }
    void OnSetActive() override
    {
        ++activated;
        CPropertyPageBase::OnSetActive();
    }
    void OnApply() override { ++applied; }
    QLineEdit* Edit() { return ControlAs<QLineEdit>(kValue); }
};

std::vector<std::string> Titles(const CPropertyPageHost& host)
{
    std::vector<std::string> titles;
    for (int i = 0; i < host.PageCount(); ++i)
        titles.push_back(host.PageTitle(i).toStdString());
    return titles;
}

// A frame that holds pages, as a document window does.
struct CFrame {
    QWidget window;
    // Owned by window through Qt's parent link; window has to be declared first, as its address is
    // used here.
    CPropertyPageHost* host = new CPropertyPageHost(&window);
    tarnex::test::CMessageRecorder messages;
    CFrame()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(host);
    }
    CValuePage* Add(const char* caption, float start = 1)
    {
        auto* page = new CValuePage(caption, start, messages);
        host->AddPage(page);
        return page;
    }
};

} // namespace

TEST(CPropertyPageHost, PagesGoInAtTheirPlaceAndTheCurrentOneStays)
{
    EnsureApplication();
    CFrame frame;
    CValuePage* a = frame.Add("A");
    CValuePage* c = frame.Add("C");
    EXPECT_EQ(frame.host->ActivePage(), a);
    EXPECT_EQ(a->activated, 1);
    EXPECT_EQ(a->Edit()->text(), "1.0");

    auto* b = new CValuePage("B", 2, frame.messages);
    // A has index 0 here. B goes in behind it and First before it, so A moves to index 1 and stays
    // current without a second activation.
    frame.host->InsertPage(1, b);
    auto* first = new CValuePage("First", 3, frame.messages);
    frame.host->InsertPage(0, first);
    EXPECT_EQ(Titles(*frame.host), (std::vector<std::string>{"First", "A", "B", "C"}));
    EXPECT_EQ(frame.host->ActivePage(), a);
    EXPECT_EQ(frame.host->ActiveIndex(), 1);
    EXPECT_EQ(frame.window.findChild<QTabWidget*>()->currentWidget(), a);
    EXPECT_EQ(a->activated, 1);

    frame.host->SetPageTitle(2, QStringLiteral("Second"));
    EXPECT_EQ(Titles(*frame.host), (std::vector<std::string>{"First", "A", "Second", "C"}));
    frame.host->SetPageTitle(9, QStringLiteral("none"));

    // The current page taken out: the one after it becomes current, without a check of the
    // page that went (its text is out of range).
    a->Edit()->setText("99");
    std::vector<int> changes;
    // Set after the pages went in, so changes holds what the removal causes: B moves from index 2
    // to 1 and is reported once, as 1.
    frame.host->ActivePageChanged = [&](int index) { changes.push_back(index); };
    // The caller becomes the owner. The page must leave its Qt parent as well, or the parent would
    // delete it a second time.
    std::unique_ptr<CPropertyPageBase> removed = frame.host->RemovePage(1);
    EXPECT_EQ(removed.get(), a);
    EXPECT_EQ(removed->parent(), nullptr);
    EXPECT_EQ(frame.host->ActivePage(), b);
    EXPECT_EQ(b->activated, 1);
    EXPECT_EQ(b->Edit()->text(), "2.0");
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_TRUE(frame.messages.texts.empty());
    // The last one current and taken out: the one before it.
    ASSERT_TRUE(frame.host->SetActivePage(2));
    // The pages are First, Second and C, so index 2 is C. The returned owner is dropped, which
    // deletes the page: c must not be used from here on.
    frame.host->RemovePage(2);
    EXPECT_EQ(frame.host->ActivePage(), b);
    EXPECT_EQ(frame.host->RemovePage(7), nullptr);
    // A page that is not current goes without a change.
    frame.host->RemovePage(0);
    EXPECT_EQ(Titles(*frame.host), std::vector<std::string>{"Second"});
    EXPECT_EQ(frame.host->ActivePage(), b);
    (void)c;
}

TEST(CPropertyPageHost, APageThatFailsItsCheckCannotBeLeft)
{
    EnsureApplication();
    CFrame frame;
    CValuePage* a = frame.Add("A");
    CValuePage* b = frame.Add("B", 5);
    frame.window.show();
    a->Edit()->setText("11");
    EXPECT_FALSE(frame.host->SetActivePage(1));
    EXPECT_EQ(frame.host->ActivePage(), a);
    EXPECT_EQ(frame.messages.texts, std::vector<std::string>{"Enter a number between 0.0 and 10.0."});
    // The refused field gets the focus, so the user can correct it.
    EXPECT_EQ(frame.window.focusWidget(), a->Edit());

    // A click on the other tab is refused the same way, and the tab goes back.
    QTabBar* bar = frame.window.findChild<QTabWidget*>()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(frame.host->ActivePage(), a);
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_EQ(frame.messages.texts.size(), 2u);
    // Apply fails on the text 11 as well, and A's OnApply is not run.
    EXPECT_FALSE(frame.host->Apply());
    EXPECT_EQ(a->applied, 0);

    a->Edit()->setText("9.5");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(frame.host->ActivePage(), b);
    EXPECT_FLOAT_EQ(a->value, 9.5f);
    EXPECT_TRUE(frame.host->Apply());
    EXPECT_EQ(a->applied, 1);
    EXPECT_EQ(b->applied, 1);
}

TEST(CPropertyPageHost, CtrlTabMovesRoundThePages)
{
    EnsureApplication();
    CFrame frame;
    CValuePage* pages[] = {frame.Add("A"), frame.Add("B"), frame.Add("C")};
    frame.window.show();
    frame.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame.window));
    // Each step starts on the page the one before reached: forward from 0 to 1, 2 and round to 0,
    // then backward to 2, 1 and 0. Going back is tried as Backtab and as Tab with Shift, so both
    // forms of the key have to work.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_Tab, Qt::ControlModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier, 0},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
    };
    for (const Step& s : steps) {
        CValuePage* from = static_cast<CValuePage*>(frame.host->ActivePage());
        from->Edit()->setFocus();
        QTest::keyClick(from->Edit(), s.key, s.modifiers);
        EXPECT_EQ(frame.host->ActivePage(), pages[s.page]) << "to page " << s.page;
    }
    // A page that fails its check keeps the keys from moving on.
    pages[0]->Edit()->setText("-3");
    QTest::keyClick(pages[0]->Edit(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(frame.host->ActivePage(), pages[0]);
    // -3 is below 0 and gives the first message of this test: the earlier moves passed their
    // checks silently.
    EXPECT_EQ(frame.messages.texts.size(), 1u);
}

TEST(CPropertySheetBase, TheSheetsPagesAreItsHosts)
{
    EnsureApplication();
    tarnex::test::CMessageRecorder messages;
    CPropertySheetBase sheet(QStringLiteral("Sheet"));
    auto* a = new CValuePage("A", 1, messages);
    auto* b = new CValuePage("B", 2, messages);
    sheet.AddPage(a);
    // Goes to the host directly, yet the sheet agrees: A stays active while its index goes from 0
    // to 1.
    sheet.Host().InsertPage(0, b);
    EXPECT_EQ(sheet.ActivePage(), a);
    EXPECT_EQ(Titles(sheet.Host()), (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(sheet.SetActivePage(0));
    sheet.OkButton()->click();
    EXPECT_EQ(sheet.result(), kIdOk);
    // OK applies both pages, not just B, which is current.
    EXPECT_EQ(a->applied, 1);
    EXPECT_EQ(b->applied, 1);
}
