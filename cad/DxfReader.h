#pragma once

#include "common/curves/Curve.h"
#include "common/curves/Vector2.h"
#include "platform/FileResult.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CCadFile;
class CTextData;

namespace tarnex::cad {

// One group of a DXF file: its code, and its value as text, or for the codes of numbers as a
// number (NaN when the file's text is not one). The text is a view into the bytes read, valid
// while they are: a drawing's groups are read without a copy of each.
struct DxfGroup {
    int code = 0;
    std::string_view text;
    double number = 0;
    bool numeric = false;
};

// Reads the groups of an ASCII or a binary DXF file. A damaged group stops the reading with a
// description of where.
class CDxfTokenizer {
public:
    explicit CDxfTokenizer(std::string_view bytes);
    bool Binary() const { return binary_; }
    // False at the end of the data or on damage; Error() tells which.
    bool Next(DxfGroup& group);
    const std::string& Error() const { return error_; }
    // Whether numbers are parsed: where nothing reads them (a header, the objects), they are not,
    // and such groups come without a number.
    void SetNumbersWanted(bool wanted) { numbersWanted_ = wanted; }
    // Where the reader stands: the line of an ASCII file, the byte of a binary one.
    std::string Where() const;
    // The same into a file result: its line for an ASCII file, its byte offset for a binary one.
    void StoppedAt(CFileResult& result) const;

private:
    bool NextAscii(DxfGroup& group);
    bool NextBinary(DxfGroup& group);
    bool ReadLine(std::string_view& line);
    // A code line in its usual form, a few digits after spaces; false leaves it to ReadCode.
    bool ReadPlainCode(int& code);
    bool ReadCode(int& code);
    // A number that fills its line but for spaces; false when the line holds anything else, and
    // then the reader has not moved.
    bool ReadPlainNumber(double& number);

    std::string_view data_;
    size_t pos_ = 0;
    size_t line_ = 0;
    bool binary_ = false;
    bool shortCodes_ = false; // binary files before R13 write one-byte codes
    bool numbersWanted_ = true;
    std::string error_;
};

// A curve handed on by the reader, in drawing units with z dropped. So that the curves most
// frequent make no record of their own, a line may come as its two ends and an arc as a record the
// reader keeps (`held`, valid during the call), with `curve` null, for the receiver to copy where
// it keeps them.
struct DxfCurve {
    tarnex::curves::CurvePtr curve;
    std::string layer;
    tarnex::curves::Point2 from, to;
    const tarnex::curves::Curve* held = nullptr;
};

// The unit a drawing declares in its header: whether its lengths are read as inches or as
// millimetres, and the factor that makes them so (1000 for a drawing in metres).
struct DeclaredUnit {
    bool inch = true;
    double scale = 1;
    std::string name; // the unit in words: "inches", "millimetres", "metres", ...
    std::string how;  // the header variable that said so: "$INSUNITS 6", "$MEASUREMENT 1"
};

// The unit of a header: $INSUNITS when it names a length unit, else $MEASUREMENT (0 English,
// 1 metric); none when neither says (-1 stands for an absent variable). Units beyond any sheet
// (astronomical units, light years, parsecs) are taken as no unit.
std::optional<DeclaredUnit> DeclaredDxfUnit(int insUnits, int measurement);

// The DXF reader's options and its receivers; an absent receiver drops what it would get.
struct DxfReadSettings {
    bool convertSplines = true;
    double fitAccuracy = 0.005;
    float gapLimit = 0.005f;
    double chordLimit = double(0.005f);
    bool includePaperSpace = false;
    bool useDeclaredUnit = true;     // false: the numbers are taken as they stand, whatever the header says
    long long maxCurves = 2'000'000; // curves handed on at most, fitted pieces included
    long long maxVisits = 5'000'000; // entities and insert cells walked at most: the work a file may cause
    std::function<void(DxfCurve&&)> onCurve;
    // A single-line text, or one fragment of a multi-line text; `font` is the style's typeface.
    std::function<void(const CTextData&, const std::string& layer, const std::string& font)> onText;
    // The unit the header declares, when it declares one; the curves and texts handed on are
    // already in inches or millimetres by it.
    std::function<void(const DeclaredUnit&)> onUnit;
};

// "File is not a valid DXF file."
inline constexpr int kStatusNotDxf = 130;

// Reads a whole DXF file: kStatusSuccess, or kStatusNotDxf when it is no DXF or is damaged beyond
// its entities, with the reader's words in `detail` and where it stopped. Malformed entities are
// skipped. Entities are handed on as they are read, so on a failure the receivers may have had
// part of the drawing already: the caller drops it.
// A drawing whose entities hold numbers that are none (a coordinate "nan" or beyond a double) is
// still read, and the result's warning says how many were left out and which came first.
CFileResult ReadDxf(std::string_view bytes, const DxfReadSettings& settings);

// The warning for `count` entities left out, the first described by `first` ("LINE at line 120
// (group 10 holds no number)"); empty when none were.
std::string DamagedText(int count, const std::string& first);

// Text of a DXF string narrowed to the 8-bit form: "\U+XXXX" escapes decoded, then Windows-1252,
// "." for a character it lacks. `utf8` tells whether the file's strings are UTF-8.
std::string NarrowDxfText(std::string_view raw, bool utf8);
// TEXT strings: "%%" codes dropped, a single "%" kept, at most 2047 characters.
std::string CleanTextCodes(std::string_view narrowed);
// MTEXT strings: format codes removed, split at paragraph breaks; "%%D" becomes the degree sign.
std::vector<std::string> SplitMText(std::string_view narrowed);

} // namespace tarnex::cad
