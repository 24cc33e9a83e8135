#pragma once

#include "nc/writer/NcWriterServices.h"

namespace tarnex::nc {

// The writer's sequencing questions answered by the part-editing subsystem: containment by its
// placed-part levels, clearance by its feature-avoidance sequencer over every placed path of the
// layout, with the settings of the nest's configuration; the common-line groups that the
// sequencing keeps on the layout, built there first when the layout has none yet.
class CNcSequencingService final : public INcSequencing {
public:
    const CPartFeature* IsInsideOf(const CPart& outer, const CPartInstance& outerAt, const CPart& inner,
                                   const CPartInstance& innerAt) override;
    int TestPathClearance(const CNest& nest, const CNestLayout& layout, double x1, double y1, double x2,
                          double y2) override;
    int CommonLineGroups(CNest& nest, CNestLayout& layout, std::vector<CNcCommonLineGroup>& groups,
                         CString& message) override;
};

// The one service, for the writer's services records.
CNcSequencingService& NcSequencingService();

} // namespace tarnex::nc
