#include "engine/placement/place/placeSheetModules.h"

#include <gtest/gtest.h>

#include "engine/geometry/primitives/dwgProfileOps.h"

#include <string>
#include <vector>

using namespace zorafit;

namespace {

// Writes down every call of the sheet side, with the outlines handed over.
class recordingModules final : public placeModules {
public:
    void initModule3() override { calls.push_back("init3"); }
    void initModule2() override { calls.push_back("init2"); }
    void module3Sheet(const nestDrawing& sheet) override { calls.push_back("sheet3 " + outline(sheet)); }
    void module2Sheet(const nestDrawing& sheet) override { calls.push_back("sheet2 " + outline(sheet)); }
    void releaseModule3Records() override { calls.push_back("records3"); }
    void freeModule3ContourSets() override { calls.push_back("sets3"); }
    void freeModule2ContourSets() override { calls.push_back("sets2"); }
    void resetModule2List() override { calls.push_back("list2"); }
    void freeEdgeModuleLists() override { calls.push_back("edge"); }

    // Profiles by their first line's start and their third line's start (the far corner).
    static std::string outline(const nestDrawing& sheet)
    {
        std::string text;
        for (int p = 0; p < sheet.count; ++p) {
            const profileEntityList& e = *sheet.at(p)->entities;
            text += "[" + std::to_string(e.count) + " " + std::to_string(int(e.at(0)->lineStart().x)) + "," +
                    std::to_string(int(e.at(0)->lineStart().y)) + " " + std::to_string(int(e.at(2)->lineStart().x)) +
                    "," + std::to_string(int(e.at(2)->lineStart().y)) + "]";
        }
        return text;
    }

    std::vector<std::string> calls;
};

TEST(SheetMapRecordsCreate, OneRecordPerSheetMapKind)
{
    struct row {
        int commonEdge, alternate;
        std::size_t count;
    };
    for (const row& c : {row{0, 0, 1}, row{1, 0, 2}, row{1, 1, 1}, row{0, 1, 1}}) {
        std::vector<angularCmap> records = sheetMapRecordsCreate(c.commonEdge, c.alternate);
        EXPECT_EQ(records.size(), c.count) << c.commonEdge << c.alternate;
        for (const angularCmap& r : records) EXPECT_EQ(r.cmap, nullptr);
    }
}

TEST(ModuleSheet, OutlinesGoToTheModulesInTheirOrder)
{
    placeWorker worker;
    recordingModules modules;
    worker.modules = &modules;
    placeParams params;
    const geomBox usable{0, 0, 100, 50}, clipped{10, 5, 60, 40};

    moduleSheetFromBoxes(worker, usable, clipped, params);
    EXPECT_EQ(modules.calls, (std::vector<std::string>{"sheet3 [4 0,0 100,50][4 10,5 60,40]"}));

    modules.calls.clear();
    params.exactDistance = 1;
    ASSERT_EQ(moduleSheetFromBoxes(worker, usable, clipped, params), 1);
    const std::string both = "[4 0,0 100,50][4 10,5 60,40]";
    EXPECT_EQ(modules.calls, (std::vector<std::string>{"init3", "init2", "sheet3 " + both, "sheet2 " + both}));

    nestDrawing sheet(2, 2);
    dwgAddRectangleProfile(usable, sheet);
    modules.calls.clear();
    params.exactDistance = 0;
    ASSERT_EQ(moduleSheetFromDrawing(worker, sheet, params), 1);
    EXPECT_TRUE(modules.calls.empty());
    params.exactDistance = 1;
    moduleSheetFromDrawing(worker, sheet, params);
    EXPECT_EQ(modules.calls,
              (std::vector<std::string>{"init3", "init2", "sheet3 [4 0,0 100,50]", "sheet2 [4 0,0 100,50]"}));
}

TEST(PlaceReleaseModuleData, WhatIsFreedAfterASheet)
{
    struct row {
        int commonPunch, commonEdge, exact;
        std::vector<std::string> calls;
    };
    const row cases[] = {
        {0, 0, 0, {"records3"}},
        {0, 1, 1, {"edge", "sets3", "sets2", "records3"}},
        {0, 0, 1, {"list2", "sets3", "records3"}},
        {1, 1, 1, {"records3"}},
    };
    for (const row& c : cases) {
        placeWorker worker;
        recordingModules modules;
        worker.modules = &modules;
        placeParams params;
        params.commonPunch = c.commonPunch;
        params.commonEdge = c.commonEdge;
        params.exactDistance = c.exact;
        ASSERT_EQ(placeReleaseModuleData(worker, params), 1);
        EXPECT_EQ(modules.calls, c.calls) << c.commonPunch << c.commonEdge << c.exact;
    }
}

} // namespace
