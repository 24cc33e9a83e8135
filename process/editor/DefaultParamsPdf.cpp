/*
 * Lays out rows of cells as a PDF with libharu and saves the result to disk. WriteDefaultParamsPdf
 * owns the document: it has BuildPages fill the pages once, then saves that same document until a
 * save succeeds or the user gives up. BuildPages walks the rows, opens a page when the last one is
 * full and has DrawTable draw the header line and the entries. Both convert their variable text
 * with EncodeIso8859_13 to match the font encoding. One CPdfError is shared by these steps, and
 * going on after a failure means clearing both it and the library's own error state.
 */
#include "process/editor/DefaultParamsPdf.h"

#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Path.h"

#include <hpdf.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace tarnex::process {

namespace {

// The upper half of ISO 8859-13, 0xA0 to 0xFF; the lower half is ASCII.
constexpr std::array<char16_t, 96> kUpperHalf = {
    0x00A0, 0x201D, 0x00A2, 0x00A3, 0x00A4, 0x201E, 0x00A6, 0x00A7, 0x00D8, 0x00A9, 0x0156, 0x00AB, 0x00AC, 0x00AD,
    0x00AE, 0x00C6, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x201C, 0x00B5, 0x00B6, 0x00B7, 0x00F8, 0x00B9, 0x0157, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00E6, 0x0104, 0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112, 0x010C, 0x00C9,
    0x0179, 0x0116, 0x0122, 0x0136, 0x012A, 0x013B, 0x0160, 0x0143, 0x0145, 0x00D3, 0x014C, 0x00D5, 0x00D6, 0x00D7,
    0x0172, 0x0141, 0x015A, 0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF, 0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5,
    0x0119, 0x0113, 0x010D, 0x00E9, 0x017A, 0x0117, 0x0123, 0x0137, 0x012B, 0x013C, 0x0161, 0x0144, 0x0146, 0x00F3,
    0x014D, 0x00F5, 0x00F6, 0x00F7, 0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x2019};

// The library's errors are recorded in the handler and checked after each step, never thrown
// through its C code.
struct CPdfError {
    // The first error since the last clearing; HPDF_OK means none so far.
    HPDF_STATUS Code = HPDF_OK;
};

// Keeps the first error, since the ones that follow are often just its consequences.
void OnPdfError(HPDF_STATUS error, HPDF_STATUS, void* data)
{
    // The pointer is the one handed to HPDF_New, so the CPdfError must live as long as the
    // document.
    auto* e = static_cast<CPdfError*>(data);
    if (e->Code == HPDF_OK)
        e->Code = error;
}

// One drawn table row: one row of 26 cells.
struct CPdfTableSpec {
    // DrawTable puts its texts in the bottom row, so a table of several rows would get grid lines
    // but no text in the upper ones.
    int Rows = 1;
    int Columns = kPartPropsPdfColumns;
    // Bottom is the lower edge: PDF coordinates start at the bottom of the page and y grows
    // upwards.
    float RowHeight = 0, ColumnWidth = 0, Left = 0, Bottom = 0;
    HPDF_Font Font = nullptr;
    float FontSize = 0;
    // Borrowed and must not be null. Too few texts leave the last cells empty, and surplus texts
    // are not drawn.
    const std::vector<CString>* Texts = nullptr;
};

// Draws the grid first and the texts second. It returns no status, so the caller has to look at
// the shared error afterwards.
void DrawTable(HPDF_Page page, const CPdfTableSpec& t)
{
    const float height = t.Rows * t.RowHeight, width = t.Columns * t.ColumnWidth;
    HPDF_Page_SetLineWidth(page, 1);
    HPDF_Page_Rectangle(page, t.Left, t.Bottom, width, height);
    for (int r = 1; r <= t.Rows; ++r) {
        HPDF_Page_MoveTo(page, t.Left, t.Bottom + r * t.RowHeight);
        HPDF_Page_LineTo(page, t.Left + width, t.Bottom + r * t.RowHeight);
    }
    for (int c = 1; c <= t.Columns; ++c) {
        HPDF_Page_MoveTo(page, t.Left + c * t.ColumnWidth, t.Bottom);
        HPDF_Page_LineTo(page, t.Left + c * t.ColumnWidth, t.Bottom + height);
    }
    // The path must be stroked before BeginText, because libharu does not accept text operators
    // while a path is open.
    HPDF_Page_Stroke(page);
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, t.Font, t.FontSize);
    for (int c = 0; c < t.Columns && size_t(c) < t.Texts->size(); ++c) {
        const float left = t.Left + c * t.ColumnWidth;
        const std::string text = EncodeIso8859_13((*t.Texts)[size_t(c)]);
        HPDF_Page_TextRect(page, left, t.Bottom + t.RowHeight, left + t.ColumnWidth, t.Bottom, text.c_str(),
                           HPDF_TALIGN_CENTER, nullptr);
    }
    HPDF_Page_EndText(page);
}

