#pragma once

#include "part/RampSEData.h"
#include "partedit/editor/SetupPane.h"

#include <memory>
#include <vector>

namespace tarnex::partedit {

// The panes of the modes whose clicks toggle a code or property on paths, elements or corners.
// Those with a selection choice keep it as their own state; the click editing reads it.

// Shared by the panes whose combo or radio group chooses what a click picks.
class CMethodPane : public CSetupPane {
public:
    CMethodPane(const CPaneContext& context, int mode, int methodId, int instructionId);
    std::vector<CPaneText> Texts() override;
    bool IsOwnState(int id) const override { return id == methodId_; }
    bool ReloadAfterChange(int id) const override { return id == methodId_; }
    int SelectionMethod() const override { return method_; }
    void SetSelectionMethod(int method) override { method_ = method; }
    int MethodId() const { return methodId_; }
    int InstructionId() const { return instructionId_; }

protected:
    CFormRow MethodCombo(const char16_t* first, const char16_t* second);
    int method_ = 0;

private:
    int methodId_;
    int instructionId_;
};

// Corner radius (mode 4).
class CCornerPane : public CMethodPane {
public:
    enum : int {
        kRadius = 1123,
        kMaxAngle = 1122,
        kMinLength = 1121,
        kMethod = 1478,
        kInstruction = 1479,
        kAddAll = 1110,
        kRemoveAll = 1120,
        kLegend = 1480
    };
    explicit CCornerPane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CPaneButton> Buttons() override;
    std::vector<CLegendSwatch> Legend() override;
};

// Exact stop (mode 5).
class CExactPane : public CMethodPane {
public:
    enum : int {
        kUseAngle = 1481,
        kAngle = 1482,
        kMethod = 1359,
        kInstruction = 1128,
        kAddAll = 1124,
        kRemoveAll = 1125,
        kLegend = 1477
    };
    explicit CExactPane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CPaneButton> Buttons() override;
    std::vector<CLegendSwatch> Legend() override;
    bool ReloadAfterChange(int id) const override { return id == kUseAngle || CMethodPane::ReloadAfterChange(id); }
};

// Corner looping (mode 6).
class CLoopPane : public CMethodPane {
public:
    enum : int {
        kRadius = 1856,
        kMaxAngle = 1859,
        kMethod = 1857,
        kInstruction = 1855,
        kAddAll = 1860,
        kRemoveAll = 1861
    };
    explicit CLoopPane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CPaneButton> Buttons() override;
};

// Arc tolerance (mode 7).
class CTolerancePane : public CMethodPane {
public:
    enum : int {
        kDefault = 1130,
        kMethod = 1516,
        kInstruction = 1514,
        kDefaultAll = 1129,
        kDefaultLegend = 1515,
        kCustomLegend = 1481
    };
    // The smallest default tolerance whatever the configuration allows, in inches.
    static constexpr double kLowestTolerance = 0.0001;
    static constexpr double kHighestTolerance = 9.9999;
    explicit CTolerancePane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CPaneButton> Buttons() override;
    std::vector<CLegendSwatch> Legend() override;
    double MinimumTolerance() const;
};

// Optional gas M67 (mode 8): where a click puts the code, and the dwell after it.
class COptionalGasPane : public CMethodPane {
public:
    enum : int {
        kAfterLeadIn = 1131,
        kAtSelected = 1132,
        kInstruction = 1135,
        kDwell = 1741,
        kDwellSeconds = 1742,
        kAfterAll = 1133,
        kRemoveAll = 1134,
        kLegend = 1621
    };
    explicit COptionalGasPane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CPaneButton> Buttons() override;
    std::vector<CLegendSwatch> Legend() override;
    bool ReloadAfterChange(int id) const override { return id == kDwell || CMethodPane::ReloadAfterChange(id); }
};

// Z axis servo hold (mode 9): M36 or M38 with its P value, and where a click puts the code.
class CServoPane : public CSetupPane {
public:
    enum : int {
        kM36 = 1141,
        kM38 = 1142,
        kPValue = 1146,
        kPlacement = 1865,
        kInstruction = 1140,
        kAfterAllLeadIns = 1147,
        kAfterAllPierces = 1144,
        kRemoveAll = 1145,
        kM36Legend = 1622,
        kM38Legend = 1623,
        kM38Text = 1625
    };
    static constexpr int kDefaultPValue = 300;
    explicit CServoPane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CPaneText> Texts() override;
    std::vector<CPaneButton> Buttons() override;
    std::vector<CLegendSwatch> Legend() override;
    // The P value is kept for the next part and saved with this one: typing it is an edit.
    bool IsOwnState(int id) const override { return id == kM36 || id == kPlacement; }
    bool ReloadAfterChange(int id) const override { return id == kM36 || id == kPlacement; }
    int SelectionMethod() const override { return placement_; }
    void SetSelectionMethod(int method) override { placement_ = method; }

