#include "engine/api/zorafit.h"
#include "tests/engine/support/parameterFixture.h"

using namespace engineTest;

namespace {

class CutParameterSetters : public setterTable {};

TEST_P(CutParameterSetters, StoreOrRefuseByRule) { runSetterCase(GetParam(), engine); }

INSTANTIATE_TEST_SUITE_P(
    Values, CutParameterSetters,
    ::testing::Values(
        setterCase{"proximity 0 changes nothing", [] { return NSetComnEdgeProximity(0.0); }, 1, 0,
                   [](P p, S) { return p.ComnEdgeProximity == 0.0 && p.IfComnEdgeProximity == 0; }},
        setterCase{"proximity stored and switched on", [] { return NSetComnEdgeProximity(2.5); }, 1, 0,
                   [](P p, S) { return p.ComnEdgeProximity == 2.5 && p.IfComnEdgeProximity == 1; }},
        setterCase{"negative proximity only switches on", [] { return NSetComnEdgeProximity(-3.0); }, 1, 0,
                   [](P p, S) { return p.ComnEdgeProximity == 0.0 && p.IfComnEdgeProximity == 1; }},
        setterCase{"lead-in removal 2 is off", [] { return NSetComnFlameRemoveLeadins(2); }, 1, 0,
                   [](P p, S) { return p.ComnFlameRemoveLeadins == 0; }},
        setterCase{"common length within tolerance", [] { return NSetMinComnEdgeLength(-0.00005); }, 1, 0,
                   [](P p, S) { return p.MinComnEdgeLength == -0.00005; }},
        setterCase{"common length too small", [] { return NSetMinComnEdgeLength(-0.001); }, 1, 1015,
                   [](P p, S) { return p.MinComnEdgeLength == 0.0; }},
        setterCase{"guillotine 2 refused", [] { return NSetGuillotineCut(2); }, 0, 1022,
                   [](P p, S) { return p.GuillotineCut == 0; }},
        setterCase{"guillotine 1", [] { return NSetGuillotineCut(1); }, 1, 0,
                   [](P p, S) { return p.GuillotineCut == 1; }},
        setterCase{"ratio negative refused", [] { return NSetGuillotineCutDistanceRatio(-1.0); }, 0, 1025,
                   [](P, S s) { return s.GuillotineCutDistanceRatio == 1.0; }},
        setterCase{"ratio 0 stored", [] { return NSetGuillotineCutDistanceRatio(0.0); }, 1, 0,
                   [](P, S s) { return s.GuillotineCutDistanceRatio == 0.0; }},
        setterCase{"physical distance negative", [] { return NSetGuillotineCutMinimumPhysicalDistance(-1.0); }, 0, 1023,
                   [](P, S s) { return s.GuillotineCutMinimumPhysicalDistance == 0.0; }},
        setterCase{"small part distance negative", [] { return NSetGuillotineCutSmallPartDistance(-1.0); }, 0, 1024,
                   [](P, S s) { return s.GuillotineCutSmallPartDistance == 0.0; }},
        setterCase{"small part distance", [] { return NSetGuillotineCutSmallPartDistance(0.5); }, 1, 0,
                   [](P, S s) { return s.GuillotineCutSmallPartDistance == 0.5; }},
        setterCase{"filler 1", [] { return NSetFillerWithMainQty(1); }, 1, 0,
                   [](P p, S) { return p.FillerWithMainQty == 1; }},
        setterCase{"fillers up to height 5 is off", [] { return NSetNestFillersUptoNestedHeight(5); }, 1, 0,
                   [](P p, S) { return p.NestFillersUptoNestedHeight == 0; }},
        setterCase{"fillers last sheet 1", [] { return NSetNestFillersUptoNestedHeightOnlyForLastSheet(1); }, 1, 0,
                   [](P p, S) { return p.NestFillersUptoNestedHeightOnlyForLastSheet == 1; }},
        setterCase{"along width as passed", [] { return NSetNestPartsAlongSheetWidth(4); }, 1, 0,
                   [](P p, S) { return p.NestPartsAlongSheetWidth == 4; }},
        setterCase{"flat end method only", [] { return NSetFlatEndParams(1, 100.0); }, 1, 1008,
                   [](P p, S) { return p.FlatEndMethod == 1 && p.FlatEndFraction == 10.0; }},
        setterCase{"flat end both", [] { return NSetFlatEndParams(0, 0.5); }, 1, 0,
                   [](P p, S) { return p.FlatEndMethod == 0 && p.FlatEndFraction == 0.5; }},
        setterCase{"cutter path 1", [] { return NSetParamsEnableCutterPathGeneration(1); }, 1, 0,
                   [](P p, S) { return p.ParamsEnableCutterPathGeneration == 1; }},
        setterCase{"blade width untested", [] { return NSetParamsSetBladeWidth(-2.0); }, 1, 0,
                   [](P p, S) { return p.ParamsSetBladeWidth == -2.0; }},
        setterCase{"largest diameter at the limit", [] { return NSetLargestCutterDiameter(0.001); }, 1, 0,
                   [](P p, S) { return p.LargestCutterDiameter == 0.0; }},
        setterCase{"dxf switch 5 ignored", [] { return NSetDXFOutputParams(5, "out"); }, 1, 0,
                   [](P p, S) { return p.DXFOutputParams == 0; }}));

TEST_F(CutParameterSetters, FlatEndReportsBothRefusals)
{
    EXPECT_EQ(NSetFlatEndParams(2, 0.001), 1);
    EXPECT_EQ(numbers(), (std::vector<int>{1007, 1008}));
}

TEST_F(CutParameterSetters, GuillotineDistancesSurviveCloseAndOpen)
{
    NSetGuillotineCutDistanceRatio(0.75);
    NEndSetParam();
    NCloseZorafit();
    ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, recordError), 1);
    engine.state = zorafit::nestStateOrder;
    double ratio = 0.0;
    EXPECT_EQ(NInqGuillotineCutDistanceRatio(&ratio), 1);
    EXPECT_EQ(ratio, 0.75);
}

