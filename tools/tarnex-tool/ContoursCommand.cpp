// tarnex-tool contours OP A B [--d DISTANCE] [--svg FILE]: one of the nesting engine's contour
// operations on the outlines of two part files (the outline, or the first feature of a part
// without one), printed as regions with their areas and optionally drawn as SVG.
//   intersect, difference, union   A with B
//   waste                          the parts of A's box that A does not cover
//   cut                            A cut by the first element of B
//   rectangles                     A decomposed into rectangles
//   neck                           A split at a neck no wider than DISTANCE (default 1)
//   sweep                          what B moved by DISTANCE along the axes sweeps over in A
#include "engine/geometry/contour/contourBoolean.h"
#include "engine/geometry/contour/contourCut.h"
#include "engine/geometry/contour/contourShape.h"
#include "engine/geometry/contour/contourSweep.h"
#include "engine/geometry/contour/contourUtil.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "part/Part.h"
#include "part/ops/PartOpsServices.h"
#include "platform/Numbers.h"
#include "platform/StatusCodes.h"
#include "tools/tarnex-tool/ToolFiles.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tarnex::tool {
namespace {

using zorafit::contourList;
using zorafit::Dpoint2;
using zorafit::profileEntity;

// The path's lines and arcs as engine entities, from its start point on; moves are skipped.
contourList ContourOf(const CPartFeature& f)
{
    contourList list;
    // Called once for each element with the element's start point; a return inside the lambda
    // skips that element only and goes on with the next.
    f.ForEachElement([&](const CVector& v, float sx, float sy) {
        const Dpoint2 s{sx, sy}, e{v.X, v.Y};
        profileEntity entity;
        if (v.G == kLineElement) {
            // A line of no length has no direction and encloses nothing, so it is dropped before
            // it becomes an entity.
            if (zorafit::geomDistance(s, e) <= 1e-9)
                return;
            entity.kind = zorafit::entityLine;
            entity.setLineStart(s);
            entity.setLineEnd(e);
        } else if (v.IsArc()) {
            const Dpoint2 c{v.CX, v.CY};
            double a0 = std::atan2(s.y - c.y, s.x - c.x) * 180.0 / std::numbers::pi;
            double a1 = std::atan2(e.y - c.y, e.x - c.x) * 180.0 / std::numbers::pi;
            // The sweep is measured in the arc's own direction. Counter-clockwise from 90 to -90
            // degrees gives -180, which the loop turns into 180. An arc that ends where it starts
            // gives 0 and becomes a full circle of 360.
            double sweep = v.G == kCounterClockwiseArc ? a1 - a0 : a0 - a1;
            while (sweep <= 1e-9)
                sweep += 360.0;
            entity.kind = zorafit::entityArc;
            entity.setCentre(c);
            entity.setRadius(zorafit::geomDistance(c, s));
            // Brings the start angle from the range of atan2 into 0 to 360, so -90 is stored as
            // 270. The sign of the sweep set next carries the direction: positive is
            // counter-clockwise.
            entity.setStartAngle(a0 < 0 ? a0 + 360.0 : a0);
            entity.setSweep(v.G == kCounterClockwiseArc ? sweep : -sweep);
        } else {
            return;
        }
        list.appendCopy(entity);
    });
    return list;
}

// Returns true only with at least one entity in the list, which the cut operation relies on.
// Failures are reported here, so the caller just passes on the exit code.
bool LoadContour(const std::string& path, contourList& out)
{
    part::CPartServices services;
    CPart part(services);
    part.SetDefaults();
    if (part.Load(CString(path.c_str())).status != kStatusSuccess) {
        std::fprintf(stderr, "%s: the part file could not be read.\n", path.c_str());
        return false;
    }
    // The feature is borrowed from the part, which ends with this function; the contour made from
    // it is a separate list and outlives both.
    const CPartFeature* f = part.Outline ? part.Outline.get() : nullptr;
    if (!f && !part.Features.IsEmpty())
        f = part.Features.GetHead();
    // A part without outline and features leaves the list as it came in, which is empty, so the
    // test below covers that case too.
    if (f)
        out = ContourOf(*f);
    if (out.empty()) {
        std::fprintf(stderr, "%s: the part has no profile of lines and arcs.\n", path.c_str());
        return false;
    }
    return true;
}

// Writes one closed path with y negated, because SVG counts y downwards. Only the first entity's
// start is written; each later one is drawn from the end of the one before.
void SvgPath(std::FILE* svg, const contourList& c, const char* style)
{
    std::fprintf(svg, "<path style=\"%s\" d=\"", style);
    bool first = true;
    for (const zorafit::contourNode* n = c.head(); n; n = n->next()) {
        const profileEntity& e = *n->entity();
        const Dpoint2 s = zorafit::geomEntityStart(e), t = zorafit::geomEntityEnd(e);
        if (first)
            std::fprintf(svg, "M %.6f %.6f ", s.x, -s.y);
        first = false;
        // The large-arc flag depends on the size of the sweep alone: 270 and -270 give 1, 90 gives
        // 0.
        if (e.kind == zorafit::entityArc)
            // y is turned down in SVG, so a counter-clockwise arc is drawn with sweep flag 0.
            std::fprintf(svg, "A %.6f %.6f 0 %d %d %.6f %.6f ", e.radius(), e.radius(),
                         std::fabs(e.sweep()) > 180 ? 1 : 0, e.sweep() > 0 ? 0 : 1, t.x, -t.y);
        else
            std::fprintf(svg, "L %.6f %.6f ", t.x, -t.y);
    }
    std::fprintf(svg, "Z\"/>\n");
}

int Report(std::vector<contourList>& regions, const contourList& a, const contourList& b, const std::string& svgPath)
{
    std::printf("regions = %zu\n", regions.size());
    // The sign of the engine's area is turned: a region with signed area -4 prints 4, and one that
    // runs the other way round prints a negative number.
    for (size_t i = 0; i < regions.size(); ++i)
        std::printf("region %zu: %d elements, area %.9g\n", i, regions[i].count(),
                    -zorafit::contourSignedArea(regions[i]));
    if (svgPath.empty())
        return 0;
    // Drawn in memory and saved whole: a failed write leaves the old drawing.
    char* text = nullptr;
    size_t size = 0;
    // The buffer and its size are valid only once the stream is flushed or closed, and the buffer
    // must be released with free.
    std::FILE* svg = open_memstream(&text, &size);
    if (!svg)
        return 2;
    zorafit::geomBox box, other;
    zorafit::contourExtents(a, box);
    zorafit::contourExtents(b, other);
    box = {std::fmin(box.xmin, other.xmin), std::fmin(box.ymin, other.ymin), std::fmax(box.xmax, other.xmax),
           std::fmax(box.ymax, other.ymax)};
    // Five percent of the longer side, plus a small constant that keeps the view from having no
    // size. A box of 10 by 4 gets a margin of 0.501, and with y negated its view starts at -4.501
    // and is 5.002 high.
    const double margin = 0.05 * std::fmax(box.xmax - box.xmin, box.ymax - box.ymin) + 1e-3;
    std::fprintf(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"%.6f %.6f %.6f %.6f\">\n", box.xmin - margin,
                 -box.ymax - margin, box.xmax - box.xmin + 2 * margin, box.ymax - box.ymin + 2 * margin);
    const double stroke = margin / 10;
    const char* fills[] = {"#e6550d", "#31a354", "#3182bd", "#756bb1", "#de2d26", "#636363"};
    // Six colours are used in turn, so region 6 looks like region 0. The outlines of A and B are
    // drawn afterwards to lie on top of the fills.
    for (size_t i = 0; i < regions.size(); ++i) {
        const std::string style = std::string("fill:") + fills[i % 6] + ";fill-opacity:0.5;stroke:none";
        SvgPath(svg, regions[i], style.c_str());
    }
    char outline[96];
    std::snprintf(outline, sizeof outline, "fill:none;stroke:#000;stroke-width:%.6f", stroke);
    SvgPath(svg, a, outline);
    std::snprintf(outline, sizeof outline, "fill:none;stroke:#08c;stroke-width:%.6f", stroke);
    SvgPath(svg, b, outline);
    std::fprintf(svg, "</svg>\n");
    // Closing has to come first, as it completes the text and size that are then saved.
    const bool written = std::fclose(svg) == 0 && WriteOutputFile(svgPath, std::string_view(text, size));
    std::free(text);
    return written ? 0 : 2;
}

} // namespace

