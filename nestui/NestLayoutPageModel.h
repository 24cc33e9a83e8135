#pragma once

#include "platform/FormRow.h"

#include <vector>

namespace tarnex::nestui {

class CNestDocument;

// The control ids of the nest layout page.
enum NestLayoutId : int {
    kIdDirection = 1073, // radios 1073, 1074, 1083
    kIdCorner = 1075,    // radios 1075, 1077, 1076, 1078
    kIdMethod = 1079,    // radios 1079, 1080, 1084, 1085, 1086
    kIdGridRectangular = 1080,
    kIdOrder = 1081,        // radios 1081, 1082
    kIdOptimization = 1095, // radios 1095, 1096
    kIdCommonLine = 1097,
    kIdKeepSpacing = 1699,
    kIdInSlugs = 1338,
    kIdFillerOnLast = 1339,
    kIdSlugsFirst = 1698,
    kIdMinUtilization = 1347,
    kIdSpacing = 1098,
    kIdMinCommonLength = 1476,
};

// The nest layout page as rows over the nest's parameters, with its rules: the minimum sheet
// utilization only when minimising programs, the common-line choices only with common-line
// cutting, and common-line cutting and nesting in slugs excluding each other.
class CNestLayoutPageModel {
public:
    explicit CNestLayoutPageModel(CNestDocument& doc);

    const std::vector<CFormRow>& Rows() const { return rows_; }
    // The one radio button that has a rule of its own: "Grid - Rectangular fit" only without
    // common-line cutting.
    bool ChoiceEnabled(int id) const;
    // A control was changed (its row saved already): the exclusion rules, then the nest is marked
    // changed keeping its result. True when a value other than the changed one moved.
    bool OnChanged(int id);

private:
    CNestDocument& doc_;
    std::vector<CFormRow> rows_;
};

} // namespace tarnex::nestui
