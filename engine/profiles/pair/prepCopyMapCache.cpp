/*
 * Keeps one map record per angle together with the placement values that came with it, so a
 * repeated angle costs a lookup instead of a new raster. A hit has to restore the placement too,
 * because the part holds only the values last written at that index.
 */
#include "engine/profiles/pair/prepCopyMapCache.h"

#include <cmath>

namespace zorafit {

namespace {

double wrapped(double angle)
{
    // fmod keeps the sign, so -90 stays -90 and needs the whole turn added to become 270.
    double a = std::fmod(angle, 360.0);
    return a < 0.0 ? a + 360.0 : a;
}

clusterElementPosn* placementOf(partToBeNested& part, int index)
{
    clusterElement* element = part.cluster ? part.cluster->members.at(0) : nullptr;
    if (!element || index < 0 || index >= clusterMaxPositions) return nullptr;
    // Growing the list may move its elements, so the returned pointer holds only until the next
    // resize.
    if (element->positionCount() <= index) element->positions.resize(static_cast<std::size_t>(index) + 1);
    return &element->positions[static_cast<std::size_t>(index)];
}

} // namespace

prepCopyMapCache::node* prepCopyMapCache::find(double angle)
{
    const double a = wrapped(angle);
    for (const std::unique_ptr<node>& n : nodes_)
        if (std::fabs(std::remainder(n->angle - a, 360.0)) <= 1e-4) return n.get();
    return nullptr;
}

prepCopyMapCache::node& prepCopyMapCache::add(double angle)
{
    nodes_.push_back(std::make_unique<node>());
    nodes_.back()->angle = wrapped(angle);
    return *nodes_.back();
}

const angularCmap* prepGetCopyMapRecord(partToBeNested& part, const cmapPrepParams& run, int index, double angle,
                                        const nestDrawing& drawing, const nestDrawing& offset,
                                        cmapPrepGeometry& geometry, prepCopyMapCache& cache)
{
    if (prepCopyMapCache::node* hit = cache.find(angle)) {
        if (clusterElementPosn* at = placementOf(part, index)) *at = hit->placement;
        return hit->record.cmap ? &hit->record : nullptr;
    }
    prepCopyMapCache::node& made = cache.add(angle);
    // A failed angle stays in the cache with an empty map, so asking again gives null without
    // another build.
    if (!prepTurnedCopyMap(part, run, index, angle, drawing, offset, geometry, made.record)) made.record.cmap.reset();
    // Read only after the build, so that the node keeps the placement as the build left it.
    if (clusterElementPosn* at = placementOf(part, index)) made.placement = *at;
    return made.record.cmap ? &made.record : nullptr;
}

} // namespace zorafit
