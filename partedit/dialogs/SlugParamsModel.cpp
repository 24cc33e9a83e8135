/*
 * Edits a working copy of the slug cut values and writes it back only through Store. Rows gives
 * the controls pointers into Work and lets them ask Enabled for their state, so a change of either
 * direction box counts without building new rows. Ramps need a second step: the box changes only
 * the status, and OnRampToggled then creates or drops the ramp. Store tests nothing itself, so
 * Check has to come first.
 */
#include "partedit/dialogs/SlugParamsModel.h"

#include "config/LaserReg.h"
#include "platform/FormRow.h"

namespace tarnex::partedit {

// settings_ is a reference, not a copy, so the settings must outlive the model.
CSlugParamsModel::CSlugParamsModel(const CSlugCutParms& parms, std::vector<CString> processNames, bool inchDisplay,
                                   const CLaserReg& settings)
    : Work(parms), processNames_(std::move(processNames)), metric_(!inchDisplay), settings_(settings)
{}

bool CSlugParamsModel::Enabled(int id) const
{
    switch (id) {
    case kParallelX:
    case kParallelY:
        return true;
    case kMinY:
    case kMaxY:
        // The pairing is crossed: the X box opens the Y limits, and the Y box the X limits.
        return Work.ParallelX != 0;
    case kMinX:
    case kMaxX:
        return Work.ParallelY != 0;
    case kRampStartSettings:
        // The ramp's own box must be on as well, since switching it off drops the ramp there would
        // be to edit.
        return AnyDirection() && Work.RampStartStatus;
    case kRampEndSettings:
        return AnyDirection() && Work.RampEndStatus;
    default:
        return AnyDirection();
    }
}

void CSlugParamsModel::OnRampToggled(int id)
{
    if (id == kRampStart) {
        // Switching on starts from the last ramp used; edits made before switching off went with
        // the dropped object.
        if (Work.RampStartStatus)
            Work.RampStart = std::make_unique<CRampSEData>(settings_.DsRampStart);
        else
            Work.RampStart.reset();
    } else if (id == kRampEnd) {
        if (Work.RampEndStatus)
            Work.RampEnd = std::make_unique<CRampSEData>(settings_.DsRampEnd);
        else
            Work.RampEnd.reset();
    }
}

std::vector<CFormRow> CSlugParamsModel::Rows()
{
    // The inner lambda holds its own copies of this and id, so the test still works after rule has
    // gone out of scope.
    auto rule = [this](int id) { return [this, id] { return Enabled(id); }; };
    auto length = [&](int id, const char16_t* label, float* member) {
        CFormRow r = LengthRow(id, label, member, 0, 0, rule(id));
        // The lengths are checked together, with a message of their own.
        r.Range = FormRange::None;
        return r;
    };
    return {
        CheckRow(kParallelX, u"Parallel with X Axis", &Work.ParallelX),
        length(kMinY, u"Minimum Y dim.:", &Work.MinY),
        length(kMaxY, u"Maximum Y dim.:", &Work.MaxY),
        CheckRow(kParallelY, u"Parallel with Y Axis", &Work.ParallelY),
        length(kMinX, u"Minimum X dim.:", &Work.MinX),
        length(kMaxX, u"Maximum X dim.:", &Work.MaxX),
        length(kPierce, u"Pierce:", &Work.PierceDist),
        length(kEnd, u"End points:", &Work.EndDist),
        ComboRow(kProcess, u"Process:", &Work.Process, processNames_, rule(kProcess)),
        CheckRow(kRampStart, u"Ramped Start", &Work.RampStartStatus, rule(kRampStart)),
        CheckRow(kRampEnd, u"Ramped End", &Work.RampEndStatus, rule(kRampEnd)),
        CheckRow(kOptGas, u"Optional Gas", &Work.OptGas, rule(kOptGas)),
        CheckRow(kOptStandoff, u"Optional Standoff", &Work.OptStandoff, rule(kOptStandoff)),
    };
}

CString CSlugParamsModel::Check() const
{
    // All six lengths are tested for a negative value, even those of a direction that is off.
    // Minimum against maximum counts only for a direction that is on: MinY 2 with MaxY 1 passes
    // while ParallelX is 0. Equal limits pass.
    const float lengths[] = {Work.MinY, Work.MaxY, Work.MinX, Work.MaxX, Work.PierceDist, Work.EndDist};
    for (float l : lengths)
        if (l < 0)
            return CString(u"The slug dimensions and distances cannot be negative.");
    if ((Work.ParallelX && Work.MinY > Work.MaxY) || (Work.ParallelY && Work.MinX > Work.MaxX))
        return CString(u"The minimum dimension cannot be larger than the maximum.");
    return {};
}

void CSlugParamsModel::Store(CSlugCutParms& parms, CLaserReg& settings) const
{
    parms.ParallelX = Work.ParallelX;
    parms.MinY = Work.MinY;
    parms.MaxY = Work.MaxY;
    parms.ParallelY = Work.ParallelY;
    parms.MinX = Work.MinX;
    parms.MaxX = Work.MaxX;
    parms.PierceDist = Work.PierceDist;
    parms.EndDist = Work.EndDist;
    parms.Process = Work.Process;
    // Gives the caller a ramp of its own and remembers it as the last one used. If the flag is on
    // but work is null, the last one used stands in. Switching off leaves last as it was.
    auto ramp = [](int32_t on, const clonePtr<CRampSEData>& work, int32_t& flag, clonePtr<CRampSEData>& into,
                   CRampSEData& last) {
        if (on) {
            flag = 1;
            into = std::make_unique<CRampSEData>(work ? *work : last);
            last = *into;
        } else {
            flag = 0;
            into.reset();
        }
    };
    ramp(Work.RampStartStatus, Work.RampStart, parms.RampStartStatus, parms.RampStart, settings.DsRampStart);
    ramp(Work.RampEndStatus, Work.RampEnd, parms.RampEndStatus, parms.RampEnd, settings.DsRampEnd);
    parms.OptGas = Work.OptGas;
    parms.OptStandoff = Work.OptStandoff;
}

} // namespace tarnex::partedit
