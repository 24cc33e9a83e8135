#pragma once

#include "nest/NestServices.h"

class CPart;
class CSheetEntry;

namespace tarnex::nest {

// The overlap check through the engine's part utility: each placed instance against the sheet
// frame part, one engine connection per instance.
class CEngineOverlapCheck final : public ISheetOverlapCheck {
public:
    bool PartsOverlapSheet(CNest& nest, CSheetEntry& sheet, CNestLayout& layout, double dx, double dy) override;
};

// The part that stands for all material that is not usable sheet: a rectangle well beyond the
// machine travel with the sheet's outline and voids as its inner features.
void BuildFramePart(CSheetEntry& sheet, const CNest& nest, double offset);

} // namespace tarnex::nest
