#pragma once

// An open engine inside its parameter block, and a table form for setter cases: the call, its
// result, the warning it reports (0 for none) and what the store must hold afterwards.

#include <functional>
#include <ostream>
#include <string>

#include "engine/base/nestParameters.h"
#include "tests/engine/support/openEngineFixture.h"
#include "tests/engine/support/reportNumbers.h"

namespace engineTest {

class parameterFixture : public openFixture {
protected:
    void SetUp() override
    {
        openFixture::SetUp();
        ASSERT_EQ(NStartSetParams(), 1);
        errors().clear();
    }
    zorafit::nestParameters& params() { return engine.order.params; }
    zorafit::nestParameterSettings& settings() { return engine.order.settings; }

    std::vector<int> numbers() const { return reportedNumbers(); }
};

struct setterCase {
    std::string name;
    std::function<int()> call;
    int result;
    int message;
    std::function<bool(const zorafit::nestParameters&, const zorafit::nestParameterSettings&)> holds;
};

inline std::ostream& operator<<(std::ostream& out, const setterCase& c) { return out << c.name; }

// Runs one case on a fresh parameter block and checks result, report and store.
inline void runSetterCase(const setterCase& c, zorafit::nestEngine& engine)
{
    int result = c.call();
    EXPECT_EQ(result, c.result) << c.name;
    if (c.message == 0) {
        EXPECT_TRUE(reports().empty()) << c.name << ": reported " << reports().front().number;
    } else {
        ASSERT_EQ(reports().size(), 1u) << c.name;
        EXPECT_EQ(reports()[0].number, c.message) << c.name;
        EXPECT_EQ(reports()[0].severity, 2) << c.name;
        EXPECT_EQ(reports()[0].outputMode, 3) << c.name;
    }
    EXPECT_TRUE(c.holds(engine.order.params, engine.order.settings)) << c.name;
}

// A table of setter cases, one test per case; the fixture names the table.
class setterTable : public parameterFixture, public ::testing::WithParamInterface<setterCase> {};

using P = const zorafit::nestParameters&;
using S = const zorafit::nestParameterSettings&;

} // namespace engineTest
