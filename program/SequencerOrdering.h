#pragma once

#include "cad/DxfConvert.h"

// The conversion's feature order by the part-editing subsystem's feature-avoidance sequencer:
// feature avoidance when the conversion asks for it, nearest first otherwise. Every part gets a
// sequencer of its own, made with the configuration's values as they are at that moment.
class CSequencerFeatureOrdering final : public ICadFeatureOrdering {
public:
    // Without a configuration the sequencer's built-in values hold; `interaction` shows the
    // sequencer's warnings (null: none).
    CSequencerFeatureOrdering(const CConfigData* config, const tarnex::part::CPartServices& services,
                              tarnex::IInteraction* interaction)
        : config_(config), services_(services), interaction_(interaction)
    {}
    void Order(CPart& part, bool avoidance, int sections, int straightLead) override;
    // The sequencer's status of the last part: kStatusSuccess, 142 (nearest first was applied) or 716.
    int LastStatus() const { return lastStatus_; }

private:
    const CConfigData* config_;
    const tarnex::part::CPartServices& services_;
    tarnex::IInteraction* interaction_;
    int lastStatus_ = 0;
};
