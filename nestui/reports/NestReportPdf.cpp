/*
 * Draws the production report as a PDF with the libharu library. WritePdf reads the model, creates
 * the document, sets up logo and fonts, and then adds the summary, the part blocks and the pages
 * of each sheet. PdfWriter carries the shared state, above all the current page that the drawing
 * helpers work on, so AddPage must run before any of them. Coordinates start at the bottom left of
 * the page, so the code moves down by lowering y. Library errors collect in one PdfError, and a
 * document with an error recorded is not saved.
 */
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nestui/reports/NestReport.h"
#include "nestui/reports/NestReportParts.h"
#include "nestui/reports/ReportModel.h"
#include "part/Part.h"
#include "part/PartImage.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/TextEncoding.h"
#include "platform/Units.h"

#include <hpdf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace tarnex::reports;

namespace {

using tarnex::kKgPerPound;
using tarnex::kMmPerInch;

// The library's errors are recorded, never thrown through its C code; every step checks.
struct PdfError {
    // Holds the first error since it was last cleared; HPDF_OK means every step so far went well.
    HPDF_STATUS code = HPDF_OK;
};

// Called by the library with the pointer given to HPDF_New. Only the first code is kept, because
// later errors are often just consequences of it.
void PdfErrorHandler(HPDF_STATUS error, HPDF_STATUS detail, void* data)
{
    (void)detail;
    auto* e = static_cast<PdfError*>(data);
    if (e->code == HPDF_OK)
        e->code = error;
}

// Used for measuring as well as drawing, so widths are taken from the same bytes that reach the
// page. The code page matches the WinAnsiEncoding of the fonts.
std::string Cp1252(const CString& text) { return tarnex::EncodeWindows1252(text.View()); }

// The page writer of one report: fonts, page number and the current page.
class PdfWriter {
public:
    // Stores only the document and the header values; the caller must set the fonts, and the logo
    // if there is one, before the first AddPage.
    PdfWriter(HPDF_Doc doc, const CString& title, std::tm now) : doc_(doc), title_(title), now_(now) {}

    HPDF_Doc doc_;
    HPDF_Page page_ = nullptr;
    HPDF_Font regular_ = nullptr, bold_ = nullptr;
    HPDF_Image logo_ = nullptr;
    CString title_;
    std::tm now_;
    int pageNumber_ = 0;
    // Size of the current page in points, read again by each AddPage and zero before the first.
    float W = 0, H = 0;

    // Makes a new page current and draws its frame and header, which reach down to H - 65, so
    // content has to start below that. A new page begins with a fresh graphics state and is left
    // here with the bold font at 12, so callers choose their own font afterwards, also when a
    // table runs on.
    void AddPage()
    {
        page_ = HPDF_AddPage(doc_);
        ++pageNumber_;
        W = HPDF_Page_GetWidth(page_);
        H = HPDF_Page_GetHeight(page_);
        // The logo is stretched to a fixed 200 by 45 box, centred in the header, whatever its own
        // proportions.
        if (logo_)
            HPDF_Page_DrawImage(page_, logo_, W / 2 - 100, H - 65, 200, 45);
        HPDF_Page_SetLineWidth(page_, 1);
        HPDF_Page_Rectangle(page_, 20, 20, W - 40, H - 40);
        HPDF_Page_MoveTo(page_, 20, H - 65);
        HPDF_Page_LineTo(page_, W - 20, H - 65);
        HPDF_Page_Stroke(page_);
        HPDF_Page_SetFontAndSize(page_, bold_, 12);
        TextAt(30, H - 40, u"Production Report:");
        TextAt(30, H - 56, title_);
        TextAt(W - 140, H - 32, CString::Formatted(u"Page: %i", pageNumber_));
        TextAt(W - 140, H - 46, CString(FormatReportTime(now_, "%I:%M:%S %p")));
        TextAt(W - 140, H - 60, CString(FormatReportTime(now_, "%B %d, %Y")));
    }

