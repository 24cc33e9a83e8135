#pragma once

// The out-fields the result and in-run inquiries fill alike: names cut to the caller's room, the
// placement fields of an instance and the extents of a layout's instances.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/api/order/nestOrderFrame.h"
#include "engine/placement/place/placeWorker.h"

namespace zorafit {

// The out-buffers of names take at most this, end mark included.
inline constexpr std::size_t nestNameRoom = nestNameLimit + 1;

inline void nestCopyName(char* out, std::string_view name)
{
    if (!out) return;
    const std::size_t n = std::min(name.size(), nestNameRoom - 1);
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
}

template <class T> void nestPut(T* out, T value)
{
    if (out) *out = value;
}

inline double nestSheetAngle(double angle)
{
    double a = std::fmod(angle, 360.0);
    if (a < 0.0) a += 360.0;
    return std::fabs(a - 360.0) < 1e-9 ? 0.0 : a;
}

inline int nestMirrorValue(int mirror) { return mirror >= 1 && mirror <= 3 ? mirror : 0; }

// The placement fields the instance inquiries give: box corner, matrix point, box, angle, mirror.
inline void nestPutPlacement(const partPosnOnSheet& p, double* xll, double* yll, double* xMatrix, double* yMatrix,
                             double* boxLength, double* boxWidth, double* angle, int* mirror)
{
    nestPut(xll, p.x);
    nestPut(yll, p.y);
    nestPut(xMatrix, p.refX);
    nestPut(yMatrix, p.refY);
    nestPut(boxLength, p.boxLength);
    nestPut(boxWidth, p.boxWidth);
    nestPut(angle, nestSheetAngle(p.angle));
    nestPut(mirror, nestMirrorValue(p.mirror));
}

// The extents of the layout's instances measured from the sheet's reference corner.
inline void nestLayoutExtents(const placeSheetResult& layout, const sheetRecord& sheet, double* length, double* width)
{
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const partRunRecord& record : layout.parts) {
        if (!record.positions) continue;
        for (int i = 0; i < record.positions->count; ++i) {
            const partPosnOnSheet& p = *record.positions->at(i);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x + p.boxLength);
            y1 = std::max(y1, p.y + p.boxWidth);
        }
    }
    if (x1 < x0) {
        *length = *width = 0.0;
        return;
    }
    const bool fromLeft = sheet.referenceCorner == 1 || sheet.referenceCorner == 4;
    const bool fromBottom = sheet.referenceCorner == 1 || sheet.referenceCorner == 2;
    *length = fromLeft ? x1 - sheet.extentMinX : sheet.extentMinX + sheet.length - x0;
    *width = fromBottom ? y1 - sheet.extentMinY : sheet.extentMinY + sheet.width - y0;
}

} // namespace zorafit
