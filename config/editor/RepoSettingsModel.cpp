/*
 * Carries the repositioning settings between the configuration and two sets of form rows.
 * RepoValues::From takes them out of a configuration and To puts them back. CRepoSettingsModel
 * edits the caller's RepoValues in place, while CProbeLeadModel works on its own copy of the
 * lead-in and lead-out values and hands them over only when StoreTo is called. Limits that depend
 * on other fields are copied into the rows by RefreshLimits, so they are only as fresh as its last
 * call.
 */
#include "config/editor/RepoSettingsModel.h"

#include "platform/FormRow.h"

#include <cstdlib>

namespace tarnex::config {

// Must name the same fields as To; one that is missing on either side falls back or goes stale
// without any message.
RepoValues RepoValues::From(const CConfigData& c)
{
    RepoValues v;
    v.IndexX = c.RepoIndexX;
    v.IndexY = c.RepoIndexY;
    v.MaxSheetLength = c.RepoMaxSheetLength;
    v.AllowDividedPaths = c.RepoAllowDividedPaths;
    v.WorkX0AtIndex = c.RepoWorkX0AtIndex;
    v.ProbeFirstPosition = c.RepoProbeFirstPosition;
    v.ProbeSecondPosition = c.RepoProbeSecondPosition;
    v.CutProbeHoles = c.RepoCutProbeHoles;
    v.ProbeHoleProcess = c.RepoProbeHoleProcess;
    v.CustomLeadIn = c.RepoProbeHoleCustomLeadIn;
    v.LeadInName = c.RepoProbeHoleLeadInName;
    v.LeadInLength = c.RepoProbeHoleLeadInLength;
    v.LeadInAngle = c.RepoProbeHoleLeadInAngle;
    v.ExactStop = c.RepoProbeHoleExactStop;
    v.LeadInFeed = c.RepoProbeHoleLeadInFeed;
    v.LeadPosition = c.RepoProbeHoleLeadPosition;
    v.LeadOutLength = c.RepoProbeHoleLeadOutLength;
    v.LeadOutAngle = c.RepoProbeHoleLeadOutAngle;
    v.CustomLeadOut = c.RepoProbeHoleCustomLeadOut;
    v.LeadOutName = c.RepoProbeHoleLeadOutName;
    v.EtchReferenceLines = c.RepoEtchReferenceLines;
    v.CornerX = c.RepoCornerX;
    v.CornerY = c.RepoCornerY;
    v.ReferenceLineLength = c.RepoReferenceLineLength;
    v.ReferenceLineProcess = c.RepoReferenceLineProcess;
    return v;
}

// Writes just the repositioning fields and leaves the rest of c alone.
void RepoValues::To(CConfigData& c) const
{
    c.RepoIndexX = IndexX;
    c.RepoIndexY = IndexY;
    c.RepoMaxSheetLength = MaxSheetLength;
    c.RepoAllowDividedPaths = AllowDividedPaths;
    c.RepoWorkX0AtIndex = WorkX0AtIndex;
    c.RepoProbeFirstPosition = ProbeFirstPosition;
    c.RepoProbeSecondPosition = ProbeSecondPosition;
    c.RepoCutProbeHoles = CutProbeHoles;
    c.RepoProbeHoleProcess = ProbeHoleProcess;
    c.RepoProbeHoleCustomLeadIn = CustomLeadIn;
    c.RepoProbeHoleLeadInName = LeadInName;
    c.RepoProbeHoleLeadInLength = LeadInLength;
    c.RepoProbeHoleLeadInAngle = LeadInAngle;
    c.RepoProbeHoleExactStop = ExactStop;
    // The cast narrows to 16 bits, so the feed has to lie within -32768 to 32767 to come back
    // unchanged. The sign must survive, as it carries the feed's unit.
    c.RepoProbeHoleLeadInFeed = static_cast<int16_t>(LeadInFeed);
    c.RepoProbeHoleLeadPosition = LeadPosition;
    c.RepoProbeHoleLeadOutLength = LeadOutLength;
    c.RepoProbeHoleLeadOutAngle = LeadOutAngle;
    c.RepoProbeHoleCustomLeadOut = CustomLeadOut;
    c.RepoProbeHoleLeadOutName = LeadOutName;
    c.RepoEtchReferenceLines = EtchReferenceLines;
    c.RepoCornerX = CornerX;
    c.RepoCornerY = CornerY;
    c.RepoReferenceLineLength = ReferenceLineLength;
    c.RepoReferenceLineProcess = ReferenceLineProcess;
}

namespace {

// Both limits belong to the range. The location angle gets 359 as its maximum because 360 would be
// the same place as 0; the lead angles go up to 180.
CFormRow Angle(int id, const CString& label, int* member, int max, std::function<bool()> shown = {})
{
    return CFormRow{.Id = id,
                    .Label = label,
                    .Kind = FormKind::Int,
                    .Member = member,
                    .Range = FormRange::Exact,
                    .Min = 0,
                    .Max = double(max),
                    .Shown = std::move(shown)};
}

} // namespace

// The rows point into the caller's values, so these must outlive the model, and an edit is in them
// at once with no store step. The conditions read the values when called, so ticking the second
// probe position enables the probe hole box without rebuilding the rows.
CRepoSettingsModel::CRepoSettingsModel(RepoValues& values, const std::vector<CString>& processNames, bool probe,
                                       float maxX)
    : values_(values), probe_(probe), maxX_(maxX)
{
    RepoValues& v = values_;
    const auto probeOn = [this] { return probe_; };
    const auto holes = [this] { return probe_ && values_.ProbeSecondPosition != 0; };
    const auto holeProcess = [this] { return EditLeadsEnabled(); };
    const auto lines = [this] { return values_.EtchReferenceLines != 0; };
    CFormRow indexX = LengthRow(kIdIndexX, u"Index distance X:", &v.IndexX);
    indexX.Range = FormRange::Exact;
    CFormRow begin{.Id = 3270,
                   .Label = u"Begin with:",
                   .Kind = FormKind::Radio,
                   .Member = &v.WorkX0AtIndex,
                   .Choices = {u"Work X0 at machine X0", u"Work X0 at index distance"}};
    CFormRow probeProcess{.Id = kIdProbeProcess,
                          .Label = u"Process:",
                          .Kind = FormKind::Combo,
                          .Member = &v.ProbeHoleProcess,
                          .Choices = processNames,
                          .Enabled = holeProcess};
    CFormRow cornerX = LengthRow(kIdCornerX, u"Corner work coordinates X:", &v.CornerX, lines);
    cornerX.Range = FormRange::Exact;
    CFormRow lineProcess{.Id = 3277,
                         .Label = u"Process:",
                         .Kind = FormKind::Combo,
                         .Member = &v.ReferenceLineProcess,
                         .Choices = processNames,
                         .Enabled = lines};
    rows_ = {
        indexX,
        LengthRow(3268, u"Index distance Y:", &v.IndexY),
        LengthRow(3266, u"Maximum sheet length (X):", &v.MaxSheetLength),
        CheckRow(3269, u"Allow divided paths", &v.AllowDividedPaths),
        begin,
        CheckRow(kIdFirstPosition, u"Probe in the first material position", &v.ProbeFirstPosition, probeOn),
        CheckRow(kIdSecondPosition, u"Probe in the second material position", &v.ProbeSecondPosition, probeOn),
        CheckRow(kIdCutProbeHoles, u"Cut probe holes in first position", &v.CutProbeHoles, holes),
        probeProcess,
        CheckRow(kIdEtchLines, u"Etch reference lines", &v.EtchReferenceLines, [this] { return !probe_; }),
        cornerX,
        LengthRow(3279, u"Corner work coordinates Y:", &v.CornerY, lines),
        LengthRow(3280, u"Length:", &v.ReferenceLineLength, lines),
        lineProcess,
    };
    // Needs the finished rows, since it finds them by id; the index distance and the corner X get
    // their limits nowhere else.
    RefreshLimits();
}

// Call again after the index distance or the reference line box changes, because the corner's
// limits are copies and not conditions evaluated on demand.
void CRepoSettingsModel::RefreshLimits()
{
    for (CFormRow& row : rows_) {
        if (row.Id == kIdIndexX) {
            row.Min = 0;
            row.Max = maxX_;
        } else if (row.Id == kIdCornerX) {
            // Checked only where the corner is used: without a probe, with reference lines.
            row.Range = !probe_ && values_.EtchReferenceLines ? FormRange::Exact : FormRange::None;
            // The corner may not lie before the index distance: with an index of 40 and a maxX of
            // 120, it must be between 40 and 120.
            row.Min = values_.IndexX;
            row.Max = maxX_;
        }
    }
}

// Splits the signed feed into an amount and a unit: -50 becomes Feed 50 with FeedUnit 1, percent,
// and 50 becomes Feed 50 with FeedUnit 0, in./min. All values are copies, so dropping the model
// without StoreTo changes nothing in v.
CProbeLeadModel::CProbeLeadModel(const RepoValues& v)
    : LeadPosition(v.LeadPosition), CustomLeadIn(v.CustomLeadIn), LeadInAngle(v.LeadInAngle), ExactStop(v.ExactStop),
      LeadInLength(v.LeadInLength), LeadOutLength(v.LeadOutLength), Feed(std::abs(v.LeadInFeed)),
      FeedUnit(v.LeadInFeed < 0 ? 1 : 0), LeadInName(v.LeadInName), LeadOutName(v.LeadOutName),
      CustomLeadOut(v.CustomLeadOut), LeadOutAngle(v.LeadOutAngle)
{
    // Standard and custom fields of a lead take turns on the form. The hidden ones keep their
    // values, so switching the box back and forth loses nothing.
    const auto standardIn = [this] { return CustomLeadIn == 0; };
    const auto customIn = [this] { return CustomLeadIn != 0; };
    const auto standardOut = [this] { return CustomLeadOut == 0; };
    const auto customOut = [this] { return CustomLeadOut != 0; };
    CFormRow inLength = LengthRow(1494, u"Length:", &LeadInLength);
    inLength.Shown = standardIn;
    CFormRow outLength = LengthRow(1498, u"Length:", &LeadOutLength);
    outLength.Shown = standardOut;
    rows_ = {
        Angle(kIdLocation, u"Lead in/out location angle (°):", &LeadPosition, 359),
        CheckRow(kIdCustomIn, u"Custom Lead In", &CustomLeadIn),
        inLength,
        Angle(1495, u"Angle (°):", &LeadInAngle, 180, standardIn),
        CFormRow{.Id = kIdFeed, .Label = u"Feedrate:", .Kind = FormKind::Int, .Member = &Feed, .Shown = standardIn},
        CFormRow{.Id = kIdFeedUnit,
                 .Label = {},
                 .Kind = FormKind::Radio,
                 .Member = &FeedUnit,
                 .Choices = {u"in./min.", u"%"},
                 .Shown = standardIn},
        CFormRow{
            .Id = 1530, .Label = u"Exact Stop", .Kind = FormKind::Check, .Member = &ExactStop, .Shown = standardIn},
        CFormRow{.Id = kIdInName,
                 .Label = u"Lead in name:",
                 .Kind = FormKind::Text,
                 .Member = &LeadInName,
                 .Shown = customIn},
        CheckRow(kIdCustomOut, u"Custom Lead Out", &CustomLeadOut),
        outLength,
        Angle(1499, u"Angle (°):", &LeadOutAngle, 180, standardOut),
        CFormRow{.Id = kIdOutName,
                 .Label = u"Lead out name:",
                 .Kind = FormKind::Text,
                 .Member = &LeadOutName,
                 .Shown = customOut},
    };
}

// Writes the lead fields alone, hidden ones included; the other members of v keep what they hold.
void CProbeLeadModel::StoreTo(RepoValues& v) const
{
    v.LeadPosition = LeadPosition;
    v.CustomLeadIn = CustomLeadIn;
    v.LeadInLength = LeadInLength;
    v.LeadInAngle = LeadInAngle;
    v.ExactStop = ExactStop;
    // Joins amount and unit again, the reverse of the constructor: 50 with percent becomes -50.
    // Zero has no sign, so a feed of 0 reads back as in./min.
    v.LeadInFeed = FeedUnit == 1 ? -Feed : Feed;
    v.LeadInName = LeadInName;
    v.CustomLeadOut = CustomLeadOut;
    v.LeadOutLength = LeadOutLength;
    v.LeadOutAngle = LeadOutAngle;
    v.LeadOutName = LeadOutName;
}

} // namespace tarnex::config
