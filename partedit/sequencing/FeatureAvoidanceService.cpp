/*
 * Passes the part model's feature-avoidance calls to a sequencer that lives from Begin to End.
 * Begin loads the part, EnterFeature fills the cut order position by position, and TestClearance
 * tests moves against what has been entered.
 */
#include "partedit/sequencing/FeatureAvoidanceService.h"

#include "part/Part.h"
#include "part/PartServices.h"

namespace tarnex::sequencing {

CSequencerSettings CFeatureAvoidanceService::Settings() const
{
    return config_ ? SequencerSettingsFrom(*config_) : CSequencerSettings{};
}

void CFeatureAvoidanceService::Begin(CPart& part)
{
    sequencer_ = std::make_unique<CFeatureAvoidSequencer>(Settings(), part.Services(), part.Services().Interaction);
    sequencer_->Begin(part);
}

void CFeatureAvoidanceService::EnterFeature(int index, CPartFeature& feature)
{
    if (sequencer_)
        sequencer_->EnterFeature(index, feature);
}

int CFeatureAvoidanceService::TestClearance(double x1, double y1, double x2, double y2, int index, int option)
{
    // Outside Begin and End there is no cut order to test against, so the move counts as clear.
    if (!sequencer_)
        return kPathClear;
    return sequencer_->TestPathClearance(CRapidPath{x1, y1, x2, y2}, index, option != 0);
}

void CFeatureAvoidanceService::RelocateLeads(CPart& part, int option)
{
    // A separate sequencer keeps the cut order of an open Begin untouched; its status is dropped.
    CFeatureAvoidSequencer sequencer(Settings(), part.Services(), part.Services().Interaction);
    sequencer.ResequencePart(part, option);
}

void CFeatureAvoidanceService::End() { sequencer_.reset(); }

} // namespace tarnex::sequencing
