/*
 * Grows a cluster's element list on demand, finds elements by name and tells automatic cluster
 * kinds from the rest. The list's count says which elements exist, memberCount which are in use,
 * and the name search goes by memberCount.
 */
#include "engine/profiles/parts/partClusterInfo.h"

#include "engine/profiles/parts/partType.h"

namespace zorafit {

clusterElement* clusterMemberList::at(int i)
{
    if (i < 0 || i >= capacity_) return nullptr;
    // Asking an empty list for element 3 makes 0 to 3. Growing may move the storage, so element
    // pointers taken earlier become invalid.
    if (i >= count()) elements_.resize(static_cast<std::size_t>(i) + 1);
    return &elements_[static_cast<std::size_t>(i)];
}

const clusterElement* clusterMemberList::find(int i) const
{
    return i >= 0 && i < count() ? &elements_[static_cast<std::size_t>(i)] : nullptr;
}

partClusterInfo::partClusterInfo(int capacity) : members(capacity)
{
    nestSetText(name, "InitCluster");
    if (clusterElement* first = members.at(0)) nestSetText(first->name, "InitElement");
}

clusterElement* partClusterInfo::element(std::string_view wanted)
{
    for (int i = 0; i < memberCount; ++i) {
        clusterElement* e = members.at(i);
        if (e && e->nameView() == wanted) return e;
    }
    return nullptr;
}

bool clusterIsAutomaticKind(int kind)
{
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 7:
    case 10:
    case 11:
    case 12:
        return true;
    default:
        return false;
    }
}

} // namespace zorafit
