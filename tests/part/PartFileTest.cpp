/*
 * Tests the XML form of a part file by writing parts and hand-made texts into a temporary folder
 * and loading them again. One builder makes a part with most kinds of stored data, and a family of
 * comparison helpers walks part, features and elements to show that a round trip keeps them. The
 * other tests feed old, odd or damaged content and check the status, the place where reading
 * stopped, and that a failed load leaves the part as it was. The fixture's services, fake machine
 * and fake settings steer the loader, so a test changes them before it loads.
 */
#include "part/Part.h"

#include "FakeServices.h"
#include "PartExpect.h"
#include "part/AppXmlDocument.h"
#include "part/LeadInOutData.h"
#include "part/MicroWeldData.h"
#include "part/PartImage.h"
#include "platform/FileIO.h"
#include "platform/StatusCodes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XmlValueShift.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The services come first because the fakes take their address, and the folder object comes before
// the path that is taken from it. Changing the order of the members would use one before it is
// built.
class PartFileTest : public ::testing::Test {
protected:
    tarnex::part::CPartServices services;
    CString PathOf(const char* name) const { return CString((dir_ / name).string().c_str()); }
    // Binary mode keeps the bytes as given, which the tests of offsets and line numbers depend on.
    // The fatal check ends only this helper, so a test goes on after a failed write.
    void Write(const char* name, const std::string& bytes) const
    {
        std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good());
    }
    std::string Read(const char* name) const
    {
        std::string bytes;
        tarnex::ReadFileBytes((dir_ / name).string(), bytes);
        return bytes;
    }

    tarnex::test::TempFolder temp_{"tarnex-part"};
    fs::path dir_ = temp_.path();
    FakeMachine machine{&services};
    FakeSettings settings{&services};
};

std::unique_ptr<CVector> Line(float x, float y, uint16_t opts = 0)
{
    auto v = std::make_unique<CVector>(x, y);
    v->Opts = opts;
    return v;
}

// Holds the end point and the centre. The start is the end of the element before, so the radius
// follows from the neighbours and must agree with them.
std::unique_ptr<CVector> Arc(uint8_t g, float x, float y, float cx, float cy)
{
    auto v = std::make_unique<CVector>(x, y);
    v->G = g;
    v->CX = cx;
    v->CY = cy;
    return v;
}

// The first value comes from the caller, so that four ramps in one part can be told apart and a
// mix-up between start and end, or in and out, is noticed. Values not set here keep their
// defaults.
std::unique_ptr<CRampSEData> Ramp(int first)
{
    auto r = std::make_unique<CRampSEData>();
    r->NumSegments = 4;
    r->Length = 0.02f;
    r->FeedrateUnits = 1;
    r->AuxCut = 1;
    r->Value1 = first;
    r->Value4 = 7;
    return r;
}

// A unit-spaced closed circle of four quarter arcs, clockwise, about (cx, cy).
std::unique_ptr<CPartFeature> Hole(float cx, float cy, float r)
{
    auto f = std::make_unique<CPartFeature>();
    f->X = cx + r;
    f->Y = cy;
    // The lead starts in the centre, and the single lead-in line goes from there to the rim, where
    // the contour begins.
    f->Lead.LeadInStartX = cx;
    f->Lead.LeadInStartY = cy;
    f->CCW = 0;
    f->Type = 2;
    // From the right-most point the arcs go to the bottom, the left, the top and back to the
    // right. With Y pointing up that is clockwise, as the arc code and the direction flag above
    // say.
    f->VectorList.AddTail(Arc(kClockwiseArc, cx, cy - r, cx, cy));
    f->VectorList.AddTail(Arc(kClockwiseArc, cx - r, cy, cx, cy));
    f->VectorList.AddTail(Arc(kClockwiseArc, cx, cy + r, cx, cy));
    f->VectorList.AddTail(Arc(kClockwiseArc, cx + r, cy, cx, cy));
    f->Lead.LeadIn.AddTail(Line(cx + r, cy));
    // Comes after the elements are in place, since the area is worked out from them. The
    // comparisons after a load check it.
    f->ComputeArea();
    return f;
}

