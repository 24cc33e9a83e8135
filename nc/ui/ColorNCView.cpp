/*
 * Shows a program's text in a plain text editor, loads long texts in pieces and colours lines when
 * they are about to be painted. The constructor puts in the first piece and a timer appends the
 * rest through LoadPiece, while actions that need the whole text call FinishLoading first. A
 * block's user state tells whether its colours are current: edits and new settings reset it, and
 * the next paint colours the visible blocks again. The editor and the document mirror their
 * modified flags, and the document fetches edited text through TextSource.
 */
#include "nc/ui/ColorNCView.h"

#include "config/LaserReg.h"
#include "nc/editor/NcLineColours.h"
#include "platform/TextEncoding.h"
#include "platform/ui/Colours.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QMimeData>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>

#include <vector>

namespace tarnex::nc::ui {
namespace {

// Marks a block whose colours are set; a block's state is -1 until then and after each edit.
constexpr int kColoured = 1;
// A program longer than this goes into the editor in pieces: the first screens, then this many
// lines at a time between events (a few tens of milliseconds each).
constexpr qsizetype kPieceLines = 10000;

// Where the text after `lines` more lines from `from` starts, or the text's end.
qsizetype AfterLines(const QString& text, qsizetype from, qsizetype lines)
{
    // For "a\nb\nc" from 0, one line gives 2, the position of "b"; five lines run out of line
    // breaks and give 5, the size.
    for (; lines > 0 && from < text.size(); --lines) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            return text.size();
        from = end + 1;
    }
    return from;
}

QFont EditorFont()
{
    QFont font(QStringLiteral("Lucida Console"));
    // QFontInfo describes the font really matched, so a substitute with uneven widths is noticed
    // here and replaced by the system's fixed font.
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

CColorNCView::CColorNCView(CColorNCDoc& doc, const CLaserReg& settings, QWidget* parent)
    : QPlainTextEdit(parent), document_(doc)
{
    setObjectName(QStringLiteral("ncEditor"));
    setFont(EditorFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    rest_ = QString::fromStdU16String(document_.Text());
    restAt_ = AfterLines(rest_, 0, kPieceLines);
    if (restAt_ < rest_.size()) {
        setPlainText(rest_.left(restAt_));
        // Typing has to wait until the last piece is in, and with undo off the pieces do not
        // become steps that the user could take back.
        setReadOnly(true);
        document()->setUndoRedoEnabled(false);
        loader_ = new QTimer(this);
        connect(loader_, &QTimer::timeout, this, [this] { LoadPiece(kPieceLines); });
        // An interval of zero fires whenever the pending events are handled, so the window keeps
        // responding between pieces.
        loader_->start(0);
    } else {
        setPlainText(rest_);
        rest_.clear();
        restAt_ = 0;
    }
    // Set before the signals are connected, so filling the editor does not reach the document as a
    // change.
    document()->setModified(document_.IsModified());
    LoadColours(settings);

    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        // Colouring and loading are not edits; counting them would set edited_ and have the whole
        // text written back to the document for nothing.
        if (colouring_ || Loading())
            return;
        edited_ = true;
        // Lines whose text changed are coloured again when painted.
        for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() <= from + added; b = b.next())
            if (b.userState() == kColoured) {
                // A pure deletion reports zero added characters, but the block holding `from`
                // begins at or before it and is still reset.
                b.setUserState(-1);
                --coloured_;
            }
    });
    connect(document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        // Passing on only a differing flag keeps the two sides from answering each other
        // endlessly. Pieces inserted while loading also mark the editor's text modified and must
        // not reach the document.
        if (!Loading() && modified != document_.IsModified())
            document_.SetModified(modified);
    });
    subscription_ = document_.Listen([this](const CDocChange& change) {
        if (change.What == CDocumentBase::kChangeModified && !document_.IsModified())
            document()->setModified(false);
    });
    // What is saved is the text as edited.
    document_.TextSource = [this] {
        // Without this toPlainText could return just the pieces loaded so far.
        FinishLoading();
        if (!edited_)
            return;
        document_.SetText(toPlainText().toStdU16String());
        edited_ = false;
    };
    document_.GoToLine = [this](int line) { GoToLine(line); };
}

void CColorNCView::LoadColours(const CLaserReg& settings)
{
    using tarnex::ui::ToQColor;
    const CString item(u"NC File");
    // The named entries use colour 0 of their own name, while the item itself gives the background
    // as colour 2 and the normal text as colour 1.
    auto sub = [&](const char16_t* name) { return ToQColor(settings.GetColor(item, name, 0)); };
    const QColor back = ToQColor(settings.GetColor(item, CString(), 2));
    colours_[kNcWhiteSpace] = back;
    colours_[kNcBackground] = back;
    colours_[kNcNormal] = ToQColor(settings.GetColor(item, CString(), 1));
    colours_[kNcMargin] = palette().color(QPalette::Button);
    colours_[kNcSelectionBack] = Qt::black;
    colours_[kNcSelectionText] = Qt::white;
    colours_[kNcKeyword] = sub(u"NC File Keywords");
    colours_[kNcComment] = sub(u"NC File Comments");
    colours_[kNcGCode] = sub(u"NC File G Codes");
    colours_[kNcMCode] = sub(u"NC File M Codes");
    colours_[kNcLineNumber] = sub(u"NC File Line Numbers");
    colours_[kNcProgramNumber] = sub(u"NC File Program Numbers");
    colours_[kNcVariable] = sub(u"NC File Variable Definitions");
    QPalette p = palette();
    p.setColor(QPalette::Base, colours_[kNcBackground]);
    p.setColor(QPalette::Text, colours_[kNcNormal]);
    p.setColor(QPalette::Highlight, colours_[kNcSelectionBack]);
    p.setColor(QPalette::HighlightedText, colours_[kNcSelectionText]);
    setPalette(p);
    // Every line takes the new colours when it is next painted.
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        b.setUserState(-1);
    coloured_ = 0;
    // Resetting the block states repaints nothing by itself; the paint requested here colours the
    // visible lines again.
    viewport()->update();
}

