#pragma once

// The layouts of a nesting run through the public header, read back through the result inquiries
// and written out as JSON for the independent outline check of layoutCheck.py: the sheet, the
// distances the run's parameters imply, the parts as drawn and every placed copy.

#include <map>
#include <string>
#include <vector>

namespace engineLayouts {

// A closed outline: its points in order, not repeated at the end.
using outline = std::vector<std::pair<double, double>>;

struct partShape {
    outline boundary;
    std::vector<outline> holes;
    std::vector<double> angles; // the angles the part may take, degrees
    int quantity = 0;
};

struct placedCopy {
    std::string part;
    double angle = 0.0, x = 0.0, y = 0.0;
    int mirror = 0;
};

struct layout {
    std::string sheet;
    double length = 0.0, width = 0.0;
    int copies = 0;        // sheets cut with this layout
    double partArea = 0.0; // as the engine reports it
    int reportedCount = 0; // copies the engine reports on the sheet
    std::vector<placedCopy> placed;
};

// What the check holds a run's layouts to.
struct runLimits {
    std::string name;
    double gap = 0.0;     // between two copies
    double edge = 0.0;    // from the sheet's edge
    double defect = -1.0; // from a defect; below 0 the edge's
    outline sheetOutline; // empty: the sheet's rectangle
    std::vector<outline> defects;
    std::vector<double> localArea; // min x, min y, max x, max y every copy lies in; empty: none
    // Groups of trial placement whose members are nested in them alone: each member's copies per
    // group. Every layout holds their members in whole groups.
    std::vector<std::map<std::string, int>> wholeGroups;
};

// Reads the nested sheet in hand through the inquiries.
layout readNestedSheet(int copies);

// Appends one run to the JSON lines file named by TARNEX_ENGINE_LAYOUTS (nothing when unset).
void writeRun(const runLimits& limits, const std::map<std::string, partShape>& parts,
              const std::vector<layout>& layouts);

} // namespace engineLayouts