// A part that uses every kind of stored field.
std::unique_ptr<CPart> RichPart(const tarnex::part::CPartServices& services)
{
    // The reference stays good while the function fills the part, as the pointer is returned only
    // at the end.
    auto part = std::make_unique<CPart>(services);
    CPart& p = *part;
    p.CadFile = CString(u"drawings/bracket.dxf");
    p.CadDate = CTime(1700000000);
    // The file is read as Windows-1252, which has the umlaut and the dash but not the Omega. The
    // text therefore survives only if the writer has a way to store characters outside that
    // encoding.
    p.Material = CString(u"Edelstahl gebürstet – Ω");
    p.Grain = 1;
    p.Mirror = 1;
    p.CommonLine = 1;
    p.AutoPair = 1;
    p.RotationIndex = 7;
    p.Rotation = 120;
    p.ArcTol = 0.004f;
    p.BlendMode = 1;
    p.G123S = 40;
    p.G123A = 80;
    p.ESUseAngle = 1;
    p.ESAngle = 60;
    p.CRAngle = 70;
    p.CRRadius = 0.125f;
    p.CRLength = 0.0625f;
    p.M38 = 250;
    p.CLRadius = 0.2f;
    p.CLAngle = 45;
    p.SelfIntersect = 1;
    p.Location1 = 1;
    // The two location blocks hold different numbers, here 2 and below 3, so a reader that crosses
    // them is found out.
    p.LocHole1 = 2;
    p.LocCenter1X = 1.5f;
    p.LocCenter1Y = 2.5f;
    p.LocDiaArea1 = 0.5f;
    p.Location2 = 1;
    p.LocHole2 = 3;
    p.LocCenter2X = 3.25f;
    p.LocCenter2Y = 0.75f;
    p.LocDiaArea2 = 0.25f;
    p.LocTolerance = 0.01f;
    p.DoM67Dwell = 1;
    p.M67Dwell = 0.3f;
    // Two lines with gaps between them show that a line goes back to its own place and does not
    // move up.
    p.SetupLines[2] = CString(u"Deburr both sides");
    p.SetupLines[6] = CString(u"Bend after cutting");
    p.PrecutEdge = 1;
    p.PrecutExtend = 0.1f;
    p.PrecutOffset = 0.3f;
    p.OffsetX = 0.5f;
    p.OffsetY = -0.5f;

    auto outline = std::make_unique<CPartFeature>();
    CPartFeature& o = *outline;
    o.Outline = 1;
    o.Type = 1;
    // The ramp flags go with the two ramp records set further down, and so the outline is
    // consistent in itself.
    o.Opt = FeatureFlag::RampedStart | FeatureFlag::RampedEnd | FeatureFlag::M67AfterLeadIn | FeatureFlag::OptionalStop;
    o.M38P = 300;
    // Negative, as are the lead and element feeds below, so the sign must survive too.
    o.Feedrate = -90;
    o.CutterComp = 1;
    o.X = 0;
    o.Y = 1;
    // Lies 0.25 left of the contour's start (0, 1), which agrees with the lead-in length set
    // below.
    o.Lead.LeadInStartX = -0.25f;
    o.Lead.LeadInStartY = 1;
    o.Lead.LeadInLength = 0.25f;
    o.Lead.LeadInAngle = 45;
    o.Lead.LeadInExact = 1;
    o.Lead.LeadFeed = -50;
    o.Lead.LeadOutLength = 0.1f;
    o.Lead.LeadOutAngle = 30;
    o.Lead.CustomLeadIn = 1;
    o.Lead.LeadInName = CString(u"Hook in");
    o.Lead.CustomLeadOut = 1;
    o.Lead.LeadOutName = CString(u"Hook out");
    o.StartDistance = 0.15f;
    o.StartAngle = 10;
    o.Lead.LeadOutStartX = 0.05f;
    o.Lead.LeadOutStartY = 0.95f;
    o.RampStart = Ramp(60);
    o.RampEnd = Ramp(40);
    o.Lead.LeadIn.AddTail(Line(0, 1));
    o.Lead.LeadOut.AddTail(Line(-0.1f, 0.9f));
    // The contour goes from (0, 1) down to (0, 0), along to (4, 0), up to (4, 3), round the arc to
    // (2, 5), left to (0, 5) and back down to (0, 1). A new element has to fit between its
    // neighbours, because they share their end points.
    o.VectorList.AddTail(Line(0, 0, VectorFlag::ExactStop | VectorFlag::M67));
    {
        auto v = Line(4, 0, VectorFlag::CornerRamp | VectorFlag::LocalG123 | VectorFlag::ProcessChange);
        v->RampIn = Ramp(30);
        v->RampOut = Ramp(20);
        v->TA = 12;
        v->TS = 34;
        v->Process = 5;
        v->F = -70;
        v->Dwell = 0.5f;
        o.VectorList.AddTail(std::move(v));
    }
    {
        auto v = Line(4, 3, VectorFlag::Interruption | VectorFlag::OwnLeads);
        // This element carries its own lead-in and lead-out, with numbers unlike those of the
        // outline, so a reader that took the feature's leads for it would fail.
        v->LeadData = std::make_unique<CLeadInOutData>();
        CLeadInOutData& d = *v->LeadData;
        d.LeadInStartX = 3.9f;
        d.LeadInStartY = 2.5f;
        d.LeadIn.AddTail(Line(4, 2.6f));
        d.CustomLeadIn = 1;
        d.LeadInName = CString(u"Tab in");
        d.LeadInLength = 0.2f;
        d.LeadInAngle = 60;
        d.LeadInExact = 1;
        d.LeadFeed = -40;
        d.LeadOutLength = 0.15f;
        d.LeadOutAngle = 20;
        d.CustomLeadOut = 1;
        d.LeadOutName = CString(u"Tab out");
        d.LeadOut.AddTail(Line(3.9f, 2.7f));
        d.LeadOutStartX = 4;
        d.LeadOutStartY = 2.8f;
        o.VectorList.AddTail(std::move(v));
    }
    {
        // Radius 2 about (2, 3): it starts at (4, 3), where the side before it ends.
        auto v = Arc(kCounterClockwiseArc, 2, 5, 2, 3);
        v->Opts = VectorFlag::CornerRadius;
        // The sharp corner that the arc replaces: the sides at X 4 and Y 5 would meet at (4, 5).
        v->OrgX = 4;
        v->OrgY = 5;
        v->ArcTol = 0.005f;
        o.VectorList.AddTail(std::move(v));
    }
    {
        auto v = Line(0, 5, VectorFlag::MicroWeld);
        v->MicroWeld = std::make_unique<CMicroWeldData>();
        CMicroWeldData& w = *v->MicroWeld;
        w.WeldOffset = 0.02f;
        w.WeldDistance = 0.04f;
        w.WeldProcess = CString(u"Weld gap");
        w.WeldStartX = 1;
        w.WeldStartY = 5;
        // The cut stops at X 1 and starts again one weld distance further left: 1 - 0.04 = 0.96.
        w.WeldRestartX = 0.96f;
        w.WeldRestartY = 5;
        o.VectorList.AddTail(std::move(v));
    }
    o.VectorList.AddTail(Line(0, 1, VectorFlag::CornerLoop));
    // The outline's area must be known here, as the part takes it over near the end of this
    // function.
    o.ComputeArea();
    p.Outline = std::move(outline);

    auto hole = Hole(1, 2, 0.5f);
    hole->Offset = 0.05f;
    // The offset distance above is written only when the feature has offset features, so without
    // this one it would be lost on saving.
    hole->OffsetFeatures.AddTail(Hole(1, 2, 0.45f));
    p.Features.AddTail(std::move(hole));

    auto text = std::make_unique<CPartFeature>();
    text->Opt = FeatureFlag::Text;
    text->Open = 1;
    text->X = 2;
    text->Y = 1;
    text->VectorList.AddTail(Line(2.5f, 1.5f));
    // Goes with the text flag: the loader makes a text record for a flagged feature, so the flag
    // without a record would not compare equal after loading.
    text->EtchText = std::make_unique<CTextEtchData>();
    CTextEtchData& t = *text->EtchText;
    // The quotes, the angle brackets and the ampersand mean something in XML and have to be
    // escaped by the writer and restored by the reader.
    t.Text = CString(u"**ORDER** <&\"x\">");
    t.Font = CString(u"Block");
    t.Height = 0.375f;
    t.Angle = 90;
    t.CenterX = 2.25f;
    t.CenterY = 1.25f;
    t.Complex = 1;
    t.PartNumber = 1;
    t.OrderNumber = 1;
    t.Start = 3;
    t.Repeat = 2;
    t.Increment = 5;
    t.End = 99;
    t.CurValue = 8;
    t.CurRepeat = 2;
    t.NumDigits = 3;
    p.Features.AddTail(std::move(text));

    p.PreProcessed.AddTail(Hole(3, 4, 0.25f));
    p.Ignore.AddTail(Hole(3, 1, 0.125f));
    // Extents are compared exactly after a load, so they must be brought up to date here. The same
    // holds for the two lists that follow.
    for (CPartFeature* f : p.Features)
        f->UpdateExtents(services, true, true);
    for (CPartFeature* f : p.PreProcessed)
        f->UpdateExtents(services, true, true);
    for (CPartFeature* f : p.Ignore)
        f->UpdateExtents(services, true, true);
    // The outline's own area goes in first, and ComputeAreas then works on the part as a whole,
    // with its features in place.
    p.Area = p.Outline->Area;
    p.ComputeAreas();
    p.UpdateSizeFromOutline();
    return part;
}

