#pragma once

#include "common/Grain.h"
#include "platform/CString.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CDefaultSheetEntry;
class CDefaultSheetEntryList;
class CSheetEntry;

namespace tarnex::draw {
class CDrawSurface;
}

namespace tarnex::nestui {

class CNestDocument;
class CSheetListEditModel;

// "Sheet list does not have correct format!\n(ex: 96.0 48.0 1 N)"
inline constexpr int kSheetListBadFormat = 413;

// One line of a text sheet list: length and width in the display unit, quantity and grain letter.
struct CSheetListLine {
    double Length = 0, Width = 0; // as written
    int32_t Quantity = 0;
    int32_t Grain = kGrainNone;
};
// kStatusSuccess or 413; a size of 0 or less is refused as well, since it makes no sheet.
int ParseSheetListLine(std::string_view line, CSheetListLine& out);
// "%.3f in. x %.3f in." or "%.2f mm. x %.2f mm." of two lengths as shown.
CString SheetSizeName(double length, double width, bool inches);

enum SheetColumn : int { kSheetName = 1, kSheetQuantity = 2, kSheetGrain = 3 };

// The enabling the three sheet options give: best size for each layout, unlimited quantities,
// and whether the quantity cells take edits.
struct CSheetOptionState {
    bool BestPerLayoutEnabled = false;
    bool UnlimitedEnabled = true;
    bool QuantityEditable = true;
};

// The rules of the sheet list page over the document's sheet list; row r (from 1) is the r-th
// sheet.
class CSheetListModel {
public:
    CSheetListModel(CNestDocument& doc, bool inches) : doc_(doc), inches_(inches) {}
    void SetInches(bool inches) { inches_ = inches; }
    bool Inches() const { return inches_; }

    int RowCount() const;
    CSheetEntry* Entry(int row) const;
    CString CellText(int row, int column) const;
    int ValidateCell(int column, const CString& text, CString& message) const;
    void StoreCell(int row, int column, const CString& text);
    bool DeleteRow(int row);

    // After a change of the options: automatic best size without best size for each layout
    // forces unlimited quantities.
    CSheetOptionState UpdateSheetOptions();
    void OnNestOptionChanged();
    // The material typed or chosen: stored, and its default sheet-cutoff rule applied.
    void SetMaterial(const CString& material);
    // The configuration's materials and the nest's own.
    std::vector<CString> MaterialChoices() const;

    // Appends `entry` named "base[counter]" after loading its outline: kStatusSuccess, else the load's
    // status with nothing appended.
    int AddEntry(std::unique_ptr<CSheetEntry> entry, const CString& base);
    // Adds the dialog's chosen items as sheets, the first filling `first` and each further one a
    // fresh entry: kStatusSuccess, or the status of the first outline that did not load (said), after which
    // no more are added.
    int AddChosen(CSheetListEditModel& dialog, std::unique_ptr<CSheetEntry> first);
    // A new entry with the settings' sheet defaults.
    std::unique_ptr<CSheetEntry> NewEntry() const;

    // Reads a sheet list file (text or XML): kStatusSuccess, 207, 413 at a bad line, or the status of an
    // outline that did not load (said); the sheets before stay.
    int Import(const CString& path);
    int ImportText(std::string_view text);

    // The preview shows a sheet on the machine table: the box it fits is the table's travel
    // (width and height from the origin), so sheets of different sizes show at their own scale.
    // False when the row has no outline to show.
    bool PreviewBox(int row, double& width, double& height) const;
    // The row's sheet at its own coordinates, filled, with its grain arrow.
    void DrawPreview(int row, tarnex::draw::CDrawSurface& dc) const;

private:
    CNestDocument& doc_;
    bool inches_;
};

// The "Add/Edit Sheet" dialog's rules: a rectangle of typed size (item 0), a remnant file (item 1)
// or default sheets of the nest's material (items 2 on).
class CSheetListEditModel {
public:
    CSheetListEditModel(const CSheetEntry& entry, const CString& material, const CDefaultSheetEntryList& defaults,
                        bool inches, bool adding);

    void Refill(const CDefaultSheetEntryList& defaults);
    int ItemCount() const { return int(items_.size()); }
    CString ItemText(int item) const;
    const CDefaultSheetEntry* DefaultSheet(int item) const;

    // The selection after a change, with the current item: several default sheets together only
    // while adding; otherwise the current item alone.
    std::vector<int> Select(const std::vector<int>& selected, int current) const;
    // Which controls show: the sizes for a rectangle, the name and Browse for a remnant.
    bool SizesShown(int current) const { return current == 0; }
    bool NameShown(int current) const { return current == 1; }

    CString Text;                 // the remnant's file or the size text
    double Length = 0, Width = 0; // shown units
    bool Inches() const { return inches_; }

    // The entry from an item; the text becomes the size text of a rectangle or default sheet.
    void FillEntry(int item, CSheetEntry& entry);
    // OK: every chosen item in list order (none is dropped), the first one filling `entry`.
    void Accept(const std::vector<int>& selected, CSheetEntry& entry);
    const std::vector<int>& Chosen() const { return chosen_; }

private:
    std::vector<const CDefaultSheetEntry*> items_; // null for items 0 and 1
    CString material_;
    bool inches_;
    bool adding_;
    std::vector<int> chosen_;
};

} // namespace tarnex::nestui
