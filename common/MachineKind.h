#pragma once

// The machine families and controls the program writes for. The value is the position of the
// choice in the machine page's list and is what configuration files store. Here, below the part
// model, because parts read a few of them; what each type is lives in config/MachineType.
namespace tarnex {

inline constexpr int kMachineTypeCount = 18;

// The machine types by name, in the order of the machine page's list (the stored value).
enum class MachineKind : int {
    RV20Sm,
    RV10,
    RV30Sm,
    RV10_160i,
    RV30Dc,
    RV20Dc,
    RV30PcDc,
    RV20Fnc,
    RV30PcFnc,
    RV40Fnc,
    RV40Dc,
    GenericPost,
    RV60Fiber,
    RV50Prc,
    RV70,
    KVFiber,
    RV60PPmac,
    KVBeamora,
};
static_assert(static_cast<int>(MachineKind::KVBeamora) + 1 == kMachineTypeCount);

// Whether the stored machine type value is the named one.
constexpr bool IsMachine(int machineType, MachineKind kind) { return machineType == static_cast<int>(kind); }

} // namespace tarnex