    // PDF text must stand between a begin and an end mark, and paths can't be built inside that
    // pair. Closing it after each string lets callers mix text and boxes freely.
    void TextAt(float x, float y, const CString& text)
    {
        HPDF_Page_BeginText(page_);
        HPDF_Page_TextOut(page_, x, y, Cp1252(text).c_str());
        HPDF_Page_EndText(page_);
    }

    // Measures with the font and size now set on the page, so the font must be chosen before text
    // is fitted.
    float Width(const CString& text) { return HPDF_Page_TextWidth(page_, Cp1252(text).c_str()); }

    // The text, or its tail after "..." when it is wider than maxW.
    CString Fit(const CString& text, float maxW)
    {
        if (Width(text) < maxW)
            return text;
        const int n = text.GetLength();
        // Each step drops one more leading character and overwrites the next three with dots.
        // "ABCDEFGHIJ" is tried first as "...EFGHIJ" and last as "...J", and the first that fits
        // is taken, which keeps as much of the end as possible.
        for (int i = 1; i <= n - 4; ++i) {
            CString t = text.Mid(i);
            t = CString(u"...") + t.Mid(3);
            if (Width(t) < maxW)
                return t;
        }
        // When even the shortest dotted form is too wide, the last three characters are returned
        // without dots. Texts of up to four characters never enter the loop and just lose their
        // first one. The result may still be wider than maxW.
        return n > 4 ? text.Mid(n - 3) : text.Mid(1);
    }

    // Here and in the other boxes, x and y give the lower left corner, and the text sits inset
    // above the bottom edge.
    void TextBox(float x, float y, float w, float h, const CString& text, float inset)
    {
        HPDF_Page_Rectangle(page_, x, y, w, h);
        HPDF_Page_Stroke(page_);
        TextAt(x + inset, y + inset, text);
    }

    void LabelBox(float x, float y, float w, float h, float labelW, const CString& label, const CString& value,
                  float inset)
    {
        // Text is painted with the fill colour too, so the grey of the label cell must go back to
        // black before the two strings are drawn.
        HPDF_Page_SetGrayFill(page_, 0.8f);
        HPDF_Page_Rectangle(page_, x, y, labelW, h);
        HPDF_Page_FillStroke(page_);
        HPDF_Page_SetGrayFill(page_, 0);
        HPDF_Page_Rectangle(page_, x + labelW, y, w - labelW, h);
        HPDF_Page_Stroke(page_);
        TextAt(x + inset, y + inset, label);
        TextAt(x + labelW + inset, y + inset, value);
    }

    void TableRow(float x, float y, float w, float h, float c1, float c2, const CString& t1, const CString& t2,
                  const CString& t3, float inset, bool heading)
    {
        // The fill is set before the rectangle because PDF doesn't allow a colour change while a
        // path is being built.
        if (heading)
            HPDF_Page_SetGrayFill(page_, 0.8f);
        // The frame and both dividers form one path, painted by a single call below. c1 and c2 are
        // the widths of the first two columns; the third takes what is left of w.
        HPDF_Page_Rectangle(page_, x, y, w, h);
        HPDF_Page_MoveTo(page_, x + c1, y);
        HPDF_Page_LineTo(page_, x + c1, y + h);
        HPDF_Page_MoveTo(page_, x + c1 + c2, y);
        HPDF_Page_LineTo(page_, x + c1 + c2, y + h);
        if (heading) {
            HPDF_Page_FillStroke(page_);
            HPDF_Page_SetGrayFill(page_, 0);
        } else {
            HPDF_Page_Stroke(page_);
        }
        TextAt(x + inset, y + inset, t1);
        TextAt(x + c1 + inset, y + inset, t2);
        TextAt(x + c1 + c2 + inset, y + inset, t3);
    }

