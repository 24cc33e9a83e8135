#pragma once

#include "process/editor/AuxNotesPages.h"
#include "process/editor/CutPage.h"
#include "process/editor/FabricDpcPages.h"
#include "process/editor/FocusPages.h"
#include "process/editor/PiercePages.h"
#include "process/editor/ProcPrmPage.h"
#include "process/editor/RampPages.h"

#include <functional>
#include <optional>
#include <vector>

namespace tarnex::process {

class CProcPrmDocument;

// One object of every page of a library's sheet.
struct CProcPrmPages {
    CCutPage Cut;
    CPiercePage Pierce;
    CRapidPiercePage RapidPierce;
    CFocusPage Focus;
    CFocusSinglePage FocusSingle;
    CNotesPage Notes;
    CAuxPage Aux;
    CFabricPage Fabric;
    CDynPowerPage DynPower;
    CRampRv10Page RampRv10;
    CRampRv20Page RampRv20;
};

// The pages of one open library: one object of every page, the set the record and the
// configuration call for, the display units, and the checks the pages share. The record changes
// only through StorePages (and the DPC feed the Cut page writes at once), and only in the values
// an edit changed: a value nobody edited is saved as it was read, not as it comes back from its
// display units or from a page's way of storing it.
class CProcPrmSheetModel {
    CProcPrmPages live_;
    // The pages as they would stand had nobody edited them: loaded and converted with the others.
    CProcPrmPages untouched_;

public:
    // The pages start in the display units asked for; LoadPages fills them.
    CProcPrmSheetModel(CProcPrmDocument& document, bool metric);
    CProcPrmSheetModel(const CProcPrmSheetModel&) = delete;
    CProcPrmSheetModel& operator=(const CProcPrmSheetModel&) = delete;

    CCutPage& Cut = live_.Cut;
    CPiercePage& Pierce = live_.Pierce;
    CRapidPiercePage& RapidPierce = live_.RapidPierce;
    CFocusPage& Focus = live_.Focus;
    CFocusSinglePage& FocusSingle = live_.FocusSingle;
    CNotesPage& Notes = live_.Notes;
    CAuxPage& Aux = live_.Aux;
    CFabricPage& Fabric = live_.Fabric;
    CDynPowerPage& DynPower = live_.DynPower;
    CRampRv10Page& RampRv10 = live_.RampRv10;
    CRampRv20Page& RampRv20 = live_.RampRv20;

    CProcPrmDocument& Document() { return document_; }
    const CProcPrmData& Record() const;

    // Copies the record into every page, shown or not. A repaired adaptive pulse is told; a lens
    // the machine does not take is told and marks the document modified.
    void LoadPages();
    // The page set again, with the page to keep active (the default page when none is given or
    // it left the set); PagesChanged is told.
    void RebuildPages(std::optional<ProcPage> activate = std::nullopt);
    std::function<void()> PagesChanged;
    const std::vector<ProcPage>& Pages() const { return pages_; }
    ProcPage Active() const { return active_; }
    bool IsShown(ProcPage page) const;

    // Leaving the active page validates it; a refusal keeps it active and is answered.
    CPageCheck SetActive(ProcPage page);
    CPageCheck CheckPage(ProcPage page, bool saving) const;
    // The page became current after the previous one was checked: it converts to the display
    // units (and the Cut page writes the DPC feed, the rapid pierce page takes the pierce gas).
    void Activated(ProcPage page) { ActivatePage(page); }

    // The display units: only the active page converts now, the others when next activated.
    void SetMetric(bool metric);
    bool IsMetric() const { return metric_; }

    // Validates the active page and copies every page back into the record, hidden pages too:
    // the values that differ from what the untouched pages would store.
    CPageCheck StorePages();
    // StorePages for a save or a print: a refusal is said as a warning, and false.
    bool StoreOrSay();

    // Inches: the Cut page's thickness, and the stand-off maxima for it.
    float GetThickness() const;
    float GetMaxCutStandoff() const;
    float GetMaxScanStandoff() const;
    float GetMaxPierceStandoff(int pierceMode) const;
    // The first stand-off the head could not reach over this material on the upper pallet, in
    // the display units of its page, with its message; 0 and no message when none.
    double CheckZTravel(CString& message) const;

    // The pierce dwell in ramped power: the time of the code's ramp.
    float RampedDwell() const;

    bool IsMicroWeldMode() const;
    bool IsLayeredFabric() const;
    void MarkModified();

private:
    void ActivatePage(ProcPage page);
    // The page's conversion to the display units and the rules that run when it becomes current;
    // `live` for the pages the user edits, which alone write into the record.
    void Convert(CProcPrmPages& pages, ProcPage page, bool live);

    CProcPrmDocument& document_;
    bool metric_;
    std::vector<ProcPage> pages_;
    ProcPage active_ = ProcPage::Pierce;
};

} // namespace tarnex::process
