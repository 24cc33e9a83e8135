#pragma once

#include "config/DefaultSheets.h"
#include "platform/CString.h"
#include "platform/FormRow.h"

#include <memory>
#include <vector>

class CConfigData;
class CLaserReg;

// The "Default Sheets" dialog without its window: the configuration folder's default sheet list,
// the material lines with their check marks, and the sheet line selected. The check marks belong
// to the selected sheet; they are written into it when another sheet is selected and on OK.
class CDefaultSheetsModel {
public:
    // Loads DefaultSheetList.xml of `folder`; the material lines are the configuration's
    // process-entry materials. `inches` is the display unit of the sheet lines.
    CDefaultSheetsModel(const CString& folder, const CConfigData& config, const CLaserReg& settings, bool inches);

    CDefaultSheetEntryList& List() { return list_; }
    const CDefaultSheetEntryList& List() const { return list_; }
    // One line per sheet, in list order, as the sheet list shows it.
    std::vector<CString> SheetLines() const;
    CString SheetLine(int index) const;
    const std::vector<CString>& MaterialLines() const { return materials_; }
    bool IsChecked(int line) const;
    void SetChecked(int line, bool checked);
    // "Select All" and "Unselect All".
    void CheckAll(bool checked);

    // The sheet line selected, -1 for none.
    int Selected() const { return selected_; }
    CDefaultSheetEntry* SelectedEntry() const;
    // The marks go into the sheet selected so far, then the new sheet's materials are checked:
    // each by the line of exactly its name (letter case ignored), else by the first line that
    // begins with it.
    void Select(int index);
    // "Edit", "Delete", "Select All", "Unselect All" and the material list work on a selected sheet.
    bool SelectionEnabled() const { return selected_ >= 0; }

    // A new entry with the settings' edge distances, for "New".
    std::unique_ptr<CDefaultSheetEntry> MakeEntry() const { return std::make_unique<CDefaultSheetEntry>(settings_); }
    // "New" after OK: the entry is appended and selected (the marks go into the sheet selected
    // before).
    int Append(std::unique_ptr<CDefaultSheetEntry> entry);
    // "Delete default sheet: %s ?"
    CString DeleteQuestion() const;
    // Yes: the selected sheet goes and nothing is selected.
    void DeleteSelected();

    // OK: the marks go into the selected sheet and the list is written; 1 when written.
    int Save();

private:
    void StoreMarks();

    const CLaserReg& settings_;
    bool inches_;
    CDefaultSheetEntryList list_;
    std::vector<CString> materials_;
    std::vector<bool> checked_;
    int selected_ = -1;
};

// "New Default Sheet": one entry's six lengths and its grain direction, edited on a working copy
// in the display unit. Apply writes the copy back.
class CNewDefaultSheetModel {
public:
    enum : int {
        kLength = 1392,
        kWidth = 1393,
        kGrain = 1107,
        kXMin = 1100,
        kXMax = 1101,
        kYMin = 1102,
        kYMax = 1099,
        kEdgesGroup = 1524,
    };

    explicit CNewDefaultSheetModel(CDefaultSheetEntry& entry);
    // The rows of the dialog: lengths shown with 3 decimals in inches and 2 in millimetres, not
    // range checked.
    std::vector<tarnex::CFormRow> Rows();
    std::vector<tarnex::CFormRow> EdgeRows();
    void Apply();

    float Length, Width, XMin, XMax, YMin, YMax;
    int Grain;

private:
    CDefaultSheetEntry& entry_;
};
