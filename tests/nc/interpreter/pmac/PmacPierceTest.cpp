#include "config/ConfigData.h"
#include "nc/interpreter/pmac/PmacPierce.h"
#include "process/library/NcProcessParams.h"

#include <gtest/gtest.h>

namespace {

using namespace tarnex::nc;

TEST(PmacPierceTime, FixedTimesAndProcessValues)
{
    CConfigData config;
    CNcProcessParams v(config);
    v.pierceGasPort = 1;
    v.cutGasPort = 2;
    v.pierceTime = 0.5f;
    v.pierceType = 1;
    v.pierceStandOff = 0.2f;
    v.cutStandOff = 0.05f;
    v.pierceFocus = v.cutFocus = 0;
    v.pierceBeamProfile = v.cutBeamProfile = 0;
    v.pierceGasPressure = 10;
    v.cutGasPressure = 12;
    v.precutDwellTime = 0.1f;
    v.rapidPierceTime = 0.25f;
    v.rapidPierceCoolTime = 0.25f;
    const PmacTimeTable times;
    int flags = 2; // head fully up, shutter closed, no gas
    int lastGas = -1;

    // A G84 with the head up: Z down 580, shutter 375, assist gas 100, two gas purges of 2000
    // (a new first gas, and a first gas other than the second), the pierce dwell 500, a standoff
    // change 250 (0.2 against 0.05), a high standoff 230 (0.2 above 0.12), a gas pressure change
    // 100, the pre-cut dwell 100 and the pierce 40: 6275.
    EXPECT_EQ(PierceTimeMs(v, PmacPierce{}, config, times, flags, lastGas), 6275);
    EXPECT_EQ(flags, kAssistGasOn | kShutterOpen);
    EXPECT_EQ(lastGas, 2);

    // Then a G85, and a G84 T3 that pierces as one: head down, shutter and gas on, the second
    // gas unchanged: the pre-cut dwell and the pierce only, 140.
    EXPECT_EQ(PierceTimeMs(v, PmacPierce{false, 0}, config, times, flags, lastGas), 140);
    EXPECT_EQ(PierceTimeMs(v, PmacPierce{true, 3}, config, times, flags, lastGas), 140);

    // A G84 T2: the two rapid-pierce times 500, the two purges 4000, no dwell part, 100 + 40.
    EXPECT_EQ(PierceTimeMs(v, PmacPierce{true, 2}, config, times, flags, lastGas), 4640);

    // Pierce mode 5 with one gas: the dwell 500, the mode-5 times 250 + 50, the standoff travel
    // |0.2 - 0.1| / 0.2 = 0.5 s, the high standoff 230, no pre-cut dwell, and 40 outside
    // smart-rapid mode only.
    v.pierceGasPort = v.cutGasPort = 1;
    v.pierceType = 5;
    v.pierceFinalDwellTime = 0.25f;
    v.pierceBeamOffTime = 0.05f;
    v.pierceStandOffTo = 0.1f;
    v.cutStandOff = 0.2f;
    v.cutGasPressure = 10;
    v.precutDwellTime = 0;
    lastGas = 1;
    EXPECT_EQ(PierceTimeMs(v, PmacPierce{}, config, times, flags, lastGas), 1570);
    flags |= kPiercePreparation;
    EXPECT_EQ(PierceTimeMs(v, PmacPierce{true, 0, false, true}, config, times, flags, lastGas), 1530);
    EXPECT_TRUE(flags & kPiercePreparation);
}

} // namespace
