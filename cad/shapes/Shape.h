#pragma once

#include "common/curves/Vector2.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CCadFile;

// A standard flat part defined by a few dimensions: its name, the labels and values of its
// parameters (index 7 an integer, the others floats; an empty label is an unused parameter) and
// the drawing it makes from them. Lengths are in the display unit.
class CShape : public CObject {
public:
    static constexpr int kParameters = 12;
    std::array<CString, kParameters> Labels;
    CString Name;
    std::array<float, kParameters> Values{};
    int32_t Count = 0; // parameter 7

    // Adds the shape's entities to the drawing, on its first layer.
    virtual void Generate(CCadFile& drawing) const = 0;
    virtual int GetPictureId() const = 0;

    // Replaces the drawing's entities with the shape's and computes the extents.
    void BuildDrawing(CCadFile& drawing) const;
    // The clockwise outline of a rectangle with rounded corners, starting on the left side.
    static void AddRoundedRectangle(CCadFile& drawing, double x0, double y0, double x1, double y1, double r);

    // Parameter `index` as a number (7 the count).
    double Value(int index) const { return index == 7 ? double(Count) : double(Values[size_t(index)]); }
    void SetValue(int index, double v);

protected:
    void Param(int index, const char16_t* label, double value);
};

// The 24 shapes in the order of the shape list.
std::vector<std::unique_ptr<CShape>> MakeShapes();

// The pulley cover's tangent construction.
namespace CShapePulleyCover {
bool IntersectCircles(double x1, double y1, double r1, double x2, double y2, double r2, tarnex::curves::Point2& p,
                      tarnex::curves::Point2& q);
bool IntersectLineCircle(double ax, double ay, double bx, double by, double cx, double cy, double r,
                         tarnex::curves::Point2& p, tarnex::curves::Point2& q);
} // namespace CShapePulleyCover
