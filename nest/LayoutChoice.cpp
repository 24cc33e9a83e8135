/*
 * Picks layouts of a nest into a list of pointers, in list order whichever way they are chosen.
 * The pointers refer to the nest's own layouts, so a choice must not outlive them, and Has
 * compares addresses: an equal layout of a copied nest is not in it.
 */
#include "nest/LayoutChoice.h"

#include "nest/Nest.h"

#include <algorithm>

namespace tarnex::nest {

CLayoutChoice CLayoutChoice::Valid(const CNest& nest)
{
    CLayoutChoice choice;
    for (const CNestLayout* layout : nest.LayoutList)
        if (layout->IsValid)
            choice.layouts_.push_back(layout);
    return choice;
}

CLayoutChoice CLayoutChoice::Flagged(const CNest& nest, const std::vector<bool>& use)
{
    CLayoutChoice choice;
    size_t at = 0;
    for (const CNestLayout* layout : nest.LayoutList)
        if (at < use.size() && use[at++])
            choice.layouts_.push_back(layout);
    return choice;
}

CLayoutChoice CLayoutChoice::At(const CNest& nest, const std::vector<int>& positions)
{
    CLayoutChoice choice;
    // Raised before the test, making the first layout place 1.
    int position = 0;
    for (const CNestLayout* layout : nest.LayoutList)
        if (++position, std::find(positions.begin(), positions.end(), position) != positions.end())
            choice.layouts_.push_back(layout);
    return choice;
}

bool CLayoutChoice::Has(const CNestLayout& layout) const
{
    return std::find(layouts_.begin(), layouts_.end(), &layout) != layouts_.end();
}

} // namespace tarnex::nest
