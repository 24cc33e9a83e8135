#pragma once

#include "nest/PartListEditModel.h"
#include "platform/CString.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CGroup;
class CPart;
class CPartEntry;

namespace tarnex::draw {
class CDrawSurface;
struct CPreviewFit;
} // namespace tarnex::draw

namespace tarnex::nestui {

class CNestDocument;

// "Parts List does not have correct format!"
inline constexpr int kPartListBadFormat = 212;
// "Unable to Open the specified file, try again!"
inline constexpr int kCannotOpenList = 207;
// "Enter an integer." and "Enter an integer between %1 and %2."
inline constexpr int kEnterInteger = 61712;
inline constexpr int kEnterIntegerBetween = 61714;

// One line of a text part list: a name (in double quotes when it holds blanks), then quantity,
// filler and priority, then an order text.
struct CPartListLine {
    CString Name;
    bool IsGroup = false;
    int32_t Quantity = 1;
    int32_t Filler = 0;
    int32_t Priority = 5;
    CString Order;
};
// kStatusSuccess with the line read, or 212. A missing priority is the new entry's 5; for a group the
// second number is its priority when no third is given.
int ParsePartListLine(std::string_view line, CPartListLine& out);

// The columns of the part grid.
enum PartColumn : int { kPartName = 1, kPartOrder = 2, kPartQuantity = 3, kPartFiller = 4, kPartPriority = 5 };

// The rules of the part list page over the document's part list; row r (from 1) is the r-th
// entry.
class CPartListModel {
public:
    explicit CPartListModel(CNestDocument& doc) : doc_(doc) {}

    int RowCount() const;
    CPartEntry* Entry(int row) const;
    // What a cell shows: the file name for the name (its tooltip the whole name), " " for a
    // group's filler.
    CString CellText(int row, int column) const;
    CString CellTooltip(int row, int column) const;
    bool IsCellReadOnly(int row, int column) const;
    // Whether a typed text may be stored: 0, or the message to show (61712, or 61714 with its
    // bounds in `message`).
    int ValidateCell(int column, const CString& text, CString& message) const;
    // Stores a valid text and marks the nest changed (keeping the result).
    void StoreCell(int row, int column, const CString& text);
    // Removes the row's entry; the result is lost when it was a group or placed in a layout.
    bool DeleteRow(int row);
    // The dropped files that are added, with whether each is a group: ".prt" and ".grp" in any
    // case.
    static std::vector<std::pair<CString, bool>> DroppedParts(const std::vector<CString>& paths);
    // Adds the dropped part files; the number added.
    int Drop(const std::vector<CString>& paths);

    // Replaces the row's file by another part or group file: loaded and checked for its material
    // like an added one (the nest's result is then lost); a file that does not load (said) or a
    // refused material leaves the entry as it was. False when nothing changed.
    bool Replace(int row, const CString& path, bool group);

    // The preview of a row's part or group: its box in inches, its drawing at the fit in the
    // entry's colour on the "Part Preview" background, and the texts beside it (a part's size,
    // preprocessed features and notes; none for a group). False without a loaded part or group.
    bool PreviewBox(int row, double& minX, double& minY, double& maxX, double& maxY) const;
    void DrawPreview(int row, tarnex::draw::CDrawSurface& dc, const tarnex::draw::CPreviewFit& fit) const;
    tarnex::nest::CPreviewTexts PreviewTexts(int row, bool inches) const;

    // Reads a part list file (text or XML) into the part list: kStatusSuccess, 207, or 212 at a bad line (the
    // lines before stay).
    int Import(const CString& path);
    int ImportText(std::string_view text);

private:
    // Loads the entry like a replacement, checks its material and appends it; false when refused.
    bool AddImported(std::unique_ptr<CPartEntry> entry, bool quiet);

    CNestDocument& doc_;
};

// The bounds of a numeric column; false for a column that is not one.
bool PartColumnBounds(int column, int& low, int& high);

} // namespace tarnex::nestui
