#pragma once

#include "nestui/AddPartModel.h"
#include "platform/CString.h"
#include "platform/Commands.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CCutoff;
class CInstanceList;
class CNestLayout;
class CPart;
class CPartEntry;
class CPartInstance;

namespace tarnex::nestui {

class CNestDocument;
class CNestGraphModel;

// Command ids of the layout window's editing, its Edit menu and its context menu.
enum LayoutCommand : int {
    kIdAddPart = 32804,
    kIdCopyParts = 32805,
    kIdEditParts = 32851,
    kIdDeleteParts = 32807,
    kIdMirrorParts = 32812,
    kIdMoveLeft = 32854,
    kIdMoveRight = 32855,
    kIdMoveUp = 32856,
    kIdMoveDown = 32857,
    kIdRotateCcw = 32859,
    kIdRotateCw = 32860,
    kIdCutoffParallelX = 32833,
    kIdCutoffParallelY = 32834,
    kIdAutoCutoffsLayout = 32841,
    kIdAutoCutoffsAll = 32842,
    kIdDeleteCutoff = 32836,
    kIdDeleteCutoffSegments = 32853,
    kIdTrimCutoff = 32852,
    kIdEditCutoff = 32838,
    kIdDeleteCutoffsLayout = 32839,
    kIdDeleteCutoffsAll = 32840,
    kIdAddLayout = 32869,
    kIdDeleteLayout = 32870,
    kIdLayoutNumber = 32885,
    kIdCopyLayout = 32873,
    kIdLayoutCopies = 32871,
    kIdStructuredGroup = 32875,
};

// What the editor asks of the window that shows it. Points and boxes are model inches.
class ILayoutEditView {
public:
    virtual ~ILayoutEditView() = default;
    // The whole picture is drawn again.
    virtual void Repaint() = 0;
    // The overlay (drag outlines, rubber band, rubber cutoff line) changed.
    virtual void OverlayChanged() = 0;
    // The visible part of the layout.
    virtual void VisibleArea(double& minX, double& minY, double& maxX, double& maxY) const = 0;
    // Logical units (0.01 inch at zoom 1) per inch.
    virtual double Scale() const = 0;
    // The layout's parts, count or totals changed: extents, the layout pane and the summary.
    virtual void LayoutChanged() = 0;
    // Another layout (the model's current index) is to be shown.
    virtual void ShowCurrentLayout() = 0;
};

// A placed member of a structured group made from a layout.
struct CGroupMember {
    CString Part;
    double X = 0, Y = 0, Angle = 0;
    int Mirror = 0;
};

// The dialogs the editor opens, as value structs in and out: false is Cancel.
class ILayoutDialogs {
public:
    virtual ~ILayoutDialogs() = default;
    // The add-part dialog's choice: a part or a group with the order and ID of its entry.
    virtual bool AddPart(CAddPartChoice& choice) { return (void)choice, false; }
    // The new-layout dialog: the sheet's name.
    virtual bool NewLayout(CString& sheet) { return (void)sheet, false; }
    // The layout-number dialog: `number` (1-based) in and out, of `count` layouts.
    virtual bool LayoutNumber(int& number, int count) { return (void)number, (void)count, false; }
    virtual bool ChangeCopies(int& copies) { return (void)copies, false; }
    // The sheet-cut dialog on a cutoff, edited in place.
    virtual bool EditSheetCut(CCutoff& cutoff) { return (void)cutoff, false; }
    // Opens part files in the part editor.
    virtual void EditParts(const std::vector<CString>& files) { (void)files; }
    // A new structured group document of these members.
    virtual void CreateStructuredGroup(const std::vector<CGroupMember>& members) { (void)members; }
};

// Keys held with a mouse event.
struct CEditKeys {
    bool Ctrl = false, Shift = false, Alt = false, Space = false;
};

// A mouse point: in model inches and in device pixels (y down).
struct CEditPoint {
    double X = 0, Y = 0;
    int DeviceX = 0, DeviceY = 0;
};

// One item of the context menu: id 0 is a separator; an item with children is a submenu.
struct CEditMenuItem {
    int Id = 0;
    CString Text;
    bool Enabled = true;
    bool Checked = false;
    std::vector<CEditMenuItem> Items;
};

// A part being dragged, for its outline in the overlay.
struct CDragItem {
    const CPart* Part = nullptr;
    const CPartInstance* Instance = nullptr;
};

// Editing the shown layout of the layout window: selection by click, Ctrl+click and rubber band,
// dragging and turning with the mouse, the commands on the selection, cutoffs placed, trimmed and
// deleted, layouts added, deleted, copied and renumbered, undo and redo. Every edit saves its undo
// step on the layout and ends in the document's change entry. Only in the layout-list mode.
class CLayoutEditor {
public:
    struct CSelected {
        CInstanceList* List = nullptr;
        CPartInstance* Instance = nullptr;
    };
    // Messages by string-table id.
    enum : int {
        kGrainConflict = 323,
        kCutoffRefused = 809,
        kAskDeleteLayout = 446,
        kLastLayout = 447,
        kCommonLinesLost = 768,
    };
    // The instance that marks a cutoff end lying on another cutoff.
    static constexpr int kEndsOnCutoff = 99999;
    // Device pixels the band must span in both directions before it counts.
    static constexpr int kBandStart = 5;

