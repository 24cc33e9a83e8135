/*
 * Holds a ramp in the display unit while it is edited and turns it back into inches at the end.
 * The constructor scales its copy, the form rows write straight into that copy through pointers,
 * and Result undoes the scaling on a second copy, so both ends must treat the same fields alike.
 * The segment count lives in SegmentIndex during editing and reaches NumSegments only in Result.
 */
#include "partedit/dialogs/RampEditModel.h"

#include "config/MachineType.h"

#include <algorithm>

namespace tarnex::partedit {

namespace {

// Adding 0.5 before the cast rounds a positive feed to the nearest whole number: 3 gives 76.2,
// shown as 76, and FromShown takes 76 to 2.99 and back to 3.
int32_t ToShown(int32_t value, double factor) { return int32_t(value * factor + 0.5); }
int32_t FromShown(int32_t value, double factor) { return int32_t(value / factor + 0.5); }

} // namespace

CRampEditModel::CRampEditModel(const CRampSEData& ramp, int kind, bool inchDisplay, int machineType)
    : kind_(kind), metric_(!inchDisplay), type3_(IsMachine(machineType, MachineKind::RV10_160i))
{
    Ramp.Copy(ramp);
    if (metric_) {
        Ramp.Length = float(Ramp.Length * 25.4);
        if (Ramp.FeedrateUnits == 1)
            for (int s = 1; s <= CRampSEData::kMaxSegments; ++s)
                Ramp.SetValue(s, ToShown(Ramp.GetValue(s), 25.4));
    }
    // Result copies the flag out, so a cut this machine type offers no box for must not stay set.
    if (!type3_)
        Ramp.AuxCut = 0;
    // A corner ramp stored with 5 segments opens with 3, index 2; a count of 0 opens as 1, index
    // 0.
    SegmentIndex = std::clamp(int(Ramp.NumSegments), 1, MaxSegments()) - 1;
}

CString CRampEditModel::Caption() const
{
    switch (kind_) {
    case kRampedStart:
        return CString(u"Edit Ramped Start");
    case kRampedEnd:
        return CString(u"Edit Ramped End");
    case kIntoCorner:
        return CString(u"Edit Ramp Into Corner");
    case kOutOfCorner:
        return CString(u"Edit Ramp Out of Corner");
    default:
        return CString(u"Edit Ramped Start/End");
    }
}

std::vector<CString> CRampEditModel::SegmentChoices() const
{
    std::vector<CString> items;
    for (int i = 1; i <= MaxSegments(); ++i)
        items.push_back(CString::Formatted(u"%d", i));
    return items;
}

CString CRampEditModel::LengthUnit() const { return CString(metric_ ? u"mm." : u"in."); }

CString CRampEditModel::FeedUnit() const
{
    if (Ramp.FeedrateUnits == 0)
        return CString(u"%");
    return CString(metric_ ? u"mm./min." : u"ipm");
}

int CRampEditModel::AuxRow() const
{
    if (kind_ == kRampedStart || kind_ == kOutOfCorner || Segments() == 1)
        return 1;
    return Segments();
}

bool CRampEditModel::FeedShown(int row) const
{
    if (!RowShown(row))
        return false;
    // A ramped end of 4 segments gives up feed box 4 to the auxiliary cut, a ramped start box 1.
    return !(AuxShown() && Ramp.AuxCut && row == AuxRow());
}

int32_t* CRampEditModel::Feed(int row)
{
    switch (row) {
    case 1:
        return &Ramp.Value1;
    case 2:
        return &Ramp.Value2;
    case 3:
        return &Ramp.Value3;
    case 4:
        return &Ramp.Value4;
    default:
        return &Ramp.Value5;
    }
}

std::vector<CFormRow> CRampEditModel::Rows()
{
    // The rows point into Ramp and their Shown tests capture this, so the model must stay in place
    // while they are used.
    const double f = metric_ ? 25.4 : 1.0;
    std::vector<CFormRow> rows;
    CFormRow length;
    length.Id = kLength;
    length.Label = CString(u"Segment length:");
    length.Member = &Ramp.Length;
    length.Range = FormRange::Exact;
    length.Min = 0.01 * f;
    length.Max = 1.0 * f;
    // Member and limits are already in the display unit (0.254 to 25.4 in millimetres), so both
    // settings get the same number.
    length.DecimalsInch = length.DecimalsMm = metric_ ? 4 : 3;
    rows.push_back(length);
    for (int row = 1; row <= CRampSEData::kMaxSegments; ++row) {
        CFormRow feed;
        feed.Id = kFeedIds[row - 1];
        feed.Label = CString::Formatted(u"%d", row);
        feed.Kind = FormKind::Int;
        feed.Member = Feed(row);
        const bool percent = Ramp.FeedrateUnits == 0;
        feed.Range = percent ? FormRange::Exact : FormRange::None;
        feed.Min = 1;
        feed.Max = 100;
        feed.Shown = [this, row] { return FeedShown(row); };
        rows.push_back(std::move(feed));
    }
    return rows;
}

CRampSEData CRampEditModel::Result() const
{
    CRampSEData out;
    out.Copy(Ramp);
    out.NumSegments = int16_t(Segments());
    if (metric_) {
        out.Length = float(out.Length / 25.4);
        // Hidden feeds are converted too, because the constructor scaled all five.
        if (out.FeedrateUnits == 1)
            for (int s = 1; s <= CRampSEData::kMaxSegments; ++s)
                out.SetValue(s, FromShown(out.GetValue(s), 25.4));
    }
    return out;
}

} // namespace tarnex::partedit
