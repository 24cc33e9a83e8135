/*
 * Turns form rows into what a page needs at run time: the text after a control, the rows of one
 * group, and a verdict on a shown value. The verdict scales the row's limits by its own unit
 * factor, so limits stay in inches whichever display is on.
 */
#include "platform/FormRow.h"

#include "platform/StringTable.h"

#include <string>

namespace tarnex {

namespace {

CString Table(int id) { return CString::FromUtf8(std::string(StringTableText(id))); }

} // namespace

CString FormUnitsLabel(FormUnits units, bool metric)
{
    switch (units) {
    case FormUnits::None:
        return {};
    case FormUnits::Length:
        return Table(metric ? 7074 : 7075);
    case FormUnits::Feed:
        return metric ? Table(132) : CString(u"ipm");
    }
    return {};
}

CString CFormRow::UnitLabel(bool metric) const { return UnitText ? UnitText() : FormUnitsLabel(Units, metric); }

std::vector<CFormRow> RowsOf(const std::vector<CFormRow>& rows, const CString& group)
{
    std::vector<CFormRow> of;
    for (const CFormRow& row : rows)
        if (row.Group == group)
            of.push_back(row);
    return of;
}

bool ShownValueFits(const CFormRow& row, double shown, bool metric)
{
    const double factor = row.UnitFactor(metric);
    // Limits are narrowed to float as the value is, so 25.4 against a Max of 1 inch compares equal
    // in metric.
    const float value = float(shown), low = float(row.Min * factor), high = float(row.Max * factor);
    switch (row.Range) {
    case FormRange::None:
        return true;
    case FormRange::Exact:
        return value >= low && value <= high;
    case FormRange::LastDecimal: {
        double t = 1;
        for (int i = 0; i < row.Decimals(metric); ++i)
            t /= 10;
        // With two decimals t is 0.01: for a high limit of 25.4, 25.405 passes and 25.42 fails.
        return value > low - t && value < high + t;
    }
    }
    return true;
}

} // namespace tarnex
