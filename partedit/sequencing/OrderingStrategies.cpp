// The fourteen ordering strategies: sweeps over the features' reference points that fill the cut
// order, and the trial loop that keeps the cheapest.

#include "partedit/sequencing/FeatureAvoidSequencer.h"

#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/RoundedPi.h"
#include "partedit/sequencing/SequencingSupport.h"

#include <cmath>

namespace tarnex::sequencing {

namespace {
// Reference coordinates this close sort by the other coordinate.
constexpr float kSortTolerance = 0.0005f;
// A blocked rapid costs as much as this many inches of rapid travel.
constexpr float kBlockedRapidCost = 48;
// A trial must cost less than this to be chosen at all; if none does, TryStrategies falls back to
// the nearest-first order.
constexpr float kNoTrial = 1000000;
} // namespace

void CFeatureAvoidSequencer::FeatureBox(float& minX, float& minY, float& maxX, float& maxY) const
{
    minX = part_->MinX;
    minY = part_->MinY;
    maxX = part_->MaxX;
    maxY = part_->MaxY;
}

// Strategies 0 to 6 place each feature by the lower corner of its box, 7 to 13 by the box centre.
// RunStrategy takes the number modulo 7, so 2 and 9 are the same sector sweep over different
// points. This must therefore run with the same strategy number before RunStrategy does.
void CFeatureAvoidSequencer::SetReferencePoints(int strategy)
{
    float minX, minY, maxX, maxY;
    FeatureBox(minX, minY, maxX, maxY);
    const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    for (CSeqWork& w : work_) {
        const CFloatBox& b = w.Feature->Extents;
        if (strategy <= 6) {
            w.SeqRefX = b.MinX;
            w.SeqRefY = b.MinY;
        } else {
            w.SeqRefX = (b.MinX + b.MaxX) / 2;
            w.SeqRefY = (b.MinY + b.MaxY) / 2;
        }
        // The angle is measured around the centre of the part's box. atan2 gives negative values
        // below the centre, and the sectors run from 0 to two pi, so a quarter turn downwards
        // (-1.57) becomes about 4.71.
        float a = float(std::atan2(double(w.SeqRefY) - cy, double(w.SeqRefX) - cx));
        if (a < 0)
            a += kTwoPiSingle;
        w.SeqAngle = a;
        w.SeqDistance = float(std::hypot(double(w.SeqRefX) - cx, double(w.SeqRefY) - cy));
    }
}

// The exchange sorts: the tolerance makes "out of order" no strict weak order, so the result is
// defined by this procedure and no other.
void CFeatureAvoidSequencer::SortByX(int from, int to, bool descending)
{
    // Sorts the slots from `from` up to but not including `to`. Features tied in X go by rising Y
    // even when descending is set: at (1.0000, 5) and (1.0003, 2) the second comes first either
    // way.
    for (int i = from; i < to - 1; ++i)
        for (int j = i + 1; j < to; ++j) {
            const CSeqWork* a = order_[size_t(i)];
            const CSeqWork* b = order_[size_t(j)];
            const bool swap = std::fabs(a->SeqRefX - b->SeqRefX) < kSortTolerance
                                  ? a->SeqRefY > b->SeqRefY
                                  : (descending ? b->SeqRefX > a->SeqRefX : b->SeqRefX < a->SeqRefX);
            if (swap)
                std::swap(order_[size_t(i)], order_[size_t(j)]);
        }
}

// The counterpart of SortByX for columns: ties in Y go by rising X whatever the direction.
void CFeatureAvoidSequencer::SortByY(int from, int to, bool descending)
{
    for (int i = from; i < to - 1; ++i)
        for (int j = i + 1; j < to; ++j) {
            const CSeqWork* a = order_[size_t(i)];
            const CSeqWork* b = order_[size_t(j)];
            const bool swap = std::fabs(a->SeqRefY - b->SeqRefY) < kSortTolerance
                                  ? a->SeqRefX > b->SeqRefX
                                  : (descending ? b->SeqRefY > a->SeqRefY : b->SeqRefY < a->SeqRefY);
            if (swap)
                std::swap(order_[size_t(i)], order_[size_t(j)]);
        }
}

void CFeatureAvoidSequencer::SortByAngle(int from, int to)
{
    for (int i = from; i < to - 1; ++i)
        for (int j = i + 1; j < to; ++j)
            if (order_[size_t(i)]->SeqAngle > order_[size_t(j)]->SeqAngle)
                std::swap(order_[size_t(i)], order_[size_t(j)]);
}

// Appends, in list order, the features with lower < reference <= upper; areaFilter 1 keeps those
// below the mean area, 2 those at or above it.
void CFeatureAvoidSequencer::CollectBand(int& at, float lower, float upper, bool onX, int areaFilter)
{
    for (CSeqWork& w : work_) {
        const float v = onX ? w.SeqRefX : w.SeqRefY;
        // The open lower and closed upper limit put a point on a shared edge into one band only. A
        // reference exactly on the lowest limit of a sweep belongs to no band.
        if (!(lower < v && v <= upper))
            continue;
        if ((areaFilter == 1 && !(w.Feature->Area < meanArea_)) || (areaFilter == 2 && w.Feature->Area < meanArea_))
            continue;
        order_[size_t(at++)] = &w;
    }
}

// Types 0 and 1 start at maxY and work down, 2 and 3 start at minY and work up; 0 and 2 run the
// first row towards rising X, 1 and 3 towards falling X. With Y from 0 to 10, count 2 and type 2,
// the bands are 0 < y <= 5 and then 5 < y <= 10. The count must be at least 1, since it divides
// the height.
void CFeatureAvoidSequencer::SweepRows(int count, int type, bool serpentine)
{
    ClearOrder();
    float minX, minY, maxX, maxY;
    FeatureBox(minX, minY, maxX, maxY);
    const float h = std::fabs(maxY - minY) / float(count);
    const bool up = type == 2 || type == 3;
    float lower = up ? minY : maxY - h, upper = up ? minY + h : maxY;
    bool descending = type == 1 || type == 3;
    int at = 0;
    for (int band = 0; band < count; ++band) {
        const int from = at;
        CollectBand(at, lower, upper, false, 0);
        // An empty band does not flip the direction, so successive occupied rows still run
        // opposite ways and the head need not return across the part.
        if (at > from) {
            SortByX(from, at, descending);
            if (serpentine)
                descending = !descending;
        }
        lower += up ? h : -h;
        upper += up ? h : -h;
    }
    EndOrder(at);
}

// Uses the same corner numbers as SweepRows, turned to columns: 0 and 2 start at minX, 1 and 3 at
// maxX, while 0 and 1 run the first column down from maxY and 2 and 3 up from minY.
void CFeatureAvoidSequencer::SweepColumns(int count, int type, bool serpentine)
{
    ClearOrder();
    float minX, minY, maxX, maxY;
    FeatureBox(minX, minY, maxX, maxY);
    const float wdt = std::fabs(maxX - minX) / float(count);
    const bool right = type == 0 || type == 2;
    float lower = right ? minX : maxX - wdt, upper = right ? minX + wdt : maxX;
    bool descending = type == 0 || type == 1;
    int at = 0;
    for (int band = 0; band < count; ++band) {
        const int from = at;
        CollectBand(at, lower, upper, true, 0);
        if (at > from) {
            SortByY(from, at, descending);
            if (serpentine)
                descending = !descending;
        }
        lower += right ? wdt : -wdt;
        upper += right ? wdt : -wdt;
    }
    EndOrder(at);
}

void CFeatureAvoidSequencer::SweepSectors(int count)
{
    ClearOrder();
    const float step = kTwoPiSingle / float(count);
    float lower = 0, upper = step;
    int at = 0;
    for (int k = 0; k < count; ++k) {
        const int from = at;
        for (CSeqWork& w : work_)
            if (lower < w.SeqAngle && w.SeqAngle <= upper)
                order_[size_t(at++)] = &w;
        if (at > from) {
            // The sector's upper angle picks the sort for the whole sector. With four sectors the
            // limits are about 1.57, 3.14, 4.71 and 6.28, which give falling X, falling Y, rising
            // X and rising Y. The first two ranges overlap slightly, so the order of the tests
            // matters.
            const float u = upper;
            // The limits as they stand: they follow the boundary counter-clockwise.
            if (u <= 0.78639753f || u > 5.4977827f)
                SortByY(from, at, false);
            else if (0.7853975f < u && u <= 2.3571926f)
                SortByX(from, at, true);
            else if (2.3561926f < u && u <= 3.9279876f)
                SortByY(from, at, true);
            else
                SortByX(from, at, false);
        }
        lower = upper;
        upper = lower + step;
    }
    EndOrder(at);
}

void CFeatureAvoidSequencer::SweepRingsOutward(int count)
{
    ClearOrder();
    float minX, minY, maxX, maxY;
    FeatureBox(minX, minY, maxX, maxY);
    // Half the box diagonal reaches the corners, so the rings span the whole box and not just its
    // inscribed circle.
    const float r = 0.5f * float(std::hypot(double(maxX) - minX, double(maxY) - minY));
    const float w = r / float(count);
    float upper = 0;
    int at = 0;
    for (int k = 1; k <= count; ++k) {
        // The first ring starts below zero so that a feature exactly at the centre, at distance 0,
        // passes the strict lower test.
        const float lower = k == 1 ? -0.01f : (k == 2 ? w + 0.01f : upper);
        upper += w;
        const int from = at;
        for (CSeqWork& s : work_)
            if (lower < s.SeqDistance && s.SeqDistance <= upper)
                order_[size_t(at++)] = &s;
        SortByAngle(from, at);
    }
    EndOrder(at);
}

void CFeatureAvoidSequencer::SweepRingsInward(int count)
{
    ClearOrder();
    float minX, minY, maxX, maxY;
    FeatureBox(minX, minY, maxX, maxY);
    const float r = 0.5f * float(std::hypot(double(maxX) - minX, double(maxY) - minY));
    const float w = r / float(count);
    float upper = r;
    int at = 0;
    for (int k = 1; k <= count; ++k) {
        float lower = upper - w;
        const float nextUpper = lower;
        // Repeated subtraction may leave the innermost limit slightly above zero; widening it
        // keeps a feature at the centre in the last ring.
        if (k == count)
            lower -= 0.01f;
        const int from = at;
        for (CSeqWork& s : work_)
            if (lower <= s.SeqDistance && s.SeqDistance < upper)
                order_[size_t(at++)] = &s;
        SortByAngle(from, at);
        upper = nextUpper;
    }
    EndOrder(at);
}

// Goes up through the rows with the features below the mean area, then back down with the rest, so
// the large ones are cut last and the return trip is used.
void CFeatureAvoidSequencer::SweepRowsSmallFirst(int count)
{
    ClearOrder();
    float minX, minY, maxX, maxY;
    FeatureBox(minX, minY, maxX, maxY);
    const float height = maxY - minY;
    int flag = 0, at = 0;
    for (int c = 0; c < count; ++c) {
        const int from = at;
        // Limits come from the band index rather than a running sum, so neighbouring bands share
        // exactly the same edge value and no feature slips between them.
        CollectBand(at, minY + float(c) * height / float(count), minY + float(c + 1) * height / float(count), false, 1);
        // Band parity alternates the direction, and flag flips on each empty band to cancel the
        // parity it skipped. If row 0 runs with rising X and row 1 is empty, row 2 has parity 0
        // but flag 1 and so runs with falling X.
        if (at > from)
            SortByX(from, at, (flag ^ (c % 2)) == 1);
        else
            flag ^= 1;
    }
    // Band k here is the row with index k - 1 above, so its parity is the opposite one: the top
    // row is swept back against the direction it had on the way up.
    for (int k = count; k >= 1; --k) {
        const int from = at;
        CollectBand(at, minY + float(k - 1) * height / float(count), minY + float(k) * height / float(count), false, 2);
        if (at > from)
            SortByX(from, at, (flag ^ (k % 2)) == 1);
        else
            flag ^= 1;
    }
    EndOrder(at);
}

// The same out-and-back scheme as SweepRowsSmallFirst, with columns from minX to maxX for the
// small features and back for the large ones.
void CFeatureAvoidSequencer::SweepColumnsSmallFirst(int count)
{
    ClearOrder();
    float minX, minY, maxX, maxY;
    FeatureBox(minX, minY, maxX, maxY);
    const float width = maxX - minX;
    int flag = 0, at = 0;
    for (int c = 0; c < count; ++c) {
        const int from = at;
        CollectBand(at, minX + float(c) * width / float(count), minX + float(c + 1) * width / float(count), true, 1);
        if (at > from)
            SortByY(from, at, (flag ^ (c % 2)) == 1);
        else
            flag ^= 1;
    }
    for (int k = count; k >= 1; --k) {
        const int from = at;
        CollectBand(at, minX + float(k - 1) * width / float(count), minX + float(k) * width / float(count), true, 2);
        if (at > from)
            SortByY(from, at, (flag ^ (k % 2)) == 1);
        else
            flag ^= 1;
    }
    EndOrder(at);
}

int CFeatureAvoidSequencer::RunStrategy(int sections, int strategy, bool apply)
{
    // The caller counts only a result of 1 as a usable trial, so 0 makes it skip the combination.
    // Sections below 1 would also divide by zero in the sweeps.
    if (strategy < 0 || strategy > 13 || sections < 1)
        return 0;
    switch (strategy % 7) {
    case 0:
        SweepRows(sections, 2, true);
        break;
    case 1:
        SweepColumns(sections, 2, true);
        break;
    case 2:
        SweepSectors(sections);
        break;
    case 3:
        SweepRingsOutward(sections);
        break;
    case 4:
        SweepRowsSmallFirst(sections);
        break;
    case 5:
        SweepColumnsSmallFirst(sections);
        break;
    default:
        SweepRingsInward(sections);
        break;
    }
    return AssignLeads(apply);
}

int CFeatureAvoidSequencer::TryStrategies(CPart& part, bool placeOutlineLead, int sections)
{
    // Must be set before any sweep, since FeatureBox reads the box through it.
    part_ = &part;
    const int strategyCount = 14;
    std::vector<CPartFeature*> all, etch, cut;
    for (CPartFeature* f : part.Features) {
        all.push_back(f);
        (f->IsEtchProcess(services_) ? etch : cut).push_back(f);
    }
    // Two passes need both kinds of feature; otherwise the single pass works on the full list in
    // its given order.
    const bool twoPasses = settings_.EtchFirst && !etch.empty() && !cut.empty();
    if (!twoPasses) {
        etch.clear();
        cut.clear();
    }
    const int passes = twoPasses ? 2 : 1;
    lastStrategy_ = -1;
    lastSections_ = 0;
    CProgress progress(interaction_, kRunningFeatureAvoidance, passes * sections * strategyCount);
    std::vector<CPartFeature*> ordered;
    // The exit of the last etch feature: its list position in the first pass, its cut position in
    // the second.
    bool haveLastExit = false;
    float lastExitX = 0, lastExitY = 0;
    for (int pass = 0; pass < passes; ++pass) {
        LoadWork(twoPasses ? (pass == 0 ? etch : cut) : all);
        const int n = int(work_.size());
        // Points into work_, so it is good only until the next LoadWork; the second pass uses the
        // saved exit coordinates instead.
        const CSeqWork* lastEtch = twoPasses && pass == 0 && n > 0 ? &work_.back() : nullptr;
        float best = kNoTrial;
        int bestSections = 0, bestStrategy = -1;
        for (int i = 0; i < strategyCount; ++i) {
            SetReferencePoints(i);
            for (int b = 1; b <= sections; ++b) {
                // One step per trial, failed ones included, matches the range set above: 2 passes
                // with 10 sections make 280. A stop leaves the part's feature list in its old
                // order, as that is replaced only after the last pass.
                if (!progress.Step()) {
                    progress.End();
                    return kSequenceStopped;
                }
                if (RunStrategy(b, i, false) != 1)
                    continue;
                // Two blocked moves and 30 of travel cost 2 * 48 + 30 = 126, which beats a clear
                // order of 130 but loses to one of 120.
                float cost = kBlockedRapidCost * float(CountBlockedRapids(true)) + TotalRapidLength();
                if (twoPasses && n > 0) {
                    const float ex = lastEtch ? lastEtch->SeqExitX : lastExitX;
                    const float ey = lastEtch ? lastEtch->SeqExitY : lastExitY;
                    if (lastEtch || haveLastExit)
                        cost += float(std::hypot(double(order_[0]->SeqEntryX) - ex, double(order_[0]->SeqEntryY) - ey));
                }
                // The strict comparison keeps the earlier strategy, and within it the fewer
                // sections, when costs are equal.
                if (cost < best) {
                    best = cost;
                    bestSections = b;
                    bestStrategy = i;
                }
            }
        }
        // Also reached when sections is below 1, as no trial runs then. A failure in the second
        // pass discards the etch order already collected in `ordered`.
        if (bestStrategy < 0) {
            // The whole list again, not only this pass's half of it.
            ReplaceFeatureOrder(part, all);
            LoadWork(all);
            SequenceNearestFirst();
            progress.End();
            Warn(interaction_, kAvoidanceFallbackWarning);
            return kNoAvoidanceSolution;
        }
        // The work list still holds the reference points of strategy 13 and the order of the last
        // trial, so both steps are repeated for the winner, this time with apply set.
        SetReferencePoints(bestStrategy);
        RunStrategy(bestSections, bestStrategy, true);
        lastStrategy_ = bestStrategy;
        lastSections_ = bestSections;
        for (int k = 0; k < n; ++k)
            ordered.push_back(order_[size_t(k)]->Feature);
        // The first pass hands this exit to the second as its starting point; the exit of the
        // final pass is where the outline's lead is placed from.
        if (n > 0) {
            haveLastExit = true;
            lastExitX = order_[size_t(n - 1)]->SeqExitX;
            lastExitY = order_[size_t(n - 1)]->SeqExitY;
        }
    }
    ReplaceFeatureOrder(part, ordered);
    if (placeOutlineLead && !ordered.empty())
        PlaceOutlineLead(lastExitX, lastExitY, true);
    progress.End();
    return kSequenceOk;
}

} // namespace tarnex::sequencing
