/*
 * Builds one part that carries custom and plain leads, a tab, a corner radius, a corner loop,
 * ramps and etched text, then writes it, reads it into a second part and writes that again. Equal
 * bytes in the two files show that reading lost nothing the writer stores. The part read back is
 * then edited, to show that the loop and the radius can still be removed after loading.
 */
#include "part/LeadInOutData.h"
#include "part/Part.h"
#include "part/ops/LeadSettings.h"
#include "part/ops/StrokeFont.h"

#include "../FakeServices.h"
#include "PartOpsFakes.h"
#include "tests/support/TempFolder.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ops_test;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings untouched, so the comparison is byte for byte. A file that cannot
// be opened yields an empty string, so the write statuses are asserted before this is used.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PartFileRoundTrip, CuttingTechnologySurvivesWritingAndReading)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    FakeSettings settings{&services};
    FakeLeadFiles files{&services};
    // Stored in upper case to match the fake's lookup, while the part asks for "hook" and "tail"
    // below.
    files.leads["HOOK"] = {{{0.3f, 0.1f}}, 0};
    files.leads["TAIL"] = {{{0.2f, 0.2f}}, 0.5f};
    services.CustomLeads = &tarnex::part::PartLeadReloader();
    // The folder is set through a free function and not through the services, so it outlasts this
    // part and is reset at the end of the test.
    tarnex::part::SetFontsFolder(CString(TARNEX_TEST_DATA "/../../data/fonts"));

    CPart part(services);
    part.Outline = Rectangle(0, 0, 10, 6, 1);
    part.Outline->ApplyCustomLeadIn(services, CString("hook"), 0);
    part.Outline->ApplyCustomLeadOut(services, CString("tail"), 0);
    CLeadSettings lead;
    lead.LILength = 0.2f;
    lead.LOLength = 0.1f;
    part.Outline->AddTab(services, part.Outline->VectorList.GetHead(), 4, 0, 0.1f, false, lead);
    auto hole = Rectangle(2, 2, 2, 2, 0);
    hole->ApplyLeadIn(services, 0.25, 90, -50, 1);
    hole->ApplyLeadOut(services, 0.1f, 30);
    // A corner radius inside, a corner loop outside; both keep their former corner.
    ASSERT_TRUE(hole->AddCornerRadius(hole->VectorList.GetAt(hole->VectorList.FindIndex(1)), 0.1f, 0, nullptr));
    // Finds the side that ends at the upper right corner. Exact comparison is fine here because 10
    // and 6 have exact float values.
    CVector* corner = nullptr;
    for (CVector* v : part.Outline->VectorList)
        if (v->X == 10 && v->Y == 6)
            corner = v;
    ASSERT_EQ(part.Outline->AddCornerLoop(services, corner, 0.2f, nullptr), tarnex::kStatusSuccess);
    CRampSEData ramp;
    hole->VectorList.GetHead()->SetRamps(ramp, ramp);
    // Ownership passes to the part, so hole is empty from here on and the feature is reached
    // through part.Features.
    part.Features.AddTail(std::move(hole));
    CTextEtchData text;
    text.Text = CString("PN-42");
    text.Height = 0.4f;
    text.CenterX = 6;
    text.CenterY = 4;
    part.AddTextFeature(text, 1);

    // The extents as the reader computes them, leads included.
    for (CPartFeature* f : part.Features)
        f->UpdateExtents(services, false, true);
    part.Outline->UpdateExtents(services, false, true);
    // Comes after the outline's own extents are updated, since the part size is taken from the
    // outline.
    part.UpdateSizeFromOutline();

    tarnex::test::TempFolder temp("tarnex-cut");
    const fs::path& dir = temp.path();
    const CString first((dir / "first.prt").string().c_str());
    const CString second((dir / "second.prt").string().c_str());
    ASSERT_EQ(part.WriteXmlDocument(first), tarnex::kStatusSuccess);
    // A fresh part on the same services, so the geometry can only come from the file, while the
    // custom leads and fonts stay available.
    CPart read(services);
    ASSERT_EQ(read.Load(first).status, tarnex::kStatusSuccess);
    ASSERT_EQ(read.WriteXmlDocument(second), tarnex::kStatusSuccess);
    EXPECT_EQ(ReadAll(dir / "first.prt"), ReadAll(dir / "second.prt"));
    ASSERT_TRUE(read.Outline);
    EXPECT_EQ(read.Outline->Lead.CustomLeadIn, 1);
    // The rectangular hole and the text feature.
    EXPECT_EQ(read.Features.GetCount(), 2);
    // The loop read back comes off to the exact corner.
    CVector* loop = nullptr;
    // Tests for equality, not for a single bit, so only a vector with no other option set counts
    // as the loop.
    for (CVector* v : read.Outline->VectorList)
        if (v->Opts == VectorFlag::CornerLoop)
            loop = v;
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(read.Outline->RemoveCornerLoop(services, loop, nullptr), tarnex::kStatusSuccess);
    EXPECT_FALSE(read.Outline->HasCornerLoops());
    // Looks for the exact corner again, so a point that is merely close to (10, 6) would fail.
    bool cornerBack = false;
    for (const CVector* v : read.Outline->VectorList)
        cornerBack = cornerBack || (v->X == 10 && v->Y == 6);
    EXPECT_TRUE(cornerBack);
    // True here means the radius on the hole was still recognised as one after loading.
    EXPECT_TRUE(read.RemoveAllCornerRadii());

    tarnex::part::SetFontsFolder(CString());
}

} // namespace