    CLayoutEditor(CNestDocument& doc, CNestGraphModel& model, ILayoutEditView& view, ILayoutDialogs& dialogs);
    // A drag still open when the window goes tells nothing.
    ~CLayoutEditor()
    {
        if (drag_)
            drag_->Drop();
    }

    // The layout-list mode (0) or a sequencing mode; only mode 0 edits.
    void SetMode(int mode) { mode_ = mode; }
    int Mode() const { return mode_; }
    // The dialogs' provider, which the window fills once its dialogs are there.
    void SetDialogs(ILayoutDialogs& dialogs) { dialogs_ = &dialogs; }
    // The main window's move step in inches.
    void SetMoveStep(std::function<double()> step) { moveStep_ = std::move(step); }

    // The editing commands with their enable and check rules.
    void AddCommands(CCommandTable& table);
    // The context menu as it shows for the current state.
    std::vector<CEditMenuItem> ContextMenu() const;

    // --- mouse and keys ---
    void Press(const CEditPoint& p, CEditKeys keys);
    void Move(const CEditPoint& p, CEditKeys keys);
    void Release(const CEditPoint& p);
    // Esc, Delete and the arrows; false for a key the editor does not take.
    bool Key(int qtKey);
    // The middle button while placing a cutoff turns its direction.
    void MiddleButton();

    // --- state ---
    const std::vector<CSelected>& Selection() const { return selection_; }
    bool IsSelected(const CPartInstance& instance) const;
    CCutoff* SelectedCutoff() const { return cutoff_; }
    bool Dragging() const { return dragging_; }
    bool Placing() const { return placing_; }
    int PlacingDirection() const { return direction_; }
    bool Trimming() const { return trimming_; }
    bool BandActive() const { return bandActive_; }
    // The band's corners in model inches while it is active.
    void Band(double& x0, double& y0, double& x1, double& y1) const;
    // The rubber cutoff line's position (Y for direction 0, X for 1) while placing, once the mouse
    // has moved.
    bool RubberCutoff(double& position) const;
    // The parts a drag carries.
    std::vector<CDragItem> DragItems() const;
    // Drops the selection, the selected cutoff and trim mode (undo, redo, a new run, another layout).
    void ClearSelection();
    // Ends placing and trim mode.
    void EndTransient();
    // The mean of the centres of the selection's boxes; false with nothing selected.
    bool SelectionCenter(double& x, double& y) const;
    // The instance under the point: of those whose outline holds it, the part with the smaller raw
    // area (a part in another's hole), the first in list order on equal areas.
    CSelected FindInstanceAt(double x, double y) const;

