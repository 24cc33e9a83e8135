/*
 * Turns a part's texts and model box into positions on one printed page, without drawing anything.
 * PrintedSetupNotes chooses the note lines, which suit the Notes of the input to LayOutPartPrint.
 * That function stacks them under the title, sets date and size on one bottom line and fits the
 * part into the room between. No state is kept between calls.
 */
#include "partedit/editor/PartPrintLayout.h"

#include <algorithm>
#include <cmath>

namespace tarnex::partedit {

namespace {

constexpr int kMargin = 15;
constexpr int kLineGap = 3;
constexpr int kBottomRoom = 35;
constexpr int kSideRoom = 30;

} // namespace

std::vector<CString> PrintedSetupNotes(const CString* labels, const CString* values, int count, bool printBlank)
{
    std::vector<CString> lines;
    for (int i = 0; i < count; ++i) {
        if (values[i].IsEmpty() && !(printBlank && !labels[i].IsEmpty()))
            continue;
        CString line = labels[i];
        line += CString(u" ");
        line += values[i];
        lines.push_back(line);
    }
    return lines;
}

CPartPrintLayout LayOutPartPrint(const CPartPrintInput& in)
{
    CPartPrintLayout out;
    const int h = in.TextHeight;
    const int line = h + kLineGap;
    out.Title = {in.Title, in.PageWidth / 2, h + kMargin};
    int y = out.Title.Y;
    for (const CString& note : in.Notes) {
        y += line;
        out.Notes.push_back({note, kMargin, y});
    }
    const int bottom = in.PageHeight - (h + kMargin);
    out.Date = {in.Date, kMargin, bottom};
    const double w = std::fabs(in.MaxX - in.MinX), ht = std::fabs(in.MaxY - in.MinY);
    out.Dimensions.Text = in.Inch ? CString::Formatted(u"X Dim:%3.3f in.  Y Dim:%3.3f in.", w, ht)
                                  : CString::Formatted(u"X Dim:%4.2f mm.  Y Dim:%4.2f mm.", w * 25.4, ht * 25.4);
    out.Dimensions.X = in.PageWidth / 2 + 7;
    out.Dimensions.Y = bottom;

    // A page too small for its header still gets a picture, never a mirrored one.
    const double availableHeight =
        std::max(1.0, double(in.PageHeight) - double(int(in.Notes.size()) + 2) * line - kBottomRoom);
    const double availableWidth = std::max(1.0, double(in.PageWidth) - kSideRoom);
    // With the default page and no notes the room is 1100 - 2 * 19 - 35 = 1027 high and 820 wide.
    // A part 10 by 5 inches is limited by its width there, so the scale is 820 / 10 = 82.
    if (w > 0 && ht > 0)
        out.Scale = availableHeight / availableWidth > ht / w ? availableWidth / w : availableHeight / ht;
    else if (w > 0)
        out.Scale = availableWidth / w;
    else if (ht > 0)
        out.Scale = availableHeight / ht;
    else
        out.Scale = 1;
    const int top = y + line;
    out.OffsetX = kMargin - out.Scale * in.MinX;
    // Puts the box's upper edge at logical -top, as logical y is negative down the page.
    out.OffsetY = -double(top) - out.Scale * in.MaxY;
    return out;
}

} // namespace tarnex::partedit
