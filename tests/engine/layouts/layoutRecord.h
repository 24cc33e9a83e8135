#pragma once

// The layouts of a nesting run through the public header, read back through the result inquiries
// and written out as JSON for the independent outline check of layoutCheck.py: the sheet, the
// distances the run's parameters imply, the parts as drawn and every placed copy.

#include <map>
#include <set>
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
    int mirror = 0;          // the mirror option the part was given: 1 a twin sharing its quantity, 2 half of it
    double angleSlack = 0.0; // how far a copy may stand from its angles, degrees (a grid fit turns its pairs)
    // How near the part's copies may come to each other where that is less than the run's gap (a
    // grid part cut on its common edges: one cutter, their common cut); below 0 when they keep the gap.
    double ownGap = -1.0;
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
    std::set<std::string> notFitted; // the parts the engine found no room for on this sheet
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
    // The run as the engine tells it: the sheets it was given (0: not told), each part's nested
    // total from its inquiries, and the parts it found no room for after its last layout or named in
    // a warning.
    int sheets = 0;
    std::set<std::string> bounded; // parts nested only in groups or clusters, which bound their copies
    std::map<std::string, int> reportedTotals;
    std::set<std::string> notFitted;
};

// Reads the nested sheet in hand through the inquiries.
layout readNestedSheet(int copies);

// Appends one run to the JSON lines file named by TARNEX_ENGINE_LAYOUTS (nothing when unset).
void writeRun(const runLimits& limits, const std::map<std::string, partShape>& parts,
              const std::vector<layout>& layouts);

} // namespace engineLayouts
