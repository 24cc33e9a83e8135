/*
 * Plans the part model's motion records with the translator's planner. Each record is matched by
 * address to a move in a small table, refreshed from the record, planned, and its feed and blend
 * time are copied back. Later calls on the same record thus build on earlier results, until Reset
 * empties the table and reloads the dynamics.
 */
#include "nc/interpreter/pmac/PmacMotionPlanner.h"

#include "part/PartServices.h"

namespace tarnex::nc {

using tarnex::part::CMotionRecord;

void CPmacMotionPlanner::Reset()
{
    // As a modal reset of the interpreter: no M124, G125 sub-modes off, the default extensions.
    planner_.m124 = false;
    planner_.trace3 = false;
    planner_.leadInMs = 0;
    planner_.leadOutMs = 15;
    LoadMachineDynamics(config_, planner_.dynamics);
    used_ = 0;
    evict_ = 0;
    last_ = -1;
}

PmacMove& CPmacMotionPlanner::MoveOf(const CMotionRecord& record)
{
    int slot = -1;
    for (int i = 0; i < used_; ++i)
        if (records_[i] == &record)
            slot = i;
    if (slot < 0) {
        // The part model plans a handful of records per path; a full table reuses its slots in
        // turn, never the one of the other record of the same call.
        if (used_ < kSlots) {
            slot = used_++;
        } else {
            slot = evict_;
            // With the table full, evict_ = 3 and last_ = 3 give slot 4, and evict_ moves on to 5.
            // Without the skip the two references held by BlendMoves or PlanMove could name the
            // same move.
            if (slot == last_)
                slot = (slot + 1) % kSlots;
            evict_ = (slot + 1) % kSlots;
        }
        records_[slot] = &record;
        moves_[slot] = PmacMove{};
    }
    last_ = slot;
    PmacMove& m = moves_[slot];
    m.start = {record.StartX, record.StartY};
    m.end = {record.EndX, record.EndY};
    m.junction = m.end;
    m.feed = record.Feed;
    m.arc = record.Arc;
    m.clockwise = record.Clockwise;
    m.centre = {record.CX, record.CY};
    m.rapid = record.Rapid;
    m.previous = nullptr;
    // The link is made only while the previous record still holds a slot; otherwise the move is
    // planned as one without a predecessor.
    if (record.Previous)
        for (int i = 0; i < used_; ++i)
            if (records_[i] == record.Previous && i != slot)
                m.previous = &moves_[i];
    return m;
}

// The blend's TS and the stop times have no place in the record and stay in the slot.
void CPmacMotionPlanner::WriteBack(const PmacMove& move, CMotionRecord& record) const
{
    record.Feed = move.feed;
    record.BlendTimeMs = move.ta;
}

void CPmacMotionPlanner::BlendMoves(CMotionRecord& first, CMotionRecord& second)
{
    PmacMove& a = MoveOf(first);
    PmacMove& b = MoveOf(second);
    b.previous = &a;
    planner_.BlendMoves(a, b);
    WriteBack(a, first);
    WriteBack(b, second);
}

void CPmacMotionPlanner::PlanMove(CMotionRecord& move, CMotionRecord* next, int kind, int bigArc)
{
    PmacMove& m = MoveOf(move);
    PmacMove* n = next ? &MoveOf(*next) : nullptr;
    planner_.PlanMove(m, n, kind, bigArc != 0);
    WriteBack(m, move);
    if (next)
        WriteBack(*n, *next);
}

// The text is built just to be measured. Both failures return before a record is written, so on -1
// the caller's records are unchanged.
int CPmacMotionPlanner::PlanTransition(CMotionRecord& cut, CMotionRecord& rapid, CMotionRecord& next,
                                       int previousTimeMs, int previousFeed)
{
    const PmacMove& m = MoveOf(cut);
    const PmacMove& n = MoveOf(next);
    (void)rapid;
    PmacSmartRapidPlan plan;
    if (!planner_.PlanSmartRapid(m, n, previousTimeMs, previousFeed, plan))
        return -1;
    CPmacText text;
    if (!AppendSmartRapidText(plan, planner_.dynamics.minBlendMs, n.feed, text))
        return -1;
    // The plan's first path point belongs to the cut and the next three to the rapid; Points[3] is
    // valid only when FourthPoint is set.
    cut.Points[0][0] = plan.p[0].x;
    cut.Points[0][1] = plan.p[0].y;
    for (int i = 0; i < 3; ++i) {
        rapid.Points[i][0] = plan.p[i + 1].x;
        rapid.Points[i][1] = plan.p[i + 1].y;
    }
    rapid.FourthPoint = plan.slowdown;
    if (plan.slowdown) {
        rapid.Points[3][0] = plan.slowdownStart.x;
        rapid.Points[3][1] = plan.slowdownStart.y;
    }
    rapid.Feed = RoundToInt(plan.rapidSpeed * 60);
    rapid.BlendTimeMs = plan.ta1;
    return text.Length();
}

void RegisterMotionPlanner(tarnex::part::CPartServices& services, CPmacMotionPlanner& planner)
{
    services.Planner = &planner;
}

} // namespace tarnex::nc
