#include "platform/ui/SnapWnd.h"

#include "tests/platform/ui/TestApplication.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>

namespace {

using tarnex::ui::SnapToArea;

// An area of 800 by 600 and a window of 200 by 100: 14 pixels from an edge snaps, 15 does not,
// the left edge wins over the right and the top over the bottom.
TEST(SnapToArea, PutsANearEdgeOntoTheAreasEdge)
{
    const QRect area(0, 0, 800, 600);
    const std::pair<QPoint, QPoint> cases[] = {
        {{14, 300}, {0, 300}},    {{15, 300}, {15, 300}},   {{-14, 300}, {0, 300}},
        {{586, 300}, {600, 300}}, {{585, 300}, {585, 300}}, {{300, 14}, {300, 0}},
        {{300, 486}, {300, 500}}, {{300, 485}, {300, 485}}, {{10, 495}, {0, 500}},
    };
    for (const auto& [from, to] : cases)
        EXPECT_EQ(SnapToArea(QRect(from, QSize(200, 100)), area).topLeft(), to) << from.x() << "," << from.y();
    // A window as wide as the area nearly: the left edge is taken first.
    EXPECT_EQ(SnapToArea(QRect(QPoint(10, 300), QSize(795, 100)), area).topLeft(), QPoint(0, 300));
}

TEST(CSnapWnd, SnapsWhenMovedInTheAreaAndHasNoMaximizeButtonUnlessAllowed)
{
    tarnex::ui::test::EnsureApplication();
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto* child = new tarnex::ui::CSnapWnd(false);
    child->setWidget(new QLabel(QStringLiteral("child")));
    area.addSubWindow(child);
    child->setGeometry(100, 100, 200, 100);
    child->show();
    child->move(14, 200);
    EXPECT_EQ(child->pos(), QPoint(0, 200));
    child->move(15, 200);
    EXPECT_EQ(child->pos(), QPoint(15, 200));
    EXPECT_FALSE(child->windowFlags() & Qt::WindowMaximizeButtonHint);

    tarnex::ui::CSnapWnd allowed(true);
    EXPECT_TRUE(allowed.windowFlags() & Qt::WindowMaximizeButtonHint);
}

} // namespace
