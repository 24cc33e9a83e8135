#pragma once

// A common-cut finder for the pair trial tests that answers the cuts it is given, one per call.

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/profiles/pair/prepTryPairPlacement.h"

namespace pairTest {

class scriptedCuts final : public zorafit::prepCommonCutFinder {
public:
    explicit scriptedCuts(std::vector<zorafit::prepCommonCut> cuts) : cuts_(std::move(cuts)) {}
    zorafit::prepCommonCut find(zorafit::partToBeNested&, const zorafit::nestDrawing&, const zorafit::nestDrawing&,
                                int) override
    {
        const std::size_t call = calls++;
        return call < cuts_.size() ? cuts_[call] : zorafit::prepCommonCut{};
    }
    std::size_t calls = 0; // every call, answered or not

private:
    std::vector<zorafit::prepCommonCut> cuts_;
};

} // namespace pairTest
