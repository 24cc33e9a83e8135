/*
 * Reads, writes and prints text reports, and turns XML reports into a page through xsltproc. Text
 * goes from bytes through DecodeReportText into a QTextDocument, and back through PlainText and
 * EncodeReportText; the CReportTextForm noted on reading carries encoding, mark and line ends to
 * the save. Printing takes the same plain text and pages it by PlanReportPrint. For XML,
 * StyleSheetHref finds the reference, ResolveStyleSheet the file, and TransformXmlReport runs the
 * sheet; a failure on that path becomes text on the page, not an error status.
 */
#include "app/ReportDocuments.h"

#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/TextEncoding.h"
#include "platform/ui/QtText.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QProcess>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <ctime>

namespace tarnex::app {

namespace {

// Views the string's own UTF-16 buffer without a copy, so the QString must outlive the view and
// stay unchanged meanwhile.
std::u16string_view View(const QString& text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

// The documents' "could not be written" status.
constexpr int kStatusWriteFailed = 7221;

// Copies the characters, so a temporary QString may be passed.
CString C(const QString& text) { return CString(std::u16string(View(text))); }

// Every line end becomes '\n'. CR and LF are the same single bytes in both encodings read here.
std::string JoinLineEnds(std::string_view bytes, bool& crlf)
{
    std::string out;
    out.reserve(bytes.size());
    bool sawCrLf = false, sawLf = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            // CR CR LF, CR LF and a lone CR are each one line end.
            if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n')
                i += 2, sawCrLf = true;
            else if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i, sawCrLf = true;
            // The index has already moved over the rest of the line end: CR CR LF gives one '\n',
            // while CR CR before a letter gives two.
            out += '\n';
        } else {
            if (c == '\n')
                sawLf = true;
            out += c;
        }
    }
    // One CR LF is enough to make the whole file CR LF on the next save, even with bare LFs mixed
    // in. A file without any LF, such as a single line, counts as CR LF too.
    crlf = sawCrLf || !sawLf;
    return out;
}

QString Decode1252(std::string_view bytes)
{
    const std::u16string text = DecodeWindows1252(bytes);
    return QString::fromStdU16String(text);
}

} // namespace

QString DecodeReportText(std::string_view bytes, CReportTextForm& form)
{
    // Starts from the defaults, so nothing from an earlier read stays in the form.
    form = CReportTextForm();
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    std::string_view body = bytes;
    // The mark counts only when the rest is valid UTF-8; otherwise its three bytes stay in the
    // body and are read as Windows-1252 characters. A marked file of plain ASCII still counts as
    // UTF-8.
    if (body.substr(0, kBom.size()) == kBom && IsValidUtf8(body.substr(kBom.size()))) {
        form.Encoding = CReportTextForm::Charset::utf8;
        form.ByteOrderMark = true;
        body.remove_prefix(kBom.size());
    } else if (!IsAscii(body) && IsValidUtf8(body)) {
        // Unmarked plain ASCII stays Windows-1252, since its bytes are the same in both encodings.
        form.Encoding = CReportTextForm::Charset::utf8;
    }
    const std::string joined = JoinLineEnds(body, form.CrLf);
    if (form.Encoding == CReportTextForm::Charset::utf8) {
        // The file's own mark is taken off above; a second one is text, which the decoder would
        // otherwise drop as a mark.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(QByteArrayView(joined.data(), qsizetype(joined.size())));
    }
    return Decode1252(joined);
}

std::string EncodeReportText(const QString& text, const CReportTextForm& form, bool* lossy)
{
    QString lines = text;
    // The text must have bare '\n' ends, as DecodeReportText and PlainText give them: a CR LF in
    // it would come out as CR CR LF.
    if (form.CrLf)
        lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // Cleared before the branch, so the UTF-8 path, which returns early, also reports false.
    if (lossy)
        *lossy = false;
    if (form.Encoding == CReportTextForm::Charset::utf8) {
        const QByteArray utf8 = lines.toUtf8();
        std::string bytes = form.ByteOrderMark ? std::string("\xEF\xBB\xBF") : std::string();
        bytes.append(utf8.constData(), size_t(utf8.size()));
        return bytes;
    }
    return EncodeWindows1252(View(lines), '?', lossy);
}

// The minimum ends the last page with the text: 130 lines at 63 a page end page 3 at 130, not 189.
int CReportPrintPlan::EndLine(int page) const { return std::min(LineCount, LinesPerPage * page); }

