/*
 * Converts a demand in copies into whole clusters and reports the copies these cannot supply. The
 * second function reads the copies per cluster from a part that is a cluster of itself, with 0 for
 * every other part.
 */
#include "engine/profiles/parts/gridClusterQuantities.h"

#include <algorithm>
#include <string>

#include "engine/base/nestError.h"
#include "engine/base/nestMessageIds.h"

namespace zorafit {

gridClusterCounts gridClusterQuantities(std::string_view part, int minimum, int maximum, int copiesPerCluster)
{
    const int n = std::max(copiesPerCluster, 1);
    minimum = std::max(minimum, 0);
    maximum = std::max(maximum, minimum);
    gridClusterCounts counts;
    counts.minimum = minimum / n;
    counts.copiesShort = minimum - counts.minimum * n;
    // With 4 copies per cluster, a minimum of 10 gives 2 clusters and 2 copies short; a maximum of
    // 12 has room for a third cluster, a maximum of 11 does not.
    if (counts.copiesShort > 0 && (counts.minimum + 1) * n <= maximum) {
        ++counts.minimum;
        counts.copiesShort = 0;
    }
    // Needs the minimum before the next line caps it, or copies already asked for would count as
    // optional.
    const int optional = std::min(std::max(maximum - counts.minimum * n, 0) / n, 32767);
    counts.minimum = std::min(counts.minimum, 32767);
    counts.maximum = counts.minimum + optional;
    // The copies past the largest count of clusters are short too.
    counts.copiesShort = static_cast<int>(std::max(static_cast<long long>(minimum) - 1LL * counts.minimum * n, 0LL));
    // One copy per cluster and a minimum of 40000 leave 7233 copies short after the cap.
    if (counts.copiesShort > 0)
        nestReportMessage(nestMsgGridCopiesShort, nestSeverity::warning, nestOutput::shown, std::string(part),
                          counts.copiesShort);
    return counts;
}

int gridSelfClusterCopies(const partToBeNested& part)
{
    if (part.clusterFlag != 1 || !part.cluster || part.cluster->memberCount != 1) return 0;
    const clusterElement* element = part.cluster->members.find(0);
    if (!element || !nestNamesEqualNoCase(element->nameView(), part.nameView())) return 0;
    return element->copies();
}

} // namespace zorafit
