/*
 * Turns a nest's result into finished text for the summary page. Refresh rebuilds the rows and
 * captions from scratch, and the getters return that snapshot until the next call. Sheet rows keep
 * plain pointers to the nest's layouts, so Refresh must run again once layouts are removed or
 * replaced.
 */
#include "nestui/NestSummaryModel.h"

#include "nest/Nest.h"
#include "platform/Path.h"

namespace tarnex::nestui {

const char16_t* const kNestNotCreatedText = u"Nest hasn't been created yet.";

CString CNestSummaryModel::UtilizationText(double trueUtil, double raw, double rectangular)
{
    return CString::Formatted(u"True utilization: %.2f%%, Raw utilization: %.2f%%, Rectangular utilization: %.2f%%",
                              trueUtil, raw, rectangular);
}

CString CNestSummaryModel::LayoutTooltip(const CNestLayout& layout)
{
    return UtilizationText(layout.Utilization, layout.GetUtilization(1), layout.GetUtilization(2));
}

void CNestSummaryModel::Refresh(CNest& nest)
{
    // Cleared before the validity test, so a nest without a result leaves no rows or sheet totals
    // from an earlier one.
    parts_.clear();
    sheets_.clear();
    sheetCaption_ = sheetTooltip_ = CString();
    valid_ = nest.NestValid != 0;
    if (!valid_) {
        partCaption_ = kNestNotCreatedText;
        return;
    }
    // Must come before Summary is read, or the part rows would show older counts.
    nest.BuildSummary();
    int nested = 0;
    if (nest.Summary)
        for (const CPartSummary* s : nest.Summary->PartSummaries) {
            CPartRow row;
            // Names from files may hold either separator.
            row.Name = FileNamePart(NormalizeSeparators(s->Name));
            row.Order = s->Order;
            row.Required = CString::Formatted(u"%i", s->Total);
            row.Actual = CString::Formatted(u"%i", s->Nested);
            // Negative when parts are missing: 10 wanted and 8 nested gives "-2" and sets Short.
            row.Diff = CString::Formatted(u"%i", s->Nested - s->Total);
            row.Short = s->Nested < s->Total;
            nested += s->Nested;
            parts_.push_back(row);
        }
    partCaption_ = CString::Formatted(u"Total Parts Nested: %i", nested);
    int copies = 0;
    double area = 0, used = 0;
    for (const CNestLayout* l : nest.LayoutList) {
        const double util = l->GetUtilization(-1);
        sheets_.push_back(
            {StripCopySuffix(l->Sheet), CString::Formatted(u"%i", l->Copies), CString::Formatted(u"%.2f%%", util), l});
        copies += l->Copies;
        area += l->Copies * l->SheetArea;
        // Weights each percentage by area and copies: two sheets of area 100 at 80% and one of 200
        // at 50% give 26000 / 400 = 65%.
        used += l->SheetArea * util * l->Copies;
    }
    sheetTooltip_ =
        UtilizationText(nest.GetAverageUtilization(0), nest.GetAverageUtilization(1), nest.GetAverageUtilization(2));
    // The guard avoids dividing by zero when there are no layouts or their area is 0.
    sheetCaption_ = CString::Formatted(u"Total Sheets Used: %i (Avg. Utilization = %.2f%%)", copies,
                                       copies == 0 || area <= 0 ? 0.0 : used / area);
}

} // namespace tarnex::nestui
