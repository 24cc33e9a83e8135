/*
 * Writes a contour profile as plain text, choosing the line format by the kind of each entity; any
 * kind other than line or circle takes the arc form.
 */
#include "engine/modules/exact/exactProfileDump.h"

#include <cstdio>
#include <memory>

#include "engine/geometry/primitives/geomPoint.h"

namespace zorafit {

int contourProfileDump(const std::string& path, int flag, const contourProfile& profile)
{
    if (flag != 1) return 0;
    // The deleter closes the file on every way out and isn't run for a null pointer; mode w
    // empties an existing file.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "w"), std::fclose);
    if (!f) return 0;
    for (const contourEntity& c : profile.entities) {
        const profileEntity& e = c.entity;
        if (e.kind == entityLine) {
            std::fprintf(f.get(), "line %lf,%lf %lf,%lf \n", e.lineStart().x, e.lineStart().y, e.lineEnd().x,
                         e.lineEnd().y);
        } else if (e.kind == entityCircle) {
            std::fprintf(f.get(), "circle %lf,%lf %lf\n", e.centre().x, e.centre().y, e.radius());
        } else {
            const Dpoint2 s = geomEntityStart(e);
            std::fprintf(f.get(), "arc c %lf,%lf %lf,%lf a %lf\n", e.centre().x, e.centre().y, s.x, s.y, e.sweep());
        }
    }
    return 1;
}

} // namespace zorafit
