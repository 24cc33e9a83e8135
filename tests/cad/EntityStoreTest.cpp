#include "cad/CadFile.h"
#include "common/curves/ArcBuild.h"
#include "common/curves/CurveBuild.h"
#include "common/curves/CurveMeasure.h"
#include "common/curves/CurvePool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <vector>

using namespace tarnex::curves;

namespace {

// Lines and arcs live in the entity, other kinds in their own record: each must read as built,
// after the record it was made in has gone, and every record must be given back with the drawing.
TEST(EntityStore, CurvesReadAsBuiltAndEveryRecordGoesBackWithTheDrawing)
{
    const int curvesBefore = CurvePoolLive(), linesBefore = LineSegPoolLive(), arcsBefore = BulgeArcPoolLive();
    {
        CCadFile d;
        CLayerItem* layer = d.FindOrAddLayer(CString(u"0"));
        d.AddEntity(layer)->SetLine(0, 0, 3, 4);
        d.AddEntity(layer)->SetCircle(2, 10, 10);
        d.AddEntity(layer)->SetArc(1, 0, 0, 0, 0, 1, 0);
        d.AddEntity(layer)->Geometry = CurveMakePointTangents({5, 6}, {1, 0}, {0, 1});
        d.AddEntity(layer);                           // no geometry
        EXPECT_EQ(CurvePoolLive(), curvesBefore + 1); // the point's own record only
        EXPECT_EQ(LineSegPoolLive(), linesBefore);
        EXPECT_EQ(BulgeArcPoolLive(), arcsBefore);

        std::vector<CEntityData*> e(d.Entities.begin(), d.Entities.end());
        ASSERT_EQ(e.size(), 5u);
        EXPECT_DOUBLE_EQ(CurveLength(e[0]->Geometry.get()), 5);
        EXPECT_NEAR(CurveLength(e[1]->Geometry.get()), 4 * std::numbers::pi, 1e-9);
        EXPECT_NEAR(CurveLength(e[2]->Geometry.get()), std::numbers::pi / 2, 1e-9);
        Point2 centre;
        ASSERT_TRUE(ArcCurveCenter(e[1]->Geometry.get(), &centre));
        EXPECT_DOUBLE_EQ(centre.x, 10);
        EXPECT_DOUBLE_EQ(e[1]->Geometry->box.xmax, 12);
        Point2 p;
        ASSERT_TRUE(CurveStartPoint(e[3]->Geometry.get(), &p));
        EXPECT_DOUBLE_EQ(p.y, 6);
        EXPECT_FALSE(e[4]->Geometry);

        // A curve replaced gives its old record back; so does an entity taken out.
        d.Entities.GetTail()->Geometry = CurveMakePointTangents({0, 0}, {1, 0}, {0, 1});
        EXPECT_EQ(CurvePoolLive(), curvesBefore + 2);
        d.Entities.RemoveTail();
        e[3]->Geometry = CurveMakeLine({0, 0}, {1, 0});
        EXPECT_EQ(CurvePoolLive(), curvesBefore);
        EXPECT_DOUBLE_EQ(CurveLength(e[3]->Geometry.get()), 1);
        d.Entities.GetTail()->Geometry = CurveMakePointTangents({0, 0}, {1, 0}, {0, 1});
    }
    EXPECT_EQ(CurvePoolLive(), curvesBefore);
}

// Entities keep their place while the list grows past its blocks and shrinks again, and the list
// hands them out in the order added.
TEST(EntityStore, EntitiesStayPutAsTheListGrowsAndShrinks)
{
    CCadFile d;
    CLayerItem* layer = d.FindOrAddLayer(CString(u"0"));
    std::vector<CEntityData*> made;
    for (int i = 0; i < 1000; ++i) {
        made.push_back(d.AddEntity(layer));
        made.back()->SetLine(i, 0, i, 1);
    }
    for (int i = 0; i < 300; ++i)
        d.Entities.RemoveTail();
    for (int i = 700; i < 1200; ++i) {
        CEntityData* e = d.AddEntity(layer);
        e->SetLine(i, 0, i, 1);
        if (i < 1000)
            made[size_t(i)] = e;
        else
            made.push_back(e);
    }
    ASSERT_EQ(d.Entities.GetCount(), 1200);
    size_t i = 0;
    for (const CEntityData* e : d.Entities) {
        ASSERT_EQ(e, made[i]);
        EXPECT_EQ(e->Geometry->box.xmin, double(i));
        ++i;
    }
    EXPECT_EQ(d.Entities.GetHead(), made.front());
    EXPECT_EQ(d.Entities.GetTail(), made.back());
    d.ClearLists();
    EXPECT_TRUE(d.Entities.IsEmpty());
    EXPECT_EQ(d.Entities.GetHead(), nullptr);
}

// Lines, arcs and circles built in place are the records the kernel's constructors make, field by
// field (a zero radius makes the kernel's degenerate circle).
TEST(EntityStore, CurvesBuiltInPlaceMatchTheKernelsOwn)
{
    auto same = [](const Curve& a, const Curve& b) {
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(std::memcmp(&a.box, &b.box, sizeof a.box), 0);
        EXPECT_EQ(a.start.t, b.start.t);
        EXPECT_EQ(a.start.piece, b.start.piece);
        EXPECT_EQ(a.end.t, b.end.t);
        EXPECT_EQ(a.end.piece, b.end.piece);
        if (const LineSeg* l = CurveLineData(&a)) {
            EXPECT_EQ(std::memcmp(l, CurveLineData(&b), sizeof *l), 0);
        }
        if (const BulgeArc* arc = CurveArcData(&a)) {
            const BulgeArc* other = CurveArcData(&b);
            const double mine[] = {arc->x0, arc->y0, arc->bulge, arc->x1, arc->y1};
            const double theirs[] = {other->x0, other->y0, other->bulge, other->x1, other->y1};
            EXPECT_EQ(std::memcmp(mine, theirs, sizeof mine), 0); // to the bit
            EXPECT_EQ(arc->degenerate, other->degenerate);
        }
    };
    const Point2 points[][3] = {{{0, 0}, {1, 1}, {2, 0}}, {{5, -3}, {4, -1}, {1, 0.5}}, {{-1e3, 7}, {0, 8}, {1e3, 7}}};
    for (const auto& p : points) {
        CEntityCurve line, arc, copy;
        same(*line.SetLine(p[0], p[2]), *CurveMakeLine(p[0], p[2]));
        BulgeArc data;
        BulgeArc3P(p[0], p[1], p[2], &data);
        same(*arc.SetArc(data), *CurveMakeArc3P(p[0], p[1], p[2]));
        copy.CopyFrom(*arc);
        same(*copy, *arc);
        EXPECT_NE(CurveArcData(copy.get()), CurveArcData(arc.get()));
        for (const double radius : {0.0, 1e-12, 0.75, 2e4}) {
            CEntityCurve circle;
            same(*circle.SetCircle(p[1], radius), *CurveMakeCircle(p[1], radius));
        }
    }
}

} // namespace
