/*
 * Checks how layer rows are kept in a part's properties and how several drawings are converted in
 * one run. The first test works in memory: it fills the rows from a drawing, adds and deletes one,
 * then drops those that only repeat the default process. The second writes a readable and an
 * unreadable drawing to the temporary folder, answers the question about the failure through its
 * own interaction object, and compares the results with the questions asked.
 */
#include "cad/CadBatch.h"
#include "config/LaserReg.h"
#include "part/PartServices.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using tarnex::JoinPath;
using tarnex::ToNative;

namespace {

TEST(LayerRows, TheGridShowsLayersThatAreOnAndOkStoresOnlyExceptions)
{
    CCadFile drawing;
    drawing.FindOrAddLayer(CString(u"0"));
    drawing.FindOrAddLayer(CString(u"CUT"));
    // A Flag of 0 switches the layer off, so three layers give only two rows below.
    drawing.FindOrAddLayer(CString(u"HIDDEN"))->Flag = 0;
    CDefaultPartProps props{CLaserReg{}};
    props.ProcessIdx = 1;
    props.Layers.RemoveAll();
    auto row = std::make_unique<CLayerItem>();
    row->Name = CString(u"cut");
    row->Process = 3;
    props.Layers.AddTail(std::move(row));

    const std::vector<CLayerItem*> rows = FillLayerRows(props, drawing.Layers);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Name.ToUtf8(), "0");
    EXPECT_EQ(rows[0]->Process, 1);
    EXPECT_EQ(rows[1]->Process, 3); // the existing row, found without case
    // The new row for layer 0 was added to the properties themselves, beside "cut".
    EXPECT_EQ(props.Layers.GetCount(), 2);

    CLayerItem* added = InsertLayerRow(props);
    EXPECT_TRUE(added->Name.IsEmpty());
    EXPECT_EQ(added->Process, 0);
    EXPECT_FALSE(DeleteLayerRow(props, nullptr));
    EXPECT_TRUE(DeleteLayerRow(props, added));
    // Layer 0 carries process 1, the default, and goes. The row "cut" has process 3 and stays.
    RemoveDefaultRows(props);
    ASSERT_EQ(props.Layers.GetCount(), 1);
    EXPECT_EQ(props.Layers.GetHead()->Name.ToUtf8(), "cut");
}

TEST(Batch, AFailedFileAsksOnceAndNoStopsTheRest)
{
    const CString folder = tarnex::TempFolder();
    const CString good = JoinPath(folder, CString(u"batch-good.dxf"));
    const CString bad = JoinPath(folder, CString(u"batch-bad.dxf"));
    // A minimal DXF of code and value pairs: one circle on layer 0 with its centre at (1, 1) and a
    // radius of 1.
    std::ofstream(ToNative(good))
        << "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n1\n20\n1\n40\n1\n0\nENDSEC\n0\nEOF\n";
    std::ofstream(ToNative(bad)) << "not a drawing\n";
    CadConvertSettings settings{CLaserReg{}};
    settings.FeatAvoid = 0;
    for (const bool goOn : {true, false}) {
        std::vector<std::string> asked;
        struct Answer : tarnex::CHeadlessInteraction {
            bool answer;
            std::vector<std::string>* log;
            bool AskYesNo(const CString& q, bool) override
            {
                log->push_back(q.ToUtf8());
                return answer;
            }
        } interaction;
        interaction.answer = goOn;
        interaction.log = &asked;
        CadConvertContext context;
        context.Interaction = &interaction;
        context.Services = &tarnex::part::NeutralPartServices();
        const auto results = ConvertBatch({good, bad, good}, folder, settings, {}, context);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find("not converted"), std::string::npos);
        // The failed file has a result of its own either way. Yes goes on to the third file and
        // gives 3 results, while No stops after the second and gives 2.
        ASSERT_EQ(results.size(), goOn ? 3u : 2u);
        EXPECT_EQ(results[0].Status, tarnex::kStatusSuccess);
        EXPECT_EQ(results[0].Output, JoinPath(folder, CString(u"batch-good.prt")));
        // A file that is no drawing is reported in the reader's words, not as one without entities.
        EXPECT_NE(results[1].Status, tarnex::kStatusSuccess);
        EXPECT_FALSE(results[1].ReadMessage.IsEmpty());
        EXPECT_EQ(asked[0].find("no entities selected"), std::string::npos) << asked[0];
    }
    for (const CString& p : {good, bad, JoinPath(folder, CString(u"batch-good.prt"))})
        std::remove(ToNative(p).c_str());
}

} // namespace
