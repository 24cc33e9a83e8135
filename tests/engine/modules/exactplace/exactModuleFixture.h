#pragma once

// The exact module installed on a free 20 x 12 sheet of cells of 1, its sheet set from the boxes,
// with parts whose grown outline is 3 x 2 inside a 4 x 3 search map and a 5 x 4 exact-distance map
// (exact-distance marks go one row and column lower after the first copy, so that map covers the
// outline with a cell to spare): the raster puts copies further apart than their outlines need.

#include <memory>
#include <string>

#include "engine/profiles/cellmap/profileWorkFile.h"
#include "engine/modules/exactplace/exactPlaceModule.h"
#include "engine/placement/place/placeSheetModules.h"
#include "tests/engine/placement/place/placeTestSupport.h"
#include "tests/engine/support/entityBuilders.h"

namespace exactTest {

// The outline at angle 0, at (0.3, 0.2) to (3.3, 2.2) in its file's frame.
inline zorafit::nestDrawing grownOutline()
{
    using engineTest::line;
    zorafit::nestDrawing d{10, 100};
    d.append(engineTest::profile(zorafit::profileBoundary,
                                 engineTest::entities({line(0.3, 0.2, 3.3, 0.2), line(3.3, 0.2, 3.3, 2.2),
                                                       line(3.3, 2.2, 0.3, 2.2), line(0.3, 2.2, 0.3, 0.2)})));
    return d;
}

class moduleFixture : public placeTest::fixture {
protected:
    moduleFixture()
    {
        makeSheet(12, 20);
        params.exactDistance = 1;
        module.run = {&worker, &sheet, maps, &params, &result};
        worker.modules = &module;
        zorafit::moduleSheetFromBoxes(worker, {0, 0, 20, 12}, {0, 0, 20, 12}, params);
    }

    // A part with its search map and its exact-distance map (".ext").
    std::size_t addExactPart(const std::string& shortId, int copies)
    {
        addPart(shortId, {{placeTest::block(4, 5), 0.0}}, copies, ".ext");
        parts.pop_back();
        return addPart(shortId, {{placeTest::block(3, 4), 0.0}}, copies);
    }

    // A part of fit type 3 with its outline at angle 0, whose pattern steps as given.
    std::size_t addGridPart(const std::string& shortId, int copies, double columnStep, double rowStep)
    {
        const std::size_t part = addExactPart(shortId, copies);
        writeOutline(shortId, 0.0);
        parts[part].fitType = 3;
        auto cluster = std::make_unique<zorafit::partClusterInfo>();
        cluster->columnStep = columnStep;
        cluster->rowStep = rowStep;
        parts[part].cluster = std::move(cluster);
        return part;
    }

    // The part's outline file (".off") with the outline at the angle.
    static void writeOutline(const std::string& shortId, double angle)
    {
        zorafit::cmapBufferSink sink;
        const double box[4] = {0.3, 0.2, 3.3, 2.2};
        zorafit::cmapWriteProfileCount(sink, 1);
        zorafit::cmapWriteProfileBlock(sink, grownOutline(), box, angle, 0.0, 0);
        auto file = zorafit::cmapCurrentWorkStore().create(zorafit::profileWorkFilePath(shortId, ".off"));
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->write(sink.bytes.data(), sink.bytes.size()));
        ASSERT_TRUE(file->close());
    }

    zorafit::exactPlaceModule module;
};

} // namespace exactTest
