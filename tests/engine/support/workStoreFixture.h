#pragma once

// A preparation test: its work files stay in memory under "/w" and its errors are recorded.

#include "engine/profiles/cellmap/cmapWorkStore.h"
#include "engine/profiles/prep/cmapAnalysePart.h"
#include "tests/engine/support/engineTestFixture.h"

namespace engineTest {

class workStoreFixture : public fixture {
protected:
    workStoreFixture(double resolution, double partOffset)
    {
        engine.callbacks.error = recordError;
        zorafit::cmapSetWorkStore(&memory);
        params.prep.workFolder = "/w";
        params.prep.resolution = resolution;
        params.prep.partOffset = partOffset;
    }
    ~workStoreFixture() override { zorafit::cmapSetWorkStore(nullptr); }

    zorafit::cmapMemoryStore memory;
    zorafit::cmapAnalysisParams params;
};

} // namespace engineTest
