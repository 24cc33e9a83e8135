#pragma once

#include <vector>

class CNest;
class CNestLayout;

namespace tarnex::nest {

// The layouts of a nest that one program covers, and the reports and totals of that program: the
// layouts' own use flags, or a choice made for one program that leaves the flags as they are.
class CLayoutChoice {
public:
    // The layouts whose own use flag is set.
    static CLayoutChoice Valid(const CNest& nest);
    // The layouts whose entry in `use`, by place in the list, is set; those past its end are left out.
    static CLayoutChoice Flagged(const CNest& nest, const std::vector<bool>& use);
    // The layouts at these 1-based places in the list (the sheets of a program's result).
    static CLayoutChoice At(const CNest& nest, const std::vector<int>& positions);

    bool Has(const CNestLayout& layout) const;
    // In list order.
    const std::vector<const CNestLayout*>& Layouts() const { return layouts_; }

private:
    std::vector<const CNestLayout*> layouts_;
};

} // namespace tarnex::nest