    void ColourRow(float x, float y, float w, float h, float c1, float c2, const CString& t1, const CString& t2,
                   const CString& t3, float inset, uint32_t colour)
    {
        // The colour is packed as 0xRRGGBB and each part is scaled to 0..1, so 0xFF8000 gives 1.0,
        // about 0.5 and 0. Only the first cell is filled with it, which keeps the name and
        // quantity readable on any colour.
        HPDF_Page_SetRGBFill(page_, float((colour >> 16) & 0xFF) / 255, float((colour >> 8) & 0xFF) / 255,
                             float(colour & 0xFF) / 255);
        HPDF_Page_Rectangle(page_, x, y, c1, h);
        HPDF_Page_FillStroke(page_);
        HPDF_Page_SetGrayFill(page_, 0);
        HPDF_Page_Rectangle(page_, x + c1, y, w - c1, h);
        HPDF_Page_MoveTo(page_, x + c1 + c2, y);
        HPDF_Page_LineTo(page_, x + c1 + c2, y + h);
        HPDF_Page_Stroke(page_);
        TextAt(x + inset, y + inset, t1);
        TextAt(x + c1 + inset, y + inset, t2);
        TextAt(x + c1 + c2 + inset, y + inset, t3);
    }

    // A picture handed to the library from memory as RGB samples.
    HPDF_Image Image(const CPartImage& image)
    {
        // Three bytes per pixel, row by row from the top, so 100 by 50 pixels take 15000 bytes.
        // Bits above the red byte are dropped by the casts. The library copies the samples into
        // its own stream, so this buffer may go when the method returns.
        std::vector<HPDF_BYTE> rgb;
        rgb.reserve(size_t(image.Width()) * image.Height() * 3);
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const uint32_t p = image.Pixel(x, y);
                rgb.push_back(HPDF_BYTE(p >> 16));
                rgb.push_back(HPDF_BYTE(p >> 8));
                rgb.push_back(HPDF_BYTE(p));
            }
        return HPDF_LoadRawImageFromMem(doc_, rgb.data(), HPDF_UINT(image.Width()), HPDF_UINT(image.Height()),
                                        HPDF_CS_DEVICE_RGB, 8);
    }
};

// "logo.png" of the configuration folder, whatever the letter case of its name.
std::string FindLogo(const CString& folder)
{
    if (folder.IsEmpty())
        return {};
    // A folder that can't be opened yields no entries instead of an exception, and the report then
    // simply has no logo.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(tarnex::ToNative(folder), ec)) {
        const CString name = tarnex::FromNative(entry.path().filename().string());
        if (name.EqualsNoCase(CString(u"logo.png")) && entry.is_regular_file(ec))
            return entry.path().string();
    }
    return {};
}

CString Weight(double pounds, bool inches)
{
    // The weight comes in pounds, so 10 shows as "10.00 lb." or "4.54 kg.".
    return inches ? CString::Formatted(u"%.2f lb.", pounds) : CString::Formatted(u"%.2f kg.", pounds * kKgPerPound);
}

// The first page's summary of the program: its files, material, sheets, time and weight, down to
// the "Part Summary" heading. Returns where the part blocks begin.
float WriteSummary(PdfWriter& pdf, const CReportModel& m, bool inches)
{
    // AddPage leaves the bold font set, so the regular one is chosen before Fit measures anything.
    HPDF_Page_SetFontAndSize(pdf.page_, pdf.regular_, 12);
    // D is the width between margins of 30 on both sides. From here on y is the bottom edge of the
    // row about to be drawn, and each row lowers it by its height of 15.
    const float D = pdf.W - 60, half = D / 2;
    float y = pdf.H - 90;
    // The value cell is D - 120 wide; fitting to D - 130 leaves room for the inset on both sides.
    pdf.LabelBox(30, y, D, 15, 120, u"NC Filename:", pdf.Fit(m.ProgramPath, D - 130), 3);
    y -= 15;
    pdf.LabelBox(30, y, D, 15, 120, u"Configuration File:", m.ConfigName, 3);
    y -= 15;
    pdf.LabelBox(30, y, D, 15, 120, u"Process Library Files:", JoinLibraryNames(m.Libraries, false), 3);
    y -= 15;
    pdf.LabelBox(30, y, half, 15, 120, u"Material:", m.Material, 3);
    pdf.LabelBox(30 + half, y, D - half, 15, 120, u"Total Sheets:", CString::Formatted(u"%d", m.TotalSheets), 3);
    y -= 15;
    pdf.TableRow(30, y, D, 15, D - 180, 90, u"Sheet Name", u"Quantity", u"Grain", 3, true);
    y -= 15;
    for (const CReportSheetQuantity& q : m.SheetQuantities) {
        pdf.TableRow(30, y, D, 15, D - 180, 90, q.Name, CString::Formatted(u"%i", q.Count), AxisLetter(q.Grain), 3,
                     false);
        y -= 15;
    }
    pdf.LabelBox(30, y, half, 15, 120, u"Total Run Time:",
                 CString::Formatted(u"%02i:%02i:%02i", m.Hours, m.Minutes, m.Seconds), 3);
    pdf.LabelBox(30 + half, y, D - half, 15, 120, u"Total Part Weight:", Weight(m.TotalWeight, inches), 3);
    y -= 30;
    HPDF_Page_SetFontAndSize(pdf.page_, pdf.bold_, 18);
    pdf.TextAt(30, y, u"Part Summary");
    // The value returned is the top edge of the first part block, not the bottom of a row.
    return y - 10;
}

