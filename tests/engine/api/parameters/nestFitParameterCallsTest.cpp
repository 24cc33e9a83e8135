/*
 * Checks how the part-fitting setters store, normalise or refuse their values, and how the
 * matching inquiries read them back. The table makes one call per row and looks at its result, the
 * message number and the stored fields. The separate tests cover what a single call can't show:
 * values that outlast a later call, and the difference between being inside and outside the
 * parameter block. Each test starts with that block open, so a test that needs another state must
 * call NEndSetParam first.
 */
#include "engine/api/zorafit.h"
#include "tests/engine/support/parameterFixture.h"

using namespace engineTest;

namespace {

// The fixture serves both the table and the plain tests below. GetParam() has a value in the
// TEST_P body alone, so the TEST_F bodies make their calls directly.
class FitParameterSetters : public setterTable {};

TEST_P(FitParameterSetters, StoreOrRefuseByRule) { runSetterCase(GetParam(), engine); }

// A row holds its name, the call, the expected result, the expected message number (0 for none)
// and a predicate on the stored values. Result and message are separate: exact distance 3 returns
// 1 and still reports 1014, while best direction 3 returns 0 with 1029. A hole fill of 5 is
// dropped without a message, although its mode is stored.
INSTANTIATE_TEST_SUITE_P(
    Values, FitParameterSetters,
    ::testing::Values(setterCase{"accurate nesting any nonzero", [] { return NSetAccuNest(7); }, 1, 0,
                                 [](P p, S) { return p.AccuNest == 1; }},
                      setterCase{"exact distance 2 sets both", [] { return NSetExactDistance(2); }, 1, 0,
                                 [](P p, S) { return p.ExactDistance == 1 && p.ExactDistance2 == 1; }},
                      setterCase{"exact distance 3 refused", [] { return NSetExactDistance(3); }, 1, 1014,
                                 [](P p, S) { return p.ExactDistance == 0 && p.ExactDistance2 == 0; }},
                      setterCase{"part in part keeps a bad hole fill", [] { return NSetFitPartInPart(1, 5); }, 1, 0,
                                 [](P p, S) { return p.FitPartInPart == 1 && p.PrefHoleFill == 0; }},
                      setterCase{"part in part mode 0 clears both", [] { return NSetFitPartInPart(0, 1); }, 1, 0,
                                 [](P p, S) { return p.FitPartInPart == 0 && p.PrefHoleFill == 0; }},
                      setterCase{"part in part mode 1 takes the hole fill", [] { return NSetFitPartInPart(1, 1); }, 1,
                                 0, [](P p, S) { return p.FitPartInPart == 1 && p.PrefHoleFill == 1; }},
                      setterCase{"part in part mode 3 refused", [] { return NSetFitPartInPart(3, 1); }, 1, 1011,
                                 [](P p, S) { return p.FitPartInPart == 1 && p.PrefHoleFill == 0; }},
                      setterCase{"grid method 2 ignored", [] { return NSetGridGenMethod(2); }, 1, 0,
                                 [](P p, S) { return p.SinglePartGridParams == 0; }},
                      setterCase{"single part grid 1", [] { return NSetSinglePartGridParams(1); }, 1, 0,
                                 [](P p, S) { return p.SinglePartGridParams == 1; }},
                      setterCase{"circle grid -1 staggered", [] { return NSetCircleGridType(-1); }, 1, 0,
                                 [](P p, S) { return p.CircleGridType == 1; }},
                      setterCase{"circle grid 0 square", [] { return NSetCircleGridType(0); }, 1, 0,
                                 [](P p, S) { return p.CircleGridType == 0; }},
                      setterCase{"island fill nonzero", [] { return NSetIfPrefIsleFill(3); }, 1, 0,
                                 [](P p, S) { return p.IfPrefIsleFill == 1; }},
                      setterCase{"best direction 2", [] { return NSetApplyBestNestingDirection(2); }, 1, 0,
                                 [](P, S s) {
                                     // One argument is split over two fields: direction 2 turns
                                     // the switch on and selects variant 1.
                                     return s.ApplyBestNestingDirection == 1 && s.BestNestingDirectionVariant == 1;
                                 }},
                      setterCase{"best direction 3 refused", [] { return NSetApplyBestNestingDirection(3); }, 0, 1029,
                                 [](P, S s) { return s.ApplyBestNestingDirection == 0; }},
                      setterCase{"pre-check 2 lets it run", [] { return NSetDisablePartOrientationPreCheck(2); }, 1, 0,
                                 [](P p, S) { return p.DisablePartOrientationPreCheck == 0; }},
                      setterCase{"fit max 2 refused", [] { return NSetFitMaxOnLast(2); }, 1, 1010,
                                 [](P p, S) { return p.FitMaxOnLast == 0; }}));

// Value 2 sets both flags and 0 clears both, but 1 leaves the second flag as it was. The result of
// 1 therefore depends on the call before it.
TEST_F(FitParameterSetters, ExactDistanceOneKeepsTheSecondFlag)
{
    NSetExactDistance(2);
    NSetExactDistance(1);
    EXPECT_EQ(params().ExactDistance2, 1);
    NSetExactDistance(0);
    EXPECT_EQ(params().ExactDistance, 0);
    EXPECT_EQ(params().ExactDistance2, 0);
}

TEST_F(FitParameterSetters, PartInPartModeTwoKeepsHoleFillAndReadsBackAsOne)
{
    // Hole fill is set to 1 first, so that the 0 passed with mode 2 would show if it were stored.
    NSetFitPartInPart(1, 1);
    NSetFitPartInPart(2, 0);
    EXPECT_EQ(params().PrefHoleFill, 1);
    NEndSetParam();
    // The state is set by hand because the inquiries answer in an order, and ending the block
    // doesn't lead there.
    engine.state = zorafit::nestStateOrder;
    int mode = 0;
    // Starting at 5 shows that the inquiries really write the 0 expected below.
    int accurate = 5;
    int leather = 5;
    EXPECT_EQ(NInqFitPartInPart(&mode), 1);
    // Mode 2 was set last, yet the inquiry answers 1, so a caller can't tell the two modes apart
    // by reading back.
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(NInqIfAccuNest(&accurate), 1);
    EXPECT_EQ(accurate, 0);
    // Unlike the inquiries that log their answer, this one leaves the journal empty even when it
    // succeeds.
    std::string journal = journalAfter([&] { NInqIfLeatherNest(&leather); });
    EXPECT_EQ(leather, 0);
    EXPECT_EQ(journal, "");
}

TEST_F(FitParameterSetters, BestDirectionOutsideTheBlockIsAStateError)
{
    NEndSetParam();
    // The state is tested before the value: inside the block 3 gives 0 and message 1029, here it
    // gives -1 and 1002 alone.
    EXPECT_EQ(NSetApplyBestNestingDirection(3), -1);
    EXPECT_EQ(numbers(), std::vector<int>{1002});
}

TEST_F(FitParameterSetters, InquiryInTheParameterBlockWritesNoLine)
{
    // The 9 must survive, since an inquiry refused for its state leaves the caller's variable
    // untouched.
    int on = 9;
    std::string journal = journalAfter([&] { EXPECT_EQ(NInqIfAccuNest(&on), -1); });
    EXPECT_EQ(journal.find("NInqIfAccuNest"), std::string::npos);
    EXPECT_EQ(on, 9);
    EXPECT_EQ(numbers(), std::vector<int>{16});
}

} // namespace
