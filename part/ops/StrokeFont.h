#pragma once

#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/Object.h"

#include <cstdint>
#include <vector>

// One stroke of a letter: an element kind (0 move, 1 line, 2 and 3 arcs) to its end point.
class CLetterStroke : public CObject {
public:
    int16_t Type = 0;
    int16_t Flags = 0;
    int16_t Feed = 0;
    float X = 0;
    float Y = 0;
    float XC = 0;
    float YC = 0;
};

// One character of a stroke font: where its path starts and its strokes in drawing order.
class CAsciiLetter : public CObject {
public:
    char16_t Char = u'?';
    float StartX = 0;
    float StartY = 0;
    CTypedPtrList<CLetterStroke> Strokes;
};

// A stroke font read from its file in the fonts folder. A font that could not be read has no
// letters and an empty Characters.
class CStrokeFont {
public:
    // Stroke flag bits.
    static constexpr int16_t kExactStop = 0x1;
    static constexpr int16_t kM67 = 0x2;
    static constexpr int16_t kM45 = 0x4;
    static constexpr int16_t kM36 = 0x8;

    CStrokeFont() = default;
    // Loads the font of that name from the fonts folder, the name matched without case.
    explicit CStrokeFont(const CString& name);
    // Reads a font file; false leaves the font empty.
    bool LoadFile(const CString& path);

    const CAsciiLetter* FindLetter(char16_t c) const;
    bool IsCharAvailable(char16_t c) const;
    bool HasAllCharacters(const CString& text) const;

    CString Characters;
    CTypedPtrList<CAsciiLetter> Letters;
    float Width = 0.8f;
    float Height = 1.0f;
};

namespace tarnex::part {
// The folder of the stroke fonts; the program sets it at start-up.
void SetFontsFolder(const CString& folder);
const CString& FontsFolder();
// The names of the stroke fonts in the fonts folder (their ".xml" files less the extension), sorted.
std::vector<CString> StrokeFontNames();
} // namespace tarnex::part
