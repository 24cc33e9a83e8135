/*
 * Reads profile work files from the current work store back into contour sets. profileWorkFileLoad
 * takes the record count and calls contourSetReadFromWorkFile for each record, which reads the
 * record's header and then its profiles entity by entity. All of them advance the same source, so
 * the order of the reads is the file format. A failure at any depth passes up as false or 0, and
 * the loader then drops the sets already read.
 */
#include "engine/profiles/cellmap/profileWorkFile.h"

#include <cmath>
#include <cstring>

#include "engine/base/nestEngine.h"
#include "engine/profiles/cellmap/cmapWorkFile.h"

namespace zorafit {

namespace {

// Little-endian fields, one at a time, so that a short file fails at its first missing byte.
class fieldReader {
public:
    // Holds no buffer or position of its own, so several readers can take turns on one source.
    explicit fieldReader(cmapByteSource& file) : file_(file) {}

    bool i32(std::int32_t& out)
    {
        std::uint8_t b[4];
        if (!file_.read(b, sizeof b)) return false;
        // Each byte is widened to unsigned before its shift, as a set top bit would overflow a
        // signed int. Bytes 2C 01 00 00 give 0x12C, or 300, whatever the byte order of the
        // machine.
        out = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                                        std::uint32_t(b[3]) << 24);
        return true;
    }

    bool f64(double& out)
    {
        std::uint8_t b[8];
        if (!file_.read(b, sizeof b)) return false;
        std::uint64_t bits = 0;
        // Going from b[7] down leaves the last byte of the field in the top bits.
        for (int i = 7; i >= 0; --i) bits = bits << 8 | b[i];
        std::memcpy(&out, &bits, sizeof out);
        return std::isfinite(out);
    }

private:
    cmapByteSource& file_;
};

int geometryValues(std::uint8_t kind)
{
    // Decides how many 8-byte values are consumed per entity; a number that differs from what was
    // written would shift every later field.
    return kind == entityLine ? 4 : kind == entityCircle ? 3 : kind == entityArc ? 5 : 0;
}

bool readProfile(fieldReader& in, contourProfile& profile)
{
    std::int32_t count = 0;
    if (!in.i32(count) || count < 0 || !in.i32(profile.type) || !in.i32(profile.subType) || !in.i32(profile.aux))
        return false;
    bool first = true;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t kind = 0;
        std::int32_t flag = 0;
        if (!in.i32(kind) || !in.i32(flag)) return false;
        profileEntity e;
        // Kind and flag take 4 bytes each in the file but only the low byte counts, so 0x102 is
        // read as 2.
        e.kind = static_cast<std::uint8_t>(kind & 0xff);
        e.unbounded = static_cast<std::uint8_t>(flag & 0xff);
        for (int k = 0; k < geometryValues(e.kind); ++k) {
            if (!in.f64(e.geometry[k])) return false;
        }
        profile.entities.emplace_back();
        const nestBox b = contourEntityFromEntity(e, profile.entities.back());
        // The first box replaces the old one, so that the profile's initial box does not enter the
        // union. A profile without entities keeps that initial box.
        if (first) profile.box = b;
        else nestBoxUnion(b, profile.box);
        first = false;
    }
    return true;
}

} // namespace

std::string profileWorkFilePath(const std::string& workName, const std::string& extension)
{
    return cmapWorkFilePath(nestCurrentEngine().workFolder, workName, extension);
}

int contourSetReadFromWorkFile(cmapByteSource& file, contourSet& set, nestBox& box)
{
    fieldReader in(file);
    set.profiles.clear();
    std::int32_t count = 0;
    if (!in.i32(count) || count < 0 || !in.i32(set.tag)) return 0;
    if (!in.f64(box.xmin) || !in.f64(box.ymin) || !in.f64(box.xmax) || !in.f64(box.ymax) || !in.f64(set.angle) ||
        !in.f64(set.halfGap))
        return 0;
    set.box = box;
    for (std::int32_t i = 0; i < count; ++i) {
        auto profile = std::make_shared<contourProfile>();
        if (!readProfile(in, *profile)) return 0;
        // The record stores this value once, so every profile gets its copy here.
        profile->halfGap = set.halfGap;
        set.profiles.push_back(std::move(profile));
    }
    return 1;
}

int profileWorkFileLoad(const std::string& path, std::vector<contourSet>& sets)
{
    // Cleared before opening, so a missing file leaves no old sets behind. A count of 0 also
    // leaves sets empty but returns 1.
    sets.clear();
    std::unique_ptr<cmapByteSource> file = cmapCurrentWorkStore().open(path);
    if (!file) return 0;
    fieldReader in(*file);
    std::int32_t count = 0;
    if (!in.i32(count) || count < 0) return 0;
    for (std::int32_t i = 0; i < count; ++i) {
        contourSet set;
        nestBox box;
        if (!contourSetReadFromWorkFile(*file, set, box)) {
            sets.clear();
            return 0;
        }
        sets.push_back(std::move(set));
    }
    return 1;
}

} // namespace zorafit
