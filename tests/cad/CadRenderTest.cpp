#include "cad/CadEntityIndex.h"
#include "cad/CadPrintLayout.h"
#include "cad/CadRender.h"
#include "common/curves/Bulge.h"
#include "common/curves/Curve.h"
#include "config/LaserReg.h"
#include "platform/Transform2D.h"
#include "platform/draw/DrawRecord.h"
#include "platform/draw/DrawSurface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>

using namespace tarnex::cad;

namespace {

constexpr int kSize = 200;
constexpr uint32_t kBack = tarnex::draw::Rgb(210, 210, 210);
constexpr uint32_t kSelected = tarnex::draw::Rgb(0, 0, 255);
constexpr uint32_t kUnselected = tarnex::draw::Rgb(0, 160, 0);
constexpr QRgb kRed = 0xFFFF0000u;

QRgb Pixel(uint32_t colour) { return qRgb(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)); }

// A drawing in units that map to `pixelsPerUnit` pixels: a selected line and circle and a
// quarter arc on layer CUT, an unselected line, and a line on the switched-off layer OFF.
struct CSample {
    CCadFile drawing;
    CSample()
    {
        CLayerItem* cut = drawing.FindOrAddLayer(CString(u"CUT"));
        CLayerItem* off = drawing.FindOrAddLayer(CString(u"OFF"));
        off->Flag = 0;
        drawing.AddEntity(cut)->SetLine(10, 20, 90, 20);              // y = 20, x 10..90
        drawing.AddEntity(cut)->SetCircle(30, 140, 140);              // centre (140, 140), r 30
        drawing.AddEntity(cut)->SetArc(60, 100, 30, 100, 30, 130, 0); // quarter, centre (30, 100)
        CEntityData* unselected = drawing.AddEntity(cut);
        unselected->SetLine(10, 60, 90, 60);
        unselected->Selected = 0;
        drawing.AddEntity(off)->SetLine(110, 60, 190, 60);
        drawing.ComputeExtents();
    }
};

CCadPens Pens()
{
    CCadPens p;
    p.Selected = kSelected;
    p.Unselected = kUnselected;
    return p;
}

enum class Path { painter, raster };

// Draws the drawing into a picture of kSize pixels square, one drawing unit a pixel at
// `pixelsPerLogical` = 1 (logical units of a hundredth of a unit otherwise), y up.
QImage Draw(Path path, const CCadFile& drawing, const CCadPens& pens, CCadDrawOptions options,
            double logicalPerUnit = 1, tarnex::draw::CDrawRecord* record = nullptr)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(Pixel(kBack));
    CTransform2D t;
    t.Set(logicalPerUnit, 0, 0, 0, 0);
    const double ppu = 1 / logicalPerUnit;
    if (path == Path::raster) {
        EXPECT_TRUE(RasteriseCadDrawing(image, t, QTransform(ppu, 0, 0, -ppu, 0, kSize - 1), drawing, pens, options));
        return image;
    }
    QPainter painter(&image);
    tarnex::draw::CDrawSurface dc(painter);
    dc.SetMapping(ppu, 0, kSize - 1, true);
    dc.SetTransform(t);
    dc.SetRecorder(record);
    DrawCadDrawing(dc, drawing, pens, options);
    return image;
}

// Pixel (x, y) of the drawing's unit grid: y counts up from the picture's bottom row.
QRgb At(const QImage& image, int x, int y) { return image.pixel(x, kSize - 1 - y); }

int Count(const QImage& image, QRgb colour, QRect area = QRect(0, 0, kSize, kSize))
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

std::string Name(Path p) { return p == Path::painter ? "painter" : "picture"; }

