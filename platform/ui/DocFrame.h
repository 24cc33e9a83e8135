#pragma once

#include "platform/CString.h"
#include "platform/Commands.h"
#include "platform/Document.h"
#include "platform/ui/PrintKind.h"
#include "platform/ui/SnapWnd.h"

#include <QSize>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QPrinter;

namespace tarnex::ui {

class IDocumentHost;

// What Save As offers for a kind: the name filter ("Report (*.rpt)"), the extension a name
// without one gets (".rpt"), and the folder setting it starts in and stores the chosen folder in.
struct CSaveAsSpec {
    CString Filter;
    CString Extension;
    std::function<CString()> Folder;
    std::function<void(const CString& folder)> StoreFolder;
};

// A menu of a document window, shown in the menu bar while the window is active: its title and
// its command ids in order, 0 for a separator.
struct CFrameMenu {
    CString Title;
    std::vector<int> Ids;
};

// The document area's window of one document: it holds the document's view, titles itself with
// the document's title and "*" while the document is modified, and answers the document
// commands: Close (asking to save a modified document), Save (Save As for a document without a
// path), Save As, Print and Print Preview, and E-mail. Commands go to the view first, then the
// document, then this frame.
class CDocFrame : public CSnapWnd, public ICommandTarget {
public:
    CDocFrame(CDocumentBase& document, IDocumentHost& host, bool allowMaximize = true, QWidget* parent = nullptr);
    ~CDocFrame() override;

    CDocumentBase& Document() const { return document_; }
    IDocumentHost& Host() const { return host_; }

    // The view fills the frame (inside `body` when given, which holds the view and what goes
    // with it); when it answers commands it is the first target.
    void SetView(QWidget* view, ICommandTarget* target = nullptr, QWidget* body = nullptr);
    QWidget* View() const { return view_; }
    ICommandTarget* ViewTarget() const { return viewTarget_; }

    CCommandTable& Commands() override { return commands_; }
    // The targets of this frame in the order commands go to them: view, document, frame.
    std::vector<ICommandTarget*> CommandChain();
    // Runs the first target's command of the id; false when none has it or it is disabled.
    bool RunCommand(int id);

    // The kind Print Setup remembers the orientation for; none for a frame that does not print.
    virtual std::optional<ui::PrintKind> PrintKind() const { return std::nullopt; }
    // Keys the frame takes before the window's own handling (the nest window's tab pages); true
    // when it took the key.
    virtual bool HandleTabKeys(const QKeyEvent& key)
    {
        (void)key;
        return false;
    }
    // Menus of this kind of window beside the main window's.
    virtual std::vector<CFrameMenu> Menus() const { return {}; }
    // The display units changed; frames that show lengths refresh.
    virtual void SetInchUnits(bool inches) { (void)inches; }
    // The active configuration changed (edited or another one chosen); frames that show what it
    // decides show it again. The main window repaints every frame after.
    virtual void OnConfigurationChanged() {}
    // The size a new window of the kind gets when none of its kind was open before; an invalid
    // size leaves it to the document area.
    virtual QSize DefaultSize() const { return {}; }
    // The size the user last gave a window of the kind, else DefaultSize.
    QSize InitialSize() const;
    // Runs the main window's arranging (Tile, Cascade, a fit into the document area): the sizes
    // it gives are not kept for the next window of a kind.
    static void ArrangeWithoutKeeping(const std::function<void()>& arrange);

    void SetSaveAs(CSaveAsSpec spec) { saveAs_ = std::move(spec); }
    const CSaveAsSpec& SaveAs() const { return saveAs_; }

    // Save: the document's own path, or Save As when it has none. False when not saved.
    bool SaveDocument();
    // Save As: asks for a path and saves there; false when cancelled or not saved.
    bool SaveDocumentAs();
    // "Save changes to %s?" for a modified document: Yes saves, No goes on without, Cancel stops.
    // True when the caller may go on (closing, mailing).
    bool SaveModified();
    // Closes the window without asking (the question was asked already).
    void CloseWithoutAsking();
    // A window at long work refuses to close and says why; the program then goes on running.
    virtual bool RefusesToClose() { return false; }
    // True once the window agreed to close; it is deleted soon after.
    bool IsClosing() const { return closing_; }

    // Printing: the host's printer, with the kind's orientation set again, through Qt's print
    // or preview dialog into PrintTo.
    virtual bool CanPrint() const { return false; }
    virtual bool PrintTo(QPrinter& printer);
    // The pages the printout takes on the printer, offered as the print dialog's page range; 0
    // when the frame cannot tell.
    virtual int PrintPageCount(QPrinter& printer) { return (void)printer, 0; }
    // Options of the kind's own offered on a tab of the print dialog, which takes the widgets.
    virtual std::vector<QWidget*> PrintOptions() { return {}; }
    void Print();
    void PrintPreview();
    // E-mail: a modified document is offered for saving first (Cancel sends nothing); then the
    // document's mail files, when it has any, go to the host's mail service.
    void Email();

protected:
    // The file Save As writes: a dialog over the kind's filter, starting in its folder with the
    // suggested name; empty when cancelled.
    virtual CString ChooseSavePath(const CString& suggested);
    // The title again from the document.
    void UpdateTitle();
    // The document told of a change; the frame keeps its title.
    virtual void OnDocumentChanged(const CDocChange& change);

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    CCommandTable commands_;

private:
    // A failed load or save said with the path.
    void ShowStatusMessage(int status, const CString& path);

    CDocumentBase& document_;
    IDocumentHost& host_;
    QWidget* view_ = nullptr;
    ICommandTarget* viewTarget_ = nullptr;
    CSaveAsSpec saveAs_;
    CDocSubscription subscription_;
    bool closeAsked_ = false;
    bool closing_ = false;
};

} // namespace tarnex::ui