// The block of one part summary, its picture beside its values and setup notes; a part that is
// not loaded takes the block's place only.
float PartBlockHeight(const CReportPart& s) { return 60 + 12 * float(int(s.SetupNotes.size()) / 2); }

void WritePartBlock(PdfWriter& pdf, const CReportPart& s, const CReportModel& m, bool inches, float y)
{
    const CPart* part = s.Part;
    if (!part)
        return;
    // The height is five rows of 12 plus one row for every two notes, as the first note shares the
    // "Total Weight:" row: three notes give 72. WritePdf moves down by the same function, so a
    // change to the rows below must be matched there.
    const float D = pdf.W - 60, x = 30, height = PartBlockHeight(s);
    const double timeAll = m.TotalTime, weightAll = m.TotalWeight;
    float top = y;
    if (auto image = part->RenderToImage(100, 3, s.Color); image && !image->IsEmpty()) {
        // The longer side of the picture gets 50 points and the other follows the part's
        // proportions. A part of 20 by 10 is drawn 50 by 25 and centred in the square left of the
        // text column. A part without a width counts as square.
        const double a = part->SizeX > 0 ? double(part->SizeY) / part->SizeX : 1.0;
        const float w = a > 1 ? float(50 / a) : 50, h = a > 1 ? 50 : float(50 * a);
        if (HPDF_Image img = pdf.Image(*image))
            HPDF_Page_DrawImage(pdf.page_, img, x + 5 + (50 - w) / 2, y - 55 + (50 - h) / 2, w, h);
    }
    // Only the outer frame is drawn thick; the width goes back to 1 for the cells inside.
    HPDF_Page_SetLineWidth(pdf.page_, 2);
    HPDF_Page_Rectangle(pdf.page_, x, y - height, D, height);
    HPDF_Page_Stroke(pdf.page_);
    HPDF_Page_SetLineWidth(pdf.page_, 1);
    // y is the block's top edge, while the boxes are placed by their bottom edge, so the first row
    // starts one row height lower.
    top -= 12;
    HPDF_Page_SetFontAndSize(pdf.page_, pdf.regular_, 10);
    pdf.TextBox(x + 60, top, 20, 12, CString::Formatted(u"%i", s.Number), 3);
    pdf.TextBox(x + 80, top, D - 80, 12, pdf.Fit(s.Name, D - 90), 3);
    // The rounded total feeds both the printed time and its percentage, so the two agree.
    const double total = double(WholeSeconds(s.RunTimeTotal));
    // Both helpers capture top by reference, so lowering it once moves the left and the right
    // column to the next row together.
    auto left = [&](const CString& label, const CString& value) {
        pdf.LabelBox(x + 60, top, 280, 12, 80, label, value, 3);
    };
    auto right = [&](const CString& label, const CString& value) {
        pdf.LabelBox(x + 340, top, D - 340, 12, 70, label, value, 3);
    };
    top -= 12;
    left(u"Run Time:", s.RunTime == 0 ? CString(u"Not calculated") : MinSec(s.RunTime));
    right(u"Order:", pdf.Fit(s.Order, D - 415));
    top -= 12;
    left(u"Total Run Time:", MinSec(total) + CString::Formatted(u" (%.1f%% of overall total)",
                                                                timeAll > 0 ? total / timeAll * 100.0 : 0.0));
    right(u"Total Qty:", CString::Formatted(u"%i  (%i required, %i filler)", s.Nested, s.Required, s.Fillers));
    top -= 12;
    left(u"Weight:", Weight(s.Weight, inches));
    // The part's own extents, as its file keeps them.
    right(u"Extents:",
          inches ? CString::Formatted(u"%.3f in. x %.3f in.", part->SizeX, part->SizeY)
                 : CString::Formatted(u"%.2f mm. x %.2f mm.", part->SizeX * kMmPerInch, part->SizeY * kMmPerInch));
    top -= 12;
    // Shares over a total of 0 show 0.
    const double share = weightAll > 0 ? s.TotalWeight / weightAll * 100.0 : 0.0;
    left(u"Total Weight:", Weight(s.TotalWeight, inches) + CString::Formatted(u" (%.1f%% of overall total)", share));
    // An empty box keeps the right column closed when there is no note to put beside the total
    // weight.
    if (s.SetupNotes.empty())
        pdf.TextBox(x + 340, top, D - 340, 12, CString(), 3);
    // The first note sits beside "Total Weight:", the next two on the row below, and so on.
    for (size_t i = 0; i < s.SetupNotes.size(); ++i) {
        const auto& [label, value] = s.SetupNotes[i];
        // A right-hand cell completes its row, so top moves only after it. With three notes the
        // first goes right, then the second left and the third right on the next row.
        if (i % 2 == 0) {
            right(label, value);
            top -= 12;
        } else {
            left(label, value);
        }
    }
}