TEST(CadRender, EachPenDrawsItsEntitiesAndASwitchedOffLayerNothing)
{
    CSample s;
    for (Path path : {Path::painter, Path::raster}) {
        const QImage image = Draw(path, s.drawing, Pens(), {});
        EXPECT_EQ(At(image, 50, 20), Pixel(kSelected)) << Name(path);
        EXPECT_EQ(At(image, 50, 60), Pixel(kUnselected)) << Name(path);
        EXPECT_EQ(At(image, 150, 60), Pixel(kBack)) << Name(path) << ": the layer is off";
        EXPECT_EQ(Count(image, kRed), 0) << Name(path) << ": endpoints are off";
        // On paper the unselected entities are left out and the rest is black.
        CCadPens paper = CCadPens::Paper();
        const QImage printed = Draw(path, s.drawing, paper, {});
        EXPECT_EQ(At(printed, 50, 20), qRgb(0, 0, 0)) << Name(path);
        EXPECT_EQ(At(printed, 50, 60), Pixel(kBack)) << Name(path);
    }
}

TEST(CadRender, ArcsLieOnTheirCircleAtEveryScale)
{
    // The circle's pixels lie within a pixel and a half of the radius (half a pixel of chord, half
    // of rounding, half of the painter's pixel rule), and they close around it.
    CSample s;
    for (Path path : {Path::painter, Path::raster})
        for (double logicalPerUnit : {1.0, 100.0}) {
            const QImage image = Draw(path, s.drawing, Pens(), {}, logicalPerUnit);
            int onCircle = 0, off = 0;
            for (int y = 100; y < kSize; ++y)
                for (int x = 100; x < kSize; ++x) {
                    if (At(image, x, y) != Pixel(kSelected))
                        continue;
                    const double d = std::hypot(x - 140.0, y - 140.0);
                    ++(std::fabs(d - 30) <= 1.5 ? onCircle : off);
                }
            EXPECT_GT(onCircle, int(2 * std::numbers::pi * 30 * 0.8)) << Name(path) << " at " << logicalPerUnit;
            EXPECT_EQ(off, 0) << Name(path) << " at " << logicalPerUnit;
            // The quarter arc runs counter-clockwise from (60, 100) to (30, 130), not the other way.
            EXPECT_EQ(At(image, 51, 121), Pixel(kSelected)) << Name(path);
            EXPECT_EQ(At(image, 9, 121), Pixel(kBack)) << Name(path);
        }
}

TEST(CadRender, AnArcUnderThreeSquarePixelsIsDrawnAsItsBox)
{
    // A circle two pixels across lights the outline of its box, its middle left; one four pixels
    // across is round, its box's corners left.
    CCadFile drawing;
    CLayerItem* cut = drawing.FindOrAddLayer(CString(u"CUT"));
    drawing.AddEntity(cut)->SetCircle(1, 50, 50);
    drawing.AddEntity(cut)->SetCircle(2, 150, 50);
    drawing.ComputeExtents();
    const QRgb pen = Pixel(kSelected);
    for (Path path : {Path::painter, Path::raster})
        for (double logicalPerUnit : {1.0, 100.0}) {
            const QImage image = Draw(path, drawing, Pens(), {}, logicalPerUnit);
            const std::string at = Name(path) + " at " + std::to_string(logicalPerUnit);
            for (int y = 48; y <= 52; ++y)
                for (int x = 48; x <= 52; ++x) {
                    const bool outline = std::max(std::abs(x - 50), std::abs(y - 50)) == 1;
                    EXPECT_EQ(At(image, x, y) == pen, outline) << at << ", (" << x << ", " << y << ")";
                }
            EXPECT_EQ(At(image, 152, 50), pen) << at;
            EXPECT_EQ(At(image, 152, 52), Pixel(kBack)) << at;
            EXPECT_EQ(At(image, 148, 48), Pixel(kBack)) << at;
        }
}

