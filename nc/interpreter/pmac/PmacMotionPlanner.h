#pragma once

#include "nc/interpreter/pmac/PmacPlanner.h"
#include "part/ops/EndOfCutServices.h"

class CConfigData;

namespace tarnex::part {
struct CPartServices;
}

// The part model's motion planner: its move records planned by the translator's planner with the
// dynamics of the active configuration, so the end-of-cut transitions of a part are timed as the
// plot times them.
namespace tarnex::nc {

class CPmacMotionPlanner : public tarnex::part::IMotionPlanner {
public:
    // The planner's settings stay the caller's; the dynamics are copied from `config` at Reset.
    CPmacMotionPlanner(CPmacPlanner& planner, const CConfigData& config) : planner_(planner), config_(config) {}

    void Reset() override;
    void BlendMoves(tarnex::part::CMotionRecord& first, tarnex::part::CMotionRecord& second) override;
    void PlanMove(tarnex::part::CMotionRecord& move, tarnex::part::CMotionRecord* next, int kind, int bigArc) override;
    // The length of the rapid's motion text, or -1 when no smart rapid fits.
    int PlanTransition(tarnex::part::CMotionRecord& cut, tarnex::part::CMotionRecord& rapid,
                       tarnex::part::CMotionRecord& next, int previousTimeMs, int previousFeed) override;

private:
    // The planner's move for a record, its geometry and feed taken from the record; the planned
    // values of earlier calls stay, so a blend computed first is seen by the plan after it.
    PmacMove& MoveOf(const tarnex::part::CMotionRecord& record);
    void WriteBack(const PmacMove& move, tarnex::part::CMotionRecord& record) const;

    static constexpr int kSlots = 8;
    CPmacPlanner& planner_;
    const CConfigData& config_;
    const tarnex::part::CMotionRecord* records_[kSlots] = {};
    PmacMove moves_[kSlots];
    int used_ = 0;
    int evict_ = 0;
    int last_ = -1;
};

// Hands the planner to the part model: `services.Planner` then points at it.
void RegisterMotionPlanner(tarnex::part::CPartServices& services, CPmacMotionPlanner& planner);

} // namespace tarnex::nc