// Declared ahead because a feature can hold offset features, so the feature check and the list
// check call each other.
void ExpectSameFeatures(const CTypedPtrList<CPartFeature>& a, const CTypedPtrList<CPartFeature>& b);

// Floating-point fields are compared exactly, except for the area. Test values must therefore
// survive the writer's five decimals: 0.0625 does, 1.234567 would not.
void ExpectSameFeature(const CPartFeature& a, const CPartFeature& b)
{
    EXPECT_EQ(a.Type, b.Type);
    EXPECT_EQ(a.Open, b.Open);
    EXPECT_EQ(a.CutterComp, b.CutterComp);
    EXPECT_EQ(a.Opt, b.Opt);
    EXPECT_EQ(a.M38P, b.M38P);
    EXPECT_EQ(a.CCW, b.CCW);
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Y, b.Y);
    EXPECT_EQ(a.Outline, b.Outline);
    EXPECT_EQ(a.Feedrate, b.Feedrate);
    EXPECT_EQ(a.Lead.LeadInStartX, b.Lead.LeadInStartX);
    EXPECT_EQ(a.Lead.LeadInStartY, b.Lead.LeadInStartY);
    EXPECT_EQ(a.Lead.CustomLeadIn, b.Lead.CustomLeadIn);
    EXPECT_EQ(a.Lead.LeadInName, b.Lead.LeadInName);
    EXPECT_EQ(a.Lead.LeadInLength, b.Lead.LeadInLength);
    EXPECT_EQ(a.Lead.LeadInAngle, b.Lead.LeadInAngle);
    EXPECT_EQ(a.Lead.LeadInExact, b.Lead.LeadInExact);
    EXPECT_EQ(a.Lead.LeadFeed, b.Lead.LeadFeed);
    EXPECT_EQ(a.Lead.LeadOutLength, b.Lead.LeadOutLength);
    EXPECT_EQ(a.Lead.LeadOutAngle, b.Lead.LeadOutAngle);
    EXPECT_EQ(a.Lead.CustomLeadOut, b.Lead.CustomLeadOut);
    EXPECT_EQ(a.Lead.LeadOutName, b.Lead.LeadOutName);
    EXPECT_EQ(a.StartDistance, b.StartDistance);
    EXPECT_EQ(a.StartAngle, b.StartAngle);
    EXPECT_EQ(a.Lead.LeadOutStartX, b.Lead.LeadOutStartX);
    EXPECT_EQ(a.Lead.LeadOutStartY, b.Lead.LeadOutStartY);
    // Half a unit in the fifth decimal, the most that rounding to five decimals can take off.
    EXPECT_NEAR(a.Area, b.Area, 5e-6);
    EXPECT_EQ(a.Offset, b.Offset);
    EXPECT_TRUE(a.Extents == b.Extents);
    ExpectSameRamp(a.RampStart.get(), b.RampStart.get());
    ExpectSameRamp(a.RampEnd.get(), b.RampEnd.get());
    ASSERT_EQ(a.EtchText == nullptr, b.EtchText == nullptr);
    if (a.EtchText) {
        EXPECT_TRUE(*a.EtchText == *b.EtchText);
    }
    ExpectSameVectors(a.VectorList, b.VectorList);
    ExpectSameVectors(a.Lead.LeadIn, b.Lead.LeadIn);
    ExpectSameVectors(a.Lead.LeadOut, b.Lead.LeadOut);
    ExpectSameFeatures(a.OffsetFeatures, b.OffsetFeatures);
}

void ExpectSameFeatures(const CTypedPtrList<CPartFeature>& a, const CTypedPtrList<CPartFeature>& b)
{
    // Fatal because the loop ends with the first list and relies on the second being as long.
    ASSERT_EQ(a.GetCount(), b.GetCount());
    POSITION pa = a.GetHeadPosition(), pb = b.GetHeadPosition();
    while (pa)
        ExpectSameFeature(*a.GetNext(pa), *b.GetNext(pb));
}

