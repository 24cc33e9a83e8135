#pragma once

// Where points, entities and contours lie with respect to a closed contour, box tests, and the
// entities two contours have in common. Contours are taken as closed chains; the tests read them
// and never change them.

#include <vector>

#include "engine/geometry/contour/contourList.h"

namespace zorafit {

int contourEntityBoxesMeet(const profileEntity& a, const profileEntity& b);
int contourBoxesMeet(const contourList& a, const contourList& b);
int contourBoxMeetsEntity(const contourList& a, const profileEntity& b);

// How contourPointInside found its answer.
inline constexpr int contourInsideByRay = 0;    // the ray's crossings decided (or a circle said outside)
inline constexpr int contourInsideVertex = 1;   // the point starts an entity
inline constexpr int contourInsideOnEntity = 2; // the point lies on an entity
inline constexpr int contourInsideCircle = 3;   // strictly inside the contour's first circle

// Non-zero when the point lies inside the contour or on it.
int contourPointInside(const Dpoint2& point, const contourList& contour, int& code);

// A contour made ready for many tests against it: each entity's ends and bounded copy are taken
// once, and its box the first time a test needs it, instead of at every point or entity. The
// answers are those of contourPointInside, contourEntityCrosses and contourEntityInside in mode 0;
// the contour must not change while the test is in use.
class contourInsideTest {
public:
    explicit contourInsideTest(const contourList& contour);
    int pointInside(const Dpoint2& point, int& code) const;
    int entityCrosses(const profileEntity& e) const;
    int entityInside(const profileEntity& e) const;

private:
    struct side {
        const profileEntity* entity;
        profileEntity bounded;
        Dpoint2 start, end;
        mutable geomBox box;
        mutable bool boxed = false;
    };
    static const geomBox& sideBox(const side& d);
    std::vector<side> sides_;
    // The crossings one point's ray has counted, kept between tests so that each test does not
    // make a list of its own.
    mutable std::vector<Dpoint2> counted_;
};

// 1 when the entity meets the contour away from its own end points (a circle anywhere).
int contourEntityCrosses(const profileEntity& e, const contourList& contour);
// 1 when the entity's ends and middle (a circle's centre) lie inside or on the contour; mode 1
// also refuses an entity that crosses it.
int contourEntityInside(const profileEntity& e, const contourList& contour, int mode);
int contourInsideContour(const contourList& a, const contourList& b, int mode);
// Removes from A every entity equal to one of B; the matching entities of B are appended to
// matches. 1 when something was removed.
int contourRemoveCoincident(contourList& a, const contourList& b, std::vector<const profileEntity*>& matches,
                            int& count);
// Removes from A every entity that shares a stretch with one of B; the positions of those B
// entities are appended to positions. 1 when something was removed.
int contourRemoveOverlapping(contourList& a, const contourList& b, std::vector<int>& positions, int& count);

} // namespace zorafit
