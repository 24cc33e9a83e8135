#pragma once

#include "platform/CString.h"

class CNest;
class CInstanceList;
class CPartInstance;
class CTransform2D;
class CPart;

namespace tarnex {
class IInteraction;
}

namespace tarnex::nest {

// What the layout view shows while a run builds a layout; a run without a view has none.
class INestRunView {
public:
    virtual ~INestRunView() = default;
    virtual void ShowSheet(const CString& sheetName) = 0;
    virtual void DrawNewInstance(const CInstanceList& list, const CPartInstance& instance, uint32_t colour) = 0;
};

// The engine's callbacks carry no context, so the run's is process-wide: set for the time of a
// run (or an overlap check) and cleared on every way out.
struct CRunContext {
    CNest* Nest = nullptr;
    INestRunView* View = nullptr;
    IInteraction* Wait = nullptr;
    // The overlap check's two test parts with their placements.
    const CPart* OverlapPart1 = nullptr;
    const CTransform2D* OverlapTransform1 = nullptr;
    const CPart* OverlapPart2 = nullptr;
    const CTransform2D* OverlapTransform2 = nullptr;
};
CRunContext& RunContext();

// The results of a run: nested, or the check that stopped it.
inline constexpr int kRunNested = 0;
inline constexpr int kRunRefusedBusy = 1;
inline constexpr int kRunNoParts = 2;
inline constexpr int kRunNoSheets = 3;
inline constexpr int kRunPartNotLoaded = 4;
inline constexpr int kRunSheetNotLoaded = 5;
inline constexpr int kRunPartCheckFailed = 6;
inline constexpr int kRunGrainRefused = 7;
inline constexpr int kRunOutsideTravel = 8;
inline constexpr int kRunNoLayout = 9;
inline constexpr int kRunPartsTooLarge = 17;

// The engine callbacks, installed by each trial.
int NestOnProgress(int state, const char* text);
int NestOnSheetResult(int copies);
int NestOnOrderResult(int first, int second);
int NestOnNewPartGeometry(const char* name, int (*errorCallback)(int, int, int, const char*));
int NestFeedSheetGeometry(const char* name, int (*errorCallback)(int, int, int, const char*));
int NestFeedOverlapPartGeometry(const char* name, int (*errorCallback)(int, int, int, const char*));

// Half away from zero to 0.00001, in 64 bits so that no coordinate overflows.
double RoundToPlaces(double x);
// The sweep of an arc in [0, 2 pi): kind 2 clockwise, else counter-clockwise.
double ArcSweep(double startX, double startY, double endX, double endY, double centreX, double centreY, int kind);

// The reposition stage the progress callback keeps between runs (0 none, 1 and 2 the two
// positions, 3 the whole sheet).
int& RepositionStage();

} // namespace tarnex::nest