// Expects the first part to have an outline. File name and version are left out on purpose of the
// comparison: a loaded part may differ in them and still hold the same data, so tests check them
// on their own.
void ExpectSamePart(const CPart& a, const CPart& b)
{
    EXPECT_EQ(a.CadFile, b.CadFile);
    EXPECT_EQ(a.CadDate, b.CadDate);
    EXPECT_EQ(a.Material, b.Material);
    EXPECT_EQ(a.Grain, b.Grain);
    EXPECT_EQ(a.Mirror, b.Mirror);
    EXPECT_EQ(a.CommonLine, b.CommonLine);
    EXPECT_EQ(a.AutoPair, b.AutoPair);
    EXPECT_EQ(a.Rotation, b.Rotation);
    EXPECT_EQ(a.RotationIndex, b.RotationIndex);
    EXPECT_EQ(a.ArcTol, b.ArcTol);
    EXPECT_EQ(a.BlendMode, b.BlendMode);
    EXPECT_EQ(a.G123S, b.G123S);
    EXPECT_EQ(a.G123A, b.G123A);
    EXPECT_EQ(a.ESUseAngle, b.ESUseAngle);
    EXPECT_EQ(a.ESAngle, b.ESAngle);
    EXPECT_EQ(a.CRAngle, b.CRAngle);
    EXPECT_EQ(a.CRRadius, b.CRRadius);
    EXPECT_EQ(a.CRLength, b.CRLength);
    EXPECT_EQ(a.M38, b.M38);
    EXPECT_EQ(a.CLRadius, b.CLRadius);
    EXPECT_EQ(a.CLAngle, b.CLAngle);
    EXPECT_EQ(a.SelfIntersect, b.SelfIntersect);
    EXPECT_EQ(a.Location1, b.Location1);
    EXPECT_EQ(a.LocHole1, b.LocHole1);
    EXPECT_EQ(a.LocCenter1X, b.LocCenter1X);
    EXPECT_EQ(a.LocCenter1Y, b.LocCenter1Y);
    EXPECT_EQ(a.LocDiaArea1, b.LocDiaArea1);
    EXPECT_EQ(a.Location2, b.Location2);
    EXPECT_EQ(a.LocHole2, b.LocHole2);
    EXPECT_EQ(a.LocCenter2X, b.LocCenter2X);
    EXPECT_EQ(a.LocCenter2Y, b.LocCenter2Y);
    EXPECT_EQ(a.LocDiaArea2, b.LocDiaArea2);
    EXPECT_EQ(a.LocTolerance, b.LocTolerance);
    EXPECT_NEAR(a.Area, b.Area, 5e-6);
    EXPECT_NEAR(a.RawArea, b.RawArea, 5e-6);
    EXPECT_EQ(a.DoM67Dwell, b.DoM67Dwell);
    EXPECT_EQ(a.M67Dwell, b.M67Dwell);
    for (int i = 0; i < CPart::kSetupLineCount; ++i)
        EXPECT_EQ(a.SetupLines[size_t(i)], b.SetupLines[size_t(i)]) << i;
    EXPECT_EQ(a.PrecutEdge, b.PrecutEdge);
    EXPECT_EQ(a.PrecutExtend, b.PrecutExtend);
    EXPECT_EQ(a.PrecutOffset, b.PrecutOffset);
    EXPECT_EQ(a.OffsetX, b.OffsetX);
    EXPECT_EQ(a.OffsetY, b.OffsetY);
    EXPECT_EQ(a.SizeX, b.SizeX);
    EXPECT_EQ(a.SizeY, b.SizeY);
    // Fatal, since the next line follows the pointer.
    ASSERT_NE(b.Outline, nullptr);
    ExpectSameFeature(*a.Outline, *b.Outline);
    ExpectSameFeatures(a.Features, b.Features);
    ExpectSameFeatures(a.PreProcessed, b.PreProcessed);
    ExpectSameFeatures(a.Ignore, b.Ignore);
}

TEST_F(PartFileTest, SaveAndLoadKeepEveryStoredField)
{
    const std::unique_ptr<CPart> original = RichPart(services);
    ASSERT_EQ(original->Save(PathOf("rich.prt")), tarnex::kStatusSuccess);
    // Saving also makes the part take the name it was saved under.
    EXPECT_EQ(original->FileName, PathOf("rich.prt"));
    CPart back(services);
    ASSERT_EQ(back.Load(PathOf("rich.prt")).status, tarnex::kStatusSuccess);
    EXPECT_EQ(back.IsXmlFile, 1);
    EXPECT_EQ(back.FileName, PathOf("rich.prt"));
    EXPECT_EQ(back.Version, 18);
    ExpectSamePart(*original, back);

    // Saving what was read writes the same file again.
    ASSERT_EQ(back.Save(PathOf("again.prt")), tarnex::kStatusSuccess);
    // Comparing bytes also covers what the field checks leave out, such as the picture, as long as
    // the writer stores it.
    EXPECT_TRUE(Read("rich.prt") == Read("again.prt"));
}

// Every value the part file holds, moved off the rich part's values by the file itself, survives a
// copy of the part: the copy saves byte for byte as the original does.
TEST_F(PartFileTest, CopySavesAsTheOriginalWithEveryStoredValueChanged)
{
    ASSERT_EQ(RichPart(services)->WriteXmlDocument(PathOf("rich.prt")), tarnex::kStatusSuccess);
    // Works on the text of the file, not on a list of members, so a field added to the format is
    // covered here without a change to this test.
    const std::string shifted = tarnex::test::ShiftedXml(Read("rich.prt"));
    ASSERT_FALSE(shifted.empty());
    Write("shifted.prt", shifted);
    CPart original(services);
    ASSERT_EQ(original.Load(PathOf("shifted.prt")).status, tarnex::kStatusSuccess);
    // The reference is written from the loaded part, not taken from the shifted text, so that both
    // sides of the comparison have passed through the same reader and writer.
    ASSERT_EQ(original.WriteXmlDocument(PathOf("original.prt")), tarnex::kStatusSuccess);
    // Guards the test itself: if the changed values had been lost on loading, all files would be
    // alike and the comparison would prove nothing.
    ASSERT_NE(Read("original.prt"), Read("rich.prt"));

    const CPart copy(original);
    ASSERT_EQ(copy.WriteXmlDocument(PathOf("copy.prt")), tarnex::kStatusSuccess);
    EXPECT_EQ(Read("copy.prt"), Read("original.prt"));
    // Assignment is tested apart from construction, because a member can be forgotten in one and
    // not in the other.
    CPart assigned(services);
    assigned = original;
    ASSERT_EQ(assigned.WriteXmlDocument(PathOf("assigned.prt")), tarnex::kStatusSuccess);
    EXPECT_EQ(Read("assigned.prt"), Read("original.prt"));
}

