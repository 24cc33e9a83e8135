/*
 * Answers containment, clearance and common-line questions by turning nest data into what the
 * sequencing code takes. The clearance test flattens a whole layout into one temporary part and
 * runs a sequencer over it, while the common-line query reads groups kept with the layout and has
 * them built when absent. Where a sequencer is needed, its settings come from the nest's
 * configuration, or are the defaults when there is none. The service holds no state between calls,
 * so the queries may come in any order.
 */
#include "nc/writer/NcSequencingService.h"

#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nest/NestServices.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "partedit/sequencing/CommonLines.h"
#include "partedit/sequencing/FeatureAvoidSequencer.h"
#include "partedit/sequencing/NestLevel.h"
#include "platform/StatusCodes.h"
#include "platform/Transform2D.h"

namespace tarnex::nc {

const CPartFeature* CNcSequencingService::IsInsideOf(const CPart& outer, const CPartInstance& outerAt,
                                                     const CPart& inner, const CPartInstance& innerAt)
{
    // The level records take the parts by pointer for the sequencing that rewrites them; the
    // containment test only reads them.
    const sequencing::CNestedPart container(const_cast<CPart*>(&outer), const_cast<CPartInstance*>(&outerAt));
    const sequencing::CNestedPart candidate(const_cast<CPart*>(&inner), const_cast<CPartInstance*>(&innerAt));
    // Starts as null so that a positive test that names no hole also returns null, the same answer
    // as a failed test.
    const CPartFeature* hole = nullptr;
    return container.IsInsideOf(candidate, &hole) ? hole : nullptr;
}

// Returns 1 for a clear move and 0 for any other outcome. The scratch part is built anew on each
// call, so the cost grows with every placed path of the layout.
int CNcSequencingService::TestPathClearance(const CNest& nest, const CNestLayout& layout, double x1, double y1,
                                            double x2, double y2)
{
    const nest::CNestServices& services = nest.Services();
    const part::CPartServices& partServices = nest::PartServicesOf(services);
    // Every placed path of the layout, in sheet coordinates, as the features of one scratch part:
    // the sequencer then tests the move against all of them as cut.
    CPart sheet(partServices);
    for (const CInstanceList* list : layout.InstanceLists) {
        const CPart* part = nest.FindPart(list->Part);
        // An instance list whose part the nest does not find adds no paths, so the move is not
        // tested against it.
        if (!part)
            continue;
        for (const CPartInstance* instance : list->Instances) {
            const CTransform2D placement = sequencing::PlacementOf(*instance);
            auto place = [&](const CPartFeature& feature) {
                // The part's own feature stays in part coordinates and is shared by all its
                // instances, so a clone is moved. Extents and area are worked out again because
                // the move makes the old ones stale.
                std::unique_ptr<CPartFeature> placed = feature.Clone();
                placed->Transform(partServices, placement);
                placed->UpdateExtents(partServices, false, false);
                placed->ComputeArea();
                sheet.Features.AddTail(std::move(placed));
            };
            for (const CPartFeature* feature : part->Features)
                place(*feature);
            if (part->Outline)
                place(*part->Outline);
        }
    }
    const sequencing::CSequencerSettings settings =
        services.Config ? sequencing::SequencerSettingsFrom(*services.Config) : sequencing::CSequencerSettings{};
    sequencing::CFeatureAvoidSequencer sequencer(settings, partServices);
    sequencer.Begin(sheet);
    // The second argument is the index of the last feature: 12 placed paths give 11, and an empty
    // sheet gives -1.
    const int result =
        sequencer.TestPathClearance(sequencing::CRapidPath{x1, y1, x2, y2}, int(sheet.Features.GetCount()) - 1, false);
    return result == sequencing::kPathClear ? 1 : 0;
}

int CNcSequencingService::CommonLineGroups(CNest& nest, CNestLayout& layout, std::vector<CNcCommonLineGroup>& groups,
                                           CString& message)
{
    // Cleared before any return, so a caller never sees the groups of an earlier layout, even on
    // an error.
    groups.clear();
    if (layout.CommonEdges.IsEmpty())
        return kStatusSuccess;
    if (!sequencing::CommonLineGroupsOf(layout)) {
        // A nest read from its file has its common edges but not the groups built from them. Its
        // messages come back to the writer here rather than through a window of the sequencer.
        const nest::CNestServices& services = nest.Services();
        const sequencing::CSequencerSettings settings =
            services.Config ? sequencing::SequencerSettingsFrom(*services.Config) : sequencing::CSequencerSettings{};
        const sequencing::CFeatureAvoidSequencer sequencer(settings, nest::PartServicesOf(services));
        sequencing::RebuildCommonLineGroups(layout, nest, sequencer);
    }
    // Fetched again because the rebuild may just have put the list on the layout. No list at this
    // point counts as no groups, not as a failure.
    const sequencing::CCommonLineGroupList* list = sequencing::CommonLineGroupsOf(layout);
    if (!list)
        return kStatusSuccess;
    if (list->Status != kStatusSuccess) {
        message = list->Error;
        return list->Status;
    }
    for (const auto& group : list->Groups) {
        CNcCommonLineGroup& out = groups.emplace_back();
        // Members are fetched by a position that counts from 1, so a group of three is read at 1,
        // 2 and 3. A position that yields no member is left out.
        for (int n = 1; n <= int(group->Members.size()); ++n) {
            const sequencing::CCLSubPart* member = sequencing::CommonLineListGetAt(*group, n);
            if (!member)
                continue;
            CNcCommonLineMember& m = out.Members.emplace_back();
            m.Instance = member->Instance;
            for (const CPartFeature* piece : member->Pieces)
                m.Pieces.push_back(piece);
        }
    }
    return kStatusSuccess;
}

CNcSequencingService& NcSequencingService()
{
    // Created on the first call and shared by all callers from then on.
    static CNcSequencingService service;
    return service;
}

} // namespace tarnex::nc
