#pragma once

#include "engine/base/clonePtr.h"
#include "part/FloatBox.h"
#include "part/RampSEData.h"
#include "platform/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CLeadInOutData;
class CMicroWeldData;
class CXmlDoc;
struct OffsetElement;
class QPoint;
namespace tarnex::draw {
class CDrawSurface;
}
namespace tarnex::part {
struct CPartServices;
}

// Element kinds.
inline constexpr uint8_t kMoveElement = 0;
inline constexpr uint8_t kLineElement = 1;
inline constexpr uint8_t kClockwiseArc = 2;
inline constexpr uint8_t kCounterClockwiseArc = 3;

// Element flags (Opts).
namespace VectorFlag {
inline constexpr uint16_t ExactStop = 0x1;
inline constexpr uint16_t M67 = 0x2;
inline constexpr uint16_t CornerRadius = 0x4;
inline constexpr uint16_t M36 = 0x8;
inline constexpr uint16_t M38 = 0x10;
inline constexpr uint16_t LocalG123 = 0x20;
inline constexpr uint16_t CornerRamp = 0x40;
inline constexpr uint16_t M45 = 0x80;
inline constexpr uint16_t ProcessChange = 0x100;
inline constexpr uint16_t M68 = 0x200;
inline constexpr uint16_t PrecutEdge = 0x400;
inline constexpr uint16_t Interruption = 0x800;
inline constexpr uint16_t OwnLeads = 0x1000;
inline constexpr uint16_t MicroWeld = 0x2000;
inline constexpr uint16_t CornerLoop = 0x4000;
} // namespace VectorFlag

// The feed that stands for the process feed.
inline constexpr int16_t kProcessFeed = -100;

// One element of a path: a line or an arc to its end point. Its start is the end of the element
// before it, so every measure takes the start as an argument.
class CVector : public CObject {
    DECLARE_SERIAL(CVector)
public:
    uint8_t Process = 0;
    uint8_t G = kMoveElement;
    uint16_t Opts = 0;
    int16_t F = kProcessFeed;
    uint16_t TA = 0;
    uint16_t TS = 0;
    clonePtr<CRampSEData> RampIn;
    clonePtr<CRampSEData> RampOut;
    clonePtr<CLeadInOutData> LeadData;
    clonePtr<CMicroWeldData> MicroWeld;
    float X = 0;
    float Y = 0;
    float Dwell = 0;
    float CX = 0;
    float CY = 0;
    float ArcTol = 0;
    float OrgX = 0;
    float OrgY = 0;

    CVector();
    // A line to the point.
    CVector(float x, float y);
    ~CVector() override;
    // Copies own copies of the ramps, leads and micro-weld.
    CVector(const CVector&);
    CVector& operator=(const CVector&);
    CVector(CVector&&) noexcept;
    CVector& operator=(CVector&&) noexcept;

    void Copy(const CVector& source);
    std::unique_ptr<CVector> Clone() const;
    void RemoveRamps();
    bool IsArc() const { return G == kClockwiseArc || G == kCounterClockwiseArc; }

    // Part file form: one "Vector" child of the current element.
    void WriteXml(CXmlDoc& doc) const;
    // False when no further "Vector" child exists.
    bool ReadXml(CXmlDoc& doc, const tarnex::part::CPartServices& services);
    // Archive form of older part files.
    void Serialize(CArchive& ar) override;

    // Geometry. Kind 0 behaves as a line.
    float Radius() const;
    float Sweep(float sx, float sy, float* startAngle = nullptr) const;
    float Length(float sx, float sy, bool fullCircle) const;
    float PointAngle(float x, float y) const;
    void TangentAngle(float sx, float sy, float& startDir, float& endDir) const;
    void MakeTangentSegment(float length, const CVector& source, float sx, float sy);
    uint8_t Rotate(float px, float py, float angle);
    void Midpoint(float sx, float sy, float& outX, float& outY) const;
    float ArcExtents(float sx, float sy, CFloatBox& box) const;
    bool IsContinuationOf(const CVector& other) const;
    bool IsPointAfterStart(float sx, float sy, float px, float py, float minLength) const;
    bool IsPointBeforeEnd(float sx, float sy, float px, float py, float minLength) const;
    // Axis 1: the vertical line x = value, giving a y; axis 0: the horizontal line y = value.
    bool CrossAxis(float sx, float sy, int axis, float value, float& out, float tol) const;
    int GetProcessIndex(const tarnex::part::CPartServices& services) const;
    bool UsesSecondProcessBank(const tarnex::part::CPartServices& services) const;
    void MakeOffsetElement(OffsetElement& out, float sx, float sy, float a1, float a2, float d) const;

    // Cutting technology on one element.
    bool ContinuesInto(const CVector& next, float sx, float sy) const;
    void TakeCornerAttributes(CVector& other);
    void SetCornerFlag(uint16_t bits, const class CPartFeature* feature, int maxAngle);
    void ClearCornerFlag(uint16_t bits, const class CPartFeature* feature, int maxAngle);
    bool ToggleCornerFlag(uint16_t bits, const class CPartFeature* feature, int maxAngle);
    void Transform(const class CTransform2D& t);
    // Draws from the surface's current position; an interruption is a move unless moves are drawn
    // as lines, an arc whose start equals its end draws nothing.
    void Draw(tarnex::draw::CDrawSurface& dc, const class CTransform2D& t, bool movesAsLines) const;
    // Appends the device points up to the end (an arc from the buffer's last point); returns the count.
    size_t AppendPoints(std::vector<QPoint>& buffer, const class CTransform2D& t) const;
    void MirrorX();
    void SetRamps(const CRampSEData& in, const CRampSEData& out);
    // The highest feed for the arc within its tolerance; never below the minimum arc feed.
    int ArcFeedLimit(const tarnex::part::CPartServices& services, float minTolerance, float partTolerance) const;
    int ArcFeedFromTable(const tarnex::part::CPartServices& services, double tolerance, double radius) const;
    // The feed the configuration's arc model allows at this radius; 0 when none.
    int ArcFeedFromRadius(const tarnex::part::CPartServices& services, double tolerance) const;
};
