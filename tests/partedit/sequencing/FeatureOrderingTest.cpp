/*
 * Checks the order in which a part's features are cut and the moves between them. Tag numbers the
 * features by list position in their Feedrate, so after sequencing the tags tell where each one
 * went and whether any was lost or doubled. Small hand-made parts pin the nearest-first order, the
 * nesting tree, the progress and the refusals. Seeded generated parts go through a full run, a
 * recount of blocked moves that does not use the sequencer's own count, and a second run that must
 * match.
 */
#include "partedit/sequencing/FeatureAvoidSequencer.h"
#include "partedit/sequencing/FeatureTree.h"

#include "SequencingFixtures.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>

using namespace seq_test;
using tarnex::sequencing::CFeatureAvoidSequencer;
using tarnex::sequencing::CRapidPath;
using tarnex::sequencing::CSequencerSettings;
using tarnex::sequencing::CSeqWork;

namespace {

// Writes the outline and then the features in list order as text, so two parts compare equal only
// with the same order, starts, flags and vectors. Coordinates are rounded to six decimals, and
// smaller differences do not show.
std::string Fingerprint(const CPart& part)
{
    std::string s;
    char buf[160];
    auto add = [&](const CPartFeature& f) {
        std::snprintf(buf, sizeof buf, "F%d %.6f %.6f %.6f %.6f %d|", f.Feedrate, f.X, f.Y, f.Lead.LeadInStartX,
                      f.Lead.LeadInStartY, f.Outline);
        s += buf;
        for (const CVector* v : f.VectorList) {
            std::snprintf(buf, sizeof buf, "%d %.6f %.6f %.6f %.6f;", v->G, v->X, v->Y, v->CX, v->CY);
            s += buf;
        }
    };
    if (part.Outline)
        add(*part.Outline);
    for (const CPartFeature* f : part.Features)
        add(*f);
    return s;
}

// A plate with holes (rectangles and circles) on a grid, islands in some big holes, open paths
// and etched marks, in a shuffled list order.
std::unique_ptr<CPart> Generated(const tarnex::part::CPartServices& s, unsigned seed, int cells)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0, 1);
    // Each cell is 4 by 4: cells columns across the width and five rows in the height of 20.
    auto part = Plate(s, 4.0f * cells, 20);
    std::vector<std::unique_ptr<CPartFeature>> list;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < 5; ++j) {
            // The half unit of margin keeps a shape inside its own cell. The largest circle, of
            // radius 1.4 about the cell's middle, stays 0.6 from the border.
            const float x = 4.0f * i + 0.5f, y = 4.0f * j + 0.5f;
            // One draw picks the content: about 35 % rectangles, 25 % circles, 15 % big holes with
            // an island, 15 % open paths and 10 % etched marks.
            const float kind = u(rng);
            if (kind < 0.35f) {
                list.push_back(Rect(s, x + u(rng) * 0.5f, y + u(rng) * 0.5f, 1 + u(rng), 1 + u(rng)));
            } else if (kind < 0.6f) {
                list.push_back(Circle(s, x + 1.5f, y + 1.5f, 0.4f + u(rng)));
            } else if (kind < 0.75f) {
                list.push_back(Rect(s, x, y, 3, 3));
                list.push_back(Rect(s, x + 1, y + 1, 1, 1, 1));
            } else if (kind < 0.9f) {
                list.push_back(Open(s, {{x, y + u(rng) * 3}, {x + 3, y + u(rng) * 3}, {x + 3, y + 3}}));
            } else {
                list.push_back(Rect(s, x + 1, y + 1, 1, 0.5f));
                // Type 5 is what makes the feature an etched mark.
                list.back()->Type = 5;
            }
        }
    // The shuffle draws from the same generator, so the seed fixes the list order as well as the
    // shapes.
    std::shuffle(list.begin(), list.end(), rng);
    for (auto& f : list)
        part->Features.AddTail(std::move(f));
    // Tagged after the shuffle, so a tag is the place in the shuffled list and not the cell.
    Tag(*part);
    return part;
}

// The blocked moves of the part's order, tested against every cut feature and the outline
// without any box test.
int RecountBlocked(const CPart& part, const CFeatureAvoidSequencer& seq)
{
    std::vector<const CPartFeature*> cut;
    int blocked = 0;
    std::vector<CPartFeature*> list;
    for (CPartFeature* f : part.Features)
        list.push_back(f);
    for (size_t i = 0; i < list.size(); ++i) {
        // The feature just cut joins the obstacles before its outgoing move is tested; features
        // still to come do not count. The list only grows in list order, so index k means the same
        // feature in cut and in OrderAt.
        cut.push_back(list[i]);
        const auto& w = *seq.OrderAt(int(i));
        // After the last feature the move goes to the lead start of the outline instead of to
        // another entry point.
        const bool last = i + 1 == list.size();
        const float tx = last ? part.Outline->Lead.LeadInStartX : seq.OrderAt(int(i) + 1)->SeqEntryX;
        const float ty = last ? part.Outline->Lead.LeadInStartY : seq.OrderAt(int(i) + 1)->SeqEntryY;
        const CRapidPath move{w.SeqExitX, w.SeqExitY, tx, ty};
        bool hit = false;
        for (size_t k = 0; k < cut.size() && !hit; ++k) {
            const CSeqWork& ck = *seq.OrderAt(int(k));
            if (!ck.NoObstacle)
                hit = seq.IntersectPathWithFeature(*cut[k], move, false) != 1;
        }
        // The last move ends at the outline's own lead, so it is not tested against the outline.
        if (!hit && !last)
            hit = seq.IntersectPathWithFeature(*part.Outline, move, true) != 1;
        blocked += hit;
    }
    return blocked;
}

