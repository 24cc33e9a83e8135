/*
 * Turns DXF text into lists of plain entities sorted by layer category. The parser goes through
 * the code and value pairs once and collects loose entities, block definitions and inserts; the
 * expander then replaces the inserts with moved copies of their blocks' entities, added to the
 * same category lists. Parsing has to be complete first, because the expander indexes the blocks
 * by name when it is built. A refused drawing comes back empty apart from its line number. The
 * entity helpers at the end follow the same field layout as the parser.
 */
#include "engine/io/geometry/dxfFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <unordered_map>

#include "engine/io/text/ioLines.h"
#include "engine/io/text/ioNumber.h"
#include "engine/io/text/ioPath.h"

namespace zorafit {

namespace {

using std::numbers::pi;

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Blocks with these names are parsed but not stored, so an insert naming one finds nothing and
// adds nothing.
bool isLayoutBlock(std::string_view name)
{
    for (std::string_view n : {"*Model_Space", "*Paper_Space", "*Paper_Space0", "$Model_Space", "$Paper_Space"})
        if (ioSameWithoutCase(name, n)) return true;
    return false;
}

// Corrects by one turn at most, so the input must lie from -360 to below 720. The second test also
// catches a tiny negative angle that rounds to exactly 360 after the addition and has to become 0.
double wrapDegrees(double a)
{
    if (a < 0.0) a += 360.0;
    if (a >= 360.0) a -= 360.0;
    return a;
}

// Group code and value lines taken in pairs, so that a value never counts as a code.
class dxfPairs {
public:
    explicit dxfPairs(std::string_view text) : lines_(text, std::numeric_limits<std::size_t>::max()) { advance(); }

    // Once this is false, code() and value() still hold the last pair, so callers test it before
    // they look at either.
    bool ok() const { return ok_; }
    int code() const { return code_; }
    std::string_view value() const { return value_; }
    bool is(int code, std::string_view value) const { return ok_ && code_ == code && trim(value_) == value; }
    int line() const { return lines_.count(); }

    // Both lines are consumed before the code is checked, so a damaged pair doesn't shift codes
    // and values against each other. A code without a value line ends the input.
    void advance()
    {
        for (;;) {
            auto c = lines_.next();
            auto v = lines_.next();
            if (!c || !v) {
                ok_ = false;
                return;
            }
            int code = 0;
            const std::string_view t = trim(*c);
            if (t.empty() || ioParseInt(t, code) != t.size()) continue; // a damaged pair is passed over
            code_ = code;
            value_ = *v;
            ok_ = true;
            return;
        }
    }
    // Passes over the groups up to the next code 0.
    void skipToEntity()
    {
        // Moves at least once, so that it also leaves a code 0 it is already standing on.
        do advance();
        while (ok_ && code_ != 0);
    }

private:
    ioLines lines_;
    int code_ = 0;
    std::string_view value_;
    bool ok_ = false;
};

// The target keeps its former value when no number can be read, so a damaged group acts as if it
// were absent.
void readNumber(std::string_view value, double& target)
{
    double v = 0.0;
    if (ioParseDouble(value, v) > 0) target = v;
}
void readInt(std::string_view value, int& target)
{
    int v = 0;
    if (ioParseInt(value, v) > 0) target = v;
}

// Applied after parsing and again after an insert's transform, which can overflow coordinates that
// were finite before.
bool finite(const dxfEntity& e)
{
    for (double v : e.v)
        if (!std::isfinite(v)) return false;
    for (const dxfVertex2& p : e.vertices)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.bulge)) return false;
    return std::isfinite(e.insertX) && std::isfinite(e.insertY) && std::isfinite(e.scaleX) && std::isfinite(e.scaleY) &&
           std::isfinite(e.rotation);
}

// The methods share one position in the pairs. Each stops at the first pair it doesn't handle,
// normally a code 0, and leaves it to its caller.
class dxfParser {
public:
    dxfParser(std::string_view text, dxfDrawing& d) : p_(text), d_(d) {}

