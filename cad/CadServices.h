#pragma once

#include "cad/CadFile.h"
#include "cad/DxfConvert.h"
#include "cad/SequencerOrdering.h"

class CConfigData;
class CLaserReg;

namespace tarnex {
class IInteraction;
namespace part {
struct CPartServices;
}
} // namespace tarnex

namespace tarnex::cad {

// What the drawing windows, the conversion dialog, the import and the shape library use from
// around them; handed in by the program, never reached as globals.
struct CCadServices {
    CConfigData& Config;
    CLaserReg& Settings;
    const tarnex::part::CPartServices& PartServices;
};

// The context of one conversion: the services, the interaction that answers the converter's
// questions and a feature-avoidance sequencer of its own.
class CCadConversion {
public:
    CCadConversion(const CCadServices& services, IInteraction& interaction);
    CCadConversion(const CCadConversion&) = delete;
    CCadConversion& operator=(const CCadConversion&) = delete;
    const CadConvertContext& Context() const { return context_; }

private:
    CSequencerFeatureOrdering ordering_;
    CadConvertContext context_;
};

// The read options of the configuration and the settings.
CadReadOptions ReadOptions(const CCadServices& services);

} // namespace tarnex::cad