TEST(NearestFirst, TakesTheNearestBoxCentreAndTheEarlierOnTies)
{
    struct Case {
        bool bFirstInList;
        std::vector<int> expected;
    };
    // A's centre (3, 4) and B's (4, 3) lie 5 from the origin.
    for (const Case& c : {Case{false, {0, 1}}, Case{true, {0, 1}}}) {
        Services s;
        auto part = Plate(s.services, 20, 10);
        auto a = Rect(s.services, 2.5f, 3.5f, 1, 1);
        auto b = Rect(s.services, 3.5f, 2.5f, 1, 1);
        if (c.bFirstInList)
            std::swap(a, b);
        part->Features.AddTail(std::move(a));
        part->Features.AddTail(std::move(b));
        Tag(*part);
        CFeatureAvoidSequencer seq(CSequencerSettings{}, s.services);
        EXPECT_EQ(seq.SequencePartFeatures(*part, false, 0), tarnex::kStatusSuccess);
        EXPECT_EQ(Tags(*part), c.expected);
    }
}

TEST(FeatureTree, NestsIslandUnderHoleUnderContour)
{
    Services s;
    CPart part(s.services);
    part.Outline = Rect(s.services, 0, 0, 30, 30, 1);
    part.Outline->Opt |= FeatureFlag::Excluded;
    part.MaxX = part.MaxY = 30;
    part.Features.AddTail(Rect(s.services, 4, 4, 2, 2));   // island
    part.Features.AddTail(Rect(s.services, 0, 0, 10, 10)); // contour
    part.Features.AddTail(Rect(s.services, 2, 2, 6, 6));   // hole
    part.Features.AddTail(Rect(s.services, 20, 20, 3, 3)); // loose contour
    Tag(part);
    auto root = tarnex::sequencing::BuildFeatureTree(part);
    std::vector<CPartFeature*> flat;
    root->Flatten(flat);
    std::vector<int> tags;
    for (const CPartFeature* f : flat)
        tags.push_back(f->Feedrate);
    // Flattening gives what lies inside before what encloses it: island 0, hole 2, contour 1, then
    // the loose contour 3.
    EXPECT_EQ(tags, (std::vector<int>{0, 2, 1, 3}));

    CFeatureAvoidSequencer seq(CSequencerSettings{}, s.services);
    ASSERT_EQ(seq.SequencePart(part, true, 2, true, 0), tarnex::kStatusSuccess);
    std::vector<std::pair<int, int>> order;
    for (const CPartFeature* f : part.Features)
        order.emplace_back(f->Feedrate, f->Outline);
    // Island, hole, contour; the loose contour anywhere among the top level.
    const auto at = [&](int tag) {
        return std::find_if(order.begin(), order.end(), [tag](auto p) { return p.first == tag; }) - order.begin();
    };
    EXPECT_LT(at(0), at(2));
    EXPECT_LT(at(2), at(1));
    // The Outline flag alternates with the depth: 1 for the contour, 0 for the hole in it and 1
    // for the island in the hole.
    EXPECT_EQ(order[size_t(at(0))].second, 1);
    EXPECT_EQ(order[size_t(at(2))].second, 0);
    EXPECT_EQ(order[size_t(at(1))].second, 1);
    EXPECT_EQ(order.size(), 4u);
}

TEST(FeatureAvoidance, RunsFourteenStrategiesPerSectionCountWithProgress)
{
    Services s;
    auto part = Generated(s.services, 7, 3);
    Recorder r;
    CFeatureAvoidSequencer seq(CSequencerSettings{}, s.services, &r);
    ASSERT_EQ(seq.SequencePart(*part, true, 3, false, 0), tarnex::kStatusSuccess);
    // Fourteen strategies times the section count of 3 make 42 steps, the same total that the
    // progress line announces.
    EXPECT_EQ(r.steps, 42);
    EXPECT_EQ(r.Count("progress Running Feature Avoidance 42"), 1);
    EXPECT_EQ(r.Count("message"), 0);
}