    void run()
    {
        while (p_.ok()) {
            if (p_.is(0, "EOF")) break;
            if (p_.is(0, "SECTION")) {
                p_.advance();
                if (p_.is(2, "ENTITIES")) {
                    p_.advance();
                    entities(nullptr);
                } else if (p_.is(2, "BLOCKS")) {
                    p_.advance();
                    blocks();
                }
                // No advance here: the current pair may already be the next one to be judged.
                // Sections other than these two are passed over pair by pair.
                continue;
            }
            p_.advance();
        }
        d_.lineNumber = p_.line();
    }

private:
    // EOF counts as well, so a section that was never closed still ends.
    bool sectionEnd() const { return p_.is(0, "ENDSEC") || p_.is(0, "EOF"); }

    void blocks()
    {
        while (p_.ok() && !sectionEnd()) {
            if (!p_.is(0, "BLOCK")) {
                p_.advance();
                continue;
            }
            dxfBlock block;
            p_.advance();
            while (p_.ok() && p_.code() != 0) {
                const std::string_view v = p_.value();
                if (p_.code() == 8) block.category = dxfLayerCategory(trim(v), d_.qualityLayersSeen);
                else if (p_.code() == 2) block.name = std::string(trim(v));
                else if (p_.code() == 10) readNumber(v, block.baseX);
                else if (p_.code() == 20) readNumber(v, block.baseY);
                p_.advance();
            }
            entities(&block);
            // A block without its ENDBLK is still stored with what was read.
            if (p_.is(0, "ENDBLK")) p_.skipToEntity();
            if (!isLayoutBlock(block.name) && std::isfinite(block.baseX) && std::isfinite(block.baseY))
                d_.blocks.push_back(std::move(block));
        }
    }

    // Entities up to the end of the section or block; into the block when one is given.
    void entities(dxfBlock* block)
    {
        while (p_.ok() && !sectionEnd() && !p_.is(0, "ENDBLK")) {
            if (p_.code() != 0) {
                p_.advance();
                continue;
            }
            const std::string_view name = trim(p_.value());
            int type = -1;
            if (name == "LINE") type = dxfLine;
            else if (name == "CIRCLE") type = dxfCircle;
            else if (name == "ARC") type = dxfArc;
            else if (name == "POLYLINE") type = dxfPolyline;
            else if (name == "LWPOLYLINE") type = dxfLwPolyline;
            else if (name == "INSERT") type = dxfInsert;
            if (type < 0) {
                p_.skipToEntity();
                continue;
            }
            dxfEntity e = entity(type);
            if (!finite(e)) continue;
            // Inside a block inserts stay among the other entities, in drawing order, and are
            // resolved during expansion. Outside, an insert is kept whatever its category, while
            // another entity with a negative category is dropped.
            if (block) block->entities.push_back(std::move(e));
            else if (e.type == dxfInsert) d_.inserts.push_back(std::move(e));
            else if (e.category >= 0) d_.categories[static_cast<std::size_t>(e.category)].push_back(std::move(e));
        }
    }

