#pragma once

#include "cad/CadDocument.h"
#include "cad/CadServices.h"
#include "cad/ui/CadPane.h"
#include "cad/ui/CadView.h"
#include "platform/ui/GraphView.h"

namespace tarnex::cad::ui {

// The window of an opened drawing: the pane along its top, the drawing below. "Convert" makes a
// part or a sheet of what is selected; the drawing file itself is never written.
class CCadFrame : public tarnex::ui::CGraphFrm {
public:
    CCadFrame(CCadDocument& document, tarnex::ui::IDocumentHost& host, const CCadServices& services,
              QWidget* parent = nullptr);

    // Once in the document area: the view fits the drawing and the pane shows its layers.
    void InitialUpdate();

    CCadDocument& CadDocument() const { return document_; }
    CCadView* CadView() const { return view_; }
    CCadDialog* Pane() const { return pane_; }

    // "Convert": the conversion dialog for the selection, then the conversion; a part made opens
    // in its window, and the drawing closes when the settings ask for it.
    void Convert();
    // "Select All": selects or deselects everything on the layers that are on.
    void SelectAll();

    void SetInchUnits(bool inch) override;
    std::optional<tarnex::ui::PrintKind> PrintKind() const override { return tarnex::ui::PrintKind::cad; }
    bool CanPrint() const override { return true; }
    // The drawing's path along the top, the date and its size along the bottom, and the selected
    // entities scaled to the page between them.
    bool PrintTo(QPrinter& printer) override;
    QSize DefaultSize() const override { return {900, 640}; }

private:
    CCadDocument& document_;
    CCadServices services_;
    CCadView* view_;
    CCadDialog* pane_ = nullptr;
    bool initialised_ = false;
};

} // namespace tarnex::cad::ui
