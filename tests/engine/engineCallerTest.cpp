// The engine as a caller sees it: only the public header, only the result values it states.

#include "engine/api/zorafit.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

int lastMessage = 0;

int rememberError(int number, int, int, const char*)
{
    lastMessage = number;
    return 1;
}

int keepGoing(int, const char*) { return 1; }

} // namespace

TEST(EngineCaller, OpensRegistersAndClosesTellingSuccessFromFailure)
{
    tarnex::test::TempFolder temp("tarnex-engine-caller");
    const std::filesystem::path& folder = temp.path();
    unsetenv("ZORAFIT_MODE");

    ASSERT_EQ(NOpenZorafit(folder.c_str(), 1, rememberError), NRESULT_DONE);
    ASSERT_EQ(NStartSettingCallBacks(), NRESULT_DONE);
    NSetErrorHandlerCB(rememberError);
    NSetProgressFunctionCB(keepGoing);
    ASSERT_EQ(NEndSettingCallBacks(), NRESULT_DONE);

    // A refused call says so by its result and by the error callback; the engine stays usable.
    EXPECT_EQ(NOpenZorafit(folder.c_str(), 0, rememberError), NRESULT_ERROR);
    EXPECT_EQ(lastMessage, 10);
    char build[NBUILD_TEXT_SIZE];
    EXPECT_EQ(NInqGetBuildInfo(build), NRESULT_DONE);

    EXPECT_EQ(NCloseZorafit(), NRESULT_DONE);
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the engine took its work folder with it";
}
