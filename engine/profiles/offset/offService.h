#pragma once

// The offset service behind the engine's offset calls: one contour at a time is entered, closed,
// offset to one side and read back. Every back end returns 1 on success and 0 when it refuses;
// none reports a refusal itself. Profile start switches the drawing input to its offset-chain
// input, which the entity calls fill in the offset state; profile end closes the chain there.

#include <memory>

#include "engine/geometry/offset/offSegment.h"

namespace zorafit {

struct offSession {
    int closed = 1;
    int removeLoops = 1;
    offSide side = offSide::right;
    offCornerType cornerType = offCornerType::mitre;
    double distance = 0.0;
    int reversed = 1;
    std::unique_ptr<profileEntityList> entered;
    std::unique_ptr<offLinkList> results;
    int held = 0;
};
// The current engine's session, made on first use.
offSession& offCurrentSession();

int offStartSession();
int offProfileStart(int closed, double distance, int direction, int cornerType, int removeLoops);
int offProfileEnd();
int offOffsetSingleProfile();
int offResultCount(int& count);
int offResultProfileInfo(int i, int& entityCount, int& firstEntity, int& constantOne);
int offResultEntityAt(int i, int j, profileEntity& entity);
int offResultEntityType(int i, int j, int& kind);
int offResultLine(int i, int j, double& x1, double& y1, double& x2, double& y2);
int offResultArc(int i, int j, double& cx, double& cy, double& sx, double& sy, double& sweep);
int offResultCircle(int i, int j, double& cx, double& cy, double& r);
int offResultMeasures(double& area, double& perimeter, double& cx, double& cy);
int offEndSession();
int offInputWasReversed(int& flag);
void offFreeResults(std::unique_ptr<offLinkList>& list);

} // namespace zorafit
