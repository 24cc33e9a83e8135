/*
 * Describes each machine type by one constant table row: shown name, trait bits, library family
 * and arc defaults. The type number is the row index, and MachineTypeRow alone checks its range.
 * The trait and name lookups go through it, so a number out of range reads as a type with no
 * traits and an empty name.
 */
#include "config/MachineType.h"

namespace tarnex {
namespace {

constexpr uint32_t F = kTraitFullFeature | kTraitNcMacros;

// Row order is the type number, so inserting a row in the middle would renumber those after it.
// One row too few still compiles and leaves a null name.
constexpr MachineTypeInfo kMachineTypeRows[kMachineTypeCount] = {
    {"RV-20 (SM)", F | kTraitRV20, 1, ArcDefaults::rv20},
    {"RV-10", kTraitRV10 | kTraitOlder, 1, ArcDefaults::older},
    {"RV-30 (SM)", kTraitRV30 | kTraitOlder, 1, ArcDefaults::older},
    {"RV-10 160i", kTraitNcMacros | kTraitRV10 | kTraitOlder, 1, ArcDefaults::older},
    {"RV-30 (DC)", kTraitRV30 | kTraitOlder, 2, ArcDefaults::older},
    {"RV-20 (DC)", F | kTraitRV20, 2, ArcDefaults::rv20},
    {"RV-30 PC (DC)", F | kTraitRV30Pc, 2, ArcDefaults::pc},
    {"RV-20 (FNC)", F | kTraitRV20, 3, ArcDefaults::rv20},
    {"RV-30 PC (FNC)", F | kTraitRV30Pc, 3, ArcDefaults::pc},
    {"RV-40 (FNC)", F | kTraitRV40 | kTraitFeedTable, 3, ArcDefaults::fine},
    {"RV-40 (DC)", F | kTraitRV40 | kTraitFeedTable, 2, ArcDefaults::fine},
    {"Generic Post", 0, 1, ArcDefaults::slow},
    {"RV-60 (Fiber)", F | kTraitFiber | kTraitFeedTable, 5, ArcDefaults::fine},
    {"RV-50 (PRC)", F | kTraitFeedTable, 4, ArcDefaults::fine},
    {"RV70 ", F | kTraitRV70 | kTraitRV70OrKVFiber, 6, ArcDefaults::standard},
    {"KV Fiber", kTraitRV70OrKVFiber, 5, ArcDefaults::slow},
    {"RV-60P (PPMAC)", F | kTraitFiber | kTraitPpmac | kTraitFeedTable, 6, ArcDefaults::slow},
    {"KV Beamora", F | kTraitFiber | kTraitPpmac | kTraitFeedTable, 6, ArcDefaults::slow},
};

constexpr MachineTypeInfo kUnknown = {"", 0, 0, ArcDefaults::pc};

} // namespace

const MachineTypeInfo& MachineTypeRow(int machineType)
{
    if (machineType < 0 || machineType >= kMachineTypeCount)
        return kUnknown;
    return kMachineTypeRows[machineType];
}

// One matching bit is enough: kTraitRV10 | kTraitRV20 gives true for type 1, which has only the
// first.
bool MachineTypeHas(int machineType, uint32_t trait) { return (MachineTypeRow(machineType).traits & trait) != 0; }

CString MachineTypeName(int machineType) { return CString(MachineTypeRow(machineType).shownAs); }

} // namespace tarnex
