#pragma once

// An open engine with every run callback installed and an order started.

#include "engine/profiles/parts/nestOrderLists.h"
#include "tests/engine/support/openEngineFixture.h"
#include "tests/engine/support/reportNumbers.h"

namespace engineTest {

inline int answerProgress(int, const char*) { return 1; }
inline int answerGeometry(const char*, nestErrorCB) { return 1; }
inline int answerSheet(int) { return 1; }
inline int answerOrder(int, int) { return 1; }

// Installs the callbacks the run needs; without the nested-order one when asked.
inline void installRunCallbacks(bool withOrderResult = true)
{
    NStartSettingCallBacks();
    NSetErrorHandlerCB(recordError);
    NSetProgressFunctionCB(answerProgress);
    NSetNewPartGeomHandleCB(answerGeometry);
    NSetNewSheetGeomHandleCB(answerGeometry);
    NSetNestedSheetResultCB(answerSheet);
    if (withOrderResult) NSetNestedOrderResultCB(answerOrder);
    NEndSettingCallBacks();
}

class orderFixture : public openFixture {
protected:
    void SetUp() override
    {
        openFixture::SetUp();
        installRunCallbacks();
        ASSERT_EQ(NStartNestOrder(), 1);
        errors().clear();
    }

    // A rectangular sheet with no local area, corner 1, along Y, no grain, no collar.
    static int addSheet(const char* name, int copies = 1, double length = 100.0, double width = 50.0)
    {
        return NAddSheetInfo(name, copies, 1, 1, length, width, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.0, 0, 0);
    }

    zorafit::nestSheetList& sheets() { return *zorafit::nestSheetListOf(engine); }
    zorafit::sheetRecord& sheet(int index) { return *sheets().at(index); }

    std::vector<int> numbers() const { return reportedNumbers(); }
};

} // namespace engineTest
