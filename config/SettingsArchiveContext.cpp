/*
 * Builds the two record classes whose constructors take the settings; for a class other than these
 * the result is null.
 */
#include "config/SettingsArchiveContext.h"

#include "config/DefaultPartProps.h"
#include "config/ProcParmEntry.h"

std::unique_ptr<CObject> CSettingsArchiveContext::Create(const CRuntimeClass& cls) const
{
    if (&cls == RUNTIME_CLASS(CProcParmEntry))
        return std::make_unique<CProcParmEntry>(settings_);
    if (&cls == RUNTIME_CLASS(CDefaultPartProps))
        return std::make_unique<CDefaultPartProps>(settings_);
    return nullptr;
}
