#pragma once

#include "part/ops/PartOpsServices.h"
#include "partedit/sequencing/FeatureAvoidSequencer.h"

#include <memory>

class CConfigData;

namespace tarnex::sequencing {

// The part model's link to the sequencer: one sequencer per Begin and End, with the settings of
// the configuration as they are at Begin.
class CFeatureAvoidanceService final : public tarnex::part::IFeatureAvoidance {
public:
    // Without a configuration the built-in settings hold.
    explicit CFeatureAvoidanceService(const CConfigData* config = nullptr) : config_(config) {}
    void Begin(CPart& part) override;
    void EnterFeature(int index, CPartFeature& feature) override;
    int TestClearance(double x1, double y1, double x2, double y2, int index, int option) override;
    void RelocateLeads(CPart& part, int option) override;
    void End() override;

private:
    CSequencerSettings Settings() const;

    const CConfigData* config_;
    std::unique_ptr<CFeatureAvoidSequencer> sequencer_;
};

} // namespace tarnex::sequencing
