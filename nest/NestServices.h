#pragma once

#include "platform/CString.h"

#include <memory>

class CConfigData;
class CLaserReg;
class CCutProcess;

namespace tarnex {
class IInteraction;
}
namespace tarnex::part {
struct CPartServices;
}

namespace tarnex::nest {

class INestSequencing;

// Builds the cutting process of one process type for a material. Null when no process record was
// found or chosen.
class IProcessSlotLoader {
public:
    virtual ~IProcessSlotLoader() = default;
    virtual std::shared_ptr<CCutProcess> LoadProcess(int processIndex, const CString& material,
                                                     const CString& label) = 0;
};

// The loader on the configuration's process libraries: the configuration's entry for the process
// and material, or one the user chooses through the interaction (which the configuration then
// keeps).
class CLibraryProcessSlots final : public IProcessSlotLoader {
public:
    CLibraryProcessSlots(CConfigData& config, IInteraction* interaction) : config_(config), interaction_(interaction) {}
    std::shared_ptr<CCutProcess> LoadProcess(int processIndex, const CString& material, const CString& label) override;

private:
    CConfigData& config_;
    IInteraction* interaction_;
};

// What the nest model uses of the subsystems around it, borrowed from whoever fills the record; it
// must outlive the nests that hold it. A member left null gets the neutral answer: built-in
// defaults for the configuration and the settings, no questions asked, no process records.
struct CNestServices {
    const CConfigData* Config = nullptr;
    CLaserReg* Settings = nullptr;
    const tarnex::part::CPartServices* PartServices = nullptr;
    IInteraction* Interaction = nullptr;
    IProcessSlotLoader* Processes = nullptr;
    // The cut sequence and common-line groups; without it layouts keep their numbers.
    INestSequencing* Sequencing = nullptr;
};

// The record with every member null.
const CNestServices& NeutralNestServices();
// The part services of the record, or the part model's neutral ones.
const tarnex::part::CPartServices& PartServicesOf(const CNestServices& services);

} // namespace tarnex::nest
