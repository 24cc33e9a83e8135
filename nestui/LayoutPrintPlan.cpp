/*
 * Divides the part rows of each layout into printed pages and formats the two heading lines. The
 * constructor works out how many rows fit with and without the picture, then walks the layouts in
 * order, so that the last page of each one carries its picture.
 */
#include "nestui/LayoutPrintPlan.h"

#include "nest/Nest.h"

#include <algorithm>

namespace tarnex::nestui {

CLayoutPrintPlan::CLayoutPrintPlan(int pageHeight, int textHeight, const std::vector<int>& rows)
{
    // With P 1100 and h 10 the heading takes 121 and a row 32, which gives 30 rows on a table page
    // and 18 beside the picture.
    const int heading = 7 * textHeight + 51, row = 3 * textHeight + 2;
    rowsPerPage_ = std::max(2, (pageHeight - heading) / row);
    rowsWithPicture_ = std::max(1, (int(0.66 * pageHeight) - heading) / row);
    for (int layout = 0; layout < int(rows.size()); ++layout) {
        int first = 0, left = std::max(0, rows[size_t(layout)]);
        for (;;) {
            // With those limits 40 rows give pages from row 0 and row 30, while 20 rows fill one
            // page and leave the picture to a second. A layout without rows still gets its picture
            // page.
            if (left <= rowsWithPicture_) {
                pages_.push_back({layout, first, true});
                break;
            }
            pages_.push_back({layout, first, false});
            if (left > rowsPerPage_) {
                first += rowsPerPage_;
                left -= rowsPerPage_;
            } else {
                // The picture comes alone on the next page.
                first = -1;
                left = 0;
            }
        }
    }
}

CString CLayoutPrintPlan::LayoutLine(int number, int count, int copies, bool continued)
{
    return continued ? CString::Formatted(u"Layout %i of %i (cont.)       Copies: %i", number, count, copies)
                     : CString::Formatted(u"Layout %i of %i               Copies: %i", number, count, copies);
}

CString CLayoutPrintPlan::SheetLine(const CString& sheet)
{
    return CString::Formatted(u"Sheet: %-50.50s", ShortenTextLeft(StripCopySuffix(sheet), 50));
}

} // namespace tarnex::nestui
