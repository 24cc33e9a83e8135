#include "cad/CadEntityIndex.h"

#include "cad/CadFile.h"
#include "common/curves/Curve.h"

#include <array>
#include <cmath>
#include <cstring>

namespace tarnex::cad {

namespace {

draw::CBox BoxOf(const CEntityData& e)
{
    const curves::Curve* c = e.Geometry.get();
    if (!c)
        return {};
    const curves::Box2& b = c->box;
    return {b.xmin, b.ymin, b.xmax, b.ymax};
}

bool Finite(const draw::CBox& b)
{
    return std::isfinite(b.MinX) && std::isfinite(b.MinY) && std::isfinite(b.MaxX) && std::isfinite(b.MaxY);
}

uint64_t Bits(double v)
{
    uint64_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

uint64_t Mix(uint64_t h, uint64_t v)
{
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 32);
}

} // namespace

uint64_t CCadEntityIndex::Follow(const CCadFile& drawing)
{
    // Two hashes on one walk: of how each entity shows, and of each entity and its box. The
    // entity and each side of its box go into hashes of their own, joined at the end, so that
    // the walk does not wait on one long chain of products.
    constexpr uint64_t kSeed = 0xCBF29CE484222325ull;
    uint64_t look = kSeed;
    std::array<uint64_t, 5> lanes{kSeed, kSeed + 1, kSeed + 2, kSeed + 3, kSeed + 4};
    for (const CEntityData* e : drawing.Entities) {
        look = Mix(look, uint64_t(e->Selected != 0) | (e->Layer && !e->Layer->Flag ? 2u : 0u));
        lanes[0] = Mix(lanes[0], reinterpret_cast<uintptr_t>(e));
        const curves::Curve* c = e->Geometry.get();
        // An entity without a curve leaves the box's hashes as they stand.
        if (c) {
            lanes[1] = Mix(lanes[1], Bits(c->box.xmin));
            lanes[2] = Mix(lanes[2], Bits(c->box.ymin));
            lanes[3] = Mix(lanes[3], Bits(c->box.xmax));
            lanes[4] = Mix(lanes[4], Bits(c->box.ymax));
        }
    }
    uint64_t placed = kSeed;
    for (uint64_t lane : lanes)
        placed = Mix(placed, lane);
    if (placed != placed_ || size_t(drawing.Entities.GetCount()) != entities_.size() || generation_ == 0) {
        Build(drawing);
        placed_ = placed;
    }
    return look;
}

void CCadEntityIndex::Build(const CCadFile& drawing)
{
    entities_.clear();
    entities_.reserve(size_t(drawing.Entities.GetCount()));
    unplaced_.clear();
    std::vector<draw::CBox> placed;
    placed.reserve(size_t(drawing.Entities.GetCount()));
    for (const CEntityData* e : drawing.Entities) {
        const draw::CBox box = BoxOf(*e);
        // A box that is not finite cannot be placed: it is found in every area.
        placed.push_back(Finite(box) ? box : draw::CBox());
        if (e->Geometry && !Finite(box))
            unplaced_.push_back(uint32_t(entities_.size()));
        entities_.push_back(e);
    }
    index_.Build(placed);
    ++generation_;
}

void CCadEntityIndex::Query(const draw::CBox& area, std::vector<const CEntityData*>& found) const
{
    found.clear();
    index_.Query(area, ids_);
    found.reserve(ids_.size() + unplaced_.size());
    // Both ascending: merged into the drawing's order.
    size_t u = 0;
    for (uint32_t id : ids_) {
        for (; u < unplaced_.size() && unplaced_[u] < id; ++u)
            found.push_back(entities_[unplaced_[u]]);
        found.push_back(entities_[id]);
    }
    for (; u < unplaced_.size(); ++u)
        found.push_back(entities_[unplaced_[u]]);
}

} // namespace tarnex::cad
