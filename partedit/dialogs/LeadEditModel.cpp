/*
 * Holds the editable lead values of a path, describes them as form rows and converts them back.
 * The constructor splits the signed feed into a positive number and a kind, Rows binds the public
 * members to controls, and Result joins the feed again. Lengths stay in inches throughout; only
 * the feed is converted here. Remember writes the names and the slider position to the settings
 * separately from Result.
 */
#include "partedit/dialogs/LeadEditModel.h"

#include "config/LaserReg.h"
#include "platform/FormRow.h"

#include <algorithm>
#include <cmath>

namespace tarnex::partedit {

CLeadEditModel::CLeadEditModel(const CLeadEditValues& values, bool inchDisplay, bool preview, const CLaserReg& settings)
    : values_(values), metric_(!inchDisplay), preview_(preview)
{
    CustomIn = values.CustomIn;
    CustomOut = values.CustomOut;
    Exact = values.InExact;
    InLength = float(values.InLength);
    OutLength = float(values.OutLength);
    InAngle = values.InAngle;
    OutAngle = values.OutAngle;
    // The sign carries the kind: -40 becomes 40 with kind 1. Other feeds are converted to the
    // display unit and rounded by adding a half before truncation, so 33 shows as 838 in metric
    // (838.2).
    if (values.InFeed < 0) {
        Feed = -values.InFeed;
        FeedKind = 1;
    } else {
        const double factor = metric_ ? 25.4 : 1.0;
        Feed = int(values.InFeed * factor + 0.5);
        FeedKind = 0;
    }
    InName = values.InName.IsEmpty() ? settings.CustomLeadIn : values.InName;
    OutName = values.OutName.IsEmpty() ? settings.CustomLeadOut : values.OutName;
    Slider = std::clamp(int(settings.LeadInIncrement), 0, 7);
}

// Slider is a public member that can change after construction, so it is clamped again before
// indexing the eight steps.
double CLeadEditModel::Step() const { return kSteps[std::clamp(Slider, 0, 7)]; }

// The rows hold pointers to members and lambdas that capture this, so they must not be used after
// the model is gone. The Shown predicates read the flags when called, so ticking a custom box
// takes effect without rebuilding the rows.
std::vector<CFormRow> CLeadEditModel::Rows()
{
    auto standardIn = [this] { return !CustomIn; };
    auto standardOut = [this] { return !CustomOut; };
    auto feedShown = [this] { return !CustomIn && !values_.FeedDisabled; };
    std::vector<CFormRow> rows;
    rows.push_back(CheckRow(kCustomIn, u"Custom Lead In", &CustomIn));
    rows.push_back(LengthRow(kInLength, u"Length:", &InLength, 0, 9.999));
    rows.back().Shown = standardIn;
    rows.push_back(WholeRow(kInAngle, u"Angle:", &InAngle, -180, 180));
    rows.back().Shown = standardIn;
    rows.push_back(WholeRow(kFeed, u"Feedrate:", &Feed));
    rows.back().Shown = feedShown;
    // The choices follow the FeedKind numbering, value first and percentage second; swapping them
    // would invert the meaning of the feed.
    rows.push_back(RadioRow(kFeedValue, &FeedKind, {FeedValueCaption(), CString(u"%")}, {kFeedValue, kFeedPercent}));
    rows.back().Shown = feedShown;
    rows.push_back(CheckRow(kExact, u"Exact Stop", &Exact));
    rows.back().Shown = standardIn;
    rows.push_back(TextRow(kInName, u"Lead in name:", &InName));
    rows.back().Shown = [this] { return CustomIn != 0; };
    rows.push_back(CheckRow(kCustomOut, u"Custom Lead Out", &CustomOut));
    rows.push_back(LengthRow(kOutLength, u"Length:", &OutLength, -9.999, 9.999));
    rows.back().Shown = standardOut;
    rows.push_back(WholeRow(kOutAngle, u"Angle:", &OutAngle, -180, 180));
    rows.back().Shown = standardOut;
    rows.push_back(TextRow(kOutName, u"Lead out name:", &OutName));
    rows.back().Shown = [this] { return CustomOut != 0; };
    return rows;
}

CLeadEditValues CLeadEditModel::Result() const
{
    // Starting from the original values carries over what is not edited, including InFeed when the
    // feed is disabled.
    CLeadEditValues v = values_;
    v.CustomIn = CustomIn;
    v.CustomOut = CustomOut;
    v.InExact = Exact;
    v.InLength = InLength;
    v.OutLength = OutLength;
    v.InAngle = InAngle;
    v.OutAngle = OutAngle;
    if (!values_.FeedDisabled) {
        if (FeedKind == 1) {
            v.InFeed = int16_t(-Feed);
        } else {
            const double factor = metric_ ? 25.4 : 1.0;
            // Rounding to nearest restores whole inch feeds: a displayed 838 gives 32.99 and
            // returns as 33, where truncation would lose one.
            v.InFeed = int16_t(std::lround(Feed / factor));
        }
    }
    v.InName = InName;
    v.OutName = OutName;
    return v;
}

void CLeadEditModel::Remember(CLaserReg& settings) const
{
    // A name is stored only while its custom lead is switched on, so a standard lead does not
    // overwrite the last one used.
    if (CustomIn)
        settings.CustomLeadIn = InName;
    if (CustomOut)
        settings.CustomLeadOut = OutName;
    if (preview_)
        settings.LeadInIncrement = Slider;
}

} // namespace tarnex::partedit
