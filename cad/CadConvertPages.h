#pragma once

#include "config/DefaultPartProps.h"
#include "platform/FormRow.h"

#include <functional>
#include <vector>

class CConfigData;

namespace tarnex::cad {

// The three pages of default part properties ("General", "Advanced", "Lead In/Out") without
// their widgets, shared by the conversion dialog and the configuration's "Default Part
// Properties". Each edits the part properties it is given, in place; the dialogs hand them a
// working copy.

// "General": grain, rotation, arc tolerance, mirror, pairing, common line, path directions and
// the layer map.
class CGeneralPageModel {
public:
    enum : int {
        kPageId = 243,
        kGrain = 1107,
        kRotation = 1114,
        kArcTolerance = 1130,
        kMirror = 1100,
        kAutoPair = 1101,
        kCommonLine = 1102,
        kIntCcw = 1103,
        kExtCcw = 1104,
        kLayerGrid = 1371,
        kInsert = 1695,
        kDelete = 1696,
        kOtherLayersLabel = 1775,
        kOtherLayers = 1108,
    };

    // `drawingLayers`: the drawing's layers, or none when the defaults are edited without one.
    CGeneralPageModel(CDefaultPartProps& props, const CConfigData& config,
                      const CTypedPtrList<CLayerItem>* drawingLayers);

    std::vector<CFormRow> Rows();
    // The arc tolerance is neither shown nor exchanged on machine types 14 and 15.
    bool ArcToleranceShown() const;
    float ArcToleranceMinimum() const;

    // The grid's rows: with a drawing, its layers that are on, each by its mapping row (new
    // rows with the default process are added for layers without one); else every mapping row.
    std::vector<CLayerItem*> LayerRows();
    bool LayerNamesEditable() const { return drawingLayers_ == nullptr; }
    // "Insert", "Delete" and "All other layers:" are for the defaults only.
    bool EditButtonsShown() const { return drawingLayers_ == nullptr; }
    CString OtherLayersText() const;
    CLayerItem* Insert();
    bool Delete(const CLayerItem* row);

    CDefaultPartProps& Props() { return props_; }

private:
    CDefaultPartProps& props_;
    const CConfigData& config_;
    const CTypedPtrList<CLayerItem>* drawingLayers_;
};

// "Advanced": the feature options with their "Properties" buttons and the start of cut.
class CAdvancedPageModel {
public:
    enum : int {
        kPageId = 1713,
        kCornerRadius = 1123,
        kExactStop = 1530,
        kRampedStart = 1358,
        kRampedEnd = 1359,
        kCornerRamping = 1362,
        kAutoTab = 1365,
        kCornerLoop = 1366,
        kZHold = 1361,
        kM37 = 1368,
        kAntidive = 1367,
        kOptGas = 1360,
        kOptStandoff = 1363,
        kDynamicGas = 1364,
        kStartOfCut = 1802,
        kCornerRadiusProps = 1044,
        kExactStopProps = 1043,
        kRampedStartProps = 1039,
        kRampedEndProps = 1040,
        kCornerRampProps = 1042,
        kAutoTabProps = 1045,
        kCornerLoopProps = 1046,
        kZHoldProps = 1041,
        kOptGasProps = 1038,
    };

    // A stored start of cut above the choices without rapid pierce is reset to the first.
    CAdvancedPageModel(CDefaultPartProps& props, const CConfigData& config);

    std::vector<CFormRow> Rows();
    std::vector<CString> StartOfCutChoices() const;
    // Each "Properties" button with the check it follows.
    struct CButton {
        int Button;
        int Check;
    };
    static const std::vector<CButton>& PropertyButtons();
    bool ButtonEnabled(int button) const;
    bool FullFeature() const;

    // The values the automatic tab dialog and the tab editor edit.
    struct CAutoTabValues {
        int Path = 0, Type = 1, Direction = 0;
        float NominalDistance = 10, MinimumDistance = 1;
    };
    struct CTabValues {
        float TabLength = 0;
        CDefaultLead Lead;
        int InheritLead = 0;
        int TabType = 0;
        float WeldOffset = 0, WeldDistance = 0;
        CString WeldProcess;
        bool FullFeature = false;
    };
    // "Properties" of "Auto Tabbing": the automatic tab dialog, then on OK the tab editor; a
    // dialog's OK stores its values, Cancel stops there. Returns whether anything was stored.
    bool EditAutoTabbing(const std::function<bool(CAutoTabValues&)>& autoTab,
                         const std::function<bool(CTabValues&)>& tabEdit);

