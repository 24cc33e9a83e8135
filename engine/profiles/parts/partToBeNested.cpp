#include "engine/profiles/parts/partToBeNested.h"

#include <memory>

namespace zorafit {

int nestCopyPartTypeToPart(partToBeNested& destination, const partToBeNested& source)
{
    if (&destination == &source) return 1;
    const partToBeNested fresh;
    destination = source;
    destination.rectangleWidth = fresh.rectangleWidth;
    destination.rectangleHeight = fresh.rectangleHeight;
    destination.sizeLimits[0] = fresh.sizeLimits[0];
    destination.sizeLimits[1] = fresh.sizeLimits[1];
    destination.options = fresh.options;
    destination.group.reset();
    destination.multiCornerType = fresh.multiCornerType;
    destination.multiCornerFlag = fresh.multiCornerFlag;
    destination.copyRunValue = 0;
    auto cluster = std::make_unique<partClusterInfo>();
    cluster->kind = source.cluster ? source.cluster->kind : 0;
    nestSetText(cluster->name, "InitToPartCluster");
    cluster->memberCount = 0;
    cluster->columnStepCells = 0;
    cluster->rowStepCells = 0;
    if (clusterElement* first = cluster->members.at(0)) nestSetText(first->name, "InitToPartElement");
    destination.cluster = std::move(cluster);
    return 1;
}

void nestFreePartClusterInfo(partToBeNested& part) { part.cluster.reset(); }

bool nestPartCountsHold(const partToBeNested& part)
{
    // A part split into halves with its mirrored twin holds one half, but its placed counts take in
    // the twin's copies too: the pair's whole quantity, which the run reports under the part's name.
    const bool halvesWithTwin = part.halfCount == 1 && part.parentView() == "noParent";
    const int most = halvesWithTwin ? 2 * part.maxQuantity : part.maxQuantity;
    return part.totalNested <= most && part.nestedOnSheet <= most;
}

} // namespace zorafit
