#pragma once

#include "common/curves/Bulge.h"
#include "common/curves/Curve.h"
#include "common/curves/LineSeg.h"

#include <memory>

// The curve of one drawing entity, used as the owning pointer it replaces. A line or an arc (nearly
// every curve of a drawing) is held in the entity itself, record and data, so that a drawing of many
// curves keeps no small blocks of its own to free one by one; other kinds stay in their own record.
// The held curve is read, not rebuilt: the kernel is never asked to release the data in place.
class CEntityCurve {
public:
    CEntityCurve() = default;
    CEntityCurve(const CEntityCurve&) = delete;
    CEntityCurve& operator=(const CEntityCurve&) = delete;
    ~CEntityCurve() { reset(); }

    // Takes the curve over: a line or an arc is copied in and its record given back at once.
    CEntityCurve& operator=(tarnex::curves::CurvePtr curve);
    // The line from p0 to p1, as the kernel makes it, built in place. Without its box (`box`
    // false) for a curve only looked at before it is kept, or not; UpdateBox() then gives it one.
    tarnex::curves::Curve* SetLine(const tarnex::curves::Point2& p0, const tarnex::curves::Point2& p1, bool box = true);
    // The arc over the whole of `arc` (not a full circle), as the kernel makes it, built in place.
    tarnex::curves::Curve* SetArc(const tarnex::curves::BulgeArc& arc, bool box = true);
    void UpdateBox();
    // The full circle, as the kernel makes it, built in place.
    tarnex::curves::Curve* SetCircle(const tarnex::curves::Point2& centre, double radius);
    // A copy of a line or an arc record held elsewhere; any other kind leaves no curve.
    void CopyFrom(const tarnex::curves::Curve& curve);

    tarnex::curves::Curve* get() const { return curve_; }
    tarnex::curves::Curve* operator->() const { return curve_; }
    tarnex::curves::Curve& operator*() const { return *curve_; }
    explicit operator bool() const { return curve_ != nullptr; }
    void reset();

private:
    // The record and the data held here; both are taken by value, so either may be this one's own.
    template <class D> void Hold(tarnex::curves::Curve record, D& slot, D data)
    {
        reset();
        std::construct_at(&slot, data);
        record_ = record;
        record_.data = &slot;
        curve_ = &record_;
    }
    // A record of the kind over the range, without data or box yet.
    static tarnex::curves::Curve Whole(int kind, tarnex::curves::CurveParam start, tarnex::curves::CurveParam end);

    union Data {
        Data() : line() {}
        tarnex::curves::LineSeg line;
        tarnex::curves::BulgeArc arc;
    };

    tarnex::curves::Curve* curve_ = nullptr; // &record_, or a record of its own
    tarnex::curves::Curve record_;
    Data data_;
};
