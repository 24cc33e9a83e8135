#pragma once

// Where points, entities and contours lie with respect to a closed contour, box tests, and the
// entities two contours have in common. Contours are taken as closed chains; the tests read them
// and never change them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/geometry/contour/contourList.h"
#include "engine/geometry/contour/contourUtil.h"
#include "engine/geometry/primitives/geomOnEntity.h"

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
// once, and its box the first time a test needs it, instead of at every point or entity. A point
// visits only the entities whose band of y (widened beyond every tolerance of the tests) holds it,
// found through a table of bands, in the contour's order. The answers are those of
// contourPointInside, contourEntityCrosses and contourEntityInside in mode 0; the contour must not
// change while the test is in use.
class contourInsideTest {
public:
    explicit contourInsideTest(const contourList& contour);
    // Its sides point into its own copies of the contour's unbounded entities.
    contourInsideTest(const contourInsideTest&) = delete;
    contourInsideTest& operator=(const contourInsideTest&) = delete;
    int pointInside(const Dpoint2& point, int& code) const;
    int entityCrosses(const profileEntity& e) const;
    int entityInside(const profileEntity& e) const;
    // A box holding every point any of the sides' on-entity tests takes (so every point where a
    // side can be split, and the box of every piece of a side), widened beyond those tests; the
    // whole plane when a side's values are too large, not numbers or of no known kind.
    const geomBox& reach() const;

private:
    // Every test of a side the loops make is a comparison of reals, written so when the fuzz build
    // traced the kernel's comparisons of integers and truth values (each cost more than the test).
    struct side {
        // The entity, and the same as bounded: itself, or a copy with the unbounded byte cleared.
        const profileEntity* entity;
        const profileEntity* bounded;
        Dpoint2 start, end;
        // The start the vertex test compares: not a number for a side other than a line or an arc.
        Dpoint2 vertex;
        // A point can start the side, lie on it or have its ray counted by it only with y in
        // [ylo, yhi], and lie on it only with x in [xlo, xhi] too: the whole plane for a side whose
        // values are too large, not numbers or of no known kind.
        double xlo, ylo, xhi, yhi;
        // The ray passes over a line whose least y lies above the shifted ray, whose greatest y
        // lies below the ray or whose greatest x lies behind its start, and over an arc or circle
        // of radius not below 0 whose centre's y lies farther from the ray than the reach or
        // whose greatest x lies behind its start: each value that does not apply never passes.
        double low, high, right, centreY, reach, far;
        // How near its box's top or bottom a ray touches an arc: below 0 for another side.
        double touch;
        contourOnTest on;
        // An arc's circle, for the radius test its on-entity test takes first (arc is 1 for an
        // arc): a point off the circle is passed over without the call.
        double arc, radius;
        Dpoint2 centre;
        mutable geomBox box;
        mutable double boxed = 0.0;
        // A line's segment frame and an arc's range for the rays' crossings with it, made at the
        // first ray that reaches the side rather than at every one.
        mutable std::optional<geomSegmentFrame> frame;
        mutable std::optional<geomArcRange> range;
    };
    static const geomBox& sideBox(const side& d);
    // Whether the point test would find the point on the side, by the very test its loop makes:
    // the side is in the point's list of the table whenever that test can hold.
    bool onSide(const side& d, const Dpoint2& point) const;
    // The point on the side, by the side's band, box and on-entity test; bx and by are the point's
    // place in the band tests (not numbers for a point that visits every side).
    static bool holds(const side& d, double bx, double by, const Dpoint2& point);
    // pointInside's answer, without the code; the last side a point was found on, and the one
    // after it, are tried first.
    int insideOrOn(const Dpoint2& point) const;
    // The band of the table that holds y, for y in [bandFrom_, bandTo_].
    int bandOf(double y) const;
    std::vector<side> sides_;
    std::vector<profileEntity> copies_;
    // Where every ray ends, less one: the largest x of the lines and arcs.
    double xmax_ = -1e50;
    // The reach of all sides, taken at its first use.
    mutable geomBox reach_;
    mutable bool reached_ = false;
    // The first circle's place: the first circle decides alone. circle_ is 1 when there is one (a
    // real, for the reason the sides' tests are).
    std::size_t firstCircle_ = 0;
    double circle_ = 0.0;
    // The table of bands: the lists of sides (each in the sides' order) a point may meet, first
    // that of every side, then that of a point outside [bandFrom_, bandTo_], then one for each
    // band of y. List k runs from listed_[bounds_[k]] to listed_[bounds_[k + 1]], and its sides up
    // to the first circle to listed_[bounds_[lists + 1 + k]], where lists is bands_ + 2.
    double bandFrom_ = 0.0, bandTo_ = 0.0, bandScale_ = 0.0;
    int bands_ = 1;
    // At most this many bands, so the lists' bounds are held in the test itself: the booleans make
    // inside tests by the thousand, and a heap block each for the bounds cost more than the table.
    static constexpr std::size_t mostBands = 32;
    std::array<std::uint32_t, 2 * (mostBands + 2) + 1> bounds_{};
    std::vector<const side*> listed_;
    // The last end point an entity test tested, and its answer; the flags, as reals.
    mutable Dpoint2 lastEnd_;
    // The last side a point test found a point on: the points of a chain's pieces (its ends where
    // it was split, its middles where it lies along the contour) most often lie on the side the
    // one before lay on, or the next.
    mutable const side* lastOn_ = nullptr;
    static constexpr std::size_t fewSides = 16;
    mutable int lastEndInside_ = 0;
    mutable double remembered_ = 0.0;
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
