#pragma once

// Contour sets: the exact outline of one drawing (a part in one orientation, or the sheet) as flat
// entity arrays with a box on every level, so that the sliding and placement searches can reject
// far-away geometry by boxes before they compare entities. Boxes are computed once when a set is
// built or moved.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/geometry/primitives/geomVector2.h"
#include "engine/geometry/primitives/profileTransform.h"
#include "engine/geometry/travel/segTravelBox.h"

namespace zorafit {

using nestBox = geomBox;

struct contourEntity {
    profileEntity entity;
    intBox box;
};

struct contourProfile {
    std::int32_t type = 0;    // 0 hole, 1 boundary, 2 punch, 3 and 4 lead entities
    std::int32_t subType = 0; // the class the sliding filters compare
    nestBox box;
    std::vector<contourEntity> entities;
    std::int16_t profileId = 0;
    double halfGap = 0.0;
    std::int32_t aux = 0;

    int entityCount() const { return static_cast<int>(entities.size()); }
};

inline constexpr std::int32_t contourSetSheet = 1;
inline constexpr std::int32_t contourSetPart = 2;

// A set shares its profiles with sets made from it by appending, so releasing one never frees
// another's profiles.
struct contourSet {
    std::int32_t tag = 0;
    std::int32_t kind = 0; // 1 the sheet, 2 a part
    std::int32_t instanceId = 0;
    double angle = 0.0;
    nestBox box;
    double halfGap = 0.0;
    double aux = 0.0;
    std::vector<std::shared_ptr<contourProfile>> profiles;

    int profileCount() const { return static_cast<int>(profiles.size()); }
};

// A box as the sheet's rectangle is handed over and a set's extents are returned: min corner,
// then max corner, each x, y, z (z is carried, never used).
struct cornerBox {
    double xmin = 0.0, ymin = 0.0, zmin = 0.0;
    double xmax = 0.0, ymax = 0.0, zmax = 0.0;
};

// Grows b to cover a.
void nestBoxUnion(const nestBox& a, nestBox& b);
intBox intBoxFromExtents(const Dpoint2& minPoint, const Dpoint2& maxPoint);

// The entity copied with its whole-number box; returns its extents.
nestBox contourEntityFromEntity(const profileEntity& entity, contourEntity& out);
void contourProfileFromProfile(const nestPartProfile& profile, contourProfile& out);
// One profile per profile of the drawing, in order; tag, kind, angle, halfGap and aux are the
// caller's.
void contourSetFromDrawing(const nestDrawing& drawing, contourSet& out);
// A deep copy of every profile: tag, kind, box and aux of the set, type, subType and box of each
// profile, each entity with its box; not the angle, the half gaps nor the profiles' ids and aux.
void contourSetCopyAll(const contourSet& source, contourSet& target);
// The set's extents recomputed from its entities (not the stored boxes); z is left as it was.
// Profiles after the first without entities add nothing. 0 when the set has no entity.
int contourSetExtents(const contourSet& set, cornerBox& out);
// True when the signed area of the drawing's first profile exceeds 0.98 of its extents box's area.
bool profileIsNearlyRectangular(const nestDrawing& drawing);
// A deep copy without the lead profiles (types 3 and 4).
void contourSetCopy(const contourSet& source, contourSet& target);
// Appends source's profiles behind target's, shared.
void contourSetAppendProfiles(const contourSet& source, contourSet& target);
// target = source moved by to - from, boxes recomputed.
void contourSetTranslateCopy(const contourSet& source, const Dpoint2& from, const Dpoint2& to, contourSet& target);
// The set moved by (dx, dy) with every field of its own and of its profiles kept.
contourSet contourSetMoved(const contourSet& set, double dx, double dy);

// Mirrors about the horizontal line y = v (type 1) or the vertical line x = v (type 2); another
// type changes nothing. Each value w becomes 2v - w; an arc turns the other way.
double mirrorValueAbout(double w, double v, int type);
void intBoxMirror(intBox& box, double v, int type);
void nestBoxMirror(nestBox& box, double v, int type);
// As nestBoxMirror on x and y; both z become 0 for every type.
void cornerBoxMirror(cornerBox& box, double v, int type);
void contourProfileMirror(contourProfile& profile, double v, int type);
void contourSetMirror(contourSet& set, double v, int type);

} // namespace zorafit