TEST_F(PartFileTest, SwapExchangesThePartsAndKeepsTheirServices)
{
    tarnex::part::CPartServices other;
    const std::unique_ptr<CPart> rich = RichPart(services);
    // Taken before the swap, as the part they come from holds the other one's content afterwards.
    const CString material = rich->Material;
    const int features = rich->Features.GetCount();
    ASSERT_GT(features, 0);
    CPart empty(other);
    rich->Swap(empty);
    EXPECT_EQ(empty.Material, material);
    EXPECT_EQ(empty.Features.GetCount(), features);
    EXPECT_TRUE(rich->Features.IsEmpty());
    // The services belong to the object and not to its content, so each part goes on using the
    // ones it was built with.
    EXPECT_EQ(&empty.Services(), &other);
    EXPECT_EQ(&rich->Services(), &services);
}

TEST_F(PartFileTest, SavingStoresTheNewPartSettings)
{
    const std::unique_ptr<CPart> part = RichPart(services);
    // This member, not CRAngle, is what the setting checked below stores: the part has 70 in
    // CRAngle, and 33 is expected.
    part->CornerRampAngle = 33;
    ASSERT_EQ(part->Save(PathOf("s.prt")), tarnex::kStatusSuccess);
    EXPECT_EQ(settings.values["CAD Material"], "Edelstahl gebürstet – Ω");
    EXPECT_EQ(settings.values["CAD Grain Direction"], "1");
    EXPECT_EQ(settings.values["PART Corner Ramp Max Ang."], "33");
    EXPECT_EQ(settings.values["PART Exact Stop Max Ang."], "60");
}

TEST_F(PartFileTest, WriterOmitsDefaultsAndRoundsToFiveDecimals)
{
    CPart part(services);
    part.Outline = std::make_unique<CPartFeature>();
    CPartFeature& o = *part.Outline;
    // Six decimals, to see the rounding: 1.234567 is written as 1.23457.
    o.VectorList.AddTail(Line(1.234567f, 2.5f));
    auto arc = Arc(kCounterClockwiseArc, 3, 0, 2, 0);
    // The limit for leaving such a value out lies between the two numbers: 0.0004 is dropped and
    // 0.0006 is written. The dwell below falls under it too.
    arc->OrgX = 0.0004f;
    arc->OrgY = 0.0006f;
    arc->Dwell = 0.0004f;
    o.VectorList.AddTail(std::move(arc));
    o.Offset = 0.5f; // no offset features: not written
    ASSERT_EQ(part.Save(PathOf("w.prt")), tarnex::kStatusSuccess);
    const std::string text = Read("w.prt");
    SCOPED_TRACE(text);
    // A reverse search that may start only at position 0, so it finds the text at the very
    // beginning or not at all.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>", 0), 0u);
    EXPECT_NE(text.find("<Vector Ver=\"1\" G=\"1\" X=\"1.23457\" Y=\"2.5\"/>"), std::string::npos);
    EXPECT_NE(text.find("<Vector Ver=\"1\" G=\"3\" X=\"3\" Y=\"0\" CX=\"2\" CY=\"0\" OrgY=\"0.0006\"/>"),
              std::string::npos);
    EXPECT_EQ(text.find("CustomLI="), std::string::npos);
    EXPECT_EQ(text.find("CustomLO"), std::string::npos);
    EXPECT_EQ(text.find(" Offset=\""), std::string::npos);
    EXPECT_EQ(text.find("SetupLine"), std::string::npos);
    EXPECT_EQ(text.find("<LeadInList"), std::string::npos);
    EXPECT_NE(text.find("<VectorList>"), std::string::npos);
    EXPECT_NE(text.find("<Bitmap>R0lGOD"), std::string::npos); // the drawn picture, a GIF
    // Flags are written even when none is set, unlike the defaults checked above.
    EXPECT_NE(text.find("Opt=\"0x0\""), std::string::npos);
    EXPECT_NE(text.find("AppVersion="), std::string::npos);
}

TEST_F(PartFileTest, OnlyNonEmptySetupLinesAreWrittenUnderTheirNumbers)
{
    CPart part(services);
    part.Outline = Hole(0, 0, 1);
    part.SetupLines[2] = CString(u"third");
    ASSERT_EQ(part.Save(PathOf("l.prt")), tarnex::kStatusSuccess);
    const std::string text = Read("l.prt");
    EXPECT_NE(text.find("SetupLine3=\"third\""), std::string::npos);
    EXPECT_EQ(text.find("SetupLine1"), std::string::npos);
    CPart back(services);
    // A line that the file does not mention has to be emptied. Without this old text the test
    // could not tell clearing from leaving alone.
    back.SetupLines[0] = CString(u"stale");
    ASSERT_EQ(back.Load(PathOf("l.prt")).status, tarnex::kStatusSuccess);
    for (int i = 0; i < CPart::kSetupLineCount; ++i)
        EXPECT_EQ(back.SetupLines[size_t(i)].ToUtf8(), i == 2 ? "third" : "") << i;
}

