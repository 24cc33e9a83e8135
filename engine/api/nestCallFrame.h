#pragma once

// The call frame every entry point runs in: the body writes its journal lines, tests the state
// and does the work; the frame catches every error record raised beneath it, reports it and
// returns the entry point's failure value. A close asked for while calls are running waits until
// the outermost one has returned, so that nothing is released under a caller still using it.

#include <new>

#include "engine/base/nestEngine.h"
#include "engine/base/nestError.h"
#include "engine/base/nestMessageCatalogue.h"

namespace zorafit {

class nestFrameGuard {
public:
    explicit nestFrameGuard(nestEngine& engine);
    ~nestFrameGuard();
    nestFrameGuard(const nestFrameGuard&) = delete;
    nestFrameGuard& operator=(const nestFrameGuard&) = delete;

private:
    nestEngine& engine_;
};

template <class Body> int nestCallFrame(int failureValue, Body&& body)
{
    nestEngine& engine = nestCurrentEngine();
    nestFrameGuard guard(engine);
    try {
        return body(engine);
    } catch (const nestErrorRecord& record) {
        nestErrorReport(record);
    } catch (const std::bad_alloc&) {
        // The catalogue text needs no allocation, which may be what just failed.
        nestDispatchError(nestMsgNoMemory, nestSeverity::fatal, nestOutput::shown,
                          nestMessageFormat(nestMsgNoMemory).text.data());
    }
    return failureValue;
}

// Closes the engine and the error file: at once when no call is running, else when the
// outermost call returns.
void nestRequestClose(nestEngine& engine);

// The rule of the block start calls: accepted in state 2 and in the service states, refused in
// state 1 and in states 3 to 6.
bool nestStateAcceptsBlockStart(short state);

} // namespace zorafit
