#pragma once

// What the live run's calls share: the progress states at which each may be made, the state
// tests with their messages, and the records they read.

#include <initializer_list>

#include "engine/profiles/parts/partToBeNested.h"

#include "engine/api/nestCallFrame.h"
#include "engine/api/run/runLiveControl.h"
#include "engine/api/run/runOrderState.h"
#include "engine/api/run/runSheetServices.h"

namespace zorafit {

inline constexpr int liveStateSheetStart = 3;
inline constexpr int liveStateBest = 14;
inline constexpr int liveStateFound = 13;
inline constexpr int liveStateNoFit = 16;
inline constexpr int liveStateNotFound = 17;
inline constexpr int liveStateNextPart = 19;
inline constexpr int liveStateTrying = 20;

inline bool liveProgressIn(const nestEngine& e, std::initializer_list<int> states)
{
    for (int s : states)
        if (e.order.progressState == s) return true;
    return false;
}

// True when the engine runs an order and its progress state is one of states.
inline bool liveAt(const nestEngine& e, std::initializer_list<int> states)
{
    return e.state == nestStateOrder && liveProgressIn(e, states);
}

inline placeWorker& liveWorker(nestEngine& e) { return runOrderStateOf(e).worker; }

// The sheet copy being nested, or null.
inline sheetRecord* liveCurrentSheet()
{
    runCurrentSheet& current = runCurrentSheetState();
    return current.present ? &current.sheet : nullptr;
}

inline bool liveMultiTorch()
{
    const sheetRecord* sheet = liveCurrentSheet();
    return sheet && (sheet->multiTorch.on != 0 || sheet->torches > 1);
}

// A refusal of the live calls: reported as an error without unwinding, so that the call answers
// its own result.
template <class... Args> void liveRefuse(int number, nestSeverity severity, nestOutput output, const Args&... args)
{
    nestReportMessage(number, severity, output, args...);
}

// The angle of a user placement in the engine's sheet frame: brought into a turn, replaced by
// the part's allowed orientation nearest it (its own list, else its steps in whole degrees; of
// two as near the earlier), then turned as the run turns the sheet of the corner and direction.
double liveUserAngle(double angle, const partToBeNested* part, int corner, int direction);

} // namespace zorafit
