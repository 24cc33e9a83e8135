#pragma once

#include "platform/CString.h"
#include "platform/ui/DialogBase.h"
#include "process/editor/ProcPrmPage.h"
#include "process/editor/ProcPrmPageFields.h"

#include <functional>
#include <variant>
#include <vector>

class QGridLayout;
class QVBoxLayout;

namespace tarnex::process {
class CProcPrmSheetModel;
struct CPulseData;
} // namespace tarnex::process

namespace tarnex::process::ui {

// A page of the library window: its fields in a grid, exchanged with the page model, which
// checks them. Becoming current converts the model's units and shows its values again.
class CProcPrmPageWidget : public tarnex::ui::CPropertyPageBase {
public:
    CProcPrmPageWidget(ProcPage kind, CProcPrmSheetModel& sheet, QWidget* parent = nullptr);

    ProcPage Kind() const { return kind_; }
    void OnSetActive() override;
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;
    // Shows the page model's values again (after a rebuild or a change made elsewhere).
    void Refresh();
    // The controls made again for a record whose laser code changed.
    void Rebuild();

private:
    void Build();
    void AddField(QGridLayout& grid, const CFormRow& field);
    void OnCheckClicked(int id);
    bool IsFocusList(int id) const;
    bool IsGasList(int id) const;
    // The Cut page's four tab values shown from the main or the auxiliary set.
    void BindCutTab();
    void ExchangeFocusList(tarnex::ui::CDataExchange& dx, const CFormRow& field);
    // The focus page's graph with its view list; the DPC page's graph and pulse data.
    void BuildFocusGraph(QVBoxLayout& outer);
    void BuildBeamOnSlider(QVBoxLayout& outer);
    void BuildDpcGraphs(QVBoxLayout& outer);
    CPulseData PulseData() const;
    void ShowPulseData();

    ProcPage kind_;
    CProcPrmSheetModel& sheet_;
    std::vector<CFormRow> fields_;
    // Set while the page shows the model's values, which is no edit.
    bool filling_ = false;
    CPageShownValues shown_;
    void ShowToolTips();
};

} // namespace tarnex::process::ui
