#pragma once

#include "platform/FormRow.h"
#include "platform/ui/DialogBase.h"

#include <functional>
#include <utility>
#include <vector>

class QGridLayout;
class QVBoxLayout;

namespace tarnex::ui {

// A configuration page that is mostly fields: its rows laid out in one or two columns, the
// exchange and the enable rules taken from them, and every change reported to the editor.
class CConfigRowsPage : public CPropertyPageBase {
public:
    // With two columns, `firstColumnRows` rows go into the first (none: half of them).
    CConfigRowsPage(int resourceId, const QString& caption, const std::vector<CFormRow>& rows, bool metric,
                    int columns = 1, QWidget* parent = nullptr, size_t firstColumnRows = 0);

    // Unit texts beside their controls, of rows without a length or feed unit or in place of it.
    void AddUnitTexts(const std::vector<std::pair<int, CString>>& texts);
    // Puts the edit beside the check box that enables it, on the check box's line.
    void PairWithCheck(int checkId, int editId);
    // Below the rows, for the page's buttons.
    QVBoxLayout& Below() { return *below_; }

    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    // Shows the members each time: another page or a load may have changed them meanwhile.
    void OnSetActive() override;

    // Called at every change the user makes on the page.
    std::function<void()> Changed;

private:
    const std::vector<CFormRow>& rows_;
    bool metric_;
    std::vector<QGridLayout*> grids_;
    QVBoxLayout* below_ = nullptr;
};

} // namespace tarnex::ui
