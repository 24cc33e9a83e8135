#pragma once

class CNest;
class CNestLayout;

namespace tarnex::nest {

// The cut sequence of a nest's layouts and their common-line groups, which the cutting-technology
// subsystem above the nest model provides and registers in the nest's services record.
class INestSequencing {
public:
    virtual ~INestSequencing() = default;
    // Gives every layout of the nest its cut order (parts in holes before the parts around them)
    // and rebuilds the layouts' common-line groups. False when the user stopped it under its
    // progress window: the layouts are then sequenced only in part.
    virtual bool SequenceNest(CNest& nest) = 0;
    // Rebuilds the layout's common-line groups from its common edges when the nest's cut sequence
    // is valid: kStatusSuccess, or the status with which the NC program writer refuses the layout because
    // some of its cuts could not be built.
    virtual int BuildCommonLineGroups(CNestLayout& layout, CNest& nest) = 0;
};

} // namespace tarnex::nest
