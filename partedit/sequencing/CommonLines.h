#pragma once

#include "nest/NestModel.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/StatusCodes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CNest;
class CPart;
class CPartFeature;

namespace tarnex {
class IInteraction;
}

namespace tarnex::sequencing {

class CFeatureAvoidSequencer;
class CCLSubPart;

// The status of a layout whose common-line pieces could not all be built; the NC program writer
// refuses such a layout with its text.
inline constexpr int kCommonLineError = 719;

// A point of a common line.
struct CLinePoint {
    double X = 0, Y = 0;
};

// One common line: an edge shared by two members, seen from each side.
class CCommonLine {
public:
    const CCommonEdge* Edge = nullptr;
    double Length = 0;
    // Side A is the instance "Id1", side B "Id2"; A1 to A2 runs in A's cutting direction, B1 to B2
    // in B's.
    CCLSubPart* A = nullptr;
    CLinePoint A1, A2;
    CCLSubPart* B = nullptr;
    CLinePoint B1, B2;
    // Set once one of its members has been cut.
    int Cut = 0;

    void Init(const CCommonEdge& edge, CCLSubPart& a, CCLSubPart& b);
    CCLSubPart* OtherSide(const CCLSubPart* member) const { return member == A ? B : A; }
};

// One member of a group: a placed part and the pieces of its outline that are left to cut.
class CCLSubPart {
public:
    CString Name;
    uint32_t Colour = 0;
    CPartInstance* Instance = nullptr;
    CPart* Part = nullptr;
    double SharedLength = 0;
    // The group owns them.
    std::vector<CCommonLine*> Lines;
    // 1 is cut first; -1 while unvisited.
    int Order = -1;
    // What the NC program cuts for this member, in sheet coordinates, shortest first. Each piece
    // carries the common-line piece mark.
    CTypedPtrList<CPartFeature> Pieces;

    // False when a start point lies on no element of the placed outline: the pieces built so far
    // stay.
    bool BuildPieces(bool olderControlWithKerf);
    bool IsNearCommonLineEnd(double x, double y, double tolerance) const;

private:
    int OrderFrom(int n);
    bool GetStartEnd(CLinePoint& start, CLinePoint& end) const;
    bool ClipAtCutLine(const CLinePoint& current, CLinePoint& end, CLinePoint& far) const;
    CLinePoint LineDirectionAt(const CLinePoint& point) const;
    void SortPiecesByLength();
    void MarkCommonLineCorners();
    friend class CCommonLinePart;
};

// One group of parts joined by common lines.
class CCommonLinePart {
public:
    std::vector<std::unique_ptr<CCommonLine>> Lines;
    std::vector<std::unique_ptr<CCLSubPart>> Members;

    void OrderMembers();
    void ClearCutFlags();
};

// The common-line groups of a layout, owned by the layout.
class CCommonLineGroupList final : public CCommonLineGroups {
public:
    std::vector<std::unique_ptr<CCommonLinePart>> Groups;
    // kStatusSuccess, or kCommonLineError when some member's pieces could not be built.
    int Status = kStatusSuccess;
    CString Error;

    // The group of a placed instance, or null when it is in none.
    const CCommonLinePart* GroupOf(const CPartInstance* instance) const;
    const void* GroupOf(const CPartInstance& instance, int& members) const override;
};

// The layout's groups, or null when it has none.
const CCommonLineGroupList* CommonLineGroupsOf(const CNestLayout& layout);

// Fills the empty group list from the layout's common edges: groups, member order, consecutive
// cut numbers in group order and every member's pieces. kStatusSuccess or kCommonLineError (the message shown
// through the interaction, when given).
int BuildCommonLines(CCommonLineGroupList& groups, CNestLayout& layout, CNest& nest, bool olderControlWithKerf,
                     IInteraction* interaction);

// The member whose order is n (1 first); null when none has it.
CCLSubPart* CommonLineListGetAt(const CCommonLinePart& group, int n);

// Drops the layout's groups and, when the nest's sequence is valid and the layout has common
// edges, builds them again and moves the parts outside the groups ahead of them. The status of
// the build (kStatusSuccess without groups).
int RebuildCommonLineGroups(CNestLayout& layout, CNest& nest, const CFeatureAvoidSequencer& sequencer);

// --- cut numbers of a layout ---
// The instance with cut number n (past "FirstPosParts" of a repositioned layout, on "Sequence2").
CPartInstance* GetInstanceBySequence(const CNestLayout& layout, int n);
// Gives the instance numbered `from` the number `to` and shifts those between by one.
void MoveInstanceSequence(CNestLayout& layout, int from, int to);

} // namespace tarnex::sequencing
