#pragma once

#include "partedit/editor/SetupPane.h"

#include <array>
#include <vector>

namespace tarnex::partedit {

// General settings (mode 0): drawing, material, grain, rotation step, mirror, pairs and common
// lines, re-convert and NC.
class CGeneralPane : public CSetupPane {
public:
    enum : int {
        kCadFile = 1115,
        kMaterial = 1105,
        kGrain = 1107,
        kRotation = 1114,
        kMirror = 1100,
        kAutoPair = 1101,
        kCommonLine = 1102,
        kReconvert = 1116,
        kCreateNc = 1745,
    };
    // The rotation list's entry a grain direction shows: "90".
    static constexpr int kGrainRotationIndex = 6;

    explicit CGeneralPane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CPaneButton> Buttons() override;
    void BeforeLoad() override;
    void AfterSave() override;
    bool ReloadAfterChange(int id) const override { return id == kGrain; }

    // Whether the drawing changed since the part was made; the window asks when it opens.
    void SetCadFileNewer(bool newer) { cadNewer_ = newer; }
    bool CadFileNewer() const { return cadNewer_; }
    const std::vector<CString>& Materials() const { return materials_; }
    // Preprocessed geometry: preprocessed features or a preprocessed outline.
    bool HasPreprocessed() const;

private:
    std::vector<CString> materials_;
    int material_ = -1;
    int rotation_ = 0;
    bool cadNewer_ = false;
};

// Cutting process (mode 1): the selection method and the process a click gives.
class CPathPane : public CSetupPane {
public:
    enum : int { kInstruction = 1493, kMethod = 1771, kProcessList = 1784, kSetAllPaths = 1136 };

    explicit CPathPane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CPaneText> Texts() override;
    std::vector<CPaneButton> Buttons() override;
    bool IsOwnState(int) const override { return true; }
    int OnChanged(int id) override;
    int SelectionMethod() const override { return method_; }
    void SetSelectionMethod(int method) override { method_ = method; }

    // 12 processes, 24 on the machine with a second bank, then "Ignore".
    int ProcessCount() const;
    std::vector<CProcessItem> ProcessItems() const;
    int CurrentProcess() const { return process_; }
    void SetCurrentProcess(int index);
    bool IsIgnoreSelected() const { return process_ == ProcessCount(); }

private:
    int method_ = 0;
    int process_ = 0;
};

// Lead-ins and tabs (mode 2): whether a click edits leads or tabs.
class CLeadInPane : public CSetupPane {
public:
    enum : int { kTab = 1054, kEditAll = 1502, kInstruction = 1503, kAutoLocate = 1504 };

    explicit CLeadInPane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CPaneText> Texts() override;
    std::vector<CPaneButton> Buttons() override;
    bool IsOwnState(int) const override { return true; }
    bool TabMode() const { return tabMode_ != 0; }

private:
    int tabMode_ = 0;
};

// Cut sequencing (mode 3): self-intersection, the animation's start and the sequencing commands.
class CSequencePane : public CSetupPane {
public:
    enum : int {
        kSelfIntersect = 1931,
        kAnimate = 1357,
        kToggleIntExt = 1358,
        kFeatureAvoid = 1118,
        kResequence = 1819,
        kInstruction = 1820,
        kSkipFeatures = 1821,
        kInteriorLegend = 1789,
        kExteriorLegend = 1790,
        kPreprocessedLegend = 1792,
    };

    explicit CSequencePane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CPaneText> Texts() override;
    std::vector<CPaneButton> Buttons() override;
    std::vector<CLegendSwatch> Legend() override;

    // Renumbering by clicks: while on, the next number and the other commands wait.
    bool Resequencing() const { return resequencing_; }
    void SetResequencing(bool on);
    int NextNumber() const { return nextNumber_; }
    void SetNextNumber(int n) { nextNumber_ = n; }

private:
    bool resequencing_ = false;
    int nextNumber_ = 1;
};

// The animation's pane in place of the sequencing pane: play, pause, stop, the step and the speed.
class CAnimatePane : public CSetupPane {
public:
    enum : int { kPlay = 1485, kPause = 1487, kStop = 1488, kByEntity = 1486, kByFeature = 1489, kSpeed = 1484 };

    explicit CAnimatePane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CPaneButton> Buttons() override;
    bool IsOwnState(int) const override { return true; }

