#pragma once

// The PARAMETERS group of a job file as one record of plain entries. A text the file did not
// give holds "$", a number -9999; a few start at other values.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/nip/nipParamGroups.h"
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

    // The parameter groups; a later group of a kind replaces the earlier record.
    std::unique_ptr<NipFlatEndSection> flatEnd;
    std::unique_ptr<NipOptimizerParamsSection> optimizer;
    std::unique_ptr<NipMasterPlateParamsSection> masterPlate;
    std::unique_ptr<NipShearParamsSection> shearParams;
    std::unique_ptr<NipCutSeqParamsSection> cutSeqParams;
    std::unique_ptr<NipCutterPathParamsSection> cutterPathParams;
    std::unique_ptr<NipStripParamsSection> stripParams;
    std::unique_ptr<NipPrlgmParamsSection> prlgmParams;
    std::unique_ptr<NipGuillotinParamsSection> guillotinParams;
    std::unique_ptr<NipSIPParamsSection> sheetPlannerParams;
    std::unique_ptr<NipRemnantParamsSection> remnantParams;

    // Every field as its key and its value as text (a real in its shortest exact form), in the
    // order the keys are matched.
    std::vector<std::pair<std::string, std::string>> fields() const;

private:
    void parseGroup(Node& group);
};

// "parameters.optimizer.OPTIMIZER_ENABLE = ..." lines of every group record, for the dump.
std::string nipParamGroupLines(const NipParametersSection& parameters);

} // namespace zorafit
