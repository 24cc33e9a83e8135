/*
 * Stores cell maps and profiles as little-endian byte records and reads the maps back. A work file
 * begins with the header that cmapCreateWorkFile writes and cmapOpenWorkFile reads, after which
 * the stream stands where the first record begins. cmapWriteToFile and cmapReadFromFile must agree
 * on the order and width of every field, as the bytes carry no tags. Each writer builds its bytes
 * in memory and hands them to the sink in one write. Files are reached through the current work
 * store, except the debug plot, which is plain text written directly to disk.
 */
#include "engine/profiles/cellmap/cmapWorkFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/nestEngine.h"
#include "engine/base/nestError.h"

namespace zorafit {

namespace {

// Little-endian encoding, whatever the host's byte order.
class byteWriter {
public:
    explicit byteWriter(std::size_t reserve) { bytes.reserve(reserve); }
    // Writes the low 16 bits, low byte first, and drops the rest: 0x1234 becomes the bytes 34 12.
    // Callers keep their values within range.
    void u16(std::uint32_t v)
    {
        bytes.push_back(std::uint8_t(v));
        bytes.push_back(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(v & 0xffffu);
        u16(v >> 16);
    }
    // The bit pattern is copied, not converted, so a double comes back exactly, whatever its
    // value; the low half goes first, as getF64 expects.
    void f64(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(std::uint32_t(bits));
        u32(std::uint32_t(bits >> 32));
    }
    std::vector<std::uint8_t> bytes;
};

std::uint32_t getU16(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
// Bytes 78 56 34 12 give 0x12345678. The halves are already 32 bits wide, so the shift by 16 loses
// nothing.
std::uint32_t getU32(const std::uint8_t* p) { return getU16(p) | getU16(p + 2) << 16; }
double getF64(const std::uint8_t* p)
{
    // The upper half is widened before the shift, since shifting a 32-bit value by 32 is
    // undefined.
    std::uint64_t bits = std::uint64_t(getU32(p)) | std::uint64_t(getU32(p + 4)) << 32;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

int writeAll(cmapByteSink& file, const byteWriter& out)
{
    return file.write(out.bytes.data(), out.bytes.size()) ? 1 : 0;
}

} // namespace

// A record without a map is still written, as a header with 0 columns and 0 rows.
int cmapWriteToFile(const angularCmap& record, cmapByteSink& file)
{
    const cellMap* map = record.cmap.get();
    int rows = map ? map->rows : 0;
    std::size_t size = cmapRecordHeaderSize;
    // Each row takes 2 bytes for its count and 4 for each run, so a row of 3 runs takes 14.
    for (int r = 0; r < rows; ++r) size += 2 + 4 * std::size_t(map->row(r).runCount);
    byteWriter out(size);
    // This order is repeated in the field table of cmapReadFromFile; a change here must be made
    // there too. The nine doubles fill bytes 0 to 71, and the marker, columns and rows follow at
    // 72, 74 and 76.
    for (double v : {record.boxLength, record.boxWidth, record.refX, record.refY, record.originX, record.originY,
                     record.angle, record.centroidX, record.centroidY})
        out.f64(v);
    out.u16(std::uint16_t(record.marker));
    out.u16(map ? map->columns : 0);
    out.u16(std::uint32_t(rows));
    for (int r = 0; r < rows; ++r) {
        const cellMapRow& row = map->row(r);
        out.u16(row.runCount);
        for (int k = 0; k < row.runCount; ++k) {
            out.u16(row.runs[k].first);
            out.u16(row.runs[k].length);
        }
    }
    return writeAll(file, out);
}

cellMapPtr cmapReadFromFile(cmapByteSource& file, angularCmap& record, cmapKind kind)
{
    std::uint8_t head[cmapRecordHeaderSize];
    if (!file.read(head, sizeof head)) return nullptr;
    double* fields[] = {&record.boxLength, &record.boxWidth, &record.refX,      &record.refY,     &record.originX,
                        &record.originY,   &record.angle,    &record.centroidX, &record.centroidY};
    // The record is filled before the rows are checked, so a null result can leave it already
    // changed.
    for (int i = 0; i < 9; ++i) *fields[i] = getF64(head + 8 * i);
    // The cast through 16 signed bits restores a negative marker: -1 is stored as 0xFFFF and read
    // as -1.
    record.marker = std::int16_t(getU16(head + 72));
    int columns = int(getU16(head + 74));
    int rows = int(getU16(head + 76));
    // A border map is two cells larger than the largest map.
    if (columns > cmapMaxCells + 2 || rows > cmapMaxCells + 2) return nullptr;
    int pageSize = kind == cmapKind::compact ? cmapCompactPageSize : cmapWorkPageSize;
    std::vector<std::uint8_t> buffer;
    // The rows' run counts and runs are read before the map is made: a record cut short ends
    // without the map its header asks for (up to 60,002 rows) being made and freed.
    std::vector<std::uint16_t> counts;
    std::vector<cellRun> runs;
    for (int r = 0; r < rows; ++r) {
        std::uint8_t countBytes[2];
        if (!file.read(countBytes, 2)) return nullptr;
        int count = int(getU16(countBytes));
        buffer.resize(4 * std::size_t(count));
        if (count && !file.read(buffer.data(), buffer.size())) return nullptr;
        // Starting at 0 forces the first run to begin at column 1 or later. With 10 columns, first
        // 8 length 3 ends at 10 and passes, while length 4 ends at 11 and is refused. After a run
        // ending at 5 the next may start at 6 but not at 5.
        int previousEnd = 0;
        for (int k = 0; k < count; ++k) {
            int first = int(getU16(&buffer[4 * std::size_t(k)]));
            int length = int(getU16(&buffer[4 * std::size_t(k) + 2]));
            // Runs stand in order inside the row; adjacent runs are allowed (part rows keep them).
            if (first <= previousEnd || length < 1 || first + length - 1 > columns) return nullptr;
            previousEnd = first + length - 1;
            runs.push_back(cellRun{std::uint16_t(first), std::uint16_t(length)});
        }
        counts.push_back(std::uint16_t(count));
    }
    cellMapPtr map = cmapCreateEmpty(rows, columns);
    if (!map) return nullptr;
    // All runs stand in one block that the map holds, and each row is given its own slice. With
    // counts 2, 0 and 3 the rows start at offsets 0, 2 and 2, so the counts must add up to the
    // block's size.
    cellRun* block = map->runBlock.make(runs.size());
    std::copy(runs.begin(), runs.end(), block);
    for (int r = 0; r < rows; ++r) {
        cellMapRow& row = map->row(r);
        row.runCount = counts[std::size_t(r)];
        row.runs.share(pageSize, row.runCount, block, row.runCount);
        block += row.runCount;
    }
    return map;
}

// Three doubles and a 32-bit count make 28 bytes; the reader takes the count from byte 24 and
// restores its sign.
int cmapWriteWorkHeader(cmapByteSink& file, double cellSize, double offset, double reserved, std::int32_t count)
{
    byteWriter out(cmapWorkHeaderSize);
    out.f64(cellSize);
    out.f64(offset);
    out.f64(reserved);
    out.u32(std::uint32_t(count));
    return writeAll(file, out);
}

// Any output pointer may be null to skip that value. On a short read the outputs keep what they
// held.
int cmapReadWorkHeader(cmapByteSource& file, double* cellSize, double* offset, double* reserved, std::int32_t* count)
{
    std::uint8_t head[cmapWorkHeaderSize];
    if (!file.read(head, sizeof head)) return 0;
    if (cellSize) *cellSize = getF64(head);
    if (offset) *offset = getF64(head + 8);
    if (reserved) *reserved = getF64(head + 16);
    if (count) *count = std::int32_t(getU32(head + 24));
    return 1;
}

// Codes 10 to 16 give .cmp1 to .cmp7, and a code without an entry gives .cmp. An extension added
// here must also go into the list of cmapDeleteWorkFiles, or its files stay behind.
const char* cmapWorkFileExtension(int fileCode)
{
    static const char* const numbered[] = {".cmp1", ".cmp2", ".cmp3", ".cmp4", ".cmp5", ".cmp6", ".cmp7"};
    switch (fileCode) {
    case 2:
        return ".ext";
    case 3:
        return ".pip";
    case 4:
        return ".cmc";
    case 5:
        return ".exc";
    case 6:
        return ".php";
    case 7:
        return ".exp";
    default:
        break;
    }
    if (fileCode >= 10 && fileCode <= 16) return numbered[fileCode - 10];
    return ".cmp";
}

std::string cmapWorkFilePath(const std::string& folder, const std::string& shortId, const std::string& extension)
{
    return folder + "/" + shortId + extension;
}

// The sink comes back positioned after the header, ready for records; if the header cannot be
// written the sink is closed and null returned.
std::unique_ptr<cmapByteSink> cmapCreateWorkFile(const std::string& path, double cellSize, double offset,
                                                 double reserved, std::int32_t count)
{
    std::unique_ptr<cmapByteSink> file = cmapCurrentWorkStore().create(path);
    if (!file) return nullptr;
    if (!cmapWriteWorkHeader(*file, cellSize, offset, reserved, count)) {
        file->close();
        return nullptr;
    }
    return file;
}

std::unique_ptr<cmapByteSource> cmapOpenWorkFile(const std::string& shortId, double resolution, int folderMode,
                                                 std::int32_t* count, int fileCode, const std::string& partName)
{
    std::string name = shortId + cmapWorkFileExtension(fileCode);
    // Only folder mode 2 puts the engine's work folder in front; in other modes the id is itself
    // the path without its extension.
    std::string path = folderMode == 2
                           ? cmapWorkFilePath(nestCurrentEngine().workFolder, shortId, cmapWorkFileExtension(fileCode))
                           : name;
    std::unique_ptr<cmapByteSource> file = cmapCurrentWorkStore().open(path);
    if (!file) return nullptr;
    double cellSize = 0.0;
    if (!cmapReadWorkHeader(*file, &cellSize, nullptr, nullptr, count)) return nullptr;
    // The slack keeps a difference written as 1e-4 (1.0001 against 1.0) from falling just below it in binary.
    if (std::fabs(cellSize - resolution) + 1e-12 >= cmapResolutionTolerance)
        nestReportMessage(nestMsgPartResolution, nestSeverity::error, nestOutput::shown, partName, cellSize);
    // A cell size that differs is reported but does not stop the open, so the caller still
    // receives the file and the count.
    return file;
}

// The base path comes without an extension. Names that do not exist are passed over, so a partial
// set of files is no error.
void cmapDeleteWorkFiles(const std::string& basePath)
{
    static const char* const extensions[] = {".cmp",  ".cmp1", ".cmp2", ".cmp3", ".cmp4", ".cmp5",
                                             ".cmp6", ".cmp7", ".ext",  ".off",  ".php",  ".exp",
                                             ".pip",  ".org",  ".cmc",  ".exc",  ".ofc",  ".clay"};
    cmapWorkStore& store = cmapCurrentWorkStore();
    for (const char* extension : extensions) {
        std::string path = basePath + extension;
        if (store.exists(path)) store.remove(path);
    }
}

int cmapWriteProfileCount(cmapByteSink& file, std::int32_t count)
{
    byteWriter out(4);
    out.u32(std::uint32_t(count));
    return writeAll(file, out);
}

int cmapWriteProfileBlock(cmapByteSink& file, const nestDrawing& drawing, const double box[4], double angle,
                          double offset, std::int32_t commonPunch)
{
    // The 256 bytes are only a first reservation. The block's head takes 56 bytes, each profile 16
    // and a line entity 40, so one profile of a single line makes 112.
    byteWriter out(256);
    out.u32(std::uint32_t(drawing.count));
    out.u32(std::uint32_t(commonPunch));
    for (int i = 0; i < 4; ++i) out.f64(box[i]);
    out.f64(angle);
    out.f64(offset);
    for (int p = 0; p < drawing.count; ++p) {
        const nestPartProfile* profile = drawing.at(p);
        const profileEntityList* entities = profile ? profile->entities.get() : nullptr;
        int count = entities ? entities->count : 0;
        // A missing profile is written as four zeros, so the number of profile entries still
        // equals the count at the head of the block.
        out.u32(std::uint32_t(count));
        out.u32(std::uint32_t(std::int32_t(profile ? profile->kind : 0)));
        out.u32(std::uint32_t(std::int32_t(profile ? profile->punch : 0)));
        out.u32(std::uint32_t(profile ? profile->memberNo : 0));
        for (int e = 0; e < count; ++e) {
            const profileEntity* entity = entities->at(e);
            int kind = entity ? entity->kind : 0;
            out.u32(std::uint32_t(kind));
            out.u32(entity ? entity->unbounded : 0);
            // The kind decides how many doubles follow, so a reader must take the kind first to
            // know where the next entity begins. Kinds other than these three carry no geometry.
            int doubles = kind == entityLine ? 4 : kind == entityCircle ? 3 : kind == entityArc ? 5 : 0;
            for (int k = 0; k < doubles; ++k) out.f64(entity->geometry[k]); // the slots in their stored layout
        }
    }
    return writeAll(file, out);
}

// The file name is built from the bare name, the number and the whole part of the value:
// "jobs/part7.dxf", 3 and 12.9 give "part7---3_12". The path comes back only if the plot was
// written, otherwise an empty string.
std::string cmapPlotDebugNamed(const std::string& name, int number, double value, const cellMap& map)
{
    std::string base = name;
    std::size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos) base.erase(0, slash + 1);
    // A dot in first place is kept, since cutting there would leave no name.
    std::size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    // Converting a double that is not finite or does not fit an integer is undefined, so such
    // values become 0.
    long long whole = std::isfinite(value) && std::fabs(value) < 1e15 ? static_cast<long long>(value) : 0;
    base += "---" + std::to_string(number) + "_" + std::to_string(whole);
    std::string folder = nestCurrentEngine().workFolder;
    if (folder.empty()) folder = std::filesystem::temp_directory_path().string();
    std::string path = folder + "/" + base;
    return cmapPlotDebug(path, 1, map) ? path : std::string();
}

int cmapPlotDebug(const std::string& path, int enabled, const cellMap& map)
{
    if (enabled != 1) return 0;
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return 0;
    for (int i = 1; i <= map.rows; ++i) {
        const cellMapRow& row = map.row(i - 1);
        for (int k = 0; k < row.runCount; ++k) {
            // Each run is drawn as one closed rectangle, with rows counted from 1: first 4, length
            // 3 in row 2 gives the corners 4,2 7,2 7,3 and 4,3.
            int s = row.runs[k].first;
            int l = row.runs[k].length;
            std::fprintf(file, "line %d,%d %d,%d %d,%d %d,%d c\n", s, i, s + l, i, s + l, i + 1, s, i + 1);
        }
    }
    std::fprintf(file, "zoom\ne\n");
    std::fclose(file);
    return 1;
}

} // namespace zorafit
