#pragma once

#include <functional>

class CPart;
class CPartFeature;
class CTransform2D;

namespace tarnex::nc {

class INcWriterContext;

// Where a path's cut starts, placed: its lead point, or the centre of a mark without leads.
void PlacedStart(const CPartFeature& path, const CTransform2D& t, double& x, double& y);

// The lead-in, path and lead-out moves of a path of `part` (null: none loaded) as plain moves, by
// the part model's end rule, each line opened by `label` when given; `rapid` writes a rapid element
// inside the path, `afterLeadIn` follows a written lead-in.
void WritePlainPathMoves(INcWriterContext& context, const CPart* part, const CPartFeature& path, const CTransform2D& t,
                         const std::function<void()>& label, const std::function<void(double, double)>& rapid,
                         const std::function<void()>& afterLeadIn);

} // namespace tarnex::nc
