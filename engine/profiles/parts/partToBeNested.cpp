#include "engine/profiles/parts/partToBeNested.h"

namespace zorafit {

partToBeNested::partToBeNested(const partToBeNested& other) : type(other.type) { *this = other; }

partToBeNested& partToBeNested::operator=(const partToBeNested& other)
{
    if (this == &other) return *this;
    type = other.type;
    minQuantity = other.minQuantity;
    maxQuantity = other.maxQuantity;
    grain = other.grain;
    priority = other.priority;
    fitType = other.fitType;
    clusterFlag = other.clusterFlag;
    groupMode = other.groupMode;
    rectangleFlag = other.rectangleFlag;
    rectangleWidth = other.rectangleWidth;
    rectangleHeight = other.rectangleHeight;
    sizeLimits[0] = other.sizeLimits[0];
    sizeLimits[1] = other.sizeLimits[1];
    flags = other.flags;
    options = other.options;
    membersPlaced = other.membersPlaced;
    skip = other.skip;
    selfCluster = other.selfCluster;
    runValue = other.runValue;
    cluster = other.cluster ? std::make_unique<partClusterInfo>(*other.cluster) : nullptr;
    group = other.group ? std::make_unique<partGroupMembers>(*other.group) : nullptr;
    nestedOnSheet = other.nestedOnSheet;
    stillToNest = other.stillToNest;
    optionalNested = other.optionalNested;
    prepared = other.prepared;
    commonEdge = other.commonEdge;
    totalNested = other.totalNested;
    sheetRunValue = other.sheetRunValue;
    commonPunch = other.commonPunch;
    stepAngle = other.stepAngle;
    angles = other.angles;
    quarterTurnFlag = other.quarterTurnFlag;
    fitType5Marker = other.fitType5Marker;
    copyRunValue = other.copyRunValue;
    halfCount = other.halfCount;
    halfCountFitNote = other.halfCountFitNote;
    hasPunchProfiles = other.hasPunchProfiles;
    hasLeadProfiles = other.hasLeadProfiles;
    holeCount = other.holeCount;
    analysisValue = other.analysisValue;
    singlePartGrid = other.singlePartGrid;
    commonPunchKind = other.commonPunchKind;
    leadInOffsetFlag = other.leadInOffsetFlag;
    leadInOffsetDistance = other.leadInOffsetDistance;
    for (int i = 0; i < 7; ++i) runValues[i] = other.runValues[i];
    mirrorElement = other.mirrorElement;
    runFlagOne = other.runFlagOne;
    standAlone = other.standAlone;
    multiCornerType = other.multiCornerType;
    multiCornerFlag = other.multiCornerFlag;
    orientationFound = other.orientationFound;
    fitTwoOption = other.fitTwoOption;
    runPositions[0] = other.runPositions[0];
    runPositions[1] = other.runPositions[1];
    freeRotation = other.freeRotation;
    gridValue = other.gridValue;
    for (int i = 0; i < 4; ++i) moreRunValues[i] = other.moreRunValues[i];
    partInPartMethod = other.partInPartMethod;
    clusterBits = other.clusterBits;
    keepElementParts = other.keepElementParts;
    automaticFirst = other.automaticFirst;
    drawingOffsetOption = other.drawingOffsetOption;
    preRotationAngle = other.preRotationAngle;
    return *this;
}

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
    return part.totalNested <= part.maxQuantity && part.nestedOnSheet <= part.maxQuantity;
}

} // namespace zorafit