// The page of one sheet (more when its table runs on): its values, its parts and its picture.
void WriteSheetPage(PdfWriter& pdf, const CReportLayout& sheet, bool inches, const CNest& nest,
                    const ILayoutPictures* pictures, int pictureMode)
{
    // The layout is used without a test, so a sheet must come with its Layout set.
    const CNestLayout& l = *sheet.Layout;
    pdf.AddPage();
    HPDF_Page_SetFontAndSize(pdf.page_, pdf.bold_, 18);
    pdf.TextAt(30, pdf.H - 85,
               sheet.Copies == 1 ? CString::Formatted(u"Sheet %i", sheet.First)
                                 : CString::Formatted(u"Sheet %i - %i", sheet.First, sheet.Last));
    HPDF_Page_SetFontAndSize(pdf.page_, pdf.regular_, 12);
    // hw is the width of one of the two columns, so the table and the picture may use 2 * hw
    // between the margins.
    const float x = 30, hw = pdf.W / 2 - x;
    float y = pdf.H - 105;
    auto row = [&](const char16_t* l1, const CString& v1, const char16_t* l2, const CString& v2) {
        pdf.LabelBox(x, y, hw, 15, 120, l1, v1, 3);
        pdf.LabelBox(x + hw, y, hw, 15, 120, l2, v2, 3);
        y -= 15;
    };
    // Distances arrive in inches and are shown here in centimetres for metric, unlike the CSV
    // report's millimetres: 100 becomes "254.0 cm".
    auto distance = [&](double d) {
        return inches ? CString::Formatted(u"%.1f in.", d) : CString::Formatted(u"%.1f cm", d * 2.54);
    };
    const int sub = sheet.Subroutine;
    row(u"Name:", sheet.Name, u"Grain:", AxisLetter(sheet.Grain));
    row(u"Copies:", CString::Formatted(u"%i", sheet.Copies), u"Layout Number:",
        CString::Formatted(u"%i", sheet.Position));
    row(u"Utilization:", CString::Formatted(u"%.2f %%", sheet.Utilization), u"Rapid Distance:",
        distance(sheet.RapidDistance));
    row(u"Cut Distance:", distance(sheet.CutDistance), u"Run Time:", Hms(sheet.RunTime));
    // Without a subroutine the cell stays but is blank, so that -1 never appears in the report.
    row(u"Subroutine:", sub == -1 ? CString() : CString::Formatted(u"%i", sub), u"Total Parts:",
        CString::Formatted(u"%i", sheet.TotalParts));
    auto heading = [&] {
        pdf.TableRow(x, y, 2 * hw, 15, 25, 2 * hw - 80, u"#", u"Part Name", u"Quantity", 3, true);
        y -= 15;
    };
    heading();
    bool firstRow = true;
    for (const CReportLayoutPart& lp : sheet.Parts) {
        // A row that does not fit goes on a new page under a repeated heading; checked before
        // the row, so the table never ends on a page of its heading alone.
        if (!firstRow && y - 5 < 20) {
            pdf.AddPage();
            // The new page starts in the header's bold font, so the table's font is set again
            // before Fit measures the next name.
            HPDF_Page_SetFontAndSize(pdf.page_, pdf.regular_, 12);
            // This is the bottom edge of the repeated heading; its top at H - 80 clears the header
            // line at H - 65.
            y = pdf.H - 95;
            heading();
        }
        firstRow = false;
        pdf.ColourRow(x, y, 2 * hw, 15, 25, 2 * hw - 80, CString::Formatted(u"%i", lp.SummaryNumber),
                      pdf.Fit(lp.Name, 2 * hw - 90), CString::Formatted(u"%i", lp.Quantity), 3, lp.Color);
        y -= 15;
    }
    if (!pictures)
        return;
    // The picture wants a height of at least 0.8 * hw, which is 208 points when hw is 260. With
    // less room below the table it moves to a page of its own.
    if (y - 25 < 0.8f * hw) {
        pdf.AddPage();
        HPDF_Page_SetFontAndSize(pdf.page_, pdf.regular_, 12);
        y = pdf.H - 95;
    }
    if (auto image = pictures->LayoutPicture(nest, l, 800, pictureMode); image && !image->IsEmpty()) {
        // The picture takes the full width unless that makes it too tall. With 520 by 400
        // available, a ratio of 0.5 gives 520 by 260, while a ratio of 1 is limited by the height
        // and gives 400 by 400. A sheet length of 0 counts as square.
        const double a = l.SheetLength > 0 ? l.SheetWidth / l.SheetLength : 1.0;
        // Leaving 25 points keeps the lowest possible picture edge just above the page frame at
        // 20.
        const double h0 = y - 25, w0 = 2 * hw;
        double w = w0, h = a * w0;
        if (a > h0 / w0) {
            h = h0;
            w = std::min(w0, h0 / a);
        }
        if (HPDF_Image img = pdf.Image(*image))
            HPDF_Page_DrawImage(pdf.page_, img, x, float(y - h), float(w), float(h));
    }
}

