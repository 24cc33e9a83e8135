/*
 * Wires the program's services and the user interaction into the context that one conversion
 * reads.
 */
#include "cad/CadServices.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"

namespace tarnex::cad {

CCadConversion::CCadConversion(const CCadServices& services, IInteraction& interaction)
    : ordering_(services.MakeOrdering ? services.MakeOrdering(interaction) : nullptr)
{
    context_.Interaction = &interaction;
    context_.Services = &services.PartServices;
    context_.Config = &services.Config;
    // A borrowed pointer, null without an ordering: the context must not outlive this object.
    context_.Ordering = ordering_.get();
    context_.SaveSheet = services.SaveSheet;
}

CadReadOptions ReadOptions(const CCadServices& services)
{
    return CadReadOptions::From(services.Config, services.Settings);
}

} // namespace tarnex::cad