TEST(CadRender, EndSquaresAreFivePixelsWideWhateverTheLogicalUnit)
{
    CSample s;
    CCadDrawOptions options;
    options.ShowEndpoints = true;
    for (Path path : {Path::painter, Path::raster})
        for (double logicalPerUnit : {1.0, 100.0}) {
            const QImage image = Draw(path, s.drawing, Pens(), options, logicalPerUnit);
            // The square around the selected line's start (10, 20): 5 x 5 red, nothing beyond; a
            // painter's square of logical units finer than pixels may gain or lose a row.
            const QRect square(10 - 2, kSize - 1 - 20 - 2, 5, 5);
            const int red = Count(image, kRed, square.adjusted(-1, -1, 1, 1));
            if (path == Path::raster || logicalPerUnit == 1) {
                EXPECT_EQ(red, 25) << Name(path) << " at " << logicalPerUnit;
            } else {
                EXPECT_GE(red, 20) << Name(path) << " at " << logicalPerUnit;
                EXPECT_LE(red, 30) << Name(path) << " at " << logicalPerUnit;
            }
            EXPECT_EQ(Count(image, kRed, square.adjusted(-2, -2, 2, 2)), red) << Name(path) << " at " << logicalPerUnit;
            // Seven squares apart: four ends of the lines, two of the arc, the circle's one point
            // twice; the switched-off line has none.
            EXPECT_EQ(At(image, 190, 60), Pixel(kBack)) << Name(path);
            EXPECT_GE(Count(image, kRed), 7 * red) << Name(path);
            EXPECT_LE(Count(image, kRed), 7 * 30) << Name(path);
        }
}

TEST(CadRender, ThePictureMatchesThePainterWithinAPixel)
{
    CSample s;
    CCadDrawOptions options;
    const QImage painted = Draw(Path::painter, s.drawing, Pens(), options);
    const QImage picture = Draw(Path::raster, s.drawing, Pens(), options);
    // Every drawn pixel of one has a pixel of the same colour within one pixel in the other.
    const auto near = [](const QImage& a, const QImage& b, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < kSize && ny < kSize && b.pixel(nx, ny) == a.pixel(x, y))
                    return true;
            }
        return false;
    };
    int drawn = 0, unmatched = 0;
    for (const auto& [a, b] : {std::pair{&painted, &picture}, std::pair{&picture, &painted}})
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (a->pixel(x, y) != Pixel(kBack)) {
                    ++drawn;
                    unmatched += !near(*a, *b, x, y);
                }
    EXPECT_GT(drawn, 600);
    EXPECT_EQ(unmatched, 0);
}

TEST(CadRender, WhatLiesOutsideTheVisibleAreaIsNotDrawn)
{
    CSample s;
    CCadDrawOptions options;
    options.Visible = QRect(QPoint(0, 0), QPoint(100, 100)); // the lines' and the arc's corner
    tarnex::draw::CDrawRecord record;
    const QImage image = Draw(Path::painter, s.drawing, Pens(), options, 1, &record);
    EXPECT_EQ(Count(image, qRgb(0, 0, 255), QRect(100, 0, 100, 100)), 0) << "the circle is culled";
    size_t lines = 0, polylines = 0;
    for (const auto& item : record.Items) {
        lines += item.Kind == tarnex::draw::DrawKind::Line;
        polylines += item.Kind == tarnex::draw::DrawKind::Polyline;
    }
    EXPECT_EQ(lines, 2u) << "the two lines on the layer that is on";
    EXPECT_EQ(polylines, 1u) << "the arc";
}

// What the surface was asked to draw, in order, as text to compare.
std::vector<std::string> Calls(const tarnex::draw::CDrawRecord& record)
{
    std::vector<std::string> calls;
    for (const auto& item : record.Items) {
        std::string call = std::to_string(int(item.Kind)) + " " + std::to_string(item.Pen.Colour);
        for (const QPoint& p : item.Points)
            call += " " + std::to_string(p.x()) + "," + std::to_string(p.y());
        calls.push_back(call);
    }
    return calls;
}

