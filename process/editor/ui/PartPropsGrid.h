#pragma once

#include "platform/ui/DialogBase.h"
#include "process/editor/DefaultParamsPdf.h"
#include "process/editor/PartPropsCells.h"

#include <functional>
#include <vector>

class CConfigData;
class CDefaultPartProps;
class CLaserReg;
class CProcParmEntry;
class QTableWidget;

namespace tarnex::process::ui {

// "Default Part Properties": the default part properties of every process entry side by side,
// the header row and the names frozen; a click on a name edits that entry's properties, and
// "Create PDF" writes the table as a PDF and opens it in the desktop's viewer. The entries are
// the caller's and are changed in place.
class CPartPropsGrid : public tarnex::ui::CDialogBase {
public:
    enum : int { kDialogId = 429, kTable = 1001, kCreatePdf = 1002 };

    CPartPropsGrid(std::vector<CProcParmEntry*> entries, const CConfigData& config, CLaserReg& settings, bool inches,
                   QWidget* parent = nullptr);

    QTableWidget* Table() const { return table_; }
    const CPartPropsCells& Cells() const { return cells_; }
    void BuildTable();
    // The click on an entry's name: its properties dialog, and the row again after OK.
    void OnEntryClicked(int row);
    void OnCreatePdf();

    // How an entry's properties are edited (the properties dialog; the dialog's result).
    std::function<int(CDefaultPartProps& props)> EditProps;
    // The path Save As gives for the proposed name, empty when cancelled.
    std::function<CString(const CString& proposed)> ChoosePdfPath;
    // Whether a failed save is tried again.
    std::function<bool(const CString& question)> AskRetry;
    // The PDF written last, empty when none was.
    const CString& WrittenPdf() const { return written_; }
    // An entry's properties were changed (its dialog closed with OK).
    bool Edited() const { return edited_; }

private:
    std::vector<CProcParmEntry*> entries_;
    const CConfigData& config_;
    CLaserReg& settings_;
    bool inches_;
    CPartPropsCells cells_;
    QTableWidget* table_ = nullptr;
    CString written_;
    bool edited_ = false;
};

// The entry of the configuration's process page: the table of the entries, modal; whether it
// changed an entry's properties.
bool ShowPartPropsGrid(std::vector<CProcParmEntry*> entries, const CConfigData& config, CLaserReg& settings,
                       bool inches, QWidget* parent);

} // namespace tarnex::process::ui
