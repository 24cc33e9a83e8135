/*
 * Collects the chosen layouts of a nest and, if the configuration asks for it, sorts them by a
 * computed key. The shorter overload passes the valid layouts as the choice. The entries point at
 * layouts owned by the nest, which must outlive the result.
 */
#include "nest/SheetOrder.h"

#include "config/ConfigData.h"
#include "nest/LayoutChoice.h"
#include "nest/Nest.h"

#include <utility>

namespace tarnex::nest {

std::vector<CSheetInOrder> SheetsInProgramOrder(const CNest& nest, const CConfigData& config)
{
    return SheetsInProgramOrder(nest, config, CLayoutChoice::Valid(nest));
}

std::vector<CSheetInOrder> SheetsInProgramOrder(const CNest& nest, const CConfigData& config,
                                                const CLayoutChoice& layouts)
{
    std::vector<CSheetInOrder> sheets;
    int position = 0;
    for (CNestLayout* layout : nest.LayoutList) {
        // Counted before the filter: if the second layout is not chosen, the third still has
        // position 3.
        ++position;
        if (!layouts.Has(*layout))
            continue;
        double key;
        if (config.SheetOrderCriterion == 0)
            key = layout->CountInstances();
        else if (config.SheetOrderCriterion == 1)
            key = layout->GetUtilization(-1);
        else
            key = layout->CountInstances() ? layout->PartArea / layout->CountInstances() : 0;
        sheets.push_back({layout, key, position});
    }
    if (!config.CustomSheetOrder || sheets.size() < 2)
        return sheets;
    // Adjacent swaps until a pass swaps nothing: equal keys keep their layout order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < sheets.size(); ++i) {
            // The comparison must stay strict, since swapping equal keys would keep the passes
            // going forever.
            const bool swap =
                config.SheetOrderDecreasing ? sheets[i + 1].Key > sheets[i].Key : sheets[i].Key > sheets[i + 1].Key;
            if (swap) {
                std::swap(sheets[i], sheets[i + 1]);
                swapped = true;
            }
        }
    }
    return sheets;
}

} // namespace tarnex::nest
