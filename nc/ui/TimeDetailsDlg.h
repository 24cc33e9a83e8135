#pragma once

#include <QDialog>

namespace tarnex::nc {
class CPlotDoc;
}

namespace tarnex::nc::ui {

// "Estimated Run Time Details" of the plot's current sheet: each kind of work with its time and
// its share of the sheet's total.
class CTimeDetailsDlg : public QDialog {
public:
    explicit CTimeDetailsDlg(CPlotDoc& plot, QWidget* parent = nullptr);
};

} // namespace tarnex::nc::ui
