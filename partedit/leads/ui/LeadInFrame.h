#pragma once

#include "partedit/leads/LeadInDoc.h"
#include "platform/ui/GraphView.h"

class CConfigData;
class CLaserReg;

namespace tarnex::partedit {

class CLeadInBar;

// The drawing of the lead, its current segment in its own colour, on the background of the
// custom lead colours.
class CLeadInView : public ui::CGraphView {
public:
    CLeadInView(CLeadInDoc& document, const CLaserReg& settings);
    int GetInitialViewSize() const override { return 200; }
    int GetMarginX() const override { return 50; }
    int GetMarginY() const override { return 50; }
    uint32_t GetBackColor() const override;
    void OnDraw(draw::CDrawSurface& surface) override;

private:
    CLeadInDoc& document_;
    const CLaserReg& settings_;
};

// The window of a custom lead-in or lead-out: the segment bar on top of the drawing. Every
// command of the bar first commits what the bar holds; a refused value stops it.
class CLeadInFrame : public ui::CGraphFrm {
public:
    CLeadInFrame(CLeadInDoc& document, ui::IDocumentHost& host, const CConfigData& config, CLaserReg& settings,
                 QWidget* parent = nullptr);
    ~CLeadInFrame() override;

    // Once the window shows: the first segment in the bar, the drawing fitted.
    void InitialUpdate();

    CLeadInDoc& LeadDocument() const { return document_; }
    CLeadInBar& Bar() const { return *bar_; }
    // The bar's values into the current segment: false, after the message, when one is refused.
    bool CommitSegment();
    void RunBarCommand(int id);

    void SetInchUnits(bool inch) override;
    QSize DefaultSize() const override { return {980, 620}; }

private:
    void ShowSegment();
    void Rebuild();

    CLeadInDoc& document_;
    CLaserReg& settings_;
    CLeadInView* view_;
    CLeadInBar* bar_ = nullptr;
};

} // namespace tarnex::partedit
