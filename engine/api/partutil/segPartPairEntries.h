#pragma once

// The pair distance module's entries by part name: both drawings are fetched anew through the
// caller's geometry callback, measured or classified, and released on every path.

namespace zorafit {

// The measure of the two named parts (segPairMeasure); 0 with distance 0 when a drawing cannot be
// had (message 609 named after that part). Every contact record is cleared first.
int segCheckPartPairOverlap(const char* firstName, const char* secondName, int kind, double& distance);
// Variant 1 the plain relation, 2 the relation with overlap detail, any other leaves code 0.
// 1, or 0 with code 0 when a drawing cannot be had.
int segCheckPartPairRelation(const char* firstName, const char* secondName, int& code, int variant);
// The largest profile's area, the net area and the first profile's length of the named part;
// 0 when its drawing cannot be had (609) and the outputs untouched.
int segPartProperties(const char* name, double& largestArea, double& netArea, double& length);

} // namespace zorafit