TEST(CadRender, ThroughTheIndexTheSameEntitiesAreDrawnAfterEveryEdit)
{
    // Lines, arcs and circles scattered over the picture on two layers, some unselected, one
    // entity without a curve.
    CCadFile drawing;
    CLayerItem* a = drawing.FindOrAddLayer(CString(u"A"));
    CLayerItem* b = drawing.FindOrAddLayer(CString(u"B"));
    std::mt19937 rng(5);
    const auto at = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    std::array<double, 4> first{};
    for (int i = 0; i < 300; ++i) {
        CEntityData* e = drawing.AddEntity(i % 3 ? a : b);
        const double x = at(-20, 220), y = at(-20, 220);
        if (i == 0) {
            first = {x, y, x + 20, y - 25};
            e->SetLine(first[0], first[1], first[2], first[3]);
        } else if (i % 3 == 0) {
            e->SetLine(x, y, x + at(-30, 30), y + at(-30, 30));
        } else if (i % 3 == 1) {
            e->SetCircle(at(1, 15), x, y);
        } else {
            e->SetArc(x + 10, y, x, y, x, y + 10, i % 2);
        }
        e->Selected = i % 5 != 0;
    }
    drawing.AddEntity(a);
    CCadEntityIndex index;
    CEntityData* moved = *drawing.Entities.begin();
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"as read", [] {}},
        {"an entity moved across the picture", [&] { moved->SetLine(150, 150, 190, 30); }},
        {"an entity added", [&] { drawing.AddEntity(b)->SetLine(40, 170, 60, 10); }},
        {"a circle added", [&] { drawing.AddEntity(a)->SetCircle(8, 100, 100); }},
        {"the last removed", [&] { drawing.Entities.RemoveTail(); }},
        {"the move undone", [&] { moved->SetLine(first[0], first[1], first[2], first[3]); }},
        {"a layer off", [&] { b->Flag = 0; }},
        {"an entity deselected", [&] { drawing.Entities.GetTail()->Selected = 0; }},
    };
    // Visible areas in logical units (a unit a pixel): a corner, a strip of a pan, a column, the
    // middle, nothing of the drawing, everything.
    const std::vector<QRect> areas = {QRect(0, 0, 60, 60),   QRect(0, 150, 200, 24),  QRect(180, 0, 12, 200),
                                      QRect(70, 70, 50, 40), QRect(400, 400, 50, 50), QRect(-50, -50, 300, 300)};
    for (const auto& [what, edit] : edits) {
        edit();
        index.Follow(drawing);
        for (const QRect& area : areas) {
            CCadDrawOptions options;
            options.ShowEndpoints = true;
            options.Visible = area;
            tarnex::draw::CDrawRecord walked, indexed;
            const QImage whole = Draw(Path::painter, drawing, Pens(), options, 1, &walked);
            options.Index = &index;
            const QImage found = Draw(Path::painter, drawing, Pens(), options, 1, &indexed);
            EXPECT_EQ(Calls(indexed), Calls(walked)) << what << ", area at " << area.x() << "," << area.y();
            EXPECT_EQ(found, whole) << what << ", area at " << area.x() << "," << area.y();
            if (area.x() < 200) {
                EXPECT_GT(walked.Items.size(), 2u) << what << ": the area shows entities";
            }
        }
    }
}

