// The practical peer on the strip instances: libnest2d's first-fit selection and NFP placer nest
// an ESICUP instance on one core, one pass, each item as its convex hull (the peer's NFP is
// convex-only). It prints the used length, the density from the items' true areas and the time in
// the form of tarnex-tool nest-strip, and with --placements writes every placed item as
// {"item": id, "angle": degrees, "x": ..., "y": ...} under "items": the item's polygon as the
// instance gives it, turned by the angle about the origin, then moved by (x, y).
//
// usage: strip_peer_nest2d INSTANCE.json [--placements OUT.json]

#include <libnest2d/libnest2d.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/esicup/esicupInstance.h"

namespace {

// The peer builds as C++17, its headers' standard, which has no std::numbers.
constexpr double pi = 3.14159265358979323846;
// Instance units to the peer's integer coordinates: the strip width becomes 1e7, so the
// rounding of its turned hulls stays far below the check's tolerance of 1e-6 of the width.
constexpr double widthInCoords = 1e7;

double polygonArea(const std::vector<std::pair<double, double>>& points)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& [x0, y0] = points[i];
        const auto& [x1, y1] = points[(i + 1) % points.size()];
        twice += x0 * y1 - x1 * y0;
    }
    return std::fabs(twice) / 2.0;
}

// The convex hull, counter-clockwise (monotone chain).
std::vector<std::pair<double, double>> convexHull(std::vector<std::pair<double, double>> p)
{
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3)
        return p;
    auto cross = [](const auto& o, const auto& a, const auto& b) {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    std::vector<std::pair<double, double>> hull(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0)
            --k;
        hull[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0)
            --k;
        hull[k++] = p[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

struct copyOf {
    int itemIndex;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: strip_peer_nest2d INSTANCE.json [--placements OUT.json]\n";
        return 2;
    }
    std::string placementsPath;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--placements")
            placementsPath = argv[++i];
    tarnex::esicup::instance instance;
    std::string error;
    if (!tarnex::esicup::readInstanceFile(argv[1], instance, error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 2;
    }
    const double scale = widthInCoords / instance.stripHeight;
    using namespace libnest2d;

    std::vector<Item> items;
    std::vector<int> itemOf;
    double itemArea = 0.0, longest = 0.0;
    for (std::size_t t = 0; t < instance.items.size(); ++t) {
        const auto& item = instance.items[t];
        // The peer wants its contours clockwise and closed.
        std::vector<std::pair<double, double>> hull = convexHull(item.polygon);
        std::reverse(hull.begin(), hull.end());
        PolygonImpl shape;
        for (const auto& [x, y] : hull)
            shape.Contour.push_back({static_cast<ClipperLib::cInt>(std::llround(x * scale)),
                                     static_cast<ClipperLib::cInt>(std::llround(y * scale))});
        shape.Contour.push_back(shape.Contour.front());
        double extent = 0.0;
        for (const auto& [x, y] : item.polygon)
            extent = std::max(extent, std::hypot(x, y));
        for (int d = 0; d < item.demand; ++d) {
            items.emplace_back(shape);
            itemOf.push_back(static_cast<int>(t));
            itemArea += polygonArea(item.polygon);
            longest += 2.0 * extent;
        }
    }
    // One strip long enough for every item in a row; the placer packs toward its left end.
    const Box strip(static_cast<Coord>(std::llround(longest * scale)), static_cast<Coord>(widthInCoords),
                    {static_cast<Coord>(std::llround(longest * scale / 2.0)), static_cast<Coord>(widthInCoords / 2.0)});

    // The peer's rotations hold for the whole run: every item must allow the same angles, as
    // in the five shared instances.
    NestConfig<NfpPlacer, FirstFitSelection> config;
    const auto anglesOf = [](const tarnex::esicup::item& item) {
        return item.orientations.empty() ? std::vector<double>{0.0} : item.orientations;
    };
    const std::vector<double> angles = anglesOf(instance.items.front());
    for (const auto& item : instance.items)
        if (anglesOf(item) != angles) {
            std::cerr << argv[1] << ": its items allow different angles, which the peer cannot nest\n";
            return 2;
        }
    config.placer_config.rotations.clear();
    for (double a : angles)
        config.placer_config.rotations.emplace_back(a * pi / 180.0);
    config.placer_config.alignment = NfpPlacer::Config::Alignment::BOTTOM_LEFT;
    config.placer_config.starting_point = NfpPlacer::Config::Alignment::BOTTOM_LEFT;
    config.placer_config.parallel = false;
    // Strip packing: the lower the right end of the item, the better; low y breaks ties.
    config.placer_config.object_function = [&](const Item& item) {
        const auto box = item.boundingBox();
        const double x0 = static_cast<double>(getX(box.minCorner())), y0 = static_cast<double>(getY(box.minCorner()));
        const double x1 = static_cast<double>(getX(box.maxCorner())), y1 = static_cast<double>(getY(box.maxCorner()));
        // Outside the strip costs more than any place inside, the more the farther out.
        const double out = std::max(0.0, -x0) + std::max(0.0, -y0) + std::max(0.0, y1 - widthInCoords);
        return x1 / widthInCoords + 1e-3 * y1 / widthInCoords + (out > 0.0 ? 1e6 + out / widthInCoords : 0.0);
    };

    const auto start = std::chrono::steady_clock::now();
    nest(items, strip, 0, config);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    double used = 0.0;
    struct placed {
        int id;
        double angle, x, y;
    };
    std::vector<placed> out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.binId() != 0) {
            std::cerr << "item " << instance.items[static_cast<std::size_t>(itemOf[i])].id << " not placed\n";
            return 1;
        }
        const auto box = item.boundingBox();
        used = std::max(used, static_cast<double>(getX(box.maxCorner())) / scale);
        double degrees = std::fmod(item.rotation().toDegrees() + 360.0, 360.0);
        // The angle as the instance lists it.
        for (double a : angles)
            if (std::fabs(std::remainder(degrees - a, 360.0)) < 1e-6)
                degrees = a;
        const auto tr = item.translation();
        out.push_back({instance.items[static_cast<std::size_t>(itemOf[i])].id, degrees,
                       static_cast<double>(getX(tr)) / scale, static_cast<double>(getY(tr)) / scale});
    }
    std::printf("used length = %.6f\ndensity = %.6f\nseconds = %.3f\n", used, itemArea / (instance.stripHeight * used),
                seconds);
    if (!placementsPath.empty()) {
        std::ofstream file(placementsPath);
        file << "{\"items\": [";
        for (std::size_t i = 0; i < out.size(); ++i) {
            char line[256];
            std::snprintf(line, sizeof line, "%s\n  {\"item\": %d, \"angle\": %.9g, \"x\": %.9f, \"y\": %.9f}",
                          i ? "," : "", out[i].id, out[i].angle, out[i].x, out[i].y);
            file << line;
        }
        file << "\n]}\n";
        if (!file) {
            std::cerr << placementsPath << ": cannot be written\n";
            return 2;
        }
    }
    return 0;
}
