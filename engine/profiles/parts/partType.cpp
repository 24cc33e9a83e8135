/*
 * Measures a part's standard shape and gives each default-constructed part a name and a short id
 * from one counter on the current engine, so an engine must be current before such a part is made.
 */
#include "engine/profiles/parts/partType.h"

#include "engine/base/nestEngine.h"
#include "engine/geometry/primitives/geomVector2.h"

#include <charconv>
#include <string_view>

namespace zorafit {

double partGeomLib::Area() const { return kind == partShapeRectangle ? geomBoxArea({x0, y0, x1, y1}) : 0.0; }

double partGeomLib::Perimeter() const { return kind == partShapeRectangle ? geomBoxPerimeter({x0, y0, x1, y1}) : 0.0; }

char* partType::UnknownPartName(std::array<char, 10>& shortIdBuffer, std::array<char, 250>& nameBuffer)
{
    // Written in place: every part record made, temporaries included, takes a number.
    char text[4 + 16] = {'P', 'a', 'r', 't'};
    // The increment comes first: a counter at 6 gives Part7, and overwriting the t with Q lets the
    // same digits serve as Q7.
    const std::to_chars_result n = std::to_chars(text + 4, text + sizeof text, ++nestCurrentEngine().partNameCounter);
    nestSetText(nameBuffer, std::string_view(text, n.ptr));
    text[3] = 'Q';
    nestSetText(shortIdBuffer, std::string_view(text + 3, n.ptr));
    return nameBuffer.data();
}

partType::partType() { UnknownPartName(shortId, name); }

} // namespace zorafit