    int Unit() const { return unit_; }
    int Speed() const { return speed_; }
    void SetSpeed(int speed) { speed_ = speed; }
    // The window answers whether play and pause can be pressed now.
    std::function<bool()> CanPlay, CanPause;

private:
    int unit_ = 0;
    int speed_ = 5;
};

// Location and rotation (mode 15): rotating by an increment, the mirror, machine coordinates.
class CLocatePane : public CSetupPane {
public:
    enum : int { kClockwise = 1500, kCounterClockwise = 1501, kIncrement = 1782, kMirror = 1838, kInstruction = 1781 };

    explicit CLocatePane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CPaneText> Texts() override;
    std::vector<CPaneButton> Buttons() override;
    bool IsOwnState(int) const override { return true; }
    // The degrees of the chosen increment.
    int IncrementDegrees() const;

private:
    int increment_ = 0;
};

// Precut edge (mode 14): the flag, the extension beyond the edge and the lowest X.
class CPrecutEdgePane : public CSetupPane {
public:
    enum : int { kPrecut = 1054, kExtend = 1010, kMinimumX = 1011, kLegend = 1778 };

    explicit CPrecutEdgePane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CLegendSwatch> Legend() override;
    void AfterSave() override;
    // The check box: applies or clears the edge as OnPrecutClicked does, from the part as it
    // was before the click.
    int OnChanged(int id) override;
    bool ReloadAfterChange(int id) const override { return id == kPrecut; }

    // The check box clicked, after its value was saved: applies or clears the precut edge; the
    // part's offsets become 0. A failed application puts the flag and both offsets back as they
    // were before the click and gives the status to show (kStatusSuccess when it worked).
    int OnPrecutClicked(int flagBefore, float offsetXBefore, float offsetYBefore);
};

// Setup notes (mode 13): the ten lines under their labels.
class CSetupNotesPane : public CSetupPane {
public:
    enum : int { kGrid = 1823, kCustomize = 1776 };

    explicit CSetupNotesPane(const CPaneContext& context);
    std::vector<CPaneButton> Buttons() override;
    CString Label(int row) const;
    CString Value(int row) const;
    // A value typed into a row (0 to 9): stored in the part, which is marked modified when it
    // changed.
    void SetValue(int row, const CString& value);
};

// Text etching (mode 16).
class CTextEtchPane : public CSetupPane {
public:
    enum : int { kInstruction = 1793, kAddText = 1794, kDeleteAll = 1795 };

    explicit CTextEtchPane(const CPaneContext& context);
    std::vector<CPaneText> Texts() override;
    std::vector<CPaneButton> Buttons() override;
};

// Vision system (mode 28): the location hints and tolerance and what the two features measure.
class CVisionPane : public CSetupPane {
public:
    enum : int {
        kInstruction = 1479,
        kHint1 = 1934,
        kHint2 = 1935,
        kTolerance = 1942,
        kCentreX1 = 1936,
        kCentreY1 = 1937,
        kSize1 = 1938,
        kSize2 = 1939,
        kCentreY2 = 1940,
        kCentreX2 = 1941,
        kLaserLegend = 1793,
        kPreprocessedLegend = 1792,
        kFeature1Legend = 1794,
        kFeature2Legend = 1795,
    };

    explicit CVisionPane(const CPaneContext& context);
    std::vector<CFormRow> Rows() override;
    std::vector<CPaneText> Texts() override;
    std::vector<CLegendSwatch> Legend() override;
    // The read-outs of feature 1 or 2: centre X, centre Y, diameter or area; "------" without it.
    std::array<CString, 3> FeatureInfo(int which) const;
};

// "Machine Coordinates": the picked point in machine coordinates, edited unless the part has a
// precut edge. Values in the display unit.
class CWorkCoordinates {
public:
    enum : int { kX = 1010, kY = 1011, kXUnits = 1783, kYUnits = 1784 };

    CWorkCoordinates(double x, double y, bool inch, bool editable);
    std::vector<CFormRow> Rows();
    // The units label of both edits: "in." or "mm.".
    CString UnitsLabel() const;
    bool Inch() const { return inch_; }
    bool Editable() const { return editable_; }
    double X = 0;
    double Y = 0;

    // What the window shows for a picked point of a part (its offsets added, in the unit), and
    // the part's new offsets from what was entered.
    static CWorkCoordinates ForPoint(const CPart& part, double x, double y, bool inch);
    void StoreOffsets(CPart& part, double x, double y) const;

private:
    bool inch_;
    bool editable_;
};

} // namespace tarnex::partedit
