#pragma once

#include <memory>
#include <vector>

class CPart;
class CPartFeature;

namespace tarnex::sequencing {

// One node of the containment tree of a part of separate contours: a contour and the contours
// that lie inside it. The root holds the outline.
class CPartLevel {
public:
    CPartFeature* Feature = nullptr;
    std::vector<std::unique_ptr<CPartLevel>> Children;

    // Moves every child that `node` contains under it, then appends it.
    void Insert(std::unique_ptr<CPartLevel> node);
    // Inner contours before the contour that contains them: each child's own children first.
    void Flatten(std::vector<CPartFeature*>& list) const;
};

// The tree of the part's features under its outline.
std::unique_ptr<CPartLevel> BuildFeatureTree(CPart& part);

} // namespace tarnex::sequencing
