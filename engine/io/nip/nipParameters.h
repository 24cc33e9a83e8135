#pragma once

// The PARAMETERS group of a job file as one record of plain entries. A text the file did not
// give holds "$", a number -9999; a few start at other values.

#include <string>
#include <utility>
#include <vector>

#include "engine/io/nip/nipTree.h"

namespace zorafit {

inline constexpr int nipNoInt = -9999;
inline constexpr double nipNoReal = -9999.0;

class NipParametersSection : public Section {
public:
    // Every field back to its start value, then 1, or 0 when the group holds nothing.
    int parse(Node& group);

    double resolution = nipNoReal;
    double defaultCutterDiameter = nipNoReal;
    double clearance = nipNoReal;
    std::string sequence = "$";
    std::string fillLastSheet = "$";
    std::string nestFillerWithMain = "$";
    std::string nestClustersFirst = "$";
    std::string fitPartInPart = "$";
    std::string exactNesting = "$";
    std::string accuNesting = "$";
    std::string vortaxEl = "$";
    int grpMaxElmtSize = 20;
    int totPartListSize = 1000;
    std::string nestPartsAlongSheetWidth = "NO";
    double connectingDistance = nipNoReal;
    double clusterCutoffUtil = nipNoReal;
    std::string material = "$";
    double minCommonEdgeLen = nipNoReal;
    double commonEdgeProximity = nipNoReal;
    double commonEdgeProxAngle = nipNoReal;
    std::string prefHoleFill = "NO";
    std::string prefIsleFill = "NO";
    std::string comnedgeIgnoreLeadEnts = "NO";
    int nestQualityTypes = nipNoInt;
    int turboModeType = nipNoInt;
    std::string withBestNestingDirection = "$";
    std::string nestFillersUptoNestedHt = "$";
    std::string nestFillersUptoNestedHtOnlyForLastSheet = "$";
    int partDistType = nipNoInt;
    double commedgeProximityFlag = nipNoReal;
    std::string guillotinCut = "$";
    std::string progressCbType = "$";
    int actionType = nipNoInt;
    int orientationId = nipNoInt;
    std::string ifSinglePartGrid = "$";
    std::string lastShtDirn = "$";
    int rectNestAlgo = 0;
    int ifUseCacheData = 0;

    // The parameter groups in file order, kept as read until they get records of their own.
    std::vector<Node*> groups;

    // Every field as its key and its value as text (a real in its shortest exact form), in the
    // order the keys are matched.
    std::vector<std::pair<std::string, std::string>> fields() const;
};

} // namespace zorafit
