/*
 * Supplies small part features and in-memory service fakes, so that the part operations can run
 * without lead files, an offset library or a machine. Given a CPartServices, a fake's constructor
 * stores its own address there, so the fake must stay alive for as long as those services are
 * used. Tests set the public fields as canned answers, run the operation, then read what was
 * recorded. The recorders keep calls in arrival order, which lets a test check sequence as well as
 * content.
 */
#pragma once

#include "part/Part.h"
#include "part/ops/PartOpsServices.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Builders for small paths and stand-ins for the services the operations call.
namespace ops_test {

// A vector holds only its end point; it starts where the previous vector ended, or at the
// feature's X and Y if it is the first.
inline std::unique_ptr<CVector> Line(float x, float y)
{
    auto v = std::make_unique<CVector>(x, y);
    v->G = kLineElement;
    return v;
}

// The centre is given in absolute coordinates, not relative to the arc's start, and g picks the
// direction of travel.
inline std::unique_ptr<CVector> Arc(uint8_t g, float x, float y, float cx, float cy)
{
    auto v = std::make_unique<CVector>(x, y);
    v->G = g;
    v->CX = cx;
    v->CY = cy;
    return v;
}

// A closed rectangle from (x, y) counter-clockwise, starting at its lower left corner.
inline std::unique_ptr<CPartFeature> Rectangle(float x, float y, float w, float h, int outline = 1)
{
    auto f = std::make_unique<CPartFeature>();
    // MakeRectangle takes two opposite corners, hence the sums: Rectangle(2, 2, 2, 2) spans (2, 2)
    // to (4, 4).
    f->MakeRectangle(x, y, x + w, y + h);
    f->Outline = outline;
    f->CCW = 1;
    return f;
}

// A counter-clockwise circle of two half arcs, starting at its rightmost point.
inline std::unique_ptr<CPartFeature> Circle(float cx, float cy, float r, int outline = 0)
{
    auto f = std::make_unique<CPartFeature>();
    // The lead-in start is set to the contour start as well, so the circle begins with no lead.
    f->X = f->Lead.LeadInStartX = cx + r;
    f->Y = f->Lead.LeadInStartY = cy;
    // Circle(3, 2, 0.5) starts at (3.5, 2), runs over the top to (2.5, 2) and returns underneath
    // to (3.5, 2), which closes it.
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, cx - r, cy, cx, cy));
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, cx + r, cy, cx, cy));
    f->Outline = outline;
    f->CCW = 1;
    return f;
}

// Custom lead files held in memory, by name without case.
class FakeLeadFiles : public tarnex::part::ICustomLeadFiles {
public:
    struct Lead {
        std::vector<std::pair<float, float>> points;
        float startDistance = 0;
    };
    // Keys must be in upper case, because Load raises the requested name before it looks it up: a
    // request for "hook" finds "HOOK" only.
    std::map<std::string, Lead> leads;
    // Holds the upper-cased name of each request in order, failed ones included, since Load
    // records before it searches.
    std::vector<std::string> loaded;

    explicit FakeLeadFiles(tarnex::part::CPartServices* into = nullptr)
    {
        if (into)
            into->LeadFiles = this;
    }
    // Appends one line per stored point without clearing the list first. For an unknown name, both
    // the list and the start distance are left as the caller had them.
    int Load(const CString& name, CTypedPtrList<CVector>& segments, float& startDistance) override
    {
        CString key = name;
        key.MakeUpper();
        loaded.push_back(key.ToUtf8());
        auto it = leads.find(key.ToUtf8());
        if (it == leads.end())
            return tarnex::part::kLeadFileCannotOpen;
        for (auto [x, y] : it->second.points)
            segments.AddTail(Line(x, y));
        startDistance = it->second.startDistance;
        return tarnex::kStatusSuccess;
    }
};

// The offset service: records every call, and answers with the profiles it was given.
class FakeOffsetService : public tarnex::part::IOffsetService {
public:
    struct Entity {
        int type = tarnex::part::kEntityLine;
        // A line uses the first four as start x, y and end x, y. An arc uses all five: centre x,
        // y, start x, y and sweep.
        double a[5] = {0, 0, 0, 0, 0};
    };
    // The result handed back to the operation. It is independent of the geometry passed to AddLine
    // and AddArc, which is only logged, so a test must fill it beforehand.
    std::vector<std::vector<Entity>> profiles;
    std::vector<std::string> calls;
    bool opens = true;
    double centroidX = 0, centroidY = 0;
    bool hasProperties = true;

