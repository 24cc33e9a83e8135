#pragma once

// The placement fixture whose worker places fit-type-3 parts by the grid fit, as the run's does.

#include "engine/placement/grid/placeGridFit.h"
#include "tests/engine/placement/place/placeTestSupport.h"

namespace placeTest {

class gridFitFixture : public fixture {
protected:
    gridFitFixture() { zorafit::gridFitInstall(worker); }
};

} // namespace placeTest
