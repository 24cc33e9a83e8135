/*
 * Reads the lines and arcs of an IGES file into the drawing's entities, as flat curves in inches
 * or millimetres. Parse sorts the lines by section letter, takes the delimiters and the unit from
 * the global section, gathers directory and parameter records, and checks the line counts last; on
 * a failure no entity is added. ReadIgesText then joins directory entries to their parameters by
 * sequence number, marks the curves that surfaces use, and builds the rest, moving each through
 * its matrix chain.
 */
#include "cad/CadFile.h"
#include "cad/DxfReader.h"
#include "platform/StatusCodes.h"

#include "common/curves/CurveBuild.h"
#include "common/curves/CurveMeasure.h"
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

using namespace tarnex;
using namespace tarnex::curves;

namespace {

constexpr int kNoData = 165, kBadStart = 166, kBadGlobal = 167, kBadDirectory = 168, kBadParameters = 169,
              kBadTerminate = 170;
// "Unable to Open the specified file, try again!"
constexpr int kStatusIgesCannotOpen = 207;
// A matrix chain longer than this loops or is damaged; it is cut.
constexpr int kMaxMatrixChain = 64;

struct Record {
    std::string text;
    char section = ' ';
    long sequence = 0;
};

// One entry of the directory. `parameter` is the sequence number of its first parameter record and
// `matrix` that of another directory entry; `own` is the number such pointers look for.
struct DirEntry {
    int type = 0;
    long parameter = 0;
    int level = 0;
    long matrix = 0;
    long own = 0;
    bool surface = false;
};

struct Vec {
    double x = 0, y = 0, z = 0;
};

// A line, an arc, a matrix or a surface's pointers, as its parameters read.
struct ParmEntity {
    int type = 0;
    // The type itself is not in here, so values[0] is the parameter after it. An empty or
    // unreadable parameter is held as NaN, which keeps the positions of the rest.
    std::vector<double> values;
    // Geometry after the matrices: line ends, or arc centre, start, end and midpoint.
    Vec a, b, c, m;
    double radius = 0;
    bool fullCircle = false;
};

long ToLong(const std::string& s)
{
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    return end == s.c_str() ? 0 : v;
}

std::string Columns(const std::string& s, size_t from, size_t count)
{
    return from >= s.size() ? std::string() : s.substr(from, count);
}

// Fortran exponents are turned into the form strtod knows: "1.5D2" becomes "1.5E2", 150. NaN for
// no number lets Apply put in a default and lets ReadIgesText leave out a damaged curve, where 0
// would pass as a coordinate.
double ToReal(std::string s)
{
    for (char& ch : s)
        if (ch == 'D' || ch == 'd')
            ch = 'E';
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() ? std::nan("") : v;
}

// Splits a parameter text at the delimiters, reading "nH..." strings by their counts.
std::vector<std::string> SplitParams(const std::string& text, char& delim, char& recDelim, bool global)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        std::string value;
        size_t j = i;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j;
        if (j > i && j < text.size() && (text[j] == 'H' || text[j] == 'h')) {
            // The count decides where the string ends, so a delimiter inside belongs to it: in
            // "1H,,1H;," the first value is "1H,", and the comma at index 3 is the one that
            // separates.
            const size_t n = size_t(std::strtoul(text.substr(i, j - i).c_str(), nullptr, 10));
            value = text.substr(i, j - i + 1) + text.substr(j + 1, std::min(n, text.size() - j - 1));
            i = std::min(text.size(), j + 1 + n);
            while (i < text.size() && text[i] != delim && text[i] != recDelim)
                ++i;
        } else {
            while (i < text.size() && text[i] != delim && text[i] != recDelim)
                value += text[i++];
        }
        out.push_back(value);
        if (global && out.size() <= 2) {
            // The first two parameters name the delimiters; empty ones keep the defaults.
            const size_t h = value.find_first_of("Hh");
            if (h != std::string::npos && h + 1 < value.size()) {
                if (out.size() == 1)
                    delim = value[h + 1];
                else
                    recDelim = value[h + 1];
            }
        }
        if (i >= text.size())
            break;
        const bool end = text[i] == recDelim;
        ++i;
        if (end)
            break;
    }
    return out;
}

struct IgesRead {
    int status = kStatusSuccess;
    int units = 1;
    std::vector<DirEntry> entries;
    std::map<long, ParmEntity> parms; // by the sequence number of its first parameter record
};

