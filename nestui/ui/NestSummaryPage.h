#pragma once

#include "nestui/NestSummaryModel.h"
#include "platform/ui/DialogBase.h"

class QLabel;

namespace tarnex::ui {
class CSortingListCtrl;
}

namespace tarnex::nestui {
class CNestDocument;
}

namespace tarnex::nestui::ui {

// The summary tab: what the last run nested of each part (short ones in red) and the layouts
// with their copies and utilization, or "Nest hasn't been created yet.".
class CNestSummaryPage : public tarnex::ui::CPropertyPageBase {
public:
    enum : int { kPartCaption = 1806, kSheetList = 1807, kPartList = 1808, kSheetCaption = 1809 };

    CNestSummaryPage(CNestDocument& doc, QWidget* parent = nullptr);

    void Refresh();
    const CNestSummaryModel& Model() const { return model_; }
    tarnex::ui::CSortingListCtrl& Parts() const { return *parts_; }
    tarnex::ui::CSortingListCtrl& Sheets() const { return *sheets_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SizeColumns();

    CNestDocument& doc_;
    CNestSummaryModel model_;
    QLabel* partCaption_ = nullptr;
    QLabel* sheetCaption_ = nullptr;
    tarnex::ui::CSortingListCtrl* parts_ = nullptr;
    tarnex::ui::CSortingListCtrl* sheets_ = nullptr;
};

} // namespace tarnex::nestui::ui