    // 0 M36, 1 M38.
    int Code() const { return code_; }
    void SetCode(int code) { code_ = code; }
    int PValue() const { return pValue_; }
    void SetPValue(int p) { pValue_ = p; }

private:
    bool FullFeature() const;
    int code_ = 0;
    int pValue_ = kDefaultPValue;
    int placement_ = 0;
};

// Ramped start and end (mode 10): which end a click ramps, and the two ramps it applies.
class CRampPane : public CSetupPane {
public:
    enum : int {
        kStart = 1327,
        kEnd = 1328,
        kBoth = 1114,
        kInstruction = 1330,
        kAddAll = 1326,
        kRemoveAll = 1329,
        kStartLegend = 1635,
        kEndLegend = 1630
    };
    explicit CRampPane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CPaneText> Texts() override;
    std::vector<CPaneButton> Buttons() override;
    std::vector<CLegendSwatch> Legend() override;
    bool IsOwnState(int id) const override { return id == kStart; }
    bool ReloadAfterChange(int id) const override { return id == kStart; }
    int SelectionMethod() const override { return choice_; }
    void SetSelectionMethod(int method) override { choice_ = method; }
    CRampSEData StartRamp, EndRamp;

private:
    int choice_ = 0;
};

// Corner ramping (mode 11).
class CCornerRampPane : public CMethodPane {
public:
    enum : int {
        kUseAngle = 1647,
        kAngle = 1648,
        kMethod = 1646,
        kInstruction = 1643,
        kAddAll = 1644,
        kRemoveAll = 1645,
        kLegend = 1642
    };
    explicit CCornerRampPane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CPaneButton> Buttons() override;
    std::vector<CLegendSwatch> Legend() override;
    CRampSEData InRamp, OutRamp;
};

// Start of cut (mode 12), in the form of the control: G84 and G85 on full-feature controls,
// the G84 modes of the macro executor on the others.
class CStartOfCutPane : public CSetupPane {
public:
    enum : int {
        kFirst = 1108,
        kSecond = 1109,
        kThird = 1119,
        kInstruction = 1631,
        kFirstText = 1717,
        kSecondText = 1718,
        kThirdText = 1719,
        kFirstLegend = 1629,
        kSecondLegend = 1630,
        kThirdLegend = 1632
    };
    explicit CStartOfCutPane(const CPaneContext& context);
    std::vector<CPaneText> Texts() override;
    std::vector<CPaneButton> Buttons() override;
    std::vector<CLegendSwatch> Legend() override;

private:
    bool FullFeature() const;
    bool ButtonsUsable() const;
    bool RapidPierce() const;
};

// A pane whose only own parts are an instruction, buttons and a legend.
class CFixedPane : public CSetupPane {
public:
    CFixedPane(const CPaneContext& context, int mode, int instructionId, CString instruction);
    std::vector<CPaneText> Texts() override;
    std::vector<CPaneButton> Buttons() override { return buttons_; }
    std::vector<CLegendSwatch> Legend() override { return legend_; }
    CFixedPane& Button(int id, const CString& text);
    CFixedPane& Swatch(const CLegendSwatch& swatch);
    // A marker swatch in the marker colour of an item, outlined with its foreground.
    CFixedPane& Marker(int id, const CString& text, const char16_t* item, const char16_t* subItem);
    int InstructionId() const { return instructionId_; }

private:
    int instructionId_;
    CString instruction_;
    std::vector<CPaneButton> buttons_;
    std::vector<CLegendSwatch> legend_;
};

// Feedrate (mode 25): a custom feedrate for a feature or a segment.
class CFeedratePane : public CMethodPane {
public:
    enum : int { kMethod = 1929, kInstruction = 1928, kRemoveAll = 1930, kStandardLegend = 1884, kCustomLegend = 1921 };
    explicit CFeedratePane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CPaneButton> Buttons() override;
    std::vector<CLegendSwatch> Legend() override;
};

// Control id of the instruction of the panes that have nothing else to name it by.
inline constexpr int kIdFixedInstruction = 1479;

// Every setup pane of the window in the order they are made; the Smart Rapids pane, which no
// command shows, is not among them.
std::vector<std::unique_ptr<CSetupPane>> CreateSetupPanes(const CPaneContext& context);

} // namespace tarnex::partedit
