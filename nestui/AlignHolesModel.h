#pragma once

class CNest;
class CNestLayout;
class CPart;
class CPartFeature;
class CPartInstance;
class CTransform2D;

namespace tarnex::nestui {

// A probe hole: its centre and diameter, in inches.
struct CProbeHole {
    double X = 0, Y = 0, D = 0;
};

// "Probe hole 1 (2) is not located over a preprocessed hole ..." and "Neither probe hole ...".
inline constexpr int kAskHole1NotOverHole = 441;
inline constexpr int kAskHole2NotOverHole = 442;
inline constexpr int kAskNeitherOverHole = 443;

// Half the length of a probe hole's crosshair lines: 0.25 in for a hole below 0.25 in, the
// diameter below 2 in, then half the diameter plus 1 in.
double CrosshairHalfLength(double diameter);

// Which probe hole (1 or 2, 0 for none) a placed circle matches: its centre within 0.001 in of
// the hole's and its diameter within half the hole's of it. Only a circle whose own X extent lies
// inside the nozzle's X range can match.
int MatchProbeHole(double centreX, double centreY, double radius, double ownMinX, double ownMaxX,
                   const CProbeHole (&holes)[2], double nozzleLow, double nozzleHigh);

// A picked circle replaces the nearer probe hole (hole 2 when both are as near): its index, 0 or 1.
int PickHole(CProbeHole (&holes)[2], double x, double y, double radius);

// The question OK asks: 0 for none, else 441, 442 or 443.
int AlignOkQuestion(bool match1, bool match2, bool layoutUsesPreprocessed);

// The probe holes of one layout against its parts' preprocessed holes.
class CAlignHolesModel {
public:
    CAlignHolesModel(const CNest& nest, const CNestLayout& layout, double nozzleLow, double nozzleHigh);

    // Whether any part of the layout has preprocessed features.
    bool LayoutUsesPreprocessedParts() const;
    // Whether each hole lies over a preprocessed hole, for these values.
    void Matches(const CProbeHole (&holes)[2], bool& match1, bool& match2) const;
    // The smallest preprocessed feature under (x, y): true when it is a circle, with its placed
    // centre and radius.
    bool FindPreprocessedCircleAt(double x, double y, double& cx, double& cy, double& radius) const;
    // The question OK asks for these values: 0, 441, 442 or 443.
    int OkQuestion(const CProbeHole (&holes)[2]) const;

    const CNest& Nest() const { return nest_; }
    const CNestLayout& Layout() const { return layout_; }
    double NozzleLow() const { return low_; }
    double NozzleHigh() const { return high_; }

    // The placement of an instance on the sheet.
    static CTransform2D Placement(const CPartInstance& instance);
    // A preprocessed feature as a placed circle: false when it is none.
    static bool PlacedCircle(const CPart& part, const CPartFeature& feature, const CTransform2D& t, double& cx,
                             double& cy, double& radius);

private:
    const CNest& nest_;
    const CNestLayout& layout_;
    double low_, high_;
};

} // namespace tarnex::nestui
