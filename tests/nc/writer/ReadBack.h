#pragma once

// Reads a written NC program back with the plot of the NC interpreter and holds it against the
// nest it was written from: which subprograms the files call and define, how often each placed
// part is cut, how far the beam-on path strays from each part's outline and holes, and which
// rapids cross a part already cut. Nothing here comes from the writer.

#include "nest/Nest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CConfigData;

namespace readback {

// A programmed move, in inches, sheet coordinates.
struct Segment {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool arc = false, clockwise = false, full = false;
    double cx = 0, cy = 0;
};

double Distance(const Segment& s, double x, double y);
double Length(const Segment& s);

// One sheet of the plot: the beam-on paths (each from beam on to beam off) and the rapids.
struct PlotSheet {
    std::vector<std::vector<Segment>> Paths;
    std::vector<Segment> Rapids;
    // For each rapid, how many paths were finished before it, and whether the head was up.
    std::vector<size_t> PathsBefore;
    std::vector<bool> HeadUp;
};

struct Reading {
    // Every move in program order, sheet after sheet, and whether it cut.
    std::vector<std::pair<Segment, bool>> Moves;
    int Status = 0;
    std::string Message; // the status text and the line where it stopped, when it did not end
    std::vector<PlotSheet> Sheets;
    double RunTime = 0; // seconds, every sheet of the plot
};

// The program interpreted as the plot runs it on `config`, with compensation as programmed. With `feedsCut`
// every feed move counts as beam-on: the generic post switches the beam with texts of the
// configuration that the plot does not know.
Reading Interpret(const std::string& path, const CConfigData& config, bool feedsCut);

// The subprogram and macro numbers the files call that none of them defines; numbers from 9000
// are the control's own macros and are listed in `controlMacros` instead.
std::vector<int> MissingSubprograms(const std::vector<std::string>& files, std::vector<int>& controlMacros);

// A placed part as the nest places it: points along its outline and features, moved by the
// placement and the copy's shift; points beside a micro-weld, where the beam is off by design, are
// left out.
struct Placed {
    std::string Name;
    int Id = 0;
    std::vector<std::pair<double, double>> Points;
    std::vector<Segment> Outline; // for the rapid check
    // The outline and every feature as placed moves, micro-welds and all.
    std::vector<Segment> Contours;
    // How often the sheet cuts this placement; 0: as often as the sheet's check says.
    int Times = 0;
};

// The placed parts of a layout, shifted by (dx, dy); the parts are loaded from their files.
std::vector<Placed> PlacedParts(CNest& nest, const CNestLayout& layout, double dx, double dy);
// The layout's cutoffs as straight moves, shifted by (dx, dy).
std::vector<Segment> Cutoffs(const CNestLayout& layout, double dx, double dy);

struct SheetCheck {
    int PartsExpected = 0;
    int PartsCutAsPlaced = 0;
    std::vector<std::string> Faults;
    double Deviation = 0;       // the largest distance of a part's point from the beam-on path
    double StrayLength = 0;     // beam-on length farther than a lead from every part and cutoff
    int RapidsOverCutParts = 0; // rapids with the head down that cross the outline of a part already cut
};

// Holds one plot sheet against the parts placed on it, each to be cut `times` over (etched and
// then cut: twice). A rapid with the head down over a part already cut is a fault unless
// `mayCross` (the sequencing's clearance of that move) allows it.
// `exactWorst` false reports a point farther than half an inch from every beam-on move at that
// distance, which spares looking at every move for it (for telling which layout a sheet cuts).
SheetCheck CheckSheet(const PlotSheet& sheet, const std::vector<Placed>& parts, const std::vector<Segment>& cutoffs,
                      double tolerance, int times, const std::function<bool(const Segment&)>& mayCross,
                      bool exactWorst = true);

// The placed contours and cutoffs of a sheet, filed by where they lie: the distance of a point from
// the nearest of them, or half an inch when none is nearer.
class ContourIndex {
public:
    ContourIndex(const std::vector<Placed>& parts, const std::vector<Segment>& cutoffs);
    ~ContourIndex();
    ContourIndex(const ContourIndex&) = delete;
    ContourIndex& operator=(const ContourIndex&) = delete;
    double Nearest(double x, double y) const;

private:
    struct Filed;
    std::unique_ptr<Filed> filed_;
};

// rs274's moves of a program: end points, and whether each is a feed; false with why when rs274
// is not installed ("rs274 not installed") or could not read the program to its end.
bool Rs274Moves(const std::string& program, std::vector<std::pair<double, double>>& ends, std::vector<bool>& feeds,
                std::string& why);

// Our moves against rs274's, in order: the same end points (within 0.001 in.) and the same feeds.
// Empty when they agree, else the first difference.
std::string CompareWithRs274(const Reading& ours, const std::vector<std::pair<double, double>>& ends,
                             const std::vector<bool>& feeds);

} // namespace readback
