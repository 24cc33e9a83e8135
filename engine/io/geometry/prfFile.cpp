/*
 * Turns the text of a part geometry file into the profile and lead groups of a geomTree. The
 * parser reads strictly forward: the top loop picks a section by the start of a line, the section
 * method collects profiles or leads up to its END line, and a body method collects their entities.
 * All of them draw from the same line source, so each must consume its own END line before it
 * returns success. A nonzero result travels straight up and ends the reading, and the caller gets
 * an empty geometry with the line count kept.
 */
#include "engine/io/geometry/prfFile.h"

#include <cmath>
#include <optional>

#include "engine/io/text/ioLines.h"
#include "engine/io/text/ioNumber.h"

namespace zorafit {

namespace {

constexpr std::size_t prfLineLimit = 511;
constexpr double prfPointTolerance = 1e-4; // steps shorter than this on x and on y are dropped

bool wordSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; }
// The n-th blank-separated word of a line (0 the first), as "%s %s" takes them.
std::string_view wordAt(std::string_view line, int n)
{
    std::size_t i = 0;
    for (int k = 0;; ++k) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        // When the line has too few words, i stands at its end and the result is an empty view;
        // endOf relies on this to refuse a bare "END".
        if (k == n || i >= line.size()) return line.substr(i, j - i);
        i = j;
    }
}

// Comparisons with NaN are false, so the length tests below would let such a coordinate into the
// tree; the bodies check coordinates with this before they compare or store them.
bool allFinite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

class prfParser {
public:
    prfParser(std::string_view text, prfGeometry& g) : lines_(text, prfLineLimit), g_(g) {}

    int run()
    {
        // Lines that open no section are passed over, so a text without sections succeeds with an
        // empty tree. Section keywords must stand at the very start of the line, while words
        // inside a body may be indented.
        while (auto line = next()) {
            int result = 0;
            if (line->starts_with("BOUNDARIES")) result = profileSection(g_.tree.boundaryGroups, "BOUNDARIES");
            else if (line->starts_with("HOLES")) result = profileSection(g_.tree.holeGroups, "HOLES");
            else if (line->starts_with("PUNCH")) result = profileSection(g_.tree.punchGroups, "PUNCH");
            else if (line->starts_with("QUALITY")) result = qualitySection(*line);
            else if (line->starts_with("LEADENT")) result = leadSection();
            if (result != 0) return result;
        }
        return prfRead;
    }

private:
    std::optional<std::string_view> next()
    {
        auto line = lines_.next();
        // Counted as soon as it is taken, so after a failure linesRead is the number, from 1, of
        // the offending line, or the total when the text ran out.
        if (line) ++g_.linesRead;
        return line;
    }

    // An "END" line: 0 when its next word starts with (or, exact, is) the keyword, else 1.
    static int endOf(std::string_view line, std::string_view keyword, bool exact)
    {
        const std::string_view word = wordAt(line, 1);
        const bool ok = exact ? word == keyword : word.starts_with(keyword);
        return ok ? prfRead : prfMalformed;
    }

    int profileSection(std::vector<geomTreeGroup>& groups, std::string_view keyword, int type = 0)
    {
        geomTreeGroup group;
        group.type = type;
        while (auto line = next()) {
            if (line->starts_with("PROFILE")) {
                geomTreeProfile profile;
                if (int r = profileBody(profile); r != 0) return r;
                group.profiles.push_back(std::move(profile));
            } else if (line->starts_with("END")) {
                const int r = endOf(*line, keyword, false);
                // The group enters the tree only at its matching END; a section without profiles
                // still adds an empty group.
                if (r == 0) groups.push_back(std::move(group));
                return r;
            }
        }
        return prfMalformed;
    }

    int qualitySection(std::string_view line)
    {
        // The class is the one character after the keyword, converted as a number on its own.
        const char c = line.size() > 7 ? line[7] : '\0';
        // "QUALITY3" gives class 3, but "QUALITY 3" gives 0, since the character after the keyword
        // is a blank; 6 to 9 are refused.
        const int quality = c >= '0' && c <= '9' ? c - '0' : 0;
        if (quality > 5) return prfMalformed;
        return profileSection(g_.tree.typedGroups, "QUALITY", quality);
    }

