/*
 * Holds a group of parts as an editable document, covering its files, its members, its options and
 * the dragging and turning of placed parts. Members are addressed by their position in the list,
 * from 0, so an index goes stale once an earlier member is deleted. Edits alter the group,
 * recompute the extents where the layout may differ, and then announce themselves through Change.
 * A drag runs from BeginDrag through DragTo or TurnBy to EndDrag, with the dragged index and the
 * grab offset shared between them. Parts must be loaded into the group before their size, material
 * or outline can be used.
 */
#include "nestui/GroupDocument.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/NestStatus.h"
#include "nest/PartListFile.h"
#include "nestui/LayoutEditor.h"
#include "nestui/NestDocument.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/Transform2D.h"

#include <cmath>

namespace tarnex::nestui {
namespace {

constexpr int kTurnStep = 30;

// The part's area; a part saved without it gets its outline's.
double PartArea(const CPart& part)
{
    if (part.Area > 0 || !part.Outline)
        return part.Area;
    // ComputeArea stores its result in the outline, and the part is const, so a copy is measured.
    // The absolute value drops any sign.
    std::unique_ptr<CPartFeature> outline = part.Outline->Clone();
    outline->ComputeArea();
    return std::abs(outline->Area);
}

} // namespace

// The inverse of SetRotationIndex. An angle that is not in the table gives 0, the same as the
// first entry.
int RotationAngleIndex(int angle)
{
    for (size_t i = 0; i < kGroupRotationAngles.size(); ++i)
        if (kGroupRotationAngles[i] == angle)
            return int(i);
    return 0;
}

float TurnedAngle(float angle, double dy, bool shift)
{
    double turned = angle;
    if (shift) {
        if (dy > 0)
            turned += kTurnStep;
        else if (dy < 0)
            turned -= kTurnStep;
        // Lands on a multiple of 30: from 45, a positive dy gives 75, which is cut down to 60.
        // Shift with no movement still cuts the angle down to a multiple.
        turned = std::floor(turned / kTurnStep) * kTurnStep;
    } else {
        turned += dy;
    }
    // 350 turned by 20 becomes 10, while exactly 360 stays 360. One correction of 360 is enough
    // for an angle within 0 to 360 and a turn of at most 360.
    if (turned < 0)
        turned += 360;
    if (turned > 360)
        turned -= 360;
    return float(turned);
}

CString WithGroupExtension(const CString& path) { return WithPartExtension(path, true); }

CGroupDocument::CGroupDocument(const tarnex::nest::CNestServices& services)
    : CDocumentBase(kGroupTemplateId), services_(services), group_(std::make_unique<CGroup>())
{}

// Walks the list from its head. An index of -1 matches nothing and gives null, which DragTo and
// TurnBy rely on when no drag is under way.
CGroupEntry* CGroupDocument::Member(int index) const
{
    int i = 0;
    for (CGroupEntry* e : group_->Entries)
        if (i++ == index)
            return e;
    return nullptr;
}

const CPart* CGroupDocument::MemberPart(int index) const
{
    const CGroupEntry* e = Member(index);
    return e ? group_->FindPart(e->Name) : nullptr;
}

void CGroupDocument::InitNew(const CString& title) { SetTitle(title); }

int CGroupDocument::Load(const CString& path)
{
    // The file is read into a separate group, so a failed load leaves the current one in place.
    auto fresh = std::make_unique<CGroup>();
    const int status = fresh->Load(path, services_).status;
    if (status != kStatusSuccess)
        return status;
    group_ = std::move(fresh);
    // The index belonged to the group just replaced.
    dragged_ = -1;
    ComputeExtents();
    Loaded(path);
    return kStatusSuccess;
}

int CGroupDocument::Save(const CString& path)
{
    const int status = group_->Save(path);
    if (status != kStatusSuccess)
        return status;
    Saved(path);
    return kStatusSuccess;
}

std::vector<CString> CGroupDocument::MailFiles() const
{
    // The parts are files of their own, so the group's file alone would not be enough for the
    // recipient.
    std::vector<CString> files = CDocumentBase::MailFiles();
    group_->CollectReferencedFiles(files);
    return files;
}

CString CGroupDocument::SaveAsFilter() const { return StatusText(kGroupFilesFilterText); }

CString CGroupDocument::SaveAsFolder() const
{
    return services_.Settings ? services_.Settings->PartFilePath : CString();
}

void CGroupDocument::StoreSaveAsFolder(const CString& folder)
{
    // Stored with a closing slash: "/parts" becomes "/parts/". An empty folder keeps the stored
    // one.
    if (services_.Settings && services_.Config && !folder.IsEmpty())
        services_.Settings->SetPartFilePath(folder.Right(1) == CString(u"/") ? folder : folder + CString(u"/"),
                                            *services_.Config);
}

void CGroupDocument::Say(int status, bool warning, const CString& file) const
{
    if (services_.Interaction)
        services_.Interaction->ShowMessage(file.IsEmpty() ? StatusText(status)
                                                          : StatusText(status) + CString(u" [") + file + CString(u"]"),
                                           warning ? MessageKind::warning : MessageKind::error);
}

void CGroupDocument::SayFull(int leftOut) const
{
    if (!services_.Interaction)
        return;
    // leftOut is 0 when a single addition is refused, and the second sentence is then omitted.
    CString text = CString::Formatted(StatusText(kGroupFull), CGroup::kMaxEntries);
    if (leftOut > 0)
        text += CString::Formatted(u"\n%i part(s) of the list were left out.", leftOut);
    services_.Interaction->ShowMessage(text, MessageKind::warning);
}

// Gives the middle of the part's bounding box after turning, mirroring and shifting. For a part
// that is not loaded, the entry's own origin stands in for the middle.
void CGroupDocument::PlacedMiddle(const CGroupEntry& entry, double& x, double& y) const
{
    const CPart* part = group_->FindPart(entry.Name);
    const double mx = part ? (double(part->MinX) + part->MaxX) / 2 : 0;
    const double my = part ? (double(part->MinY) + part->MaxY) / 2 : 0;
    CTransform2D t;
    t.Set(1.0, entry.X, entry.Y, entry.Angle, entry.Mirror);
    t.Apply(mx, my, x, y);
}

// Shifts the entry by the distance its middle is off, so angle and mirror must be set beforehand.
// An unturned part with a box of 10 by 4 from 0, 0 has its middle at 5, 2; to bring that to 20, 20
// the entry moves to 15, 18.
void CGroupDocument::PutMiddleAt(CGroupEntry& entry, double x, double y) const
{
    double px = 0, py = 0;
    PlacedMiddle(entry, px, py);
    entry.X = float(entry.X + x - px);
    entry.Y = float(entry.Y + y - py);
}

// Compares with the first member other than `except`, not with the whole group; -1 leaves none
// out. With no such member, or one whose part is not loaded, there is nothing to compare and the
// part passes. It also passes when nobody can be asked.
bool CGroupDocument::MaterialAccepted(const CPart& part, int except)
{
    const CPart* first = nullptr;
    int i = 0;
    for (const CGroupEntry* e : group_->Entries)
        if (i++ != except) {
            first = group_->FindPart(e->Name);
            break;
        }
    if (!first || first->Material.EqualsNoCase(part.Material))
        return true;
    const CString question = CString::Formatted(StatusText(kAskGroupMaterial), part.Material, first->Material);
    return !services_.Interaction || services_.Interaction->AskYesNo(question, true);
}

// Does not test for a full group, so callers must do so first.
int CGroupDocument::Append(std::unique_ptr<CGroupEntry> entry)
{
    group_->Entries.AddTail(std::move(entry));
    const int index = MemberCount() - 1;
    ComputeExtents();
    Change(kChangeMembers, index, true);
    return index;
}

int CGroupDocument::AddMembers(const std::vector<CString>& paths, int quantity, const CentreFn& centre)
{
    int last = -1;
    for (const CString& chosen : paths) {
        const CString path = WithPartExtension(chosen, false);
        const int status = group_->LoadPart(path, false, services_);
        if (status != kStatusSuccess) {
            Say(status, true, path);
            // A file that does not load ends the whole addition, while a refused material skips
            // just that file. Members already added stay.
            break;
        }
        const CPart* part = group_->FindPart(path);
        if (!part || !MaterialAccepted(*part, -1))
            continue;
        if (Full()) {
            SayFull(0);
            continue;
        }
        auto entry = std::make_unique<CGroupEntry>();
        entry->Name = path;
        entry->Quantity = quantity;
        entry->Angle = 0;
        // In a structured group the first member keeps its default place. Later ones are put with
        // their middle at the point `centre` gives, or at 0, 0 without it.
        if (group_->Structured && !group_->Entries.IsEmpty()) {
            double x = 0, y = 0;
            if (centre)
                centre(x, y);
            PutMiddleAt(*entry, x, y);
        }
        last = Append(std::move(entry));
    }
    return last;
}

int CGroupDocument::CopyMember(int index, double centreX, double centreY)
{
    const CGroupEntry* from = Member(index);
    if (!from)
        return -1;
    if (Full()) {
        SayFull(0);
        return -1;
    }
    auto entry = std::make_unique<CGroupEntry>();
    entry->Name = from->Name;
    entry->Angle = from->Angle;
    entry->Quantity = from->Quantity;
    entry->Mirror = from->Mirror;
    // Follows the angle and mirror, because the middle depends on both. The original's X and Y are
    // deliberately not copied.
    PutMiddleAt(*entry, centreX, centreY);
    return Append(std::move(entry));
}

int CGroupDocument::DeleteMember(int index)
{
    int i = 0;
    for (POSITION pos = group_->Entries.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        group_->Entries.GetNext(pos);
        if (i++ == index) {
            group_->Entries.RemoveAt(at);
            break;
        }
    }
    if (dragged_ == index)
        dragged_ = -1;
    ComputeExtents();
    Change(kChangeMembers, -1, true);
    // The index to select next: the member that moved up into the gap, or the new last one.
    // Deleting index 2 of 3 gives 1, and an emptied group gives -1.
    return MemberCount() == 0 ? -1 : std::min(index, MemberCount() - 1);
}

bool CGroupDocument::EditMember(int index, const CString& path, int quantity)
{
    CGroupEntry* e = Member(index);
    if (!e)
        return false;
    e->Quantity = quantity;
    if (!path.EqualsNoCase(e->Name)) {
        e->Name = path;
        const int status = group_->LoadPart(path, false, services_);
        const CPart* part = status == kStatusSuccess ? group_->FindPart(path) : nullptr;
        if (status != kStatusSuccess)
            Say(status, true, path);
        // The member already bears its new name, so it is left out of the material comparison. If
        // the new part fails to load or is refused, the member is deleted and does not return to
        // its old part.
        if (!part || !MaterialAccepted(*part, index)) {
            DeleteMember(index);
            return false;
        }
    }
    ComputeExtents();
    Change(kChangeMembers, index, true);
    return true;
}

int CGroupDocument::ImportPartList(const CString& path)
{
    std::vector<tarnex::nest::CPartListItem> items;
    int leftOut = 0;
    // Asks for no more items than the group has room for; leftOut counts the rest.
    const int read = tarnex::nest::ReadPartList(path, items, &leftOut, CGroup::kMaxEntries - MemberCount());
    if (read == tarnex::nest::kPartListCannotOpen) {
        Say(read, false, path);
        return read;
    }
    // Items read before a faulty line are still added, and the fault is reported afterwards. A
    // part that does not load stops the import, with the earlier ones kept.
    for (const tarnex::nest::CPartListItem& item : items) {
        const int status = group_->LoadPart(item.Name, false, services_);
        if (status != kStatusSuccess) {
            Say(status, true, item.Name);
            return status;
        }
        auto entry = std::make_unique<CGroupEntry>();
        entry->Name = item.Name;
        entry->Quantity = item.Quantity;
        Append(std::move(entry));
    }
    if (read != kStatusSuccess) {
        Say(read, false, path);
        return read;
    }
    // The list went on after the group was full: the user learns how much of it is missing.
    if (leftOut > 0) {
        SayFull(leftOut);
        return kGroupFull;
    }
    return kStatusSuccess;
}

void CGroupDocument::SetStructured(bool structured)
{
    group_->Structured = structured ? 1 : 0;
    // Needed on a switch either way, since an unstructured group has extents of 0.
    ComputeExtents();
    Change(kChangeKind, -1, true);
}

void CGroupDocument::SetRotationIndex(int index)
{
    // An index outside the table changes nothing and announces nothing.
    if (index < 0 || index >= int(kGroupRotationAngles.size()))
        return;
    group_->RotationAngle = kGroupRotationAngles[size_t(index)];
    Change(kChangeOptions, -1, true);
}

void CGroupDocument::SetGrain(int grain)
{
    group_->Grain = grain;
    Change(kChangeOptions, -1, true);
}

void CGroupDocument::SetSpanSheets(bool on)
{
    group_->SpanSheets = on ? 1 : 0;
    Change(kChangeOptions, -1, true);
}

void CGroupDocument::SetPartsOutside(bool on)
{
    group_->PartsOutside = on ? 1 : 0;
    Change(kChangeOptions, -1, true);
}

int CGroupDocument::HitTest(double x, double y) const
{
    int best = -1;
    double bestArea = 0;
    int i = 0;
    for (const CGroupEntry* e : group_->Entries) {
        const int index = i++;
        const CPart* part = group_->FindPart(e->Name);
        // Without an outline there is no shape to test, so such a member cannot be hit.
        if (!part || !part->Outline)
            continue;
        CTransform2D t;
        t.Set(1.0, e->X, e->Y, e->Angle, e->Mirror);
        if (!part->Outline->ContainsPoint(float(x), float(y), t))
            continue;
        // A small part lying over or inside a larger one is the one meant.
        const double area = PartArea(*part);
        // Of two parts with equal areas the earlier in the list wins.
        if (best < 0 || area < bestArea)
            best = index, bestArea = area;
    }
    return best;
}

void CGroupDocument::BeginDrag(int index, double x, double y)
{
    const CGroupEntry* e = Member(index);
    dragged_ = e ? index : -1;
    // Keeps the distance from the entry's origin to the pointer, so the part does not jump when
    // grabbed: an entry at 10 grabbed at 12 keeps 2, and dragging to 20 puts it at 18.
    if (e)
        grabX_ = x - e->X, grabY_ = y - e->Y;
}

void CGroupDocument::DragTo(double x, double y)
{
    CGroupEntry* e = Member(dragged_);
    if (!e)
        return;
    e->X = float(x - grabX_);
    e->Y = float(y - grabY_);
    // The extents are left as they are during the movement; EndDrag brings them up to date.
    Change(kChangePlace, dragged_, false);
}

void CGroupDocument::TurnBy(double dy, bool shift)
{
    CGroupEntry* e = Member(dragged_);
    if (!e)
        return;
    double mx = 0, my = 0;
    // Measured before the angle changes and restored after it, so the part turns about its middle
    // and not about its origin.
    PlacedMiddle(*e, mx, my);
    e->Angle = TurnedAngle(e->Angle, dy, shift);
    PutMiddleAt(*e, mx, my);
    Change(kChangePlace, dragged_, false);
}

void CGroupDocument::EndDrag()
{
    const int index = dragged_;
    // Cleared before the change is announced, so whoever responds finds no drag under way.
    dragged_ = -1;
    if (index < 0)
        return;
    ComputeExtents();
    Change(kChangeMembers, index, true);
}

void CGroupDocument::ComputeExtents()
{
    // Zeroed first, so an unstructured group, whose members have no places, does not keep old
    // extents.
    MinX = MinY = MaxX = MaxY = 0;
    if (group_->Structured)
        group_->GetExtents(MinX, MinY, MaxX, MaxY, services_);
}

void CGroupDocument::TakeMembers(const std::vector<CGroupMember>& members)
{
    group_->Clear();
    group_->Structured = 1;
    for (const CGroupMember& m : members) {
        if (Full()) {
            // The group was emptied above, so its count is the number taken over, and the
            // difference is what did not fit.
            SayFull(int(members.size()) - MemberCount());
            break;
        }
        auto entry = std::make_unique<CGroupEntry>();
        entry->Name = m.Part;
        entry->X = float(m.X);
        entry->Y = float(m.Y);
        entry->Angle = float(m.Angle);
        entry->Mirror = m.Mirror;
        // Added directly and not through Append, which would recompute the extents and announce a
        // change for each member.
        group_->Entries.AddTail(std::move(entry));
    }
    // Runs once the entries name their parts, and before the extents, which need those parts. A
    // failure is reported, but the members stay.
    const int status = group_->LoadAllParts(Path(), services_);
    if (status != kStatusSuccess)
        Say(status, true);
    ComputeExtents();
    Change(kChangeMembers, -1, true);
}

} // namespace tarnex::nestui