IgesRead Parse(const std::string& text)
{
    IgesRead r;
    std::vector<Record> records;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos)
            nl = text.size();
        std::string line = text.substr(pos, std::min<size_t>(nl - pos, 254));
        pos = nl + 1;
        while (!line.empty() && (line.back() == '\r'))
            line.pop_back();
        if (line.empty())
            continue;
        Record rec;
        rec.section = line.size() > 72 ? line[72] : ' ';
        rec.sequence = ToLong(Columns(line, 73, 7));
        rec.text = line;
        records.push_back(std::move(rec));
    }
    if (records.empty()) {
        r.status = kNoData;
        return r;
    }
    size_t counts[4] = {0, 0, 0, 0};
    std::string global;
    std::vector<const Record*> dir, par;
    const Record* term = nullptr;
    for (const Record& rec : records) {
        switch (rec.section) {
        case 'S':
            ++counts[0];
            break;
        case 'G':
            ++counts[1];
            global += Columns(rec.text, 0, 72);
            break;
        case 'D':
            ++counts[2];
            dir.push_back(&rec);
            break;
        case 'P':
            ++counts[3];
            par.push_back(&rec);
            break;
        case 'T':
            term = &rec;
            break;
        default:
            break;
        }
    }
    if (!counts[0]) {
        r.status = kBadStart;
        return r;
    }
    if (!counts[1]) {
        r.status = kBadGlobal;
        return r;
    }
    char delim = ',', recDelim = ';';
    // The delimiters must be settled before the parameter records are split below. Without a 14th
    // global parameter the units stay at 1, read as inches.
    const std::vector<std::string> g = SplitParams(global, delim, recDelim, true);
    if (g.size() > 13)
        r.units = int(ToLong(g[13]));
    if (dir.empty()) {
        r.status = kBadDirectory;
        return r;
    }
    // An entry takes two directory lines and the fields used are in the first, so the first line's
    // sequence number stands for the entry. A last line without its partner is not read.
    for (size_t i = 0; i + 1 < dir.size(); i += 2) {
        const std::string& a = dir[i]->text;
        DirEntry e;
        e.type = int(ToLong(Columns(a, 0, 8)));
        e.parameter = ToLong(Columns(a, 8, 8));
        e.level = int(ToLong(Columns(a, 32, 8)));
        e.matrix = ToLong(Columns(a, 48, 8));
        e.own = dir[i]->sequence;
        r.entries.push_back(e);
    }
    if (par.empty()) {
        r.status = kBadParameters;
        return r;
    }
    std::string data;
    size_t gathered = 0;
    for (const Record* rec : par) {
        // A parameter list may run over several records: their first 64 columns are joined until a
        // record delimiter turns up. The later columns are left out, or they would land in the
        // middle of the values.
        data += Columns(rec->text, 0, 64);
        ++gathered;
        if (data.find(recDelim) == std::string::npos)
            continue;
        char d = delim, rd = recDelim;
        std::vector<std::string> values = SplitParams(data, d, rd, false);
        // The directory points to the first record of a list: when the third gathered record has
        // sequence number 9, the key is 9 - 3 + 1 = 7.
        const long own = rec->sequence - long(gathered) + 1;
        data.clear();
        gathered = 0;
        if (values.empty())
            continue;
        const int type = int(ToLong(values[0]));
        if (type != 100 && type != 110 && type != 120 && type != 122 && type != 124)
            continue;
        ParmEntity p;
        p.type = type;
        for (size_t k = 1; k < values.size(); ++k)
            p.values.push_back(ToReal(values[k]));
        r.parms[own] = std::move(p);
    }
    if (!term) {
        r.status = kBadTerminate;
        return r;
    }
    const char* letters = "SGDP";
    // The terminate record repeats the line count of each section in fields of eight columns:
    // "G0000003" calls for three global lines. Any difference refuses the whole file.
    for (int k = 0; k < 4; ++k) {
        const std::string field = Columns(term->text, size_t(k) * 8, 8);
        if (field.empty() || field[0] != letters[k] || size_t(ToLong(field.substr(1))) != counts[k]) {
            r.status = kBadTerminate;
            return r;
        }
    }
    return r;
}

