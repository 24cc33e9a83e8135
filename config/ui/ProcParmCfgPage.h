#pragma once

#include "platform/ui/DialogBase.h"

#include <functional>

class QGroupBox;
class QLineEdit;
class QMenu;
class QTableWidget;
class QTableWidgetItem;

namespace tarnex::config {
class CConfigEditorModel;
class CProcParmCfgModel;
} // namespace tarnex::config

namespace tarnex::ui {

class CGridList;

// What the "Process Parameters" page opens in other parts of the program; the main window fills
// them. Each is given the page as owner.
struct ProcParmHooks {
    // Opens a file as a document (a process library in its editor).
    std::function<bool(const CString& path)> OpenFile;
    // The control parameter editor of an X code on the page's parameter table; true when changed.
    std::function<bool(QWidget* owner, config::CProcParmCfgModel& page, int xCode)> EditProcessData;
    // The default part parameters table over the page's entries, in the page's order; whether it
    // changed an entry's properties.
    std::function<bool(QWidget* owner, config::CProcParmCfgModel& page)> EditDefaultProps;
};

// "Process Parameters": the process entries in a grid whose columns follow the machine type, the
// parameter data's place, the process names, feed rates with the arc classes, kerf and G89.
class CProcParmCfg : public CPropertyPageBase {
public:
    CProcParmCfg(config::CConfigEditorModel& editor, config::CProcParmCfgModel& model, QWidget* parent = nullptr);

    ProcParmHooks Hooks;
    // Asks for a folder (modes of a library folder) or a file (the parameter table and the fiber
    // file); empty for Cancel. Qt's dialogs unless a test sets others.
    std::function<CString(QWidget* owner, const CString& start)> ChooseFolder;
    std::function<CString(QWidget* owner, const CString& start)> ChooseFile;

    QTableWidget& Grid() const;
    QTableWidget& ArcGrid() const { return *arcGrid_; }

    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void OnSetActive() override;

    void OnInsert();
    void OnCopy();
    void OnDelete();
    void OnEditLibrary();
    void OnDefaultProps();
    void OnDefaultSheets();
    void OnBrowse();
    // The right button's menu of a data row (196, or 197 in mode 2); the caller owns it.
    QMenu* MakeRowMenu();

private:
    void FillGrid();
    void FillArcGrid();
    void OnCellChanged(QTableWidgetItem* item);
    void OnArcCellChanged(QTableWidgetItem* item);
    // The entry a grid row shows (the grid sorts by material; the list keeps its order), or -1.
    int EntryOfRow(int row) const;
    int CurrentEntry() const;

    config::CConfigEditorModel& editor_;
    config::CProcParmCfgModel& model_;
    CGridList* grid_ = nullptr;
    QTableWidget* arcGrid_ = nullptr;
    QGroupBox* pathGroup_ = nullptr;
    bool filling_ = false;
    std::vector<int> rows_;
};

} // namespace tarnex::ui
