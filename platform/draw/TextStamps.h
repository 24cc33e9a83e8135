#pragma once

#include "platform/draw/LineRaster.h"

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRgb>
#include <QString>

namespace tarnex::draw {

// Upright texts written straight into a raster target's pixels as the painter draws a laid-out
// text at a device point: the painter places a text's glyphs from its point in 26.6 fixed point,
// so that a text drawn at the same fraction of a pixel lights the same pixels, moved. The glyphs'
// coverage is taken from the painter once for each text and fraction along x, and each text is
// blended over the pixels as the painter blends it. A layout labels thousands of parts with a few
// numbers, and the painter's set-up of each costs several times its pixels.
//
// Before a text is written so, the painter draws it over a pattern at the same fractions in the
// same colour, and what the painter lit there must be what the coverage gives; where it is not,
// as for any painter that blends otherwise, the text is left to the painter.
class CTextStamps {
public:
    // The text in the font, its laid-out box's top-left corner at the device point, blended in
    // the opaque colour (0xAARRGGBB) over the target's pixels within its clip, as a painter with
    // the hints draws it with QPainter::drawStaticText into an RGB32 picture under no transform;
    // false, nothing written, where the painter is to draw it.
    static bool Draw(const CRasterTarget& target, const QFont& font, QPainter::RenderHints hints, const QString& text,
                     QPointF topLeft, QRgb colour);
};

} // namespace tarnex::draw