// The values form three rows of four, rotation first and then the shift: x' = m0 x + m1 y + m2 z +
// m3. A direction leaves the shift out. The fallbacks are those of the identity, so an empty
// matrix leaves the point where it is.
Vec Apply(const std::vector<double>& m, const Vec& p, bool direction)
{
    auto v = [&](size_t i, double fallback) { return i < m.size() && std::isfinite(m[i]) ? m[i] : fallback; };
    const double t = direction ? 0.0 : 1.0;
    return {v(0, 1) * p.x + v(1, 0) * p.y + v(2, 0) * p.z + t * v(3, 0),
            v(4, 0) * p.x + v(5, 1) * p.y + v(6, 0) * p.z + t * v(7, 0),
            v(8, 0) * p.x + v(9, 0) * p.y + v(10, 1) * p.z + t * v(11, 0)};
}

void ParseGeometry(ParmEntity& p)
{
    auto v = [&](size_t i) { return i < p.values.size() ? p.values[i] : 0.0; };
    if (p.type == 110) {
        p.a = {v(0), v(1), v(2)};
        p.b = {v(3), v(4), v(5)};
        return;
    }
    if (p.type != 100)
        return;
    const double z = v(0);
    p.c = {v(1), v(2), z};
    p.a = {v(3), v(4), z};
    p.b = {v(5), v(6), z};
    p.radius = std::hypot(p.a.x - p.c.x, p.a.y - p.c.y);
    // Only coincident ends make a full circle: a short arc of a large radius stays an arc.
    p.fullCircle = std::hypot(p.a.x - p.b.x, p.a.y - p.b.y) < 1e-4;
    const double a1 = std::atan2(p.a.y - p.c.y, p.a.x - p.c.x), a2 = std::atan2(p.b.y - p.c.y, p.b.x - p.c.x);
    double sweep = a2 - a1;
    // Arcs run counterclockwise from start to end, so a negative difference gets a full turn: from
    // 170 to -170 degrees it is -340, which becomes 20 and puts the midpoint at 180.
    if (sweep < 0)
        sweep += 2 * std::numbers::pi;
    if (p.fullCircle) {
        p.m = {0, 0, 1}; // the normal
    } else {
        const double am = a1 + sweep / 2;
        p.m = {p.c.x + p.radius * std::cos(am), p.c.y + p.radius * std::sin(am), z};
    }
}

} // namespace

CadReadResult CCadFile::ReadIges(const CString& path)
{
    ResetExtents();
    std::string bytes;
    if (ReadFileBytes(ToNative(path), bytes) != ReadResult::ok) {
        CadReadResult r;
        r.status = kStatusIgesCannotOpen;
        r.detail = CString(u"Unable to open the IGES file.");
        return r;
    }
    CadReadResult r = ReadIgesText(bytes);
    if (r)
        ComputeExtents();
    return r;
}

