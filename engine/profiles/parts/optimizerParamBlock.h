#pragma once

// The optimizer block inside the run's parameter record.

#include <cstdint>

namespace zorafit {

struct optimizerParamBlock {
    std::int32_t counters[3] = {0, 0, 0};
    std::int32_t flag = 1;
    double values[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    std::int32_t firstTrials = 3;
    std::int32_t secondTrials = 2;
};

// Back to the values of a new block.
void optimizerParamBlockInit(optimizerParamBlock& block);

} // namespace zorafit