    CDefaultPartProps& Props() { return props_; }

private:
    CDefaultPartProps& props_;
    const CConfigData& config_;
};

// "Lead In/Out": the interior or exterior lead record, or one for both.
class CLeadPageModel {
public:
    enum : int {
        kPageId = 1714,
        kSameLeads = 1609,
        kWhichLead = 1608,
        kCustomIn = 1531,
        kInLength = 1494,
        kInAngle = 1495,
        kInFeed = 1496,
        kFeedValue = 1511,
        kFeedPercent = 1512,
        kInExactStop = 1530,
        kInName = 1662,
        kInNameLabel = 1666,
        kInBrowse = 1667,
        kCustomOut = 1532,
        kOutLength = 1498,
        kOutAngle = 1499,
        kOutName = 1668,
        kOutNameLabel = 1670,
        kOutBrowse = 1669,
        kInUnits = 1497,
        kOutUnits = 1500,
    };
    // The page's boxes of rows: the two checks above the lead in and lead out boxes.
    static constexpr const char16_t* kGroupWhich = u"Which";
    static constexpr const char16_t* kGroupLeadIn = u"Lead In";
    static constexpr const char16_t* kGroupLeadOut = u"Lead Out";

    CLeadPageModel(CDefaultPartProps& props, bool inchDisplay) : props_(props), inchDisplay_(inchDisplay) {}

    // The lead record the page edits: the interior one for "Interior features", else the
    // exterior one.
    CDefaultLead& Lead() { return props_.WhichLead == 0 ? props_.IntLead : props_.ExtLead; }
    bool WhichLeadEnabled() const { return props_.SameLeads == 0; }
    // The rows of the lead now edited: the check of both, the custom switches, lengths in the
    // display unit, angles, the feed (as a whole number in the display unit, or a percentage),
    // its mode and the custom names; shown by the custom switches.
    std::vector<CFormRow> Rows();
    CString FeedValueCaption() const { return CString(inchDisplay_ ? u"ipm" : u"mm./min."); }
    // The filters of the two "Browse..." buttons.
    static CString LeadInFilter() { return CString(u"Custom Lead In Files (*.ldn) |*.ldn||"); }
    static CString LeadOutFilter() { return CString(u"Lead out Files (*.ldt) |*.ldt||"); }

    CDefaultPartProps& Props() { return props_; }

private:
    CDefaultPartProps& props_;
    bool inchDisplay_;
};

// The six property dialogs of the "Advanced" page, each editing a copy of its values that OK
// writes back into the part properties: corner radius (248), exact stop (249), corner ramping
// (250), Z-axis servo hold (251), optional gas (252) and corner loops (1722).
class CFeaturePropsModel {
public:
    enum class Kind { CornerRadius, ExactStop, CornerRamp, ZHold, OptGas, CornerLoop };
    enum : int {
        kCrRadius = 1123,
        kCrMaxAngle = 1122,
        kCrMinLength = 1121,
        kEsUseMaxAngle = 1481,
        kEsMaxAngle = 1482,
        kCrampUseMaxAngle = 1647,
        kCrampMaxAngle = 1648,
        kCrampIn = 1038,
        kCrampOut = 1039,
        kZhM36 = 1141,
        kZhM38 = 1142,
        kZhPValue = 1146,
        kZhPLabel = 1624,
        kZhAfterPierce = 1143,
        kZhAfterLeadIn = 1144,
        kOgDwell = 1741,
        kOgTime = 1742,
        kClRadius = 1856,
        kClMaxAngle = 1859,
    };

    CFeaturePropsModel(Kind kind, CDefaultPartProps& props, bool fullFeature);

    Kind DialogKind() const { return kind_; }
    int DialogId() const;
    CString Caption() const;
    std::vector<CFormRow> Rows();
    // The copies the corner-ramp dialog's two buttons edit.
    CRampSEData& RampIn() { return values_.RampIn; }
    CRampSEData& RampOut() { return values_.RampOut; }
    // OK: the dialog's values go into the part properties.
    void Apply();

private:
    Kind kind_;
    CDefaultPartProps& props_;
    DefaultPartPropsValues values_;
    bool fullFeature_;
};

} // namespace tarnex::cad