    int profileBody(geomTreeProfile& profile)
    {
        bool started = false;
        bool diameterTaken = false;
        double cx = 0.0, cy = 0.0;
        double v[3];
        while (auto line = next()) {
            const std::string_view word = wordAt(*line, 0);
            std::size_t pos = line->find(word) + word.size();
            if (word.starts_with("END")) return endOf(*line, "PROFILE", false);
            if (word == "CUTTERDIA") {
                // The first CUTTERDIA with a field wins and later ones are ignored, unlike in a
                // lead, where another one is malformed.
                if (!diameterTaken && prfNumberFields(*line, pos, 1, v) == 1) {
                    profile.cutterDiameter = v[0];
                    diameterTaken = true;
                }
            } else if (word == "STARTPT") {
                if (started) return prfMalformed;
                if (prfNumberFields(*line, pos, 2, v) == 2) {
                    if (!allFinite(v, 2)) return prfMalformed;
                    cx = v[0];
                    cy = v[1];
                    started = true;
                }
            } else if (word == "VLINE") {
                if (!started) return prfMalformed;
                if (prfNumberFields(*line, pos, 2, v) != 2) continue;
                if (!allFinite(v, 2)) return prfMalformed;
                // A dropped step leaves cx and cy alone, so small steps add up instead of being
                // lost: from (0, 0) a VLINE to (0.00006, 0) is dropped, and the next one to
                // (0.00012, 0) is kept as a line from (0, 0).
                if (std::fabs(v[0] - cx) <= prfPointTolerance && std::fabs(v[1] - cy) <= prfPointTolerance) continue;
                add(profile, {0, {cx, cy, v[0], v[1]}, 0.0});
                cx = v[0];
                cy = v[1];
            } else if (word == "VARC") {
                if (!started) return prfMalformed;
                if (prfNumberFields(*line, pos, 3, v) != 3) continue;
                if (!allFinite(v, 3)) return prfMalformed;
                // An arc centred on the current point has no radius and one without sweep has no
                // length; neither is stored or moves the point.
                if ((std::fabs(v[0] - cx) <= prfPointTolerance && std::fabs(v[1] - cy) <= prfPointTolerance) ||
                    v[2] == 0.0)
                    continue;
                double ex = 0.0, ey = 0.0;
                // The line gives the centre and the sweep but not the end, which is worked out
                // here because the next step starts there. From (1, 0) about (0, 0) through pi/2,
                // the next step starts at (0, 1), up to rounding.
                prfTurnPoint(cx, cy, v[0], v[1], v[2], ex, ey);
                add(profile, {1, {v[0], v[1], cx, cy}, v[2]});
                cx = ex;
                cy = ey;
            } else if (word == "VCIRCLE") {
                if (prfNumberFields(*line, pos, 3, v) != 3) continue;
                if (!allFinite(v, 3)) return prfMalformed;
                if (std::fabs(v[2]) < prfPointTolerance) continue;
                // A circle stands alone: it needs no STARTPT and leaves the current point where it
                // was.
                add(profile, {2, {v[0], v[1], v[2], 0.0}, 0.0});
            }
        }
        return prfMalformed;
    }

    void add(geomTreeProfile& profile, const geomTreeEntity& e)
    {
        profile.entities.push_back(e);
        ++g_.entityCount;
    }

    int leadSection()
    {
        geomTreeLeadGroup group;
        while (auto line = next()) {
            const bool in = line->starts_with("LEADIN");
            if (in || line->starts_with("LEADOUT")) {
                geomTreeLead lead;
                const std::string_view keyword = in ? "LEADIN" : "LEADOUT";
                double angle = 0.0;
                if (line->size() > keyword.size() && ioParseDouble(line->substr(keyword.size()), angle) > 0) {
                    lead.angle = angle;
                    lead.angleFlag = 1;
                }
                if (int r = leadBody(lead, keyword); r != 0) return r;
                (in ? group.leadIns : group.leadOuts).push_back(std::move(lead));
            } else if (line->starts_with("END")) {
                const int r = endOf(*line, "LEADENT", false);
                if (r == 0) g_.tree.leadGroups.push_back(std::move(group));
                return r;
            }
        }
        return prfMalformed;
    }

