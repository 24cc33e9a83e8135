#pragma once

#include "config/DefaultSheetsModel.h"
#include "platform/ui/DialogBase.h"

#include <memory>

class CConfigData;
class CLaserReg;
class QListWidget;

namespace tarnex::ui {

// "New Default Sheet": one default sheet's size, grain and edge distances in the display unit.
class CNewDefaultSheet : public CDialogBase {
public:
    CNewDefaultSheet(CDefaultSheetEntry& entry, bool inches, QWidget* parent = nullptr);

    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    CNewDefaultSheetModel& Model() { return model_; }

private:
    CNewDefaultSheetModel model_;
    std::vector<CFormRow> rows_;
    bool metric_;
};

// "Default Sheets": the default sheet sizes of the configuration folder and, for the sheet
// selected, the materials it is offered for. OK writes DefaultSheetList.xml.
class CDefaultSheets : public CDialogBase {
public:
    enum : int {
        kSheets = 1923,
        kMaterials = 1105,
        kNew = 1846,
        kEdit = 3,
        kDelete = 1809,
        kSelectAll = 1531,
        kUnselectAll = 6,
    };

    // The list of the configuration's folder, its process entries' materials; lengths in the
    // display unit.
    CDefaultSheets(const CConfigData& config, const CLaserReg& settings, bool inches, QWidget* parent = nullptr);
    CDefaultSheets(const CString& folder, const CConfigData& config, const CLaserReg& settings, bool inches,
                   QWidget* parent = nullptr);

    CDefaultSheetsModel& Model() { return model_; }
    // How "New" and "Edit" run the sheet dialog; a test may answer it. Returns the dialog's result.
    std::function<int(CNewDefaultSheet&)> RunSheetDialog;

    bool OnInitDialog() override;
    void UpdateControls() override;
    void OnOK() override;
    void OnCommand(int id) override;

    // The sheet line clicked or moved to.
    void SelectSheet(int index);
    void EditSelected();

private:
    void FillSheets();
    void ShowMarks();
    void TakeMarks();

    CDefaultSheetsModel model_;
    bool inches_;
    QListWidget* sheets_ = nullptr;
    QListWidget* materials_ = nullptr;
    bool filling_ = false;
};

} // namespace tarnex::ui
