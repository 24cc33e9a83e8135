#pragma once

// Outlines for the pair module's tests: squares and discs as prepared profiles and pairs.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/nestEngine.h"
#include "engine/geometry/pair/segPairRecords.h"
#include "engine/geometry/primitives/dwgDrawing.h"
#include "tests/engine/support/entityBuilders.h"

namespace pairTest {

using zorafit::profileEntity;

// The four sides of a square, counter-clockwise from (x, y), or clockwise.
inline std::vector<profileEntity> square(double x, double y, double side, bool clockwise = false)
{
    const double c[5][2] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
    std::vector<profileEntity> out;
    for (int i = 0; i < 4; ++i) {
        int a = clockwise ? 4 - i : i;
        int b = clockwise ? 3 - i : i + 1;
        out.push_back(engineTest::line(c[a][0], c[a][1], c[b][0], c[b][1]));
    }
    return out;
}

inline zorafit::segProfile prepared(const std::vector<profileEntity>& entities,
                                    std::int16_t type = zorafit::profileBoundary)
{
    zorafit::segProfile p;
    p.type = type;
    p.entities = zorafit::segNewEntityList();
    for (const profileEntity& e : entities) p.entities->append(zorafit::segEntityPrepared(e));
    bool firstBox = true;
    for (int i = 0; i < p.entities->count; ++i) {
        const zorafit::geomBox& b = p.entities->at(i)->box;
        if (firstBox) {
            p.box = b;
            firstBox = false;
            continue;
        }
        p.box.xmin = std::min(p.box.xmin, b.xmin);
        p.box.ymin = std::min(p.box.ymin, b.ymin);
        p.box.xmax = std::max(p.box.xmax, b.xmax);
        p.box.ymax = std::max(p.box.ymax, b.ymax);
    }
    return p;
}

// A drawing of profiles, each a kind and its entities.
using profileSpec = std::pair<std::int16_t, std::vector<profileEntity>>;

inline std::unique_ptr<zorafit::nestDrawing> drawing(std::initializer_list<profileSpec> profiles)
{
    auto d = zorafit::dwgNewDrawing();
    for (const profileSpec& spec : profiles) {
        auto list = zorafit::dwgNewEntityList(50, 40000);
        for (const profileEntity& e : spec.second) list->append(e);
        d->append(engineTest::profile(spec.first, std::move(list)));
    }
    return d;
}

inline profileSpec boundary(std::vector<profileEntity> e) { return {zorafit::profileBoundary, std::move(e)}; }
inline profileSpec hole(std::vector<profileEntity> e) { return {zorafit::profileHole, std::move(e)}; }

// A fresh engine made current, so that the module's running values start from zeros.
class pairFixture : public ::testing::Test {
protected:
    zorafit::nestEngine engine;
    zorafit::nestEngineScope scope{engine};

    zorafit::segContact& current() { return zorafit::segPairGlobals().current; }
};

} // namespace pairTest