    // Expects the position on the entity's type pair and leaves it on the next code 0 that isn't
    // part of the entity. For a POLYLINE that lies beyond its VERTEX records and SEQEND.
    dxfEntity entity(int type)
    {
        dxfEntity e;
        e.type = type;
        int count = -1;
        p_.advance();
        while (p_.ok() && p_.code() != 0) {
            const int c = p_.code();
            const std::string_view v = p_.value();
            if (c == 8) {
                e.category = dxfLayerCategory(trim(v), d_.qualityLayersSeen);
            } else if (type == dxfLine) {
                if (c == 10) readNumber(v, e.v[0]);
                else if (c == 20) readNumber(v, e.v[1]);
                else if (c == 11) readNumber(v, e.v[2]);
                else if (c == 21) readNumber(v, e.v[3]);
            } else if (type == dxfCircle || type == dxfArc) {
                if (c == 10) readNumber(v, e.v[0]);
                else if (c == 20) readNumber(v, e.v[1]);
                else if (c == 40) readNumber(v, e.v[2]);
                else if (c == 50 && type == dxfArc) readNumber(v, e.v[3]);
                else if (c == 51 && type == dxfArc) readNumber(v, e.v[4]);
            } else if (type == dxfPolyline) {
                if (c == 70) readInt(v, e.flags);
            } else if (type == dxfLwPolyline) {
                if (c == 70) readInt(v, e.flags);
                else if (c == 90) readInt(v, count);
                else if (c == 10) {
                    // Group 10 opens a new vertex, and the 20 and 42 after it fill in that same
                    // one; before the first 10 they are ignored.
                    e.vertices.emplace_back();
                    readNumber(v, e.vertices.back().x);
                } else if (c == 20 && !e.vertices.empty()) readNumber(v, e.vertices.back().y);
                else if (c == 42 && !e.vertices.empty()) readNumber(v, e.vertices.back().bulge);
            } else if (type == dxfInsert) {
                if (c == 2) e.block = std::string(trim(v));
                else if (c == 10) readNumber(v, e.insertX);
                else if (c == 20) readNumber(v, e.insertY);
                else if (c == 41) readNumber(v, e.scaleX);
                else if (c == 42) readNumber(v, e.scaleY);
                else if (c == 50) readNumber(v, e.rotation);
            }
            p_.advance();
        }
        if (type == dxfArc) {
            // Sweep in degrees, counter-clockwise: from 350 to 10 the difference is -340, which
            // becomes 20. The direction of -1 records that a turn was added.
            e.v[5] = e.v[4] - e.v[3];
            if (e.v[5] < 0.0) {
                e.v[5] += 360.0;
                e.direction = -1;
            }
        } else if (type == dxfPolyline) {
            while (p_.is(0, "VERTEX")) {
                dxfVertex2 vertex;
                p_.advance();
                while (p_.ok() && p_.code() != 0) {
                    if (p_.code() == 10) readNumber(p_.value(), vertex.x);
                    else if (p_.code() == 20) readNumber(p_.value(), vertex.y);
                    else if (p_.code() == 42) readNumber(p_.value(), vertex.bulge);
                    p_.advance();
                }
                e.vertices.push_back(vertex);
            }
            if (p_.is(0, "SEQEND")) p_.skipToEntity();
            // The first vertex is repeated so that the closing segment exists like the others and
            // both ends coincide, which lets chaining see a loop. The closing segment's bulge is
            // that of the last vertex read; the one on the repeated vertex starts no segment.
            if ((e.flags & 1) && !e.vertices.empty()) e.vertices.push_back(e.vertices.front());
        } else if (type == dxfLwPolyline) {
            // Surplus vertices are cut to the announced count; too few are left as they are. This
            // must come before closing, or the repeated vertex could be the one cut off.
            if (count >= 0 && e.vertices.size() > static_cast<std::size_t>(count))
                e.vertices.resize(static_cast<std::size_t>(count));
            if ((e.flags & 1) && !e.vertices.empty()) {
                dxfVertex2 first = e.vertices.front();
                first.bulge = 0.0;
                e.vertices.push_back(first);
            }
        }
        return e;
    }

    dxfPairs p_;
    dxfDrawing& d_;
};

// x' = a x + b y + e, y' = c x + d y + f.
struct affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    void apply(double& x, double& y) const
    {
        // The new x is held back because y still needs the old one.
        const double nx = a * x + b * y + e;
        y = c * x + d * y + f;
        x = nx;
    }
    // This after inner.
    affine after(const affine& inner) const
    {
        // The inner map is applied to a point first. With inner doubling and this moving by 10, x
        // = 1 goes to 12; the other way round it would be 22.
        return {a * inner.a + b * inner.c, a * inner.b + b * inner.d,     c * inner.a + d * inner.c,
                c * inner.b + d * inner.d, a * inner.e + b * inner.f + e, c * inner.e + d * inner.f + f};
    }
    // Negative when the map mirrors; its size is the factor by which areas grow, so the square
    // root gives the factor for lengths.
    double det() const { return a * d - b * c; }
    // Equal scale in every direction: circles stay circles.
    bool similar() const
    {
        // The images of the two axes must be equally long and at right angles, judged relative to
        // their size. Scales of 2 and -2 pass, as a mirror keeps circles round.
        const double n1 = a * a + c * c, n2 = b * b + d * d;
        const double dot = a * b + c * d;
        const double size = std::max(n1, n2);
        return std::fabs(n1 - n2) <= 1e-9 * size && std::fabs(dot) <= 1e-9 * size;
    }
};

