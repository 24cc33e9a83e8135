/*
 * Each request builds a fresh sequencer from the nest's own services, hands the work to it and
 * drops it afterwards, so no sequencing state passes from one call to the next. The service object
 * itself holds no data, which lets one shared instance serve every nest.
 */
#include "partedit/sequencing/NestSequencingService.h"

#include "nest/Nest.h"
#include "nest/NestServices.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "partedit/sequencing/CommonLines.h"
#include "partedit/sequencing/FeatureAvoidSequencer.h"

namespace tarnex::sequencing {

namespace {
CFeatureAvoidSequencer MakeSequencer(const CNest& nest)
{
    const tarnex::nest::CNestServices& s = nest.Services();
    // Default settings apply when the nest's services carry no configuration.
    const CSequencerSettings settings = s.Config ? SequencerSettingsFrom(*s.Config) : CSequencerSettings{};
    return CFeatureAvoidSequencer(settings, tarnex::nest::PartServicesOf(s), nest.SilentRun ? nullptr : s.Interaction);
}
} // namespace

bool CNestSequencingService::SequenceNest(CNest& nest)
{
    CFeatureAvoidSequencer sequencer = MakeSequencer(nest);
    return sequencer.SequenceNest(nest);
}

int CNestSequencingService::BuildCommonLineGroups(CNestLayout& layout, CNest& nest)
{
    CFeatureAvoidSequencer sequencer = MakeSequencer(nest);
    return RebuildCommonLineGroups(layout, nest, sequencer);
}

CNestSequencingService& NestSequencingService()
{
    // Built on the first call and reused by later ones.
    static CNestSequencingService service;
    return service;
}

} // namespace tarnex::sequencing
