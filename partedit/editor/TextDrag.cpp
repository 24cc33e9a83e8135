// Moving, turning and editing a text of the part window, without the window.

#include "partedit/editor/TextDrag.h"

#include "config/LaserReg.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/Transform2D.h"

#include <cmath>
#include <numbers>

namespace tarnex::partedit {

namespace {

// The sum is taken in double, so the midpoint is not rounded to a narrower type before the
// halving.
void Centre(const CPartFeature& f, double& x, double& y)
{
    x = (double(f.Extents.MinX) + f.Extents.MaxX) / 2;
    y = (double(f.Extents.MinY) + f.Extents.MaxY) / 2;
}

} // namespace

void TurnAboutCentre(const tarnex::part::CPartServices& services, CPartFeature& feature, int degrees, bool keepCentre)
{
    double cx = 0, cy = 0;
    Centre(feature, cx, cy);
    const double a = degrees * std::numbers::pi / 180.0;
    CTransform2D t;
    // The shift is the centre minus its image under a turn about the origin, which puts the centre
    // back where it was. For centre (2, 0) and 90 degrees the image is (0, 2) and the shift (2,
    // -2).
    t.Set(1, cx - (cx * std::cos(a) - cy * std::sin(a)), cy - (cx * std::sin(a) + cy * std::cos(a)), degrees, 0);
    feature.Transform(services, t);
    if (!keepCentre)
        return;
    double nx = 0, ny = 0;
    Centre(feature, nx, ny);
    // The box of a turned shape can have another middle. A right triangle with legs of 2 turned by
    // 45 degrees ends 0.71 off, and a second, pure shift takes that out.
    if (nx != cx || ny != cy) {
        CTransform2D back;
        back.Set(1, cx - nx, cy - ny, 0, 0);
        feature.Transform(services, back);
    }
}

int CTextDrag::TurnedAngle(int angle, int pixels, bool snap)
{
    if (!snap)
        return angle + pixels;
    // Snapping ignores the length of the drag: 45 goes to 60, and 60, already a multiple, goes on
    // to 90. Floor on a double also holds below zero, where integer division would round towards
    // zero.
    if (pixels > 0)
        return (int(std::floor(angle / 30.0)) + 1) * 30;
    if (pixels < 0)
        return (int(std::ceil(angle / 30.0)) - 1) * 30;
    return angle;
}

void CTextDrag::Move(double dx, double dy)
{
    CTransform2D t;
    t.Set(1, dx, dy, 0, 0);
    text_.Transform(services_, t);
    if (CTextEtchData* etch = text_.EtchText.get()) {
        etch->CenterX += float(dx);
        etch->CenterY += float(dy);
    }
    moved_ = true;
}

bool CTextDrag::Turn(int pixels, bool snap)
{
    CTextEtchData* etch = text_.EtchText.get();
    // Without etch data there is no angle to remember, so every snapped turn starts from 0 and is
    // 30 degrees either way.
    const int angle = etch ? etch->Angle : 0;
    const int turned = TurnedAngle(angle, pixels, snap);
    if (turned == angle)
        return false;
    TurnAboutCentre(services_, text_, turned - angle, true);
    // The remainder of a negative angle is negative in C++, hence the added 360: -10 becomes 350,
    // and 370 becomes 10.
    if (etch)
        etch->Angle = ((turned % 360) + 360) % 360;
    moved_ = true;
    return true;
}

void ApplyTextEdit(CPart& part, CPartFeature& text, const CTextEtchData& before, const CTextEditAnswer& answer,
                   CLaserReg& settings)
{
    const auto& services = part.Services();
    const CTextEtchData& etch = answer.Etch;
    if (answer.Deleted || (!before.Complex && etch.Text.IsEmpty())) {
        part.DeleteFeature(&text);
        return;
    }
    if (before.Complex) {
        // Counter texts keep their strokes: only the process and the angle change.
        text.Type = uint8_t(answer.Process);
        // Only the difference is turned, since the strokes already stand at the old angle. The
        // text must have its etch data here.
        if (etch.Angle != before.Angle) {
            TurnAboutCentre(services, text, etch.Angle - before.Angle, false);
            text.EtchText->Angle = etch.Angle;
        }
        // Leaving here also keeps a counter text's values out of the settings' defaults.
        return;
    }
    settings.TextAngle = etch.Angle;
    settings.TextProcess = answer.Process;
    settings.TextHeight = etch.Height;
    settings.TextFont = etch.Font;
    text.VectorList.RemoveAll();
    text.MakeTextFeature(services, etch, answer.Process);
    // The extents come last because they follow from the new strokes.
    text.UpdateExtents(services, false, true);
}

} // namespace tarnex::partedit