    explicit FakeOffsetService(tarnex::part::CPartServices* into = nullptr)
    {
        if (into)
            into->Offset = this;
    }
    bool Open(const CString&) override
    {
        // Logged before the answer is given, so a refused open still shows up in calls.
        calls.push_back("open");
        return opens;
    }
    void Close() override { calls.push_back("close"); }
    void OffsetStart() override { calls.push_back("start"); }
    void OffsetEnd() override { calls.push_back("end"); }
    void ProfileStart(int closed, double distance, int direction, int corner, int loops) override
    {
        // ProfileStart(1, 0.1, 0, 2, 0) is logged as "profile 1 0.100 0 2 0".
        calls.push_back("profile " + std::to_string(closed) + " " + Number(distance) + " " + std::to_string(direction) +
                        " " + std::to_string(corner) + " " + std::to_string(loops));
    }
    void ProfileEnd() override { calls.push_back("profile end"); }
    void AddLine(double sx, double sy, double ex, double ey) override
    {
        calls.push_back("line " + Number(sx) + " " + Number(sy) + " " + Number(ex) + " " + Number(ey));
    }
    void AddArc(double cx, double cy, double sx, double sy, double sweep) override
    {
        calls.push_back("arc " + Number(cx) + " " + Number(cy) + " " + Number(sx) + " " + Number(sy) + " " +
                        Number(sweep));
    }
    void SingleProfile() override { calls.push_back("single"); }
    int ProfileCount() override { return int(profiles.size()); }
    // Profiles and entities are numbered from 1 in this interface while the vectors count from 0,
    // hence the subtraction here and in the entity getters. Callers must stay within 1 to the
    // reported count.
    int EntityCount(int k) override { return int(profiles[k - 1].size()); }
    int EntityType(int k, int i) override { return profiles[k - 1][i - 1].type; }
    void EntityLine(int k, int i, double& sx, double& sy, double& ex, double& ey) override
    {
        const double* a = profiles[k - 1][i - 1].a;
        sx = a[0], sy = a[1], ex = a[2], ey = a[3];
    }
    void EntityArc(int k, int i, double& cx, double& cy, double& sx, double& sy, double& sweep) override
    {
        const double* a = profiles[k - 1][i - 1].a;
        cx = a[0], cy = a[1], sx = a[2], sy = a[3], sweep = a[4];
    }
    bool ProfileProperties(double& area, double& length, double& cx, double& cy) override
    {
        calls.push_back("properties");
        // Area and length are always reported as 0; only the centroid and the return value can be
        // set by a test.
        area = length = 0;
        cx = centroidX;
        cy = centroidY;
        return hasProperties;
    }
    // A square profile from its corners, counter-clockwise.
    void AddSquareProfile(double x0, double y0, double x1, double y1)
    {
        // The first corner is repeated at the end so that side i runs from p[i] to p[i + 1] for
        // all four sides, the last one closing the profile.
        const double p[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
        std::vector<Entity> profile;
        for (int i = 0; i < 4; ++i)
            profile.push_back({tarnex::part::kEntityLine, {p[i][0], p[i][1], p[i + 1][0], p[i + 1][1], 0}});
        profiles.push_back(profile);
    }
    // Fixed three-decimal text keeps logged calls comparable as strings. Values that would round
    // to zero are replaced by 0.0 first, so -0.0001 gives "0.000" and not "-0.000".
    static std::string Number(double v)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", std::fabs(v) < 5e-4 ? 0.0 : v);
        return buf;
    }
};

// Machine values set by the test.
class FakeCutMachine : public tarnex::part::ICutMachineConfig {
public:
    tarnex::part::CArcFeedSettings arcFeed;
    bool full = false, smartRapids = false, rapidPierce = false;
    int cycleMs = 10, delayMs = 15;
    explicit FakeCutMachine(tarnex::part::CPartServices* into = nullptr)
    {
        if (into)
            into->CutMachine = this;
    }
    tarnex::part::CArcFeedSettings ArcFeed() const override { return arcFeed; }
    bool IsFullFeatureControl() const override { return full; }
    bool SmartRapids() const override { return smartRapids; }
    bool RapidPierce() const override { return rapidPierce; }
    int CycleTimeMs() const override { return cycleMs; }
    int EndOfCutDelayMs() const override { return delayMs; }
};

// Keeps the text of each message and then passes it on, so the headless base class still handles
// it as usual.
class RecordingInteraction : public tarnex::CHeadlessInteraction {
public:
    std::vector<std::string> messages;
    explicit RecordingInteraction(tarnex::part::CPartServices* into = nullptr)
    {
        if (into)
            into->Interaction = this;
    }
    void ShowMessage(const CString& text, tarnex::MessageKind kind) override
    {
        messages.push_back(text.ToUtf8());
        CHeadlessInteraction::ShowMessage(text, kind);
    }
};

} // namespace ops_test