    // --- commands ---
    bool AddPartInstance(const CPart& part, const CPartEntry& entry);
    bool AddGroupInstances(const CPartEntry& entry);
    void OnAddPart();
    // Part (".prt") and group (".grp") files dropped on the window: each placed from the nest's
    // entry of that path, the file added to the part list first when the nest has none; other
    // files are skipped, and a part with preprocessed features is only listed.
    void DropFiles(const std::vector<CString>& paths);
    void CopyParts();
    void DeleteParts();
    void MirrorParts();
    void EditParts();
    void MoveSelection(double dx, double dy);
    void RotateSelection(double degrees);
    void StartPlacing(int direction);
    void ToggleTrim();
    void TrimAt(double x, double y);
    void DeleteCutoff();
    void DeleteCutoffSegments();
    void EditCutoff();
    void AutoCutoffs(bool allLayouts);
    void DeleteAllCutoffs(bool allLayouts);
    void AddLayout();
    void DeleteLayout();
    void ChangeLayoutNumber();
    void CopyLayout();
    void ChangeCopies();
    void CreateStructuredGroup();
    bool Undo();
    bool Redo();

private:
    // One edit: opening it saves the layout's undo step (a null layout, an edit of every layout,
    // has none) and closing it tells the document and the view, the view that the parts moved when
    // `parts`. Revert takes the saved step back when nothing came of the edit, Drop ends it with
    // nothing to tell; either way nothing is told.
    class CEdit {
    public:
        CEdit(CLayoutEditor& editor, CNestLayout* layout, bool parts);
        CEdit(const CEdit&) = delete;
        CEdit& operator=(const CEdit&) = delete;
        ~CEdit();
        void Revert();
        void Drop() { open_ = false; }

    private:
        CLayoutEditor& editor_;
        CNestLayout* layout_;
        bool parts_;
        bool open_ = true;
    };

    CNestLayout* Layout() const;
    bool Editable() const { return mode_ == 0 && Layout() != nullptr; }
    bool CutoffsOn() const;
    bool GridNest() const;
    void Changed(bool parts);
    void Select(CInstanceList& list, CPartInstance& instance);
    void Deselect(const CPartInstance& instance);
    CPartInstance& NewInstance(CNestLayout& layout, CInstanceList& list);
    CInstanceList& ListFor(CNestLayout& layout, const CString& part, const CString& order, const CString& id,
                           bool collect);
    // The layout for an edit of the selection, opened in `edit`; null without either.
    CNestLayout* BeginSelectionEdit(std::optional<CEdit>& edit, bool parts);
    void FileIntoPositions(CNestLayout& layout, CPartInstance& instance) const;
    void PlaceAtCenter(CPartInstance& instance, const CPart& part, double cx, double cy) const;
    void Turn(CPartInstance& instance, const CPart& part, double degrees, double cx, double cy) const;
    void ClearSequencedFor(const CNestLayout& layout, const CPartInstance& instance);
    bool MoveCollides(const CNestLayout& layout, double dx, double dy, double turn, bool snap, int down) const;
    double Clearance(const CPart& part) const;
    void ApplyDrag(double dx, double dy, double turn, bool snap, int down);
    double PickDistance() const;
    void ShowMessage(int id, bool warning) const;
    const CPart* PartOf(const CInstanceList& list) const;

    CNestDocument& doc_;
    CNestGraphModel& model_;
    ILayoutEditView& view_;
    ILayoutDialogs* dialogs_;
    std::function<double()> moveStep_;
    int mode_ = 0;
    std::vector<CSelected> selection_;
    CCutoff* cutoff_ = nullptr;
    bool dragging_ = false, moved_ = false;
    // The drag's edit, from its first move to the release.
    std::optional<CEdit> drag_;
    double anchorX_ = 0, anchorY_ = 0;
    int lastDeviceX_ = -1, lastDeviceY_ = -1;
    bool placing_ = false;
    int direction_ = 0;
    bool hasRubber_ = false;
    double rubber_ = 0;
    bool trimming_ = false;
    bool bandArmed_ = false, bandActive_ = false;
    int bandDeviceX_ = 0, bandDeviceY_ = 0;
    double bandX0_ = 0, bandY0_ = 0, bandX1_ = 0, bandY1_ = 0;
};

} // namespace tarnex::nestui
