#pragma once

#include "platform/draw/SpatialIndex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CCadFile;
class CEntityData;

namespace tarnex::cad {

// The entities of a drawing by their boxes, so that a view showing a small part of a large drawing
// looks only at what may show there. The drawing's entities are edited in place and without
// notice, so the index follows the drawing as it stands: Follow hashes every entity and its box
// and builds again after any edit that moved, added or removed one (a drawing read again, a shape
// made anew). What shows of an entity (its selection, its layer
// switched off) is not held: whoever draws asks the entity itself.
class CCadEntityIndex {
public:
    // Follows the drawing; the hash of how its entities show (selected, layer off), in order,
    // gathered on the same walk.
    uint64_t Follow(const CCadFile& drawing);
    // Counts the builds: a new value after every edit that moved, added or removed an entity.
    uint64_t Generation() const { return generation_; }
    // The number of entities it was built from.
    size_t Size() const { return entities_.size(); }
    // The box of every finite box it was built from.
    const draw::CBox& Bounds() const { return index_.Bounds(); }
    // The entities whose boxes meet the area (model units; an entity whose box is not finite meets
    // every area), in the drawing's order.
    void Query(const draw::CBox& area, std::vector<const CEntityData*>& found) const;

private:
    void Build(const CCadFile& drawing);

    std::vector<const CEntityData*> entities_;
    // The hash of the entities and their boxes built from.
    uint64_t placed_ = 0;
    draw::CSpatialIndex index_;
    // The entities whose boxes are not finite, ascending.
    std::vector<uint32_t> unplaced_;
    uint64_t generation_ = 0;
    mutable std::vector<uint32_t> ids_;
};

} // namespace tarnex::cad
