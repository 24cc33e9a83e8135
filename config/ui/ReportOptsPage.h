#pragma once

#include "config/ui/ConfigRowsPage.h"

#include <functional>

class QLineEdit;

namespace tarnex::config {
class CReportOptsModel;
}

namespace tarnex::ui {

// "Production Report": the report's form and folder, the text and CSV items, the XML style sheet.
class CReportOpts : public CConfigRowsPage {
public:
    CReportOpts(config::CReportOptsModel& model, bool metric, QWidget* parent = nullptr);

    // Asks for a folder, starting at the given one; empty for Cancel. Qt's folder dialog unless
    // a test sets another.
    std::function<CString(QWidget* owner, const CString& start)> ChooseFolder;

    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void OnSetActive() override;

private:
    void FillStyleSheets();

    config::CReportOptsModel& model_;
    QLineEdit* folder_ = nullptr;
    QLineEdit* styleSheetPath_ = nullptr;
};

} // namespace tarnex::ui
