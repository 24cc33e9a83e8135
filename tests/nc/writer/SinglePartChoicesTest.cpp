// The choices of single-part programs kept in the settings, and "Single Rotate" read back by the
// NC interpreter.
#include "CutReader.h"
#include "NcWriterFixture.h"

#include "nc/writer/NcSinglePartChoices.h"
#include "platform/FileIO.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using nctest::CutReader;
using nctest::ReadProgram;
using nctest::Sample;

// What the last single-part program chose comes back for the next; the vision system only on
// a machine that has one.
TEST(SinglePartChoices, LoadedIntoTheRunAndStoredBack)
{
    for (int vision : {0, 1}) {
        CConfigData config;
        config.SetDefaults();
        config.VisionSystem = vision;
        CLaserReg settings;
        settings.SingleSlugParms.Status = 1;
        settings.SingleSlugParms.Process = 4;
        settings.SinglePierceFirst = 1;
        settings.SingleIgnoreTabs = 1;
        settings.SingleRaiseHead = 1;
        settings.SingleVisionSystem = 1;
        CNestParms parms;
        tarnex::nc::LoadSinglePartChoices(settings, config, parms);
        EXPECT_EQ(parms.SlugCutParms.Status, 1);
        EXPECT_EQ(parms.SlugCutParms.Process, 4);
        EXPECT_EQ(parms.PierceFirst, 1);
        EXPECT_EQ(parms.IgnoreTabs, 1);
        EXPECT_EQ(parms.PierceFirstRaise, 1);
        EXPECT_EQ(parms.VisionSystem, vision);
    }
    // The dialog's choices of this run go back into the settings, its PVC values into the run too.
    CNestParms parms;
    parms.SlugCutParms.Status = 1;
    parms.SlugCutParms.MinX = 2.5f;
    parms.PierceFirst = 1;
    parms.IgnoreTabs = 1;
    parms.PierceFirstRaise = 1;
    parms.VisionSystem = 1;
    CPVCEtchData pvc;
    pvc.Status = 1, pvc.EtchHole = 1, pvc.HoleDiameter = 0.5f, pvc.Process = 3, pvc.RaiseHead = 0;
    CLaserReg settings;
    tarnex::nc::StoreSinglePartChoices(pvc, parms, settings);
    EXPECT_EQ(parms.PvcEtch, 1);
    EXPECT_EQ(parms.EtchHole, 1);
    EXPECT_FLOAT_EQ(parms.EtchHoleDia, 0.5f);
    EXPECT_EQ(parms.PvcProc, 3);
    EXPECT_EQ(settings.SinglePvcParms.RaiseHead, 0);
    EXPECT_FLOAT_EQ(settings.SinglePvcParms.HoleDiameter, 0.5f);
    EXPECT_EQ(settings.SingleSlugParms.Status, 1);
    EXPECT_FLOAT_EQ(settings.SingleSlugParms.MinX, 2.5f);
    EXPECT_EQ(settings.SinglePierceFirst, 1);
    EXPECT_EQ(settings.SingleIgnoreTabs, 1);
    EXPECT_EQ(settings.SingleRaiseHead, 1);
    EXPECT_EQ(settings.SingleVisionSystem, 1);
}

// "Single Rotate" turns the 10 x 6 plate and moves its box, lead-in included, to start at the
// origin: the beam runs through the four corners of the turned outline and nowhere below or left
// of the origin. The outline's lead-in, 0.3 long below its first corner, sticks out on the left
// when turned by 270 degrees. Unturned, the plate stays where it was placed.
TEST(SinglePartChoices, SingleRotateTurnsThePartAboutTheOrigin)
{
    struct Case {
        int rotate;
        double x, y, width, height;
    } cases[] = {{0, 1, 1, 10, 6}, {1, 0, 0, 6, 10}, {2, 0, 0, 10, 6}, {3, 0.3, 0, 6, 10}};
    for (const Case& k : cases) {
        Sample s(5);
        s.KeepOnePlate();
        s.settings.SingleRotate = k.rotate;
        CCncWriter writer(s.writerServices);
        ASSERT_EQ(writer.WriteNestProgram(s.platePath, *s.nest, 1, CString(s.Path("part.cnc")), s.result),
                  tarnex::kStatusSuccess);
        std::string text;
        ASSERT_EQ(tarnex::ReadFileBytes(s.Path("part.cnc"), text), tarnex::ReadResult::ok);
        CutReader reader;
        ASSERT_EQ(ReadProgram(reader, 5, text), tarnex::nc::kEndOfProgram) << k.rotate;
        for (const auto& corner : {std::pair{k.x, k.y}, std::pair{k.x + k.width, k.y},
                                   std::pair{k.x + k.width, k.y + k.height}, std::pair{k.x, k.y + k.height}}) {
            // A structured binding cannot be captured under C++20's clang.
            const double cx = corner.first, cy = corner.second;
            const bool reached = std::any_of(reader.cuts.begin(), reader.cuts.end(),
                                             [&](const auto& c) { return std::hypot(c.x2 - cx, c.y2 - cy) < 0.001; });
            EXPECT_TRUE(reached) << "rotate " << k.rotate << " corner " << cx << ", " << cy;
        }
        if (k.rotate == 0)
            continue;
        double minX = 1e9, minY = 1e9;
        for (const auto& c : reader.cuts)
            minX = std::min({minX, c.x1, c.x2}), minY = std::min({minY, c.y1, c.y2});
        EXPECT_NEAR(minX, 0, 0.001) << k.rotate;
        EXPECT_NEAR(minY, 0, 0.001) << k.rotate;
    }
}

} // namespace
