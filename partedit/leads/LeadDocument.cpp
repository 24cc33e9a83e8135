/*
 * Edits a lead one segment at a time through a set of bar values kept in the display unit, while
 * the lead itself stays in inches. ShowSegment fills the bar from the current segment and
 * StoreSegment writes it back. The stepping, inserting and deleting commands reload the bar
 * without storing it, so StoreSegment has to run before them.
 */
#include "partedit/leads/LeadDocument.h"

#include "platform/Path.h"
#include "platform/StatusCodes.h"

#include <charconv>
#include <cmath>

namespace tarnex::partedit {
namespace {

// The number a bar's value stands for: the shortest decimal that reads back as it, so that
// 1.524 typed in millimetres is 0.06 in., not the float 1.524 divided and drifted to 0.060000002.
double AsTyped(float value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    // Remains the result if the text cannot be parsed.
    double typed = value;
    std::from_chars(text, written.ptr, typed);
    return typed;
}

} // namespace

CLeadDocument::CLeadDocument(bool leadIn, bool inch) : inch_(inch)
{
    // The lead was constructed with a lead-in path, so the changed flag needs a new one.
    if (!leadIn) {
        lead_.leadInFlag = 0;
        lead_.BuildPath();
    }
    ShowSegment();
}

CString CLeadDocument::SegmentLabel() const { return CString::Formatted(u"Segment: %i of %i", current_ + 1, Count()); }

void CLeadDocument::ShowSegment()
{
    if (lead_.segments.empty())
        return;
    const CLeadInSegment& s = lead_.segments[size_t(current_)];
    const double x = Factor();
    // Kinds 1 to 3 become 0 to 2; another kind shows as a line and is stored as one.
    bar_.Type = s.kind >= 1 && s.kind <= 3 ? s.kind - 1 : 0;
    bar_.Sweep = s.sweep;
    bar_.Angle = s.angle;
    bar_.Percent = s.feed < 0 ? 1 : 0;
    // A negative feed is a percentage: -80 shows as 80 with Percent set and is never scaled.
    // Others are rounded to whole units: 3 in inches shows as 76 in millimetres, and storing gives
    // 76 / 25.4 = 2.99, again 3.
    bar_.Feed = s.feed < 0 ? -s.feed : int(std::floor(s.feed * x + 0.5));
    bar_.Process = s.process;
    bar_.Dwell = s.dwell;
    bar_.Length = float(s.length * x);
    bar_.M45 = s.M45;
    bar_.M67 = s.M67;
    bar_.StartDistance = float(lead_.leadOutStartDistance * x);
    bar_.Notes = lead_.notes;
    startEdited_ = false;
}

void CLeadDocument::StoreSegment()
{
    if (lead_.segments.empty())
        return;
    CLeadInSegment& s = lead_.segments[size_t(current_)];
    const double x = Factor();
    s.kind = bar_.Type + 1;
    s.sweep = bar_.Sweep;
    s.angle = bar_.Angle;
    s.feed = bar_.Percent ? -bar_.Feed : int(std::floor(bar_.Feed / x + 0.5));
    s.process = bar_.Process;
    s.dwell = bar_.Dwell;
    s.length = float(AsTyped(bar_.Length) / x);
    s.M45 = bar_.M45;
    s.M67 = bar_.M67;
    if (!IsLeadIn() && startEdited_)
        lead_.leadOutStartDistance = float(AsTyped(bar_.StartDistance) / x);
    lead_.notes = bar_.Notes;
}

void CLeadDocument::Next()
{
    current_ = Count() == 0 ? 0 : (current_ + 1) % Count();
    ShowSegment();
}

void CLeadDocument::Prev()
{
    // Count is added so that the remainder stays positive: from index 0 of 3, (0 + 3 - 1) % 3 = 2.
    current_ = Count() == 0 ? 0 : (current_ + Count() - 1) % Count();
    ShowSegment();
}

void CLeadDocument::InsertBefore()
{
    CLeadInSegment copy;
    copy.Copy(lead_.segments[size_t(current_)]);
    // The index stays, so the copy becomes current and the original follows it.
    lead_.segments.insert(lead_.segments.begin() + current_, copy);
    Rebuild();
}

void CLeadDocument::InsertAfter()
{
    CLeadInSegment copy;
    copy.Copy(lead_.segments[size_t(current_)]);
    lead_.segments.insert(lead_.segments.begin() + current_ + 1, copy);
    ++current_;
    Rebuild();
}

void CLeadDocument::DeleteCurrent()
{
    // The last segment stays: a lead has at least one.
    if (Count() <= 1)
        return;
    lead_.segments.erase(lead_.segments.begin() + current_);
    if (current_ >= Count())
        current_ = Count() - 1;
    Rebuild();
}

void CLeadDocument::Rebuild()
{
    ShowSegment();
    lead_.BuildPath();
    modified_ = true;
}

bool CLeadDocument::M45Enabled() const
{
    const int at = lead_.FindM45Segment();
    // The segment that has M45 keeps its control enabled, so that it can be cleared there.
    return at < 0 || at == current_;
}

bool CLeadDocument::M67Enabled() const
{
    const int at = lead_.FindM67Segment();
    return at < 0 || at == current_;
}

void CLeadDocument::SetInch(bool inch)
{
    // Must come before the unit changes, because Factor still has to convert from the old one.
    StoreSegment();
    inch_ = inch;
    const bool edited = startEdited_;
    ShowSegment();
    startEdited_ = edited;
}

int CLeadDocument::Load(const CString& path)
{
    // Read into a separate lead, so that a failure leaves the edited one alone.
    CLeadIn read;
    const int status = read.LoadFile(path);
    if (status != kStatusSuccess)
        return status;
    if (read.segments.empty())
        return CLeadIn::kStatusReadError;
    lead_ = read;
    lead_.BuildPath();
    current_ = 0;
    modified_ = false;
    ShowSegment();
    return kStatusSuccess;
}

int CLeadDocument::Save(const CString& path)
{
    const int status = lead_.SaveFile(path);
    if (status == kStatusSuccess)
        modified_ = false;
    return status;
}

CString CLeadDocument::ProposedFileName(const CString& path, const CString& title, const CString& leadFolder) const
{
    if (!path.IsEmpty())
        return path;
    const CString name = title + CString(Extension());
    return leadFolder.IsEmpty() ? name : JoinPath(leadFolder, name);
}

} // namespace tarnex::partedit