TEST(CadRender, AnEntityHasTheSamePointsWhateverIsDrawnWithItAndWhateverIsVisible)
{
    // Lines, circles, whole turns both ways round (at the same chord counts), arcs both ways, on both sides of
    // the origin and placed with a shift: the drawing drawn whole with a visible area that holds
    // it gives, call for call, what each entity gives drawn alone without one.
    std::mt19937 rng(11);
    const auto at = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    std::vector<std::function<void(CEntityData&)>> entities;
    for (int i = 0; i < 160; ++i) {
        const double x = at(-60, 60), y = at(-60, 60), r = at(2, 20);
        if (i % 4 == 0) {
            const double ex = x + at(-25, 25), ey = y + at(-25, 25);
            entities.push_back([=](CEntityData& e) { e.SetLine(x, y, ex, ey); });
        } else if (i % 4 == 1) {
            entities.push_back([=](CEntityData& e) { e.SetCircle(r, x, y); });
        } else if (i % 4 == 2) {
            // An arc whose ends lie closer than the chord's tolerance is drawn as the whole turn.
            const double a = at(0, 6), b = i % 8 == 2 ? a + 1e-7 : a - 1e-7;
            const int clockwise = i % 8 == 2;
            entities.push_back([=](CEntityData& e) {
                e.SetArc(x + r * std::cos(a), y + r * std::sin(a), x, y, x + r * std::cos(b), y + r * std::sin(b),
                         clockwise);
            });
        } else {
            const double a = at(0, 6), b = at(0, 6);
            const int clockwise = i % 8 == 3;
            entities.push_back([=](CEntityData& e) {
                e.SetArc(x + r * std::cos(a), y + r * std::sin(a), x, y, x + r * std::cos(b), y + r * std::sin(b),
                         clockwise);
            });
        }
    }
    const auto calls = [](CCadFile& drawing, QRect visible) {
        drawing.ComputeExtents();
        QImage image(kSize, kSize, QImage::Format_RGB32);
        QPainter painter(&image);
        tarnex::draw::CDrawRecord record;
        {
            tarnex::draw::CDrawSurface dc(painter);
            dc.SetMapping(0.8, 0, kSize - 1, true);
            CTransform2D t;
            t.Set(1.7, 71.3, 64.9, 0, 0);
            dc.SetTransform(t);
            dc.SetRecorder(&record);
            CCadDrawOptions options;
            options.Visible = visible;
            DrawCadDrawing(dc, drawing, Pens(), options);
        }
        return Calls(record);
    };
    CCadFile whole;
    CLayerItem* layer = whole.FindOrAddLayer(CString(u"A"));
    std::vector<std::string> alone;
    for (const auto& set : entities) {
        set(*whole.AddEntity(layer));
        CCadFile one;
        set(*one.AddEntity(one.FindOrAddLayer(CString(u"A"))));
        const std::vector<std::string> drawn = calls(one, QRect());
        ASSERT_FALSE(drawn.empty());
        alone.insert(alone.end(), drawn.begin(), drawn.end());
    }
    EXPECT_EQ(calls(whole, QRect(-200, -200, 800, 800)), alone);
}

// An arc's chord points as the library's angles give them: the sweep between the arctangents of
// its ends, the count of chords of 2 acos(1 - tolerance / r) in it, each point turned from the
// last by the sweep's share, mapped and rounded, repeats left out.
std::vector<QPoint> LibraryChords(const CTransform2D& t, double tolerance, double chord,
                                  const tarnex::curves::BulgeArc& arc)
{
    tarnex::curves::Point2 c;
    tarnex::curves::BulgeArcCenter(arc, &c);
    const bool counterClockwise = tarnex::curves::BulgeArcDirection(arc) == 1;
    const auto map = [&t](double x, double y) {
        int32_t lx = 0, ly = 0;
        t.ApplyRounded(x, y, lx, ly);
        return QPoint(lx, ly);
    };
    double sweep = 2 * std::numbers::pi;
    if (std::fabs(arc.x0 - arc.x1) >= chord || std::fabs(arc.y0 - arc.y1) >= chord) {
        const double a0 = std::atan2(arc.y0 - c.y, arc.x0 - c.x), a1 = std::atan2(arc.y1 - c.y, arc.x1 - c.x);
        sweep = counterClockwise ? a1 - a0 : a0 - a1;
        while (sweep <= 0)
            sweep += 2 * std::numbers::pi;
    }
    double dx = arc.x0 - c.x, dy = arc.y0 - c.y;
    const double r = std::hypot(dx, dy);
    int segments = 1;
    if (r > tolerance)
        segments = std::clamp(int(std::ceil(sweep / (2 * std::acos(1 - tolerance / r)))), 1, 20000);
    const double angle = (counterClockwise ? sweep : -sweep) / segments;
    const double cs = std::cos(angle), sn = std::sin(angle);
    std::vector<QPoint> points{map(arc.x0, arc.y0)};
    for (int i = 1; i < segments; ++i) {
        const double nx = dx * cs - dy * sn;
        dy = dx * sn + dy * cs;
        dx = nx;
        const QPoint p = map(c.x + dx, c.y + dy);
        if (p != points.back())
            points.push_back(p);
    }
    const QPoint end = sweep == 2 * std::numbers::pi ? points.front() : map(arc.x1, arc.y1);
    if (end != points.back() || points.size() == 1)
        points.push_back(end);
    return points;
}