// The document written whole to memory and put in place atomically; a failed save asks to retry.
bool SavePdf(HPDF_Doc doc, PdfError& error, const CString& path, tarnex::IInteraction* interaction)
{
    // Repeats until the file is in place or the user gives up; the document is written out anew on
    // each round.
    for (;;) {
        std::string bytes;
        if (HPDF_SaveToStream(doc) == HPDF_OK) {
            // Rewinds the stream so that the read below starts at its first byte.
            HPDF_ResetStream(doc);
            HPDF_UINT32 size = HPDF_GetStreamSize(doc);
            bytes.resize(size);
            HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
            // The read call sets size to the number of bytes it delivered, so the string is cut to
            // what really arrived.
            bytes.resize(size);
        }
        // Cleared before the file is tried, so that an error from this round doesn't stop the next
        // one. Empty bytes are what marks a failed write to memory.
        error.code = HPDF_OK;
        HPDF_ResetError(doc);
        if (!bytes.empty() && tarnex::AtomicSaveFile(tarnex::ToNative(path), bytes))
            return true;
        // The answer is the index of the chosen button, so only 0 means retry. Without an
        // interaction the answer is 1, which ends the loop when nobody can be asked.
        const int answer =
            interaction ? interaction->Choose(CString::Formatted(u"Unable to save the PDF file [%s].  If it is "
                                                                 u"open for viewing already, close it and retry.",
                                                                 path),
                                              {CString(u"Retry"), CString(u"Cancel")}, 1)
                        : 1;
        if (answer != 0)
            return false;
    }
}

} // namespace

