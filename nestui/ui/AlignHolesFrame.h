#pragma once

#include "nc/writer/NcWriterServices.h"
#include "nestui/AlignHolesDoc.h"
#include "nestui/AlignHolesModel.h"
#include "platform/ui/GraphView.h"

#include <QEventLoop>
#include <QPointer>

#include <array>
#include <functional>

class CConfigData;
class CLaserReg;
class QLineEdit;

namespace tarnex::nestui::ui {

class CAlignHolesFrame;

// The sheet, its parts with their preprocessed features (those under a probe hole in the
// probe-hole colour) and the probe and nozzle crosshairs; a click on a preprocessed circle moves
// the nearer probe hole onto it.
class CAlignHolesView : public tarnex::ui::CGraphView {
public:
    CAlignHolesView(CAlignHolesDoc& doc, const CLaserReg& settings, const CConfigData& config);
    void SetFrame(CAlignHolesFrame* frame) { frame_ = frame; }
    uint32_t GetBackColor() const override { return back_; }
    int GetInitialViewSize() const override { return 600; }
    void GetExtents(double& width, double& height, bool inInches) const override;
    void GetOrigin(double& x, double& y) const override;
    void OnDraw(tarnex::draw::CDrawSurface& surface) override;
    // A click at a model point, as the mouse gives it.
    void PickAt(double x, double y);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    CAlignHolesDoc& doc_;
    const CConfigData& config_;
    CAlignHolesFrame* frame_ = nullptr;
    uint32_t back_ = 0, cut_ = 0, sheet_ = 0, void_ = 0, preprocessed_ = 0, nozzle_ = 0, probe_ = 0, probeHole_ = 0;
};

// "Probe Hole Locations": the six values of the two probe holes over the layout's view, OK and
// Cancel. It runs as a modal loop while every other document window is disabled.
class CAlignHolesFrame : public tarnex::ui::CGraphFrm {
public:
    enum : int {
        kPane = 1710,
        kLegendProbeHole = 1791,
        kLegendPreprocessed = 1792,
        kLegendLaserCut = 1793,
        kLegendNozzle = 1794,
        kHole1X = 1010,
        kHole1Y = 1011,
        kHole1D = 1012,
        kHole2X = 1013,
        kHole2Y = 1014,
        kHole2D = 1015
    };

    CAlignHolesFrame(CAlignHolesDoc& doc, tarnex::ui::IDocumentHost& host, const CLaserReg& settings,
                     const CConfigData& config, double nozzleLow, double nozzleHigh);

    CAlignHolesModel& Model() { return model_; }
    CAlignHolesView* AlignView() const { return view_; }
    // The holes in inches, as the window last took them.
    const CProbeHole (&Holes() const)[2] { return holes_; }
    void SetHoles(const CProbeHole (&holes)[2]);
    // 1 after OK, 2 after Cancel or closing. While it runs the main window offers only its View
    // and Help menus, through the hook.
    int RunModal();
    std::function<void(bool limited)> LimitMenus;
    void OnOK();
    void OnCancel();
    void PickHole(double x, double y, double radius);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The edits into the holes; false after saying which value is out of range.
    bool TakeValues();
    void ShowValues();

    const CConfigData& config_;
    CAlignHolesModel model_;
    CAlignHolesView* view_ = nullptr;
    CProbeHole holes_[2];
    std::array<QLineEdit*, 6> edits_{};
    QEventLoop* loop_ = nullptr;
    int result_ = 2;
    bool done_ = false;
};

// The hole alignment of the windowed program, as the NC writer asks for it.
// It lives as long as its parent (the main window).
class CWindowedHoleAlignment final : public QObject, public tarnex::nc::INcHoleAlignment {
public:
    CWindowedHoleAlignment(tarnex::ui::IDocumentHost& host, const CLaserReg& settings, CConfigData& config,
                           QObject* parent)
        : QObject(parent), host_(host), settings_(settings), config_(config)
    {}
    bool AlignHoles(const CNest& nest, const CNestLayout& layout, float (&hole1)[3], float (&hole2)[3]) override;
    // The main window's menus cut down to View and Help while the window runs, and back.
    std::function<void(bool limited)> LimitMenus;
    // The window of the run under way, for tests.
    CAlignHolesFrame* Current() const { return current_; }

private:
    tarnex::ui::IDocumentHost& host_;
    const CLaserReg& settings_;
    CConfigData& config_;
    QPointer<CAlignHolesFrame> current_;
};

} // namespace tarnex::nestui::ui