// For 130 lines, height 700 and line height 10, (700 - 70) / 10 = 63 lines fit a page, and (130 +
// 62) / 63 rounds up to 3 pages. Zero lines still give one page, which carries the path and the
// foot.
CReportPrintPlan PlanReportPrint(int lineCount, int printableHeight, int lineHeight)
{
    CReportPrintPlan plan;
    // At least 1, because it is a divisor below.
    plan.LineHeight = std::max(1, lineHeight);
    plan.LineCount = std::max(0, lineCount);
    // A page too small for its header and footer still takes a line, so that the count of pages
    // stays finite and every line is printed.
    plan.LinesPerPage =
        std::max(1, (printableHeight - CReportPrintPlan::kRowsOther * plan.LineHeight) / plan.LineHeight);
    plan.PageCount = std::max(1, (plan.LineCount + plan.LinesPerPage - 1) / plan.LinesPerPage);
    return plan;
}

QString PrintedReportLine(const QString& line)
{
    int length = std::min<int>(int(line.size()), CReportPrintPlan::kMaxLineLength);
    // If the 199th unit opens a surrogate pair, its other half would be cut off, so the line ends
    // after 198 units.
    if (length > 0 && length < line.size() && line.at(length - 1).isHighSurrogate())
        --length;
    return line.left(length);
}

bool PrintReportText(QPagedPaintDevice& device, const QString& text, const CString& path, const QString& dateText,
                     const QString& family)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(10);
    painter.setFont(font);
    // Measured against the device, so that spacing and widths are in the same pixels as the page
    // height given to the plan.
    const QFontMetrics metrics(painter.font(), &device);
    const int lineHeight = metrics.lineSpacing();
    const int width = device.width(), height = device.height();
    // A quarter of an inch from the left, as the lines were placed on the printers of old.
    const int left = std::max(1, device.logicalDpiX() / 4);
    const QString pathText = Q(path);

    const QStringView all(text);
    // Line ends are counted, so the count starts at 1: "a\nb" has two lines, and a text ending in
    // '\n' has an empty last one.
    int lineCount = 1;
    for (QChar c : all)
        if (c == QLatin1Char('\n'))
            ++lineCount;
    const CReportPrintPlan plan = PlanReportPrint(lineCount, height, lineHeight);

    // Both run on across the pages, so the text is walked once and each page starts where the one
    // before stopped.
    qsizetype cursor = 0; // start of the next line of the text
    int nextLine = 0;
    for (int page = 1; page <= plan.PageCount; ++page) {
        // begin() has already opened the first page; asking for another before page 1 would leave
        // a blank sheet.
        if (page > 1 && !device.newPage()) {
            painter.end();
            return false;
        }
        // drawText places text by its baseline, so the ascent is added to the top of the row.
        const auto baseline = [&](int y) { return y + metrics.ascent(); };
        painter.drawText((width - metrics.horizontalAdvance(pathText)) / 2, baseline(2 * lineHeight), pathText);
        int row = 3;
        for (; nextLine < plan.EndLine(page); ++nextLine, ++row) {
            qsizetype end = all.indexOf(QLatin1Char('\n'), cursor);
            if (end < 0)
                end = all.size();
            const QString line = all.mid(cursor, end - cursor).toString();
            // Steps over the '\n'. After the last line this lies past the end, but the plan's line
            // count stops the loop before it is used.
            cursor = end + 1;
            painter.drawText(left, baseline(row * lineHeight), PrintedReportLine(line));
        }
        // With height 700 and line height 10 the foot stands on row 67. A full page fills rows 3
        // to 65, so row 66 stays blank between them.
        const int foot = baseline(height - 3 * lineHeight);
        const QString pageText = QStringLiteral("Page %1").arg(page);
        painter.drawText((width - metrics.horizontalAdvance(pageText)) / 2, foot, pageText);
        painter.drawText(left, foot, dateText);
    }
    return painter.end();
}

