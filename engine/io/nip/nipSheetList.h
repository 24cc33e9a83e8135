#pragma once

// The SHEETLIST group of a job file as records: list-level defaults and one record per SHEET,
// each with its optional multi-torch, local area, shear trim and collar records. A text the file
// did not give holds "$", a number -9999.

#include <memory>
#include <string>
#include <vector>

#include "engine/io/nip/nipTree.h"

namespace zorafit {

class NipMultiTorchSection : public Section {
public:
    int parse(Node& group);
    int maximumTorches = -9999;
    double minimumDistance = -9999.0;
    double cutoffUtil = -9999.0;
    double torchRoundOffFactor = -9999.0;
    std::string multiTorchMethod = "$";
    std::string allSingleTorchLast = "$";
    std::string ifOptimize = "$";
    int maxTorchChanges = -9999;
    std::string ifMirrorMt = "$";
    std::string ifConstTorchDist = "$";
    std::string ifSingleTorchMirrorMt = "$";
    std::string compact = "YES";
    std::string torchConstraints = "DEFAULT";
    std::string railDirection = "X";
};

class NipLocalAreaSection : public Section {
public:
    // Keys not given keep the values the record had.
    int parse(Node& group);
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
    std::string ifPreferLocalArea = "$";
};

// Four values, one per side of the sheet.
class NipSheetSidesSection : public Section {
public:
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};

// The trims of SHEET_SHEAR_PARAMS.
class NipSheetShearParamsSection : public NipSheetSidesSection {
public:
    int parse(Node& group);
};

// The collar widths of NONUNIFORM_COLLAR.
class NipSheetCollarParamsSection : public NipSheetSidesSection {
public:
    int parse(Node& group);
};

// What a SHEETLIST gives the sheets that follow it, and each sheet may give for itself.
struct nipSheetDefaults {
    int quantity = -9999;
    double collar = -9999.0;
    std::string shape = "$";
    double length = -9999.0;
    double width = -9999.0;
    std::string direction = "$";
    std::string corner = "$";
    std::string grain = "$";
};

class NipSheetSection : public Section, public nipSheetDefaults {
public:
    int parse(Node& group);
    std::string name = "$";
    int ifNonuniformCollar = 0;
    int multiCrnType = -9999;
    std::unique_ptr<NipMultiTorchSection> multiTorch;
    std::unique_ptr<NipLocalAreaSection> localArea;
    std::unique_ptr<NipSheetShearParamsSection> shearParams;
    std::unique_ptr<NipSheetCollarParamsSection> collarParams;
};

class NipSheetListSection : public Section, public nipSheetDefaults {
public:
    // Always 0: whether the job is usable is decided by the records present.
    int parse(Node& group);
    // The list's defaults as they stand, into a sheet just made.
    void copyDefaultsInto(NipSheetSection& sheet) const;

    std::vector<std::unique_ptr<NipSheetSection>> sheets;
    std::unique_ptr<NipLocalAreaSection> listLocalArea;
};

// "sheet.1.NAME = ..." lines of every field and sub-record, for the dump.
std::string nipSheetListLines(const NipSheetListSection& list);

} // namespace zorafit
