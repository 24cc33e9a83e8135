#pragma once

#include "platform/CString.h"
#include "platform/ui/GraphView.h"

#include <functional>
#include <vector>

namespace tarnex::nest {
struct CNestServices;
}
namespace tarnex::nestui {
class CGroupDocument;
struct CGroupMember;
} // namespace tarnex::nestui

namespace tarnex::nestui::ui {

class CGroupBar;
class CGroupView;

// The group editor's window: the member pane beside the drawing of a structured group. A plain
// group shows the pane alone, and its window cannot grow beyond it; the status bar shows only
// while the group is structured.
class CGroupFrame : public tarnex::ui::CGraphFrm {
public:
    CGroupFrame(CGroupDocument& doc, tarnex::ui::IDocumentHost& host);

    CGroupDocument& GroupDocument() const { return doc_; }
    CGroupView& View() const { return *view_; }
    CGroupBar& Bar() const { return *bar_; }

    // What Add/Edit Part gives back: the chosen files and the quantity.
    struct CMemberChoice {
        std::vector<CString> Files;
        int Quantity = 1;
        CString Folder;
    };
    // The dialog for new members (`add`) or for the member of `name`; false is Cancel. The
    // window runs "Add/Edit Part"; the tests answer in its place.
    std::function<bool(CMemberChoice& choice, bool add, const CString& name, int quantity)> ChooseMembers;

    void OnAdd();
    void OnCopy();
    void OnDelete();
    void OnEdit();
    void OnOpenPart();
    void OnImport();
    // The import's file once chosen (the tests call it directly).
    void Import(const CString& path);
    void SetStructured(bool structured);
    // The member becomes the selection of the list and the view.
    void Select(int index);

    QSize DefaultSize() const override { return {900, 560}; }
    std::vector<tarnex::ui::CFrameMenu> Menus() const override;

protected:
    void OnDocumentChanged(const CDocChange& change) override;
    // The size limits once the window has its frame.
    void showEvent(QShowEvent* event) override;

private:
    // The status bar, the drawing and the window's size limits for the kind of group.
    void ShowKind();

    CGroupDocument& doc_;
    CGroupView* view_ = nullptr;
    CGroupBar* bar_ = nullptr;
};

// Opens a group file in a new group window: false, after a warning with the group's status, when
// it does not load.
bool OpenGroupWindow(tarnex::ui::IDocumentHost& host, const tarnex::nest::CNestServices& services, const CString& path);
// A new, empty group ("Group1", ...).
bool NewGroupWindow(tarnex::ui::IDocumentHost& host, const tarnex::nest::CNestServices& services);
// "Create Structured Group" of the layout window: a new structured group of the layout's parts at
// their places, modified and not yet saved.
bool NewStructuredGroupWindow(tarnex::ui::IDocumentHost& host, const tarnex::nest::CNestServices& services,
                              const std::vector<CGroupMember>& members);
// The window that opened last, for the tests; null once it is gone.
CGroupFrame* LastGroupWindow();

} // namespace tarnex::nestui::ui
