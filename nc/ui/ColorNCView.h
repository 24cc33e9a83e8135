#pragma once

#include "nc/editor/ColorNCDoc.h"
#include "platform/Commands.h"
#include "platform/ui/TextEditCommands.h"

#include <QPlainTextEdit>
#include <QString>
#include <QTextCharFormat>

#include <array>
#include <functional>

class CLaserReg;
class QTimer;

namespace tarnex::nc::ui {

// The NC editor's view: the program in the fixed font, each line coloured by its parts (G and M
// codes, line and program numbers, comments, keywords, variables) in the colours of "NC File".
// Lines are coloured when they first come into view, and a long program goes in a piece at a time,
// the first screen first, so that it opens at once: the rest follows between events with the
// editor read-only, and whatever needs the whole text (a key, a command, saving, going to a line)
// takes the rest at once first.
class CColorNCView : public QPlainTextEdit, public ICommandTarget {
public:
    CColorNCView(CColorNCDoc& document, const CLaserReg& settings, QWidget* parent = nullptr);

    CCommandTable& Commands() override { return commands_; }
    // The colours again from the settings record.
    void LoadColours(const CLaserReg& settings);
    QColor Colour(int index) const;
    // The caret to the start of a line (from 0) and the line into view.
    void GoToLine(int line);
    // The rest of the program into the editor now.
    void FinishLoading();
    bool Loading() const { return restAt_ < rest_.size(); }
    // The lines coloured so far.
    int ColouredLines() const { return coloured_; }
    // Colours the lines in view that are not yet coloured.
    void ColourVisibleLines();
    // What Find and Replace look for in this program.
    tarnex::ui::CFindSettings& FindSettings() { return find_; }
    // Opens a file dropped on the view, as a drop on the main window does; the program's text
    // takes no file names.
    std::function<void(const CString&)> OpenDropped;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ColourBlock(const QTextBlock& block);
    // The next `lines` lines of the rest at the end of the editor's text.
    void LoadPiece(qsizetype lines);

    CColorNCDoc& document_;
    CDocSubscription subscription_;
    CCommandTable commands_;
    tarnex::ui::CFindSettings find_;
    std::array<QColor, 13> colours_;
    int coloured_ = 0;
    // The text was edited since it was last handed to the document.
    bool edited_ = false;
    bool colouring_ = false;
    // The program's text and how much of it the editor holds while it goes in in pieces.
    QString rest_;
    qsizetype restAt_ = 0;
    QTimer* loader_ = nullptr;
};

} // namespace tarnex::nc::ui
