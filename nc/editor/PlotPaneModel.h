#pragma once

#include "platform/CString.h"

#include <functional>
#include <vector>

namespace tarnex::nc {

class CPlotDoc;
class CSheetData;

// A run time as hours, two-digit minutes and seconds with one decimal ("1:02:05.3"), rounded to
// the tenth; "---" for a time that is not a number.
CString FormatPlotTime(double seconds);
// The share of `time` in `total` as "%i %", or "---" when the total is not above 0.001 s.
CString FormatPlotShare(double time, double total);

// One row of the run-time details: its label, the ids of its two fields and their texts.
struct CPlotDetailRow {
    CString Label;
    int TimeField = 0, ShareField = 0;
    CString Time, Share;
};

// A text of a printed sheet page: in column 0 (x 15), 1 to 3 (a quarter, half and three quarters
// of the width, plus 7) or -1 (centred), on line `Line` counted from 0 at the top; line -1 is the
// foot of the page.
struct CPlotPageText {
    int Column = 0;
    int Line = 0;
    CString Text;
};

// The detail line of a process library on a printed page: empty when it does not load.
using PlotLibraryDetail = std::function<CString(const CString& library, const CSheetData& sheet, bool inch)>;

// What the plot window shows of its document: the pane's texts, paging through the sheets, the
// run-time details, the move under the mouse with its tip, and the header of a printed sheet.
class CPlotPaneModel {
public:
    enum : int {
        kPane = 702,
        kRapidValue = 7079,
        kRapidUnit = 7080,
        kContourValue = 7081,
        kContourUnit = 7082,
        kSheetCount = 7088,
        kSheetNumber = 7089,
        kNext = 7086,
        kPrev = 7087,
        kDetails = 7090,
        kDetailsDialog = 705,
    };

    explicit CPlotPaneModel(CPlotDoc& doc) : doc_(doc) {}

    const CSheetData* Sheet() const;

    CString DistanceText(double inches, bool inch) const;
    CString RapidText(bool inch) const;
    CString ContourText(bool inch) const;
    static CString UnitText(bool inch);
    CString DetailsCaption() const;
    CString SheetNumberText() const;
    CString SheetCountText() const;
    // Said wherever the sheet's figures are shown when the plot is incomplete: it stopped at its
    // move limit, the program stopped with an error (named with its line), or a library it
    // selects could not be read; empty when it is complete.
    CString CutShortText() const;

    // Next and Prev page when there is more than one sheet.
    bool CanPage() const;
    // The next or previous sheet, wrapping round; the document's extents become the sheet's.
    void Next();
    void Prev();
    void ShowSheet(int number);

    // The thirteen rows of the details of the current sheet.
    std::vector<CPlotDetailRow> DetailRows() const;

    // The move of the current sheet nearest (x, y), within `tolerance`; a later move wins a tie.
    // -1 when none is that near.
    int FindMoveAt(double x, double y, double tolerance) const;
    // Where move `index` of the current sheet starts.
    void MoveStart(int index, double& x, double& y) const;
    // The tip's lines for move `index`.
    std::vector<CString> TipLines(int index, bool inch) const;

    // The header and foot of the printed page of sheet `number` (1-based); `keys` are the
    // captions of the sheet's ten header texts, `printedAt` the date and time of printing.
    std::vector<CPlotPageText> PageTexts(int number, bool inch, const CString& configuration,
                                         const std::vector<CString>& keys, const CString& printedAt,
                                         const PlotLibraryDetail& libraryDetail = {}) const;

private:
    CPlotDoc& doc_;
};

} // namespace tarnex::nc