// The insert's own placing of its block: the base point off, then scale, turn and move.
affine insertTransform(const dxfEntity& insert, const dxfBlock& block)
{
    // A scale of zero counts as 1, so the block isn't flattened.
    const double sx = insert.scaleX != 0.0 ? insert.scaleX : 1.0;
    const double sy = insert.scaleY != 0.0 ? insert.scaleY : 1.0;
    const double r = insert.rotation * pi / 180.0;
    const double cr = insert.rotation != 0.0 ? std::cos(r) : 1.0;
    const double sr = insert.rotation != 0.0 ? std::sin(r) : 0.0;
    affine m;
    m.a = cr * sx;
    m.b = -sr * sy;
    m.c = sr * sx;
    m.d = cr * sy;
    // The shift is chosen so that the base point lands on the insert point. With base (1,0), scale
    // 2, no turn and insert (10,5), e is 10 - 2 = 8 and f is 5, and the base goes to (2 + 8, 5).
    m.e = insert.insertX - (m.a * block.baseX + m.b * block.baseY);
    m.f = insert.insertY - (m.c * block.baseX + m.d * block.baseY);
    return m;
}

// Works in two passes: measureBlock() adds up what the inserts would produce, then expand() and
// place() produce it. The size_ count is kept during the second pass too and enforces the same
// budget on what is really made.
class dxfExpander {
public:
    explicit dxfExpander(dxfDrawing& d) : d_(d)
    {
        for (std::size_t i = 0; i < d.blocks.size(); ++i) byName_.emplace(d.blocks[i].name, i); // first wins
        for (const auto& list : d.categories) size_ += list.size();
    }

    int run()
    {
        // Sized before anything is made, so that a small file that would expand into millions of
        // entities is refused at once.
        weight_.assign(d_.blocks.size(), {});
        std::size_t total = size_;
        for (const dxfEntity& insert : d_.inserts) {
            auto it = byName_.find(insert.block);
            if (it == byName_.end()) continue;
            const measure m = measureBlock(it->second);
            // A block with this many levels of inserts below it would take expand() to the depth
            // at which it gives up.
            if (m.height >= dxfInsertDepthLimit) return dxfTooLarge;
            total += m.entities;
            if (total > dxfEntityBudget) return dxfTooLarge;
        }
        for (const dxfEntity& insert : d_.inserts)
            if (int r = expand(insert, affine{}, 0); r != dxfReadOk) return r;
        return dxfReadOk;
    }

private:
    struct measure {
        std::size_t entities = 0; // with their vertices
        int height = 0;           // inserts below the block
        bool done = false;
        bool open = false;
    };

    measure measureBlock(std::size_t index)
    {
        measure& m = weight_[index];
        // A finished block is answered from the table, so its contents are counted once however
        // often it is inserted: a block of 1000 lines inserted 1000 times in another costs two
        // counts, not a million steps. An open block is still being counted further up and returns
        // zeros, which ends the recursion.
        if (m.done || m.open) return m; // a block inside itself adds nothing
        m.open = true;
        std::size_t entities = 0;
        int height = 0;
        for (const dxfEntity& e : d_.blocks[index].entities) {
            if (e.type != dxfInsert) {
                entities += 1 + e.vertices.size();
            } else if (auto it = byName_.find(e.block); it != byName_.end()) {
                const measure inner = measureBlock(it->second);
                entities += inner.entities;
                height = std::max(height, inner.height + 1);
            }
            if (entities > dxfEntityBudget || height > dxfInsertDepthLimit) break;
        }
        measure& done = weight_[index];
        // Capped just above the limit: enough to show that the block is too large, while sums over
        // such values can't overflow.
        done.entities = std::min(entities, dxfEntityBudget + 1);
        done.height = std::min(height, dxfInsertDepthLimit + 1);
        done.open = false;
        done.done = true;
        return done;
    }

