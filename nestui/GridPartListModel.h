#pragma once

#include "nest/PartListEditModel.h"
#include "platform/CString.h"
#include "platform/SharedTextIds.h"

#include <functional>
#include <memory>
#include <string_view>

class CGridPartEntry;

namespace tarnex::draw {
class CDrawSurface;
struct CPreviewFit;
} // namespace tarnex::draw

namespace tarnex::nestui {

class CNestDocument;

// The columns of the grid part grid.
enum GridPartColumn : int {
    kGridName = 1,
    kGridXLoc = 2,
    kGridYLoc = 3,
    kGridAngle = 4,
    kGridRows = 5,
    kGridCols = 6,
    kGridXInc = 7,
    kGridYInc = 8,
};

// The rules of a grid nest's part page over the nest's grid part list; row r (from 1) is the
// r-th entry. Lengths are shown and typed in the display unit the window shows.
class CGridPartListModel {
public:
    CGridPartListModel(CNestDocument& doc, std::function<bool()> inches) : doc_(doc), inches_(std::move(inches)) {}

    int RowCount() const;
    CGridPartEntry* Entry(int row) const;
    CString CellText(int row, int column) const;
    CString CellTooltip(int row, int column) const;
    bool IsCellReadOnly(int column) const { return column == kGridName; }
    // 0, or the message to show: 61712 or 61714 (with its bounds in `message`) for the angle,
    // rows and columns, 61713 for a length that is no number.
    int ValidateCell(int column, const CString& text, CString& message) const;
    // Stores a valid text (lengths from the display unit) and marks the nest changed.
    void StoreCell(int row, int column, const CString& text);
    bool DeleteRow(int row);

    // Adds a part file as a new entry: loaded and checked for its material, else dropped without
    // a word. The first entry of an empty list sets the nest's process type, and a preprocessed
    // part makes the sheet its own size (`sheetResized` then true).
    CGridPartEntry* Add(const CString& path, bool& sheetResized);
    // Another part file for the row: a file that does not load (said) or a refused material
    // keeps the old one. False when nothing changed.
    bool Replace(int row, const CString& path);

    // The part's material against the nest's (the nest takes the part's when it has none); false
    // for a part that is not loaded.
    bool CheckPartMaterial(const CGridPartEntry& entry);
    int GetEntryProcessType(const CGridPartEntry& entry) const;
    const CPart* FindEntryPart(const CGridPartEntry& entry) const;

    bool PreviewBox(int row, double& minX, double& minY, double& maxX, double& maxY) const;
    void DrawPreview(int row, tarnex::draw::CDrawSurface& dc, const tarnex::draw::CPreviewFit& fit) const;
    tarnex::nest::CPreviewTexts PreviewTexts(int row) const;

    // Reads a grid part list (text or XML): success, 207, or 212 at the first line that does not
    // give all eight fields (the lines before stay; the message is shown).
    int Import(const CString& path);
    int ImportText(std::string_view text);

private:
    bool Inches() const { return !inches_ || inches_(); }
    bool AddImported(std::unique_ptr<CGridPartEntry> entry);

    CNestDocument& doc_;
    std::function<bool()> inches_;
};

// The bounds of an integer column; false for a column that is not one.
bool GridColumnBounds(int column, int& low, int& high);

} // namespace tarnex::nestui
