#include "engine/profiles/parts/partType.h"

#include "engine/base/nestEngine.h"
#include "engine/geometry/primitives/geomVector2.h"

#include <string>

namespace zorafit {

partGeomLib& partGeomLib::operator=(const partGeomLib& other)
{
    kind = other.kind;
    x0 = other.x0;
    y0 = other.y0;
    x1 = other.x1;
    y1 = other.y1;
    return *this;
}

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

partType::partType(const partType& other) { *this = other; }

partType& partType::operator=(const partType& other)
{
    name = other.name;
    shortId = other.shortId;
    reserved = other.reserved;
    for (int i = 0; i < 4; ++i) measures[i] = other.measures[i];
    furtherValue = other.furtherValue;
    mirrorOption = other.mirrorOption;
    parentName = other.parentName;
    shape = other.shape;
    return *this;
}

} // namespace zorafit
