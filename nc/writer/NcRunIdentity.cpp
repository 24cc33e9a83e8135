/*
 * Looks up a run's cutting processes and parts through its nest, giving null instead of failing
 * while no nest is set.
 */
#include "nc/writer/NcRunIdentity.h"

#include "nest/Nest.h"

namespace tarnex::nc {

CCutProcess* ProcessOf(const CNcRunIdentity& run, int index)
{
    if (!run.Nest || index < 0)
        return nullptr;
    return run.Nest->ProcessSlots[static_cast<size_t>(index % CNest::kProcessSlotCount)].get();
}

CPart* FindPart(const CNcRunIdentity& run, const CString& name)
{
    return run.Nest ? run.Nest->FindPart(name) : nullptr;
}

} // namespace tarnex::nc
