/*
 * Builds a nest holding one part once, on one sheet sized from the machine travel.
 * BuildSinglePartNest adds the part entry and the sheet first, then checks the length, and only
 * then adds a layout whose single instance sits where SinglePartPlacement puts it. The nest is
 * filled by appending, so its lists should be empty on entry.
 */
#include "nest/SinglePartNest.h"

#include "config/ConfigData.h"
#include "nest/Nest.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"
#include "platform/StatusCodes.h"

#include <cmath>
#include <memory>

namespace tarnex::nest {

namespace {

constexpr int kPartTooLongForTable = 746;

bool OutlineStartsWithPrecutEdge(const CPart& part)
{
    if (!part.PrecutEdge || !part.Outline || part.Outline->VectorList.IsEmpty())
        return false;
    return (part.Outline->VectorList.GetHead()->Opts & VectorFlag::PrecutEdge) != 0;
}

bool OutlineHasInterruptions(const CPart& part)
{
    return part.Outline && !part.Outline->IsExcluded() && part.Outline->HasInterruptions();
}

} // namespace

// The first matching rule wins, so a precut edge hides the part's own offset. For interruptions
// the minimum corner is negated: a MinX of 2.5 gives X -2.5, which brings that edge to 0.
CSinglePartPlacement SinglePartPlacement(const CPart& part)
{
    if (OutlineStartsWithPrecutEdge(part))
        return {part.PrecutOffset, 0};
    if (part.IsOffsetNonZero())
        return {part.OffsetX, part.OffsetY};
    if (OutlineHasInterruptions(part))
        return {-double(part.MinX), -double(part.MinY)};
    return {};
}

int BuildSinglePartNest(CNest& nest, const CPart& part, const CString& path, const CConfigData& config)
{
    nest.Material = part.Material;
    nest.FilePath = path;
    auto entry = std::make_unique<CPartEntry>();
    entry->Name = path;
    entry->Quantity = 1;
    entry->Filler = 1;
    nest.PartList.AddTail(std::move(entry));

    auto sheet = nest.NewSheetEntry();
    // Truncated to whole units: a travel of 120.75 gives a sheet length of 120.
    sheet->Length = std::trunc(config.TravelMaxX);
    sheet->Width = std::trunc(config.TravelMaxY);
    sheet->Remnant = 0;
    sheet->Name = CString::Formatted(u"%s[%i]", CString(u"Single Part Nest"), nest.NextSheetNum++);
    // Copied now because the entry is moved into the list just below and the local pointer is then
    // null.
    const CString sheetName = sheet->Name;
    const double sheetLength = sheet->Length, sheetWidth = sheet->Width;
    nest.SheetList.AddTail(std::move(sheet));

    const double length = double(part.MaxX) - part.MinX;
    // Compared with the full travel, not the truncated sheet: at a travel of 120.75 a part of
    // 120.5 is not too long.
    const bool tooLong = length > config.TravelMaxX;
    if (tooLong && (config.RepositionMode == 0 || !config.RepoAllowDividedPaths))
        return kPartTooLongForTable;

    auto layout = std::make_unique<CNestLayout>();
    layout->Sheet = sheetName;
    layout->SheetLength = sheetLength;
    layout->SheetWidth = sheetWidth;
    layout->RectSheet = 1;
    auto list = std::make_unique<CInstanceList>();
    list->Part = path;
    auto instance = std::make_unique<CPartInstance>();
    instance->Id = instance->Sequence = 1;
    const CSinglePartPlacement at = SinglePartPlacement(part);
    instance->XMatrix = instance->XLoc = at.X;
    instance->YMatrix = instance->YLoc = at.Y;
    instance->Length = length;
    instance->Height = double(part.MaxY) - part.MinY;
    // The one part counts in both positions, hence a count of 1 on each side and a second sequence
    // number beside the first.
    if (tooLong) {
        layout->Reposition = 1;
        layout->FirstPosParts = layout->SecondPosParts = 1;
        layout->BeginAtIndex = config.RepoWorkX0AtIndex;
        layout->IndexDistance = config.RepoIndexX;
        instance->Sequence2 = 1;
    }
    list->Instances.AddTail(std::move(instance));
    layout->InstanceLists.AddTail(std::move(list));
    nest.LayoutList.AddTail(std::move(layout));
    // Set last, so the early return above leaves both flags as they were.
    nest.NestValid = nest.SequenceValid = 1;
    return kStatusSuccess;
}

} // namespace tarnex::nest
