/*
 * Describes forms of one value each, kept in inches or seconds; the length rows deal with the
 * display unit, so nothing is converted back here.
 */
#include "partedit/dialogs/SingleValueModels.h"

#include "platform/FormRow.h"

namespace tarnex::partedit {

CTolEditModel::CTolEditModel(double tolerance, double minimum, bool inchDisplay)
    : Tolerance(float(tolerance)), minimum_(minimum), metric_(!inchDisplay)
{}

std::vector<CFormRow> CTolEditModel::Rows()
{
    CFormRow r = LengthRow(kTolerance, u"Tolerance:", &Tolerance, minimum_, kHighest);
    // Set after LengthRow returns, so that these decimals replace its own.
    r.DecimalsInch = 4;
    r.DecimalsMm = 3;
    return {r};
}

std::vector<CFormRow> COffsetDimModel::Rows() { return {LengthRow(kOffset, u"Offset:", &Offset, -0.999, 0.999)}; }

std::vector<CFormRow> CEditDwellModel::Rows() { return {PlainRow(kSeconds, u"Seconds", &Seconds, 3, 0, 9.999)}; }

} // namespace tarnex::partedit