TEST_F(PartFileTest, OlderContentIsUpgradedOnReading)
{
    // Chooses a machine type with the tolerance floor, so 0.001 in the file is raised to 0.003. It
    // has to be set before the load.
    machine.machineType = 13;
    // The two features differ in their version mark. The first has none and counts as old, so type
    // and process 9 become 13. The second is marked version 1 and keeps 9. The part's own version,
    // 12, stays as the file gives it.
    Write("old.prt",
          "<?xml version=\"1.0\" ?><Document><Part Version=\"12\" Rotation=\"15\" ArcTol=\"0.001\">"
          "<Features><Feature Type=\"9\"><VectorList><Vector G=\"1\" X=\"1\" Y=\"0\" Process=\"9\" ArcTol=\"0.001\"/>"
          "</VectorList></Feature><Feature Ver=\"1\" Type=\"9\"><VectorList><Vector Ver=\"1\" G=\"1\" X=\"1\" Y=\"0\" "
          "Opts=\"0x4\" Dwell=\"1.5\" Process=\"9\"/><Vector Ver=\"1\" G=\"1\" X=\"2\" Y=\"0\" "
          "ArcTol=\"0\"/></VectorList>"
          "</Feature></Features><Outline><Feature Ver=\"1\" Opt=\"0x4030\"><VectorList><Vector Ver=\"1\" G=\"1\" "
          "X=\"1\" Y=\"0\"/>"
          "</VectorList><RampEnd><Value1>12</Value1></RampEnd></Feature></Outline></Part></Document>");
    CPart part(services);
    ASSERT_EQ(part.Load(PathOf("old.prt")).status, tarnex::kStatusSuccess);
    EXPECT_EQ(part.Version, 12);
    EXPECT_EQ(part.Rotation, 15);
    EXPECT_EQ(part.RotationIndex, 0);
    EXPECT_EQ(part.Grain, 2); // missing grain is "none", not the setting
    EXPECT_FLOAT_EQ(part.ArcTol, 0.003f);
    ASSERT_EQ(part.Features.GetCount(), 2);
    const CPartFeature& older = *part.Features.GetHead();
    const CPartFeature& newer = *part.Features.GetTail();
    EXPECT_EQ(older.Type, 13);
    EXPECT_EQ(older.VectorList.GetHead()->Process, 13);
    EXPECT_FLOAT_EQ(older.VectorList.GetHead()->ArcTol, 0.003f);
    EXPECT_EQ(newer.Type, 9);
    EXPECT_EQ(newer.VectorList.GetHead()->Process, 9);
    // The file says 1.5 for this element, and its options make the reader drop it.
    EXPECT_EQ(newer.VectorList.GetHead()->Dwell, 0);
    // A tolerance of 0 is not raised to the floor, while the 0.001 of the older element is.
    EXPECT_EQ(newer.VectorList.GetTail()->ArcTol, 0);
    // Ramps are taken as the file has them, whatever the flags say; a text flag brings a text record.
    EXPECT_EQ(part.Outline->RampStart, nullptr);
    ASSERT_NE(part.Outline->RampEnd, nullptr);
    EXPECT_EQ(part.Outline->RampEnd->Value1, 12);
    // The file gives the first value alone, so this one is the default of a new ramp.
    EXPECT_EQ(part.Outline->RampEnd->Value2, 50);
    ASSERT_NE(part.Outline->EtchText, nullptr);
    EXPECT_EQ(part.Outline->EtchText->Font.ToUtf8(), "Simple");
}

// A number the file holds as other text is read as the typed layer's rule has it: integers as
// "%i" reads them, reals as their leading number, 0 without one; not as the new-part value.
TEST_F(PartFileTest, NumbersWrittenOtherwiseReadAsTheTypedLayerReadsThem)
{
    // Empty text counts as a missing attribute. Text without a number differs by type: an integer
    // keeps the value of a new part, a real becomes 0.
    struct Case {
        const char* g123a;
        const char* clRadius;
        const char* locTolerance;
        int32_t wantG123a;
        float wantClRadius, wantLocTolerance;
    } cases[] = {
        {"010", "abc", "none", 8, 0, 0},              // octal; texts without a number
        {"0x1F", "0.25in", "5e-2", 31, 0.25f, 0.05f}, // hexadecimal; a leading number
        {"12abc", ".5", "-0.125", 12, 0.5f, -0.125f},
        {"abc", "", " 2", CPart(services).G123A, CPart(services).CLRadius, 2}, // no digit, empty: as new
    };
    for (const Case& c : cases) {
        // The numbers go in as raw text, because the writer would never produce these forms.
        Write("numbers.prt", std::string("<?xml version=\"1.0\" ?><Document><Part Version=\"18\" G123A=\"") + c.g123a +
                                 "\" CLRadius=\"" + c.clRadius + "\" LocTolerance=\"" + c.locTolerance +
                                 "\"><Outline><Feature Ver=\"1\"><VectorList><Vector Ver=\"1\" G=\"1\" X=\"1\" "
                                 "Y=\"0\"/></VectorList></Feature></Outline></Part></Document>");
        CPart part(services);
        ASSERT_EQ(part.Load(PathOf("numbers.prt")).status, tarnex::kStatusSuccess) << c.g123a;
        EXPECT_EQ(part.G123A, c.wantG123a) << c.g123a;
        EXPECT_FLOAT_EQ(part.CLRadius, c.wantClRadius) << c.clRadius;
        EXPECT_FLOAT_EQ(part.LocTolerance, c.wantLocTolerance) << c.locTolerance;
    }
}

