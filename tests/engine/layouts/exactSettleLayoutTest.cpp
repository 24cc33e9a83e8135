// Exact distance and accurate nesting on the smallest order found to overlap: three part types of
// the shirts strip instance (18 copies) on a strip 40 wide at cells of 0.4. A copy settled down on
// a slanted edge of a placed part, its end resting on it, then slid left into that part: the line
// kernel took the side the slide may leave by from where its other end lies along x, which holds
// for an upright fixed line only. With TARNEX_ENGINE_LAYOUTS set, the layouts are written for
// layoutCheck.py, which checks them with shapely from the outlines below.

#include "engine/api/zorafit.h"
#include "tests/engine/layouts/layoutRecord.h"
#include "tests/engine/support/runCallbacks.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using engineLayouts::partShape;

const std::map<std::string, partShape>& shirtParts()
{
    static const std::map<std::string, partShape> parts = {
        {"body", {{{0, 0}, {3, 0}, {3, -1}, {5, 0}, {8, 0}, {11, -1}, {12, 4}, {11, 8}, {7, 7}, {0, 7}}, {}, {0}, 6}},
        {"cuff", {{{0, 0}, {8, 0}, {7, 1}, {1, 1}}, {}, {0}, 1}},
        {"yoke", {{{0, 0}, {8, 0}, {8, 2}, {6, 2}, {4, 1}, {3, 1}, {2, 2}, {-1, 2}}, {}, {0}, 11}},
    };
    return parts;
}

std::vector<engineLayouts::layout>* layouts = nullptr;
std::vector<int>* messages = nullptr;

int onError(int number, int severity, int, const char*)
{
    if (severity >= 3) messages->push_back(number);
    return 1;
}

int onProgress(int, const char*) { return 1; }

int onPartGeometry(const char* name, nestErrorCB)
{
    const partShape& shape = shirtParts().at(name);
    NDwgGeomStart();
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    const auto& b = shape.boundary;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const auto& p = b[i];
        const auto& q = b[(i + 1) % b.size()];
        NDwgAddLine(p.first, p.second, q.first, q.second);
    }
    NDwgClosedProfEnd();
    NDwgProfsEnd();
    NDwgGeomEnd();
    return 1;
}

int onSheetGeometry(const char*, nestErrorCB) { return 0; }

int onNestedSheet(int copies)
{
    layouts->push_back(engineLayouts::readNestedSheet(copies));
    return 1;
}

int onNestedOrder(int, int) { return 0; }

struct modeCase {
    const char* name;
    int exactDistance;
    int accurate;
};

class ExactSettleLayouts : public ::testing::TestWithParam<modeCase> {
protected:
    tarnex::test::TempFolder temp{"tarnex-exact-settle"};
    std::vector<engineLayouts::layout> nested;
    std::vector<int> errors;
};

TEST_P(ExactSettleLayouts, EveryCopyPlacedOnce)
{
    const modeCase& mode = GetParam();
    layouts = &nested;
    messages = &errors;
    ASSERT_EQ(engineTest::openForRun(temp.path().c_str(), {onError, onProgress, onPartGeometry, onSheetGeometry,
                                                           onNestedSheet, onNestedOrder}),
              NRESULT_DONE);
    NStartSetParams();
    NSetResolution(0.4);
    NSetPartSeqMethod(1);
    if (mode.exactDistance) {
        EXPECT_EQ(NSetExactDistance(mode.exactDistance), 1);
    }
    if (mode.accurate) {
        EXPECT_EQ(NSetAccuNest(1), 1);
    }
    NEndSetParam();
    NStartNewPartList();
    for (const auto& [name, shape] : shirtParts()) {
        NDefineAngleList(static_cast<int>(shape.angles.size()), const_cast<double*>(shape.angles.data()));
        ASSERT_EQ(NAddPartInfo(name.c_str(), shape.quantity, shape.quantity, 0, 0.0, 0.0, 360.0, 'N', 0, 2, 0, 0), 1);
    }
    NEndNewPartList();
    ASSERT_EQ(NStartNestOrder(), 1);
    ASSERT_EQ(NAddSheetInfo("strip", 1, 1, 1, 100.0, 40.0, 0, 0, 0, 0, 0, 4, 'X', 'N', 0, 0.0, 0, 0), 1);
    EXPECT_EQ(NNestOrder(), 1);
    NCloseZorafit();
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested.front().placed.size(), 18u);
    engineLayouts::runLimits limits;
    limits.name = std::string("exact settle, ") + mode.name;
    engineLayouts::writeRun(limits, shirtParts(), nested);
}

INSTANTIATE_TEST_SUITE_P(Modes, ExactSettleLayouts,
                         ::testing::Values(modeCase{"plain", 0, 0}, modeCase{"exact1", 1, 0}, modeCase{"exact2", 2, 0},
                                           modeCase{"accurate", 0, 1}, modeCase{"exact1_accurate", 1, 1}),
                         [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
