/*
 * Tests whether the placed parts of a layout run off the usable sheet, by asking the engine about
 * an overlap with a frame part standing for everything outside it. PartsOverlapSheet builds or
 * reuses that frame, puts both parts and their transforms in the shared run context, and opens the
 * engine once per instance. The engine then calls NestFeedOverlapPartGeometry, which reads the
 * geometry from that context. The first overlap ends the search.
 */
#include "nest/run/EngineOverlapCheck.h"

#include "platform/Transform2D.h"
#include "config/ConfigData.h"
#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "engine/api/zorafit.h"
#include "nest/run/NestRun.h"
#include "part/Part.h"
#include "part/PartFeature.h"

#include <cmath>
#include <string>

namespace tarnex::nest {

namespace {

constexpr int kOverlapCode = 5;

// Restores the run context the check borrowed, on every way out.
struct OverlapContext {
    // The old context is copied in the initialiser, before the body resets it. The checks below
    // return early in places, and the destructor puts the copy back on those paths too.
    explicit OverlapContext(CNest& nest) : saved_(RunContext())
    {
        RunContext() = {};
        RunContext().Nest = &nest;
    }
    ~OverlapContext() { RunContext() = saved_; }
    OverlapContext(const OverlapContext&) = delete;
    OverlapContext& operator=(const OverlapContext&) = delete;

private:
    CRunContext saved_;
};

} // namespace

void BuildFramePart(CSheetEntry& sheet, const CNest& nest, double offset)
{
    const tarnex::part::CPartServices& services = PartServicesOf(nest.Services());
    const CConfigData* config = nest.Services().Config;
    const float xMax = config ? config->TravelMaxX : sheet.Length, yMax = config ? config->TravelMaxY : sheet.Width;
    auto frame = std::make_unique<CPart>(services);
    frame->Outline = std::make_unique<CPartFeature>();
    // A travel of 100 gives a rectangle from -100 to 200, so the frame has a full table length of
    // solid material on either side.
    frame->Outline->MakeRectangle(-xMax, -yMax, 2 * xMax, 2 * yMax);
    frame->Outline->Outline = 1;
    frame->Outline->Type = 0;
    if (sheet.Sheet) {
        // Offset copies are not built yet: a frame at an offset uses the outline and voids as they are.
        auto add = [&](const CPartFeature& f) {
            std::unique_ptr<CPartFeature> copy = f.Clone();
            // Reversing works on the clone, so the sheet keeps the direction of its own outline
            // and voids.
            copy->Reverse(services);
            copy->Type = 0;
            copy->UpdateExtents(services, true, true);
            frame->Features.AddTail(std::move(copy));
        };
        if (sheet.Sheet->Outline)
            add(*sheet.Sheet->Outline);
        for (const CPartFeature* v : sheet.Sheet->Voids)
            add(*v);
    }
    frame->Outline->UpdateExtents(services, true, true);
    sheet.FramePart = std::move(frame);
    sheet.FrameOffset = offset;
}

bool CEngineOverlapCheck::PartsOverlapSheet(CNest& nest, CSheetEntry& sheet, CNestLayout& layout, double dx, double dy)
{
    if (layout.InstanceLists.IsEmpty())
        return false;
    // A frame built at offset 0 is reused from call to call. The test does not look at the sheet's
    // geometry, so code that changes the sheet must also reset FramePart.
    if (!sheet.FramePart || std::fabs(sheet.FrameOffset) > 0.001)
        BuildFramePart(sheet, nest, 0);
    OverlapContext context(nest);
    CTransform2D identity;
    identity.Set(1.0, 0, 0, 0, 0);
    RunContext().OverlapPart1 = sheet.FramePart.get();
    RunContext().OverlapTransform1 = &identity;
    if (!nest.PrepareTempFolder())
        return false;
    const std::string folder = nest.WorkFolder.ToUtf8();
    nestSetErrorHandler(nullptr, 1);
    nestErrorLogOpen("nest.err");
    bool overlap = false;
    for (const CInstanceList* list : layout.InstanceLists) {
        const CPart* part = nest.FindPart(list->Part);
        if (!part)
            continue;
        for (const CPartInstance* i : list->Instances) {
            CTransform2D t;
            // The trial shift is added to the transform alone; the instance keeps its stored
            // place.
            t.Set(1.0, i->XMatrix + dx, i->YMatrix + dy, i->Angle, i->Mirror);
            RunContext().OverlapPart2 = part;
            // The context points at a local of this iteration. That holds because the geometry is
            // asked for while the connection is open, and it is closed before the local goes away.
            RunContext().OverlapTransform2 = &t;
            if (NOpenZorafit(folder.c_str(), 1, nestDefaultErrorHandler) != 1)
                continue; // an engine that cannot be had finds no overlap
            NStartSettingCallBacks();
            NSetErrorHandlerCB(nestDefaultErrorHandler);
            NSetNewPartGeomHandleCB(NestFeedOverlapPartGeometry);
            NEndSettingCallBacks();
            int code = 0;
            NPartUtilityStart();
            // These names must match the ones NestFeedOverlapPartGeometry compares with, the first
            // for the frame and the second for the instance.
            NPartSetPartNames("overlap1", "overlap2");
            NPartInqOverlap(&code);
            NPartUtilityEnd();
            NCloseZorafit();
            if (code == kOverlapCode) {
                overlap = true;
                break;
            }
        }
        // The flag carries the inner break outward, so the log opened above is closed on one
        // common path.
        if (overlap)
            break;
    }
    nestErrorLogClose();
    return overlap;
}

} // namespace tarnex::nest
