#pragma once

// The pair distance module's records: two part outlines prepared for measuring (each entity and
// each profile with its box computed once), the contact records of the measures and the module's
// running values, which live in the engine context.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry/primitives/geomVector2.h"
#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

// Start value of every best gap: larger than any sheet, so no contact was found while it stands.
inline constexpr double segNoContact = 10000000.0;
// Start value of the shortest distance.
inline constexpr double segDistanceStart = 1000000.0;
// Slack of the outline-box test of the relation.
inline constexpr double segBoxSlack = 1e-5;

// Measure kinds.
inline constexpr int segMeasureGapX = 1;
inline constexpr int segMeasureGapY = 2;
inline constexpr int segMeasureDistance = 3;

// Relation codes.
inline constexpr int segRelationFirstInHole = 1;
inline constexpr int segRelationSecondInHole = 2;
inline constexpr int segRelationMeet = 3; // the plain relation only
inline constexpr int segRelationApart = 4;
inline constexpr int segRelationOverlap = 5;
inline constexpr int segRelationTouch = 6;

// Two points: (x1, y1) on the first entity or outline, (x2, y2) on the second.
struct segContact {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

struct segEntity {
    profileEntity entity;
    geomBox box;
};
using segEntityList = parray1<segEntity>;

inline constexpr int segEntityPage = 50;
inline constexpr int segEntityCapacity = 40000;
// Most outlines have one to a few profiles: a page of eight is made (every slot built) for each
// outline prepared, where a page of a hundred cost more than the profiles themselves.
inline constexpr int segProfilePage = 8;
inline constexpr int segProfileCapacity = 15000;

struct segProfile {
    geomBox box;
    std::unique_ptr<segEntityList> entities;
    std::int16_t type = profileHole;

    int count() const { return entities ? entities->count : 0; }
    const segEntity& operator[](int i) const { return *entities->at(i); }
    bool boundary() const { return type == profileBoundary; }
};
using segProfileList = parray1<segProfile>;

// Calls f(index, entity) for the list's entities in order while f returns true, a page at a time:
// the slots of a page lie side by side, so each entity is the one before it moved on, not looked
// up by its place (the checks of a lookup are most of a box test's cost). False when f stopped.
template <class F> bool segEachEntity(const segEntityList& list, F f)
{
    const int n = list.count, page = list.pageSize();
    for (int i = 0; i < n;) {
        const segEntity* run = list.at(i);
        for (const int end = n - i < page - i % page ? n : i + page - i % page; i < end; ++i, ++run)
            if (!f(i, *run)) return false;
    }
    return true;
}

// The profiles of one outline as the tests walk them: the prepared outline's own, or single
// profiles made on the fly (the overlap test of two profiles).
struct segProfileView {
    const segProfile* const* items = nullptr;
    int count = 0;

    const segProfile& operator[](int i) const { return *items[i]; }
};

struct segOutline {
    geomBox box;
    std::unique_ptr<segProfileList> profiles;
    std::vector<const segProfile*> order; // the profiles in list order, for the views

    segProfileView view() const { return {order.data(), static_cast<int>(order.size())}; }
};

// The first outline is the first part named (or the first drawing given); the tests and measures
// are asymmetric in this order.
struct segPair {
    segOutline first;
    segOutline second;
};

// The module's running values, one record per engine.
struct segPairState {
    segContact current;     // the entity pair being measured
    segContact profileBest; // the best of one profile pair
    segContact pairBest;    // the x or y measure of the outline pair
};
segPairState& segPairGlobals();

void segPairLastGapPoints(double& x1, double& y1, double& x2, double& y2);
// The points of the last shortest-distance or depth measure.
void segPairLastDistancePoints(double& x1, double& y1, double& x2, double& y2);
void segContactCurrentClear();
void segContactProfileBestClear();
void segContactKeepProfileBest();
void segContactKeepPairBest();
void segDistancePointsSet(double x1, double y1, double x2, double y2);
// Every contact record and the distance points back to zeros, the running minimum to its start:
// what a named measure does first, so that no measure reads an earlier one's points.
void segPairClearAll();

// The drawing copied into the outline, each entity and profile with its box; 1. A profile or
// entity past the capacities is refused through the list's error callback (message 2).
int segOutlinePrepare(const nestDrawing& drawing, segOutline& outline);
// A prepared entity: the entity and its box.
segEntity segEntityPrepared(const profileEntity& e);
geomBox segEntityBox(const profileEntity& e);
std::unique_ptr<segEntityList> segNewEntityList();

} // namespace zorafit
