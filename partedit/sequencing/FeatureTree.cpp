/*
 * Sorts a part's contours by containment so that inner ones can be listed before those around
 * them. Building starts with every feature directly under the outline, then sinks each one below
 * the deepest contour that holds its lead point; flattening reads the result from the inside out.
 */
#include "partedit/sequencing/FeatureTree.h"

#include "part/Part.h"
#include "part/PartFeature.h"

namespace tarnex::sequencing {

namespace {
bool Contains(const CPartLevel& container, const CPartLevel& node)
{
    return container.Feature && node.Feature && container.Feature->ContainsLeadPointOf(*node.Feature);
}
} // namespace

void CPartLevel::Insert(std::unique_ptr<CPartLevel> node)
{
    for (size_t i = 0; i < Children.size();) {
        if (Contains(*node, *Children[i])) {
            node->Children.push_back(std::move(Children[i]));
            // The next child slides into slot i, so i advances only when nothing was moved.
            Children.erase(Children.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    Children.push_back(std::move(node));
}

void CPartLevel::Flatten(std::vector<CPartFeature*>& list) const
{
    for (const auto& child : Children) {
        child->Flatten(list);
        list.push_back(child->Feature);
    }
}

std::unique_ptr<CPartLevel> BuildFeatureTree(CPart& part)
{
    auto root = std::make_unique<CPartLevel>();
    root->Feature = part.Outline.get();
    for (CPartFeature* f : part.Features) {
        auto node = std::make_unique<CPartLevel>();
        node->Feature = f;
        root->Children.push_back(std::move(node));
    }
    auto& top = root->Children;
    // With A around B around C, listed A, C, B: C goes under A first, then B goes under A and
    // Insert moves C below B. Flatten gives C, B, A.
    for (size_t pos = 0; pos < top.size();) {
        CPartLevel* container = nullptr;
        for (const auto& candidate : top)
            if (candidate != top[pos] && Contains(*candidate, *top[pos])) {
                container = candidate.get();
                break;
            }
        if (!container) {
            ++pos;
            continue;
        }
        std::unique_ptr<CPartLevel> node = std::move(top[pos]);
        // Erasing shifts only the owning pointers, so `container` still points to its node.
        top.erase(top.begin() + std::ptrdiff_t(pos));
        for (;;) {
            CPartLevel* inner = nullptr;
            for (const auto& child : container->Children)
                if (Contains(*child, *node))
                    inner = child.get();
            if (!inner)
                break;
            container = inner;
        }
        if (container->Children.empty())
            container->Children.push_back(std::move(node));
        else
            container->Insert(std::move(node));
    }
    return root;
}

} // namespace tarnex::sequencing
