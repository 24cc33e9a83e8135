/*
 * Builds the cut order of a group of items. seqChain picks a start item for one host, then
 * repeatedly takes the lowest-scoring uncut neighbour, looks back along the order when none is
 * left, and starts afresh near the last cut when that fails too. seqBands orders the free items by
 * strips across the sheet instead. Both cut through cutItem, which first runs seqChain for the
 * items lying in the item's holes, so nested items come earlier in the order. The group's results,
 * cut flags and neighbour counts carry the progress, and a 0 from any step ends the whole run.
 */
#include "engine/api/sequencing/sequencer/seqOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/nestCallbacks.h"
#include "engine/base/nestError.h"
#include "engine/base/nestParameters.h"
#include "engine/base/nestSession.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/profiles/drawing/dwgWorkFile.h"

namespace zorafit {

namespace {

// How many recent results lend their neighbours to the candidates.
constexpr int candidateSources = 100;
// Quick mode looks back over fewer results.
constexpr int candidateSourcesQuick = 60;
// seqBands splits the sheet's width into this many equal strips; a sheet 1000 wide gives strips of
// 20.
constexpr int bandCount = 50;
constexpr const char* diagnosticFileName = "cutseq.clay";

// An uncut item and its score; the lowest score is cut next.
struct candidate {
    int item = 0;
    long long score = 0;
};

// The index is the item's position in the group, the same number a result keeps as itemIndex.
seqItem& itemAt(seqGroup& group, int index) { return group.items[static_cast<std::size_t>(index)]; }

// Gives the first lead profile that has entities, or -1; callers then fall back on the reference
// point or leave the chosen leads as they are.
int leadProfileIndex(const nestDrawing& d)
{
    for (int i = 0; i < d.count; ++i) {
        const nestPartProfile* p = d.at(i);
        if (p && p->entities && (p->kind == profileLeads || p->kind == profileAngleLeads)) return i;
    }
    return -1;
}

Dpoint2 boxCentre(const geomBox& b) { return {(b.xmin + b.xmax) / 2.0, (b.ymin + b.ymax) / 2.0}; }

// The centre of a lead entity's box, or the reference point without a lead profile.
Dpoint2 leadPoint(const seqItem& item, int entity)
{
    const nestDrawing& placed = seqPlacedDrawing(item);
    int p = leadProfileIndex(placed);
    if (p < 0) return item.refPoint;
    const profileEntityList& leads = *placed.at(p)->entities;
    // A lead index outside the list falls back on the reference point too.
    if (entity < 0 || entity >= leads.count) return item.refPoint;
    return boxCentre(geomEntityBox(*leads.at(entity)));
}

// Both points are in the corner frame. The signs turn the absolute values into plain differences:
// in direction 1 the sum is b * c.y + d + 2 * (c.x - p.x) + (p.y - c.y). With style 1 c.y cancels
// out except within d, so low x wins; other styles add c.y once more and so also favour low rows.
// Direction 2 does the same with the axes exchanged.
long long scoreOf(const seqRunValues& v, const Dpoint2& p, const Dpoint2& c)
{
    const double d = geomDistance(p, c);
    const bool style1 = v.style == 1;
    double a, b, kx, ky, wx, sx, wy, sy;
    if (v.direction == 1) {
        a = 1, b = style1 ? 1 : 2, kx = 0, ky = 1;
        wx = 2, sx = c.x > p.x ? 1 : -1;
        wy = 1, sy = p.y > c.y ? 1 : -1;
    } else {
        a = style1 ? 1 : 2, b = 1, kx = 1, ky = 0;
        wx = 1, sx = p.x > c.x ? 1 : -1;
        wy = 2, sy = c.y > p.y ? 1 : -1;
    }
    // In direction 1 with style 1, from p (10, 10) a candidate at (13, 14) gives 14 + 5 + 6 - 4 =
    // 21, and one at (7, 14) gives 14 + 5 - 6 - 4 = 9, so the second is preferred.
    double s = a * kx * c.x + b * ky * c.y + d + wx * sx * std::fabs(c.x - p.x) + wy * sy * std::fabs(c.y - p.y);
    // Keeping two decimals as an integer makes scores that differ by less than 0.01 able to tie,
    // which pickBest then settles.
    return static_cast<long long>(std::trunc(100.0 * s));
}

bool isThermalOf(const seqItem& p, int n)
{
    return std::find(p.thermalNeighbours.begin(), p.thermalNeighbours.end(), n) != p.thermalNeighbours.end();
}

int sourceCount(const seqRunContext& run, const seqGroup& group)
{
    // The newest result counts towards the limit but the callers' loops start at 1, so a limit of
    // 100 reads at most 99 earlier results.
    int limit = run.values.quick ? candidateSourcesQuick : candidateSources;
    return std::min(limit, static_cast<int>(group.results.size()));
}

// The uncut neighbours of the current item and of the recent results of its host that are not
// its thermal neighbours, each once, in the order they are met.
std::vector<int> collectCandidates(seqRunContext& run, seqGroup& group, int current)
{
    std::vector<int> out;
    out.reserve(64);
    if (run.mark.size() < group.items.size()) run.mark.assign(group.items.size(), 0);
    // A new stamp makes the marks of earlier calls stale, so the array need not be cleared for
    // each call.
    const int stamp = ++run.stamp;
    int* mark = run.mark.data();
    // Must come before data() is taken, since growing the vector can move it; added entries count
    // as uncut.
    if (group.cut.size() < group.items.size()) group.cut.resize(group.items.size(), 0);
    const unsigned char* cut = group.cut.data();
    const seqItem& p = itemAt(group, current);
    const bool thermal = !p.thermalNeighbours.empty();
    auto take = [&](seqItem& s) {
        // Cut neighbours are never candidates again: they leave the open list, which keeps its order.
        std::vector<int>& open = s.openNeighbours;
        std::size_t kept = 0;
        for (std::size_t k = 0, count = open.size(); k < count; ++k) {
            const int n = open[k];
            if (cut[n]) continue;
            // Kept before the checks below, because a thermal neighbour is refused only for the
            // current item and may be taken later. With open neighbours 4, 7 and 9, where 7 is cut
            // and 4 is thermal, the list becomes 4, 9 and only 9 is a candidate.
            open[kept++] = n;
            if (mark[n] == stamp || (thermal && isThermalOf(p, n))) continue;
            mark[n] = stamp;
            out.push_back(n);
        }
        open.resize(kept);
    };
    if (p.uncutNeighbours > 0) take(itemAt(group, current));
    const int newest = static_cast<int>(group.results.size()) - 1;
    const int sources = sourceCount(run, group);
    for (int k = 1; k < sources; ++k) {
        const seqResultRecord& r = group.results[static_cast<std::size_t>(newest - k)];
        // Results of other hosts, such as items cut inside holes, are passed over but still use up
        // places in the window.
        if (r.host != p.host) continue;
        seqItem& source = itemAt(group, r.itemIndex);
        if (source.uncutNeighbours > 0) take(source);
    }
    return out;
}

// Whether the recent results (all sources but the current item) still have an uncut neighbour.
bool recentSourcesOpen(const seqRunContext& run, seqGroup& group, const seqHost& host)
{
    // Reads the same window as collectCandidates; seqChain relies on the two agreeing when it
    // skips items in its search back.
    const int newest = static_cast<int>(group.results.size()) - 1;
    const int sources = sourceCount(run, group);
    for (int k = 1; k < sources; ++k) {
        const seqResultRecord& r = group.results[static_cast<std::size_t>(newest - k)];
        if (r.host == host && itemAt(group, r.itemIndex).uncutNeighbours > 0) return true;
    }
    return false;
}

// The engine's quicksort by score; the first is taken, ties as the sort leaves them.
int pickBest(std::vector<candidate>& list)
{
    // A single lowest score is first however the sort runs; only ties need the sort itself.
    auto lowest = std::min_element(list.begin(), list.end(),
                                   [](const candidate& a, const candidate& b) { return a.score < b.score; });
    // The list must not be empty; both scoring functions return before this when they find no
    // candidate.
    if (std::count_if(list.begin(), list.end(), [&](const candidate& c) { return c.score == lowest->score; }) == 1)
        return lowest->item;
    // Among ties the outcome can depend on the order of the list, so the order in which
    // collectCandidates meets the items matters.
    parray1Detail::quickSort(
        0, static_cast<int>(list.size()),
        [&](int a, int b) {
            long long x = list[static_cast<std::size_t>(a)].score, y = list[static_cast<std::size_t>(b)].score;
            return x < y ? -1 : x > y ? 1 : 0;
        },
        [&](int a, int b) { std::swap(list[static_cast<std::size_t>(a)], list[static_cast<std::size_t>(b)]); });
    return list.front().item;
}

// The entry lead nearest to and the exit lead farthest from a point in the corner frame.
void chooseLeads(const seqRunValues& v, seqItem& item, const Dpoint2& from)
{
    const nestDrawing& placed = seqPlacedDrawing(item);
    int p = leadProfileIndex(placed);
    // Without leads the item's entry and exit stay unchanged, and leadPoint uses the reference
    // point.
    if (p < 0) return;
    const profileEntityList& leads = *placed.at(p)->entities;
    double nearest = 0.0, farthest = 0.0;
    for (int e = 0; e < leads.count; ++e) {
        // The given point is already in the corner frame, so the lead's centre has to be mirrored
        // as well before the distance means anything.
        double d = geomDistance(from, seqCornerMirror(v, boxCentre(geomEntityBox(*leads.at(e)))));
        // The first entity sets both values, and strict comparisons keep the earlier of equals; a
        // single lead serves as entry and exit.
        if (e == 0 || d < nearest) nearest = d, item.entryLead = e;
        if (e == 0 || d > farthest) farthest = d, item.exitLead = e;
    }
}

// A start item's leads: the entity nearest its box's lower left corner enters, the one nearest its
// upper right corner leaves.
void chooseStartLeads(seqItem& item)
{
    const nestDrawing& placed = seqPlacedDrawing(item);
    int p = leadProfileIndex(placed);
    if (p < 0) return;
    const profileEntityList& leads = *placed.at(p)->entities;
    double nearLow = 0.0, nearHigh = 0.0;
    for (int e = 0; e < leads.count; ++e) {
        geomBox b = geomEntityBox(*leads.at(e));
        // Measured on the sheet itself, not in the corner frame, and corner to corner: a lead's
        // lower left against the item's lower left, and its upper right against the item's upper
        // right.
        double low = geomDistance({b.xmin, b.ymin}, {item.box.xmin, item.box.ymin});
        double high = geomDistance({b.xmax, b.ymax}, {item.box.xmax, item.box.ymax});
        if (e == 0 || low < nearLow) nearLow = low, item.entryLead = e;
        if (e == 0 || high < nearHigh) nearHigh = high, item.exitLead = e;
    }
}

// Gives 1 with next set, or 0 with next untouched.
int chooseNext(seqRunContext& run, seqGroup& group, int current, int& next)
{
    return run.values.byLeads ? seqScoreNextByLeads(run, group, current, next)
                              : seqScoreNext(run, group, current, next);
}

int sequenceHostedHoles(seqRunContext& run, seqGroup& group, int index)
{
    // This reference is held while seqChain runs for the holes, so group.items must not be resized
    // during a chain.
    const seqItem& item = itemAt(group, index);
    std::vector<int> holes;
    if (run.values.quick) {
        // Quick mode trusts the recorded list of hosting holes; otherwise every profile after the
        // outline, index 0, is tried and those without items are passed over below.
        holes = item.hostedHoles;
    } else {
        for (int h = 1, n = seqProfileCount(item); h < n; ++h) holes.push_back(h);
    }
    for (int h : holes) {
        // The key names the hole itself: items in hole 2 of item 5 of part 1 are listed under (1,
        // 5, 2).
        seqHost host{item.partIndex, item.itemIndex, h};
        if (!group.byHost.contains(host)) continue;
        Dpoint2 start, far;
        seqHoleWindow(run, item, h, start, far);
        // The chain cuts through cutItem again, so items nested in holes of nested items are
        // handled to any depth.
        if (!seqChain(run, group, host, start, far)) return 0;
    }
    return 1;
}

// Holes first, then the item itself, appended and reported.
int cutItem(seqRunContext& run, seqGroup& group, int index, bool firstOfCall)
{
    if (!sequenceHostedHoles(run, group, index)) return 0;
    int previousPart = 0, previousItem = 0;
    // Read after the holes are done, so the previous item may be one just cut inside this item's
    // own hole. The first cut of a call keeps (0, 0) even then.
    if (!firstOfCall && !group.results.empty()) {
        previousPart = group.results.back().partIndex;
        previousItem = group.results.back().itemIndex;
    }
    seqAppendResult(run, group, index, previousPart, previousItem);
    // Reported after the append, because the diagnostic record reads the newest result as this
    // item's.
    return seqReportPart(run, group, itemAt(group, index));
}

void writeDiagnostic(seqRunContext& run, const seqGroup& group, const seqItem& item)
{
    nestEngine& engine = nestCurrentEngine();
    const std::string folder = engine.workFolder.empty() ? std::string(".") : engine.workFolder;
    if (nestPathExists(folder) != 0 && nestMkdir(folder) != 0) {
        nestReportMessage(nestMsgJournalFile, nestSeverity::error, nestOutput::logged);
        return;
    }
    const std::string& name = run.block.layout->at(item.partIndex)->name;
    // Append mode adds one record for each item to what the file already holds.
    nestFile file = nestFileOpen(engine, folder + "/" + diagnosticFileName, "ab");
    const seqResultRecord& result = group.results.back();
    // A record is these 19 integers, the name's bytes without a terminator, 7 reals and the placed
    // drawing. The last integer is the name's length, which a reader needs to find the reals;
    // changing the order or number changes the file format.
    const int ints[19] = {item.partIndex,
                          item.itemIndex,
                          item.masterPart,
                          item.masterItem,
                          item.id,
                          item.host.part,
                          item.host.item,
                          item.host.hole,
                          item.isCut,
                          item.isTorchCopy,
                          group.torchCount,
                          result.sequenceNumber,
                          static_cast<int>(item.neighbours.size()),
                          static_cast<int>(item.thermalNeighbours.size()),
                          static_cast<int>(item.hostedHoles.size()),
                          item.entryLead,
                          item.exitLead,
                          0,
                          static_cast<int>(name.size())};
    const double reals[7] = {item.box.xmin, item.box.ymin,   item.box.xmax,  item.box.ymax,
                             item.netArea,  item.refPoint.x, item.refPoint.y};
    bool written = file && nestFwrite(ints, sizeof ints[0], 19, file.get()) == 19 &&
                   nestFwrite(name.data(), 1, name.size(), file.get()) == name.size() &&
                   nestFwrite(reals, sizeof reals[0], 7, file.get()) == 7 &&
                   dwgWriteDrawingBinary(file.get(), seqPlacedDrawing(item)) == 1 && std::fflush(file.get()) == 0;
    // A failed write is only logged; the sequencing goes on.
    if (!written) nestReportMessage(nestMsgPartResultsWrite, nestSeverity::error, nestOutput::logged, name);
}

} // namespace

// Maps the chosen corner to the lower left, so the scoring needs only one set of rules. On a sheet
// of 1000 by 500 with corner 3, the point (900, 450) becomes (100, 50); corner 1 leaves points as
// they are.
Dpoint2 seqCornerMirror(const seqRunValues& v, const Dpoint2& p)
{
    const double w = v.sheetBox.xmax - v.sheetBox.xmin;
    const double h = v.sheetBox.ymax - v.sheetBox.ymin;
    switch (v.corner) {
    case 2:
        return {w - p.x, p.y};
    case 3:
        return {w - p.x, h - p.y};
    case 4:
        return {p.x, h - p.y};
    default:
        return p;
    }
}

int seqChooseStart(seqRunContext& run, seqGroup& group, const std::vector<int>& list, const Dpoint2& start,
                   const Dpoint2& far)
{
    std::vector<int> open;
    for (int i : list)
        if (!itemAt(group, i).isCut) open.push_back(i);
    // Gives -1 only when every item of the list is cut; seqChain counts the remaining items first
    // and so does not meet this.
    if (open.empty()) return -1;
    int chosen = open.front();
    if (open.size() > 1) {
        // The far point may lie on any side of the start, so the window's edges are sorted here.
        const geomBox window{std::min(start.x, far.x), std::min(start.y, far.y), std::max(start.x, far.x),
                             std::max(start.y, far.y)};
        int bestPool = -1, bestOther = -1;
        double poolD = 0.0, otherD = 0.0;
        for (int i : open) {
            const seqItem& item = itemAt(group, i);
            // The distances to the box's lower left corner and to the reference point are added:
            // from (0, 0), a corner at (3, 4) and a reference point at (6, 8) give 5 + 10 = 15.
            double d = geomDistance(start, {item.box.xmin, item.box.ymin}) + geomDistance(start, item.refPoint);
            if (geomBoxContainment(item.box, window) != boxApart) {
                if (bestPool < 0 || d < poolD) bestPool = i, poolD = d;
            } else if (bestOther < 0 || d < otherD) {
                bestOther = i, otherD = d;
            }
        }
        // An item whose box meets the window wins over any outside it, however near the other is.
        chosen = bestPool >= 0 ? bestPool : bestOther;
    }
    // The next step by leads measures from this item's exit lead, so it has to be chosen now.
    if (run.values.byLeads) chooseStartLeads(itemAt(group, chosen));
    return chosen;
}

int seqScoreNext(seqRunContext& run, seqGroup& group, int current, int& next)
{
    std::vector<int> found = collectCandidates(run, group, current);
    if (found.empty()) return 0;
    const Dpoint2 p = seqCornerMirror(run.values, itemAt(group, current).refPoint);
    std::vector<candidate> list;
    list.reserve(found.size());
    for (int c : found)
        list.push_back({c, scoreOf(run.values, p, seqCornerMirror(run.values, itemAt(group, c).refPoint))});
    next = pickBest(list);
    return 1;
}

int seqScoreNextByLeads(seqRunContext& run, seqGroup& group, int current, int& next)
{
    std::vector<int> found = collectCandidates(run, group, current);
    if (found.empty()) return 0;
    const seqItem& from = itemAt(group, current);
    // The path runs from the exit lead of the current item to the entry lead of each candidate.
    const Dpoint2 p = seqCornerMirror(run.values, leadPoint(from, from.exitLead));
    std::vector<candidate> list;
    list.reserve(found.size());
    for (int c : found) {
        seqItem& item = itemAt(group, c);
        // Has to come before the score, which reads the entry lead set here. Candidates that are
        // not taken have their leads chosen again the next time they are scored.
        chooseLeads(run.values, item, p);
        list.push_back({c, scoreOf(run.values, p, seqCornerMirror(run.values, leadPoint(item, item.entryLead)))});
    }
    next = pickBest(list);
    return 1;
}

int seqChain(seqRunContext& run, seqGroup& group, const seqHost& host, const Dpoint2& start, const Dpoint2& far)
{
    auto found = group.byHost.find(host);
    if (found == group.byHost.end()) return 1;
    const std::vector<int>& list = found->second;
    int remaining =
        static_cast<int>(std::count_if(list.begin(), list.end(), [&](int i) { return !itemAt(group, i).isCut; }));
    // A host with nothing left to cut is a success, not a failure.
    if (remaining == 0) return 1;
    // The offset to the far point is kept so that a later chain searches a window of the same size
    // and direction.
    const Dpoint2 span{far.x - start.x, far.y - start.y};

    int current = seqChooseStart(run, group, list, start, far);
    if (!cutItem(run, group, current, true)) return 0;
    --remaining;
    while (remaining > 0) {
        int next = -1;
        if (!chooseNext(run, group, current, next)) {
            // Back along the order until an earlier item of this host still has a candidate.
            const bool recentOpen = recentSourcesOpen(run, group, host);
            // The newest result is the current item, which has just failed, so the search starts
            // one before it: with 5 results, at index 3. An earlier item can succeed where the
            // current one failed because its thermal neighbours differ.
            for (int e = static_cast<int>(group.results.size()) - 2; e >= 0 && next < 0; --e) {
                const seqResultRecord& r = group.results[static_cast<std::size_t>(e)];
                if (r.host != host) continue;
                // With no recent source open, an item can offer only its own neighbours, so one
                // without uncut neighbours is skipped. Otherwise it is still tried, as the recent
                // results lend it theirs.
                if (!recentOpen && itemAt(group, r.itemIndex).uncutNeighbours <= 0) continue;
                int chosen = -1;
                if (chooseNext(run, group, r.itemIndex, chosen)) next = chosen;
            }
            if (next < 0) {
                // A new chain from where the last cut ended.
                const Dpoint2 from = run.lastCut;
                // With a first window from (0, 0) to (1000, 500) and the last cut ending at (200,
                // 300), the new window reaches (1200, 800).
                next = seqChooseStart(run, group, list, from, {from.x + span.x, from.y + span.y});
            }
        }
        // Passing false keeps the link to the item cut before, even when a new chain has just
        // begun.
        if (!cutItem(run, group, next, false)) return 0;
        current = next;
        --remaining;
    }
    return 1;
}

int seqBands(seqRunContext& run, seqGroup& group)
{
    const geomBox& sheet = run.values.sheetBox;
    const double width = sheet.xmax - sheet.xmin;
    // Every free item lies in exactly one band, counted from the sheet box's left edge: the
    // first band is closed on the left, anything beyond the last one belongs to it.
    std::vector<int> bandOf(group.items.size(), 0);
    for (const seqItem& item : group.items) {
        double x = item.refPoint.x - sheet.xmin;
        // The limits are closed on the right: on a width of 1000, x = 20 stays in band 1 and x =
        // 20.5 goes to band 2. Points left of the sheet box fall in band 1.
        int b = 1;
        while (b < bandCount && x > b * width / bandCount) ++b;
        bandOf[static_cast<std::size_t>(item.itemIndex)] = b;
    }
    const seqHost free{};
    const auto freeItems = group.byHost.find(free);
    // Only free items are put in order here; those in holes are reached through cutItem.
    if (freeItems == group.byHost.end()) return 1;
    int direction = 1;
    bool first = true;
    for (int b = 1; b <= bandCount; ++b) {
        std::vector<int> band;
        for (int i : freeItems->second)
            if (bandOf[static_cast<std::size_t>(i)] == b) band.push_back(i);
        if (band.empty()) continue;
        parray1Detail::quickSort(
            0, static_cast<int>(band.size()),
            [&](int x, int y) {
                double a = itemAt(group, band[static_cast<std::size_t>(x)]).refPoint.y;
                double c = itemAt(group, band[static_cast<std::size_t>(y)]).refPoint.y;
                return a < c ? -1 : a > c ? 1 : 0;
            },
            [&](int x, int y) { std::swap(band[static_cast<std::size_t>(x)], band[static_cast<std::size_t>(y)]); });
        // The band is sorted by rising y, so direction 2 runs it from top to bottom.
        if (direction == 2) std::reverse(band.begin(), band.end());
        for (int i : band) {
            if (itemAt(group, i).isCut) continue;
            if (!cutItem(run, group, i, first)) return 0;
            // Cleared only after a real cut, so the first item cut is the one without a previous
            // item.
            first = false;
        }
        // Style 1 goes up and down in turn, and empty bands do not count: with only bands 1, 4 and
        // 5 filled, they run up, down, up. Other styles run every band upwards.
        if (run.values.style == 1) direction = direction == 1 ? 2 : 1;
    }
    return 1;
}

void seqHoleWindow(const seqRunContext& run, const seqItem& item, int hole, Dpoint2& start, Dpoint2& far)
{
    geomBox box;
    // The hole number is the profile's index in the placed drawing and must name a profile with
    // entities; its box is in sheet coordinates, as the start and far points need to be.
    geomProfileExtents(*seqPlacedDrawing(item).at(hole)->entities, box);
    seqCornerWindow(box, run.values.corner, start, far);
}

int seqReportPart(seqRunContext& run, const seqGroup& group, const seqItem& item)
{
    if (nestParams().DebugOutput == 1) writeDiagnostic(run, group, item);
    // A zero from the progress call becomes 0 here and passes up through cutItem and any enclosing
    // chains, ending the run.
    return seqInstanceProgress("Sequenced Instance", item, "") ? 1 : 0;
}

} // namespace zorafit
