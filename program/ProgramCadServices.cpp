/*
 * Bundles the program-wide configuration, settings and part services for the drawing code, and
 * adds two callbacks: one makes a feature ordering, the other saves a converted part as a sheet.
 */
#include "program/ProgramCadServices.h"

#include "nest/Sheet.h"
#include "program/ProgramObjects.h"
#include "program/SequencerOrdering.h"

namespace tarnex::program {

tarnex::cad::CCadServices CadServicesOf(CProgramObjects& objects)
{
    tarnex::cad::CCadServices services{objects.Config(), objects.Settings(), objects.PartServices()};
    // The callback keeps a reference to the objects, so they must outlive the returned services.
    services.MakeOrdering = [&objects](IInteraction& interaction) -> std::unique_ptr<ICadFeatureOrdering> {
        return std::make_unique<CSequencerFeatureOrdering>(&objects.Config(), objects.PartServices(), &interaction);
    };
    services.SaveSheet = SaveConvertedSheet;
    return services;
}

int SaveConvertedSheet(const CPart& part, const CString& path, const tarnex::part::CPartServices& services)
{
    CSheet sheet;
    return sheet.SetFromPart(part, path, services);
}

} // namespace tarnex::program
