#pragma once

// The order strategies: after the run has counted copies of a part placed, they bring the parts
// that depend on it up to date: its mirrored twin, the members of a cluster, the clusters that
// hold a part. The manager sees once per order which of them the order needs.

#include <memory>

#include "engine/base/nestParameters.h"
#include "engine/profiles/parts/nestPartList.h"
#include "engine/profiles/parts/sheetRecord.h"

namespace zorafit {

// Copies placed against the required quantity, or as extra copies up to the maximum.
inline constexpr int orderPlacedRequired = 0;
inline constexpr int orderPlacedExtra = 1;

class NestingOrder {
public:
    virtual ~NestingOrder() = default;
    // part is the placed part as already counted and stored; count the copies placed.
    virtual int apply(nestPartList& parts, const partToBeNested& part, int mode, int count) = 0;
};

// A twin and its parent draw on one quantity (mirror option 1), or each keeps its own half and
// only the placed counters are shared (2).
class NestingOrderBase : public NestingOrder {
public:
    int apply(nestPartList& parts, const partToBeNested& part, int mode, int count) override;
};

// A placed cluster counts into its members, a placed part into the clusters that hold it.
class NestingOrderCluster : public NestingOrder {
public:
    int apply(nestPartList& parts, const partToBeNested& part, int mode, int count) override;
};

// Groups, several torches and master plates keep their counts elsewhere.
class NestingOrderGroup : public NestingOrder {
public:
    int apply(nestPartList&, const partToBeNested&, int, int) override { return 1; }
};
class NestingOrderMultitorch : public NestingOrder {
public:
    int apply(nestPartList&, const partToBeNested&, int, int) override { return 1; }
};
class NestingOrderMasterPlate : public NestingOrder {
public:
    int apply(nestPartList&, const partToBeNested&, int, int) override { return 1; }
};

class NestingOrderManager : public NestingOrder {
public:
    // Sets which strategies the order needs; flags are only ever set. 1.
    int scanParts(const nestPartList& parts, nestSheetList& sheets, const nestParameters& params);
    // Makes the needed strategies. 1.
    int createStrategies();
    // Each needed strategy in turn: twins, clusters, groups, torches, master plates. 1.
    int apply(nestPartList& parts, const partToBeNested& part, int mode, int count) override;

    int created = 0;
    std::unique_ptr<NestingOrderBase> baseOrder;
    std::unique_ptr<NestingOrderCluster> clusterOrder;
    std::unique_ptr<NestingOrderGroup> groupOrder;
    std::unique_ptr<NestingOrderMultitorch> multitorchOrder;
    std::unique_ptr<NestingOrderMasterPlate> masterPlateOrder;
    int needBase = 0;
    int needCluster = 0;
    int needGroup = 0;
    int needMultitorch = 0;
    int needMasterPlate = 0;
};

} // namespace zorafit
