/*
 * Turns a text entity into polylines drawn with a stroke font. Stroke finds the font through
 * FontFor, falling back to a plain one, and builds a Placement from the text's position, rotation
 * and height. It then follows each letter's strokes with a pen position in letter units, adding
 * straight segments itself and leaving arcs to AddArcChords. Old strokes are removed first, so a
 * text that cannot be drawn ends up with none.
 */
#include "cad/TextStrokes.h"

#include "cad/CadFile.h"
#include "part/ops/StrokeFont.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnex::cad {
namespace {

constexpr char16_t kPlainFont[] = u"SimpleFont";

// Maps letter units to the drawing: scaled and turned about the origin first, then moved to the
// text's position.
struct Placement {
    double x, y, cosA, sinA, scale;
    double Px(double u, double v) const { return x + (u * cosA - v * sinA) * scale; }
    double Py(double u, double v) const { return y + (u * sinA + v * cosA) * scale; }
};

// Appends chords of the arc from (u0, v0) to (u1, v1) about (cu, cv) in letter units.
void AddArcChords(CPolyline& line, const Placement& at, double u0, double v0, double u1, double v1, double cu,
                  double cv, bool clockwise, double chordError)
{
    const double r = std::hypot(u0 - cu, v0 - cv);
    const double a0 = std::atan2(v0 - cv, u0 - cu);
    double sweep = std::atan2(v1 - cv, u1 - cu) - a0;
    // The sweep is brought to the side the direction asks for: an end 90 degrees counterclockwise
    // of the start becomes -270 when clockwise. Ends that meet give 0, which turns into a full
    // circle.
    if (clockwise) {
        while (sweep >= 0)
            sweep -= 2 * std::numbers::pi;
    } else {
        while (sweep <= 0)
            sweep += 2 * std::numbers::pi;
    }
    // An arc whose ends meet is the whole circle; a near-zero sweep is kept as the short way.
    if (std::hypot(u1 - u0, v1 - v0) > 1e-9 && std::fabs(std::fabs(sweep) - 2 * std::numbers::pi) < 1e-9)
        sweep = 0;
    const double rr = r * at.scale;
    int n = 1;
    if (rr > chordError && chordError > 0) {
        // The largest angle whose chord strays from the arc by no more than chordError: radius 1
        // and error 0.005 give about 0.2 radians, so a full circle takes 32 chords.
        const double step = 2 * std::acos(1 - chordError / rr);
        n = std::clamp(int(std::ceil(std::fabs(sweep) / step)), 1, 64);
    } else {
        n = std::clamp(int(std::ceil(std::fabs(sweep) / (std::numbers::pi / 4))), 1, 8);
    }
    double pu = u0, pv = v0;
    for (int i = 1; i <= n; ++i) {
        const double a = a0 + sweep * i / n;
        // The last chord ends on the given point itself, so rounding leaves no gap before the next
        // stroke.
        const double qu = i == n ? u1 : cu + r * std::cos(a), qv = i == n ? v1 : cv + r * std::sin(a);
        auto seg = std::make_unique<CEntityData>();
        seg->SetLine(at.Px(pu, pv), at.Py(pu, pv), at.Px(qu, qv), at.Py(qu, qv));
        line.Segments.AddTail(std::move(seg));
        pu = qu, pv = qv;
    }
}

} // namespace

CTextStroker::CTextStroker(double chordError) : chordError_(chordError) {}

CTextStroker::~CTextStroker() = default;

const CStrokeFont* CTextStroker::FontFor(const CString& name)
{
    auto it = fonts_.find(name.Str());
    if (it == fonts_.end()) {
        // A font without letters is remembered as null, so later texts that name it do not load it
        // again.
        auto font = std::make_unique<CStrokeFont>(name);
        if (font->Letters.IsEmpty())
            font.reset();
        it = fonts_.emplace(name.Str(), std::move(font)).first;
    }
    return it->second.get();
}

void CTextStroker::Stroke(CTextEntity& text)
{
    text.Strokes.RemoveAll();
    const CTextData& d = text.Data;
    if (!std::isfinite(d.Height) || d.Height <= 0)
        return;
    // A style names its typeface as a file ("romans.shx"): the stroke font goes by the bare name.
    CString name = text.FontName;
    if (const int dot = name.ReverseFind(u'.'); dot > 0)
        name = name.Left(dot);
    const CStrokeFont* font = name.IsEmpty() ? nullptr : FontFor(name);
    if (!font)
        font = FontFor(CString(kPlainFont));
    if (!font || font->Height <= 0)
        return;
    const double a = d.Rotation * std::numbers::pi / 180;
    const Placement at{d.X, d.Y, std::cos(a), std::sin(a), d.Height / font->Height};
    const std::u16string chars = DecodeWindows1252(d.Text);
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == u' ')
            continue;
        const CAsciiLetter* letter = font->FindLetter(chars[i]);
        if (!letter)
            letter = font->FindLetter(u'?');
        if (!letter)
            continue;
        // Letters stand at a fixed width by their index, so spaces and characters skipped for want
        // of a letter still take up their place.
        const double x0 = double(i) * font->Width;
        double u = x0 + letter->StartX, v = letter->StartY;
        CPolyline* line = nullptr;
        for (const CLetterStroke* s : letter->Strokes) {
            const double nu = x0 + s->X, nv = s->Y;
            // Type 0 moves the pen without drawing; the next drawn stroke then starts a new
            // polyline from where it stopped.
            if (s->Type == 0) {
                line = nullptr;
            } else {
                if (!line) {
                    auto fresh = std::make_unique<CPolyline>();
                    line = fresh.get();
                    text.Strokes.AddTail(std::move(fresh));
                }
                if (s->Type == 2 || s->Type == 3) {
                    AddArcChords(*line, at, u, v, nu, nv, x0 + s->XC, s->YC, s->Type == 2, chordError_);
                } else {
                    auto seg = std::make_unique<CEntityData>();
                    seg->SetLine(at.Px(u, v), at.Py(u, v), at.Px(nu, nv), at.Py(nu, nv));
                    line->Segments.AddTail(std::move(seg));
                }
            }
            u = nu, v = nv;
        }
    }
}

} // namespace tarnex::cad
