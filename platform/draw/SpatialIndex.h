#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnex::draw {

// A box in model units; a box whose minimum lies above its maximum on either axis is empty.
struct CBox {
    double MinX = 1, MinY = 1, MaxX = 0, MaxY = 0;

    bool IsEmpty() const { return !(MinX <= MaxX && MinY <= MaxY); }
    bool Meets(const CBox& o) const { return MinX <= o.MaxX && o.MinX <= MaxX && MinY <= o.MaxY && o.MinY <= MaxY; }
    bool Contains(const CBox& o) const { return MinX <= o.MinX && o.MaxX <= MaxX && MinY <= o.MinY && o.MaxY <= MaxY; }
};

// Which of a set of boxes meet an area, in the order the boxes were given: a view asks it at every
// paint for what shows (a drawing's entities, a program's moves, a layout's parts), instead of
// testing every item. Built once for the set (a packed tree of 16 boxes a node, sorted in slices
// along x and then along y); an empty box is never found.
class CSpatialIndex {
public:
    void Build(const std::vector<CBox>& boxes);
    void Clear();
    // The ids (indices into the boxes built from) of the boxes that meet the area, ascending.
    void Query(const CBox& area, std::vector<uint32_t>& ids) const;
    // The number of boxes built from, empty ones included.
    size_t Size() const { return size_; }
    const CBox& Bounds() const { return bounds_; }

private:
    struct CNode {
        CBox Box;
        // Leaves: items [First, First + Count) of items_; above: nodes of the level below.
        uint32_t First = 0, Count = 0;
    };
    static constexpr uint32_t kFanout = 16;

    size_t size_ = 0;
    CBox bounds_;
    // The boxes that are not empty, in the leaves' order, with their ids.
    std::vector<CBox> boxes_;
    std::vector<uint32_t> items_;
    // The ids of every box that is not empty, ascending: the answer for an area that holds all.
    std::vector<uint32_t> all_;
    // levels_[0] the leaves, the last one the root's level.
    std::vector<std::vector<CNode>> levels_;
};

} // namespace tarnex::draw
