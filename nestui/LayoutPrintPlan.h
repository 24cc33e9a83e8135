#pragma once

#include "platform/CString.h"

#include <vector>

namespace tarnex::nestui {

// One printed page of the layouts: the layout, its first part row (-1: no table on the page) and
// whether it is the layout's last page, which carries the layout's picture.
struct CPrintPage {
    int Layout = 0;
    int FirstRow = 0;
    bool Last = false;
};

// The pages that print every layout: a heading, the table of its parts (a row each, three text
// heights and two units high) and, on its last page, the picture of the layout in the lower part
// of the page. Lengths are logical units of 0.01 inch.
class CLayoutPrintPlan {
public:
    // `pageHeight` P and `textHeight` h; `rows` the number of part rows of each layout.
    CLayoutPrintPlan(int pageHeight, int textHeight, const std::vector<int>& rows);

    // Rows on a page of the table alone, and rows beside the picture.
    int RowsPerPage() const { return rowsPerPage_; }
    int RowsWithPicture() const { return rowsWithPicture_; }
    const std::vector<CPrintPage>& Pages() const { return pages_; }

    // The page's heading lines: "Layout %i of %i" with its copies, "(cont.)" after its first page.
    static CString LayoutLine(int number, int count, int copies, bool continued);
    // The sheet's name cut to its last 50 characters, as "Sheet: %-50.50s".
    static CString SheetLine(const CString& sheet);

private:
    int rowsPerPage_ = 2;
    int rowsWithPicture_ = 1;
    std::vector<CPrintPage> pages_;
};

} // namespace tarnex::nestui
