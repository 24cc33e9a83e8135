/*
 * Writes drawings as text in several formats by walking the profiles and their entities in stored
 * order. A writer opens its file, gives up quietly if that fails, and prints one or more lines per
 * entity. The folders, the script switch and the dump counters live in the shared dwgInput()
 * state, so successive calls affect each other's file names. dwgSetScriptGeneration has to succeed
 * with 1 before dwgScriptPathFor yields a path, and the script writer itself looks only at the
 * flag and path it is given.
 */
#include "engine/profiles/drawing/dwgDebugWriters.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/base/nestError.h"
#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/profiles/drawing/dwgInputState.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

namespace {

// Test the object before the first put, which hands the file handle straight to vfprintf.
class textFile {
public:
    explicit textFile(const std::string& path) : file_(nestFileOpen(nestCurrentEngine(), path, "w")) {}
    explicit operator bool() const { return static_cast<bool>(file_); }
    // The format is argument 2 and its values start at 3, because the hidden this pointer counts
    // as argument 1.
    void put(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        std::vfprintf(file_.get(), format, args);
        va_end(args);
    }

private:
    nestFile file_;
};

// The counter of a fixed-name dump: back to 1 above 12, one more after each file.
int nextCounter(int& counter)
{
    // A counter still at 0 also starts at 1. Handing out 12 leaves 13, so the next dump is number
    // 1 again and, opened with "w", replaces the oldest.
    if (counter > 12 || counter < 1) counter = 1;
    return counter++;
}

// Falls back to the engine's work folder while no debug folder is set.
std::string debugFolder()
{
    dwgInputState& s = dwgInput();
    return s.debugFolder.empty() ? nestCurrentEngine().workFolder : s.debugFolder;
}

struct layer {
    const char* name;
    int colour;
};

// The layer of a profile; false for the kinds the table leaves out (they keep the previous one).
bool layerOf(const nestPartProfile& p, int polylineFlag, layer& out)
{
    // Both tables are indexed by kind - 10, so they must keep the same length and match the range
    // 10 to 15 tested below.
    static const char* zones[] = {"Q0", "Q1", "Q2", "Q3", "Q4", "Q5"};
    static const int zoneColours[] = {5, 4, 3, 9, 6, 1};
    // The punch flag goes before the kind: a punched hole lands on PUNCH, not on HOLE.
    if (p.punch == 1) {
        out = {"PUNCH", 4};
    } else if (p.kind == profileHole) {
        out = {"HOLE", 8};
    } else if (p.kind == profileLeads) {
        out = {"LEADENTS", 64};
    } else if (p.kind >= 10 && p.kind <= 15) {
        out = {zones[p.kind - 10], zoneColours[p.kind - 10]};
    } else if (p.kind == profileBoundary) {
        out = {polylineFlag == 1 ? "Q0" : "MATERIAL", 5};
    } else {
        // out is left untouched here, which is how the caller keeps its previous layer.
        return false;
    }
    return true;
}

// Whatever is neither line nor circle is written as an arc, by centre, start point and sweep.
void writeEntityLines(textFile& f, const profileEntity& e)
{
    if (e.kind == entityLine) {
        f.put("line %lf,%lf %lf,%lf \n", e.lineStart().x, e.lineStart().y, e.lineEnd().x, e.lineEnd().y);
    } else if (e.kind == entityCircle) {
        f.put("circle %lf,%lf %lf\n", e.centre().x, e.centre().y, e.radius());
    } else {
        Dpoint2 s = geomEntityStart(e);
        f.put("arc c %lf,%lf %lf,%lf a %lf\n", e.centre().x, e.centre().y, s.x, s.y, e.sweep());
    }
}

} // namespace

// "jobs/plate.v2.dxf" gives "plate_v2_dxf". The old extension stays in the name, so plate.dxf and
// plate.dwg do not share a script file.
std::string nestFileBaseName(const std::string& path)
{
    std::size_t cut = path.find_last_of("/\\");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
}