CString StyleSheetHref(std::string_view xml)
{
    size_t at = 0;
    // Takes the processing instructions in file order; one that is never closed ends the search
    // with an empty result.
    while ((at = xml.find("<?", at)) != std::string_view::npos) {
        const size_t end = xml.find("?>", at);
        if (end == std::string_view::npos)
            return CString();
        const std::string_view pi = xml.substr(at + 2, end - at - 2);
        at = end + 2;
        if (pi.substr(0, 14) != "xml-stylesheet")
            continue;
        // Pseudo-attributes: name="value" or name='value'.
        std::string href, type;
        // Skips the 14 characters of the target name matched above.
        size_t p = 14;
        while (p < pi.size()) {
            while (p < pi.size() && (pi[p] == ' ' || pi[p] == '\t' || pi[p] == '\r' || pi[p] == '\n'))
                ++p;
            const size_t eq = pi.find('=', p);
            if (eq == std::string_view::npos)
                break;
            std::string_view name = pi.substr(p, eq - p);
            while (!name.empty() && name.back() == ' ')
                name.remove_suffix(1);
            size_t q = eq + 1;
            while (q < pi.size() && pi[q] == ' ')
                ++q;
            // An unquoted or missing value ends the parsing, but the pairs read before it still
            // count.
            if (q >= pi.size() || (pi[q] != '"' && pi[q] != '\''))
                break;
            // Only the quote that opened the value closes it, so the other kind may stand inside.
            const size_t close = pi.find(pi[q], q + 1);
            if (close == std::string_view::npos)
                break;
            const std::string value(pi.substr(q + 1, close - q - 1));
            if (name == "href")
                href = value;
            else if (name == "type")
                type = value;
            p = close + 1;
        }
        // A CSS sheet is for a browser's eyes; only an XSLT sheet turns the report into a page.
        if (type == "text/css" || href.empty())
            continue;
        // Entities are decoded in a single pass, so a decoded ampersand starts no new one:
        // "&amp;lt;" becomes "&lt;", not "<". Anything outside the table, such as "&#38;", is
        // copied unchanged.
        std::string unescaped;
        for (size_t i = 0; i < href.size(); ++i) {
            static const std::pair<std::string_view, char> kEntities[] = {
                {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
            bool replaced = false;
            for (const auto& [entity, ch] : kEntities)
                if (std::string_view(href).substr(i, entity.size()) == entity) {
                    unescaped += ch;
                    // One less than the entity's length, because the loop adds the last step.
                    i += entity.size() - 1;
                    replaced = true;
                    break;
                }
            if (!replaced)
                unescaped += href[i];
        }
        // The href was cut from undecoded bytes, so its encoding is judged here, by itself and not
        // by the XML declaration.
        return IsValidUtf8(unescaped) ? CString(unescaped) : CString(DecodeWindows1252(unescaped));
    }
    return CString();
}

CString ResolveStyleSheet(const CString& href, const CString& reportFolder, CString& why)
{
    // Cleared first, so that it is empty after a success.
    why.Empty();
    if (href.IsEmpty()) {
        why = u"The report names no style sheet.";
        return CString();
    }
    CString name = href;
    const QString text = Q(href);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // A scheme has two letters at least; "C:" is a drive.
    if (colon > 1 && QUrl(text).isValid() && !QUrl(text).scheme().isEmpty()) {
        const QUrl url(text);
        if (!url.isLocalFile()) {
            why = CString::Formatted(u"The report's style sheet \"%s\" is not a local file.", href);
            return CString();
        }
        name = C(url.toLocalFile());
    }
    name = NormalizeSeparators(name);
    CString found;
    // An absolute path is taken exactly or not at all; the search in the report's folder is for
    // relative names.
    if (name.GetLength() > 0 && name[0] == u'/')
        found = FileExists(name) ? name : CString();
    else if (FileExists(JoinPath(reportFolder, name)))
        found = JoinPath(reportFolder, name);
    else
        found = ResolveInFolder(reportFolder, name);
    if (found.IsEmpty() || !FileExists(found)) {
        why = CString::Formatted(u"The report's style sheet \"%s\" was not found.", href);
        return CString();
    }
    return found;
}

CXmlReportPage TransformXmlReport(const CString& reportPath, const QString& xsltproc, int timeoutMs)
{
    CXmlReportPage page;
    std::string bytes;
    if (ReadFileBytes(ToNative(reportPath), bytes) != ReadResult::ok) {
        page.Why = CString::Formatted(u"The report \"%s\" could not be read.", reportPath);
        page.Text = Q(page.Why);
        return page;
    }
    // The absolute form gives the folder for a relative href, whatever the current folder is.
    const QString report = QFileInfo(Q(reportPath)).absoluteFilePath();
    const CString sheet = ResolveStyleSheet(StyleSheetHref(bytes), C(QFileInfo(report).absolutePath()), page.Why);
    if (!sheet.IsEmpty()) {
        QProcess process;
        // Both paths are absolute, so neither can pass for an option.
        process.start(xsltproc, {QStringLiteral("--nonet"), QStringLiteral("--nowrite"), QStringLiteral("--nomkdir"),
                                 QFileInfo(Q(sheet)).absoluteFilePath(), report});
        if (!process.waitForStarted()) {
            page.Why = u"The style sheet could not be applied: xsltproc was not found (install the package xsltproc).";
        } else if (!process.waitForFinished(timeoutMs)) {
            // kill() only sends the signal. The second wait lets the process end before its
            // QProcess is destroyed.
            process.kill();
            process.waitForFinished();
            page.Why = CString::Formatted(u"The style sheet did not finish within %i seconds.", timeoutMs / 1000);
        } else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            // Only the first line of the error output is shown, as the reason has to fit on one
            // line above the XML.
            const QString error =
                QString::fromLocal8Bit(process.readAllStandardError()).trimmed().section(QLatin1Char('\n'), 0, 0);
            page.Why =
                CString(u"The style sheet could not be applied: ") +
                (error.isEmpty() ? CString::Formatted(u"xsltproc ended with %i.", process.exitCode()) : C(error));
        } else {
            const QByteArray out = process.readAllStandardOutput();
            // The decoder follows the charset that the HTML declares; one that Qt cannot decode
            // leaves it invalid, and the output is then read as UTF-8.
            QStringDecoder decoder = QStringDecoder::decoderForHtml(out);
            page.Html = true;
            page.Text = decoder.isValid() ? decoder.decode(out) : QString::fromUtf8(out);
            return page;
        }
    }
    // Reached without a sheet and after each failed run, since only a success returns above. Html
    // is still false, and the form is dropped because this report is never written back.
    CReportTextForm form;
    page.Text = Q(page.Why) + QStringLiteral("\n\n") + DecodeReportText(bytes, form);
    return page;
}

CTextReportDocument::CTextReportDocument(IInteraction* interaction)
    : CDocumentBase(kTemplateId), interaction_(interaction), text_(std::make_unique<QTextDocument>())
{
    // Told of every edit whether or not a view lays the text out.
    QObject::connect(text_.get(), &QTextDocument::contentsChanged, text_.get(), [this] {
        // Loading fires the same signal; without this test a freshly read report would count as
        // changed.
        if (!loading_)
            Change(kChangeContents);
    });
}

// Defined here, where QTextDocument is a complete type, as the unique_ptr needs to delete it.
CTextReportDocument::~CTextReportDocument() = default;

QString CTextReportDocument::PlainText() const
{
    QString text;
    // Joining the blocks keeps non-breaking spaces, which QTextDocument::toPlainText() would turn
    // into plain ones.
    for (QTextBlock block = text_->begin(); block.isValid(); block = block.next()) {
        if (block != text_->begin())
            text += QLatin1Char('\n');
        text += block.text();
    }
    // A line break typed within a line (Shift+Enter) is a line end in the file.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

int CTextReportDocument::LineCount() const { return text_->blockCount(); }

int CTextReportDocument::ReadBytes(const std::string& bytes)
{
    CReportTextForm form;
    const QString text = DecodeReportText(bytes, form);
    loading_ = true;
    // Switching undo off drops the history, so that an undo after loading cannot bring back the
    // former text.
    text_->setUndoRedoEnabled(false);
    text_->setPlainText(text);
    text_->setUndoRedoEnabled(true);
    text_->setModified(false);
    loading_ = false;
    form_ = form;
    return kStatusSuccess;
}

int CTextReportDocument::WriteBytes(std::string& bytes) const
{
    // Asks nothing, unlike Save: a character that the form's encoding lacks is written as '?'.
    bytes = EncodeReportText(PlainText(), form_, nullptr);
    return kStatusSuccess;
}

int CTextReportDocument::Save(const CString& path)
{
    // Works on a copy. form_ takes it over only after the file is written, so a refusal or a
    // failed write leaves the document's form and modified state alone.
    CReportTextForm form = form_;
    const QString text = PlainText();
    bool lossy = false;
    std::string bytes = EncodeReportText(text, form, &lossy);
    if (lossy) {
        const CString question(
            u"The report holds characters that Windows-1252 cannot store. Save it as UTF-8, which keeps them?");
        // Without an interaction nobody is asked and the save goes on as UTF-8.
        if (interaction_ && !interaction_->AskYesNo(question, true))
            return kStatusNotSavedEncoding;
        form.Encoding = CReportTextForm::Charset::utf8;
        form.ByteOrderMark = false;
        bytes = EncodeReportText(text, form, nullptr);
    }
    if (!AtomicSaveFile(ToNative(path), bytes))
        return kStatusWriteFailed;
    form_ = form;
    text_->setModified(false);
    Saved(path);
    return kStatusSuccess;
}

CReportPrintPlan CTextReportDocument::PrintPlan(int printableHeight, int lineHeight) const
{
    return PlanReportPrint(LineCount(), printableHeight, lineHeight);
}

bool CTextReportDocument::Print(QPagedPaintDevice& device, const QString& family) const
{
    // Taken once before printing, so that all pages carry the same time.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[128] = {};
    std::strftime(stamp, sizeof stamp, "%c", &local);
    return PrintReportText(device, PlainText(), Path(), QString::fromLocal8Bit(stamp), family);
}

CXmlReportDocument::CXmlReportDocument(QString xsltproc) : CDocumentBase(kTemplateId), xsltproc_(std::move(xsltproc)) {}

int CXmlReportDocument::Load(const CString& path)
{
    // Runs xsltproc within the call, so the caller waits until it ends or its time runs out.
    page_ = TransformXmlReport(path, xsltproc_);
    Loaded(path);
    return kStatusSuccess;
}

} // namespace tarnex::app
