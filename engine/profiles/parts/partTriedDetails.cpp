/*
 * Holds the name and angle last set and copies them out on request, leaving out whichever output
 * pointer is null.
 */
#include "engine/profiles/parts/partTriedDetails.h"

#include "engine/profiles/parts/partType.h"

namespace zorafit {

void partTriedDetails::SetPrms(std::string_view name, double angle)
{
    nestSetText(name_, name);
    angle_ = angle;
}

void partTriedDetails::GetPrms(char* name, std::size_t capacity, double* angle) const
{
    if (name && capacity > 0) {
        std::string_view text = nameView();
        // One place is kept for the terminator: capacity 5 turns "Bracket" into "Brac".
        std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
        for (std::size_t i = 0; i < n; ++i) name[i] = text[i];
        name[n] = '\0';
    }
    if (angle) *angle = angle_;
}

} // namespace zorafit