TEST(CadRender, AnArcHasThePointsOfTheLibrarysAnglesOfItsEnds)
{
    // Random arcs both ways round at scales from a hundredth of a pixel a unit to a thousand
    // pixels, among them sweeps within a hair of nothing and of a whole turn, sweeps within a
    // hair of a whole count of chords, and arcs moved so that a chord point lies on the edge
    // between two rounded values: every one drawn in view has the library's points, call for
    // call.
    std::mt19937 rng(23);
    const auto at = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    constexpr double kPixelsPerLogical = 0.8;
    int drawn = 0;
    for (const double scale : {0.013, 0.7, 1.0, 3.9, 41.0, 1250.0}) {
        CTransform2D t;
        t.Set(scale, at(-50, 50), at(-50, 50), 0, 0);
        QImage image(8, 8, QImage::Format_RGB32);
        QPainter painter(&image);
        tarnex::draw::CDrawSurface dc(painter);
        dc.SetMapping(kPixelsPerLogical, 0, 7, true);
        dc.SetTransform(t);
        // The pixels a unit as the drawing finds them, to the last place: a count a hair off a
        // whole number turns on it.
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        t.Apply(0, 0, x0, y0);
        t.Apply(1, 0, x1, y1);
        const QTransform mapping = SurfaceMapping(dc);
        const QPointF unit = mapping.map(QPointF(1000, 0)) - mapping.map(QPointF(0, 0));
        const double pixelsPerModel = std::hypot(x1 - x0, y1 - y0) * std::hypot(unit.x(), unit.y()) / 1000;
        CCadFile drawing;
        CLayerItem* layer = drawing.FindOrAddLayer(CString(u"A"));
        const double chord = drawing.Inch ? 0.0001 : 0.00254;
        const double tolerance = std::max(chord, 0.5 / pixelsPerModel);
        for (int i = 0; i < 8000; ++i) {
            // Radii from 2 pixels to a hundred thousand, centres within a million logical units.
            const double r = std::exp(at(std::log(2.0), std::log(1e5))) / pixelsPerModel;
            double cx = at(-1e6, 1e6) / scale, cy = at(-1e6, 1e6) / scale;
            const double a = at(-4, 4);
            double sweep = at(0, 2 * std::numbers::pi);
            switch (i % 5) {
            case 1: // at the edge of nothing or of a whole turn
                sweep = i % 2 ? std::exp(at(std::log(1e-9), std::log(1e-4))) : 2 * std::numbers::pi - at(1e-9, 1e-4);
                break;
            case 2: { // at the edge of a whole count of chords
                const double step = 2 * std::acos(1 - tolerance / r);
                sweep = std::min(6.28, std::ceil(sweep / step) * step * (1 + at(-1e-11, 1e-11)));
                break;
            }
            default:
                break;
            }
            const int clockwise = i % 2;
            const double b = clockwise ? a - sweep : a + sweep;
            if (i % 5 == 3) {
                // The first chord point moved onto the edge between two rounded values along x,
                // near the origin, where a unit in the last place is least.
                cx = at(-100, 100) / scale - t.OffsetX();
                cy = at(-100, 100) / scale - t.OffsetY();
                tarnex::curves::BulgeArc probe;
                CEntityData scratch;
                scratch.SetArc(cx + r * std::cos(a), cy + r * std::sin(a), cx, cy, cx + r * std::cos(b),
                               cy + r * std::sin(b), clockwise);
                probe = *static_cast<const tarnex::curves::BulgeArc*>(scratch.Geometry.get()->data);
                tarnex::curves::Point2 c;
                tarnex::curves::BulgeArcCenter(probe, &c);
                const double step =
                    (clockwise ? -sweep : sweep) / std::max(1.0, std::ceil(sweep / (2 * std::acos(1 - tolerance / r))));
                const double x =
                    scale * (c.x + (probe.x0 - c.x) * std::cos(step) - (probe.y0 - c.y) * std::sin(step) + t.OffsetX());
                cx += (std::floor(x) + 0.5 - x) / scale;
            }
            CEntityData* e = drawing.AddEntity(layer);
            e->SetArc(cx + r * std::cos(a), cy + r * std::sin(a), cx, cy, cx + r * std::cos(b), cy + r * std::sin(b),
                      clockwise);
        }
        drawing.ComputeExtents();
        std::vector<std::vector<QPoint>> expected;
        for (const CEntityData* e : drawing.Entities) {
            // Ends that meet make a whole circle, which is not looked at here; an arc under the
            // box's pixels both ways is drawn as its box.
            const tarnex::curves::Curve* c = e->Geometry.get();
            if (!c)
                continue;
            const auto* data =
                c->kind == tarnex::curves::CURVE_ARC ? static_cast<const tarnex::curves::BulgeArc*>(c->data) : nullptr;
            if (!data || data->degenerate || c->start.t != 0 || c->end.t != 1 ||
                ((c->box.xmax - c->box.xmin) * pixelsPerModel < tarnex::draw::kBoxPixels &&
                 (c->box.ymax - c->box.ymin) * pixelsPerModel < tarnex::draw::kBoxPixels))
                expected.push_back({});
            else
                expected.push_back(LibraryChords(t, tolerance, chord, *data));
        }
        tarnex::draw::CDrawRecord record;
        dc.SetRecorder(&record);
        CCadDrawOptions options;
        options.Visible = QRect(-100000000, -100000000, 200000000, 200000000);
        DrawCadDrawing(dc, drawing, Pens(), options);
        dc.SetRecorder(nullptr);
        ASSERT_EQ(record.Items.size(), expected.size()) << "at " << scale;
        for (size_t i = 0; i < expected.size(); ++i) {
            if (expected[i].empty())
                continue;
            ++drawn;
            ASSERT_EQ(record.Items[i].Points, expected[i]) << "arc " << i << " at " << scale;
        }
    }
    EXPECT_GT(drawn, 35000);
}

