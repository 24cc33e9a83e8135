/*
 * Gives a test an open engine whose drawing calls land in a drawing the test can inspect. Setup
 * opens the engine, puts it in the order state and makes a new drawing the target; the test then
 * issues calls and reads back entities, areas and report numbers.
 */
#pragma once

// An open engine in the order state with an empty drawing as the target of the drawing input.

#include <cmath>
#include <memory>

#include "engine/profiles/drawing/dwgInput.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "tests/engine/support/openEngineFixture.h"

namespace engineTest {

class drawingFixture : public openFixture {
protected:
    void SetUp() override
    {
        openFixture::SetUp();
        engine.state = zorafit::nestStateOrder;
        drawing = zorafit::dwgNewDrawing();
        zorafit::dwgSetTargetDrawing(drawing.get());
        // Drops reports made during opening, so that tests see only their own.
        errors().clear();
    }
    void TearDown() override
    {
        // The target is a raw pointer to a drawing this fixture owns, so it is cleared before the
        // drawing is destroyed.
        zorafit::dwgSetTargetDrawing(nullptr);
        openFixture::TearDown();
    }

    const zorafit::nestPartProfile& profileAt(int i) const { return *drawing->at(i); }
    const zorafit::profileEntity& entityAt(int i, int j) const { return *drawing->at(i)->entities->at(j); }
    double areaOf(int i) const { return zorafit::geomProfileArea(*drawing->at(i)->entities, 0); }

    bool reported(int number) const
    {
        for (const report& r : reports())
            if (r.number == number) return true;
        return false;
    }

    // A closed square profile through the calls, counter-clockwise or clockwise.
    static void square(double x, double y, double side, bool clockwise = false)
    {
        // The first corner is repeated as the fifth, so clockwise can run from index 4 down to 0
        // and both directions start at (x, y).
        const double c[5][2] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
        for (int i = 0; i < 4; ++i) {
            int a = clockwise ? 4 - i : i;
            int b = clockwise ? 3 - i : i + 1;
            NDwgAddLine(c[a][0], c[a][1], c[b][0], c[b][1]);
        }
    }

    std::unique_ptr<zorafit::nestDrawing> drawing;
};

} // namespace engineTest
