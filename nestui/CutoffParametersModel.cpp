/*
 * Edits the sheet cutoff's cutting values on copies, so that leaving without Apply changes nothing
 * in the nest. The constructor copies the values and ramp records, and the rows point at those
 * members. OnChanged refills a ramp record when its switch goes on, and Apply writes everything
 * back. Because rows and rules refer to this object, it must stay in place while they are used.
 */
#include "nestui/CutoffParametersModel.h"

#include "config/LaserReg.h"
#include "nest/NestModel.h"

namespace tarnex::nestui {
namespace {
constexpr double kMinDwell = 0.001;
constexpr double kMaxDwell = 99.99;
} // namespace

CCutoffParametersModel::CCutoffParametersModel(CNestParms& parms, const CLaserReg* settings,
                                               std::vector<CString> processNames)
    : parms_(parms), settings_(settings), process_(parms.SkeletonProc), rampedStart_(parms.CutoffRampStatus),
      rampFirst_(parms.CutoffRampFirst), rampedEnd_(parms.CutoffRampEndStatus), gas_(parms.CutoffOptionalGas),
      dwell_(parms.CutoffM67Dwell), standoff_(parms.CutoffOptionalStandoff), antidive_(parms.CutoffAntidive),
      dwellSeconds_(parms.CutoffM67DwellValue)
{
    // The nest holds no ramp record when the pointer is null; start_ then keeps its
    // default-constructed state.
    if (parms.CutoffRampStart)
        start_.Copy(*parms.CutoffRampStart);
    if (parms.CutoffRampEnd)
        end_.Copy(*parms.CutoffRampEnd);
    auto check = [this](int id, const char16_t* label, int* member, std::function<bool()> enabled = {}) {
        rows_.push_back(tarnex::CheckRow(id, label, member, std::move(enabled)));
    };
    CFormRow process;
    process.Id = kIdProcess;
    process.Label = u"Cutting process:";
    process.Kind = FormKind::Combo;
    process.Member = &process_;
    process.Choices = std::move(processNames);
    rows_.push_back(std::move(process));
    check(kIdRampedStart, u"Ramped Start", &rampedStart_);
    // Order only matters with a ramp and at least one of M67 and M45 to place it against.
    check(kIdRampBeforeM67, u"Do ramp before M67 / M45", &rampFirst_,
          [this] { return rampedStart_ && (gas_ || standoff_); });
    check(kIdRampedEnd, u"Ramped End", &rampedEnd_);
    check(kIdOptionalGas, u"Optional Gas (M67)", &gas_);
    check(kIdDwell, u"Dwell after M67", &dwell_, [this] { return gas_ != 0; });
    CFormRow seconds;
    seconds.Id = kIdDwellSeconds;
    seconds.Kind = FormKind::Float;
    seconds.Member = &dwellSeconds_;
    seconds.Range = FormRange::Exact;
    seconds.Min = kMinDwell;
    seconds.Max = kMaxDwell;
    seconds.Enabled = [this] { return gas_ != 0; };
    rows_.push_back(std::move(seconds));
    check(kIdOptionalStandoff, u"Optional Standoff (M45)", &standoff_);
    check(kIdAntidive, u"Disable antidive (M130)", &antidive_);
}

bool CCutoffParametersModel::ButtonEnabled(int id) const
{
    if (id == kIdStartSettings)
        return rampedStart_ != 0;
    if (id == kIdEndSettings)
        return rampedEnd_ != 0;
    return true;
}

// Relies on the member being saved already. Switching on replaces the record held so far,
// including edits made in this dialog; switching off leaves it alone. Without settings the current
// record is kept.
void CCutoffParametersModel::OnChanged(int id)
{
    if (!settings_)
        return;
    if (id == kIdRampedStart && rampedStart_)
        start_.Copy(settings_->DsRampStart);
    else if (id == kIdRampedEnd && rampedEnd_)
        end_.Copy(settings_->DsRampEnd);
}

void CCutoffParametersModel::Apply()
{
    // The ramp switches and their records go through these calls together and are not assigned
    // with the plain values below. The edited record is passed only when its ramp is on.
    if (rampedStart_)
        parms_.EnableCutoffRampStart(start_);
    else
        parms_.DisableCutoffRampStart();
    if (rampedEnd_)
        parms_.EnableCutoffRampEnd(end_);
    else
        parms_.DisableCutoffRampEnd();
    parms_.SkeletonProc = process_;
    parms_.CutoffRampFirst = rampFirst_;
    parms_.CutoffOptionalGas = gas_;
    parms_.CutoffM67Dwell = dwell_;
    parms_.CutoffM67DwellValue = dwellSeconds_;
    parms_.CutoffOptionalStandoff = standoff_;
    parms_.CutoffAntidive = antidive_;
}

} // namespace tarnex::nestui