TEST(CadRender, APictureOfAnotherFormatIsLeftAlone)
{
    CSample s;
    QImage image(20, 20, QImage::Format_Indexed8);
    image.fill(0);
    CTransform2D t;
    EXPECT_FALSE(RasteriseCadDrawing(image, t, QTransform(), s.drawing, Pens(), {}));
    QImage none;
    EXPECT_FALSE(RasteriseCadDrawing(none, t, QTransform(), s.drawing, Pens(), {}));
}

TEST(CadPrintLayout, TheDrawingFillsThePageBetweenPathAndFooterInTheUnitShown)
{
    struct Case {
        double width, height;
        bool inch;
        double scale;
        const char* size;
    } cases[] = {
        // A page of 800 x 1000 units, text 16 high: 770 across and 890 down to use.
        {100, 50, true, 7.7, "X Dim:3.937 in.  Y Dim:1.969 in."},   // wide: the width decides
        {50, 100, false, 8.9, "X Dim:50.00 mm.  Y Dim:100.00 mm."}, // tall: the height decides
        {100, 0, true, 7.7, "X Dim:3.937 in.  Y Dim:0.000 in."},    // a line along x
        {0, 100, false, 8.9, "X Dim:0.00 mm.  Y Dim:100.00 mm."},   // a line along y
    };
    for (const Case& c : cases) {
        const CCadPrintLayout l =
            CCadPrintLayout::Make(800, 1000, 16, 5, 10, c.width, c.height, c.width / 25.4, c.height / 25.4, c.inch);
        EXPECT_NEAR(l.Scale, c.scale, 1e-9) << c.size;
        EXPECT_EQ(l.SizeText.ToUtf8(), c.size);
        // The drawing's left edge 15 units in, its top below the path's three text lines.
        EXPECT_NEAR(l.OffsetX + l.Scale * 5, 15, 1e-9) << c.size;
        EXPECT_NEAR(l.OffsetY + l.Scale * (10 + c.height), -3.0 * 16 - 15, 1e-9) << c.size;
        EXPECT_EQ(l.FooterY, -1000 + 16 + 15);
    }
}

} // namespace
