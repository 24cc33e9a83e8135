#pragma once

#include "platform/CString.h"
#include "platform/Document.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>

class QPagedPaintDevice;
class QTextDocument;

namespace tarnex {
class IInteraction;
}

namespace tarnex::app {

// ---- The text report's file form ----

// How a report file was written, so that a save writes it the same way.
struct CReportTextForm {
    enum class Charset { windows1252, utf8 };
    Charset Encoding = Charset::windows1252;
    bool ByteOrderMark = false; // a UTF-8 file that began with one
    bool CrLf = true;           // lines end in CR LF, else in LF
};

// The text of a report file with its lines ended by '\n'. Valid UTF-8 that is not plain ASCII is
// read as UTF-8, anything else as Windows-1252. A line may end in CR LF, LF, CR, or the CR CR LF
// of text written through a text-mode stream; each is one line end.
QString DecodeReportText(std::string_view bytes, CReportTextForm& form);
// The bytes of the text in the form. `lossy` (may be null) tells whether Windows-1252 lacked a
// character of the text, which then became '?'.
std::string EncodeReportText(const QString& text, const CReportTextForm& form, bool* lossy);

// ---- Printing the text report ----

// The pages of a printed text report: the file's path centred on row 2, the page's lines from
// row 3, each cut to 199 characters, and "Page N" and the date and time at the foot.
struct CReportPrintPlan {
    static constexpr int kMaxLineLength = 199;
    // Rows that are not lines: two above the first line, the footer's three and two more.
    static constexpr int kRowsOther = 7;

    int LineHeight = 1;
    int LinesPerPage = 1;
    int LineCount = 0;
    int PageCount = 1;

    // The first line of a page (from 1) and one past its last.
    int FirstLine(int page) const { return LinesPerPage * (page - 1); }
    int EndLine(int page) const;
};

// The plan for `lineCount` lines on a printable height, both in device pixels: at least one line
// per page, however small the page, and at least one page.
CReportPrintPlan PlanReportPrint(int lineCount, int printableHeight, int lineHeight);
// A line as printed: its first 199 characters (never half of a surrogate pair).
QString PrintedReportLine(const QString& line);

// Prints the lines of the text, the path and the date text (the caller's "%c") on the device, one
// device page per plan page, with the monospaced printer font of `family`. False when the device
// could not be painted on.
bool PrintReportText(QPagedPaintDevice& device, const QString& text, const CString& path, const QString& dateText,
                     const QString& family);

// ---- The XML report's style sheet ----

// The href of the report's first xml-stylesheet instruction; empty when it has none.
CString StyleSheetHref(std::string_view xml);
// The local file an href names: a relative href is taken from the report's folder ('\' as '/',
// and without case when the exact name is missing), an absolute one or a file: URL as it is. An
// href of any other scheme names no local file. Empty, with `why` set, when there is no such file.
CString ResolveStyleSheet(const CString& href, const CString& reportFolder, CString& why);

// What the XML report view shows.
struct CXmlReportPage {
    bool Html = false; // true: the style sheet's output; false: the report's XML text
    QString Text;      // HTML, or the plain text: the line saying why, then the XML
    CString Why;       // why the style sheet was not applied
};

// Applies the report's own local style sheet with xsltproc, started with an argument list and
// with no network, no writing and no folders made; waits at most `timeoutMs`. Any failure shows
// the XML text under a line saying why. `xsltproc` names the program (found on PATH).
CXmlReportPage TransformXmlReport(const CString& reportPath, const QString& xsltproc = QStringLiteral("xsltproc"),
                                  int timeoutMs = 30000);

// ---- The documents ----

// A text report (".rpt"): its text, kept as the text document the view edits, and the form it was
// read in. A save writes the text in that form; when Windows-1252 lacks a character of the text
// the user is asked whether to save as UTF-8 instead, and No saves nothing.
class CTextReportDocument : public CDocumentBase {
public:
    static constexpr int kTemplateId = 194;
    // The report's text holds characters that Windows-1252 lacks, and the user kept it.
    static constexpr int kStatusNotSavedEncoding = 7223;

    // `interaction` (may be null: the defaults answer) asks about the encoding.
    explicit CTextReportDocument(IInteraction* interaction = nullptr);
    ~CTextReportDocument() override;

    // The text; every edit of it is a change of the document.
    QTextDocument& Text() const { return *text_; }
    // The text with its lines ended by '\n'.
    QString PlainText() const;
    const CReportTextForm& Form() const { return form_; }
    int LineCount() const;

    int Save(const CString& path) override;

    // The plan for the report's lines on a printable height, in device pixels.
    CReportPrintPlan PrintPlan(int printableHeight, int lineHeight) const;
    // Prints the report with its path and the date and time as "%c".
    bool Print(QPagedPaintDevice& device, const QString& family) const;

protected:
    int ReadBytes(const std::string& bytes) override;
    int WriteBytes(std::string& bytes) const override;

private:
    IInteraction* interaction_;
    std::unique_ptr<QTextDocument> text_;
    CReportTextForm form_;
    bool loading_ = false;
};

// An XML report: what its own style sheet makes of it, or its XML under a line saying why. It is
// never saved.
class CXmlReportDocument : public CDocumentBase {
public:
    static constexpr int kTemplateId = 419;

    // `xsltproc` names the program that applies the sheet.
    explicit CXmlReportDocument(QString xsltproc = QStringLiteral("xsltproc"));

    // Always succeeds: a report that cannot be read or shown says why on its page.
    int Load(const CString& path) override;
    bool CanSave() const override { return false; }
    const CXmlReportPage& Page() const { return page_; }

private:
    QString xsltproc_;
    CXmlReportPage page_;
};

} // namespace tarnex::app