    int expand(const dxfEntity& insert, const affine& outer, int depth)
    {
        auto it = byName_.find(insert.block);
        if (it == byName_.end()) return dxfReadOk;
        if (depth >= dxfInsertDepthLimit) return dxfTooLarge;
        const std::size_t index = it->second;
        // chain_ holds the blocks entered on the way down to here. Without this test a block that
        // inserts itself, directly or through others, would recurse up to the depth limit and have
        // the drawing refused.
        for (std::size_t open : chain_)
            if (open == index) return dxfReadOk; // a block never enters itself
        chain_.push_back(index);
        // The insert's own placing acts first, then that of the blocks around it.
        const affine m = outer.after(insertTransform(insert, d_.blocks[index]));
        int result = dxfReadOk;
        for (const dxfEntity& e : d_.blocks[index].entities) {
            // The insert's category plays no part: copies go to the categories of the block's own
            // entities.
            if (e.type == dxfInsert) result = expand(e, m, depth + 1);
            else result = place(e, m);
            if (result != dxfReadOk) break;
        }
        chain_.pop_back();
        return result;
    }

    int place(const dxfEntity& source, const affine& m)
    {
        if (source.category < 0) return dxfReadOk;
        dxfEntity e = source;
        size_ += 1 + e.vertices.size();
        if (size_ > dxfEntityBudget) return dxfTooLarge;
        const bool mirrored = m.det() < 0.0;
        if (e.type == dxfLine) {
            m.apply(e.v[0], e.v[1]);
            m.apply(e.v[2], e.v[3]);
        } else if (e.type == dxfCircle || e.type == dxfArc) {
            // Unequal scales would make an ellipse, which these entities can't hold, so the whole
            // drawing is refused.
            if (!m.similar()) return dxfUnequalScale;
            const double scale = std::sqrt(std::fabs(m.det()));
            // The old centre is saved since apply() overwrites it, and the arc's start point has
            // to be worked out in block coordinates.
            const double cx = e.v[0], cy = e.v[1], r = e.v[2];
            m.apply(e.v[0], e.v[1]);
            e.v[2] = r * scale;
            if (e.type == dxfArc) {
                // Where the arc starts after the move; a mirror makes its old end the new start.
                const double a = (mirrored ? source.v[4] : source.v[3]) * pi / 180.0;
                double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
                m.apply(x, y);
                double start = std::atan2(y - e.v[1], x - e.v[0]) * 180.0 / pi;
                start = wrapDegrees(start);
                e.v[3] = start;
                // The sweep survives an equal scale or a mirror, so the end follows from the new
                // start. Mirrored left to right, an arc from 0 to 90 starts at the image of its
                // old end, 90, and ends at 180.
                e.v[4] = wrapDegrees(start + source.v[5]);
            }
        } else {
            bool bulges = false;
            for (dxfVertex2& p : e.vertices) {
                m.apply(p.x, p.y);
                if (p.bulge != 0.0) bulges = true;
                // A mirror swaps the sense of turning, and the bulge's sign carries that sense.
                if (mirrored) p.bulge = -p.bulge;
            }
            // Straight polylines may be scaled unequally; with bulges the arcs would no longer be
            // circular.
            if (bulges && !m.similar()) return dxfUnequalScale;
        }
        if (!finite(e)) return dxfReadOk;
        d_.categories[static_cast<std::size_t>(e.category)].push_back(std::move(e));
        return dxfReadOk;
    }

    dxfDrawing& d_;
    std::unordered_map<std::string, std::size_t> byName_;
    std::vector<std::size_t> chain_;
    std::vector<measure> weight_;
    std::size_t size_ = 0;
};

} // namespace

