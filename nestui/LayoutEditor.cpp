/*
 * Turns mouse, key and menu input into edits of the current layout: its parts, its cutoffs and the
 * list of layouts itself. An edit of a layout's contents typically opens a CEdit, which saves an
 * undo step and, when it goes out of scope, marks the nest changed and refreshes the view. Press,
 * Move and Release share the state of a drag, a selection band or a cutoff being placed. The
 * selection and the chosen cutoff are plain pointers into the layout, so Undo, Redo and the
 * commands that add, copy or delete a layout clear them.
 */
#include "nestui/LayoutEditor.h"

#include "common/Grain.h"
#include "config/ConfigData.h"
#include "nest/Group.h"
#include "nest/Nest.h"
#include "nestui/NestDocument.h"
#include "nestui/NestGraphModel.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/Interaction.h"
#include "platform/StringTable.h"
#include "platform/Transform2D.h"
#include "process/library/CutProcess.h"

#include <Qt>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <numbers>

namespace tarnex::nestui {
namespace {

// The clearance of a part whose outline has no process value.
constexpr double kDefaultClearance = 0.008;
// How far apart the members of a plain group are placed, in X and in Y.
constexpr double kGroupStep = 2.0;
constexpr double kRotateStep = 15.0;
// Logical units within which a click picks a cutoff.
constexpr double kCutoffPick = 10.0;

// Corrects by one full turn at most: -15 becomes 345 and 375 becomes 15. Input from -360 to just
// below 720 ends within 0 and 360; anything further out stays out of range.
double Normalised(double angle)
{
    if (angle < 0)
        angle += 360;
    else if (angle >= 360)
        angle -= 360;
    return angle;
}

// Turns a point about a centre, counter-clockwise with Y pointing up. x and y are input and output
// at once, so both differences are taken before either is written. Point (12, 5) turned by 90
// degrees about (10, 5) becomes (10, 7).
void TurnPoint(double& x, double& y, double cx, double cy, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
    const double dx = x - cx, dy = y - cy;
    x = cx + dx * c - dy * s;
    y = cy + dx * s + dy * c;
}

// The ends may differ by up to 0.001, since float coordinates seldom agree exactly. A very short
// cutoff can pass both tests; code that asks for vertical first then treats it as vertical.
bool IsVertical(const CCutoff& c) { return std::fabs(double(c.StartX) - c.EndX) < 0.001; }
bool IsHorizontal(const CCutoff& c) { return std::fabs(double(c.StartY) - c.EndY) < 0.001; }

} // namespace

CLayoutEditor::CLayoutEditor(CNestDocument& doc, CNestGraphModel& model, ILayoutEditView& view, ILayoutDialogs& dialogs)
    : doc_(doc), model_(model), view_(view), dialogs_(&dialogs)
{}

// Null while the nest is not valid, whatever the model holds. Callers test the result before they
// touch the layout, as commands such as moving have no enabling condition of their own.
CNestLayout* CLayoutEditor::Layout() const { return doc_.Nest().NestValid ? model_.CurrentLayout() : nullptr; }

// A nest without parameters counts as one without cutoffs, which keeps the commands and the
// picking that ask here switched off.
bool CLayoutEditor::CutoffsOn() const
{
    const CNest& nest = doc_.Nest();
    return nest.NestParms && nest.NestParms->DivideSkeleton != 0;
}

bool CLayoutEditor::GridNest() const { return doc_.Nest().GridNest != 0; }

// Null when the nest finds no part for the list, so the result must be tested before its outline
// or extents are used.
const CPart* CLayoutEditor::PartOf(const CInstanceList& list) const { return doc_.Nest().FindPartEx(list.Part, true); }

void CLayoutEditor::ShowMessage(int id, bool warning) const
{
    if (IInteraction* ui = doc_.Services().Interaction)
        ui->ShowMessage(CString(std::string(StringTableText(id))),
                        warning ? MessageKind::warning : MessageKind::information);
}

// With `parts` set, the view is told that the layout changed before it repaints. Cutoff edits pass
// false and get the repaint alone.
void CLayoutEditor::Changed(bool parts)
{
    doc_.MarkNestChanged(0);
    if (parts)
        view_.LayoutChanged();
    view_.Repaint();
}

// The undo state is saved here, so the object must be made before the first write to the layout. A
// null layout, as used for edits across all layouts, saves no step but still reports the change at
// the end.
CLayoutEditor::CEdit::CEdit(CLayoutEditor& editor, CNestLayout* layout, bool parts)
    : editor_(editor), layout_(layout), parts_(parts)
{
    if (layout_)
        layout_->SaveUndoState();
}

// Reporting at the end of the scope comes after the last write, and an early return in the caller
// needs no call of its own.
CLayoutEditor::CEdit::~CEdit()
{
    if (open_)
        editor_.Changed(parts_);
}

// Takes back a step that led to nothing. `open_` is cleared first so that the destructor stays
// silent, and the redo list is emptied so that Redo cannot bring the abandoned state back.
void CLayoutEditor::CEdit::Revert()
{
    open_ = false;
    if (!layout_)
        return;
    layout_->Undo();
    layout_->RedoList.RemoveAll();
}

// --- commands ---------------------------------------------------------------------------------

void CLayoutEditor::AddCommands(CCommandTable& t)
{
    // These conditions decide only whether a command is offered. The actions check the layout and
    // the selection again, since keys and dropped files reach some of them without passing the
    // table.
    const auto editable = [this] { return Editable(); };
    const auto selected = [this] { return Editable() && !selection_.empty(); };
    const auto cutoffs = [this] { return Editable() && CutoffsOn(); };
    const auto cutoffSelected = [this] { return Editable() && CutoffsOn() && cutoff_; };
    const auto layouts = [this] { return Editable() && !GridNest(); };
    // Every command but moving and turning ends placing and trimming first.
    const auto ending = [this](void (CLayoutEditor::*run)()) {
        // The inner lambda copies `run`, since the table keeps it long after the call that made it
        // has returned.
        return [this, run] {
            EndTransient();
            (this->*run)();
        };
    };
    // The step is asked for at each use, so a changed setting counts at once. Without a source it
    // is 0, which MoveSelection takes as nothing to do.
    const auto step = [this] { return moveStep_ ? moveStep_() : 0.0; };
    t.Add(kIdAddPart, u"Add Part", "", ending(&CLayoutEditor::OnAddPart), editable);
    t.Add(kIdCopyParts, u"Copy Part(s)", "edit-copy", ending(&CLayoutEditor::CopyParts), selected);
    // A selection is enough here, as the command hands over file names and leaves the layout
    // alone.
    t.Add(kIdEditParts, u"Edit Part(s)", "", ending(&CLayoutEditor::EditParts), [this] { return !selection_.empty(); });
    t.Add(kIdDeleteParts, u"Delete Part(s)", "edit-delete", ending(&CLayoutEditor::DeleteParts), selected);
    t.Add(kIdMirrorParts, u"Mirror Part(s)", "object-flip-horizontal", ending(&CLayoutEditor::MirrorParts), selected);
    t.Add(kIdMoveLeft, u"Move Left", "go-previous", [this, step] { MoveSelection(-step(), 0); });
    t.Add(kIdMoveRight, u"Move Right", "go-next", [this, step] { MoveSelection(step(), 0); });
    t.Add(kIdMoveUp, u"Move Up", "go-up", [this, step] { MoveSelection(0, step()); });
    t.Add(kIdMoveDown, u"Move Down", "go-down", [this, step] { MoveSelection(0, -step()); });
    t.Add(kIdRotateCcw, u"Rotate Counter-clockwise", "object-rotate-left", [this] { RotateSelection(kRotateStep); });
    t.Add(kIdRotateCw, u"Rotate Clockwise", "object-rotate-right", [this] { RotateSelection(-kRotateStep); });
    // Choosing the direction being placed stops placing.
    const auto place = [this](int direction) {
        // StartPlacing does not touch trimming, so it is switched off here; otherwise both
        // commands would show as checked.
        return [this, direction] {
            trimming_ = false;
            if (placing_ && direction_ == direction) {
                EndTransient();
                return;
            }
            StartPlacing(direction);
        };
    };
    t.Add(kIdCutoffParallelX, u"Parallel to X Axis", "", place(0), cutoffs,
          [this] { return placing_ && direction_ == 0; });
    t.Add(kIdCutoffParallelY, u"Parallel to Y Axis", "", place(1), cutoffs,
          [this] { return placing_ && direction_ == 1; });
    t.Add(
        kIdAutoCutoffsLayout, u"This layout only", "", [this] { EndTransient(), AutoCutoffs(false); }, cutoffs);
    t.Add(
        kIdAutoCutoffsAll, u"All layouts", "", [this] { EndTransient(), AutoCutoffs(true); }, cutoffs);
    t.Add(kIdDeleteCutoff, u"Delete Cutoff", "", ending(&CLayoutEditor::DeleteCutoff), cutoffSelected);
    t.Add(kIdDeleteCutoffSegments, u"Delete Cutoff (all segments)", "", ending(&CLayoutEditor::DeleteCutoffSegments),
          cutoffSelected);
    t.Add(
        kIdTrimCutoff, u"Trim Cutoff", "", [this] { ToggleTrim(); }, {}, [this] { return trimming_; });
    t.Add(kIdEditCutoff, u"Edit Cutoff", "", ending(&CLayoutEditor::EditCutoff), cutoffSelected);
    t.Add(
        kIdDeleteCutoffsLayout, u"This layout only", "", [this] { EndTransient(), DeleteAllCutoffs(false); }, cutoffs);
    t.Add(
        kIdDeleteCutoffsAll, u"All layouts", "", [this] { EndTransient(), DeleteAllCutoffs(true); }, cutoffs);
    t.Add(kIdAddLayout, u"Add New Layout", "", ending(&CLayoutEditor::AddLayout), layouts);
    t.Add(kIdDeleteLayout, u"Delete This Layout", "", ending(&CLayoutEditor::DeleteLayout), layouts);
    t.Add(kIdLayoutNumber, u"Change Layout Number", "", ending(&CLayoutEditor::ChangeLayoutNumber), layouts);
    t.Add(kIdCopyLayout, u"Copy This Layout", "", ending(&CLayoutEditor::CopyLayout), layouts);
    t.Add(kIdLayoutCopies, u"Change Number of Copies", "", ending(&CLayoutEditor::ChangeCopies), layouts);
    t.Add(kIdStructuredGroup, u"Create Structured Group", "", ending(&CLayoutEditor::CreateStructuredGroup));
    // Undo and Redo look at the lists of the current layout, so a step saved on another layout is
    // not reached from here.
    t.Add(
        kIdEditUndo, u"&Undo\tCtrl+Z", "edit-undo", [this] { EndTransient(), Undo(); },
        [this] { return Layout() && !Layout()->UndoList.IsEmpty(); });
    t.Add(
        kIdEditRedo, u"&Redo\tCtrl+Y", "edit-redo", [this] { EndTransient(), Redo(); },
        [this] { return Layout() && !Layout()->RedoList.IsEmpty(); });
}

std::vector<CEditMenuItem> CLayoutEditor::ContextMenu() const
{
    const bool any = !selection_.empty();
    // One selected part with such features is enough to disable copying and mirroring for the
    // whole selection.
    bool aux = false;
    for (const CSelected& s : selection_)
        if (const CPart* p = PartOf(*s.List); p && p->HasAuxFeatures())
            aux = true;
    const bool cut = cutoff_ != nullptr;
    const auto item = [](int id, const char16_t* text, bool enabled = true) {
        return CEditMenuItem{id, text, enabled, false, {}};
    };
    const auto menu = [](const char16_t* text, std::vector<CEditMenuItem> items) {
        return CEditMenuItem{-1, text, true, false, std::move(items)};
    };
    std::vector<CEditMenuItem> m = {
        item(kIdAddPart, u"Add Part"),
        item(kIdCopyParts, u"Copy Part(s)", any && !aux),
        item(kIdEditParts, u"Edit Part(s)", any),
        item(kIdDeleteParts, u"Delete Part(s)", any),
        item(kIdMirrorParts, u"Mirror Part(s)", any && !aux),
        item(0, u""),
        item(kIdAddLayout, u"Add New Layout"),
        item(kIdDeleteLayout, u"Delete This Layout"),
        item(kIdLayoutNumber, u"Change Layout Number"),
        item(kIdCopyLayout, u"Copy This Layout"),
        item(kIdLayoutCopies, u"Change Number of Copies"),
        item(0, u""),
        menu(u"Add Sheet Cutoff(s)",
             {CEditMenuItem{kIdCutoffParallelX, u"Parallel to X Axis", true, placing_ && direction_ == 0, {}},
              CEditMenuItem{kIdCutoffParallelY, u"Parallel to Y Axis", true, placing_ && direction_ == 1, {}},
              menu(u"Automatic",
                   {item(kIdAutoCutoffsLayout, u"This layout only"), item(kIdAutoCutoffsAll, u"All layouts")})}),
        item(kIdEditCutoff, u"Edit Cutoff", cut),
        item(kIdDeleteCutoff, u"Delete Cutoff", cut),
        item(kIdDeleteCutoffSegments, u"Delete Cutoff (all segments)", cut),
        CEditMenuItem{kIdTrimCutoff, u"Trim Cutoff", true, trimming_, {}},
        menu(u"Delete All Cutoffs",
             {item(kIdDeleteCutoffsLayout, u"This layout only"), item(kIdDeleteCutoffsAll, u"All layouts")}),
        item(0, u""),
        item(kIdStructuredGroup, u"Create Structured Group"),
    };
    // By position, the later ones first so that the earlier positions still hold.
    const auto remove = [&m](size_t first, size_t count) {
        m.erase(m.begin() + std::ptrdiff_t(first), m.begin() + std::ptrdiff_t(first + count));
    };
    // Positions 11 to 17 are a separator and the six cutoff entries. Once they are gone, the
    // separator from 18 stands at 11, before the last entry. An entry inserted in the list above
    // shifts these numbers.
    if (!CutoffsOn())
        remove(11, 7);
    if (GridNest()) {
        // Positions 5 to 10 are a separator and the five layout entries, 0 to 4 the part entries.
        // Removing 0 to 4 first would leave 5 pointing at other entries.
        remove(5, 6);
        remove(0, 5);
    }
    return m;
}

// --- selection --------------------------------------------------------------------------------

bool CLayoutEditor::IsSelected(const CPartInstance& instance) const
{
    // Addresses are compared, so two instances of one part at the same place stay distinct.
    return std::any_of(selection_.begin(), selection_.end(),
                       [&](const CSelected& s) { return s.Instance == &instance; });
}

void CLayoutEditor::Select(CInstanceList& list, CPartInstance& instance)
{
    if (!IsSelected(instance))
        selection_.push_back({&list, &instance});
}

void CLayoutEditor::Deselect(const CPartInstance& instance)
{
    std::erase_if(selection_, [&](const CSelected& s) { return s.Instance == &instance; });
}

// Call this whenever the layout's records were replaced or another layout becomes current, because
// the selection, the cutoff and the drag hold plain pointers. A cutoff being placed goes on, as it
// has no record yet.
void CLayoutEditor::ClearSelection()
{
    selection_.clear();
    cutoff_ = nullptr;
    trimming_ = false;
    dragging_ = false;
    // A drag cut short tells nothing; its step stays saved.
    if (drag_)
        drag_->Drop();
    drag_.reset();
    bandArmed_ = bandActive_ = false;
}

// Leaves the selection and a running drag alone; those belong to ClearSelection.
void CLayoutEditor::EndTransient()
{
    if (placing_) {
        placing_ = false;
        hasRubber_ = false;
        view_.OverlayChanged();
    }
    trimming_ = false;
}

// The mean of the middles of the parts' boxes, not the middle of one box round them: middles at X
// 0, 0 and 9 give 3, not 4.5. An empty selection returns false and leaves x and y untouched.
bool CLayoutEditor::SelectionCenter(double& x, double& y) const
{
    if (selection_.empty())
        return false;
    x = y = 0;
    for (const CSelected& s : selection_) {
        x += s.Instance->XLoc + s.Instance->Length / 2;
        y += s.Instance->YLoc + s.Instance->Height / 2;
    }
    x /= double(selection_.size());
    y /= double(selection_.size());
    return true;
}

// The box test is a quick filter, then the placed outline decides, so a click inside the box but
// off the outline picks nothing. Of several hits the smallest area wins, which keeps a small part
// lying within a larger one reachable; equal areas keep the first found.
CLayoutEditor::CSelected CLayoutEditor::FindInstanceAt(double x, double y) const
{
    CSelected best;
    const CNestLayout* layout = Layout();
    if (!layout)
        return best;
    double bestArea = 0;
    for (CInstanceList* list : layout->InstanceLists) {
        const CPart* part = PartOf(*list);
        if (!part)
            continue;
        for (CPartInstance* i : list->Instances) {
            if (x < i->XLoc || x > i->XLoc + i->Length || y < i->YLoc || y > i->YLoc + i->Height)
                continue;
            CTransform2D placement;
            placement.Set(1.0, i->XMatrix, i->YMatrix, i->Angle, i->Mirror);
            if (!part->Outline || !part->Outline->ContainsPoint(float(x), float(y), placement))
                continue;
            const double area = std::fabs(part->RawArea);
            if (!best.Instance || area < bestArea) {
                best = {list, i};
                bestArea = area;
            }
        }
    }
    return best;
}

// Empty unless a drag is running. An item's part can be null, so the receiver has to test it.
std::vector<CDragItem> CLayoutEditor::DragItems() const
{
    std::vector<CDragItem> items;
    if (!dragging_)
        return items;
    for (const CSelected& s : selection_)
        items.push_back({PartOf(*s.List), s.Instance});
    return items;
}

void CLayoutEditor::Band(double& x0, double& y0, double& x1, double& y1) const
{
    x0 = bandX0_, y0 = bandY0_, x1 = bandX1_, y1 = bandY1_;
}

bool CLayoutEditor::RubberCutoff(double& position) const
{
    position = rubber_;
    return placing_ && hasRubber_;
}

// Converts the pick distance to drawing units: at a scale of 50 it is 10 / 50 = 0.2. A scale of 0
// or less falls back to 100, which gives 0.1 and avoids a division by zero.
double CLayoutEditor::PickDistance() const
{
    const double scale = view_.Scale();
    return scale > 0 ? kCutoffPick / scale : kCutoffPick / 100.0;
}

// --- mouse ------------------------------------------------------------------------------------

void CLayoutEditor::Press(const CEditPoint& p, CEditKeys keys)
{
    // The order of the tests sets what a press means: a cutoff being placed comes first, then
    // trimming, then the part under the point, and a free spot arms the selection band.
    CNestLayout* layout = Layout();
    if (mode_ != 0 || !layout)
        return;
    lastDeviceX_ = p.DeviceX, lastDeviceY_ = p.DeviceY;
    if (placing_) {
        // The step is saved before the attempt, because AddCutoffLine works on the layout itself.
        // Direction 0 runs parallel to X and so takes the point's Y; direction 1 takes its X.
        CEdit edit(*this, layout, false);
        trimming_ = false;
        CNest& nest = doc_.Nest();
        if (nest.AddCutoffLine(*layout, direction_, direction_ == 0 ? p.Y : p.X)) {
            if (layout->Reposition)
                nest.UpdateAfterEdit(*layout);
            return;
        }
        // Nothing was added: the step just saved goes again, and with it the records selected.
        edit.Revert();
        selection_.clear();
        cutoff_ = nullptr;
        EndTransient();
        ShowMessage(kCutoffRefused, true);
        return;
    }
    if (trimming_) {
        TrimAt(p.X, p.Y);
        return;
    }
    const CSelected hit = FindInstanceAt(p.X, p.Y);
    if (hit.Instance) {
        // A plain click on a part already selected keeps the whole selection, so several parts can
        // be dragged by one of them. Ctrl adds an unselected part, or takes a selected one out
        // without starting a drag.
        if (!IsSelected(*hit.Instance)) {
            if (!keys.Ctrl) {
                selection_.clear();
                cutoff_ = nullptr;
            }
            Select(*hit.List, *hit.Instance);
        } else if (keys.Ctrl) {
            Deselect(*hit.Instance);
            view_.Repaint();
            return;
        }
        const CPart* part = PartOf(*hit.List);
        // Such a part can be selected but not grabbed: returning before `dragging_` is set leaves
        // Move with nothing to drag.
        if (part && part->HasAuxFeatures()) {
            view_.Repaint();
            return;
        }
        dragging_ = true;
        // No undo step is saved yet. `moved_` stays false until Move applies a first change, so a
        // mere click leaves the undo list as it was.
        moved_ = false;
        anchorX_ = p.X, anchorY_ = p.Y;
        view_.Repaint();
        view_.OverlayChanged();
        return;
    }
    if (!keys.Ctrl) {
        selection_.clear();
        cutoff_ = nullptr;
    }
    // The band is only armed here, since the press may still end as a click that clears the
    // selection or picks a cutoff. With Ctrl held the selected parts stay and the band adds to
    // them.
    bandArmed_ = true;
    bandActive_ = false;
    bandDeviceX_ = p.DeviceX, bandDeviceY_ = p.DeviceY;
    bandX0_ = bandX1_ = p.X, bandY0_ = bandY1_ = p.Y;
    if (CutoffsOn())
        cutoff_ = layout->FindCutoffNear(p.X, p.Y, PickDistance());
    view_.Repaint();
}

double CLayoutEditor::Clearance(const CPart& part) const
{
    const CNest& nest = doc_.Nest();
    if (!part.Outline || part.Outline->IsExcluded())
        return kDefaultClearance;
    // The remainder of a negative index is negative in C++, so the count is added and the
    // remainder taken again. Index -1 thus gives the last slot, and the array is not read outside
    // its bounds.
    const int slot = ((part.Outline->GetProcessIndex() % CNest::kProcessSlotCount) + CNest::kProcessSlotCount) %
                     CNest::kProcessSlotCount;
    const std::shared_ptr<CCutProcess>& process = nest.ProcessSlots[size_t(slot)];
    return process ? process->GetKerfWidth() : kDefaultClearance;
}

// Moves the instance's origin round the centre and adds the same turn to its angle, so parts given
// equal turns keep their places to one another. The extents come last, as they depend on both.
void CLayoutEditor::Turn(CPartInstance& instance, const CPart& part, double degrees, double cx, double cy) const
{
    TurnPoint(instance.XMatrix, instance.YMatrix, cx, cy, degrees);
    instance.Angle = Normalised(instance.Angle + degrees);
    instance.ComputeExtents(part);
}

namespace {

// The turn of a part by the mouse: a grained part half a turn; with Shift to the next multiple
// of 30 degrees in the direction of the move; else a degree per pixel down the screen.
double DragTurn(const CPart& part, const CPartInstance& instance, bool snap, int down)
{
    // Half a turn keeps the grain on its line, so the size and direction of the mouse movement do
    // not matter for such a part.
    if (HasGrain(part.Grain))
        return 180.0;
    if (snap) {
        // The result is the difference to the new angle, because Turn adds it. At 40 degrees with
        // a movement down the screen, 40 + 30 = 70 is cut to 60, and the turn is 20.
        const double s = down > 0 ? 30.0 : -30.0;
        return std::trunc((instance.Angle + s) / 30.0) * 30.0 - instance.Angle;
    }
    return double(down);
}

} // namespace

// Tries the movement on copies, so the instances keep their places whatever the answer. `turn`
// serves as a switch: any value but 0 selects turning, DragTurn supplies the degrees, and dx and
// dy are then ignored.
bool CLayoutEditor::MoveCollides(const CNestLayout& layout, double dx, double dy, double turn, bool snap,
                                 int down) const
{
    CNest& nest = doc_.Nest();
    const double spacing = nest.NestParms ? nest.NestParms->Spacing : 0;
    double cx = 0, cy = 0;
    SelectionCenter(cx, cy);
    // The other selected parts move too: only the unselected ones can be met.
    std::vector<int32_t> marks;
    for (const CInstanceList* list : layout.InstanceLists)
        for (CPartInstance* i : list->Instances) {
            marks.push_back(i->RunValue);
            i->RunValue = IsSelected(*i) ? 1 : 0;
        }
    bool collides = false;
    for (const CSelected& s : selection_) {
        const CPart* part = PartOf(*s.List);
        if (!part)
            continue;
        CPartInstance copy(*s.Instance);
        if (turn != 0)
            Turn(copy, *part, DragTurn(*part, copy, snap, down), cx, cy);
        else {
            copy.XMatrix += dx, copy.YMatrix += dy;
            copy.ComputeExtents(*part);
        }
        // Half of clearance plus spacing is passed: with a clearance of 0.008 and a spacing of 0.5
        // that is 0.254.
        if (nest.TestInstanceMove(layout, copy, *part, (Clearance(*part) + spacing) / 2, true)) {
            collides = true;
            // Leaves the loop rather than the method, so that the borrowed marks are put back
            // below.
            break;
        }
    }
    // The same walk as above matches each saved value to its instance. That holds as long as no
    // instance is added, removed or reordered in between.
    size_t k = 0;
    for (const CInstanceList* list : layout.InstanceLists)
        for (CPartInstance* i : list->Instances)
            i->RunValue = marks[k++];
    return collides;
}

void CLayoutEditor::ApplyDrag(double dx, double dy, double turn, bool snap, int down)
{
    double cx = 0, cy = 0;
    // Taken once, before any part moves: working it out again inside the loop would turn the later
    // parts about a shifted point.
    SelectionCenter(cx, cy);
    for (const CSelected& s : selection_) {
        const CPart* part = PartOf(*s.List);
        if (!part)
            continue;
        if (turn != 0)
            Turn(*s.Instance, *part, DragTurn(*part, *s.Instance, snap, down), cx, cy);
        else {
            s.Instance->XMatrix += dx, s.Instance->YMatrix += dy;
            s.Instance->ComputeExtents(*part);
        }
        s.Instance->Manual = 1;
    }
}

void CLayoutEditor::Move(const CEditPoint& point, CEditKeys keys)
{
    CNestLayout* layout = Layout();
    if (mode_ != 0 || !layout)
        return;
    CEditPoint p = point;
    if (dragging_ || placing_) {
        // The point stays inside the visible area; the cursor is not moved.
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        view_.VisibleArea(minX, minY, maxX, maxY);
        // An empty area is passed over, since std::clamp requires a lower bound that does not
        // exceed the upper one.
        if (minX < maxX && minY < maxY) {
            p.X = std::clamp(p.X, minX, maxX);
            p.Y = std::clamp(p.Y, minY, maxY);
        }
    }
    if (placing_) {
        rubber_ = direction_ == 0 ? p.Y : p.X;
        hasRubber_ = true;
        view_.OverlayChanged();
        return;
    }
    if (dragging_) {
        const int down = p.DeviceY - lastDeviceY_;
        const bool rotating = keys.Alt;
        // Events without effect are dropped. A turn is judged by device pixels, a move by drawing
        // units, which can stay the same once the point is held at the edge of the view.
        if (rotating ? (p.DeviceX == lastDeviceX_ && down == 0) : (p.X == anchorX_ && p.Y == anchorY_))
            return;
        const double dx = p.X - anchorX_, dy = p.Y - anchorY_;
        // A turn is measured from the last mouse point, a move from the anchor.
        lastDeviceX_ = p.DeviceX, lastDeviceY_ = p.DeviceY;
        const double turn = rotating ? 1.0 : 0.0;
        // A free turn follows the vertical movement, so sideways movement gives none. The device
        // point is already stored by now, and the next event measures from here.
        if (rotating && !keys.Shift && down == 0)
            return;
        // With Space held, parts move only to places that pass the test. It runs before the undo
        // step is opened, so a first movement that is blocked saves nothing.
        if (keys.Space && MoveCollides(*layout, dx, dy, turn, keys.Shift, down))
            return; // the parts stay where they were last free, the anchor with them
        // The step opens with the first movement applied and stays in `drag_` until the release,
        // so a long drag is undone in one go.
        if (!moved_) {
            drag_.emplace(*this, layout, true);
            moved_ = true;
        }
        ApplyDrag(dx, dy, turn, keys.Shift, down);
        anchorX_ = p.X, anchorY_ = p.Y;
        view_.OverlayChanged();
        return;
    }
    if (bandArmed_) {
        // Both directions have to reach the threshold, so a purely sideways movement starts no
        // band. Once active, the band stays so even when the mouse comes back to its start.
        if (!bandActive_ && std::abs(p.DeviceX - bandDeviceX_) >= kBandStart &&
            std::abs(p.DeviceY - bandDeviceY_) >= kBandStart)
            bandActive_ = true;
        if (bandActive_) {
            bandX1_ = p.X, bandY1_ = p.Y;
            view_.OverlayChanged();
        }
    }
}

void CLayoutEditor::Release(const CEditPoint& p)
{
    (void)p;
    CNestLayout* layout = Layout();
    if (dragging_) {
        dragging_ = false;
        if (moved_ && layout) {
            // Sequence and table position are dealt with at the end of the drag, when the places
            // are final, and not at every mouse movement.
            for (const CSelected& s : selection_) {
                s.Instance->Manual = 1;
                ClearSequencedFor(*layout, *s.Instance);
                // ClearSequencedFor just above may have reset SequenceValid; from then on the
                // remaining parts are not filed either.
                if (layout->Reposition && doc_.Nest().SequenceValid && doc_.Services().Config)
                    layout->MoveInstanceToEdge(*doc_.Services().Config, *s.Instance);
            }
        } else if (drag_) {
            drag_->Drop();
        }
        // Destroying the CEdit reports the drag as one change. It has to follow the loop above so
        // that the report covers the filing as well.
        drag_.reset();
        moved_ = false;
        view_.OverlayChanged();
        view_.Repaint();
    } else if (bandActive_ && layout) {
        // The band can be drawn towards any corner, so its ends are sorted first. A part is taken
        // when its whole box lies inside, edges included, and it joins the parts already selected.
        const double x0 = std::min(bandX0_, bandX1_), x1 = std::max(bandX0_, bandX1_);
        const double y0 = std::min(bandY0_, bandY1_), y1 = std::max(bandY0_, bandY1_);
        for (CInstanceList* list : layout->InstanceLists)
            for (CPartInstance* i : list->Instances)
                if (i->XLoc >= x0 && i->YLoc >= y0 && i->XLoc + i->Length <= x1 && i->YLoc + i->Height <= y1)
                    Select(*list, *i);
        bandActive_ = false;
        view_.OverlayChanged();
        view_.Repaint();
    }
    bandArmed_ = bandActive_ = false;
}

// Tells whether the key was used. Arrow keys without a selection are given back, while Escape and
// Delete count as used even when there was nothing to do.
bool CLayoutEditor::Key(int key)
{
    if (mode_ != 0)
        return false;
    const double step = moveStep_ ? moveStep_() : 0.0;
    switch (key) {
    case Qt::Key_Escape:
        EndTransient();
        return true;
    case Qt::Key_Delete:
        // Parts and cutoff are deleted as separate edits, so removing both takes two steps of Undo
        // to bring back.
        if (!selection_.empty())
            DeleteParts();
        if (cutoff_)
            DeleteCutoff();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (selection_.empty())
            return false;
        MoveSelection(key == Qt::Key_Left    ? -step
                      : key == Qt::Key_Right ? step
                                             : 0,
                      key == Qt::Key_Up     ? step
                      : key == Qt::Key_Down ? -step
                                            : 0);
        return true;
    default:
        return false;
    }
}

void CLayoutEditor::MiddleButton()
{
    // Switches the axis while a cutoff is being placed, 0 to 1 or 1 to 0. The line has no position
    // again until the mouse moves.
    if (!placing_)
        return;
    const int other = 1 - direction_;
    EndTransient();
    StartPlacing(other);
}

// --- parts ------------------------------------------------------------------------------------

CInstanceList& CLayoutEditor::ListFor(CNestLayout& layout, const CString& part, const CString& order, const CString& id,
                                      bool collect)
{
    // A list is shared when part, order and ID agree; case is ignored for the part's file name.
    // One file used under two orders therefore gets two lists.
    for (CInstanceList* l : layout.InstanceLists)
        if (l->Part.EqualsNoCase(part) && l->Order == order && l->ID == id)
            return *l;
    auto made = std::make_unique<CInstanceList>();
    made->Part = part;
    made->Order = order;
    made->ID = id;
    // The pointer is taken before ownership passes to the layout. It is used again after the sort,
    // which must therefore reorder the lists without recreating them.
    CInstanceList* list = made.get();
    layout.InstanceLists.AddTail(std::move(made));
    layout.SortInstanceLists();
    if (collect)
        doc_.Nest().CollectUsedProcesses();
    return *list;
}

CPartInstance& CLayoutEditor::NewInstance(CNestLayout& layout, CInstanceList& list)
{
    auto made = std::make_unique<CPartInstance>();
    made->Id = layout.GetNextInstanceId();
    CPartInstance* instance = made.get();
    list.Instances.AddTail(std::move(made));
    // Counted after the instance has joined its list, so with seven parts before it the new one
    // gets 8. The list must already belong to the layout for this to hold.
    instance->Sequence = layout.CountInstances();
    instance->Manual = 1;
    return *instance;
}

void CLayoutEditor::FileIntoPositions(CNestLayout& layout, CPartInstance& instance) const
{
    // On a layout cut in two table positions a new part is cut last in the first and then filed
    // by where it stands.
    if (!layout.Reposition)
        return;
    // The counter is raised first and its new value becomes the sequence: with four parts in the
    // first position the new one is number 5.
    instance.Sequence = ++layout.FirstPosParts;
    if (const CConfigData* config = doc_.Services().Config)
        layout.MoveInstanceToEdge(*config, instance);
}

void CLayoutEditor::PlaceAtCenter(CPartInstance& instance, const CPart& part, double cx, double cy) const
{
    // Measured at the origin first, because the box need not start there. A box from -1 to 5 has
    // its middle at 2; for a centre of 10 the origin goes to 8, and the box then spans 7 to 13.
    instance.XMatrix = instance.YMatrix = 0;
    instance.ComputeExtents(part);
    instance.XMatrix = cx - (instance.XLoc + instance.Length / 2);
    instance.YMatrix = cy - (instance.YLoc + instance.Height / 2);
    instance.ComputeExtents(part);
}

bool CLayoutEditor::AddPartInstance(const CPart& part, const CPartEntry& entry)
{
    CNestLayout* layout = Layout();
    if (!layout)
        return false;
    const CSheetEntry* sheet = doc_.Nest().FindSheetEntry(layout->Sheet);
    const int sheetGrain = sheet ? sheet->Grain : 2;
    // Tested before the edit opens, so a refusal leaves no undo step and keeps the selection.
    if (HasGrain(part.Grain) && !HasGrain(sheetGrain)) {
        ShowMessage(kGrainConflict, true);
        return false;
    }
    CEdit edit(*this, layout, true);
    selection_.clear();
    CInstanceList& list = ListFor(*layout, entry.Name, entry.Order, entry.ID, true);
    CPartInstance& instance = NewInstance(*layout, list);
    // By now a grained part is known to have a grained sheet. Differing values mean that the
    // directions differ, which a quarter turn settles.
    instance.Angle = HasGrain(part.Grain) && part.Grain != sheetGrain ? 90.0 : 0.0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    view_.VisibleArea(minX, minY, maxX, maxY);
    PlaceAtCenter(instance, part, (minX + maxX) / 2, (minY + maxY) / 2);
    layout->AddInstanceArea(part, 1, true);
    FileIntoPositions(*layout, instance);
    Select(list, instance);
    // On a grid layout the added part makes the existing sequence invalid for the nest.
    if (layout->GridNest)
        doc_.Nest().SequenceValid = 0;
    return true;
}

bool CLayoutEditor::AddGroupInstances(const CPartEntry& entry)
{
    CNestLayout* layout = Layout();
    CNest& nest = doc_.Nest();
    const CGroup* group = nest.FindGroup(entry);
    if (!layout || !group)
        return false;
    const CSheetEntry* sheet = nest.FindSheetEntry(layout->Sheet);
    const int sheetGrain = sheet ? sheet->Grain : 2;
    if (HasGrain(group->Grain) && !HasGrain(sheetGrain)) {
        ShowMessage(kGrainConflict, true);
        return false;
    }
    // The quarter turn applies to the group as a whole: it is used for structured groups below,
    // turning each member's place as well as its angle.
    const double turn = HasGrain(group->Grain) && group->Grain != sheetGrain ? 90.0 : 0.0;
    CEdit edit(*this, layout, true);
    selection_.clear();
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    view_.VisibleArea(minX, minY, maxX, maxY);
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    float gMinX = 0, gMinY = 0, gMaxX = 0, gMaxY = 0;
    group->GetExtents(gMinX, gMinY, gMaxX, gMaxY, nest.Services());
    // The members keep their places about the group's box, whose centre goes to the view's.
    const double gx = (double(gMinX) + gMaxX) / 2, gy = (double(gMinY) + gMaxY) / 2;
    int placed = 0;
    for (const CGroupEntry* member : group->Entries) {
        const CPart* part = group->FindPart(member->Name);
        if (!part)
            continue;
        // An entry of a structured group stands for one placed part whatever its quantity. In a
        // plain group the quantity counts, and a negative one places nothing.
        const int count = group->Structured ? 1 : std::max(member->Quantity, 0);
        for (int k = 0; k < count; ++k) {
            CInstanceList& list = ListFor(*layout, member->Name, entry.Order, entry.ID, false);
            CPartInstance& instance = NewInstance(*layout, list);
            if (group->Structured) {
                instance.Angle = Normalised(member->Angle + turn);
                instance.Mirror = member->Mirror;
                // The place is turned about the group's middle, then shifted to the view's. With
                // the group's middle at (10, 5), the view's at (50, 50) and a turn of 90, a member
                // at (12, 5) goes to (10, 7) and ends at (50, 52).
                double x = member->X, y = member->Y;
                if (turn != 0)
                    TurnPoint(x, y, gx, gy, turn);
                instance.XMatrix = x + cx - gx;
                instance.YMatrix = y + cy - gy;
                instance.ComputeExtents(*part);
            } else {
                // Without places of their own the parts would lie on top of one another. The
                // third, with `placed` at 2, stands 4 units further in X and in Y than the first.
                PlaceAtCenter(instance, *part, cx + kGroupStep * placed, cy + kGroupStep * placed);
            }
            ++placed;
            layout->AddInstanceArea(*part, 1, true);
            FileIntoPositions(*layout, instance);
            Select(list, instance);
        }
    }
    if (placed == 0) {
        edit.Drop();
        return false;
    }
    if (layout->GridNest)
        nest.SequenceValid = 0;
    return true;
}

void CLayoutEditor::OnAddPart()
{
    CAddPartChoice choice;
    if (!Layout() || !dialogs_->AddPart(choice))
        return;
    // A temporary entry carries the choice, so that the dialog and dropped files go through the
    // same two adding methods. A choice with neither group nor part adds nothing.
    CPartEntry entry;
    entry.Order = choice.Order;
    entry.ID = choice.ID;
    if (choice.Group) {
        entry.Name = choice.Group->Name;
        entry.IsGroup = 1;
        AddGroupInstances(entry);
    } else if (choice.Part) {
        entry.Name = choice.Part->FileName;
        AddPartInstance(*choice.Part, entry);
    }
}

void CLayoutEditor::DropFiles(const std::vector<CString>& paths)
{
    CNest& nest = doc_.Nest();
    for (const CString& path : paths) {
        // Asked again before each file, since the loop itself edits the nest. The files left over
        // are skipped without a message.
        if (!Editable())
            return;
        const CString extension = path.Right(4);
        const bool group = extension.EqualsNoCase(u".grp");
        if (!group && !extension.EqualsNoCase(u".prt"))
            continue;
        const CPartEntry* entry = nullptr;
        // A file already in the part list keeps its entry, and the placed part takes that entry's
        // order and ID.
        for (const CPartEntry* e : nest.PartList)
            if (e->Name.EqualsNoCase(path)) {
                entry = e;
                break;
            }
        if (!entry)
            entry = doc_.AddPartFile(path, group);
        if (!entry)
            continue;
        // The entry's own flag decides, not the file's extension. A part with aux features may
        // join the part list above but is not placed.
        if (entry->IsGroup)
            AddGroupInstances(*entry);
        else if (const CPart* part = nest.FindPartEx(entry->Name, false); part && !part->HasAuxFeatures())
            AddPartInstance(*part, *entry);
    }
}

CNestLayout* CLayoutEditor::BeginSelectionEdit(std::optional<CEdit>& edit, bool parts)
{
    // The edit lives in the caller's optional and so ends when the caller returns. Without a
    // layout or a selection it stays empty, and nothing is saved or reported.
    CNestLayout* layout = Layout();
    if (!layout || selection_.empty())
        return nullptr;
    edit.emplace(*this, layout, parts);
    return layout;
}

void CLayoutEditor::CopyParts()
{
    std::optional<CEdit> edit;
    CNestLayout* layout = BeginSelectionEdit(edit, true);
    if (!layout)
        return;
    double minX = 0, minY = 0, maxX = 0, maxY = 0, sx = 0, sy = 0;
    view_.VisibleArea(minX, minY, maxX, maxY);
    SelectionCenter(sx, sy);
    // A single offset brings the middle of the selection to the middle of the view, so the copies
    // keep their places to one another.
    const double dx = (minX + maxX) / 2 - sx, dy = (minY + maxY) / 2 - sy;
    for (CSelected& s : selection_) {
        const CPart* part = PartOf(*s.List);
        // The copy joins the list its original is in. That does not disturb the loop, which runs
        // over the selection, and the instances are held by pointer, so the original stays where
        // it is in memory.
        CPartInstance& copy = NewInstance(*layout, *s.List);
        copy.Angle = s.Instance->Angle;
        copy.Mirror = s.Instance->Mirror;
        copy.XMatrix = s.Instance->XMatrix + dx;
        copy.YMatrix = s.Instance->YMatrix + dy;
        if (part) {
            copy.ComputeExtents(*part);
            layout->AddInstanceArea(*part, 1, true);
        }
        FileIntoPositions(*layout, copy);
        // The selection passes to the copy once everything has been read from the original. After
        // the loop the copies are selected and can be dragged at once.
        s.Instance = &copy;
    }
    if (layout->GridNest)
        doc_.Nest().SequenceValid = 0;
}

// Resets a flag of the whole nest, and does so only for a grid layout or an instance in a common
// line group. `members` is needed for the call to GroupOf; its value is not read.
void CLayoutEditor::ClearSequencedFor(const CNestLayout& layout, const CPartInstance& instance)
{
    int members = 0;
    if (layout.GridNest || (layout.CommonLineGroups && layout.CommonLineGroups->GroupOf(instance, members)))
        doc_.Nest().SequenceValid = 0;
}

void CLayoutEditor::DeleteParts()
{
    std::optional<CEdit> edit;
    CNestLayout* layout = BeginSelectionEdit(edit, true);
    if (!layout)
        return;
    // Moved out first, so that the selection holds no pointer to an instance deleted below.
    const std::vector<CSelected> taken = std::move(selection_);
    selection_.clear();
    for (const CSelected& s : taken) {
        const CPart* part = PartOf(*s.List);
        // Both calls need the instance and must come before RemoveAt, which ends its life. The
        // part was looked up earlier still, as its list may go too.
        ClearSequencedFor(*layout, *s.Instance);
        layout->RemoveSequence(*s.Instance);
        s.List->Instances.RemoveAt(s.List->Instances.Find(s.Instance));
        if (part)
            layout->AddInstanceArea(*part, 1, false);
        // An empty list is removed with its last instance. No later entry of `taken` can refer to
        // it, since it would still hold that entry's instance.
        if (s.List->Instances.IsEmpty())
            layout->InstanceLists.RemoveAt(layout->InstanceLists.Find(s.List));
    }
}

void CLayoutEditor::MirrorParts()
{
    std::optional<CEdit> edit;
    CNestLayout* layout = BeginSelectionEdit(edit, false);
    if (!layout)
        return;
    for (const CSelected& s : selection_) {
        const CPart* part = PartOf(*s.List);
        if (!part)
            continue;
        CPartInstance& i = *s.Instance;
        // Mirroring can shift the box, so its old corner is kept and restored. If XLoc goes from
        // 10 to 4, XMatrix grows by 6, and the second ComputeExtents brings the box back to 10.
        const double x = i.XLoc, y = i.YLoc;
        i.Mirror = i.Mirror ? 0 : 1;
        i.ComputeExtents(*part);
        i.XMatrix += x - i.XLoc;
        i.YMatrix += y - i.YLoc;
        i.ComputeExtents(*part);
        i.Manual = 1;
        ClearSequencedFor(*layout, i);
    }
}

void CLayoutEditor::EditParts()
{
    // Several instances often share a file, so each name is listed once, with case ignored.
    std::vector<CString> files;
    for (const CSelected& s : selection_)
        if (std::none_of(files.begin(), files.end(), [&](const CString& f) { return f.EqualsNoCase(s.List->Part); }))
            files.push_back(s.List->Part);
    if (!files.empty())
        dialogs_->EditParts(files);
}

void CLayoutEditor::MoveSelection(double dx, double dy)
{
    CNestLayout* layout = Layout();
    // A step of 0 returns before the edit opens and so leaves no empty undo step.
    if (!layout || selection_.empty() || (dx == 0 && dy == 0))
        return;
    CEdit edit(*this, layout, true);
    for (const CSelected& s : selection_) {
        s.Instance->XMatrix += dx;
        s.Instance->YMatrix += dy;
        s.Instance->Manual = 1;
        if (const CPart* part = PartOf(*s.List))
            s.Instance->ComputeExtents(*part);
    }
}

void CLayoutEditor::RotateSelection(double degrees)
{
    CNestLayout* layout = Layout();
    double cx = 0, cy = 0;
    if (!layout || !SelectionCenter(cx, cy))
        return;
    CEdit edit(*this, layout, true);
    for (const CSelected& s : selection_) {
        const CPart* part = PartOf(*s.List);
        if (!part)
            continue;
        // For a grained part the requested angle is ignored: both turning commands give it half a
        // turn.
        Turn(*s.Instance, *part, HasGrain(part->Grain) ? 180.0 : degrees, cx, cy);
        s.Instance->Manual = 1;
    }
}

// --- cutoffs ----------------------------------------------------------------------------------

void CLayoutEditor::StartPlacing(int direction)
{
    placing_ = true;
    direction_ = direction;
    // Until the mouse moves there is no position, so RubberCutoff returns false and no line
    // appears at an old place.
    hasRubber_ = false;
    view_.OverlayChanged();
}

void CLayoutEditor::ToggleTrim()
{
    // Read before EndTransient, which clears `trimming_`; afterwards the toggle could only switch
    // on.
    const bool on = !trimming_;
    EndTransient();
    trimming_ = on;
    if (on) {
        selection_.clear();
        cutoff_ = nullptr;
        view_.Repaint();
    }
}

void CLayoutEditor::TrimAt(double x, double y)
{
    CNestLayout* layout = Layout();
    if (!layout)
        return;
    CCutoff* c = layout->FindCutoffNear(x, y, PickDistance());
    // Crossings are measured along one axis, so a slanted cutoff is left alone. The test comes
    // before the edit, and a click that finds nothing saves no step.
    if (!c || (!IsVertical(*c) && !IsHorizontal(*c)))
        return;
    CEdit edit(*this, layout, false);
    const bool vertical = IsVertical(*c);
    // Along the cutoff: its start before its end.
    auto along = [vertical](float px, float py) { return double(vertical ? py : px); };
    if (along(c->StartX, c->StartY) > along(c->EndX, c->EndY))
        c->Reverse();
    const double lo = along(c->StartX, c->StartY), hi = along(c->EndX, c->EndY);
    const double click = vertical ? y : x;
    double below = -1e30, above = 1e30;
    for (const CCutoff* o : layout->Cutoffs) {
        // Only cutoffs running across this one can bound the piece to be removed.
        if (o == c || (vertical ? !IsHorizontal(*o) : !IsVertical(*o)))
            continue;
        const double a0 = vertical ? std::min(o->StartX, o->EndX) : std::min(o->StartY, o->EndY);
        const double a1 = vertical ? std::max(o->StartX, o->EndX) : std::max(o->StartY, o->EndY);
        const double fixed = vertical ? double(c->StartX) : double(c->StartY);
        // The small tolerance lets a cutoff that merely ends on this one count as crossing it.
        if (fixed < a0 - 0.005 || fixed > a1 + 0.005)
            continue;
        const double crossing = vertical ? o->StartY : o->StartX;
        // A crossing at or beyond this cutoff's own ends leaves no piece to keep on the far side,
        // so it does not count.
        if (crossing <= lo || crossing >= hi)
            continue;
        if (crossing < click)
            below = std::max(below, crossing);
        else if (crossing > click)
            above = std::min(above, crossing);
    }
    // The start values of -1e30 and 1e30 mean that no crossing was found on that side of the
    // click.
    const bool hasBelow = below > -1e29, hasAbove = above < 1e29;
    auto setStart = [vertical](CCutoff& k, double v) { (vertical ? k.StartY : k.StartX) = float(v); };
    auto setEnd = [vertical](CCutoff& k, double v) { (vertical ? k.EndY : k.EndX) = float(v); };
    // Cuts out the piece between the nearest crossings. On a cutoff from 0 to 100 crossed at 30
    // and 70, a click at 50 leaves 0 to 30 and 70 to 100; a click at 80 leaves 0 to 70, one at 10
    // leaves 30 to 100.
    if (hasBelow && hasAbove) {
        // Copied before the end is moved, because the second piece needs the old end.
        auto copy = std::make_unique<CCutoff>(*c);
        setEnd(*c, below);
        c->Id2 = kEndsOnCutoff;
        setStart(*copy, above);
        copy->Id1 = kEndsOnCutoff;
        layout->Cutoffs.AddTail(std::move(copy));
    } else if (hasBelow) {
        setEnd(*c, below);
        c->Id2 = kEndsOnCutoff;
    } else if (hasAbove) {
        setStart(*c, above);
        c->Id1 = kEndsOnCutoff;
    } else if (click >= lo && click <= hi) {
        // The selected cutoff is let go before its record is removed, or the pointer would outlive
        // it.
        if (cutoff_ == c)
            cutoff_ = nullptr;
        layout->Cutoffs.RemoveAt(layout->Cutoffs.Find(c));
    }
    doc_.Nest().UpdateAfterEdit(*layout);
}

void CLayoutEditor::DeleteCutoff()
{
    CNestLayout* layout = Layout();
    if (!layout || !cutoff_)
        return;
    CEdit edit(*this, layout, false);
    // The snapshot holds copies: the selected cutoff is still this layout's.
    const bool second = cutoff_->SecondSeq > 0 && cutoff_->Sequence <= 0;
    layout->RemoveCutoffSequence(second ? cutoff_->SecondSeq : cutoff_->Sequence, second);
    int32_t& count = second ? layout->SecondPosCutoffs : layout->FirstPosCutoffs;
    count = std::max(0, count - 1);
    // Comes last, because the lines above still read the cutoff that this removes.
    layout->Cutoffs.RemoveAt(layout->Cutoffs.Find(cutoff_));
    cutoff_ = nullptr;
}

void CLayoutEditor::DeleteCutoffSegments()
{
    CNestLayout* layout = Layout();
    if (!layout || !cutoff_)
        return;
    CEdit edit(*this, layout, false);
    const bool vertical = IsVertical(*cutoff_);
    // Pieces of one line share this coordinate: X for a vertical line, Y for a horizontal one.
    // They are found by place, wherever along the line they lie.
    const double fixed = vertical ? cutoff_->StartX : cutoff_->StartY;
    // Collected first and removed afterwards, so the list does not change while it is being
    // walked.
    std::vector<CCutoff*> gone;
    for (CCutoff* c : layout->Cutoffs)
        if ((vertical ? IsVertical(*c) : IsHorizontal(*c)) &&
            std::fabs((vertical ? double(c->StartX) : double(c->StartY)) - fixed) < 0.001)
            gone.push_back(c);
    for (CCutoff* c : gone)
        layout->Cutoffs.RemoveAt(layout->Cutoffs.Find(c));
    cutoff_ = nullptr;
    doc_.Nest().UpdateAfterEdit(*layout);
}

void CLayoutEditor::EditCutoff()
{
    // A false answer from the dialog leaves the nest unmarked and the view as it is.
    if (cutoff_ && dialogs_->EditSheetCut(*cutoff_))
        Changed(false);
}

void CLayoutEditor::AutoCutoffs(bool allLayouts)
{
    CNest& nest = doc_.Nest();
    CNestLayout* layout = Layout();
    if (!layout)
        return;
    // Undo steps belong to single layouts, so the edit of all layouts passes null: it is reported
    // as a change but saves no step.
    CEdit edit(*this, allLayouts ? nullptr : layout, false);
    if (allLayouts) {
        for (CNestLayout* l : nest.LayoutList)
            nest.AddSheetCutoffs(*l);
    } else {
        nest.AddSheetCutoffs(*layout);
    }
    // The record may have been replaced, so the chosen cutoff is let go.
    cutoff_ = nullptr;
}

void CLayoutEditor::DeleteAllCutoffs(bool allLayouts)
{
    CNestLayout* layout = Layout();
    if (!layout)
        return;
    // As in AutoCutoffs, an undo step is saved only when the current layout alone is cleared.
    CEdit edit(*this, allLayouts ? nullptr : layout, false);
    if (allLayouts)
        doc_.Nest().DeleteAllCutoffs();
    else
        layout->DeleteCutoffsAndRemnants();
    cutoff_ = nullptr;
}

// --- layouts ----------------------------------------------------------------------------------

void CLayoutEditor::AddLayout()
{
    CNest& nest = doc_.Nest();
    CString sheet;
    if (nest.SheetList.IsEmpty() || !dialogs_->NewLayout(sheet) || sheet.IsEmpty())
        return;
    if (!nest.AddLayoutForSheet(sheet))
        return;
    ClearSelection();
    // The new layout is shown by taking the last index, which relies on AddLayoutForSheet adding
    // at the end.
    model_.SetCurrentIndex(nest.LayoutList.GetCount() - 1);
    doc_.MarkNestChanged(0);
    view_.ShowCurrentLayout();
}

void CLayoutEditor::DeleteLayout()
{
    CNest& nest = doc_.Nest();
    // The last layout cannot be deleted, so at least one remains for the index 0 set below.
    if (nest.LayoutList.GetCount() < 2) {
        ShowMessage(kLastLayout, true);
        return;
    }
    IInteraction* ui = doc_.Services().Interaction;
    // Without someone to ask, the layout stays.
    if (!ui || !ui->AskYesNo(CString(std::string(StringTableText(kAskDeleteLayout))), false))
        return;
    if (!nest.DeleteLayout(model_.CurrentIndex()))
        return;
    ClearSelection();
    model_.SetCurrentIndex(0);
    doc_.MarkNestChanged(0);
    view_.ShowCurrentLayout();
}

void CLayoutEditor::ChangeLayoutNumber()
{
    CNest& nest = doc_.Nest();
    const int count = nest.LayoutList.GetCount();
    const int from = model_.CurrentIndex();
    int number = from + 1;
    // Checked here as well as in the dialog: a number out of range or equal to the present one
    // changes nothing.
    if (!Layout() || !dialogs_->LayoutNumber(number, count) || number < 1 || number > count || number == from + 1)
        return;
    // The nest counts layouts from 1 here.
    if (!nest.MoveLayout(from + 1, number))
        return;
    // The model counts from 0, so moving layout 3 to number 1 calls MoveLayout(3, 1) and then
    // shows index 0.
    model_.SetCurrentIndex(number - 1);
    doc_.MarkNestChanged(0);
    view_.ShowCurrentLayout();
}

void CLayoutEditor::CopyLayout()
{
    CNest& nest = doc_.Nest();
    if (!Layout() || !nest.DuplicateLayout(model_.CurrentIndex()))
        return;
    ClearSelection();
    // As in AddLayout, the copy is expected at the end of the list.
    model_.SetCurrentIndex(nest.LayoutList.GetCount() - 1);
    doc_.MarkNestChanged(0);
    view_.ShowCurrentLayout();
}

void CLayoutEditor::ChangeCopies()
{
    CNestLayout* layout = Layout();
    if (!layout)
        return;
    int copies = layout->Copies;
    if (!dialogs_->ChangeCopies(copies) || copies < 1)
        return;
    // Written straight to the layout without a CEdit, so the change is reported by hand on the
    // next line.
    layout->Copies = copies;
    Changed(true);
}

void CLayoutEditor::CreateStructuredGroup()
{
    const CNestLayout* layout = Layout();
    if (!layout)
        return;
    // The members handed over carry part, place, angle and mirror but no common edges, hence the
    // message beforehand. The layout itself is only read.
    if (!layout->CommonEdges.IsEmpty())
        ShowMessage(kCommonLinesLost, true);
    std::vector<CGroupMember> members;
    for (const CInstanceList* list : layout->InstanceLists)
        for (const CPartInstance* i : list->Instances)
            members.push_back({list->Part, i->XMatrix, i->YMatrix, i->Angle, i->Mirror});
    dialogs_->CreateStructuredGroup(members);
}

bool CLayoutEditor::Undo()
{
    CNestLayout* layout = Layout();
    if (!layout || !layout->Undo())
        return false;
    // The layout's records may be new ones after this, so old pointers go before the view is told
    // to refresh. Redo keeps the same order.
    ClearSelection();
    Changed(true);
    return true;
}

bool CLayoutEditor::Redo()
{
    CNestLayout* layout = Layout();
    if (!layout || !layout->Redo())
        return false;
    ClearSelection();
    Changed(true);
    return true;
}

} // namespace tarnex::nestui