TEST_F(PartFileTest, DamagedFilesGiveTheirStatusAndKeepTheOldPart)
{
    const std::unique_ptr<CPart> good = RichPart(services);
    ASSERT_EQ(good->Save(PathOf("good.prt")), tarnex::kStatusSuccess);
    const std::string bytes = Read("good.prt");
    // The rows cover the three ways a load can fail: content that is not a part file at all,
    // well-formed XML without a usable outline, and numbers that do not fit. One row is expected
    // to load, to mark the border between unreadable text and damage.
    const struct {
        const char* name;
        std::string content;
        int status;
    } cases[] = {
        {"blanks.prt", "      " + bytes, kPartFileReadError}, // declaration after the tenth byte
        {"archive.prt", std::string("\x12\x00\x00\x00\x00", 5), kPartFileReadError},
        {"empty.prt", "", kPartFileReadError},
        {"cut.prt", bytes.substr(0, bytes.size() / 2), kPartFileReadError},
        {"root.prt", "<?xml version=\"1.0\" ?><Nest><Sheet/></Nest>", kPartFileReadError},
        {"nooutline.prt", "<?xml version=\"1.0\" ?><Document><Part><Features/></Part></Document>", kPartFileReadError},
        {"emptyoutline.prt", "<?xml version=\"1.0\" ?><Document><Part><Outline/></Part></Document>",
         kPartFileReadError},
        // Text that is no number reads as missing; a number that is not finite or does not fit its
        // field is damage.
        {"text.prt",
         "<?xml version=\"1.0\" ?><Document><Part Version=\"x\"><Outline><Feature Opt=\"-1\"><VectorList>"
         "<Vector G=\"77\" Y=\"abc\"/></VectorList></Feature></Outline></Part></Document>",
         tarnex::kStatusSuccess},
        {"numbers.prt",
         "<?xml version=\"1.0\" ?><Document><Part ArcTol=\"1e999\"><Outline><Feature "
         "Type=\"999\"><VectorList><Vector X=\"nan\"/></VectorList></Feature></Outline></Part></Document>",
         kPartFileReadError},
        {"nan.prt",
         "<?xml version=\"1.0\" ?><Document><Part><Outline><Feature><VectorList><Vector X=\"nan\"/>"
         "</VectorList></Feature></Outline></Part></Document>",
         kPartFileReadError},
        {"huge.prt",
         "<?xml version=\"1.0\" ?><Document><Part><Outline><Feature><VectorList><Vector X=\"1e308\"/>"
         "</VectorList></Feature></Outline></Part></Document>",
         kPartFileReadError},
        // "%i" past 64 bits saturates: it fits no field (it once wrapped round to -1).
        {"g123a.prt",
         "<?xml version=\"1.0\" ?><Document><Part G123A=\"99999999999999999999\"><Outline><Feature><VectorList/>"
         "</Feature></Outline></Part></Document>",
         kPartFileReadError},
        {"type.prt",
         "<?xml version=\"1.0\" ?><Document><Part><Outline><Feature Type=\"999\"><VectorList/></Feature>"
         "</Outline></Part></Document>",
         kPartFileReadError},
    };
    for (const auto& c : cases) {
        Write(c.name, c.content);
        CPart part(services);
        // Every row starts from a part that is already filled, so a reader that cleared or half
        // replaced it before failing would be caught.
        ASSERT_EQ(part.Load(PathOf("good.prt")).status, tarnex::kStatusSuccess);
        EXPECT_EQ(part.Load(PathOf(c.name)).status, c.status) << c.name;
        // The row that loads has replaced the part, so a comparison with the old one makes sense
        // for failures only.
        if (c.status != tarnex::kStatusSuccess) {
            EXPECT_EQ(part.FileName, PathOf("good.prt")) << c.name;
            ExpectSamePart(*good, part);
        }
    }
    CPart part(services);
    // A file that can't be opened has a status of its own, apart from one that opens and can't be
    // read.
    EXPECT_EQ(part.Load(PathOf("missing.prt")).status, kPartFileCannotOpen);
}

// A damaged part file tells where it stopped, the encoding it was read in and the version it gives.
TEST_F(PartFileTest, DamagedFilesTellWhereTheyStopped)
{
    const std::unique_ptr<CPart> good = RichPart(services);
    ASSERT_EQ(good->Save(PathOf("good.prt")), tarnex::kStatusSuccess);
    const std::string bytes = Read("good.prt");
    std::string badTag = bytes;
    const size_t tag = badTag.find("</Feature>");
    ASSERT_NE(tag, std::string::npos);
    // Changes the last letter of the closing name, so it no longer matches its opening tag. The
    // parser is expected to report the start of that name, two bytes after the bracket.
    badTag[tag + 8] = 'x';
    // Lines count from 1: one more than the line feeds before the offset.
    const auto lineOf = [](const std::string& b, size_t offset) {
        return 1 + int(std::count(b.begin(), b.begin() + std::ptrdiff_t(offset), '\n'));
    };
    // This text is well-formed, so the parser reads it to the end and the fault is found
    // afterwards. That is why the offset is the full length, no line is given, and the version is
    // known.
    const std::string noOutline =
        "<?xml version=\"1.0\" ?>\r\n<Document><Part Version=\"17\"><Features/></Part></Document>";
    // A line or version of -1 means that none is known. The version is missing when the XML breaks
    // off, because it is read from the finished document. The encoding is empty for the binary
    // archive, which has none.
    const struct {
        const char* name;
        std::string content;
        int status;
        int64_t offset;
        int line;
        const char16_t* encoding;
        int version;
    } cases[] = {
        {"tag.prt", badTag, kPartFileReadError, int64_t(tag + 2), lineOf(badTag, tag + 2), u"Windows-1252", -1},
        {"nooutline.prt", noOutline, kPartFileReadError, int64_t(noOutline.size()), -1, u"Windows-1252", 17},
        // An older archive (version 0) cut off inside its date, after the header byte and two strings.
        {"archive.prt", std::string("\x12\x00\x00\x00\x00", 5), kPartFileReadError, 3, -1, u"", 0},
        {"good.prt", bytes, tarnex::kStatusSuccess, int64_t(bytes.size()), -1, u"Windows-1252", 18},
    };
    for (const auto& c : cases) {
        Write(c.name, c.content);
        CPart part(services);
        const tarnex::CFileResult r = part.Load(PathOf(c.name));
        EXPECT_EQ(r.status, c.status) << c.name;
        // The result converts to true for success alone, so callers can test it directly.
        EXPECT_EQ(bool(r), c.status == tarnex::kStatusSuccess) << c.name;
        EXPECT_EQ(r.offset, c.offset) << c.name;
        EXPECT_EQ(r.line, c.line) << c.name;
        EXPECT_EQ(r.encoding, CString(c.encoding)) << c.name;
        EXPECT_EQ(r.version, c.version) << c.name;
    }

    // A cut-off file stops within what is left of it.
    for (size_t n = 40; n < bytes.size(); n += bytes.size() / 9) {
        Write("cut.prt", bytes.substr(0, n));
        CPart part(services);
        const tarnex::CFileResult r = part.Load(PathOf("cut.prt"));
        EXPECT_EQ(r.status, kPartFileReadError) << n;
        EXPECT_GE(r.offset, 0) << n;
        EXPECT_LE(r.offset, int64_t(n)) << n;
        // The check above does not stop the test, so a negative offset is held at 0 here to keep
        // the count inside the text.
        EXPECT_EQ(r.line, lineOf(bytes, size_t(std::max<int64_t>(r.offset, 0)))) << n;
        EXPECT_EQ(r.encoding, CString(u"Windows-1252")) << n;
    }
}

