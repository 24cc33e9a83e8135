/*
 * Seeds a parameter block with values that differ from its defaults, then checks that
 * optimizerParamBlockInit overwrites them, so a block can be used again.
 */
#include "engine/profiles/parts/optimizerParamBlock.h"

#include <gtest/gtest.h>

using namespace zorafit;

TEST(optimizerParamBlockInit, NewValues)
{
    optimizerParamBlock block;
    block.flag = 0;
    block.values[5] = 2.0;
    block.firstTrials = 9;
    optimizerParamBlockInit(block);
    EXPECT_EQ(block.counters[0], 0);
    EXPECT_EQ(block.flag, 1);
    EXPECT_EQ(block.values[5], 0.0);
    EXPECT_EQ(block.firstTrials, 3);
    EXPECT_EQ(block.secondTrials, 2);
}