    int leadBody(geomTreeLead& lead, std::string_view keyword)
    {
        bool diameterTaken = false;
        double v[5];
        while (auto line = next()) {
            const std::string_view word = wordAt(*line, 0);
            std::size_t pos = line->find(word) + word.size();
            // The closing word must be the lead's own keyword in full: "END LEADOUT" inside a
            // LEADIN is malformed.
            if (word == "END") return endOf(*line, keyword, true);
            if (word == "CUTTERDIA") {
                if (diameterTaken) return prfMalformed;
                if (prfNumberFields(*line, pos, 1, v) == 1) {
                    lead.cutterDiameter = v[0];
                    diameterTaken = true;
                }
            } else if (word == "LINE") {
                // Lead entities carry all their coordinates and are not chained, so there is no
                // current point and no short-step test here.
                if (prfNumberFields(*line, pos, 4, v) != 4) continue;
                if (!allFinite(v, 4)) return prfMalformed;
                lead.entities.push_back({0, {v[0], v[1], v[2], v[3]}, 0.0});
            } else if (word == "ARC") {
                if (prfNumberFields(*line, pos, 5, v) != 5) continue;
                if (!allFinite(v, 5)) return prfMalformed;
                lead.entities.push_back({1, {v[0], v[1], v[2], v[3]}, v[4]});
            } else if (word == "CIRCLE") {
                if (prfNumberFields(*line, pos, 3, v) != 3) continue;
                if (!allFinite(v, 3)) return prfMalformed;
                lead.entities.push_back({2, {v[0], v[1], v[2], 0.0}, 0.0});
            }
        }
        return prfMalformed;
    }

    ioLines lines_;
    prfGeometry& g_;
};

} // namespace

int prfNumberFields(std::string_view line, std::size_t& start, int count, double* values)
{
    int found = 0;
    std::size_t i = start < line.size() ? start : line.size();
    // Runs of separators count as one, so "1,,2" holds two fields, not three. Values beyond the
    // number found are left untouched, so callers must check the count before using them.
    while (found < count) {
        while (i < line.size() && wordSeparator(line[i])) ++i;
        if (i >= line.size()) break;
        std::size_t j = i;
        while (j < line.size() && !wordSeparator(line[j])) ++j;
        double v = 0.0;
        // Text that is no number still takes a place, so later fields do not shift: "10,abc,5"
        // gives 10, 0.0 and 5.
        if (ioParseDouble(line.substr(i, j - i), v) == 0) v = 0.0;
        values[found++] = v;
        i = j;
    }
    start = i;
    return found;
}

void prfTurnPoint(double x, double y, double cx, double cy, double sweep, double& outX, double& outY)
{
    const double c = std::cos(sweep);
    const double s = std::sin(sweep);
    outX = cx + (x - cx) * c - (y - cy) * s;
    outY = cy + (x - cx) * s + (y - cy) * c;
}

int prfReadText(std::string_view text, prfGeometry& geometry)
{
    geometry = prfGeometry{};
    const int result = prfParser(text, geometry).run();
    if (result != prfRead) {
        const int lines = geometry.linesRead;
        geometry = prfGeometry{};
        geometry.linesRead = lines;
    }
    return result;
}

int prfReadFile(const std::string& path, prfGeometry& geometry)
{
    // Emptied before the open, so a file that can't be read leaves no earlier geometry behind and
    // linesRead is 0.
    geometry = prfGeometry{};
    const std::optional<std::string> text = ioReadWholeFile(path);
    if (!text) return prfNotOpened;
    return prfReadText(*text, geometry);
}

} // namespace zorafit
