#pragma once

#include "nest/Group.h"
#include "nest/NestServices.h"
#include "platform/CString.h"
#include "platform/Document.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace tarnex::nestui {

struct CGroupMember;

// The group editor's template: ".grp" files.
inline constexpr int kGroupTemplateId = 113;
// "Cannot add any more parts to group.  Maximum number of parts = %i"
inline constexpr int kGroupFull = 672;
// "Material for new part [%s] does not match material for existing parts [%s].\nContinue adding
// part to group?"
inline constexpr int kAskGroupMaterial = 659;
// "Group Files (*.grp) |*.grp||"
inline constexpr int kGroupFilesFilterText = 270;

// The rotation steps the "Rotation angle:" box offers, in its order; 360 is shown as "0".
inline constexpr std::array<int, 9> kGroupRotationAngles = {360, 5, 10, 30, 45, 60, 90, 120, 180};
// The box's index of a stored step: 0 for a step it does not offer.
int RotationAngleIndex(int angle);
// A member turned with Alt held by a vertical mouse movement of `dy` drawing units: with Shift
// one 30-degree step in the movement's direction, snapped down to a multiple of 30; else by `dy`
// degrees. The result lies within 0 and 360.
float TurnedAngle(float angle, double dy, bool shift);

// The document of one group file: the group, its member list and the placing of the members of a
// structured group. Every edit ends in a change (kChangeMembers with the member's index, or
// kChangeKind when the group became structured or plain) and marks the document modified.
class CGroupDocument : public CDocumentBase {
public:
    enum : int {
        kChangeMembers = 1, // a member was added, removed or changed (item: its index, or -1)
        kChangeKind = 2,    // Structured Group was switched
        kChangeOptions = 3, // rotation step, grain or one of the two check boxes
        kChangePlace = 4,   // a member moved or turned (item: its index)
    };

    explicit CGroupDocument(const tarnex::nest::CNestServices& services);

    CGroup& Group() { return *group_; }
    const CGroup& Group() const { return *group_; }
    const tarnex::nest::CNestServices& Services() const { return services_; }
    int MemberCount() const { return group_->Entries.GetCount(); }
    CGroupEntry* Member(int index) const;
    const CPart* MemberPart(int index) const;

    // Success, or the group's status (shown by the opener) with the document as it was.
    int Load(const CString& path) override;
    int Save(const CString& path) override;
    // The group file, then its parts and the lead files they use.
    std::vector<CString> MailFiles() const override;
    // A new group ("Group1", ...) that was never saved; Save asks for its name.
    void InitNew(const CString& title);
    // Save As: the filter, the folder it starts in (the part folder), and storing the chosen
    // folder there.
    CString SaveAsFilter() const;
    CString SaveAsFolder() const;
    void StoreSaveAsFolder(const CString& folder);

    // Adds each file as a member with `quantity`; structured members go to (0, 0) when first,
    // else with their middle on the point `centre` gives (the view's middle, asked for each). A
    // file that does not load ends the adding (said); another material than the first member's
    // asks (659), and No drops that file; a full group drops it with 672. The index of the last
    // member added, -1 for none.
    using CentreFn = std::function<void(double& x, double& y)>;
    int AddMembers(const std::vector<CString>& paths, int quantity, const CentreFn& centre);
    // A copy of the member (file, angle, quantity, mirror) with its middle on the centre; -1 when
    // the group is full (said).
    int CopyMember(int index, double centreX, double centreY);
    // Removes the member: the index now selected (the one at its place, else the last), -1 when
    // none is left.
    int DeleteMember(int index);
    // Another file or quantity for the member: a file that does not load (said) or a refused
    // material removes the member. False when the member is gone.
    bool EditMember(int index, const CString& path, int quantity);
    // Reads a part list (text or XML) into the members: success, 207 (said), 212 at a bad line or a
    // group file (said; the members before stay), or a part's status (said). When the group
    // fills up, 672 says how many members were left out.
    int ImportPartList(const CString& path);

    void SetStructured(bool structured);
    // The rotation step from the box's index.
    void SetRotationIndex(int index);
    void SetGrain(int grain);
    void SetSpanSheets(bool on);
    void SetPartsOutside(bool on);

    // The member whose placed outline holds the point; of several, the one of the smallest part.
    // -1 for none.
    int HitTest(double x, double y) const;
    // A drag of the member from the point (drawing units): the grab offset is kept.
    void BeginDrag(int index, double x, double y);
    // The member follows the point less the grab offset.
    void DragTo(double x, double y);
    // The member turns about the middle of its part, which stays where it is (TurnedAngle).
    void TurnBy(double dy, bool shift);
    // The drag ends: the extents again and the document modified.
    void EndDrag();
    int Dragged() const { return dragged_; }

    // The members placed: the box of their outlines (all 0 for a plain or empty group).
    void ComputeExtents();
    float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    double Width() const { return MaxX - MinX; }
    double Height() const { return MaxY - MinY; }

    // A new structured group of a layout's parts at their places; the parts are loaded.
    void TakeMembers(const std::vector<CGroupMember>& members);

private:
    bool Full() const { return MemberCount() >= CGroup::kMaxEntries; }
    void SayFull(int leftOut) const;
    void Say(int status, bool warning, const CString& file = {}) const;
    // The middle of the member's part, placed.
    void PlacedMiddle(const CGroupEntry& entry, double& x, double& y) const;
    void PutMiddleAt(CGroupEntry& entry, double x, double y) const;
    bool MaterialAccepted(const CPart& part, int except);
    int Append(std::unique_ptr<CGroupEntry> entry);

    tarnex::nest::CNestServices services_;
    std::unique_ptr<CGroup> group_;
    int dragged_ = -1;
    double grabX_ = 0, grabY_ = 0;
};

// The path with ".grp" when its file name has no extension.
CString WithGroupExtension(const CString& path);

} // namespace tarnex::nestui
