/*
 * Writes a drawing to a binary work file and reads it back. Writing takes two calls in order:
 * dwgCreateWorkFile opens the file and puts the first value, then dwgWriteDrawingWorkFile adds the
 * remaining header and passes the body to dwgWriteDrawingBinary. dwgOpenDrawingWorkFile reads all
 * of it in one call. The file holds no field names or tags, so the reading side must take values
 * in the same order and width as the writing side puts them.
 */
#include "engine/profiles/drawing/dwgWorkFile.h"

#include <cstdint>
#include <cstring>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/profiles/drawing/dwgInputState.h"

namespace zorafit {

namespace {

// Values go through byte buffers in little-endian order, whatever the host's order.
template <class T> bool put(std::FILE* file, T value)
{
    // The value passes through a 64-bit word, so T may have at most eight bytes. On a
    // little-endian host the 32-bit integer 258 goes out as the bytes 2, 1, 0, 0.
    unsigned char bytes[sizeof(T)];
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    return nestFwrite(bytes, 1, sizeof(T), file) == sizeof(T);
}

template <class T> bool get(std::FILE* file, T& value)
{
    unsigned char bytes[sizeof(T)];
    // A short read leaves value untouched, since it is assigned last.
    if (nestFread(bytes, 1, sizeof(T), file) != sizeof(T)) return false;
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    std::memcpy(&value, &bits, sizeof(T));
    return true;
}

// Whole degrees toward zero; an angle beyond the integers is stored as -1 ("not set").
std::int32_t wholeDegrees(double angle)
{
    // The negated test also catches NaN, for which both comparisons are false; converting NaN or
    // an out-of-range value to an integer would be undefined. 45.9 gives 45 and -0.5 gives 0.
    if (!(angle > -2147483648.0 && angle < 2147483648.0)) return -1;
    return static_cast<std::int32_t>(angle);
}

// Writer and reader both take the slot count from here, so changing it for a kind makes existing
// files unreadable. An entity of another kind is stored without geometry.
int geometryCount(int kind)
{
    switch (kind) {
    case entityLine:
        return 4;
    case entityCircle:
        return 3;
    case entityArc:
        return 5;
    default:
        return 0;
    }
}

bool writeEntity(std::FILE* f, const profileEntity& e)
{
    bool ok = put<std::int32_t>(f, e.kind) && put<std::int32_t>(f, e.unbounded) && put<std::int32_t>(f, e.twistFlag) &&
              put<std::int32_t>(f, e.dwellFlag);
    // The pointer array in readEntity repeats this order, so the two must change together. Four
    // integers and eight reals make 80 bytes ahead of the geometry.
    const double reals[8] = {e.cpgSecond, e.cpgFirst, e.dwellX,     e.dwellY,
                             e.twistX,    e.twistY,   e.twistValue, e.dwellValue};
    for (double r : reals) ok = ok && put(f, r);
    // The work file holds the geometry slots as stored, as many as the kind uses.
    for (int i = 0; i < geometryCount(e.kind); ++i) ok = ok && put(f, e.geometry[i]);
    return ok;
}

bool readEntity(std::FILE* f, profileEntity& e)
{
    std::int32_t ints[4];
    for (std::int32_t& v : ints)
        if (!get(f, v)) return false;
    e.kind = static_cast<std::uint8_t>(ints[0]);
    e.unbounded = static_cast<std::uint8_t>(ints[1]);
    e.twistFlag = ints[2];
    e.dwellFlag = ints[3];
    double* reals[8] = {&e.cpgSecond, &e.cpgFirst, &e.dwellX,     &e.dwellY,
                        &e.twistX,    &e.twistY,   &e.twistValue, &e.dwellValue};
    for (double* r : reals)
        if (!get(f, *r)) return false;
    // The slots come back in their stored layout, as writeEntity wrote them.
    for (int i = 0; i < geometryCount(ints[0]); ++i)
        if (!get(f, e.geometry[i])) return false;
    return true;
}

} // namespace

nestFile dwgCreateWorkFile(nestEngine& engine, const std::string& base, int value, const std::string& extension)
{
    std::string path = nestWorkPath(engine, base + extension);
    // The path is recorded before the open, so it names the attempted file even when null is
    // returned.
    dwgInput(engine).lastWorkFile = path;
    nestFile file = nestFileOpen(engine, path, "wb");
    if (!file) return nullptr;
    if (!put<std::int32_t>(file.get(), value)) return nullptr;
    return file;
}

int dwgWriteDrawingBinary(std::FILE* file, const nestDrawing& drawing)
{
    if (!put<std::int32_t>(file, drawing.count)) return 0;
    for (int i = 0; i < drawing.count; ++i) {
        const nestPartProfile* p = drawing.at(i);
        nestPartProfile empty;
        // A missing profile is written as a default one, and a missing entity likewise below, so
        // the records still match the counts written ahead of them.
        if (!p) p = &empty;
        int n = p->entities ? p->entities->count : 0;
        const std::int32_t ints[8] = {
            n, p->memberNo, p->kind, p->punch, wholeDegrees(p->leadAngle), p->inputType, p->sourceIndex, p->instanceNo};
        for (std::int32_t v : ints)
            if (!put(file, v)) return 0;
        if (!put(file, p->offset)) return 0;
        for (int j = 0; j < n; ++j) {
            const profileEntity* e = p->entities->at(j);
            if (!writeEntity(file, e ? *e : profileEntity{})) return 0;
        }
    }
    return 1;
}

int dwgWriteDrawingWorkFile(const nestDrawing& drawing, const double box[4], double firstReal, std::FILE* file,
                            int secondValue, double secondReal)
{
    // With the value already written by dwgCreateWorkFile the header comes to 4 + 4 + 6 * 8 = 56
    // bytes.
    if (!put<std::int32_t>(file, secondValue)) return 0;
    for (int i = 0; i < 4; ++i)
        if (!put(file, box[i])) return 0;
    if (!put(file, firstReal) || !put(file, secondReal)) return 0;
    return dwgWriteDrawingBinary(file, drawing);
}

int dwgReadDrawingBody(std::FILE* file, nestDrawing& drawing)
{
    std::int32_t profiles = 0;
    // The count is checked against the free room before anything is appended: with capacity 100
    // and 98 in use, 2 passes and 3 gives 0. A failure further on leaves the profiles already read
    // in the drawing.
    if (!get(file, profiles) || profiles < 0 || profiles > drawing.capacity() - drawing.count) return 0;
    for (std::int32_t i = 0; i < profiles; ++i) {
        std::int32_t ints[8];
        for (std::int32_t& v : ints)
            if (!get(file, v)) return 0;
        nestPartProfile p = dwgNewProfile();
        if (!get(file, p.offset)) return 0;
        p.entities = dwgNewEntityList(dwgDrawingPage, dwgDrawingCapacity);
        // The entity list is not grown for a larger count; one above its capacity ends the read.
        if (ints[0] < 0 || ints[0] > p.entities->capacity()) return 0;
        for (std::int32_t j = 0; j < ints[0]; ++j) {
            profileEntity e;
            if (!readEntity(file, e)) return 0;
            p.entities->append(e);
        }
        p.memberNo = ints[1];
        p.kind = static_cast<std::int16_t>(ints[2]);
        p.punch = static_cast<std::int16_t>(ints[3]);
        p.leadAngle = static_cast<double>(ints[4]);
        p.inputType = static_cast<std::int16_t>(ints[5]);
        p.sourceIndex = ints[6];
        p.instanceNo = ints[7];
        drawing.append(std::move(p));
    }
    return 1;
}

int dwgOpenDrawingWorkFile(nestEngine& engine, const std::string& base, const std::string& extension,
                           std::unique_ptr<nestDrawing>& out)
{
    std::string path = nestWorkPath(engine, base + extension);
    dwgInput(engine).lastWorkFile = path;
    // Zero from nestPathExists is the result that lets the open go ahead.
    if (nestPathExists(path) != 0) return 0;
    nestFile file = nestFileOpen(engine, path, "rb");
    if (!file) return 0;
    std::int32_t first = 0;
    std::int32_t second = 0;
    // The box and the two reals are read just to move on to the body.
    double skipped[6];
    if (!get(file.get(), first) || !get(file.get(), second)) return 0;
    for (double& d : skipped)
        if (!get(file.get(), d)) return 0;
    auto drawing = dwgNewDrawing();
    if (!dwgReadDrawingBody(file.get(), *drawing)) return 0;
    // The caller's drawing is replaced after a complete read, so a failure leaves it as it was.
    out = std::move(drawing);
    return 1;
}

} // namespace zorafit
