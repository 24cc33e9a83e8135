#include "engine/profiles/parts/partPosnOnSheet.h"

namespace zorafit {

partRunRecord& partRunRecord::operator=(const partRunRecord& other)
{
    if (this == &other) return *this;
    type = other.type;
    positions = other.positions;
    madeValue = other.madeValue;
    copyTotal = other.copyTotal;
    // Values four, five and seven travel with a copy; six and eight stay the destination's.
    values[0] = other.values[0];
    values[1] = other.values[1];
    values[3] = other.values[3];
    return *this;
}

partPositionList& partRunRecord::positionList()
{
    if (!positions) positions = std::make_shared<partPositionList>(partPositionsPage, partPositionsCapacity);
    return *positions;
}

} // namespace zorafit
