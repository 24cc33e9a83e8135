/*
 * Holds a tab's values in the display unit while its dialog edits them, for normal tabs with leads
 * and for micro welds. The constructor multiplies the lengths by factor(), the rows write into the
 * members through pointers, and GetTabData divides the lead's values again; TabLength,
 * StopDistance and Offset are not part of what it returns. Custom lead names also pass from one
 * dialog to the next: Confirm stores them in two static strings, and a later model takes them
 * where its own names are empty.
 */
#include "partedit/dialogs/TabEditModel.h"

#include "config/ConfigData.h"

#include <algorithm>

namespace tarnex::partedit {

namespace {

// The custom lead names last confirmed in a tab dialog, for the run only.
CString& LastLeadIn()
{
    static CString name;
    return name;
}
CString& LastLeadOut()
{
    static CString name;
    return name;
}

CFormRow Length(int id, const char16_t* label, float* member, double min, double max, double f)
{
    CFormRow row;
    row.Id = id;
    row.Label = CString(label);
    row.Member = member;
    row.Range = FormRange::Exact;
    // The limits come in inches and are scaled to match a member already in the display unit,
    // which is why one number of decimals serves both settings.
    row.Min = min * f;
    row.Max = max * f;
    row.DecimalsInch = row.DecimalsMm = f == 1.0 ? 3 : 2;
    return row;
}

CFormRow Whole(int id, const char16_t* label, int32_t* member, double min, double max)
{
    CFormRow row;
    row.Id = id;
    row.Label = CString(label);
    row.Kind = FormKind::Int;
    row.Member = member;
    row.Range = FormRange::Exact;
    row.Min = min;
    row.Max = max;
    return row;
}

CFormRow Check(int id, const char16_t* label, int32_t* member)
{
    CFormRow row;
    row.Id = id;
    row.Label = CString(label);
    row.Kind = FormKind::Check;
    row.Member = member;
    return row;
}

} // namespace

CTabEditModel::CTabEditModel(const CArgs& args, const CConfigData& config, bool inchDisplay)
    : metric_(!inchDisplay), newTab_(args.NewTab), inheritAllowed_(args.InheritAllowed),
      tabTypeEnabled_(args.TabTypeEnabled), microWeld_(config.MicroWeld != 0)
{
    const double f = factor();
    // Without micro welds in the configuration the type is forced to 0, so such a tab opens as a
    // normal one.
    TabType = microWeld_ ? args.TabType : 0;
    TabLength = float(args.TabLength * f);
    Inherit = args.InheritLead;
    Lead = args.Lead;
    Lead.LILength = float(Lead.LILength * f);
    Lead.LOLength = float(Lead.LOLength * f);
    // Mode 0 is a feed value, scaled and rounded to a whole number; a percentage has no length
    // unit and stays as it is.
    if (Lead.LIFeedMode == 0)
        Lead.LIFeed = int32_t(Lead.LIFeed * f + 0.5);
    // A name from the caller wins; only an empty one takes the last confirmed.
    if (Lead.LIName.IsEmpty())
        Lead.LIName = LastLeadIn();
    if (Lead.LOName.IsEmpty())
        Lead.LOName = LastLeadOut();
    StopDistance = float(args.WeldDistance * f);
    Offset = float(args.WeldOffset * f);
    weldProcesses_ = config.LibraryChoices(args.WeldProcess);
    const auto at = std::find(weldProcesses_.begin(), weldProcesses_.end(), args.WeldProcess);
    // -1 marks a process missing from the choices, which WeldProcessName answers with an empty
    // string.
    WeldIndex = at == weldProcesses_.end() ? -1 : int(at - weldProcesses_.begin());
}

std::vector<CFormRow> CTabEditModel::Rows()
{
    const double f = factor();
    // These tests read the members when they are called, so a change of tab type or custom box
    // counts without building new rows. They capture this, so the model must outlive the rows.
    const auto normal = [this] { return IsNormal(); };
    const auto weld = [this] { return !IsNormal(); };
    const auto leads = [this] { return LeadsEnabled(); };
    const auto standardIn = [this] { return IsNormal() && Lead.LICustom == 0; };
    const auto customIn = [this] { return IsNormal() && Lead.LICustom != 0; };
    const auto standardOut = [this] { return IsNormal() && Lead.LOCustom == 0; };
    const auto customOut = [this] { return IsNormal() && Lead.LOCustom != 0; };
    std::vector<CFormRow> rows;

    CFormRow type;
    type.Id = kTabType;
    type.Label = CString(u"Tab type:");
    type.Kind = FormKind::Combo;
    type.Member = &TabType;
    type.Choices = {CString(u"Normal"), CString(u"Micro Weld")};
    type.Enabled = [this] { return TabTypeEnabled(); };
    rows.push_back(type);

    CFormRow length = Length(kTabLength, u"Tab length:", &TabLength, 0.002, 9.999, f);
    length.Shown = normal;
    rows.push_back(length);
    CFormRow inherit = Check(kInherit, u"Inherit lead in/out properties from feature.", &Inherit);
    inherit.Shown = normal;
    inherit.Enabled = [this] { return InheritEnabled(); };
    rows.push_back(inherit);

    // Takes the row by value, so the caller's own stays usable. The lead rows share one enabling
    // test and differ in when they show.
    const auto lead = [&](CFormRow row, const std::function<bool()>& shown) {
        row.Shown = shown;
        row.Enabled = leads;
        rows.push_back(std::move(row));
    };
    lead(Check(kCustomIn, u"Custom Lead In", &Lead.LICustom), normal);
    lead(Length(kInLength, u"Length:", &Lead.LILength, 0, 9.999, f), standardIn);
    lead(Whole(kInAngle, u"Angle:", &Lead.LIAngle, -180, 180), standardIn);
    CFormRow feed = Whole(kInFeed, u"Feedrate:", &Lead.LIFeed, 1, 100);
    // The limits of 1 to 100 are meant for a percentage. The mode is read once, as the rows are
    // built.
    if (Lead.LIFeedMode == 0)
        feed.Range = FormRange::None;
    lead(feed, standardIn);
    CFormRow mode;
    mode.Id = kFeedValue;
    mode.Kind = FormKind::Radio;
    mode.Member = &Lead.LIFeedMode;
    mode.Choices = {FeedValueCaption(), CString(u"%")};
    // The order matters: the first button stands for mode 0, which the scaling in the constructor
    // and GetTabData relies on.
    mode.ChoiceIds = {kFeedValue, kFeedPercent};
    lead(mode, standardIn);
    lead(Check(kExactStop, u"Exact Stop", &Lead.LIExactStop), standardIn);
    CFormRow inName;
    inName.Id = kInName;
    inName.Label = CString(u"Lead in name:");
    inName.Kind = FormKind::Text;
    inName.Member = &Lead.LIName;
    lead(inName, customIn);
    lead(Check(kCustomOut, u"Custom Lead Out", &Lead.LOCustom), normal);
    // Unlike the lead in, the lead out may have a negative length.
    lead(Length(kOutLength, u"Length:", &Lead.LOLength, -9.999, 9.999, f), standardOut);
    lead(Whole(kOutAngle, u"Angle:", &Lead.LOAngle, -180, 180), standardOut);
    // Copied for its kind; id, label and member must all be replaced, or this box would edit the
    // lead in name.
    CFormRow outName = inName;
    outName.Id = kOutName;
    outName.Label = CString(u"Lead out name:");
    outName.Member = &Lead.LOName;
    lead(outName, customOut);

    CFormRow stop = Length(kStopDistance, u"Stop distance:", &StopDistance, 0, 0.999, f);
    stop.Shown = weld;
    rows.push_back(stop);
    CFormRow offset = Length(kOffset, u"Offset:", &Offset, -0.999, 0.999, f);
    offset.Shown = weld;
    rows.push_back(offset);
    CFormRow process;
    process.Id = kWeldProcess;
    process.Label = CString(u"Weld process:");
    process.Kind = FormKind::Combo;
    process.Member = &WeldIndex;
    process.Choices = weldProcesses_;
    process.Shown = weld;
    rows.push_back(process);
    return rows;
}

std::vector<CFormRow> CTabEditModel::ExchangedRows()
{
    std::vector<CFormRow> rows;
    for (CFormRow& row : Rows()) {
        // Rows are sorted by id, so a new micro weld row must be named here or it would count as a
        // normal one.
        const bool weldRow = row.Id == kStopDistance || row.Id == kOffset || row.Id == kWeldProcess;
        if (row.Id == kTabType || (IsNormal() ? !weldRow : weldRow))
            rows.push_back(std::move(row));
    }
    return rows;
}

void CTabEditModel::Confirm()
{
    // A name is remembered only while its custom box is on, so one left over behind a standard
    // lead does not replace the last confirmed.
    if (Lead.LICustom)
        LastLeadIn() = Lead.LIName;
    if (Lead.LOCustom)
        LastLeadOut() = Lead.LOName;
}

CString CTabEditModel::WeldProcessName() const
{
    return WeldIndex >= 0 && size_t(WeldIndex) < weldProcesses_.size() ? weldProcesses_[size_t(WeldIndex)] : CString();
}

void CTabEditModel::GetTabData(CDefaultLead& lead) const
{
    const double f = factor();
    // Copies the whole lead first, then overwrites the scaled fields. Lead itself stays in the
    // display unit, so a second call gives the same result.
    lead = Lead;
    lead.LILength = float(Lead.LILength / f);
    lead.LOLength = float(Lead.LOLength / f);
    if (Lead.LIFeedMode == 0)
        lead.LIFeed = int32_t(Lead.LIFeed / f + 0.5);
}

void CTabEditModel::ForgetLastNames()
{
    // Models already built hold their own copies of the names, so this affects only those built
    // later.
    LastLeadIn() = CString();
    LastLeadOut() = CString();
}

} // namespace tarnex::partedit
