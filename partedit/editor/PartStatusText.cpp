/*
 * Builds one line of text from a part's size, areas and weight, which it takes as inches and
 * pounds and converts only for the metric form.
 */
#include "partedit/editor/PartStatusText.h"

#include "part/Part.h"
#include "part/PartServices.h"
#include "platform/Units.h"

namespace tarnex::partedit {

namespace {

constexpr double kMm2PerIn2 = 645.16;
constexpr double kKgPerLb = 0.453592;

} // namespace

CString PartStatusText(const CPart& part, bool inch)
{
    const bool preprocessedOutline = part.Outline && (part.Outline->Opt & FeatureFlag::OutlineDrawnFirst);
    if (part.HasAuxFeatures() || preprocessedOutline || (part.Outline && part.Outline->IsExcluded()))
        return CString();
    // The setting is inverted: a machine that ignores leads in the part size makes both size calls
    // get false.
    const bool fromBounds = !part.Services().MachineInfo().IgnoreLeadInPartSize();
    const double w = part.GetSizeX(fromBounds), h = part.GetSizeY(fromBounds);
    const double weight = part.Weight(part.Material);
    if (inch)
        return CString::Formatted(
            u"%3.3f in. x %3.3f in.   Area=%.2f in\u00b2  Raw Area=%.2f in\u00b2  Weight=%.2f lb.", w, h, part.Area,
            part.RawArea, weight);
    // An area of 2 in² prints as 2 x 645.16 = 1290.3 mm².
    return CString::Formatted(u"%4.2f mm x %4.2f mm   Area=%.1f mm\u00b2  Raw Area=%.1f mm\u00b2  Weight=%.2f kg",
                              w * kMmPerInch, h * kMmPerInch, part.Area * kMm2PerIn2, part.RawArea * kMm2PerIn2,
                              weight * kKgPerLb);
}

} // namespace tarnex::partedit
