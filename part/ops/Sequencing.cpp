// The link to the feature-avoidance sequencer: rapid clearances, view marks and skipped features.

#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/ops/PartOpsServices.h"

#include <cmath>
#include <vector>

using namespace tarnex::part;

namespace {
// Two separate bits of Opt. The setters clear the one when they set the other, so they leave at
// most one of the pair on.
constexpr uint32_t kMarkA = 0x800000;
constexpr uint32_t kMarkB = 0x1000000;
} // namespace

void CPartFeature::SetMarkA(bool on)
{
    if (on)
        Opt = (Opt & ~kMarkB) | kMarkA;
    else
        Opt &= ~kMarkA;
}

void CPartFeature::SetMarkB(bool on)
{
    if (on)
        Opt = (Opt & ~kMarkA) | kMarkB;
    else
        Opt &= ~kMarkB;
}

void CPart::ClearFeatureMarks()
{
    for (CPartFeature* f : Features)
        f->Opt &= ~(kMarkA | kMarkB);
}

// A feature can be judged only once the next one is known, so the loop enters feature i and then
// records feature i - 1 against the lead-in start of i. Returns 0 and leaves the flags as they
// were when there are no features or no sequencer.
int CPart::UpdateRapidClearances()
{
    IFeatureAvoidance* seq = Services().Avoidance;
    if (Features.IsEmpty() || !seq)
        return 0;
    // The clones go to the tail, so cutting the list back to this count later removes just them
    // and keeps the entries that were there before.
    const int kept = PreProcessed.GetCount();
    for (const CPartFeature* f : Features)
        if (f->PreprocessMark)
            PreProcessed.AddTail(f->Clone());
    seq->Begin(*this);
    auto record = [&](CPartFeature& f, float tx, float ty, int index, int option) {
        float ex = 0, ey = 0;
        f.GetCutEndPoint(Services(), ex, ey, false);
        if (seq->TestClearance(ex, ey, tx, ty, index, option) == 1)
            f.Opt |= FeatureFlag::RapidClear;
        else
            f.Opt &= ~FeatureFlag::RapidClear;
        f.HeadTravelDistance = float(std::hypot(double(tx) - ex, double(ty) - ey));
    };
    int i = 0;
    CPartFeature* previous = nullptr;
    for (CPartFeature* f : Features) {
        seq->EnterFeature(i, *f);
        if (previous)
            record(*previous, f->Lead.LeadInStartX, f->Lead.LeadInStartY, i - 1, 1);
        previous = f;
        ++i;
    }
    // The last feature has no successor: its travel goes to the outline's lead-in start, or to (0,
    // 0) without an outline. `previous` is set here because an empty list returned early.
    const float ox = Outline ? Outline->Lead.LeadInStartX : 0, oy = Outline ? Outline->Lead.LeadInStartY : 0;
    record(*previous, ox, oy, Features.GetCount() - 1, 0);
    while (PreProcessed.GetCount() > kept)
        PreProcessed.RemoveTail();
    seq->End();
    return 1;
}

// Deals the features out in rounds of stride n + 1. With n = 2 and seven features the new order is
// 0 3 6 1 4 2 5; n = 0 keeps the order.
bool CPart::SkipFeatureOrder(int n)
{
    if (n < 0)
        return false;
    const int c = Features.GetCount();
    if (c <= 2)
        return true;
    std::vector<std::unique_ptr<CPartFeature>> all;
    while (!Features.IsEmpty())
        all.push_back(Features.RemoveHead());
    // Computed in 64 bits so that the largest int as n does not overflow, neither here nor when k
    // is stepped.
    const long long stride = (long long)n + 1;
    for (long long i = 0; i <= n && i < c; ++i)
        for (long long k = i; k < c; k += stride)
            Features.AddTail(std::move(all[size_t(k)]));
    return true;
}

bool CPart::SkipFeatures(int n)
{
    if (n < 0)
        return false;
    if (Features.GetCount() <= 2)
        return true;
    SkipFeatureOrder(n);
    if (IFeatureAvoidance* seq = Services().Avoidance)
        seq->RelocateLeads(*this, 0);
    // Clearances depend on the order and on the lead-in starts, so they are worked out after the
    // reordering and the lead relocation.
    ClearFeatureMarks();
    UpdateRapidClearances();
    return true;
}
