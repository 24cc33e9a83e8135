#pragma once

#include "config/ProcParmEntry.h"
#include "config/editor/ConfigEditorModel.h"
#include "platform/FormRow.h"
#include "process/records/ParmTableFile.h"

#include <vector>

// "Process Parameters" without its window: the process entries, where their parameter data lives
// (a library folder, the control's parameter table or the fiber machine's file, by machine type),
// the process names, the feed-rate modes with the arc classes, kerf compensation and G89 lines.
namespace tarnex::config {

class CProcParmCfgModel : public IConfigPageModel {
public:
    enum Id : int {
        kIdGrid = 3089,
        kIdInsert = 3174,
        kIdCopy = 3184,
        kIdDelete = 3182,
        kIdEditLibrary = 3183,
        kIdDefaultProps = 3187,
        kIdDefaultSheets = 3193,
        kIdPathGroup = 3191,
        kIdPath = 3185,
        kIdBrowse = 3186,
        kIdFeedrate = 3311,
        kIdArcPercent = 3312,
        kIdArcVariables = 3313,
        kIdArcGrid = 3090,
        kIdKerf = 3310,
        kIdPostKerf = 3314,
        kIdG89 = 3309,
    };

    explicit CProcParmCfgModel(CConfigEditorModel& editor);

    void LoadFromConfig(const CConfigData& config) override;
    void StoreToConfig(CConfigData& config) override;

    // The rows of the names, feed-rate, kerf and G89 fields.
    const std::vector<CFormRow>& Rows() const { return rows_; }

    // The page mode of the machine type chosen: 1 library and feed rate (type 0), 0 library
    // (full-feature types), 2 the control's parameter table (1, 2, 4), 3 kerf and feed rate (the
    // generic post), 4 the fiber machine's parameter file (15).
    int Mode() const;
    CString LibraryExtension() const;
    std::vector<CString> ColumnHeaders() const;
    CString PathGroupLabel() const;
    std::vector<CString> G89Items() const;
    bool PathShown() const { return Type() != 11; }
    bool FeedrateShown() const { return Type() != 11 && Type() != 15; }
    bool ArcBoxesShown() const;
    bool ArcGridShown() const { return ArcBoxesShown() && ArcFeedVariables != 0; }
    bool PostKerfShown() const { return UseKerf != 0 && Type() != 15; }
    bool G89Enabled() const { return Mode() != 2 || editor_.MacroExecutor() != 0; }
    // The library files of the folder with the mode's extension, in any case, sorted.
    std::vector<CString> LibraryChoices() const;

    int EntryCount() const { return int(Entries.size()); }
    void Insert();
    void Copy(int index);
    void Delete(int index);
    // The entries ascending by process, equal processes by material without case: the order the
    // default part parameters table shows them in. The list itself keeps the order it was read
    // in, so that a save changes no order nobody changed.
    std::vector<CProcParmEntry*> EntriesForDefaultProps();
    // The entries' indexes ascending by material without case, as the grid shows them.
    std::vector<int> MaterialOrder() const;
    // The process grid's cells, column 1 to the mode's count: what a cell shows, and storing a
    // typed text (empty when taken, else why not).
    CString CellText(int index, int column) const;
    CString StoreCell(int index, int column, const CString& text);
    // The arc grid: rows small, medium, large; columns radius, variable number.
    CString ArcCellText(int row, int column) const;
    CString StoreArcCell(int row, int column, const CString& text);

    // A new parameter table for mode 2: a modified table is written to the old file only when
    // the user agrees; a table that cannot be read leaves the old path and table.
    bool BrowseParmTable(const CString& path);
    // A new fiber parameter file for mode 4, read into the working copy.
    bool BrowseFiberFile(const CString& path);
    // The library file of an entry, inside the library folder; none (after a message) for a name
    // that is no plain file name.
    CString LibraryFileOf(int index);

    CString ProcessNames[12];
    CString LibraryPath;
    int FeedrateMode = 0, G89LineMode = 0, UseKerf = 1, PostKerfVariable = 0;
    int ArcFeedPercent = 0, ArcFeedVariables = 0;
    int ArcVariable[3] = {};
    float ArcRadius[3] = {};
    CParmTableFile ParmTable;
    std::vector<CProcParmEntry> Entries;

    // The configuration being edited, as the other pages hold it now.
    const CConfigData& Work() const { return editor_.Work(); }
    int MachineType() const { return Type(); }

private:
    int Type() const { return editor_.MachineType(); }

    CConfigEditorModel& editor_;
    std::vector<CFormRow> rows_;
};

} // namespace tarnex::config
