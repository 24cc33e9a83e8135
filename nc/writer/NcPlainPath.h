#pragma once

#include "platform/CTypedPtrList.h"

#include <functional>

class CPart;
class CPartFeature;
class CTransform2D;
class CVector;

namespace tarnex::nc {

class INcWriterContext;

// Where a path's cut starts, placed: its lead point, or the centre of a mark without leads.
void PlacedStart(const CPartFeature& path, const CTransform2D& t, double& x, double& y);

// A gap inside a path, left by its lead-out and entered again by its lead-in: the element that
// carries the leads, and whether more of the path follows it.
using PlainInterruption = std::function<void(const CVector& gap, bool more)>;

// The lead-in, path and lead-out moves of a path of `part` (null: none loaded) as plain moves, by
// the part model's end rule, each line opened by `label` when given; `rapid` writes a rapid element
// inside the path, `afterLeadIn` follows a written lead-in, `interruption` (when given) writes a
// gap element with leads instead of the move.
void WritePlainPathMoves(INcWriterContext& context, const CPart* part, const CPartFeature& path, const CTransform2D& t,
                         const std::function<void()>& label, const std::function<void(double, double)>& rapid,
                         const std::function<void()>& afterLeadIn, const PlainInterruption& interruption = {});

// Lead elements as plain moves, placed, a run of continued arcs as one arc; `after` follows each
// written element.
void WritePlainLeadMoves(INcWriterContext& context, const CTypedPtrList<CVector>& list, const CTransform2D& t,
                         const std::function<void(const CVector&)>& after = {});

} // namespace tarnex::nc
