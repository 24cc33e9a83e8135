/*
 * Keeps the nested and remaining counts of parts and of the clusters built from them in step; both
 * are entries of the same nestPartList. Placed clusters are counted down onto their members by
 * cluCountNestedMembers, while the functions that start from a member carry its counts up to the
 * clusters holding it, divided by the copies one cluster takes. Those read the member's counts as
 * they stand, so the member has to be counted first. Each pass that changes counts and runs to its
 * end checks nestPartListCountsHold.
 */
#include "engine/profiles/parts/clusterCounters.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/nestInvariant.h"

namespace zorafit {

namespace {

bool isGridCopy(const partToBeNested& p) { return p.singlePartGrid != 0; }
// The flag alone is not enough: forElements dereferences the cluster data, so both are required.
bool isCluster(const partToBeNested& p) { return p.clusterFlag == 1 && p.cluster; }

// The elements of a cluster in use, with their multiplicity (at least 1).
template <class Visit> void forElements(const partToBeNested& cluster, Visit visit)
{
    // An index without an element is skipped, and a visitor that returns false ends the walk
    // early.
    for (int i = 0; i < cluster.cluster->memberCount; ++i) {
        const clusterElement* e = cluster.cluster->members.find(i);
        if (!e) continue;
        if (!visit(e->nameView(), e->copies())) return;
    }
}

bool startsWithMirror(std::string_view name)
{
    return name.size() >= 6 && nestNamesEqualNoCase(name.substr(0, 6), "Mirror");
}

void addNested(partToBeNested& m, int add)
{
    // The total before the addition decides for the whole batch, which is not split: with
    // minQuantity 10 and 8 nested, 4 more all go to nestedOnSheet and optionalNested stays as it
    // is.
    if (m.totalNested < m.minQuantity) {
        m.stillToNest -= add;
        m.nestedOnSheet += add;
    } else {
        m.optionalNested += add;
    }
    m.totalNested += add;
}

} // namespace

void cluSyncPartCounts(nestPartList& list, int withOptional)
{
    for (int i = 0; i < list.count(); ++i) {
        partToBeNested& p = *list.at(i);
        if (isGridCopy(p)) {
            // A grid copy mirrors its parent's counts instead of updating clusters itself; one
            // whose parent is not in the list keeps its own.
            if (const partToBeNested* parent = list.at(list.findNoCase(p.parentView()))) {
                p.nestedOnSheet = parent->nestedOnSheet;
                p.stillToNest = parent->stillToNest;
                p.totalNested = parent->totalNested;
            }
        } else if (!isCluster(p)) {
            cluUpdateClustersOfMember(std::string(p.nameView()), list, withOptional);
        }
    }
    NEST_INVARIANT(nestPartListCountsHold(list));
}

int cluUpdateClustersOfMember(std::string_view member, nestPartList& list, int withOptional)
{
    const partToBeNested* found = list.at(list.findNoCase(member));
    if (!found) return 0;
    // A copy, because the loop below writes to entries of the same list and every cluster must be
    // measured against the same member counts.
    const partToBeNested m = *found;
    if (isGridCopy(m)) return 1;
    for (int i = 0; i < list.count(); ++i) {
        partToBeNested& c = *list.at(i);
        if (!isCluster(c)) continue;
        forElements(c, [&](std::string_view name, int n) {
            if (!nestNamesEqualNoCase(name, m.nameView())) return true;
            // One used-up member is enough to close the cluster: it is marked as fully nested,
            // whatever its other members still have.
            if (m.totalNested == m.maxQuantity) {
                if (c.totalNested < c.maxQuantity) {
                    c.totalNested = c.maxQuantity;
                    c.optionalNested = c.maxQuantity - c.minQuantity;
                    c.stillToNest = 0;
                }
            } else if (m.totalNested < m.maxQuantity) {
                if (m.totalNested < m.minQuantity) {
                    // Whole clusters the member's open minimum can still fill: minimum 10, 4
                    // nested and 2 per cluster give 3. The minimum with the old value means this
                    // step only lowers stillToNest, so with several members the scarcest one
                    // decides.
                    int k = (m.minQuantity - m.totalNested) / n;
                    c.stillToNest = std::min(c.stillToNest, k);
                } else {
                    c.stillToNest = 0;
                    if (m.optionalNested > 0 && withOptional) {
                        // Here k is the number of clusters the member's remaining optional copies
                        // can fill: maximum 20, minimum 10, 4 optional nested and 2 per cluster
                        // give 3. optionalNested is only ever raised, to the point where
                        // maxQuantity less optionalNested equals k.
                        int k = (m.maxQuantity - m.minQuantity - m.optionalNested) / n;
                        if (k < c.maxQuantity - c.optionalNested) c.optionalNested = c.maxQuantity - k;
                    }
                }
            }
            return true;
        });
    }
    NEST_INVARIANT(nestPartListCountsHold(list));
    return 1;
}

int cluExpandNestedCluster(std::string_view clusterName, nestPartList& list, int clustersNested)
{
    partToBeNested* found = list.at(list.findExact(clusterName));
    if (!found || clustersNested == 0 || !found->cluster) return 0;
    // cluUpdateClustersOfMember may rewrite this very entry during the loops, so the counts passed
    // on come from a copy taken at the start.
    const partToBeNested c = *found;
    forElements(c, [&](std::string_view member, int) {
        std::string m(member);
        for (int k = 0; k < list.count(); ++k) {
            partToBeNested& other = *list.at(k);
            if (!isCluster(other) || other.nameView() == c.nameView()) continue;
            bool update = false;
            forElements(other, [&](std::string_view name, int) {
                if (startsWithMirror(name)) {
                    other.nestedOnSheet = c.nestedOnSheet;
                    other.stillToNest = c.stillToNest;
                    other.optionalNested = c.optionalNested;
                    other.totalNested = c.totalNested;
                }
                // The walk stops at the first match, since one shared member already calls for the
                // update; it runs after the walk, once per cluster and member.
                if (nestNamesEqualNoCase(name, m)) {
                    update = true;
                    return false;
                }
                return true;
            });
            if (update) cluUpdateClustersOfMember(m, list, 1);
        }
        return true;
    });
    NEST_INVARIANT(nestPartListCountsHold(list));
    return 1;
}

int cluCountNestedMembers(std::string_view clusterName, nestPartList& list, int clustersNested)
{
    partToBeNested* found = list.at(list.findExact(clusterName));
    if (!found || !found->cluster) return 1;
    partToBeNested c = *found;
    int kind = c.cluster->kind;
    // Other kinds leave the members uncounted, yet the result is still 1, as it is for a name that
    // is no cluster.
    if (kind < 1 || kind > 12 || kind == 6 || kind == 8) return 1;
    forElements(c, [&](std::string_view element, int d) {
        for (int i = 0; i < list.count(); ++i) {
            partToBeNested& m = *list.at(i);
            // A part nested as a cluster of itself counts its clusters once, as placed.
            if (m.nameView() == c.nameView()) continue;
            bool gridCopy = isGridCopy(m);
            // Grid copies are matched by their parent's name, and the loop does not stop at a
            // match, so a part and its grid copies all receive the count.
            std::string_view compared = gridCopy ? m.parentView() : m.nameView();
            if (!nestNamesEqualNoCase(compared, element)) continue;
            if (gridCopy && isGridCopy(c) && c.parentView() == m.parentView()) continue;
            // Three clusters holding the member twice add 6 copies.
            int add = clustersNested * d;
            if (m.totalNested < m.maxQuantity) addNested(m, add);
            // A twin that shares the part's quantity counts its copies with the part's; a half-count
            // twin holds its own half, as the order strategy for twins keeps it.
            if (m.halfCount == 0 && m.parentView() == "noParent") {
                if (partToBeNested* twin = list.at(list.findExact("Mirror" + std::string(m.nameView()))))
                    addNested(*twin, add);
            }
        }
        return true;
    });
    NEST_INVARIANT(nestPartListCountsHold(list));
    return 1;
}

int cluCountMemberPlacement(std::string_view member, nestPartList& list, int copiesPlaced)
{
    const partToBeNested* found = list.at(list.findExact(member));
    if (!found) return 0;
    const partToBeNested m = *found;
    // A member with nothing on the sheet and its minimum still open has no placement to pass on.
    if (m.nestedOnSheet == 0 && m.totalNested < m.minQuantity) return 0;
    bool memberGrid = isGridCopy(m);
    std::string inUse(memberGrid ? m.parentView() : m.nameView());
    for (int i = 0; i < list.count(); ++i) {
        partToBeNested& c = *list.at(i);
        bool clusterGrid = isGridCopy(c);
        // A grid copy is let in without the cluster flag, but it still needs cluster data for the
        // walk over its elements.
        if ((!isCluster(c) && !clusterGrid) || !c.cluster) continue;
        if (memberGrid && clusterGrid && c.parentView() == m.parentView()) continue;
        forElements(c, [&](std::string_view name, int n) {
            if (!nestNamesEqualNoCase(name, inUse) || c.totalNested >= c.maxQuantity) return true;
            if (clusterGrid) c.totalNested += copiesPlaced;
            if (copiesPlaced > 0) {
                double r = m.stillToNest;
                double o = 0.0;
                // Once optional copies are nested, the room left is counted from the optional
                // range instead of from stillToNest.
                if (m.optionalNested > 0) {
                    r = m.maxQuantity - m.minQuantity - m.optionalNested;
                    o = m.optionalNested;
                }
                // Room is rounded down and use is rounded up, because a cluster needs all its
                // copies: maximum 20, minimum 10, 5 optional nested and 2 per cluster leave room
                // for 2 clusters and count 3 as used.
                r = std::trunc(r / n);
                o = std::ceil(o / n);
                c.stillToNest = std::max(0, static_cast<int>(r));
                c.optionalNested = static_cast<int>(o);
            }
            return true;
        });
    }
    NEST_INVARIANT(nestPartListCountsHold(list));
    return 1;
}

int cluSetClusterCountsFromMember(std::string_view member, nestPartList& list)
{
    const partToBeNested* found = list.at(list.findExact(member));
    if (!found) return 0;
    const partToBeNested m = *found;
    if (m.nestedOnSheet == 0 && m.totalNested < m.minQuantity) return 0;
    for (int i = 0; i < list.count(); ++i) {
        partToBeNested& c = *list.at(i);
        if (!isCluster(c)) continue;
        if (c.totalNested == c.maxQuantity && c.stillToNest == 0) break;
        forElements(c, [&](std::string_view name, int n) {
            if (!nestNamesEqualNoCase(name, m.nameView())) return true;
            // Integer division drops copies that do not fill a cluster: 7 on the sheet at 2 per
            // cluster count as 3.
            c.nestedOnSheet = m.nestedOnSheet / n;
            c.totalNested = std::min(m.totalNested / n, c.maxQuantity);
            // The goal is the minimum until the total reaches it, then the maximum. With minimum
            // 2, maximum 5 and 3 clusters nested, all on this sheet, the goal is 5 and 2 are still
            // to nest.
            int target = c.totalNested >= c.minQuantity ? c.maxQuantity : c.minQuantity;
            c.stillToNest = std::max(0, target - c.nestedOnSheet);
            return true;
        });
    }
    NEST_INVARIANT(nestPartListCountsHold(list));
    return 1;
}

// Goes by minQuantity alone, so entries already fully nested count too, as do clusters and grid
// copies that have a minimum.
int nestCountPartsToNest(const nestPartList& list)
{
    int n = 0;
    for (int i = 0; i < list.count(); ++i)
        if (list.at(i)->minQuantity > 0) ++n;
    return n;
}

} // namespace zorafit
