#pragma once

#include "platform/CString.h"

#include <map>
#include <memory>

class CStrokeFont;
class CTextEntity;

namespace tarnex::cad {

// Draws a drawing's texts as line strokes with our stroke fonts: the text style's typeface when a
// stroke font of that name exists, else the plain font. The strokes give a text its extent and
// become the etch path when a conversion keeps the drawing's lettering.
class CTextStroker {
public:
    // Arcs of the letters are cut into chords no farther than this from the arc (drawing units).
    explicit CTextStroker(double chordError);
    ~CTextStroker();

    // Replaces the text's strokes; a text whose font has none of its letters keeps none.
    void Stroke(CTextEntity& text);

private:
    const CStrokeFont* FontFor(const CString& name);

    double chordError_;
    std::map<std::u16string, std::unique_ptr<CStrokeFont>> fonts_;
};

} // namespace tarnex::cad