bool CNestReport::WritePdf(CNest& nest, const CReportProgram& program, bool reopen)
{
    const CConfigData& c = Config();
    const bool inches = services_.Inches;
    const CReportModel m = Model(nest, program);
    const CString path = FileName(program.Path, u".report.pdf");
    // The header title is the program's file name without extension, "part12" for "part12.nc". A
    // dot in first place doesn't count as the start of an extension.
    CString title = tarnex::FileNamePart(program.Path);
    if (const int dot = title.ReverseFind(u'.'); dot > 0)
        title = title.Left(dot);
    // The document keeps a pointer to this object for its error handler, so it must outlive the
    // document.
    PdfError error;
    HPDF_Doc doc = HPDF_New(PdfErrorHandler, &error);
    if (!doc)
        return false;
    PdfWriter pdf(doc, title, m.Created);
    if (const std::string logo = FindLogo(c.ConfigFolder); !logo.empty()) {
        pdf.logo_ = HPDF_LoadPngImageFromFile(doc, logo.c_str());
        // The logo is optional, so a picture that can't be loaded is forgotten instead of failing
        // the report. The recorded code must be cleared here, or the check before saving would
        // reject the whole document.
        if (error.code != HPDF_OK) {
            HPDF_ResetError(doc);
            error.code = HPDF_OK;
            pdf.logo_ = nullptr;
        }
    }
    HPDF_SetInfoAttr(doc, HPDF_INFO_AUTHOR, "KORVANE Ondrel");
    HPDF_SetInfoAttr(doc, HPDF_INFO_PRODUCER, "KORVANE ZARERAZADUDO");
    HPDF_SetInfoAttr(doc, HPDF_INFO_TITLE, Cp1252(title).c_str());
    // Set before the first page, since the library applies the mode to pages and images as they
    // are created.
    HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
    // Base fonts take the Windows code page so that 8-bit text shows its own glyphs.
    pdf.regular_ = HPDF_GetFont(doc, "Times-Roman", "WinAnsiEncoding");
    pdf.bold_ = HPDF_GetFont(doc, "Times-Bold", "WinAnsiEncoding");

    // Comes after the logo and fonts because the page header draws with both.
    pdf.AddPage();
    float y = WriteSummary(pdf, m, inches);
    for (const CReportPart& part : m.Parts) {
        const float height = PartBlockHeight(part);
        // A block stays whole: it needs its height and a gap of 10 above the frame line at 20. A
        // block of 60 still fits at y = 90 but moves to a new page at 89.
        if (y - height - 10 < 20) {
            pdf.AddPage();
            y = pdf.H - 75;
        }
        WritePartBlock(pdf, part, m, inches, y);
        y -= height + 10;
    }
    for (const CReportLayout& sheet : m.Sheets) {
        WriteSheetPage(pdf, sheet, inches, nest, services_.LayoutPictures, c.ReportShowCutSequence ? 2 : 1);
        // Once an error is recorded the report won't be saved, so rendering further sheet pictures
        // would be wasted.
        if (error.code != HPDF_OK)
            break;
    }

    bool saved = false;
    // Any error kept from the drawing steps means that no file is written, and an earlier report
    // on disk stays as it was.
    if (error.code != HPDF_OK) {
        if (services_.Interaction)
            services_.Interaction->ShowMessage(u"An error occurred creating the PDF report file.",
                                               tarnex::MessageKind::warning);
    } else {
        saved = SavePdf(doc, error, path, services_.Interaction);
    }
    // Freed on success and failure alike. The pages, fonts and images belong to the document and
    // go with it, so pdf must not be used after this.
    HPDF_Free(doc);
    if (!saved)
        return false;
    // Recorded only once the file is in place, so a failed or cancelled save keeps the nest's
    // previous report path.
    nest.Report = path;
    if (reopen && services_.Documents)
        services_.Documents->OpenExternal(path);
    return true;
}