void CColorNCView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        QPlainTextEdit::dragEnterEvent(event);
}

void CColorNCView::dragMoveEvent(QDragMoveEvent* event)
{
    // Qt asks again as the drag moves, so files have to be accepted here too, or the base class
    // would decide.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        QPlainTextEdit::dragMoveEvent(event);
}

void CColorNCView::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls()) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // The paths are copied out before the first hook runs, so the event's data is no longer needed
    // by then. URLs that are not local files are left out.
    std::vector<CString> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.emplace_back(url.toLocalFile().toStdU16String());
    if (OpenDropped)
        for (const CString& path : paths)
            OpenDropped(path);
}

QColor CColorNCView::Colour(int index) const
{
    // An index outside the table shows as red instead of reading past its end.
    if (index < 0 || index >= static_cast<int>(colours_.size()))
        return Qt::red;
    return colours_[static_cast<size_t>(index)];
}

void CColorNCView::ColourBlock(const QTextBlock& block)
{
    const QString text = block.text();
    // The columns returned for these bytes are used below as positions in the QString, which
    // relies on one byte for each UTF-16 unit.
    const std::string bytes = EncodeWindows1252(text.toStdU16String());
    const std::vector<NcColourBlock> blocks = NcLineColours(bytes);
    QList<QTextLayout::FormatRange> ranges;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const int start = blocks[i].Column;
        // A colour runs to the next entry's column or the line's end: columns 0, 4 and 9 in a line
        // of 12 characters give lengths 4, 5 and 3. Empty runs are skipped.
        const int end = i + 1 < blocks.size() ? blocks[i + 1].Column : static_cast<int>(text.size());
        if (end <= start)
            continue;
        QTextLayout::FormatRange r;
        r.start = start;
        r.length = end - start;
        r.format.setForeground(Colour(blocks[i].Colour));
        ranges.append(r);
    }
    // Formats on the layout affect the display alone; the document's text, undo steps and modified
    // flag stay as they are.
    block.layout()->setFormats(ranges);
    const_cast<QTextBlock&>(block).setUserState(kColoured);
    ++coloured_;
}

void CColorNCView::ColourVisibleLines()
{
    colouring_ = true;
    const int bottom = viewport()->height();
    for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
        const QRectF r = blockBoundingGeometry(b).translated(contentOffset());
        // Stops at the first block below the viewport, so the work depends on the screen's height
        // and not on the program's length.
        if (r.top() > bottom)
            break;
        if (b.userState() != kColoured) {
            ColourBlock(b);
            // Has the document lay out and repaint the block with its new formats.
            document()->markContentsDirty(b.position(), b.length());
        }
    }
    colouring_ = false;
}

void CColorNCView::paintEvent(QPaintEvent* event)
{
    ColourVisibleLines();
    QPlainTextEdit::paintEvent(event);
}

// Appends up to `lines` more lines and, after the last one, makes the editor editable. For 25000
// lines the constructor shows 10000, the first timer call adds 10000 and the second adds 5000 and
// finishes.
void CColorNCView::LoadPiece(qsizetype lines)
{
    if (!Loading())
        return;
    const qsizetype end = AfterLines(rest_, restAt_, lines);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringView(rest_).mid(restAt_, end - restAt_).toString());
    restAt_ = end;
    if (Loading())
        return;
    rest_.clear();
    restAt_ = 0;
    loader_->stop();
    // Undo comes back only after the last insertion, and the modified flag, which the insertions
    // set, is taken from the document again.
    document()->setUndoRedoEnabled(true);
    document()->setModified(document_.IsModified());
    setReadOnly(false);
}

// The character count is enough as a line count, since each line still to come, except perhaps the
// last, has at least its line break.
void CColorNCView::FinishLoading() { LoadPiece(rest_.size()); }

void CColorNCView::keyPressEvent(QKeyEvent* event)
{
    // Loading ends before the key is handled, as the editor is read-only until then and the typed
    // character would be lost.
    FinishLoading();
    QPlainTextEdit::keyPressEvent(event);
}

void CColorNCView::GoToLine(int line)
{
    FinishLoading();
    // Blocks count from 0, and a negative line goes to the first. A line past the end gives an
    // invalid block and leaves the cursor where it was.
    const QTextBlock block = document()->findBlockByNumber(std::max(0, line));
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    setTextCursor(cursor);
    centerCursor();
    setFocus();
}

} // namespace tarnex::nc::ui