// Returns -1 when the command line names another command, so the caller can try elsewhere; 0, 1
// and 2 are exit codes.
int RunContoursCommand(int argc, char** argv)
{
    if (argc < 2 || std::string(argv[1]) != "contours")
        return -1;
    if (argc < 5)
        return 1;
    const std::string op = argv[2];
    std::string svgPath;
    // The distance must be positive: zero, a negative number or a text that is no number ends with
    // 1 below.
    double d = 1.0;
    for (int i = 5; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--svg" && i + 1 < argc)
            svgPath = argv[++i];
        else if (option == "--d" && i + 1 < argc && ParseDouble(argv[i + 1], d) && d > 0)
            ++i;
        else
            return 1;
    }
    contourList a, b;
    // The files are read before the operation's name is checked, so an unknown operation with an
    // unreadable file gives 2, not 1.
    if (!LoadContour(argv[3], a) || !LoadContour(argv[4], b))
        return 2;
    std::vector<contourList> regions;
    int count = 0;
    int result = 0;
    if (op == "intersect") {
        result = zorafit::contourIntersect(a, b, regions, count);
    } else if (op == "difference") {
        result = zorafit::contourDifference(a, b, regions, count);
    } else if (op == "union") {
        contourList outer;
        std::vector<contourList> holes;
        result = zorafit::contourUnion(a, b, outer, holes, count);
        // The outer contour becomes region 0 and the holes follow, so a union with two holes is
        // reported as three regions.
        if (result) {
            regions.push_back(std::move(outer));
            for (contourList& h : holes)
                regions.push_back(std::move(h));
            count = int(regions.size());
        }
    } else if (op == "waste") {
        zorafit::geomBox box;
        zorafit::contourExtents(a, box);
        std::vector<std::unique_ptr<zorafit::profileEntityList>> lists;
        result = zorafit::contourBoxWasteRegions(box, *a.toEntityList(), lists, count);
        for (auto& l : lists)
            regions.push_back(std::move(*zorafit::contourFromEntityList(*l)));
    } else if (op == "cut") {
        std::vector<std::unique_ptr<contourList>> pieces;
        // The head of B can be used without a test because LoadContour refuses an empty contour.
        result = zorafit::contourCutByEntity(a, *b.head()->entity(), pieces, count);
        for (auto& p : pieces)
            regions.push_back(std::move(*p));
    } else if (op == "rectangles") {
        zorafit::contourArray out(10, 15000);
        result = zorafit::contourSplitIntoRectangles(a, out);
        for (int i = 0; i < out.count; ++i)
            regions.push_back(std::move(*out.at(i)));
        count = out.count;
    } else if (op == "neck") {
        // The split works on a copy, since A itself is still drawn by Report.
        contourList work = a.copy(), first, second;
        int found = 0;
        result = work.splitAtNeck(d, found, first, second);
        if (result) {
            regions.push_back(std::move(first));
            regions.push_back(std::move(second));
        }
    } else if (op == "sweep") {
        zorafit::contourArray covered(10, 15000);
        result = zorafit::contourSweepOverlap(a, b, d, count, regions, covered);
        // Trimmed before the covered contours are added, so that they follow the counted regions
        // directly.
        regions.resize(result ? size_t(count) : 0);
        for (int i = 0; i < covered.count; ++i)
            regions.push_back(std::move(*covered.at(i)));
    } else {
        return 1;
    }
    // Keeps no more regions than the engine counted, and none after a failure. The three
    // exceptions have settled their lists already: neck leaves the count at 0 and would lose both
    // halves, and sweep's count leaves out the covered contours.
    if (op != "sweep" && op != "union" && op != "neck")
        regions.resize(result ? std::min(regions.size(), size_t(count)) : 0);
    // The engine's result is passed on as text only; the exit code comes from Report and tells
    // whether the drawing was written.
    std::printf("result = %d\n", result);
    return Report(regions, a, b, svgPath);
}

} // namespace tarnex::tool
