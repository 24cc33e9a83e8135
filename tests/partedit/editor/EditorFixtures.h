#pragma once

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/PartServiceBridge.h"
#include "part/MicroWeldData.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"
#include "partedit/editor/HeadFlags.h"

#include <QColor>
#include <QImage>

#include <cmath>
#include <memory>
#include <vector>

// Parts made by the tests and the configuration and settings they are drawn with.
namespace editor_test {

inline std::unique_ptr<CVector> Line(float x, float y)
{
    auto v = std::make_unique<CVector>(x, y);
    v->G = kLineElement;
    return v;
}

inline std::unique_ptr<CVector> Arc(uint8_t kind, float x, float y, float cx, float cy)
{
    auto v = std::make_unique<CVector>(x, y);
    v->G = kind;
    v->CX = cx;
    v->CY = cy;
    return v;
}

template <class T> std::vector<T*> Items(const CTypedPtrList<T>& list)
{
    std::vector<T*> items;
    for (T* item : list)
        items.push_back(item);
    return items;
}

// The configuration (machine type 5, a full-feature control, unless a test says otherwise) and
// the default settings with their colours.
struct EditorSetup {
    CConfigData config;
    CLaserReg settings;
    std::unique_ptr<CConfigPartServices> bridge;

    explicit EditorSetup(int machineType = 5)
    {
        config.SetDefaults();
        config.MachineType = machineType;
        config.Settings = &settings;
        bridge = std::make_unique<CConfigPartServices>(config, settings);
    }
    const tarnex::part::CPartServices& Services() const { return bridge->Services; }
};

// A rectangle, counter-clockwise from its lower left corner, with its extents.
inline std::unique_ptr<CPartFeature> Rect(const tarnex::part::CPartServices& s, float x1, float y1, float x2, float y2,
                                          int outline = 0)
{
    auto f = std::make_unique<CPartFeature>();
    f->MakeRectangle(x1, y1, x2, y2);
    f->Outline = outline;
    f->UpdateExtents(s, false, true);
    return f;
}

// A lead-in from (x, y) to the feature's start.
inline void AddLeadIn(CPartFeature& f, const tarnex::part::CPartServices& s, float x, float y)
{
    f.Lead.LeadInStartX = x;
    f.Lead.LeadInStartY = y;
    f.Lead.LeadIn.AddTail(Line(f.X, f.Y));
    f.UpdateExtents(s, false, true);
}

// The part of the drawing tests: a 4 x 4 square outline with a lead-in from (-0.5, 0) and a
// ramped end; a hole (1,1)-(2,2) pierced at (1.5, 1.5) with an exact stop at (2, 1), an M67 after
// its lead-in and an M67 element at (2, 2); a centre pierce (2.5,2.5)-(3.5,3.5); and a feature
// (1,2.75)-(2,3.5) after which the head is forced up, with a ramped start.
inline std::unique_ptr<CPart> SamplePart(const tarnex::part::CPartServices& s)
{
    auto part = std::make_unique<CPart>(s);
    auto hole = Rect(s, 1, 1, 2, 2);
    AddLeadIn(*hole, s, 1.5f, 1.5f);
    hole->VectorList.GetHead()->Opts |= VectorFlag::ExactStop;
    hole->Opt |= FeatureFlag::M67AfterLeadIn;
    POSITION pos = hole->VectorList.GetHeadPosition();
    hole->VectorList.GetNext(pos);
    hole->VectorList.GetAt(pos)->Opts |= VectorFlag::M67;
    part->Features.AddTail(std::move(hole));

    auto centre = Rect(s, 2.5f, 2.5f, 3.5f, 3.5f);
    centre->Opt |= FeatureFlag::CentrePierce;
    part->Features.AddTail(std::move(centre));

    auto up = Rect(s, 1, 2.75f, 2, 3.5f);
    up->Opt |= tarnex::partedit::kForcedHeadUp | FeatureFlag::RampedStart;
    part->Features.AddTail(std::move(up));

    auto outline = Rect(s, 0, 0, 4, 4, 1);
    AddLeadIn(*outline, s, -0.5f, 0);
    outline->Opt |= FeatureFlag::RampedEnd;
    part->Outline = std::move(outline);
    part->MinX = -0.5f;
    part->MinY = 0;
    part->MaxX = 4;
    part->MaxY = 4;
    part->SizeX = 4.5f;
    part->SizeY = 4;
    return part;
}

// A picture of a part: 80 logical units (pixels) per inch, the model origin 40 pixels in from
// the left and the bottom.
struct Picture {
    static constexpr int kSize = 400;
    static constexpr double kScale = 80;
    static constexpr double kOrigin = 40;
    QImage image{kSize, kSize, QImage::Format_RGB32};

    QPoint Pixel(double x, double y) const
    {
        return QPoint(int(std::lround(kOrigin + kScale * x)), kSize - 1 - int(std::lround(kOrigin + kScale * y)));
    }
    // Any pixel of the colour within `radius` pixels of the model point.
    bool HasNear(double x, double y, uint32_t colour, int radius = 1) const
    {
        const QPoint c = Pixel(x, y);
        const QColor want(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const QPoint p(c.x() + dx, c.y() + dy);
                if (image.rect().contains(p) && image.pixelColor(p) == want)
                    return true;
            }
        return false;
    }
    // The pixels of the colour along the straight line between two model points.
    int CountAlong(double x1, double y1, double x2, double y2, uint32_t colour) const
    {
        const QPoint a = Pixel(x1, y1), b = Pixel(x2, y2);
        const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
        const QColor want(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
        int n = 0;
        for (int i = 0; i <= steps; ++i) {
            const QPoint p(a.x() + (b.x() - a.x()) * i / std::max(1, steps),
                           a.y() + (b.y() - a.y()) * i / std::max(1, steps));
            bool hit = false;
            for (int d = -1; d <= 1 && !hit; ++d)
                hit = (image.rect().contains(p + QPoint(d, 0)) && image.pixelColor(p + QPoint(d, 0)) == want) ||
                      (image.rect().contains(p + QPoint(0, d)) && image.pixelColor(p + QPoint(0, d)) == want);
            n += hit;
        }
        return n;
    }
};

} // namespace editor_test
