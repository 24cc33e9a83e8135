#pragma once

#include "platform/FormRow.h"
#include "process/records/SlugCutParms.h"

#include <functional>
#include <vector>

class CNestParms;

namespace tarnex::nestui {

class CNestDocument;

// The control ids of the cut-sequence pages.
enum CutSequenceId : int {
    kIdCutDirection = 1756,
    kIdCutCorner = 1757,
    kIdCutStyle = 1758,
    kIdPlastic = 1759,
    kIdPlasticSettings = 1040,
    kIdPierceFirst = 1770,
    kIdPierceRaise = 1837,
    kIdPierceWithinPart = 1838,
    kIdPierceRapid = 1839,
    kIdPierceM0 = 1840,
    kIdIgnoreTabs = 1772,
    kIdEtchFirst = 1868,
    kIdDivideSkeleton = 1746,
    kIdParallelX = 1747,
    kIdMaxY = 1750,
    kIdParallelY = 1748,
    kIdMaxX = 1749,
    kIdSheetEdge = 1753,
    kIdPartEdge = 1761,
    kIdStartAtMin = 1368,
    kIdCreateRemnant = 1369,
    kIdRemnantSize = 2052,
    kIdCutoffSequencing = 1755,
    kIdCutoffSummary = 2049,
    kIdCutoffEdit = 1043,
    // Ordinary nests only.
    kIdDivideFirst = 1357,
    kIdSlugCut = 1760,
    kIdSlugSettings = 1041,
    kIdEtchId = 1762,
    kIdEtchIdSettings = 1042,
    // Grid nests only.
    kIdGridMaterial = 1049,
    kIdGridSheetX = 1762,
    kIdGridSheetY = 1764,
    kIdGridCopies = 1760,
};

// What the page asks of its nest window after a change; the window answers, a test records.
struct CCutSequenceHooks {
    // The skeleton division lines of the layout window are made again and shown.
    std::function<void()> RedrawDivisions;
    // The cut-sequence options changed: a running animation stops and the sequence is redrawn.
    std::function<void()> RedrawSequence;
};

// The cut-sequence page of a nest as rows over the nest's parameters: the cutting order, the
// pierce and etch ordering, the skeleton division with the sheet cutoff, and (ordinary nests) slug
// cutting and the sheet identification etch, or (grid nests) the grid's material, sheet size and
// copies. The enable rules follow the parameters and the machine; every change marks the nest
// changed, keeping its layouts unless the sheet identification etch changed them.
class CCutSequencePageModel {
public:
    enum class Kind { normal, grid };

    CCutSequencePageModel(CNestDocument& doc, Kind kind);

    Kind PageKind() const { return kind_; }
    const std::vector<CFormRow>& Rows() const { return rows_; }
    const CFormRow* Row(int id) const;
    // The enable rule of a control that is not a row of its own (the "Settings..." and "Edit..."
    // buttons, the grid's material list).
    bool ButtonEnabled(int id) const;
    CCutSequenceHooks Hooks;

    // A check box or drop-down row was changed (its member saved already): the follow-ups of that
    // control, then the nest is marked changed.
    void OnChanged(int id);
    // A typed value: the nest is marked changed; the value itself is taken at the next saving
    // exchange.
    void OnEdited();
    // The plastic etch values, the slug-cut values or the cutoff cutting parameters came back
    // from their dialog with OK.
    void OnSettingsChanged();
    // The sheet identification etch record came back from its dialog with OK: the layouts are
    // stale when its place or size changed.
    void TakeEtchId(const SheetEtchIdSettings& edited);

    // The grid nest's material was chosen: the nest takes it and that material's default sheet
    // cutoff rule; true when a rule applied (the page shows the values again).
    bool ChooseGridMaterial(const CString& material);
    std::vector<CString> MaterialChoices() const;

    // The summary of the cutoff cutting parameters: the process, the ramps, and the M codes.
    static CString BuildOptionsSummary(const CNestParms& parms, const CString (&processNames)[12]);
    CString OptionsSummary() const;

private:
    CFormRow& Add(CFormRow row);
    bool DivideOn() const;
    bool PierceOrderingAllowed() const;

    CNestDocument& doc_;
    Kind kind_;
    std::vector<CFormRow> rows_;
};

} // namespace tarnex::nestui
