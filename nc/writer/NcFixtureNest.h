#pragma once

#include "nc/writer/NcFixture.h"

#include <memory>

class CConfigData;
class CLaserReg;
class CNest;
namespace tarnex::nest {
struct CNestServices;
}

namespace tarnex::nc {

// The one-layout nest of the fixture's cells on a sheet of the table's travel, with the nest
// parameters of the single-part settings: kStatusSuccess or the status of a part that cannot be
// loaded.
int BuildFixtureNest(const CConfigData& config, CLaserReg& settings, const CNcFixture& fixture,
                     const tarnex::nest::CNestServices& services, std::unique_ptr<CNest>& nest);

} // namespace tarnex::nc
