#pragma once
#include "common/MachineKind.h"
#include "platform/CString.h"

#include <cstdint>

namespace tarnex {

// What a machine type is; the predicates of the configuration read these bits.
enum MachineTrait : uint32_t {
    kTraitFullFeature = 1u << 0,
    kTraitNcMacros = 1u << 1,
    kTraitRV10 = 1u << 2,
    kTraitRV20 = 1u << 3,
    kTraitRV30 = 1u << 4,
    kTraitRV30Pc = 1u << 5,
    kTraitRV40 = 1u << 6,
    kTraitFiber = 1u << 7,
    kTraitRV70 = 1u << 8,
    kTraitRV70OrKVFiber = 1u << 9,
    kTraitOlder = 1u << 10,
    kTraitPpmac = 1u << 11,
    // The controls cut from the feed table, whose arcs keep a smallest tolerance.
    kTraitFeedTable = 1u << 12,
};

// How a machine type starts its arc feed-rate model.
enum class ArcDefaults {
    rv20,     // 26500 with fast pack off the 8 x 20 table, else 18000; tolerance 0.0002 off that table
    older,    // 6000 with look-ahead, else 4242
    fine,     // 18000 and 0.003
    standard, // 18000 and 0.001
    slow,     // 4242 and 0.001
    pc,       // 6000 and 0.001
};

struct MachineTypeInfo {
    const char* shownAs;
    uint32_t traits;
    int libraryFamily;
    ArcDefaults arc;
};

// The row of a machine type; values outside 0..17 give an empty row (no traits).
const MachineTypeInfo& MachineTypeRow(int machineType);
bool MachineTypeHas(int machineType, uint32_t trait);
CString MachineTypeName(int machineType);

} // namespace tarnex
