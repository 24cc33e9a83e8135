#pragma once

// The small progress window of a stand-alone batch run: a status line and two bars, the cell-map
// work files made of those expected and the sheets nested of their total. The run pumps it from
// its progress callback; closing the window stops the run. The window is one per process, as the
// run is.

#include "platform/ui/DialogBase.h"

#include <QWidget>

#include <cstdint>

class QLabel;

namespace tarnex::ui {

// A bar that draws its percentage: the done part in its colour, the rest cyan, the label centred,
// white over the done part and black over the rest.
class CBatchProgressBar : public QWidget {
public:
    CBatchProgressBar(uint32_t rgb, QWidget* parent = nullptr);
    // The whole percent of done against total; a total of 0 gives 0.
    void Update(int done, int total);
    unsigned Percent() const { return percent_; }
    QSize sizeHint() const override { return {200, 20}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    uint32_t rgb_;
    unsigned percent_ = 0;
};

class CBatchProgressDlg : public CDialogBase {
public:
    enum : int { kResource = 101, kStatus = 1000, kWorkFiles = 1001, kSheets = 1002 };
    explicit CBatchProgressDlg(QWidget* parent = nullptr);
    bool Closed() const { return closed_; }
    CBatchProgressBar* Bar(int id) const { return dynamic_cast<CBatchProgressBar*>(Control(id)); }
    void OnCancel() override;

private:
    bool closed_ = false;
};

// Whole percent of done against total (0 for a total of 0), done capped at total.
unsigned progressBarPercent(int done, int total);

// Opens the window with its status text; 1.
int engineBatchProgressOpen(const char* text);
// Shows the text on the status line while the window exists; 1.
int engineBatchProgressStatus(const char* text);
// A modal box captioned "NEST" with OK.
void engineMessageBox(const char* text);
// Destroys the window; 1.
int engineBatchProgressClose();
// Redraws both bars and handles the waiting events: 0 once the user has closed the window (the
// run stops), else 1.
int engineBatchProgressPump(int workFilesDone, int workFilesExpected, int sheetsNested, int sheetTotal);
// The open window, or null.
CBatchProgressDlg* engineBatchProgressWindow();

} // namespace tarnex::ui
