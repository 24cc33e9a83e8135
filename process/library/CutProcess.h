#pragma once
#include "part/ICutProcess.h"
#include "part/ops/EndOfCutServices.h"
#include "part/ops/PartOpsServices.h"
#include "platform/CString.h"
#include "process/library/ProcPrmData.h"

#include <array>
#include <cstdint>
#include <memory>

class CConfigData;

namespace tarnex {
class IInteraction;
}

// One process of a nest or part as the NC writer reads it: the values of a process library, or
// on the older controls one set of the control's parameter table. The values come through the
// accessors; the control's process blocks are formatted here.
class CCutProcess : public tarnex::part::ICutProcess {
public:
    static constexpr int kTableValues = 50;

    // The embedded record has the defaults of the configuration, which must outlive the process.
    explicit CCutProcess(const CConfigData& config);

    int32_t hasLibrary = 0;
    CProcPrmData record;
    CString libraryName;
    std::array<int16_t, kTableValues> tableSet{};
    int32_t tableSetNumber = 0;
    CString entryText;
    int32_t entryValue = 0;

    int GetCutFeedrate() const override;
    double GetPrecutDwellTime() const override;
    double GetPierceTime() const override;
    int GetAuxFeedrate() const;
    int GetAuxPower() const;
    int GetAuxFrequency() const;
    int GetAuxDutyCycle() const;
    double GetKerfWidth() const;
    int GetBurstLength() const;

    // Each writes the block into `out` and returns its length; 0 means no block. `metric` gives
    // millimetres and kilopascals.
    int FormatG89Reference(CString& out) const;
    int FormatG89Block(CString& out, bool metric) const;
    int FormatG102Block(CString& out, bool metric) const;
    int FormatG103Block(CString& out) const;

    // Finds the source of the process of `processIndex` for the material: the configuration's
    // process entry and its library file or parameter set. Without an entry the user may choose a
    // library (through the interaction), which becomes a new entry of the configuration. `quiet`
    // shows nothing and asks nothing. False when the process has no source; `hasLibrary` then
    // stays as it was.
    bool FindOrChooseLibrary(int processIndex, const CString& material, const CString& partName, bool quiet,
                             tarnex::IInteraction* interaction, CConfigData& config);

private:
    int Entry(int n) const { return tableSet[static_cast<size_t>(n)]; }
    const CConfigData* config_;
};

// The process library of the configuration as the part model asks for it: the cutting process of
// a slot for a material, and the kerf of the micro-weld process for the tabs.
class CCutProcessLibrary : public tarnex::part::ICutProcessLibrary, public tarnex::part::ITabServices {
public:
    CCutProcessLibrary(CConfigData& config, tarnex::IInteraction* interaction)
        : config_(config), interaction_(interaction)
    {}

    std::unique_ptr<tarnex::part::ICutProcess> Load(int slot, const CString& material,
                                                    const CString& partText) override;
    double MicroWeldKerf(int processSlot, const CString& material) const override;

private:
    CConfigData& config_;
    tarnex::IInteraction* interaction_;
};
