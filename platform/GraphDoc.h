#pragma once

#include "platform/Document.h"

namespace tarnex {

// A document drawn in a graph view: the drawing's box in model inches; a new document holds an
// empty box that any point widens.
class CGraphDoc : public CDocumentBase {
public:
    explicit CGraphDoc(int templateId = 0) : CDocumentBase(templateId) {}
    double MinX = 1e10, MaxX = -1e10, MinY = 1e10, MaxY = -1e10;
    double Width = 1.0, Height = 1.0;
};

} // namespace tarnex
