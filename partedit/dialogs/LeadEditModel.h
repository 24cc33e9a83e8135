#pragma once

#include "platform/CString.h"
#include "platform/FormRow.h"

#include <cstdint>
#include <vector>

class CLaserReg;

namespace tarnex::partedit {

// The lead values of one path as the lead dialogs show and return them (inches; a negative feed
// is minus a percentage of the cutting feed).
struct CLeadEditValues {
    double InLength = 0;
    int InAngle = 90;
    int16_t InFeed = -100;
    int InExact = 0;
    int CustomIn = 0;
    CString InName;
    double OutLength = 0;
    int OutAngle = 0;
    int CustomOut = 0;
    CString OutName;
    // The lead-in feed is taken by an auxiliary ramp start and cannot be typed.
    bool FeedDisabled = false;
};

// The live lead changes a lead dialog makes on its path while it is open.
class ILeadPreview {
public:
    virtual ~ILeadPreview() = default;
    virtual void ApplyLeadIn(double length, int angle, int exact, int16_t feed) = 0;
    virtual void ApplyCustomLeadIn(const CString& name) = 0;
    virtual void ApplyLeadOut(double length, int angle) = 0;
    virtual void ApplyCustomLeadOut(const CString& name) = 0;
    virtual void MoveLead(bool counterClockwise, double distance) = 0;
    // The box of the path in model inches, for the dialog to open beside it; false when unknown.
    virtual bool PathBox(double& minX, double& minY, double& maxX, double& maxY) const
    {
        (void)minX, (void)minY, (void)maxX, (void)maxY;
        return false;
    }
};

// "Edit Lead-in/Lead-out" without its window, for one path with a live preview or for several
// paths without one: the values in the display unit, which controls show, the rows, the move
// step and the values back in inches.
class CLeadEditModel {
public:
    enum : int {
        kPreviewDialog = 174,
        kSimpleDialog = 1387,
        kCustomIn = 1531,
        kInLength = 1494,
        kInUnits = 1497,
        kInAngle = 1495,
        kInDegrees = 1665,
        kFeed = 1496,
        kFeedValue = 1511,
        kFeedPercent = 1512,
        kExact = 1530,
        kInNameLabel = 1666,
        kInName = 1662,
        kInBrowse = 1667,
        kCustomOut = 1532,
        kOutLength = 1498,
        kOutUnits = 1503,
        kOutAngle = 1337,
        kOutDegrees = 1817,
        kOutNameLabel = 1670,
        kOutName = 1668,
        kOutBrowse = 1669,
        kClockwise = 1500,
        kCounterClockwise = 1501,
        kIncrement = 1499,
    };
    // The move steps of the slider's eight positions, inches.
    static constexpr double kSteps[8] = {0.01, 0.025, 0.05, 0.1, 0.2, 0.4, 0.8, 1.6};

    // Empty names take the last custom names of the settings.
    CLeadEditModel(const CLeadEditValues& values, bool inchDisplay, bool preview, const CLaserReg& settings);

    bool Metric() const { return metric_; }
    bool Preview() const { return preview_; }
    int DialogId() const { return preview_ ? kPreviewDialog : kSimpleDialog; }
    CString UnitText() const { return CString(metric_ ? u"mm." : u"in."); }
    CString FeedValueCaption() const { return CString(metric_ ? u"mm./min." : u"ipm"); }
    bool FeedDisabled() const { return values_.FeedDisabled; }

    // Shown: lengths in inches (the rows convert), the feed as typed with its kind.
    int CustomIn = 0, CustomOut = 0, Exact = 0;
    float InLength = 0, OutLength = 0;
    int InAngle = 0, OutAngle = 0;
    int Feed = 0;
    // 0 a value in the unit, 1 a percentage.
    int FeedKind = 1;
    CString InName, OutName;
    int Slider = 0;

    double Step() const;
    bool StandardInShown() const { return !CustomIn; }
    bool StandardOutShown() const { return !CustomOut; }

    std::vector<CFormRow> Rows();
    // OK: the values in inches.
    CLeadEditValues Result() const;
    // The last custom names and the slider into the settings, as OK and Cancel both keep them.
    void Remember(CLaserReg& settings) const;

private:
    CLeadEditValues values_;
    bool metric_;
    bool preview_;
};

} // namespace tarnex::partedit