CadReadResult CCadFile::ReadIgesText(const std::string& text)
{
    ResetExtents();
    UnitRule = CadUnitRule::setting;
    IgesRead read = Parse(text);
    CadReadResult result;
    if (read.status != kStatusSuccess) {
        result.status = read.status;
        result.detail = CString::FromUtf8(std::string(StringTableText(read.status)));
        return result;
    }
    double scale = 1;
    const char16_t* unit = u"inches";
    // `Inch` picks inches or millimetres, and `scale` multiplies the coordinates to match, so 2
    // feet become 24 inches.
    switch (read.units) {
    case 2:
        Inch = 0, unit = u"millimetres";
        break;
    case 4:
        Inch = 1, scale = 12, unit = u"feet";
        break;
    case 6:
        Inch = 0, scale = 1000, unit = u"metres";
        break;
    case 10:
        Inch = 0, scale = 10, unit = u"centimetres";
        break;
    default:
        Inch = 1;
        break;
    }
    UnitRule = CadUnitRule::declared;
    DeclaredUnit = CString(unit);
    DeclaredBy = CString::Formatted(u"units flag %i", read.units);
    std::map<long, DirEntry*> bySequence;
    for (DirEntry& e : read.entries)
        bySequence[e.own] = &e;
    // Surface pointers arrive as parameter values, so NaN has to be caught before the conversion
    // to long, which is undefined for it.
    auto entryAt = [&](double pointer) -> DirEntry* {
        if (!std::isfinite(pointer))
            return nullptr;
        const auto it = bySequence.find(long(pointer));
        return it == bySequence.end() ? nullptr : it->second;
    };
    auto parmOf = [&](const DirEntry& e) -> ParmEntity* {
        const auto it = read.parms.find(e.parameter);
        return it == read.parms.end() || it->second.type != e.type ? nullptr : &it->second;
    };
    // Curves that a surface is built from are not drawn on their own. This needs its own pass
    // before the curves are built, since a surface may stand after its curves in the directory.
    for (const DirEntry& e : read.entries) {
        const ParmEntity* p = (e.type == 120 || e.type == 122) ? parmOf(e) : nullptr;
        if (!p)
            continue;
        const size_t n = e.type == 120 ? 2 : 1;
        for (size_t k = 0; k < n && k < p->values.size(); ++k)
            if (DirEntry* used = entryAt(p->values[k]))
                used->surface = true;
    }
    int damaged = 0;
    std::string firstDamaged;
    for (DirEntry& e : read.entries) {
        if (e.surface || (e.type != 100 && e.type != 110))
            continue;
        ParmEntity* p = parmOf(e);
        if (!p)
            continue;
        // A coordinate that is no number ("NaN", or beyond a double) leaves the entity out, and
        // the reader says so.
        const size_t used = std::min(p->values.size(), size_t(e.type == 110 ? 6 : 7));
        // Parameters past the ones needed are not checked. The position reported counts from 1
        // after the type: in "110,0,0,0,1,,0;" the empty one is value 5.
        const auto bad = std::find_if(p->values.begin(), p->values.begin() + std::ptrdiff_t(used),
                                      [](double v) { return !std::isfinite(v); });
        if (bad != p->values.begin() + std::ptrdiff_t(used)) {
            if (damaged++ == 0)
                firstDamaged = "entity " + std::to_string(e.type) + " at parameter line " +
                               std::to_string(e.parameter) + " (its value " +
                               std::to_string(bad - p->values.begin() + 1) + " is no number)";
            continue;
        }
        // The points are computed afresh from the values, so entries that share one parameter list
        // do not pile up each other's matrices.
        ParseGeometry(*p);
        std::set<const DirEntry*> seen;
        // Each matrix works on the result of the one before, so the chain must be followed in this
        // order, from the entry's own matrix outwards. A pointer to anything but a matrix ends it
        // and keeps what was applied so far.
        for (const DirEntry* m = entryAt(double(e.matrix)); m && seen.size() < size_t(kMaxMatrixChain);
             m = entryAt(double(m->matrix))) {
            if (!seen.insert(m).second)
                break; // a looping chain
            const ParmEntity* mp = m->type == 124 ? parmOf(*m) : nullptr;
            if (!mp)
                break;
            p->a = Apply(mp->values, p->a, false);
            p->b = Apply(mp->values, p->b, false);
            if (p->type == 100) {
                p->c = Apply(mp->values, p->c, false);
                p->m = Apply(mp->values, p->m, p->fullCircle);
            }
        }
        // The level number becomes the layer name. The entity is added before its geometry is
        // known, so RemoveTail below counts on nothing else being added in between.
        CLayerItem* layer = FindOrAddLayer(CString::FromUtf8(std::to_string(e.level)));
        CEntityData* entity = AddEntity(layer);
        if (p->type == 110) {
            entity->SetLine(p->a.x * scale, p->a.y * scale, p->b.x * scale, p->b.y * scale);
        } else if (p->fullCircle) {
            entity->SetCircle(p->radius * scale, p->c.x * scale, p->c.y * scale);
        } else if (std::fabs(p->a.z - p->b.z) < 0.001 && std::fabs(p->a.z - p->m.z) < 0.001) {
            // Three points fix the arc in x and y when they lie at one height, within 0.001 in the
            // file's units. An arc tilted by its matrix gets no geometry here and is removed
            // below.
            entity->Geometry = CurveMakeArc3P({p->a.x * scale, p->a.y * scale}, {p->m.x * scale, p->m.y * scale},
                                              {p->b.x * scale, p->b.y * scale});
        }
        // A curve without geometry, of no length or off the numbers is taken back out.
        const Curve* c = entity->Geometry.get();
        // Finite parameters can still overflow: 1e308 times 1000 is infinite. The length limit
        // holds in scaled units.
        const bool kept = c && std::isfinite(c->box.xmin) && std::isfinite(c->box.ymin) && std::isfinite(c->box.xmax) &&
                          std::isfinite(c->box.ymax) && CurveLength(c) > 1e-4;
        if (!kept)
            Entities.RemoveTail();
    }
    result.status = kStatusSuccess;
    result.warning = CString::FromUtf8(tarnex::cad::DamagedText(damaged, firstDamaged));
    return result;
}
