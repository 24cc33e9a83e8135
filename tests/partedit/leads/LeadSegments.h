#pragma once

#include "partedit/leads/LeadIn.h"

namespace tarnex::test {

// A segment of the given geometry, the other values as a new segment has them.
inline CLeadInSegment Segment(int kind, int sweep, int angle, float length)
{
    CLeadInSegment s;
    s.kind = kind;
    s.sweep = sweep;
    s.angle = angle;
    s.length = length;
    return s;
}

} // namespace tarnex::test
