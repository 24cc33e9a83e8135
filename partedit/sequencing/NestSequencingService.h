#pragma once

#include "nest/NestSequencing.h"

namespace tarnex::sequencing {

// The nest's cut sequence and common-line groups, with the settings of the nest's configuration
// and its interaction (no windows in a silent run).
class CNestSequencingService final : public tarnex::nest::INestSequencing {
public:
    bool SequenceNest(CNest& nest) override;
    int BuildCommonLineGroups(CNestLayout& layout, CNest& nest) override;
};

// The one service, for the program's services records.
CNestSequencingService& NestSequencingService();

} // namespace tarnex::sequencing
