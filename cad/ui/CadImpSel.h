#pragma once

#include "cad/CadBatch.h"
#include "cad/CadServices.h"
#include "platform/ui/PersistOpenDlg.h"

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;

namespace tarnex::ui {
class CBatchStatDlg;
class CPreviewPane;
} // namespace tarnex::ui

namespace tarnex::cad::ui {

class CCadConvertDlg;

// "Import CAD File": a file dialog for one or more drawings with a preview of the drawing it
// points at. One file chosen opens in its drawing window; several are converted in one batch
// with the settings of one conversion dialog, while a status window names the file at work and
// its "Stop" ends the batch after that file.
class CCadImpSel : public tarnex::ui::CPersistOpenDlg {
public:
    CCadImpSel(const CCadServices& services, IInteraction& interaction, bool inchDisplay, QWidget* parent = nullptr);

    // The whole import: the dialog, then the file opened through `openDocument` or the batch.
    // The dialog's result, 0 when the batch's conversion dialog was cancelled.
    int Run(const std::function<bool(const CString&)>& openDocument);

    // The files and what became of them, after a batch.
    const std::vector<CadBatchResult>& BatchResults() const { return results_; }
    tarnex::ui::CPreviewPane* Pane() const { return pane_; }
    QLabel* SizeLabel() const { return size_; }
    bool PreviewLoaded() const { return loaded_; }

    // Called with the batch's status window once it shows (tests press its Stop).
    std::function<void(tarnex::ui::CBatchStatDlg&)> BatchStarted;

protected:
    void OnFileNameChange() override;
    void OnTypeChange() override;

private:
    void ShowPreview();
    int Batch(const std::vector<CString>& files);

    CCadServices services_;
    IInteraction& interaction_;
    bool inch_;
    CCadFile drawing_;
    bool loaded_ = false;
    tarnex::ui::CPreviewPane* pane_ = nullptr;
    QCheckBox* previewOn_ = nullptr;
    QLabel* size_ = nullptr;
    std::vector<CadBatchResult> results_;
};

} // namespace tarnex::cad::ui