// The local date in the form the current C locale gives it; in the "C" locale that is
// month/day/year with two digits each.
std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%x", &local);
    return text;
}

// Builds the pages; false when the library reported an error.
bool BuildPages(HPDF_Doc doc, CPdfError& error, const CPartPropsCells& cells, const CString& configName,
                const CString& logoPath)
{
    HPDF_Font roman = HPDF_GetFont(doc, "Times-Roman", "ISO8859-13");
    HPDF_GetFont(doc, "Times-Bold", "ISO8859-13");
    if (error.Code != HPDF_OK)
        return false;
    HPDF_Image logo = nullptr;
    // Testing for the file first keeps a missing logo from raising a library error at all.
    if (!logoPath.IsEmpty() && std::filesystem::exists(ToNative(logoPath))) {
        logo = HPDF_LoadPngImageFromFile(doc, ToNative(logoPath).c_str());
        if (error.Code != HPDF_OK) {
            // A logo that fails to load is not fatal. Both states are cleared: libharu would
            // otherwise stay in its error state, and the next check of error.Code would end the
            // build.
            HPDF_ResetError(doc);
            error.Code = HPDF_OK;
            logo = nullptr;
        }
    }
    const std::string title = EncodeIso8859_13(CString(u"Default Parameters ") + configName);
    const std::string date = Today();
    // Zero lies below the page limit, so the first row opens the first page. With no rows no page
    // is added.
    float y = 0;
    int pageNumber = 1;
    HPDF_Page page = nullptr;
    float columnWidth = 0;
    for (const CPartPropsRow& row : cells.Rows) {
        // The header ends at 1500 - 90 - 12 = 1398 and an entry takes 40. After 33 entries y is 78
        // and one more fits; after 34 it is 38 and the next entry starts a new page.
        if (y <= 52) {
            page = HPDF_AddPage(doc);
            HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_LETTER, HPDF_PAGE_PORTRAIT);
            // Width and height replace the letter size set just before, and the fixed positions
            // below count on 2000 by 1500.
            HPDF_Page_SetWidth(page, 2000);
            HPDF_Page_SetHeight(page, 1500);
            const float h = HPDF_Page_GetHeight(page), w = HPDF_Page_GetWidth(page);
            // 25 units stay free on either side: (2000 - 50) / 26 gives columns 75 wide.
            columnWidth = (w - 50) / kPartPropsPdfColumns;
            HPDF_Page_BeginText(page);
            HPDF_Page_SetFontAndSize(page, roman, 24);
            HPDF_Page_TextOut(page, 30, h - 30, title.c_str());
            HPDF_Page_TextOut(page, 1890, h - 70, ("Page " + std::to_string(pageNumber)).c_str());
            HPDF_Page_TextOut(page, 1890, h - 30, date.c_str());
            HPDF_Page_EndText(page);
            // This is both the lower edge of the logo, whose 90 units reach the top of the page,
            // and the upper edge of the header row.
            y = h - 90;
            if (logo)
                HPDF_Page_DrawImage(page, logo, 800, y, 400, 90);
            CPdfTableSpec header{1, kPartPropsPdfColumns, 12, columnWidth, 25, y - 12, roman, 10, &cells.PdfHeaders};
            DrawTable(page, header);
            y = header.Bottom;
            ++pageNumber;
            if (error.Code != HPDF_OK)
                return false;
        }
        CPdfTableSpec entry{1, kPartPropsPdfColumns, 40, columnWidth, 25, y - 40, roman, 12, &row.PdfCells};
        DrawTable(page, entry);
        y -= 40;
        if (error.Code != HPDF_OK)
            return false;
    }
    return true;
}

} // namespace