// The drawing may hold profiles without an entity list, but no null profiles or entities.
void dwgWriteScriptFile(const std::string& path, int writeFlag, const nestDrawing& drawing, int polylineFlag)
{
    if (writeFlag != 1) return;
    textFile f(path);
    if (!f) return;
    // Lives outside the loop so that a layer carries over; a first profile without one of its own
    // goes on layer 0.
    layer current{"0", 7};
    for (int i = 0; i < drawing.count; ++i) {
        const nestPartProfile& p = *drawing.at(i);
        layerOf(p, polylineFlag, current);
        // Blanks and line ends count as Enter in a CAD script, so the white space in these formats
        // is part of the commands.
        f.put("layer new %s color %d\n", current.name, current.colour);
        f.put("%s \n \n", current.name);
        f.put("layer set %s \n \n", current.name);
        const bool polyline = polylineFlag == 1 || p.punch == 1;
        // open holds while a pline command is taking points, and lines counts the lines it was
        // given. An arc resets both, and they start afresh with each profile.
        bool open = false;
        int lines = 0;
        const int n = p.entities ? p.entities->count : 0;
        for (int j = 0; j < n; ++j) {
            const profileEntity& e = *p.entities->at(j);
            if (e.kind == entityLine && polyline) {
                if (!open) {
                    f.put("pline\n");
                    open = true;
                }
                // Both ends are written for each line, so lines A-B and B-C give the points A, B,
                // B, C.
                f.put("%lf,%lf\n", e.lineStart().x, e.lineStart().y);
                f.put("%lf,%lf\n", e.lineEnd().x, e.lineEnd().y);
                ++lines;
            } else if (e.kind == entityLine) {
                f.put("line %lf,%lf %lf,%lf \n", e.lineStart().x, e.lineStart().y, e.lineEnd().x, e.lineEnd().y);
            } else if (e.kind == entityCircle) {
                f.put("circle %lf,%lf %lf\n", e.centre().x, e.centre().y, e.radius());
            } else if (polyline && open) {
                Dpoint2 s = geomEntityStart(e);
                Dpoint2 t = geomEntityEnd(e);
                // The count picks the arc's form: after a single line, c is written first and the
                // arc gets its start point; after more, it gets its end point instead.
                if (lines == 1) {
                    f.put("c\n");
                    f.put("arc ce %lf,%lf %lf,%lf a %lf\n", e.centre().x, e.centre().y, s.x, s.y, e.sweep());
                } else {
                    f.put("arc ce %lf,%lf a %lf %lf,%lf \n", e.centre().x, e.centre().y, e.sweep(), t.x, t.y);
                }
                open = false;
                lines = 0;
            } else {
                Dpoint2 s = geomEntityStart(e);
                f.put("arc c %lf,%lf %lf,%lf a %lf\n", e.centre().x, e.centre().y, s.x, s.y, e.sweep());
                open = false;
                lines = 0;
            }
        }
        // Reached with open set when no arc followed the last polyline line, as in an outline of
        // lines only.
        if (polyline && open) f.put("c\n");
    }
    // Zooms to the extents, so the whole drawing is in view once the script has run.
    f.put("zoom\n");
    f.put("e\n");
}

std::string dwgScriptPathFor(const std::string& name)
{
    dwgInputState& s = dwgInput();
    if (!s.scriptGeneration) return {};
    std::string folder = s.scriptFolder;
    // Either separator is accepted, so a folder that ends in one gets no second.
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
    return folder + nestFileBaseName(name) + ".scr";
}

int dwgSetScriptGeneration(int on, const std::string& folder)
{
    dwgInputState& s = dwgInput();
    // Other values are refused without a message. Switching off needs a usable folder too, or the
    // call fails and the old setting stays.
    if (on != 0 && on != 1) return 0;
    std::error_code ec;
    // create_directories returns false for a folder that already exists, so is_directory has to be
    // asked first. The error code keeps both calls from throwing on file system errors.
    if (folder.empty() ||
        (!std::filesystem::is_directory(folder, ec) && !std::filesystem::create_directories(folder, ec))) {
        nestReportMessage(nestMsgScriptPath, nestSeverity::warning, nestOutput::shown);
        return 0;
    }
    // Switch and folder change together, after the last check that can fail.
    s.scriptGeneration = on;
    s.scriptFolder = folder;
    return 1;
}

