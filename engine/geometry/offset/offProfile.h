#pragma once

// The offset of one profile: the raw chain started at its lowest point, loops removed when asked,
// and every kept piece assembled into a result profile, round corners turned into the requested
// mitres or chamfers.

#include "engine/geometry/offset/offSegment.h"

namespace zorafit {

// Flags of one offset session, kept per engine. Every session starts from the defaults and gives
// them back when it ends, so that one caller's offset never changes the next one's.
struct offFlags {
    int mitreRounding = 1;     // round a mitre made by the assembly, and test it against earlier results
    int primsMayIntersect = 0; // the drawing may touch itself at entity end points
};
const offFlags& offCurrentFlags();

// Sets the flags for its lifetime and restores the previous ones.
class offFlagsScope {
public:
    explicit offFlagsScope(const offFlags& flags);
    ~offFlagsScope();
    offFlagsScope(const offFlagsScope&) = delete;
    offFlagsScope& operator=(const offFlagsScope&) = delete;

private:
    offFlags previous_;
};

void offMitreRoundingOn();
void offMitreRoundingOff();

// Always 1; results receives a new list, empty when the profile cannot be offset.
int offOffsetProfile(const profileEntityList& source, double d, offSide side, int closed, int removeLoops,
                     offCornerType cornerType, std::unique_ptr<offLinkList>& results);

void offStartAtLowestPoint(offSegmentList& chain);
void offChainExtents(offSegmentList& chain, Dpoint2& minCorner, Dpoint2& maxCorner, int& lowest);
int offSplitArcAtBottom(const profileEntity& arc, profileEntity pieces[3]);
void offMergeHeadArcs(offSegmentList& chain);
int offAssemblePiece(offLinkRecord& record, offLinkList& results, int closed, offSide side, offCornerType cornerType);
int offEntityOverlapsList(const profileEntityList& list, const profileEntity& entity);

} // namespace zorafit
