#pragma once

// The cluster file (".cls"): member parts with their placements inside the cluster, the
// unified-geometry switch, and lead-entity blocks drawn for the whole cluster.

#include <string>
#include <string_view>
#include <vector>

#include "engine/api/drawing/dwgGeometryReplay.h"

namespace zorafit {

struct clusterPlacement {
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
    int mirror = 0;
};

struct clusterMember {
    std::string name;
    std::vector<clusterPlacement> placements;
};

// A cluster lead: without a CUTTERDIA line its diameter is 0.0, which is passed on.
struct clusterLead {
    int kind = 0; // 1: an angle was given
    double cutterDiameter = 0.0;
    double angle = 0.0;
    std::vector<geomTreeEntity> entities;
};

struct clusterLeadBlock {
    std::vector<clusterLead> leadIns;
    std::vector<clusterLead> leadOuts;
};

struct clusterFile {
    std::vector<clusterMember> members;
    int unifiedGeometry = 0;
    std::vector<clusterLeadBlock> leadBlocks;
};

enum clusterStatus {
    clusterRead = 0,
    clusterBadLeads = -1, // a lead-entity block is malformed or ends early
    clusterNotRead = -2,  // the file can't be opened, or its members are damaged
    clusterNotCls = -3,   // no ".cls" extension
};

inline constexpr std::size_t clusterNameLimit = 255;

int clusterFileRead(const std::string& path, clusterFile& cluster);
int clusterReadText(std::string_view text, clusterFile& cluster);

} // namespace zorafit
