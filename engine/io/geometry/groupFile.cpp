/*
 * Parses a group file into a list of members, each with a name, a quantity and a flag.
 * groupFileRead checks the extension and loads the text; groupReadText takes the count from the
 * first line and then one member from each following line. The result is all or nothing: on damage
 * the members read so far are dropped.
 */
#include "engine/io/geometry/groupFile.h"

#include <optional>

#include "engine/io/text/ioLines.h"
#include "engine/io/text/ioNumber.h"
#include "engine/io/text/ioPath.h"

namespace zorafit {

namespace {

constexpr std::size_t groupLineLimit = 1535;

bool separator(char c) { return c == ' ' || c == ',' || c == '\t'; }

// Up to three fields of a member line; runs of separators count as one.
std::vector<std::string_view> fields(std::string_view line)
{
    // The views point into the line's text, so a name must be copied before that text goes away.
    // "bolt.prf, 4 1" gives "bolt.prf", "4" and "1"; a fourth field is ignored, and a name can't
    // contain a blank or comma.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (out.size() < 3) {
        while (i < line.size() && separator(line[i])) ++i;
        if (i >= line.size()) break;
        std::size_t j = i;
        while (j < line.size() && !separator(line[j])) ++j;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

} // namespace

int groupReadText(std::string_view text, groupFile& group)
{
    group = groupFile{};
    ioLines lines(text, groupLineLimit);
    const std::optional<std::string_view> first = lines.next();
    // Starts at 0, so an empty text yields an empty group and groupRead, as does a count of zero
    // or below.
    int count = 0;
    if (first) ioParseInt(*first, count);
    group.lineNumber = lines.count();
    if (count <= 0) return groupRead;
    // Members missing at the end of the file make the whole group damaged, not phantom copies.
    if (static_cast<std::size_t>(count) > lines.linesLeft()) {
        group = groupFile{};
        return groupDamaged;
    }
    // A blank line still counts as a member, with an empty name, quantity 0 and flag 0.
    for (int i = 0; i < count; ++i) {
        const std::optional<std::string_view> line = lines.next();
        group.lineNumber = lines.count();
        const std::vector<std::string_view> f = line ? fields(*line) : std::vector<std::string_view>{};
        if (!line || (!f.empty() && f[0].size() > groupNameLimit)) {
            // The line number is saved across the reset, which would otherwise put it back to 0
            // and lose the place of the damage.
            const int stopped = group.lineNumber;
            group = groupFile{};
            group.lineNumber = stopped;
            return groupDamaged;
        }
        groupFileMember m;
        if (!f.empty()) m.name = std::string(f[0]);
        if (f.size() > 1) ioParseInt(f[1], m.quantity);
        if (f.size() > 2) ioParseInt(f[2], m.flag);
        group.members.push_back(std::move(m));
    }
    return groupRead;
}

int groupFileRead(const std::string& path, groupFile& group)
{
    group = groupFile{};
    if (ioUpperExtension(path) != ".GRP") return groupNotOpened;
    const std::optional<std::string> text = ioReadWholeFile(path);
    if (!text) return groupNotOpened;
    return groupReadText(*text, group);
}

} // namespace zorafit
