#pragma once

#include "app/FilePreview.h"
#include "platform/CString.h"
#include "platform/ui/PersistOpenDlg.h"
#include "platform/ui/PreviewPane.h"

#include <QDialog>

#include <array>
#include <vector>

class CConfigData;
class CLaserReg;
class QCheckBox;
class QLabel;
class QListWidget;

namespace tarnex::ui {
class IDocumentHost;
}

namespace tarnex::app {

class CFileOpener;

// File New: the eight kinds of document that can start empty, in their order; the kinds that
// have no window yet are listed greyed. OK or a double click makes a new document of the kind.
class CNewFile : public QDialog {
public:
    // Nest, grid nest, fixture nest, group, custom lead-in and lead-out, process library (the
    // material library on an RV70 control) and NC program.
    static std::array<int, 8> Kinds(const CConfigData& config);

    CNewFile(const CConfigData& config, const CFileOpener& files, QWidget* parent = nullptr);

    // The chosen kind's template id, 0 when none (cancelled, or a greyed kind).
    int ChosenKind() const { return chosen_; }
    // Runs the dialog and makes the chosen kind's new document; false when nothing was made.
    bool Run(CFileOpener& files);

    QListWidget* List() const { return list_; }
    // Takes the selected kind when it has a window.
    void accept() override;

private:
    QListWidget* list_ = nullptr;
    int chosen_ = 0;
};

// File Open: every file type of the program in one dialog, a folder per type, several files at
// once, and a preview with size, material and notes of the part, group, drawing or nest the
// dialog points at.
class CAllFileOpen : public tarnex::ui::CPersistOpenDlg {
public:
    // The ten types of the program and all files; filter indexes count from 1.
    static CString Filter();

    // `services` gives the configuration, the settings and the part services for the preview
    // and must ask nothing.
    CAllFileOpen(const CConfigData& config, CLaserReg& settings, const nest::CNestServices& services, bool inches,
                 QWidget* parent = nullptr);
    ~CAllFileOpen() override;

    // After OK: the filter, the preview flag and the first file's folder remembered, then each
    // chosen file opened in the dialog's order (a PDF file by the desktop's viewer).
    void OpenChosen(tarnex::ui::IDocumentHost& host);

    const CFilePreview& Preview() const { return preview_; }
    tarnex::ui::CPreviewPane* Pane() const { return pane_; }

protected:
    void OnFileNameChange() override;
    void OnTypeChange() override;

private:
    void ShowPreview();

    const CConfigData& config_;
    CLaserReg& settings_;
    bool inches_;
    CFilePreview preview_;
    tarnex::ui::CPreviewPane* pane_ = nullptr;
    QCheckBox* previewOn_ = nullptr;
    std::array<QLabel*, 8> texts_{};
};

} // namespace tarnex::app