std::vector<int> dxfDrawing::presentCategories() const
{
    std::vector<int> out;
    for (int i = 0; i < dxfCategoryCount; ++i)
        if (!categories[static_cast<std::size_t>(i)].empty()) out.push_back(i);
    return out;
}

// Prefixes are matched with case: HOLES2 gives 1, while hole falls through to 0 like other unknown
// names. A Q layer must be exactly two characters, so Q3 gives 7 but Q10 gives 0. The quality flag
// is set but never cleared here, so it adds up over many layers.
int dxfLayerCategory(std::string_view layer, bool& quality)
{
    auto starts = [&](std::string_view w) { return layer.substr(0, w.size()) == w; };
    if (starts("0")) return 0;
    if (starts("HOLE")) return 1;
    if (starts("PUNCH")) return 2;
    if (starts("LEADENT")) return 3;
    if (layer.size() == 2 && layer[0] == 'Q' && layer[1] >= '0' && layer[1] <= '5') {
        quality = true;
        return 4 + (layer[1] - '0');
    }
    return 0;
}

int dxfReadText(std::string_view text, dxfDrawing& drawing)
{
    drawing = dxfDrawing{};
    dxfParser(text, drawing).run();
    const int result = dxfExpander(drawing).run();
    if (result != dxfReadOk) {
        // The line number is saved across the reset so that the caller still learns how far
        // reading got.
        const int line = drawing.lineNumber;
        drawing = dxfDrawing{};
        drawing.lineNumber = line;
    }
    return result;
}

int dxfReadFile(const std::string& path, dxfDrawing& drawing)
{
    drawing = dxfDrawing{};
    if (path.empty()) return dxfNoFile;
    const std::optional<std::string> text = ioReadWholeFile(path);
    if (!text) return dxfNoFile;
    return dxfReadText(*text, drawing);
}

dxfEntity dxfLineEntity(double x1, double y1, double x2, double y2)
{
    dxfEntity e;
    e.category = 0;
    e.v[0] = x1;
    e.v[1] = y1;
    e.v[2] = x2;
    e.v[3] = y2;
    return e;
}

dxfEntity dxfArcEntity(double cx, double cy, double r, double startAngle, double endAngle)
{
    dxfEntity e;
    e.type = dxfArc;
    e.category = 0;
    e.v[0] = cx;
    e.v[1] = cy;
    e.v[2] = r;
    e.v[3] = startAngle;
    e.v[4] = endAngle;
    e.v[5] = endAngle - startAngle;
    // The same sweep rule as in the parser, so built and read arcs behave alike: 270 to 90 gives
    // -180, then 180.
    if (e.v[5] < 0.0) {
        e.v[5] += 360.0;
        e.direction = -1;
    }
    return e;
}

dxfEntity dxfCircleEntity(double cx, double cy, double r)
{
    dxfEntity e;
    e.type = dxfCircle;
    e.category = 0;
    e.v[0] = cx;
    e.v[1] = cy;
    e.v[2] = r;
    return e;
}

// An arc's ends follow its start and end angles whatever its direction says. A circle has no
// vertices and gets zeros, so callers handle circles before they use the ends.
void dxfEntityEnds(const dxfEntity& e, double& sx, double& sy, double& ex, double& ey)
{
    if (e.type == dxfLine) {
        sx = e.v[0];
        sy = e.v[1];
        ex = e.v[2];
        ey = e.v[3];
    } else if (e.type == dxfArc) {
        const double a = e.v[3] * pi / 180.0, b = e.v[4] * pi / 180.0;
        sx = e.v[0] + e.v[2] * std::cos(a);
        sy = e.v[1] + e.v[2] * std::sin(a);
        ex = e.v[0] + e.v[2] * std::cos(b);
        ey = e.v[1] + e.v[2] * std::sin(b);
    } else if (!e.vertices.empty()) {
        sx = e.vertices.front().x;
        sy = e.vertices.front().y;
        ex = e.vertices.back().x;
        ey = e.vertices.back().y;
    } else {
        sx = sy = ex = ey = 0.0;
    }
}

} // namespace zorafit
