#pragma once

// Profile assembly from loose primitives: lines, arcs and circles in any order and direction are
// joined end to end into profiles by a greedy walk, each loop is closed, every chain that cannot
// be closed is reported, and the closed profiles get one orientation.

#include <memory>

#include "engine/base/parray1.h"
#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

inline constexpr int dwgItemEntity = 1; // one entity
inline constexpr int dwgItemList = 2;   // an entity list: a chain or a pre-chained piece
inline constexpr int dwgChainClosed = 1;
inline constexpr int dwgChainOpen = 2;
// Orientations of the closed chains.
inline constexpr int dwgChainClockwise = 1;
inline constexpr int dwgChainCounterClockwise = 2;
inline constexpr int dwgChainAsBuilt = 3;

// A copy of an item shares its entity list, which joining a chain changes in place.
struct dwgChainItem {
    profileEntity entity;
    std::shared_ptr<profileEntityList> list;
    int closed = dwgChainOpen;
    int type = dwgItemEntity;
    int spare = 0;
};
using dwgChainItemList = parray1<dwgChainItem>;

struct dwgChainEnds {
    int used = 0;
    Dpoint2 start;
    Dpoint2 end;
};
using dwgChainEndsList = parray1<dwgChainEnds>;

// match 1: an end point meets the chain end; 2: the item continues the last entity.
struct dwgChainCandidate {
    int index = 0;
    int which = 0; // 0 the item's start meets the chain end, 1 its end does
    int match = 1;
};
using dwgChainCandidateList = parray1<dwgChainCandidate>;

using dwgChooseFn = int (*)(const dwgChainCandidateList& candidates, const dwgChainEndsList& ends, const Dpoint2& t,
                            double tolerance, dwgChainCandidate& chosen);

// orientation 1 clockwise, 2 counter-clockwise, 3 as built. Returns 1, or 0 in check-only mode
// at the first open chain.
int dwgChainPrimitives(const dwgChainItemList& items, std::unique_ptr<dwgChainItemList>& result, dwgChooseFn choose,
                       int useTolerance, int checkOnly, int orientation, double tolerance);
int dwgChainChooseNext(const dwgChainCandidateList& candidates, const dwgChainEndsList& ends, const Dpoint2& t,
                       double tolerance, dwgChainCandidate& chosen);
void dwgFreeChainList(std::unique_ptr<dwgChainItemList>& list);
void dwgMergeTouchingChains(std::unique_ptr<dwgChainItemList>& list);
void dwgEntityListToChainItems(const profileEntityList& entities, dwgChainItemList& items);

int dwgChainMatchEnd(const Dpoint2& p, const Dpoint2& start, const Dpoint2& end, double tol, int& which);
int geomEntityContinues(const profileEntity& last, const Dpoint2& t, const profileEntity& e, int& which);
int dwgChainContinues(const profileEntity& last, const Dpoint2& t, const dwgChainItem& item, int& which);
int dwgChainIsDuplicate(const profileEntity& last, const dwgChainItem& item, int which);
int dwgChainClosesOn(const Dpoint2& s, const dwgChainItem& item);
int dwgChainReverseItem(dwgChainItem& item);
void dwgChainSnapItem(dwgChainItem& item, const Dpoint2& p, int mode);
void dwgChainAppendItem(profileEntityList& list, const dwgChainItem& item, profileEntity& last);
void dwgChainAppendRecord(dwgChainItemList& list, const dwgChainItem& record);
void dwgChainEmitClosedItem(dwgChainItemList& result, const dwgChainItem& item);
void dwgEntityListAppendAll(profileEntityList& a, std::shared_ptr<profileEntityList> b);
int dwgChainFarEndFree(int index, const Dpoint2& nearEnd, const Dpoint2& farEnd, double tol,
                       const dwgChainEndsList& ends);

} // namespace zorafit
