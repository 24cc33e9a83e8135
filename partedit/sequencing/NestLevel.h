#pragma once

#include <memory>
#include <vector>

class CPart;
class CPartFeature;
class CPartInstance;
class CTransform2D;

namespace tarnex::sequencing {

class CNestLevel;

// The placement of an instance on the sheet: mirror x, rotate, shift.
CTransform2D PlacementOf(const CPartInstance& instance);

// One placed part of a layout and the placed parts lying inside it.
class CNestedPart {
public:
    CNestedPart(CPart* part, CPartInstance* instance) : Part(part), Instance(instance) {}
    ~CNestedPart();
    CNestedPart(const CNestedPart&) = delete;
    CNestedPart& operator=(const CNestedPart&) = delete;

    CPart* Part = nullptr;
    CPartInstance* Instance = nullptr;
    std::unique_ptr<CNestLevel> ChildLevel;

    // Called on the candidate container: true when `inner` lies inside this placed part (its placed
    // box within this one's and its outline's pierce point, placed, inside this outline, placed).
    // Then `holeOut`, when given, names the first feature of this part whose placed contour holds
    // that point, or null when none does.
    bool IsInsideOf(const CNestedPart& inner, const CPartFeature** holeOut = nullptr) const;
    // This part's outline placed on the sheet; null without an outline.
    std::unique_ptr<CPartFeature> PlacedOutline() const;
};

// One level of placed parts: the sheet's parts at the top, the parts inside a part below it.
class CNestLevel {
public:
    CNestLevel();
    ~CNestLevel();
    CNestLevel(const CNestLevel&) = delete;
    CNestLevel& operator=(const CNestLevel&) = delete;

    std::vector<std::unique_ptr<CNestedPart>> Parts;
    // The sheet's outline at the top, else the containing part's outline placed on the sheet.
    std::unique_ptr<CPartFeature> Boundary;

    // Moves every part of the level that `part` contains into its child level, then appends it.
    void Insert(std::unique_ptr<CNestedPart> part);
    // The provisional numbers of a level's parts start above this, clear of every final number.
    static constexpr int kProvisionalBase = 1000000;
    // Numbers the level's parts in the order of their provisional numbers, each after the parts
    // inside it, from `first`; pass 2 numbers the second cutting position. The next free number.
    int AssignSequence(int first, int pass);
};

// The child level of a part, made with the part's placed outline as its boundary when missing.
CNestLevel& ChildLevelOf(CNestedPart& part);

} // namespace tarnex::sequencing
