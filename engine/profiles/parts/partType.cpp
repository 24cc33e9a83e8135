#include "engine/profiles/parts/partType.h"

#include "engine/base/nestEngine.h"
#include "engine/geometry/primitives/geomVector2.h"

#include <string>

namespace zorafit {

double partGeomLib::Area() const { return kind == partShapeRectangle ? geomBoxArea({x0, y0, x1, y1}) : 0.0; }

double partGeomLib::Perimeter() const
{
    return kind == partShapeRectangle ? geomBoxPerimeter({x0, y0, x1, y1}) : 0.0;
}

char* partType::UnknownPartName(std::array<char, 10>& shortIdBuffer, std::array<char, 250>& nameBuffer)
{
    std::string n = std::to_string(++nestCurrentEngine().partNameCounter);
    nestSetText(nameBuffer, "Part" + n);
    nestSetText(shortIdBuffer, "Q" + n);
    return nameBuffer.data();
}

partType::partType() { UnknownPartName(shortId, name); }

} // namespace zorafit
