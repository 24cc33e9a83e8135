#pragma once

#include "part/ICutProcess.h"
#include "platform/CString.h"

#include <memory>

// What the end-of-cut planning asks of the NC interpreter's motion planner and of the process
// library. Both come in the part's services record; without them no transition is planned.
namespace tarnex::part {

// One move as the motion planner takes it: filled here, planned and read back.
struct CMotionRecord {
    double StartX = 0, StartY = 0;
    double EndX = 0, EndY = 0;
    // Feed per minute.
    int Feed = 0;
    bool Arc = false;
    bool Clockwise = false;
    double CX = 0, CY = 0;
    bool Rapid = false;
    CMotionRecord* Previous = nullptr;
    // Written by the planner: the blend time into this move, and the points where the transition
    // leaves a cut (one point) or passes through a rapid (three or four points).
    double BlendTimeMs = 0;
    double Points[4][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    bool FourthPoint = false;
};

// The NC interpreter's motion planner.
class IMotionPlanner {
public:
    virtual ~IMotionPlanner() = default;
    // Resets the interpreter and loads the machine dynamics of the configuration.
    virtual void Reset() = 0;
    virtual void BlendMoves(CMotionRecord& first, CMotionRecord& second) = 0;
    // Kind 1 the cut before a rapid, 2 the first moves after one, 0 an ordinary move.
    virtual void PlanMove(CMotionRecord& move, CMotionRecord* next, int kind, int bigArc) = 0;
    // Negative when the transition cannot be planned.
    virtual int PlanTransition(CMotionRecord& cut, CMotionRecord& rapid, CMotionRecord& next, int previousTimeMs,
                               int previousFeed) = 0;
};

// The process library: the cutting-process record of a slot for a material. On controls that
// need one it asks the user for a process library when the material has none; null when no
// record can be had. `partText` names the part in that question.
class ICutProcessLibrary {
public:
    virtual ~ICutProcessLibrary() = default;
    virtual std::unique_ptr<ICutProcess> Load(int slot, const CString& material, const CString& partText) = 0;
};

} // namespace tarnex::part