// Tries a cut at every seventh byte. A cut close to the end may lose nothing that matters, so
// success is accepted as well; what is not accepted is a failure that leaves an outline in a fresh
// part.
TEST_F(PartFileTest, EveryTruncationFailsCleanly)
{
    CPart small(services);
    small.Outline = Hole(0, 0, 1);
    small.Features.AddTail(Hole(0, 0, 0.25f));
    ASSERT_EQ(small.Save(PathOf("small.prt")), tarnex::kStatusSuccess);
    const std::string bytes = Read("small.prt");
    for (size_t n = 0; n < bytes.size(); n += 7) {
        Write("t.prt", bytes.substr(0, n));
        CPart part(services);
        const int status = part.Load(PathOf("t.prt")).status;
        EXPECT_TRUE(status == kPartFileReadError || status == tarnex::kStatusSuccess) << n;
        if (status != tarnex::kStatusSuccess) {
            EXPECT_EQ(part.Outline, nullptr) << n;
        }
    }
}

TEST_F(PartFileTest, SaveIntoAMissingFolderFailsWith750)
{
    const std::unique_ptr<CPart> part = RichPart(services);
    // The writer is not expected to create folders on the way; it reports the failure by its
    // status.
    EXPECT_EQ(part->Save(PathOf("no/such/folder/p.prt")), kPartFileWriteError);
}

TEST_F(PartFileTest, ThumbnailIsReadOnlyWhenAnImageIsGiven)
{
    CPartImage picture(20, 10, 0xFFFFFF);
    picture.SetPixel(3, 4, 0xFF8000);
    std::string gif;
    ImageToBase64Gif(picture, gif);
    const std::string outline =
        "<Outline><Feature><VectorList><Vector G=\"1\" X=\"1\" Y=\"0\"/></VectorList></Feature></Outline>";
    // The line breaks around the encoded picture belong to the file form and must not upset the
    // decoding.
    Write("t.prt", "<?xml version=\"1.0\" ?><Document><Part>" + outline + "<Bitmap>\r\n" + gif +
                       "\r\n</Bitmap></Part></Document>");
    Write("none.prt", "<?xml version=\"1.0\" ?><Document><Part>" + outline + "<Bitmap/></Part></Document>");
    CPart back(services);
    // Starts with another size and colour, so the checks below show that the picture was replaced
    // and not drawn over.
    CPartImage image(5, 5, 0);
    ASSERT_EQ(back.Load(PathOf("t.prt"), true, &image).status, tarnex::kStatusSuccess);
    ASSERT_EQ(image.Width(), 20);
    EXPECT_EQ(image.Pixel(3, 4), 0xFF8000u);
    EXPECT_EQ(image.Pixel(0, 0), 0xFFFFFFu);
    ASSERT_EQ(back.Load(PathOf("none.prt"), true, &image).status, tarnex::kStatusSuccess);
    // An empty element must also remove the picture left from the load before, or a caller would
    // show the wrong part.
    EXPECT_TRUE(image.IsEmpty());
    // Without an image the element is not looked at.
    ASSERT_EQ(back.Load(PathOf("t.prt"), true).status, tarnex::kStatusSuccess);
}

// Stands in for the service that rebuilds custom leads. It counts the calls and leaves the part
// alone.
class CountingLeads : public tarnex::part::ICustomLeads {
public:
    int calls = 0;
    void ReloadCustomLeads(CPart&) override { ++calls; }
};

TEST_F(PartFileTest, CustomLeadsAreReappliedUnlessSkipped)
{
    CountingLeads leads;
    // The services keep a plain pointer, so the counter has to outlive the loads that may call it.
    services.CustomLeads = &leads;
    const std::unique_ptr<CPart> part = RichPart(services);
    ASSERT_EQ(part->Save(PathOf("c.prt")), tarnex::kStatusSuccess);
    CPart back(services);
    EXPECT_EQ(back.Load(PathOf("c.prt")).status, tarnex::kStatusSuccess);
    EXPECT_EQ(back.Load(PathOf("c.prt"), true).status, tarnex::kStatusSuccess);
    Write("bad.prt", "<?xml version=\"1.0\" ?><Document/>");
    EXPECT_EQ(back.Load(PathOf("bad.prt")).status, kPartFileReadError);
    // Three loads but one call: the second asked for the step to be skipped and the third failed,
    // after which there is nothing to reapply leads to.
    EXPECT_EQ(leads.calls, 1);
}

TEST(AppXmlDocument, EmptyDocumentCarriesTheVersion)
{
    CAppXmlDocument doc(u"Document");
    std::string text = doc.GetDoc().ToUtf8();
    EXPECT_NE(text.find("<Document AppVersion=\""), std::string::npos);
}

TEST(AppXmlDocument, GrainTexts)
{
    // Upper and lower case are both taken, and empty or unknown text means no grain, 2, rather
    // than an error.
    const struct {
        const char16_t* text;
        int grain;
    } reads[] = {{u"y", 1}, {u"X", 0}, {u"N", 2}, {u"", 2}, {u"Q", 2}};
    for (const auto& r : reads)
        EXPECT_EQ(CAppXmlDocument::GrainFromText(CString(r.text)), r.grain);
    CAppXmlDocument doc(u"Part");
    // The position goes back to the start and then on to the first element, so that the attribute
    // is written to the root. Writing and reading both work on the current element.
    doc.ResetPos();
    doc.FindElem();
    doc.WriteGrain(2);
    // Starts at a value other than the expected 2, so a read that did nothing would be noticed.
    int32_t g = 0;
    doc.ReadGrain(g);
    EXPECT_EQ(doc.GetAttrib(u"Grain").ToUtf8(), "N");
    EXPECT_EQ(g, 2);
}

} // namespace
