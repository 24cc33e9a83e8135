/*
 * Turns a stored feed into a number and a unit for a form, and back. The sign selects the unit,
 * Rows binds the form to the two members, and GetValue reads them again.
 */
#include "config/editor/FeedrateModel.h"

#include "config/LaserReg.h"

#include <algorithm>
#include <cmath>

namespace tarnex::config {

CFeedrateModel::CFeedrateModel(int feed, bool inchDisplay, const CLaserReg& settings)
    : factor_(inchDisplay ? 1.0 : 25.4)
{
    // Replaced before the sign is tested, so the last feed entered also decides the unit; -80
    // gives 80 percent.
    if (feed == 0 || feed == -100)
        feed = settings.Feedrate;
    if (feed < 0) {
        Unit = 0;
        Number = std::min(-feed, 100);
    } else {
        Unit = 1;
        Number = int(std::lround(feed * factor_));
    }
}

std::vector<CFormRow> CFeedrateModel::Rows()
{
    CFormRow number;
    number.Id = kNumber;
    number.Label = CString(u"Feedrate:");
    number.Kind = FormKind::Int;
    number.Member = &Number;
    CFormRow unit;
    unit.Id = kPercent;
    unit.Kind = FormKind::Radio;
    unit.Member = &Unit;
    unit.Choices = {CString(u"%"), SpeedCaption()};
    unit.ChoiceIds = {kPercent, kSpeed};
    return {number, unit};
}

int CFeedrateModel::GetValue() const
{
    if (Unit == 1)
        return int(Number / factor_);
    return -std::min(Number, 100);
}

} // namespace tarnex::config