TEST_F(CutParameterSetters, StopRequestOnlyAtTheNextPartPoint)
{
    EXPECT_EQ(NSetStopNesting(1), -1);
    engine.state = zorafit::nestStateOrder;
    EXPECT_EQ(NSetStopNesting(1), -1);
    EXPECT_EQ(params().StopNesting, 0);
    engine.order.progressState = 19;
    EXPECT_EQ(NSetStopNesting(1), 1);
    EXPECT_EQ(params().StopNesting, 1);
    EXPECT_EQ(numbers(), (std::vector<int>{1002, 1002}));
}

TEST_F(CutParameterSetters, QualityTypesOnlyJournal)
{
    std::string journal = journalAfter([] { EXPECT_EQ(NSetNoOfQualityTypes(3), 0); });
    EXPECT_EQ(journal, "\nState: 4\nNSetNoOfQualityTypes(3);");
    NCloseZorafit();
    EXPECT_EQ(NSetNoOfQualityTypes(3), 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(CutParameterSetters, InquiriesReadWhatWasSet)
{
    NSetComnEdgeProximity(0.3);
    NSetMinComnEdgeLength(0.2);
    NSetGuillotineCutMinimumPhysicalDistance(0.4);
    NSetGuillotineCutSmallPartDistance(0.6);
    NSetFlatEndParams(1, 12.5);
    NEndSetParam();
    engine.state = zorafit::nestStateOrder;
    double proximity = 0, length = 0, physical = 0, small = 0, fraction = 0;
    int method = 0;
    EXPECT_EQ(NInqComnEdgeProximity(&proximity), 1);
    EXPECT_EQ(NInqMinComnEdgeLength(&length), 1);
    EXPECT_EQ(NInqGuillotineCutMinimumPhysicalDistance(&physical), 1);
    EXPECT_EQ(NInqGuillotineCutSmallPartDistance(&small), 1);
    std::string journal = journalAfter([&] { EXPECT_EQ(NInqFlatEnd(&method, &fraction), 1); });
    EXPECT_EQ(journal, "\nState: 6\nNInqFlatEnd(1, 12.500000);");
    EXPECT_EQ(proximity, 0.3);
    EXPECT_EQ(length, 0.2);
    EXPECT_EQ(physical, 0.4);
    EXPECT_EQ(small, 0.6);
    EXPECT_EQ(method, 1);
    EXPECT_EQ(fraction, 12.5);
}

} // namespace
