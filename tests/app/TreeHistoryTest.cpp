#include "app/TreeHistory.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using tarnex::app::CTreeHistory;

QString P(int n) { return QStringLiteral("/f/%1").arg(n); }

TEST(TreeHistory, TheBackListGrowsToOneBeyondItsLimitAndBackAndForwardTradeEntries)
{
    CTreeHistory history([](const QString&) { return true; });
    for (int i = 1; i <= 25; ++i)
        history.Selected(P(i - 1), P(i));
    // The oldest goes only once the list holds more than the limit: 21 entries, the newest last.
    ASSERT_EQ(history.BackList().size(), 21);
    EXPECT_EQ(history.BackList().front(), P(4));
    EXPECT_EQ(history.BackList().back(), P(24));

    QString at = P(25);
    {
        at = history.Back(at);
        CTreeHistory::Navigation own(history);
        history.Selected(P(25), at); // the tree selecting the item itself is not recorded
    }
    EXPECT_EQ(at, P(24));
    EXPECT_EQ(history.ForwardList(), QStringList{P(25)});
    EXPECT_EQ(history.BackList().size(), 20);
    // A hand selection after Back keeps the forward list.
    history.Selected(at, P(99));
    EXPECT_EQ(history.ForwardList(), QStringList{P(25)});
    EXPECT_EQ(history.Forward(P(99)), P(25));
    EXPECT_EQ(history.BackList().back(), P(99));

    history.SetLimit(3);
    EXPECT_EQ(history.BackList(), (QStringList{P(4), P(5), P(6)})); // the oldest three stay
    history.Clear();
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_TRUE(history.Back(P(1)).isEmpty());
}

TEST(TreeHistory, APathGoneFromDiskIsPassedOver)
{
    std::set<QString> gone{P(2)};
    CTreeHistory history([&](const QString& path) { return !gone.count(path); });
    history.Selected(P(1), P(2));
    history.Selected(P(2), P(3));
    EXPECT_EQ(history.Back(P(3)), P(1));
    EXPECT_EQ(history.ForwardList(), QStringList{P(3)});
    // Nothing left that exists: no step, and the current item goes nowhere.
    gone.insert(P(3));
    EXPECT_TRUE(history.Forward(P(1)).isEmpty());
    EXPECT_TRUE(history.BackList().isEmpty());
}

} // namespace