void dwgWritePrfFile(const nestDrawing& drawing)
{
    nestEngine& engine = nestCurrentEngine();
    dwgInputState& s = dwgInput(engine);
    // The counter moves on even if the file cannot be opened.
    textFile f(nestWorkFileName(engine, "part", ".prf", nextCounter(s.prfCounter)));
    if (!f) return;
    for (int i = 0; i < drawing.count; ++i) {
        const nestPartProfile& p = *drawing.at(i);
        // Other kinds, and profiles without an entity list, leave no block in the file.
        if (p.kind < profileHole || p.kind > profilePunch || !p.entities) continue;
        const char* name = dwgProfileKindName(p.kind);
        f.put("%s\n", name);
        f.put("PROFILE\n");
        // Lines below give only their end point, so the chain needs a start; a circle has none.
        if (p.entities->count > 0 && p.entities->at(0)->kind != entityCircle) {
            Dpoint2 start = geomEntityStart(*p.entities->at(0));
            f.put("STARTPT %lf %lf\n", start.x, start.y);
        }
        // Entities must be in chain order, as a line begins where the one before it stopped.
        // Sweeps go out in radians: 90 degrees becomes 1.570796.
        for (int j = 0; j < p.entities->count; ++j) {
            const profileEntity& e = *p.entities->at(j);
            if (e.kind == entityLine) f.put("VLINE %lf %lf\n", e.lineEnd().x, e.lineEnd().y);
            else if (e.kind == entityArc)
                f.put("VARC %lf %lf %lf\n", e.centre().x, e.centre().y, e.sweep() * geomPiTwelveFigures / 180.0);
            else if (e.kind == entityCircle) f.put("VCIRCLE %lf %lf %lf\n", e.centre().x, e.centre().y, e.radius());
        }
        f.put("END PROFILE\n");
        f.put("END %s\n", name);
    }
}

void dwgWriteLispFile(const nestDrawing& drawing)
{
    dwgInputState& s = dwgInput();
    textFile f(debugFolder() + "/part" + std::to_string(nextCounter(s.lspCounter)) + ".lsp");
    if (!f) return;
    f.put("(defun draw( / )\n");
    // Six decimals for linear units, as many as %lf prints.
    f.put("(command \"luprec\" \"6\")\n");
    for (int i = 0; i < drawing.count; ++i) {
        const nestPartProfile& p = *drawing.at(i);
        const int n = p.entities ? p.entities->count : 0;
        for (int j = 0; j < n; ++j) {
            const profileEntity& e = *p.entities->at(j);
            if (e.kind == entityLine) {
                // The leading dot calls the built-in command even where its name has been
                // redefined.
                f.put("(command \".line\" \"%lf,%lf\" \"%lf,%lf\" \"\")\n", e.lineStart().x, e.lineStart().y,
                      e.lineEnd().x, e.lineEnd().y);
            } else if (e.kind == entityArc) {
                Dpoint2 st = geomEntityStart(e);
                f.put("(command \".arc\" \"c\" \"%lf,%lf\" \"%lf,%lf\" \"a\" \"%lf\")\n", e.centre().x, e.centre().y,
                      st.x, st.y, e.sweep());
            } else {
                // The fallback here is a circle, while the entity dump and the geometry text fall
                // back to an arc.
                f.put("(command \".circle\" \"%lf,%lf\" \"%lf\")\n", e.centre().x, e.centre().y, e.radius());
            }
        }
    }
    f.put(")\n");
}

void dwgWriteGeoFile(const nestDrawing& drawing)
{
    dwgInputState& s = dwgInput();
    {
        // The enclosing block ends this file object before the other two writers start, and they
        // run even if it could not be opened.
        textFile f(debugFolder() + "/part" + std::to_string(nextCounter(s.geoCounter)) + ".geo");
        if (f) {
            for (int i = 0; i < drawing.count; ++i) {
                const nestPartProfile& p = *drawing.at(i);
                const int n = p.entities ? p.entities->count : 0;
                // This heading is written for holes as well. The count after it tells how many
                // entity lines follow, 0 for a profile without a list.
                f.put("MATERIAL\n");
                f.put("%d\n", n);
                for (int j = 0; j < n; ++j) {
                    const profileEntity& e = *p.entities->at(j);
                    if (e.kind == entityLine) {
                        f.put("L %lf %lf %lf %lf\n", e.lineStart().x, e.lineStart().y, e.lineEnd().x, e.lineEnd().y);
                    } else if (e.kind == entityCircle) {
                        f.put("C %lf %lf %lf\n", e.centre().x, e.centre().y, e.radius());
                    } else {
                        Dpoint2 st = geomEntityStart(e);
                        // The sweep is in radians here, unlike in the script and the entity dump.
                        f.put("A %lf %lf %lf %lf %lf\n", e.centre().x, e.centre().y, st.x, st.y,
                              e.sweep() * geomPiTwelveFigures / 180.0);
                    }
                }
            }
        }
    }
    dwgWritePrfFile(drawing);
    dwgWriteLispFile(drawing);
}

// Takes a bare entity list, so the output has no layers or profile grouping.
void dwgWriteEntityDump(const std::string& path, int writeFlag, const profileEntityList& list)
{
    if (writeFlag != 1) return;
    textFile f(path);
    if (!f) return;
    for (int i = 0; i < list.count; ++i) writeEntityLines(f, *list.at(i));
    f.put("zoom\n");
    f.put("all\n");
}

} // namespace zorafit
