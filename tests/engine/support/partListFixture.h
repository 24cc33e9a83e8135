#pragma once

// An open engine inside its part-list block, with helpers to add parts and read the list.

#include "engine/profiles/parts/nestOrderLists.h"
#include "tests/engine/support/openEngineFixture.h"
#include "tests/engine/support/reportNumbers.h"

namespace engineTest {

class partListFixture : public openFixture {
protected:
    void SetUp() override
    {
        openFixture::SetUp();
        ASSERT_EQ(NStartNewPartList(), 1);
        errors().clear();
    }

    // A plain part: quantities, no rectangle, step 90, no grain, priority 0, fit 2.
    static int add(const char* name, int minQty = 1, int maxQty = 1, int mirror = 0, int fitType = 2,
                   int commonTool = 0)
    {
        return NAddPartInfo(name, minQty, maxQty, 0, 0.0, 0.0, 90.0, 'N', 0, fitType, commonTool, mirror);
    }

    zorafit::nestPartList& list() { return *zorafit::nestPartListOf(engine); }
    zorafit::partToBeNested& part(int index) { return *list().at(index); }
    zorafit::partToBeNested& part(const char* name) { return *list().at(list().findNoCase(name)); }

    std::vector<int> numbers() const { return reportedNumbers(); }
};

} // namespace engineTest