// Works on single UTF-16 units, so a character stored as a surrogate pair becomes two question
// marks.
std::string EncodeIso8859_13(const CString& text)
{
    std::string out;
    out.reserve(size_t(text.GetLength()));
    for (char16_t c : text.View()) {
        if (c < 0xA0) {
            // The codes 0x80 to 0x9F are control characters and are replaced as well.
            out.push_back(c < 0x80 ? char(c) : '?');
            continue;
        }
        char byte = '?';
        for (size_t i = 0; i < kUpperHalf.size(); ++i)
            if (kUpperHalf[i] == c) {
                // The index in the table is the offset from 0xA0: U+0104 stands at index 32 and
                // becomes 0xC0.
                byte = char(0xA0 + i);
                break;
            }
        out.push_back(byte);
    }
    return out;
}

// The name goes in unchanged: "Shop" gives "DefaultParametersShop.pdf".
CString DefaultParamsPdfName(const CString& configName)
{
    return CString(u"DefaultParameters") + configName + CString(u".pdf");
}

// A document that cannot be created at all returns BuildFailed without a message, unlike a failure
// while the pages are built. Each way out after HPDF_New has succeeded frees the document.
PdfResult WriteDefaultParamsPdf(const CPartPropsCells& cells, const CString& configName, const CString& logoPath,
                                const CString& path, IInteraction& interaction,
                                const std::function<bool(const CString& question)>& retry)
{
    CPdfError error;
    HPDF_Doc doc = HPDF_New(OnPdfError, &error);
    if (!doc)
        return PdfResult::BuildFailed;
    if (!BuildPages(doc, error, cells, configName, logoPath)) {
        HPDF_Free(doc);
        interaction.ShowMessage(u"An error occurred creating the PDF file.", MessageKind::warning);
        return PdfResult::BuildFailed;
    }
    // Written beside the target and renamed over it, so that a failed save leaves the old file.
    const std::filesystem::path target = ToNative(path);
    const std::filesystem::path temp = target.string() + ".part";
    PdfResult result = PdfResult::Cancelled;
    for (;;) {
        // The handler keeps the first error, so one left from an earlier attempt would make a good
        // save look failed.
        error.Code = HPDF_OK;
        bool saved = HPDF_SaveToFile(doc, temp.string().c_str()) == HPDF_OK && error.Code == HPDF_OK;
        std::error_code ec;
        if (saved) {
            // The overload with an error code does not throw; a failed rename is treated like a
            // failed save and leads to the same question.
            std::filesystem::rename(temp, target, ec);
            saved = !ec;
        }
        if (saved) {
            result = PdfResult::Saved;
            break;
        }
        // Removes what a failed attempt may have left. The file may not exist, so the outcome is
        // ignored.
        std::filesystem::remove(temp, ec);
        // Without the reset libharu would refuse the next save because of the old error.
        HPDF_ResetError(doc);
        const CString question = CString::Formatted(
            u"Unable to save the PDF file [%s].  If it is open for viewing already, close it and retry.", path.c_str());
        if (!retry(question))
            break;
    }
    HPDF_Free(doc);
    return result;
}

} // namespace tarnex::process
