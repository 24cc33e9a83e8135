#pragma once

#include "cad/CadFile.h"
#include "cad/DxfConvert.h"

#include <functional>
#include <memory>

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
    // The feature order of one conversion, which the part-editing subsystem supplies from above;
    // without it the converted features keep the drawing's order.
    std::function<std::unique_ptr<ICadFeatureOrdering>(IInteraction& interaction)> MakeOrdering = {};
    // The sheet file writer of a conversion to a sheet (see CadConvertContext).
    decltype(CadConvertContext::SaveSheet) SaveSheet = nullptr;
};

// The context of one conversion: the services, the interaction that answers the converter's
// questions and a feature order of its own.
class CCadConversion {
public:
    CCadConversion(const CCadServices& services, IInteraction& interaction);
    CCadConversion(const CCadConversion&) = delete;
    CCadConversion& operator=(const CCadConversion&) = delete;
    const CadConvertContext& Context() const { return context_; }

private:
    std::unique_ptr<ICadFeatureOrdering> ordering_;
    CadConvertContext context_;
};

// The read options of the configuration and the settings.
CadReadOptions ReadOptions(const CCadServices& services);

} // namespace tarnex::cad
