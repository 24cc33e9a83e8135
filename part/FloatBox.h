#pragma once

// Extents of a feature or a selection window: four floats in the order max y, min y, min x, max x.
struct CFloatBox {
    float MaxY = 0;
    float MinY = 0;
    float MinX = 0;
    float MaxX = 0;

    // A box holding only the point.
    void SetPoint(float x, float y)
    {
        MaxY = MinY = y;
        MinX = MaxX = x;
    }
    void Copy(const CFloatBox& other) { *this = other; }
    void Expand(float x, float y);
    // Bounds included.
    bool Contains(float x, float y) const;
    // Touching boxes overlap.
    bool Overlaps(const CFloatBox& other) const;
    void Offset(float dx, float dy);
    // The box of the box's corners rotated about its centre.
    void Rotate(double angle);
    bool operator==(const CFloatBox&) const = default;
};
