#pragma once

// Keeps the counters of clusters, their members, mirrored twins and single-part-grid copies in
// step as the run nests: a cluster nested n times nests n times its multiplicity of each member,
// and a member nested on its own leaves fewer copies for the clusters that hold it.

#include <string_view>

#include "engine/profiles/parts/nestPartList.h"

namespace zorafit {

// Before a sheet: single-part-grid copies take their parent's counters, every other part that is
// not a cluster brings the clusters holding it up to date.
void cluSyncPartCounts(nestPartList& list, int withOptional);
// The clusters holding the member follow its counters; 0 when the member is not listed.
int cluUpdateClustersOfMember(std::string_view member, nestPartList& list, int withOptional);
// After a cluster was nested: the other clusters with mirrored elements take its counters and
// those holding its members follow them; 0 when absent or nested 0 times.
int cluExpandNestedCluster(std::string_view cluster, nestPartList& list, int clustersNested);
// Counts a cluster nested a number of times into its members (and their twins); 1.
int cluCountNestedMembers(std::string_view cluster, nestPartList& list, int clustersNested);
// After a member was placed by itself: the clusters holding it recompute what they still need.
int cluCountMemberPlacement(std::string_view member, nestPartList& list, int copiesPlaced);
// The clusters holding the member take its counters divided by their multiplicity.
int cluSetClusterCountsFromMember(std::string_view member, nestPartList& list);
// The parts with copies that must be nested.
int nestCountPartsToNest(const nestPartList& list);

} // namespace zorafit