TEST(FeatureAvoidance, WithoutAnySolutionOrdersTheWholePartNearestFirst)
{
    // Etched features first: the etch pass succeeds, the cut pass cannot (one feature lies beyond
    // the box's corner, where only sectors reach, another on the sectors' zero line). The
    // fallback orders every feature, the etched one included.
    Services s;
    auto part = Plate(s.services, 20, 10);
    part->Features.AddTail(Rect(s.services, 2, 2, 1, 1));
    part->Features.GetTail()->Type = 5;
    part->Features.AddTail(Rect(s.services, 21, 11, 1, 1));
    // This path lies on the horizontal through the plate's centre (10, 5).
    part->Features.AddTail(Open(s.services, {{12, 5}, {14, 5}}));
    part->Features.AddTail(Rect(s.services, 5, 6, 1, 1));
    Tag(*part);
    CSequencerSettings settings;
    settings.EtchFirst = true;
    Recorder r;
    CFeatureAvoidSequencer seq(settings, s.services, &r);
    // 142 is the status for a run without a solution. The part is still ordered, so callers must
    // not take it for an untouched part.
    EXPECT_EQ(seq.SequencePart(*part, true, 2, false, 0), 142);
    EXPECT_EQ(r.Count("message Feature avoidance could not find a solution."), 1);
    // Sorted, because only the presence of each feature counts here and not its place.
    std::vector<int> tags = Tags(*part);
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<int>{0, 1, 2, 3}));
}

// One feature above the limit makes both entry points return 716, each with its own message, and
// leaves the count and the first feature's start as they were.
TEST(FeatureAvoidance, RefusesMoreThanFortyThousandFeatures)
{
    Services s;
    auto part = Plate(s.services, 20, 10);
    for (int i = 0; i < 40001; ++i)
        part->Features.AddTail(Rect(s.services, 1, 1, 1, 1));
    Recorder r;
    CFeatureAvoidSequencer seq(CSequencerSettings{}, s.services, &r);
    const float x = part->Features.GetHead()->X;
    EXPECT_EQ(seq.SequencePart(*part, true, 1, false, 0), 716);
    EXPECT_EQ(seq.ResequencePart(*part, 0), 716);
    EXPECT_EQ(r.Count("message Part contains too many features"), 2);
    EXPECT_EQ(part->Features.GetCount(), 40001);
    EXPECT_EQ(part->Features.GetHead()->X, x);
}

TEST(FeatureAvoidance, GeneratedPartsKeepEveryFeatureCountRightAndRepeat)
{
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        Services s;
        CSequencerSettings settings;
        settings.MinHoleArea = 0.1f;
        // Seeds 2 and 4 cut the etched marks first and seed 3 runs with a buffer zone, so the five
        // seeds also cover the settings.
        settings.EtchFirst = seed % 2 == 0;
        settings.BufferZone = seed == 3 ? 0.2f : 0;
        auto first = Generated(s.services, seed, 5);
        const int n = first->Features.GetCount();
        {
            CFeatureAvoidSequencer seq(settings, s.services);
            const int status = seq.SequencePart(*first, true, 3, false, 0);
            // Either status will do, since the fallback order must keep every feature too.
            EXPECT_TRUE(status == tarnex::kStatusSuccess || status == 142) << seed;
        }
        std::vector<int> tags = Tags(*first);
        std::sort(tags.begin(), tags.end());
        std::vector<int> all(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            all[size_t(i)] = i;
        EXPECT_EQ(tags, all) << seed;

        // The reported count of the final order equals an unpruned recount.
        CFeatureAvoidSequencer check(settings, s.services);
        // Begin on a fresh sequencer takes over the part in its final order, so nothing left from
        // the sequencing run can hide a wrong count.
        check.Begin(*first);
        for (int i = 0; i < n; ++i) {
            // Entry and exit as the sequencer leaves them: the pierce point and the end of the cut.
            CSeqWork& w = *check.OrderAt(i);
            // A closed cut ends where it was pierced, so its exit is set to the start of the path.
            // Open paths and etched features keep the exit that Begin gave them.
            if (!w.Feature->Open && !w.Etched) {
                w.SeqExitX = w.Feature->X;
                w.SeqExitY = w.Feature->Y;
            }
        }
        // The recount knows only crossings and no distance to keep, so seed 3 with its buffer zone
        // is left out.
        if (settings.BufferZone == 0) {
            EXPECT_EQ(check.CountBlockedRapids(true), RecountBlocked(*first, check)) << seed;
        }

        // Another part in between, then the same part again: the same bytes.
        auto other = Generated(s.services, seed + 100, 4);
        // The other part uses the same services object, so anything a run left behind there would
        // show as a difference in the second result.
        CFeatureAvoidSequencer(settings, s.services).SequencePart(*other, true, 2, false, 1);
        auto second = Generated(s.services, seed, 5);
        CFeatureAvoidSequencer again(settings, s.services);
        again.SequencePart(*second, true, 3, false, 0);
        EXPECT_EQ(Fingerprint(*first), Fingerprint(*second)) << seed;
    }
}

} // namespace
