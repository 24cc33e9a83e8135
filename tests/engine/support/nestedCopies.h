#pragma once

// A nested sheet and its copies as the nested-sheet callback reads them through the inquiries.

#include "engine/api/zorafit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engineTest {

// A placed copy: its part, angle (degrees), matrix point and instance id.
struct nestedCopy {
    std::string part;
    double angle = 0.0, x = 0.0, y = 0.0;
    int id = 0;
};

// Every copy of the sheet being reported, part type by part type; types as the sheet inquiry gave.
inline std::vector<nestedCopy> nestedSheetCopies(int types)
{
    std::vector<nestedCopy> copies;
    for (int i = 1; i <= types; ++i) {
        char part[256];
        int instances = 0;
        EXPECT_EQ(NInqNestedPartType(i, part, &instances), 1);
        for (int j = 1; j <= instances; ++j) {
            nestedCopy c;
            c.part = part;
            double xll, yll, length, width;
            int mirror;
            EXPECT_EQ(NInqNestedInstance(i, j, &xll, &yll, &c.x, &c.y, &length, &width, &c.angle, &mirror, &c.id), 1);
            copies.push_back(c);
        }
    }
    return copies;
}

// The sheet being reported: its name, sizes, nested extent and copies.
struct nestedSheet {
    std::string name;
    double length = 0.0, width = 0.0, nestedLength = 0.0, nestedWidth = 0.0;
    std::vector<nestedCopy> copies;
};

inline nestedSheet readNestedSheet()
{
    nestedSheet sheet;
    char name[256];
    int number, rectangular, types = 0;
    double collar, area, partArea, cutArea;
    EXPECT_EQ(NInqNestedSheet(name, &number, &rectangular, &sheet.length, &sheet.width, &collar, &area, &types,
                              &partArea, &cutArea, &sheet.nestedLength, &sheet.nestedWidth),
              1);
    sheet.name = name;
    sheet.copies = nestedSheetCopies(types);
    return sheet;
}

} // namespace engineTest
