#pragma once

#include "nc/editor/ColorNCDoc.h"
#include "platform/Commands.h"
#include "platform/ui/TextEditCommands.h"

#include <QPlainTextEdit>
#include <QTextCharFormat>

#include <array>
#include <functional>

class CLaserReg;

namespace tarnex::nc::ui {

// The NC editor's view: the program in the fixed font, each line coloured by its parts (G and M
// codes, line and program numbers, comments, keywords, variables) in the colours of "NC File".
// Lines are coloured when they first come into view, so a long program opens at once.
class CColorNCView : public QPlainTextEdit, public ICommandTarget {
public:
    CColorNCView(CColorNCDoc& document, const CLaserReg& settings, QWidget* parent = nullptr);

    CCommandTable& Commands() override { return commands_; }
    // The colours again from the settings record.
    void LoadColours(const CLaserReg& settings);
    QColor Colour(int index) const;
    // The caret to the start of a line (from 0) and the line into view.
    void GoToLine(int line);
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
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ColourBlock(const QTextBlock& block);

    CColorNCDoc& document_;
    CDocSubscription subscription_;
    CCommandTable commands_;
    tarnex::ui::CFindSettings find_;
    std::array<QColor, 13> colours_;
    int coloured_ = 0;
    // The text was edited since it was last handed to the document.
    bool edited_ = false;
    bool colouring_ = false;
};

} // namespace tarnex::nc::ui
