#pragma once

#include "platform/ui/DocFrame.h"

namespace tarnex::ui {

// The window of a text document edited in place (the NC program editor): the document's title
// with "*" while it is modified, Close, Save, Save As and E-mail. It starts wide enough for a
// program's lines; the main window keeps it inside the document area.
class CChildFrame : public CDocFrame {
public:
    CChildFrame(CDocumentBase& document, IDocumentHost& host, QWidget* parent = nullptr)
        : CDocFrame(document, host, true, parent)
    {}
    QSize DefaultSize() const override { return {720, 560}; }
};

} // namespace tarnex::ui
