#pragma once

#include "nc/ui/PlotView.h"
#include "platform/ui/GraphView.h"

#include <functional>

class CConfigData;
class CLaserReg;
class QLabel;
class QPainter;
class QPrinter;
class QPushButton;

namespace tarnex::nc::ui {

// The plot window: the view of the current sheet over the pane with its rapid and contouring
// distances, its sheet number and count, Next, Prev and the Details button that shows its run
// time. It prints every sheet on a page of its own and exports the current sheet as a drawing.
class CPlotFrame : public tarnex::ui::CGraphFrm {
public:
    enum : int {
        kIdNext = 7086,
        kIdPrev = 7087,
        kIdDetails = 7090,
        kIdExportCad = 32844,
    };

    CPlotFrame(CPlotWindowDoc& document, tarnex::ui::IDocumentHost& host, const CLaserReg& settings,
               const CConfigData& config, QWidget* parent = nullptr);

    CPlotView* PlotView() const { return view_; }
    CPlotWindowDoc& PlotDocument() const { return doc_; }

    // The export's path, asked of the user with the program's name offered: empty when cancelled.
    // The export dialog of the drawings fills it; without it nothing is exported.
    std::function<CString(const CString& defaultName)> ChooseExportPath;

    void SetInchUnits(bool inch) override;
    std::optional<tarnex::ui::PrintKind> PrintKind() const override { return tarnex::ui::PrintKind::plot; }
    bool CanPrint() const override { return true; }
    // One page per sheet: the header with the sheet's figures, then its moves in black.
    bool PrintTo(QPrinter& printer) override;
    // "Print parameter libraries" on the print dialog's tab.
    std::vector<QWidget*> PrintOptions() override;
    // Whether printing adds, after the sheets, each process library the sheets name (once); the
    // choice holds for every plot window while the program runs.
    static bool& PrintLibraries();
    QSize DefaultSize() const override { return {900, 640}; }

    // The pane after a sheet change; the figures stay blank while they wait for their run.
    void RefreshPane();
    // A plot drawn without its compensation shows its moves first and takes its figures (their
    // run of the program) after the first paint, or when something needs them before it.
    void TakeFigures();
    void Next();
    void Prev();
    void ShowDetails();
    // Writes the current sheet's moves to `path`, in millimetres when the window shows them:
    // false after saying why it could not.
    bool ExportCad(const CString& path);

private:
    void ShowSheetChange();
    // The pages of the libraries the sheets name, after the sheets' pages.
    void PrintLibraryPages(QPrinter& printer, QPainter& painter, const CPlotDoc& plot, bool metric,
                           const CString& printedAt);

    CPlotWindowDoc& doc_;
    const CLaserReg& settings_;
    const CConfigData& config_;
    CPlotView* view_;
    QLabel* rapid_ = nullptr;
    QLabel* rapidUnit_ = nullptr;
    QLabel* contour_ = nullptr;
    QLabel* contourUnit_ = nullptr;
    QLabel* sheetNumber_ = nullptr;
    QLabel* sheetCount_ = nullptr;
    QLabel* cutShort_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* prev_ = nullptr;
    QPushButton* details_ = nullptr;
};

} // namespace tarnex::nc::ui
