/*
 * Finds the boxes that meet an area by walking a tree packed into flat arrays. Build sorts the
 * boxes that are not empty into leaves, then groups nodes level by level up to a single root.
 * Query goes down from that root, skips the branches that miss the area, and puts the ids found
 * back into ascending order. The boxes are copied, so a change to the caller's set shows only
 * after another Build.
 */
#include "platform/draw/SpatialIndex.h"

#include <algorithm>
#include <cmath>

namespace tarnex::draw {

namespace {

// Both boxes must be non-empty: the default empty box would bring its own 1 and 0 into the result.
CBox Union(const CBox& a, const CBox& b)
{
    return {std::min(a.MinX, b.MinX), std::min(a.MinY, b.MinY), std::max(a.MaxX, b.MaxX), std::max(a.MaxY, b.MaxY)};
}

} // namespace

void CSpatialIndex::Clear()
{
    size_ = 0;
    bounds_ = CBox();
    boxes_.clear();
    items_.clear();
    all_.clear();
    levels_.clear();
}

void CSpatialIndex::Build(const std::vector<CBox>& boxes)
{
    Clear();
    size_ = boxes.size();
    for (uint32_t i = 0; i < uint32_t(boxes.size()); ++i)
        if (!boxes[i].IsEmpty())
            all_.push_back(i);
    if (all_.empty())
        return;
    // Sorted into vertical slices by the middles' x, each slice by the middles' y, so that a leaf
    // holds boxes that lie together.
    std::vector<uint32_t> order = all_;
    // Twice the middle, which sorts the same as the middle itself.
    const auto midX = [&](uint32_t i) { return boxes[i].MinX + boxes[i].MaxX; };
    const auto midY = [&](uint32_t i) { return boxes[i].MinY + boxes[i].MaxY; };
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return midX(a) < midX(b); });
    const size_t leaves = (order.size() + kFanout - 1) / kFanout;
    const size_t slices = size_t(std::ceil(std::sqrt(double(leaves))));
    // A whole number of leaves, so no leaf straddles two slices. For 1000 boxes: 63 leaves, 8
    // slices of 128 boxes, the last one holding 104.
    const size_t perSlice = slices * kFanout;
    for (size_t s = 0; s < order.size(); s += perSlice) {
        const auto end = order.begin() + ptrdiff_t(std::min(order.size(), s + perSlice));
        std::sort(order.begin() + ptrdiff_t(s), end, [&](uint32_t a, uint32_t b) { return midY(a) < midY(b); });
    }
    // items_ and boxes_ run in parallel: boxes_[k] is the box of id items_[k].
    items_ = order;
    boxes_.reserve(order.size());
    for (uint32_t id : order)
        boxes_.push_back(boxes[id]);
    std::vector<CNode> level;
    for (uint32_t first = 0; first < uint32_t(items_.size()); first += kFanout) {
        CNode node;
        node.First = first;
        node.Count = std::min(kFanout, uint32_t(items_.size()) - first);
        // Started from a real box, not a default one, for Union's sake.
        node.Box = boxes_[first];
        for (uint32_t k = 1; k < node.Count; ++k)
            node.Box = Union(node.Box, boxes_[first + k]);
        level.push_back(node);
    }
    levels_.push_back(std::move(level));
    // Each pass divides the node count by 16, rounding up: 63 leaves give 4 nodes, then the root.
    while (levels_.back().size() > 1) {
        const std::vector<CNode>& below = levels_.back();
        std::vector<CNode> above;
        for (uint32_t first = 0; first < uint32_t(below.size()); first += kFanout) {
            CNode node;
            node.First = first;
            node.Count = std::min(kFanout, uint32_t(below.size()) - first);
            node.Box = below[first].Box;
            for (uint32_t k = 1; k < node.Count; ++k)
                node.Box = Union(node.Box, below[first + k].Box);
            above.push_back(node);
        }
        // May move the levels in memory and so invalidate `below`, which is why it comes last in
        // the pass.
        levels_.push_back(std::move(above));
    }
    bounds_ = levels_.back().front().Box;
}

void CSpatialIndex::Query(const CBox& area, std::vector<uint32_t>& ids) const
{
    ids.clear();
    if (levels_.empty() || area.IsEmpty() || !area.Meets(bounds_))
        return;
    if (area.Contains(bounds_)) {
        ids = all_;
        return;
    }
    struct CVisit {
        size_t Level;
        uint32_t Node;
    };
    std::vector<CVisit> stack{{levels_.size() - 1, 0}};
    while (!stack.empty()) {
        const CVisit v = stack.back();
        stack.pop_back();
        const CNode& node = levels_[v.Level][v.Node];
        if (!node.Box.Meets(area))
            continue;
        if (v.Level == 0) {
            // When the area holds the whole leaf, its boxes need no test of their own.
            const bool inside = area.Contains(node.Box);
            for (uint32_t k = node.First; k < node.First + node.Count; ++k)
                if (inside || boxes_[k].Meets(area))
                    ids.push_back(items_[k]);
            continue;
        }
        for (uint32_t k = node.First; k < node.First + node.Count; ++k)
            stack.push_back({v.Level - 1, k});
    }
    // Back into the order the boxes were given: many found are put in order by marking them.
    if (ids.size() * 8 < size_) {
        // Few found: sorting them costs less than scanning a bit for each box built from.
        std::sort(ids.begin(), ids.end());
        return;
    }
    // One bit for each index given to Build, empty boxes included. No id is found twice, so the
    // marks lose nothing.
    std::vector<uint64_t> marks((size_ + 63) / 64, 0);
    for (uint32_t id : ids)
        marks[id / 64] |= uint64_t(1) << (id % 64);
    ids.clear();
    // Reads the marks from the lowest up, clearing the lowest set bit each time: id 130 is bit 2
    // of word 2, read back as 2 * 64 + 2. The loop ends at zero, for which __builtin_ctzll is
    // undefined.
    for (size_t w = 0; w < marks.size(); ++w)
        for (uint64_t bits = marks[w]; bits; bits &= bits - 1)
            ids.push_back(uint32_t(w * 64 + size_t(__builtin_ctzll(bits))));
}

} // namespace tarnex::draw
