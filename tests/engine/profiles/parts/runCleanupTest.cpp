/*
 * Checks that run cleanup deletes the files the engine itself opened in its work folder and leaves
 * others there, even when their names fit the same pattern. It is exercised twice: by a direct
 * call, and through closing the engine.
 */
#include "engine/profiles/parts/runCleanup.h"

#include "engine/api/zorafit.h"
#include "engine/profiles/parts/nestOrderLists.h"
#include "tests/engine/support/openEngineFixture.h"

using namespace engineTest;
using namespace zorafit;

namespace {

class RunCleanup : public openFixture {
protected:
    std::string made(const std::string& name)
    {
        std::string path = engine.workFolder + "/" + name;
        // The file is opened through the engine, which is what distinguishes it from the foreign
        // file written with a plain stream.
        nestFileOpen(engine, path, "w");
        return path;
    }
};

TEST_F(RunCleanup, RemovesTheRunsOwnFilesAlsoAtClose)
{
    NStartNewPartList();
    NAddPartInfo("A", 1, 1, 0, 0, 0, 90, 'N', 0, 2, 0, 0);
    std::string maps = made("p0.cmp3");
    std::string order = made("ORDER.DAT");
    std::string sequence = made("cutseq.clay");
    // A file of the same pattern that the engine did not make stays.
    std::string foreign = engine.workFolder + "/p0.off";
    {
        std::ofstream(foreign) << "x";
    }
    ASSERT_EQ(nestRunCleanup(engine), 1);
    EXPECT_FALSE(std::filesystem::exists(maps));
    EXPECT_FALSE(std::filesystem::exists(order));
    EXPECT_FALSE(std::filesystem::exists(sequence));
    EXPECT_TRUE(std::filesystem::exists(foreign));
    // Cleanup leaves this file behind, so the test removes it itself.
    std::filesystem::remove(foreign);
    // Made after the first cleanup, so its removal can be credited to the close.
    std::string again = made("p0.cmp");
    NCloseZorafit();
    EXPECT_FALSE(std::filesystem::exists(again));
}

} // namespace
