#pragma once

// The PARTLIST group of a job file as records: list-level defaults and one record per PART, each
// with an optional CLUSTER record. A text the file did not give holds "$", a number -9999.

#include <memory>
#include <string>
#include <vector>

#include "engine/io/nip/nipFields.h"
#include "engine/io/nip/nipTree.h"

namespace zorafit {

class NipClusterSection : public Section {
public:
    int parse(Node& group);
    int type = -9999;
    int commonTool = -9999;
    int ifCommonEdgePrefer = -9999;
    int ifNotDisintegrate = -9999;
};

// What a PARTLIST gives the parts that follow it, and each part may give for itself.
struct nipPartDefaults {
    int minimum = -9999;
    int maximum = -9999;
    std::string ifMirror = "$";
    int mirrorType = -9999;
    std::string grain = "$";
    double stepAngle = -9999.0;
    std::string rotationAngleMethod = "$";
    nipAngleList angleList;
    int fitType = -9999;
    int priority = -9999;
    int avoidNestInPartHole = -9999;
    int commonTool = -9999;
};

class NipPartSection : public Section, public nipPartDefaults {
public:
    // 0 when the PART holds nothing, else 1.
    int parse(Node& group);
    std::string name = "$";
    int group = -9999;
    std::unique_ptr<NipClusterSection> cluster;
    std::string shape = "$";
    double length = -9999.0;
    double width = -9999.0;
    std::string matrixElement = "$";
    int fitOptimizer = -9999;
    int matrixLength = -9999;
    int matrixHeight = -9999;
    double offDistLeadins = -1.0;
    int profileStatus = -9999;
    int partNaturalAxis = -9999;
    std::string enablePartCaching = "$";
    double partCutterDia = -9999.0;
    int ifNewPartDia = -9999;
    int profileType = -9999;
    int nestQualityTypes = -9999;
    int advFitOptType = -9999;
    std::string ifRotatePart = "$";
};

class NipPartListSection : public Section, public nipPartDefaults {
public:
    // 0 when the group holds nothing, else 1.
    int parse(Node& group);
    // The list's defaults as they stand, into a part just made.
    void copyDefaultsInto(NipPartSection& part) const;
    // The parts whose angle list held more than the record keeps, by name.
    std::vector<std::string> cutAngleLists() const;

    std::vector<std::unique_ptr<NipPartSection>> parts;
};

// "part.1.NAME = ..." lines of every field and cluster, for the dump.
std::string nipPartListLines(const NipPartListSection& list);

} // namespace zorafit
