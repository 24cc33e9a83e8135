/*
 * Turns a part's drawing into map files, one map per orientation. Both builders work the same way:
 * list the orientations, settle the offset, grow the drawing, measure it, make a job per angle and
 * hand the jobs to writeOrientationMaps, which turns the drawing and its grown outline together
 * and writes the records. The copying, turning, moving and mirroring helpers serve other callers
 * as well. The part takes the results: measures, quarter-turn flag, base corner and smallest grown
 * box. Measuring must follow the growing, since it reads the grown outline.
 */
#include "engine/profiles/prep/cmapPartBuild.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/base/nestCallbacks.h"
#include "engine/base/nestEngine.h"
#include "engine/base/nestError.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/geometry/primitives/profileTransform.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/cellmap/cmapWorkFile.h"
#include "engine/profiles/prep/dwgPartUtilities.h"
#include "engine/profiles/prep/partPreRotation.h"
#include "engine/profiles/prep/prepCommonCutOffset.h"
#include "engine/profiles/prep/prepPartForRun.h"

namespace zorafit {

namespace {

// A line or arc no longer than this is dropped from a grown outline.
constexpr double degenerateLength = 1e-4;

// cos and sin of an angle in degrees, exact at the quarter turns so that turned grids stay aligned.
void turn(double angle, double& c, double& s)
{
    double quarters = angle / 90.0;
    double whole = std::round(quarters);
    if (std::fabs(quarters - whole) < 1e-12) {
        static const double cosines[] = {1, 0, -1, 0}, sines[] = {0, 1, 0, -1};
        // The doubled fmod brings negative turns into 0 to 3: -90 degrees gives whole = -1, then
        // 3, so the cosine is 0 and the sine -1.
        int k = static_cast<int>(std::fmod(std::fmod(whole, 4.0) + 4.0, 4.0));
        c = cosines[k];
        s = sines[k];
        return;
    }
    double r = angle * geomPi / 180.0;
    c = std::cos(r);
    s = std::sin(r);
}

std::unique_ptr<profileEntityList> copyEntities(const profileEntityList& from)
{
    auto list = std::make_unique<profileEntityList>(from.pageSize(), from.capacity());
    for (int e = 0; e < from.count; ++e)
        if (const profileEntity* entity = from.at(e)) list->append(*entity);
    return list;
}

double lineLength(const profileEntity& line)
{
    return std::hypot(line.lineEnd().x - line.lineStart().x, line.lineEnd().y - line.lineStart().y);
}

// The sweep is in degrees and may be negative: a sweep of -90 at radius 10 gives 15.708.
double arcLength(const profileEntity& arc) { return std::fabs(arc.sweep()) * arc.radius() * geomPi / 180.0; }

double profileLength(const nestPartProfile& profile)
{
    double length = 0.0;
    if (!profile.entities) return 0.0;
    for (int e = 0; e < profile.entities->count; ++e) {
        const profileEntity* entity = profile.entities->at(e);
        if (!entity) continue;
        if (entity->kind == entityLine) length += lineLength(*entity);
        else if (entity->kind == entityCircle) length += geomTwoPi * entity->radius();
        else if (entity->kind == entityArc) length += arcLength(*entity);
    }
    return length;
}

// The record's box has to be filled in before this runs. A box of 100 by 50 gives the border 102
// by 52.
void copyHeaderWithBorder(const angularCmap& record, angularCmap& border)
{
    angularCmapCopyHeader(record, border);
    border.boxLength = record.boxLength + 2.0;
    border.boxWidth = record.boxWidth + 2.0;
}

// Clusters of two placements of one member.
bool pairLikeCluster(int kind)
{
    return kind == 1 || kind == 2 || kind == 3 || kind == 7 || kind == 10 || kind == 11 || kind == 12;
}

} // namespace

// Averages the centroids of two placements, or returns the first when the part is not such a pair.
// The second copy's centroid is its placement plus the first one's offset from its own placement,
// or minus it when the step is not 360, as for a half-turned copy. With first (12, 5) and
// placements (10, 0) and (40, 20), the offset is (2, 5): the result is (27, 15) at step 360 and
// (25, 10) otherwise.
Dpoint2 cmapPartCentroid(const cmapPrepPart& part, Dpoint2 first)
{
    bool twoPlacements = pairLikeCluster(part.clusterKind) || part.clusterKind == 4;
    if (!twoPlacements || part.firstElementUses != 2) return first;
    double dx = first.x - part.firstPlacement.x, dy = first.y - part.firstPlacement.y;
    if (std::fabs(part.orientation.stepAngle - 360.0) < 1e-6)
        return {(first.x + part.secondPlacement.x + dx) / 2.0, (first.y + part.secondPlacement.y + dy) / 2.0};
    return {(first.x + part.secondPlacement.x - dx) / 2.0, (first.y + part.secondPlacement.y - dy) / 2.0};
}

// Fills the areas, perimeter and cluster values from the drawing and its grown outline. The box to
// store comes from the grown outline, the utilisation from the drawing as given. grownPerimeter
// picks which of the two the perimeter is read from; the work file builder passes false, the
// caching builder true.
void cmapMeasurePart(cmapPrepPart& part, const nestDrawing& drawing, const nestDrawing& grown, Dpoint2 centroid,
                     bool grownPerimeter)
{
    int index = -1;
    double largest = 0.0, net = 0.0;
    dwgDrawingNetArea(drawing, index, largest, net);
    part.netArea = net;
    const nestDrawing& outline = grownPerimeter ? grown : drawing;
    // The first profile alone counts, so holes after it add nothing.
    part.perimeter = outline.count > 0 ? profileLength(*outline.at(0)) : 0.0;
    part.areaCentre = centroid;
    if (part.clusterKind != 0) {
        double box[4] = {0, 0, 0, 0};
        if (part.measureClusterBox && cmapProfilesBox(grown, box)) {
            part.clusterBox[0] = box[2] - box[0];
            part.clusterBox[1] = box[3] - box[1];
        }
        // A cluster's drawing holds every copy, so its net area is already the cluster's; its first
        // profile is one copy's outline, so the perimeter counts the copies.
        double copies = 1.0;
        // A grid of 3 by 2 counts 12 copies, or 6 when its form is 2.
        if (pairLikeCluster(part.clusterKind)) copies = 2.0;
        else if (part.clusterKind == 5)
            copies = double(part.gridCounts[0]) * double(part.gridCounts[1]) * (part.gridForm != 2 ? 2.0 : 1.0);
        part.perimeter *= copies;
        double own[4] = {0, 0, 0, 0};
        double boxArea = cmapProfilesBox(drawing, own) ? (own[2] - own[0]) * (own[3] - own[1]) : 0.0;
        // A net area of 600 in a box of 40 by 20 gives 75 percent; without a box of some area the
        // value is -1.
        part.clusterUtilisation = boxArea > 0.0 ? part.netArea * 100.0 / boxArea : -1.0;
    }
    double grownLargest = 0.0, grownNet = 0.0;
    index = -1;
    dwgDrawingNetArea(grown, index, grownLargest, grownNet);
    // cmapStoreMeasures copies these by index, so their order is fixed.
    part.measures[0] = grownNet;
    part.measures[1] = std::fabs(grownLargest);
    part.measures[2] = part.netArea;
    part.measures[3] = part.perimeter;
}

// Copies field by field, with entities of its own, so the copy can be changed without touching the
// source. A field added to the profile has to be added here, or turned and placed copies lose it.
// Null profiles are skipped, which can shift the indices after them.
std::unique_ptr<nestDrawing> cmapCopyDrawing(const nestDrawing& drawing)
{
    auto copy = std::make_unique<nestDrawing>(drawing.pageSize(), drawing.capacity());
    for (int p = 0; p < drawing.count; ++p) {
        const nestPartProfile* profile = drawing.at(p);
        if (!profile) continue;
        nestPartProfile twin;
        twin.kind = profile->kind;
        twin.punch = profile->punch;
        twin.offset = profile->offset;
        twin.inputType = profile->inputType;
        twin.leadAngle = profile->leadAngle;
        twin.sourceIndex = profile->sourceIndex;
        twin.memberNo = profile->memberNo;
        twin.ordinal = profile->ordinal;
        twin.instanceNo = profile->instanceNo;
        twin.elementIndex = profile->elementIndex;
        twin.grownCopy = profile->grownCopy;
        if (profile->entities) twin.entities = copyEntities(*profile->entities);
        copy->append(std::move(twin));
    }
    return copy;
}

// Turns about the origin, not about the drawing's own middle, and leaves the source as it is.
std::unique_ptr<nestDrawing> cmapRotateDrawing(const nestDrawing& drawing, double angle)
{
    std::unique_ptr<nestDrawing> turned = cmapCopyDrawing(drawing);
    double c, s;
    turn(angle, c, s);
    auto rotate = [c, s](double& x, double& y) {
        double rx = x * c - y * s;
        y = x * s + y * c;
        x = rx;
    };
    for (int p = 0; p < turned->count; ++p) {
        nestPartProfile* profile = turned->at(p);
        if (!profile || !profile->entities) continue;
        for (int e = 0; e < profile->entities->count; ++e) {
            profileEntity* entity = profile->entities->at(e);
            if (!entity) continue;
            if (entity->kind == entityLine) {
                Dpoint2 a = entity->lineStart(), b = entity->lineEnd();
                rotate(a.x, a.y);
                rotate(b.x, b.y);
                entity->setLineStart(a);
                entity->setLineEnd(b);
            } else {
                Dpoint2 centre = entity->centre();
                rotate(centre.x, centre.y);
                entity->setCentre(centre);
            }
            // An arc also carries a start angle, which turns along: 350 turned by 20 becomes 10.
            // The sweep is the same after a turn.
            if (entity->kind == entityArc) entity->setStartAngle(cmapWrapAngle360(entity->startAngle() + angle));
        }
    }
    return turned;
}

void cmapMoveDrawing(nestDrawing& drawing, double dx, double dy)
{
    for (int p = 0; p < drawing.count; ++p) {
        nestPartProfile* profile = drawing.at(p);
        if (!profile || !profile->entities) continue;
        for (int e = 0; e < profile->entities->count; ++e) {
            profileEntity* entity = profile->entities->at(e);
            if (!entity) continue;
            entityMoveGeometry(*entity, dx, dy);
        }
    }
}

std::unique_ptr<nestDrawing> cmapPlacedCopy(const nestDrawing& drawing, double angle, double dx, double dy, int member)
{
    // Turning comes first: moved before, the copy would swing round the origin and end elsewhere.
    // A member of 0 or less keeps the numbers of the source.
    std::unique_ptr<nestDrawing> copy = cmapRotateDrawing(drawing, angle);
    cmapMoveDrawing(*copy, dx, dy);
    if (member > 0)
        for (int p = 0; p < copy->count; ++p)
            if (nestPartProfile* profile = copy->at(p)) profile->memberNo = member;
    return copy;
}

void cmapMirrorDrawing(const nestDrawing& drawing, nestDrawing& mirror)
{
    profileListTransformCopy(drawing, 0.0, mirror, mirrorAboutVertical);
    profileListRebuild(mirror);
}

// Appends to out what a part-hole map is made from: unpunched holes, leads, and boundaries inside
// the outer one. A first pass finds the outer boundary, a second copies; the outer boundary
// itself, punched holes and boundaries reaching outside it are left out. Without a boundary, holes
// and leads are still copied.
void dwgPartInPartSet(nestDrawing& out, const nestDrawing& source)
{
    // The outer boundary is the boundary of the largest box.
    int outer = -1;
    double outerBox[4] = {0, 0, 0, 0};
    double best = -1.0;
    for (int p = 0; p < source.count; ++p) {
        const nestPartProfile* profile = source.at(p);
        if (!profile || !profile->entities || profile->kind != profileBoundary) continue;
        double box[4];
        if (!cmapProfileBox(*profile, box)) continue;
        double size = (box[2] - box[0]) * (box[3] - box[1]);
        // Starting from -1 lets a box of no area win too, and of equal boxes the first stays.
        if (size > best) {
            best = size;
            outer = p;
            std::copy(box, box + 4, outerBox);
        }
    }
    for (int p = 0; p < source.count; ++p) {
        const nestPartProfile* profile = source.at(p);
        if (!profile || !profile->entities || p == outer) continue;
        bool keep = (profile->kind == profileHole && profile->punch == 0) || profile->kind == profileLeads ||
                    profile->kind == profileAngleLeads;
        bool inner = false;
        if (!keep && profile->kind == profileBoundary && outer >= 0) {
            double box[4];
            inner = cmapProfileBox(*profile, box) && box[0] >= outerBox[0] - 1e-6 && box[1] >= outerBox[1] - 1e-6 &&
                    box[2] <= outerBox[2] + 1e-6 && box[3] <= outerBox[3] + 1e-6;
        }
        if (!keep && !inner) continue;
        nestPartProfile copy = dwgCopyProfile(*profile);
        if (inner) copy.offset = -1.0;
        out.append(std::move(copy));
    }
}

// Rebuilds the entity lists without lines and arcs of next to no length. Circles are kept whatever
// their size, and a profile may end with an empty list but is not removed.
void dwgDropDegenerateEntities(nestDrawing& drawing)
{
    for (int p = 0; p < drawing.count; ++p) {
        nestPartProfile* profile = drawing.at(p);
        if (!profile || !profile->entities) continue;
        const profileEntityList& from = *profile->entities;
        auto kept = std::make_unique<profileEntityList>(from.pageSize(), from.capacity());
        for (int e = 0; e < from.count; ++e) {
            const profileEntity* entity = from.at(e);
            if (!entity) continue;
            if (entity->kind == entityLine && lineLength(*entity) <= degenerateLength) continue;
            if (entity->kind == entityArc && arcLength(*entity) <= degenerateLength) continue;
            kept->append(*entity);
        }
        profile->entities = std::move(kept);
    }
}

// Settles the distance and the own-offset flag for a work file. Both are inputs too: where no case
// applies, such as exact distance alone, the caller's values stand. Common punch is asked before
// common edge, so with both set the common edge case is not reached.
void cmapChooseOffset(const cmapPrepPart& part, const nestDrawing& drawing, const cmapPrepParams& params, int kind,
                      double& offsetDistance, int& offsetFlag)
{
    if (params.commonPunch && part.preOffset) {
        // The drawing already holds its offset outline: growing it again would double the gap.
        offsetDistance = 0.0;
        offsetFlag = 0;
    } else if (params.commonPunch) {
        if (part.commonPunchFlag == 1 || part.clusterCommonPunchFlag == 1) {
            // A part set for common punch is grown only when it has no punch profiles; with them
            // neither the distance nor own offsets apply.
            if (part.hasPunchProfiles == 0) {
                offsetDistance = params.partOffset;
            } else {
                offsetDistance = 0.0;
                offsetFlag = 0;
            }
        } else {
            offsetDistance = params.partOffset;
        }
    } else if (params.commonEdge && (part.orientation.fitType != 3 || kind == 2)) {
        // Own offsets are off whatever the part's flag says, but the distance is replaced only
        // when that flag is 0. Fit type 3 comes here for kind 2 alone.
        offsetFlag = 0;
        if (part.commonEdgeFlag == 0)
            offsetDistance = prepCommonCutOffset(prepOwnCutter(drawing, params), commonCutRole::ordinary, params);
    }
}

int cmapBuildMapRecord(const nestDrawing& grown, double cellSize, int exactDistance, int commonPunch,
                       angularCmap& record, angularCmap* border)
{
    // Common punch outranks exact distance: with both at 1 the mode is 3, with neither it is 1.
    int mode = commonPunch == 1 ? 3 : exactDistance == 1 ? 2 : 1;
    cmapMapSet set = cmapCreateFromProfiles(grown, cellSize, cmapKind::compact, mode);
    if (!set.map) {
        // The message names the engine's current part, which has to be set before the build.
        nestReportMessage(nestMsgPartAnalysis, nestSeverity::error, nestOutput::shown,
                          nestCurrentEngine().currentPartName);
        return 0;
    }
    record.cmap = std::move(set.map);
    // A border is filled only when the build gave one; its header is copied from the record, which
    // must hold its box by now. The caller sees a missing border by the empty cmap.
    if (border && set.borderMap) {
        copyHeaderWithBorder(record, *border);
        border->cmap = std::move(set.borderMap);
    }
    return 1;
}

namespace {

// One orientation to build: the turn applied to the drawings, then the nesting corner's base turn,
// and the angle stored in the record.
struct orientationJob {
    double turn = 0.0;
    double stored = 0.0;
    double base = 0.0;
};

struct mapFiles {
    std::string mainPath;
    std::string borderPath;           // empty: no border file
    std::string profilePath;          // empty: no profile file
    bool profilesOfGrown = true;      // the grown outline (else the drawing as given) goes to the profile file
    bool partInPartSet = false;       // the maps of what lies inside the outer boundary only
    bool trackGrownBox = false;       // part and part-hole maps keep the part's smallest grown box
    bool orientationProfiles = false; // profiles bound to one orientation join only that orientation
};

// The drawings of every orientation: turned copies, with the profiles bound to the orientation
// moved along with the box, then turned by the base angle.
class orientationDrawings {
public:
    // Keeps a reference to the drawing, which must outlive this object. With bound profiles the
    // rest is copied apart and its unturned box kept, from which the later shifts are counted.
    orientationDrawings(const nestDrawing& drawing, bool boundProfiles) : source_(drawing), bound_(boundProfiles)
    {
        if (!bound_) return;
        plain_ = dwgNewDrawing(drawing.pageSize(), drawing.capacity());
        dwgCopyWithoutAngleLeads(drawing, *plain_);
        cmapProfilesBox(*plain_, box_);
    }

