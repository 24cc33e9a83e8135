/*
 * Builds, copies, moves, mirrors and measures contour sets. Geometry enters through
 * contourEntityFromEntity, which stores an entity with its whole-number box and hands back the
 * exact extents; those exact extents are united into the profile boxes, and the profile boxes into
 * the set box. Moving a set runs the same path again, while mirroring reflects the stored boxes in
 * place. Profiles are held by shared pointers, so an in-place change shows in every set that
 * shares them, whereas the set's own box belongs to that set alone.
 */
#include "engine/geometry/travel/contourSet.h"

#include <algorithm>

#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/profileTransform.h"

namespace zorafit {

void nestBoxUnion(const nestBox& a, nestBox& b)
{
    b.xmin = std::min(b.xmin, a.xmin);
    b.ymin = std::min(b.ymin, a.ymin);
    b.xmax = std::max(b.xmax, a.xmax);
    b.ymax = std::max(b.ymax, a.ymax);
}

intBox intBoxFromExtents(const Dpoint2& minPoint, const Dpoint2& maxPoint)
{
    // Lows go down and highs go up, so that the whole-number box covers the extents: 2.3 to 7.6
    // becomes 2 to 8.
    return {floorTolerant(minPoint.x), floorTolerant(minPoint.y), ceilTolerant(maxPoint.x), ceilTolerant(maxPoint.y)};
}

nestBox contourEntityFromEntity(const profileEntity& entity, contourEntity& out)
{
    out.entity = entity;
    Dpoint2 lo;
    Dpoint2 hi;
    geomEntityExtents(entity, lo, hi);
    out.box = intBoxFromExtents(lo, hi);
    // The unrounded extents go back to the caller, so that profile and set boxes do not gather the
    // rounding of the entity boxes.
    return {lo.x, lo.y, hi.x, hi.y};
}

namespace {

// The profile's box from its entities: the first box, grown by every further one.
void profileBoxFromEntities(contourProfile& profile, const std::vector<nestBox>& boxes)
{
    // Starting from the first box keeps the values of a default box out of the union; that default
    // is used only for a profile without entities.
    profile.box = boxes.empty() ? nestBox{} : boxes.front();
    for (const nestBox& b : boxes) nestBoxUnion(b, profile.box);
}

// The first profile sets the box even when it has no entities, and later empty profiles are
// skipped. With no profiles at all, set.box keeps what it held.
void setBoxFromProfiles(contourSet& set)
{
    bool first = true;
    for (const auto& p : set.profiles) {
        if (!first && p->entities.empty()) continue;
        if (first) set.box = p->box;
        else nestBoxUnion(p->box, set.box);
        first = false;
    }
}

} // namespace

void contourProfileFromProfile(const nestPartProfile& profile, contourProfile& out)
{
    out.type = profile.kind;
    out.subType = 0;
    // The ordinal is narrowed to 16 bits. halfGap and aux are not written here, so a reused
    // profile keeps its old ones.
    out.profileId = static_cast<std::int16_t>(profile.ordinal);
    out.entities.clear();
    std::vector<nestBox> boxes;
    if (profile.entities) {
        out.entities.resize(static_cast<std::size_t>(profile.entities->count));
        boxes.reserve(out.entities.size());
        for (int i = 0; i < profile.entities->count; ++i)
            boxes.push_back(
                contourEntityFromEntity(*profile.entities->at(i), out.entities[static_cast<std::size_t>(i)]));
    }
    profileBoxFromEntities(out, boxes);
}

void contourSetFromDrawing(const nestDrawing& drawing, contourSet& out)
{
    out.profiles.clear();
    out.profiles.reserve(static_cast<std::size_t>(drawing.count));
    for (int i = 0; i < drawing.count; ++i) {
        auto profile = std::make_shared<contourProfile>();
        contourProfileFromProfile(*drawing.at(i), *profile);
        out.profiles.push_back(std::move(profile));
    }
    setBoxFromProfiles(out);
}

void contourSetCopy(const contourSet& source, contourSet& target)
{
    target.tag = source.tag;
    target.kind = source.kind;
    // The box is taken over as it stands, not recomputed, so it still spans the lead profiles that
    // the loop drops.
    target.box = source.box;
    target.aux = source.aux;
    target.profiles.clear();
    for (const auto& p : source.profiles) {
        if (p->type == profileLeads || p->type == profileAngleLeads) continue;
        target.profiles.push_back(std::make_shared<contourProfile>(*p));
    }
}

void contourSetAppendProfiles(const contourSet& source, contourSet& target)
{
    // Only the pointers are copied, and target's box is not grown; a caller that relies on the box
    // must unite it itself.
    target.profiles.insert(target.profiles.end(), source.profiles.begin(), source.profiles.end());
}

void contourSetTranslateCopy(const contourSet& source, const Dpoint2& from, const Dpoint2& to, contourSet& target)
{
    target.profiles.resize(source.profiles.size());
    std::vector<nestBox> boxes;
    for (std::size_t i = 0; i < source.profiles.size(); ++i) {
        const contourProfile& s = *source.profiles[i];
        // Target's own profile objects are reused and overwritten. One that is also source's is
        // replaced by a new object first, since writing into it would move the source.
        if (!target.profiles[i] || target.profiles[i] == source.profiles[i])
            target.profiles[i] = std::make_shared<contourProfile>();
        contourProfile& t = *target.profiles[i];
        t.type = s.type;
        t.subType = s.subType;
        t.halfGap = s.halfGap;
        t.entities.resize(s.entities.size());
        boxes.clear();
        for (std::size_t k = 0; k < s.entities.size(); ++k) {
            profileEntity e;
            // The translation adds its first point and subtracts its second, hence to before from:
            // from (0, 0) to (5, 0) takes x = 1 to 6. The boxes are then taken from the moved
            // entity, because rounding must follow the move: a high of 7.6 rounds to 8, but moved
            // by 0.5 it is 8.1 and needs 9.
            entityTranslate(s.entities[k].entity, to, from, e);
            boxes.push_back(contourEntityFromEntity(e, t.entities[k]));
        }
        profileBoxFromEntities(t, boxes);
    }
    target.aux = source.aux;
    setBoxFromProfiles(target);
}

contourSet contourSetMoved(const contourSet& set, double dx, double dy)
{
    contourSet out;
    contourSetTranslateCopy(set, {0.0, 0.0}, {dx, dy}, out);
    out.tag = set.tag;
    out.kind = set.kind;
    out.instanceId = set.instanceId;
    out.angle = set.angle;
    out.halfGap = set.halfGap;
    out.aux = set.aux;
    // The translation writes neither the profiles' ids nor their aux. Indices match because it
    // yields one profile per source profile, in order.
    for (std::size_t i = 0; i < set.profiles.size(); ++i) {
        out.profiles[i]->profileId = set.profiles[i]->profileId;
        out.profiles[i]->aux = set.profiles[i]->aux;
    }
    return out;
}

namespace {

bool knownMirror(int type) { return type == mirrorAboutHorizontal || type == mirrorAboutVertical; }

} // namespace

// With v = 10 the value 3 becomes 17, and a second mirroring brings it back to 3. An unknown type
// returns w as it is.
double mirrorValueAbout(double w, double v, int type) { return knownMirror(type) ? 2 * v - w : w; }

void intBoxMirror(intBox& box, double v, int type)
{
    if (type == mirrorAboutHorizontal) {
        // Mirroring swaps the ends, so the old low is saved before it is overwritten. The results
        // are rounded outwards again: 2 to 8 about 5.25 gives 2.5 to 8.5, stored as 2 to 9.
        const std::int32_t low = box.ymin;
        box.ymin = floorTolerant(2 * v - box.ymax);
        box.ymax = ceilTolerant(2 * v - low);
    } else if (type == mirrorAboutVertical) {
        const std::int32_t low = box.xmin;
        box.xmin = floorTolerant(2 * v - box.xmax);
        box.xmax = ceilTolerant(2 * v - low);
    }
}

void nestBoxMirror(nestBox& box, double v, int type)
{
    if (type == mirrorAboutHorizontal) {
        const double low = box.ymin;
        box.ymin = 2 * v - box.ymax;
        box.ymax = 2 * v - low;
    } else if (type == mirrorAboutVertical) {
        const double low = box.xmin;
        box.xmin = 2 * v - box.xmax;
        box.xmax = 2 * v - low;
    }
}

void contourProfileMirror(contourProfile& profile, double v, int type)
{
    // Leaving before the loop keeps entities and boxes in step for an unknown type.
    if (!knownMirror(type)) return;
    for (contourEntity& e : profile.entities) {
        entityMirror(e.entity, v, type);
        intBoxMirror(e.box, v, type);
    }
    nestBoxMirror(profile.box, v, type);
}

void contourSetMirror(contourSet& set, double v, int type)
{
    if (!knownMirror(type)) return;
    // Works on the profiles themselves: another set sharing them sees mirrored entities while its
    // own box stays unmirrored.
    for (const auto& p : set.profiles) contourProfileMirror(*p, v, type);
    nestBoxMirror(set.box, v, type);
}

void contourSetCopyAll(const contourSet& source, contourSet& target)
{
    // Resetting first gives the fields not copied below their defaults instead of target's old
    // values. Source and target must therefore be different sets.
    target = contourSet{};
    target.tag = source.tag;
    target.kind = source.kind;
    target.box = source.box;
    target.aux = source.aux;
    target.profiles.reserve(source.profiles.size());
    for (const auto& p : source.profiles) {
        auto copy = std::make_shared<contourProfile>();
        copy->type = p->type;
        copy->subType = p->subType;
        copy->box = p->box;
        copy->entities = p->entities;
        target.profiles.push_back(std::move(copy));
    }
}

int contourSetExtents(const contourSet& set, cornerBox& out)
{
    bool any = false;
    nestBox box;
    for (const auto& p : set.profiles)
        for (const contourEntity& e : p->entities) {
            // The scratch record is thrown away; only the exact extents returned with it are
            // wanted.
            contourEntity scratch;
            const nestBox b = contourEntityFromEntity(e.entity, scratch);
            if (any) nestBoxUnion(b, box);
            else box = b;
            any = true;
        }
    // Without any entity, out is left untouched.
    if (!any) return 0;
    out.xmin = box.xmin;
    out.ymin = box.ymin;
    out.xmax = box.xmax;
    out.ymax = box.ymax;
    return 1;
}

bool profileIsNearlyRectangular(const nestDrawing& drawing)
{
    const nestPartProfile* first = drawing.count > 0 ? drawing.at(0) : nullptr;
    if (!first || !first->entities) return false;
    geomBox box;
    if (!dwgDrawingExtents(drawing, box)) return false;
    const double boxArea = (box.xmax - box.xmin) * (box.ymax - box.ymin);
    // Written as a negation so that a NaN area is refused along with zero and negative ones.
    if (!(boxArea > 0.0)) return false;
    // The box spans the whole drawing, not just the first profile. For a 100 by 50 box the
    // profile's area must exceed 4900, and a negative area fails.
    return geomProfileArea(*first->entities, 0) / boxArea > 0.98;
}

void cornerBoxMirror(cornerBox& box, double v, int type)
{
    nestBox flat{box.xmin, box.ymin, box.xmax, box.ymax};
    nestBoxMirror(flat, v, type);
    box.xmin = flat.xmin;
    box.ymin = flat.ymin;
    box.xmax = flat.xmax;
    box.ymax = flat.ymax;
    box.zmin = 0.0;
    box.zmax = 0.0;
}

} // namespace zorafit
