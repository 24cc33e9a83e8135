// The control families of the machine types and what a run's plan takes of them.
#include "nc/writer/NcFamily.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"

namespace tarnex::nc {

// Sorts the configured machine type into a control family and derives a run's dialect and program
// layout from it. The tests run in order and the first match wins, so the single machine types
// come before the two broad predicates: a type that also counts as older or full-feature keeps its
// own family. A type that matches no test falls through to Other.
NcFamily NcFamilyOf(const CConfigData& c)
{
    if (IsMachine(c.MachineType, MachineKind::GenericPost))
        return NcFamily::Generic;
    if (IsMachine(c.MachineType, MachineKind::KVFiber))
        return NcFamily::Ve;
    if (IsMachine(c.MachineType, MachineKind::RV10_160i))
        return NcFamily::Type3;
    if (IsMachine(c.MachineType, MachineKind::RV70))
        return NcFamily::Type14;
    if (c.IsOlderControl())
        return NcFamily::Older;
    if (c.IsFullFeatureControl())
        return NcFamily::FullFeature;
    return NcFamily::Other;
}

NcDialect NcDialectOf(const CConfigData& config, bool fixture)
{
    // Tested before the family, so a fixture run on a generic-post machine still gets the macro
    // dialect.
    if (fixture)
        return NcDialect::Macro;
    switch (NcFamilyOf(config)) {
    case NcFamily::Generic:
        return NcDialect::Generic;
    case NcFamily::Ve:
        return NcDialect::Ve;
    default:
        return NcDialect::Macro;
    }
}

bool MainProgramFirst(NcFamily family) { return family != NcFamily::Older; }

bool PercentLines(NcFamily family) { return family == NcFamily::Older || family == NcFamily::Type3; }

bool WidePierceFirstLabels(NcFamily family)
{
    return family == NcFamily::Type3 || family == NcFamily::FullFeature || family == NcFamily::Type14;
}

} // namespace tarnex::nc
