#pragma once

#include "partedit/leads/LeadIn.h"
#include "platform/CString.h"

#include <vector>

namespace tarnex::partedit {

// The values of the segment bar, in the display unit: what the user edits of the current
// segment, and the lead's notes.
struct CLeadBarValues {
    int Type = 0; // segment kind - 1: 0 line, 1 clockwise arc, 2 counter-clockwise arc
    int Sweep = 90;
    int Angle = 90;
    int Feed = 100;
    int Percent = 1; // the feed is a percentage of the path's cutting feed
    int Process = 0;
    float Dwell = 0;
    float Length = 0.05f;
    int M45 = 0, M67 = 0;
    float StartDistance = 0;
    CString Notes;
};

// A custom lead-in or lead-out file being edited: the lead, its current segment and the bar's
// values in the display unit. The commands of the segment bar work here; the window only shows
// the values and draws the lead.
class CLeadDocument {
public:
    // Length limits of a segment and of the lead-out start, inches.
    static constexpr float kMinLength = 0.005f, kMaxLength = 9.999f;

    // A new lead-in, or a lead-out with its default segment.
    explicit CLeadDocument(bool leadIn = true, bool inch = true);

    CLeadIn& Lead() { return lead_; }
    const CLeadIn& Lead() const { return lead_; }
    bool IsLeadIn() const { return lead_.leadInFlag != 0; }
    int Current() const { return current_; }
    int Count() const { return int(lead_.segments.size()); }
    bool Inch() const { return inch_; }

    // The bar's values; the window exchanges its controls with them.
    CLeadBarValues& Bar() { return bar_; }
    const CLeadBarValues& Bar() const { return bar_; }
    // The lead-out start was typed: only then is it stored, so that its rounded display does
    // not drift the stored distance.
    void StartDistanceEdited() { startEdited_ = true; }

    // "Segment: 2 of 3".
    CString SegmentLabel() const;
    // The bar from the current segment.
    void ShowSegment();
    // The bar's values into the current segment and the notes into the lead (the bar checked
    // by the window before).
    void StoreSegment();

    // The bar's commands, each after a successful commit of the bar by the window.
    void Next();
    void Prev();
    void InsertBefore();
    void InsertAfter();
    void DeleteCurrent();
    // Rebuilds the lead's path from its segments and reloads the bar.
    void Rebuild();

    // Enables: moving and deleting need more than one segment; M45 and M67 belong to one
    // segment at a time.
    bool CanStep() const { return Count() > 1; }
    bool M45Enabled() const;
    bool M67Enabled() const;

    // The unit switch: what the bar holds goes into the segment in the old unit, then shows in
    // the new one.
    void SetInch(bool inch);

    // kStatusSuccess, or the lead file's status (333, 334) with the document as it was.
    int Load(const CString& path);
    // kStatusSuccess with the document unmodified, or the file's status with the old file kept and the
    // document still modified.
    int Save(const CString& path);

    bool IsModified() const { return modified_; }
    void SetModified(bool modified = true) { modified_ = modified; }

    // The extension of the kind (".ldn" or ".ldt") and the name a first save proposes.
    const char16_t* Extension() const { return IsLeadIn() ? u".ldn" : u".ldt"; }
    CString ProposedFileName(const CString& path, const CString& title, const CString& leadFolder) const;

private:
    double Factor() const { return inch_ ? 1.0 : 25.4; }

    CLeadIn lead_;
    int current_ = 0;
    bool inch_;
    bool modified_ = false;
    bool startEdited_ = false;
    CLeadBarValues bar_;
};

} // namespace tarnex::partedit
