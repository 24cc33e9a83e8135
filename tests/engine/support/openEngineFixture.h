#pragma once

#include <cstdlib>

#include "engine/api/zorafit.h"
#include "tests/engine/support/engineTestFixture.h"

namespace engineTest {

// An engine opened on the test's folder with the journal on, closed after the test.
class openFixture : public fixture {
protected:
    void SetUp() override
    {
        setenv("ZORAFIT_MODE", "JOURNAL", 1);
        ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, recordError), NRESULT_DONE);
    }
    void TearDown() override { NCloseZorafit(); }
};

} // namespace engineTest
