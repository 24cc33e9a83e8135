#pragma once

#include "platform/ui/DialogBase.h"
#include "platform/ui/DocFrame.h"
#include "process/editor/ProcPrmDocument.h"
#include "process/editor/ProcPrmSheetModel.h"

#include <map>
#include <memory>

namespace tarnex::process::ui {

class CProcPrmPageWidget;

// The window of one process library: the pages the record and the control call for on tabs, in
// the main window's units. Saving stores the pages first; a page that refuses a value keeps the
// focus and nothing is written.
class CProcPrmFrame : public tarnex::ui::CDocFrame {
public:
    CProcPrmFrame(CProcPrmDocument& document, tarnex::ui::IDocumentHost& host, QWidget* parent = nullptr);
    ~CProcPrmFrame() override;

    CProcPrmDocument& LibraryDocument() const { return document_; }
    CProcPrmSheetModel& Sheet() { return sheet_; }
    tarnex::ui::CPropertyPageHost& Pages() const { return *pages_; }
    // The widget of a page, shown or not; null for a page this window has none of.
    CProcPrmPageWidget* PageWidget(ProcPage page) const;
    // The kinds on the tabs, in order.
    std::vector<ProcPage> ShownPages() const;
    // Makes the page current as a click on its tab does; false when the current page refused.
    bool SelectPage(ProcPage page);

    // Convert: the library written for another laser under a new name, in this window.
    static constexpr int kIdConvert = 38001;
    void ConvertFile();

    // Printing stores the pages first; a page that refuses a value prints nothing.
    bool CanPrint() const override { return true; }
    bool PrintTo(QPrinter& printer) override;
    int PrintPageCount(QPrinter& printer) override;
    // The pages the last print painted.
    int PrintedPages() const { return printedPages_; }

    void SetInchUnits(bool inches) override;
    std::vector<tarnex::ui::CFrameMenu> Menus() const override;
    QSize DefaultSize() const override { return {620, 560}; }

protected:
    void OnDocumentChanged(const CDocChange& change) override;

private:
    bool StoreForSave();
    void SyncPages();
    void UpdateFrameIcon();

    CProcPrmDocument& document_;
    CProcPrmSheetModel sheet_;
    int printedPages_ = 0;
    tarnex::ui::CPropertyPageHost* pages_ = nullptr;
    std::map<ProcPage, CProcPrmPageWidget*> widgets_;
    // The pages off the tabs, held here until they are shown again.
    std::map<ProcPage, std::unique_ptr<tarnex::ui::CPropertyPageBase>> offTabs_;
};

// Opens a library in a new window of the host: false when it could not be read or the user
// declined to open it without options this control lacks (both said already); no window is left.
bool OpenProcPrmWindow(tarnex::ui::IDocumentHost& host, const CConfigData& config, const CString& path);

// The window that OpenProcPrmWindow made last, for the tests; null once it is gone.
CProcPrmFrame* LastProcPrmWindow();

} // namespace tarnex::process::ui
