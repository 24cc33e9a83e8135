#pragma once

#include "platform/ui/DialogBase.h"
#include "process/editor/ParmEditModel.h"

#include <functional>
#include <map>
#include <memory>

class QLabel;
class QPrinter;

namespace tarnex::process::ui {

// "Parameter Edit": one X-code set of the parameter table in a PECK and a CUT column, with the
// head data and the ramped pierce values. OK and Copy change the table in memory only.
class CParmEditDlg : public tarnex::ui::CDialogBase {
public:
    enum : int { kCopy = 3, kPrint = 4 };

    CParmEditDlg(int resourceId, std::unique_ptr<CParmEditModel> model, QWidget* parent);

    CParmEditModel& Model() { return *model_; }
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id) override;

    // Where Print sends the page; by default the print dialog's printer.
    std::function<void(CParmEditDlg&)> PrintHook;

protected:
    void Refresh();
    void OnPierceSetChange();
    void OnReRead();

    std::unique_ptr<CParmEditModel> model_;
    std::map<int, QLabel*> labels_;
    bool busy_ = false;
};

class CRV10ParmEdit : public CParmEditDlg {
public:
    CRV10ParmEdit(CParmTableFile& table, int code, bool rapidPierce, const CString& libraryPath, bool metric,
                  QWidget* parent = nullptr);
};

class CRV30ParmEdit : public CParmEditDlg {
public:
    CRV30ParmEdit(CParmTableFile& table, int code, bool dc, bool rapidPierce, const CString& libraryPath,
                  bool threeGases, bool metric, QWidget* parent = nullptr);
    CRV30ParmEditModel& RV30() { return static_cast<CRV30ParmEditModel&>(*model_); }
};

// Paints the set's printout on the printer ("Courier", a page more where one is too short). The
// number of pages, 0 when the printer could not be painted on.
int PrintParmSet(QPrinter& printer, const CParmEditModel& model);

// The entry of the configuration's process page: edits the set of the code with the editor of the
// machine type (1 RV-10, 2 and 4 RV-30, 4 the DC variant). The dialog's result, 0 for another type.
int EditParmSet(CParmTableFile& table, int code, int machineType, bool rapidPierce, bool threeGases,
                const CString& libraryPath, bool metric, QWidget* parent);

} // namespace tarnex::process::ui
