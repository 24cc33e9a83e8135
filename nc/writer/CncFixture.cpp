// The program of a fixture nest, written in the macro dialect whatever the machine type.
#include "nc/writer/CncWriter.h"

#include "nc/writer/NcFixtureNest.h"
#include "nest/Nest.h"
#include "platform/StatusCodes.h"

using tarnex::kStatusSuccess;
using namespace tarnex::nc;

int CCncWriter::BuildFixtureNest(const CNcFixture& fixture, const tarnex::nest::CNestServices& services,
                                 std::unique_ptr<CNest>& nest) const
{
    return tarnex::nc::BuildFixtureNest(Config(), Settings(), fixture, services, nest);
}

int CCncWriter::WriteFixtureProgram(const CString& nestPath, const CNcFixture& fixture,
                                    const tarnex::nest::CNestServices& services, const CString& outputPath,
                                    tarnex::nest::CNcProgramResult& result)
{
    std::unique_ptr<CNest> nest;
    if (const int s = BuildFixtureNest(fixture, services, nest); s != kStatusSuccess)
        return s;
    run_.Fixture = true;
    run_.FixtureRaise = fixture.RaiseDistance;
    const int status = WriteNestProgram(nestPath, *nest, 0, outputPath, result);
    run_.Fixture = false;
    // The run's nest is this one's own: its parts keep their counters' next numbers here.
    if (status == kStatusSuccess)
        tarnex::nest::StoreNcPartTexts(*nest, result);
    return status;
}
