/*
 * Orders a part's features with a sequencer built afresh for each call, either in avoidance bands
 * or nearest first, and keeps the resulting status for LastStatus().
 */
#include "program/SequencerOrdering.h"

#include "part/Part.h"
#include "partedit/sequencing/FeatureAvoidSequencer.h"

#include <algorithm>

void CSequencerFeatureOrdering::Order(CPart& part, bool avoidance, int sections, int straightLead)
{
    using namespace tarnex::sequencing;
    const CSequencerSettings settings = config_ ? SequencerSettingsFrom(*config_) : CSequencerSettings{};
    CFeatureAvoidSequencer sequencer(settings, services_, interaction_);
    // A request for 200 sections is cut to 150, while 0 takes the settings' own count.
    if (avoidance) {
        // A configuration without a section count orders in one band.
        const int bands = sections >= 1 ? std::min(sections, 150) : settings.Sections;
        lastStatus_ = sequencer.SequencePart(part, true, bands, true, straightLead);
        return;
    }
    part.ClearFeatureMarks();
    lastStatus_ = sequencer.SequencePartFeatures(part, false, straightLead);
}
