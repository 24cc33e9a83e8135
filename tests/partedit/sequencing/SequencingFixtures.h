/*
 * Builds small parts, a fixed machine and a recording interaction for the sequencing tests.
 * Services ties the machine to the part services that the shape builders take. Rect, Circle and
 * Open make single features, and Plate makes a part with just an outline, to whose Features list a
 * test adds its own. Calling Tag before a run and Tags after it shows how the features were
 * reordered.
 */
#pragma once

#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "part/Vector.h"
#include "partedit/sequencing/FeatureAvoidSequencer.h"
#include "platform/Interaction.h"

#include "../../part/ops/PartOpsFakes.h"

#include <memory>
#include <string>
#include <vector>

// Small parts and services for the sequencing tests.
namespace seq_test {

// Process slot 5 is an etch process.
class Machine : public tarnex::part::IMachineInfo {
public:
    int MachineType() const override { return 5; }
    CString ProcessName(int slot) const override { return slot == 5 ? CString(u"Etch") : CString(u"Cut"); }
    bool EtchWithG85() const override { return false; }
    bool IgnoreLeadInPartSize() const override { return false; }
    double ProcessWeightFactor(const CString&) const override { return 0; }
};

// Records what the sequencing shows.
class Recorder : public tarnex::IInteraction {
public:
    std::vector<std::string> events;
    void ShowMessage(const CString& text, tarnex::MessageKind) override
    {
        events.push_back("message " + text.ToUtf8());
    }
    bool AskYesNo(const CString&, bool d) override { return d; }
    int Choose(const CString&, const std::vector<CString>&, int d) override { return d; }
    void BeginProgress(const CString& title, int total) override
    {
        events.push_back("progress " + title.ToUtf8() + " " + std::to_string(total));
    }
    bool StepProgress(int, const CString&) override
    {
        // Steps are only counted, so events holds just the messages and the begin and end of
        // progress.
        ++steps;
        return true;
    }
    void EndProgress() override { events.push_back("end"); }
    int steps = 0;
    int Count(const std::string& prefix) const
    {
        // rfind from position 0 can match only at the start of the text, so Count("progress")
        // counts the progress begun and an empty prefix counts every event.
        int n = 0;
        for (const auto& e : events)
            n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

// services.Machine points to this object's own member, so a copy would still point into the
// original; keep the object where it was built.
struct Services {
    Machine machine;
    tarnex::part::CPartServices services;
    Services() { services.Machine = &machine; }
};

using ops_test::Arc;
using ops_test::Line;

inline void Finish(CPartFeature& f, const tarnex::part::CPartServices& s)
{
    f.UpdateExtents(s, false, false);
    f.ComputeArea();
}

// A closed rectangle, counter-clockwise from its lower left corner, pierced there.
inline std::unique_ptr<CPartFeature> Rect(const tarnex::part::CPartServices& s, float x, float y, float w, float h,
                                          int outline = 0)
{
    auto f = std::make_unique<CPartFeature>();
    f->MakeRectangle(x, y, x + w, y + h);
    f->Outline = outline;
    f->CCW = 1;
    Finish(*f, s);
    return f;
}

// A counter-clockwise circle of two half arcs from its rightmost point.
inline std::unique_ptr<CPartFeature> Circle(const tarnex::part::CPartServices& s, float cx, float cy, float r)
{
    auto f = std::make_unique<CPartFeature>();
    f->X = f->Lead.LeadInStartX = cx + r;
    f->Y = f->Lead.LeadInStartY = cy;
    // The first half runs from (cx + r, cy) to (cx - r, cy), and the second ends back at the
    // start, which closes the path.
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, cx - r, cy, cx, cy));
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, cx + r, cy, cx, cy));
    f->CCW = 1;
    Finish(*f, s);
    return f;
}

// An open path through the points.
inline std::unique_ptr<CPartFeature> Open(const tarnex::part::CPartServices& s,
                                          std::vector<std::pair<float, float>> pts)
{
    // pts must not be empty, since its first point becomes the start; n points give n - 1 lines.
    auto f = std::make_unique<CPartFeature>();
    f->Open = 1;
    f->X = f->Lead.LeadInStartX = pts[0].first;
    f->Y = f->Lead.LeadInStartY = pts[0].second;
    for (size_t i = 1; i < pts.size(); ++i)
        f->VectorList.AddTail(Line(pts[i].first, pts[i].second));
    f->UpdateExtents(s, false, false);
    return f;
}

// A part with an outline rectangle from the origin, its box set.
inline std::unique_ptr<CPart> Plate(const tarnex::part::CPartServices& s, float w, float h)
{
    // The part's Area is not set here; a caller that needs it fills it in, as the nest tests do.
    auto p = std::make_unique<CPart>(s);
    p->Outline = Rect(s, 0, 0, w, h, 1);
    p->MinX = 0;
    p->MinY = 0;
    p->MaxX = w;
    p->MaxY = h;
    return p;
}

// The features' tags (their Feedrate fields) in list order.
inline std::vector<int> Tags(const CPart& part)
{
    std::vector<int> t;
    for (const CPartFeature* f : part.Features)
        t.push_back(f->Feedrate);
    return t;
}

// Numbers the features 0 to n - 1, overwriting Feedrate. If a run then swaps the first two of
// three, Tags gives {1, 0, 2}.
inline void Tag(CPart& part)
{
    int i = 0;
    for (CPartFeature* f : part.Features)
        f->Feedrate = i++;
}

} // namespace seq_test