    std::unique_ptr<nestDrawing> turned(const orientationJob& job) const
    {
        if (!bound_) return cmapRotateDrawing(source_, job.turn + job.base);
        std::unique_ptr<nestDrawing> turned = cmapRotateDrawing(*plain_, job.turn);
        double box[4] = {box_[0], box_[1], box_[2], box_[3]};
        cmapProfilesBox(*turned, box);
        // The shift is how far the box minimum moved: a 100 by 50 box at the origin turned by 90
        // has its minimum at (-50, 0), so -50 and 0 are passed for the bound profiles.
        dwgCopyAngleLeads(box[0] - box_[0], box[1] - box_[1], job.turn, source_, *turned);
        if (job.base == 0.0) return turned;
        // The base turn comes last, taking the rest and the bound profiles round together.
        return cmapRotateDrawing(*turned, job.base);
    }

private:
    const nestDrawing& source_;
    bool bound_;
    std::unique_ptr<nestDrawing> plain_;
    double box_[4] = {0.0, 0.0, 0.0, 0.0};
};

// The smaller side of a box, the width when the two are within 1e-4.
double smallerSide(double w, double h) { return w < h + 1e-4 ? w : h; }

// Progress around each orientation; false asks the build to stop.
struct orientationProgress {
    virtual ~orientationProgress() = default;
    virtual bool before(double) { return true; }
    virtual bool after(double) = 0;
};

// 1 when every orientation was written, 0 on a failure; stopped is set when progress asked to stop.
int writeOrientationMaps(cmapPrepPart& part, const nestDrawing& drawing, const nestDrawing& grown,
                         const cmapPrepParams& params, Dpoint2 centroid, bool boxCentre,
                         const std::vector<orientationJob>& jobs, double offsetDistance, const mapFiles& files,
                         orientationProgress& progress, bool& stopped)
{
    stopped = false;
    auto failWrite = [&] {
        nestReportMessage(nestMsgPartResultsWrite, nestSeverity::error, nestOutput::shown, part.name);
        return 0;
    };
    // The count is given when a file is created, before a map is built, so a finished file needs
    // one record from each job.
    int count = static_cast<int>(jobs.size());
    std::unique_ptr<cmapByteSink> mainFile =
        cmapCreateWorkFile(files.mainPath, params.resolution, offsetDistance, 0.0, count);
    if (!mainFile) return failWrite();
    std::unique_ptr<cmapByteSink> borderFile, profileFile;
    if (!files.borderPath.empty()) {
        borderFile = cmapCreateWorkFile(files.borderPath, params.resolution, offsetDistance, 0.0, count);
        if (!borderFile) return failWrite();
    }
    if (!files.profilePath.empty()) {
        profileFile = cmapCurrentWorkStore().create(files.profilePath);
        if (!profileFile || !cmapWriteProfileCount(*profileFile, count)) return failWrite();
    }

    const orientationDrawings ungrownTurns(drawing, files.orientationProfiles);
    const orientationDrawings grownTurns(grown, files.orientationProfiles);
    int result = 1;
    for (const orientationJob& job : jobs) {
        if (!progress.before(job.stored)) {
            stopped = true;
            result = 0;
            break;
        }
        std::unique_ptr<nestDrawing> turned = ungrownTurns.turned(job);
        std::unique_ptr<nestDrawing> turnedGrown = grownTurns.turned(job);
        if (files.partInPartSet) {
            auto inner = std::make_unique<nestDrawing>(turned->pageSize(), turned->capacity());
            auto innerGrown = std::make_unique<nestDrawing>(turnedGrown->pageSize(), turnedGrown->capacity());
            // The holes turned into outer profiles (and inner boundaries into voids) are the cells
            // other parts may use; a part without holes gets an empty map of one cell.
            dwgPartInPartSet(*inner, *turned);
            dwgPartInPartSet(*innerGrown, *turnedGrown);
            profileListFlipOrientationFlag(*inner);
            profileListFlipOrientationFlag(*innerGrown);
            turned = std::move(inner);
            turnedGrown = std::move(innerGrown);
        }
        double d[4] = {0, 0, 0, 0}, e[4] = {0, 0, 0, 0};
        cmapProfilesBox(*turned, d);
        cmapProfilesBox(*turnedGrown, e);
        // The corner of the ungrown drawing at angle 0 is kept; without such an orientation it
        // stays as it was.
        if (std::fabs(job.stored) <= 1e-6) {
            part.baseCorner[0] = d[0];
            part.baseCorner[1] = d[1];
        }
        // Keeps the box with the smaller short side. A grown box of 100 by 50 at 0 degrees stays
        // at 45, where both sides are about 106, and gives way at 90 to 50 by 100, since an equal
        // short side lets the later box in.
        if (files.trackGrownBox && part.grownBoxSwitch == 0) {
            double w = e[2] - e[0], h = e[3] - e[1];
            if (smallerSide(part.grownBox[0], part.grownBox[1]) + 1e-4 > smallerSide(w, h)) {
                part.grownBox[0] = w;
                part.grownBox[1] = h;
            }
        }
        double c, s;
        turn(job.turn + job.base, c, s);
        angularCmap record;
        record.angle = job.stored;
        // The origin and the centroid are counted from the corner of the grown box. A part with
        // its minimum at (0, 0) grown by 5 has e at (-5, -5), so the origin is (5, 5) and a
        // centroid of (50, 25) is stored as (55, 30).
        record.originX = d[0] - e[0];
        record.originY = d[1] - e[1];
        record.refX = -d[0];
        record.refY = -d[1];
        record.centroidX = boxCentre ? (e[2] - e[0]) / 2.0 : centroid.x * c - centroid.y * s - e[0];
        record.centroidY = boxCentre ? (e[3] - e[1]) / 2.0 : centroid.x * s + centroid.y * c - e[1];
        record.boxLength = d[2] - d[0];
        record.boxWidth = d[3] - d[1];
        record.marker = 1;
        angularCmap border;
        // Set before the build, which does not take the distance as an argument.
        cmapSetRowFixupDistance(offsetDistance);
        if (!cmapBuildMapRecord(*turnedGrown, params.resolution, params.exactDistance, params.commonPunch, record,
                                &border)) {
            result = 0;
            break;
        }
        if (!cmapWriteToFile(record, *mainFile)) result = failWrite();
        if (result && borderFile) {
            // Without a border map (common edge alone) the border file gets the main map, so that it
            // holds one record per orientation like its readers expect.
            if (!border.cmap) {
                copyHeaderWithBorder(record, border);
                border.cmap = cmapCopyTo(*record.cmap, cmapKind::compact);
            }
            if (!cmapWriteToFile(border, *borderFile)) result = failWrite();
        }
        if (result && profileFile) {
            const nestDrawing& outline = files.profilesOfGrown ? *turnedGrown : *turned;
            double box[4];
            cmapProfilesBox(outline, box);
            if (!cmapWriteProfileBlock(*profileFile, outline, box, job.stored, offsetDistance, part.commonPunchFlag))
                result = failWrite();
        }
        if (!progress.after(job.stored)) {
            stopped = true;
            result = 0;
        }
        if (!result) break;
    }
    // Files are closed after a failure or a stop too. close() stands first in each test, so one
    // failed close does not skip the next, and a failed close counts as a failed write unless a
    // failure was already found.
    bool closed = mainFile->close();
    if (borderFile) closed = borderFile->close() && closed;
    if (profileFile) closed = profileFile->close() && closed;
    if (!closed && result) result = failWrite();
    return result;
}

struct textProgress final : orientationProgress {
    explicit textProgress(const std::string& text) : text_(text) {}
    bool after(double) override { return cmapProgressGoesOn(text_); }
    // A reference, so the text has to live as long as the build.
    const std::string& text_;
};

// The grown drawing, without degenerate entities; false when the offsetter gives nothing.
bool growDrawing(const nestDrawing& drawing, cmapPrepGeometry& geometry, double distance, int offsetFlag,
                 nestDrawing& grown)
{
    if (!geometry.offsetPartDrawing(drawing, distance, offsetFlag, grown) || grown.count == 0) return false;
    dwgDropDegenerateEntities(grown);
    return true;
}

std::string partBase(const cmapPrepParams& params, const cmapPrepPart& part)
{
    return cmapWorkFilePath(params.workFolder, part.shortId, "");
}

} // namespace

// Builds the file of one kind at the listed angles, with the offset chosen from the run's switches
// rather than simply taken as given. A stop comes back as 0, unlike in cmapBuildAndCachePartMaps.
int cmapBuildPartWorkFile(cmapPrepPart& part, const nestDrawing& drawing, const cmapPrepParams& params,
                          cmapPrepGeometry& geometry, double offsetDistance, int kind, int offsetFlag,
                          const std::string& mainExtension, const std::string& companionExtension)
{
    std::vector<orientationItem> items;
    if (!cmapOrientationList(part.orientation, items, part.quarterTurnFlag)) return 0;
    cmapChooseOffset(part, drawing, params, kind, offsetDistance, offsetFlag);
    nestDrawing grown(drawing.pageSize(), drawing.capacity());
    if (!growDrawing(drawing, geometry, offsetDistance, offsetFlag, grown)) return 0;
    Dpoint2 centroid = cmapPartCentroid(part, drawing.count > 0 ? geometry.profileCentroid(*drawing.at(0)) : Dpoint2{});
    cmapMeasurePart(part, drawing, grown, centroid, false);
    // Records then take the middle of the grown box as their centroid.
    bool boxCentre = part.orientation.fitType == 3 && part.minimumQuantity > 1;

    std::vector<orientationJob> jobs;
    for (orientationItem& item : items) {
        item.done = 1;
        jobs.push_back({item.angle, item.angle});
    }
    std::string base = partBase(params, part);
    mapFiles files;
    files.mainPath = base + mainExtension;
    if (kind == 2 || params.exactDistance == 1 || params.commonPunch == 1) {
        files.borderPath = base + companionExtension;
        files.profilePath = base + (kind == 2 ? ".org" : ".off");
        files.profilesOfGrown = kind != 2;
    }
    textProgress progress(part.progressText);
    bool stopped = false;
    return writeOrientationMaps(part, drawing, grown, params, centroid, boxCentre, jobs, offsetDistance, files,
                                progress, stopped);
}

int cmapBuildAndCachePartMaps(cmapPrepPart& part, const nestDrawing& drawing, const cmapPrepParams& params,
                              cmapPrepGeometry& geometry, double offsetDistance, int family, int offsetFlag,
                              const std::string& mainExtension, const std::string& borderExtension)
{
    nestEngine& engine = nestCurrentEngine();
    const double baseAngle = nestCornerBaseAngle();
    int quarter = 0;
    std::vector<orientationItem> ignored;
    if (!cmapOrientationList(part.orientation, ignored, quarter)) return 0;
    // Own angles get four slots apiece, so three of them ask for 12; otherwise the list's length
    // decides.
    int slots = part.orientation.ownAngles.empty() ? static_cast<int>(ignored.size())
                                                   : 4 * static_cast<int>(part.orientation.ownAngles.size());
    part.quarterTurnFlag = quarter;
    std::vector<double> angles;
    if (!angleListBuild(part.orientation, slots, quarter, angles)) return 0;

    if (params.commonPunch) {
        bool plain = part.preOffset || params.partDistanceType == 1;
        // Under common punch the caller's distance is replaced for whichever family is built: 0
        // for a drawing that already holds its outline, else the part offset.
        offsetDistance = plain ? 0.0 : params.partOffset;
        if (plain) offsetFlag = 0;
    }
    nestDrawing grown(drawing.pageSize(), drawing.capacity());
    if (!growDrawing(drawing, geometry, offsetDistance, offsetFlag, grown)) return 0;
    Dpoint2 centroid = cmapPartCentroid(part, drawing.count > 0 ? geometry.profileCentroid(*drawing.at(0)) : Dpoint2{});
    cmapMeasurePart(part, drawing, grown, centroid, true);
    // Runs after the growing and before the first map, with the outline the maps are made from.
    runHookAfterPartMaps(grown);

    // Angles are whole degrees, counted from the nesting corner's base angle.
    std::vector<orientationJob> jobs;
    // A slot of 30 with a base of 90 gives -60, so a = 300 and stored = 30; turning by 300 + 90 is
    // again 30 degrees. A slot of 22.5 is cut to 22 at base 0. Adding 360 brings negative
    // remainders into range, as fmod keeps the sign of its input.
    for (double slot : angles) {
        double a = std::fmod(std::trunc(slot - baseAngle), 360.0);
        if (a < 0.0) a += 360.0;
        double stored = std::fmod(std::trunc(a + baseAngle), 360.0);
        if (stored < 0.0) stored += 360.0;
        jobs.push_back({a, stored, baseAngle});
    }
    std::string base = partBase(params, part);
    mapFiles files;
    files.mainPath = base + mainExtension;
    bool exact = params.exactDistance == 1 || params.commonPunch == 1;
    // Family 2 always has a border and a profile file; the others need exact distance or common
    // punch for a border, and of these family 1 alone adds the profile file.
    if (family == 2 || exact) files.borderPath = base + borderExtension;
    if (family == 1 && exact) files.profilePath = base + ".off";
    if (family == 2) {
        files.profilePath = base + ".org";
        files.profilesOfGrown = false;
    }
    // The extension, not the family number, decides whether the maps show the inside of the part.
    files.partInPartSet = mainExtension == ".php";
    files.trackGrownBox = family == 1 || family == 4;
    files.orientationProfiles = true;

    struct cacheProgress final : orientationProgress {
        cacheProgress(nestEngine& e, const cmapPrepPart& p) : engine(e), part(p) {}
        bool before(double angle) override
        {
            engine.angleBeingTried = angle;
            return answer(nsIOCallShowProgressCB(11, part.name.c_str()));
        }
        bool after(double angle) override
        {
            const std::array<nestArg, 2> args{nestArg(part.name), nestArg(angle)};
            // The answer to this text is not used; a stop is asked for in the next line.
            nsIOCallShowProgressCB(0, engine.messages.format(6006, args).c_str());
            return cmapProgressGoesOn(part.progressText);
        }
        bool answer(int value)
        {
            if (value != 0 || !engine.callbacks.progress) return true;
            engine.callbacks.stopRequested = 1;
            return false;
        }
        nestEngine& engine;
        const cmapPrepPart& part;
    } progress(engine, part);
    bool stopped = false;
    int result = writeOrientationMaps(part, drawing, grown, params, centroid, false, jobs, offsetDistance, files,
                                      progress, stopped);
    // A stop is no failure here; the caller finds it in the engine's stop flag.
    return stopped ? 1 : result;
}

} // namespace zorafit
