#pragma once

// The sequencing run that NAutoSeqParts starts on a described layout: the multi-torch check,
// the search and thermal outlines of the part types, the items of each torch group placed on the
// sheet, part-in-part hosts, neighbour and thermal-neighbour lists, then the order of each group
// (seqOrder.h), the result count reported and every run record released.

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/geometry/primitives/geomVector2.h"
#include "engine/api/sequencing/sequencer/seqBlock.h"

namespace zorafit {

// A search or thermal outline shared by the instances of one orientation of a part type: placed
// at the origin, with the boxes of its first profile's entities. An item reaches it at its offset.
struct seqSharedOutline {
    std::unique_ptr<nestDrawing> drawing;
    std::vector<geomBox> entityBoxes;
};

// One placed instance (a torch copy too) of the torch group being sequenced.
struct seqItem {
    int partIndex = 0;
    int itemIndex = 0;
    int masterPart = 0; // a torch copy sequenced as a part: its master's item; else 0
    int masterItem = 0;
    int id = 0;
    int isTorchCopy = 0;
    // The drawing of the item's orientation at the origin, shared by its instances; the item's own
    // placed copy (seqPlacedDrawing) is made only when something reads it, as few items need it.
    std::shared_ptr<const nestDrawing> orientedDrawing;
    mutable std::unique_ptr<nestDrawing> placedDrawing;
    // The placed outlines are the shared ones moved by offset; none in quick mode, no thermal
    // outline without a thermal distance.
    std::shared_ptr<const seqSharedOutline> search;
    std::shared_ptr<const seqSharedOutline> thermal;
    Dpoint2 offset;
    geomBox box;
    geomBox searchBox;
    geomBox thermalBox;
    double netArea = 0.0;
    double outerArea = 0.0;
    Dpoint2 refPoint;
    seqHost host;
    short isCut = 0;
    std::vector<int> neighbours;        // item indices in the group
    std::vector<int> openNeighbours;    // the neighbours not yet seen cut, in the same order
    std::vector<int> hostedHoles;       // hole indices of this item that hold other items
    std::vector<int> thermalNeighbours; // item indices in the group
    int entryLead = 0;                  // entity indices in the lead-entity profile
    int exitLead = 0;
    int uncutNeighbours = 0; // neighbours not yet in the order
};

inline constexpr int seqGroupCapacity = 30000;

struct seqGroup {
    int torchCount = 1;
    std::vector<seqItem> items;                 // by item index
    std::vector<seqResultRecord> results;       // the group's own order
    std::map<seqHost, std::vector<int>> byHost; // the items of each host, in item order
    // By item index, 1 once the item is cut (set with isCut by seqAppendResult): the candidate
    // scan reads many items' state, and a byte each stays in the cache where the items do not.
    std::vector<unsigned char> cut;
};

// The values a run derives once.
struct seqRunValues {
    double searchRadius = 0.0;
    double thermalDistance = 0.0; // 0 when there is none
    bool quick = false;
    bool circular = false;
    bool byLeads = false;
    int corner = 1;
    int direction = 1;
    int style = 1;
    int partTypes = 0;
    geomBox sheetBox;
    Dpoint2 startPoint;
    Dpoint2 windowFar; // the start window's corner opposite the start point
};

// What the order construction works on.
struct seqRunContext {
    seqBlock& block;
    seqRunValues values;
    Dpoint2 lastCut;       // (xmax, ymin) of the item cut last
    std::vector<int> mark; // candidate stamps by item index
    int stamp = 0;
};

// The multi-torch pre-check: 0 after warning 7010 when the thermal distance exceeds the distance
// between the torches of a multi-torch group of the current nested layout, else 1.
int seqThermalCheck(seqBlock& block);

// The whole computation over the layout list, whose drawings are fetched: 1 with the order made
// and reported, 0 when the progress callback stopped it. Releases the run's records either way.
int seqRun(seqBlock& block);

// The start point and the opposite window corner at a box's corner (1 to 4), the window's side
// max(width, height) / 10.
void seqCornerWindow(const geomBox& box, int corner, Dpoint2& start, Dpoint2& far);

// The run's pieces, open to the tests and the benchmark.
void seqDeriveValues(const seqParameters& p, seqRunValues& v);
// Part-in-part hosts of every item; 0 when the progress callback stopped it.
int seqFindHosts(seqGroup& group, const seqRunValues& v, int torchCopiesAsParts);
// Neighbour and thermal-neighbour lists of every item; 0 when the progress callback stopped it.
int seqNeighbourSearch(seqGroup& group, const seqRunValues& v, seqSearchKind kind);
// For every box the others (laterOnly: the later ones) that overlap it when both are grown by
// slack, ascending, as a sweep along x over the boxes ordered by their left edges finds them.
std::vector<std::vector<int>> seqBoxPartners(const std::vector<geomBox>& boxes, double slack, bool laterOnly);
// Every item's count of uncut neighbours and its open list, from its neighbour list, and the
// group's cut marks from the items'.
void seqOpenNeighbourLists(seqGroup& group);
// The item's drawing on the sheet, placed on first use; its number of profiles without placing it.
const nestDrawing& seqPlacedDrawing(const seqItem& item);
int seqProfileCount(const seqItem& item);
// The progress text "<lead> (<part>,<item>)<tail>" with state 0; false when the caller asks to stop.
bool seqInstanceProgress(std::string_view lead, const seqItem& item, std::string_view tail);
// Appends a result to the group's list and the run's list and marks the item cut.
void seqAppendResult(seqRunContext& run, seqGroup& group, int item, int previousPart, int previousItem);

} // namespace zorafit
