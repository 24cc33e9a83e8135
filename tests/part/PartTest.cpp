/*
 * Checks how a part takes its settings at construction, computes its areas and resets itself, and
 * how features, path elements and lead records are copied. Tests that need settings or a machine
 * create a CPartServices first and pass its address to the fakes, and the part or feature under
 * test then gets its answers through that object. The copy tests follow one pattern: fill a
 * source, copy it over a target with other contents, then compare the two. Several also change the
 * copy and read the source again, which shows whether an attachment is shared. ElementsToCopy
 * supplies the elements for the copy and self-assignment tests.
 */
#include "part/Part.h"

#include "FakeServices.h"
#include "PartExpect.h"
#include "part/LeadInOutData.h"
#include "part/MicroWeldData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Part, NewPartTakesTheSettings)
{
    // The fakes keep to this object through its address, so it is declared first and is therefore
    // destroyed after them and after the part.
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    FakeSettings settings{&services};
    settings.values = {{"CAD Material", "Steel"},          {"CAD Grain Direction", "1"}, {"CAD Rotation Angle", "6"},
                       {"PART Exact Stop Max Ang.", "77"}, {"PART M38 P-Value", "555"},  {"PART Corner Radius", "0.25"},
                       {"CAD Arc Tolerance New", "0.002"}};
    const CPart part(services);
    EXPECT_EQ(part.Material.ToUtf8(), "Steel");
    EXPECT_EQ(part.Grain, 1);
    EXPECT_EQ(part.RotationIndex, 6);
    // The setting holds a step index, not an angle: index 6 gives 90 here, and index 0 gives 360
    // in the damaged-setting test.
    EXPECT_EQ(part.Rotation, 90);
    // The exact stop angle and CLAngle both come out as 77, although just one key holds that
    // number.
    EXPECT_EQ(part.ESAngle, 77);
    EXPECT_EQ(part.CLAngle, 77);
    // The stored 555 does not reach the part; it holds 100, the same value that Reset restores.
    EXPECT_EQ(part.M38, 100);
    EXPECT_FLOAT_EQ(part.CRRadius, 0.25f);
    EXPECT_FLOAT_EQ(part.ArcTol, 0.002f);
    EXPECT_EQ(part.OrderText.ToUtf8(), "$#@~");
    EXPECT_FLOAT_EQ(part.PrecutOffset, 0.25f);
    EXPECT_EQ(part.LocHole1, 1);
}

TEST(Part, ArcToleranceFloorDependsOnTheMachineType)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    FakeSettings settings{&services};
    settings.values["CAD Arc Tolerance New"] = "0.001";
    // The stored 0.001 is raised to 0.003 for types 13, 9 and 17, while types 0 and 11 take it
    // unchanged.
    const struct {
        int type;
        float tol;
    } cases[] = {{13, 0.003f}, {9, 0.003f}, {17, 0.003f}, {0, 0.001f}, {11, 0.001f}};
    for (const auto& c : cases) {
        // The tolerance is settled while the part is constructed, so the type must change before
        // the next part is built.
        machine.machineType = c.type;
        EXPECT_FLOAT_EQ(CPart(services).ArcTol, c.tol) << "machine type " << c.type;
    }
}

TEST(Part, DamagedRotationSettingFallsBackToTheFirstStep)
{
    tarnex::part::CPartServices services;
    FakeSettings settings{&services};
    // 42 is a well-formed number but not a usable index. The part must end up with index and
    // rotation that agree, 0 and 360, rather than keep one of them from the bad value.
    settings.values["CAD Rotation Angle"] = "42";
    const CPart part(services);
    EXPECT_EQ(part.RotationIndex, 0);
    EXPECT_EQ(part.Rotation, 360);
}

// An Area of 0 means unset. The expected numbers fit a raw area that is the net area plus the
// holes, taken before the net area is clipped: 10 - 11 = -1, and -1 + 11 = 10.
TEST(Part, ComputeAreasSubtractsHolesOnlyWhenTheAreaIsUnset)
{
    CPart part;
    part.Outline = std::make_unique<CPartFeature>();
    part.Outline->Area = 10;
    for (double a : {3.0, 8.0}) {
        auto f = std::make_unique<CPartFeature>();
        f->Area = a;
        part.Features.AddTail(std::move(f));
    }
    part.Area = 0;
    part.ComputeAreas();
    EXPECT_DOUBLE_EQ(part.Area, 0); // 10 - 3 - 8 is clipped
    EXPECT_DOUBLE_EQ(part.RawArea, 10);

    part.Features.GetHead()->Area = 1;
    part.Features.GetTail()->Area = 2;
    // A preset area is kept and the raw area is built up from it: 5 + 1 + 2 = 8, not the outline's
    // 10.
    part.Area = 5;
    part.ComputeAreas();
    EXPECT_DOUBLE_EQ(part.RawArea, 8);
    EXPECT_DOUBLE_EQ(part.Area, 5);

    // An excluded outline counts as none.
    part.Outline->Opt |= FeatureFlag::Excluded;
    // Without this the 5 from the step before would still count as preset and the raw area would
    // be 8 again. With no outline the net area is 0, which leaves the holes: 0 + 1 + 2 = 3.
    part.Area = 0;
    part.ComputeAreas();
    EXPECT_DOUBLE_EQ(part.RawArea, 3);
}

// Dirties one member of each kind, a list, owned pointers, a number and a string in an array,
// because each kind is cleared in its own way.
TEST(Part, ResetEmptiesListsAndRestoresDefaults)
{
    CPart part;
    part.Features.AddTail(std::make_unique<CPartFeature>());
    part.Outline = std::make_unique<CPartFeature>();
    part.OffsetPart = std::make_unique<CPart>();
    part.M38 = 5;
    part.SetupLines[3] = CString(u"x");
    part.Reset();
    EXPECT_TRUE(part.Features.IsEmpty());
    EXPECT_EQ(part.Outline, nullptr);
    EXPECT_EQ(part.OffsetPart, nullptr);
    EXPECT_EQ(part.M38, 100);
    EXPECT_TRUE(part.SetupLines[3].IsEmpty());
}

// Feature Copy is not a plain clone: the target keeps its own cutter compensation and ends up with
// no offset and no offset features. The source and target values differ beforehand, so a 2
// afterwards can only be the target's own.
TEST(PartFeature, CopyIsDeepAndLeavesOffsetsAndCutterCompensation)
{
    CPartFeature source;
    source.Opt = FeatureFlag::RampedStart | FeatureFlag::Text;
    source.RampStart = std::make_unique<CRampSEData>();
    source.RampStart->Value1 = 11;
    source.EtchText = std::make_unique<CTextEtchData>();
    source.EtchText->Text = CString(u"A1");
    source.CutterComp = 1;
    source.Lead.LeadFeed = -60;
    source.ContainsNestedPart = 1;
    source.VectorList.AddTail(std::make_unique<CVector>(1.0f, 2.0f));
    source.Lead.LeadIn.AddTail(std::make_unique<CVector>(0.5f, 0.5f));
    source.Lead.LeadOut.AddTail(std::make_unique<CVector>(3.0f, 3.0f));

    CPartFeature target;
    target.CutterComp = 2;
    target.Offset = 0.2f;
    target.OffsetFeatures.AddTail(std::make_unique<CPartFeature>());
    target.Copy(source);
    EXPECT_EQ(target.CutterComp, 2);
    EXPECT_EQ(target.Offset, 0);
    EXPECT_TRUE(target.OffsetFeatures.IsEmpty());
    ASSERT_NE(target.RampStart, nullptr);
    EXPECT_NE(target.RampStart.get(), source.RampStart.get());
    EXPECT_EQ(target.RampStart->Value1, 11);
    ASSERT_NE(target.EtchText, nullptr);
    EXPECT_EQ(target.EtchText->Text.ToUtf8(), "A1");
    EXPECT_EQ(target.Lead.LeadFeed, -60);
    EXPECT_EQ(target.ContainsNestedPart, 1);
    ASSERT_EQ(target.VectorList.GetCount(), 1);
    // The lists hold pointers, so a deep copy must show different addresses for elements that are
    // otherwise alike.
    EXPECT_NE(target.VectorList.GetHead(), source.VectorList.GetHead());
    EXPECT_EQ(target.Lead.LeadIn.GetCount(), 1);
    EXPECT_EQ(target.Lead.LeadOut.GetCount(), 1);
    target.RampStart->Value1 = 99;
    target.EtchText->Text = CString(u"B2");
    EXPECT_EQ(source.RampStart->Value1, 11) << "the copy's ramp is its own";
    EXPECT_EQ(source.EtchText->Text.ToUtf8(), "A1");

    // A source without ramps or text leaves none behind.
    target.Copy(CPartFeature());
    // The first copy left both attachments set, so null here means that Copy also drops what its
    // source lacks.
    EXPECT_EQ(target.RampStart, nullptr);
    EXPECT_EQ(target.EtchText, nullptr);
}

TEST(PartFeature, PierceAndRampQueriesFollowFlagsProcessAndMachine)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    machine.processNames[1] = CString(u"Etch");
    CPartFeature f;
    f.Opt = FeatureFlag::PierceT2 | FeatureFlag::RampedStart;
    f.RampStart = std::make_unique<CRampSEData>();
    // The ramp flag and the auxiliary cut are set from the start, so the machine type is all that
    // changes between the two ramp answers.
    f.RampStart->AuxCut = 1;
    EXPECT_TRUE(f.UsesPierceT2(services));
    EXPECT_FALSE(f.UsesPierceT3(services));
    EXPECT_FALSE(f.UsesAuxRampStart(services));
    machine.machineType = 3;
    EXPECT_TRUE(f.UsesAuxRampStart(services));
    f.Type = 13; // slot 1, an etch process
    EXPECT_FALSE(f.UsesPierceT2(services));
    EXPECT_FALSE(f.UsesPierceT3(services));
    // The feature carries no flag of its own for this pierce; the answer turns true through the
    // etch process together with the machine option.
    machine.etchWithG85 = true;
    EXPECT_TRUE(f.UsesPierceT3(services));
}

TEST(Vector, CopyReplacesTheTargetsAttachments)
{
    CVector source(1, 2);
    source.Opts = VectorFlag::MicroWeld;
    source.MicroWeld = std::make_unique<CMicroWeldData>();
    source.MicroWeld->WeldProcess = CString(u"Weld");

    CVector target;
    // These attachments and the flag have no counterpart in the source, so a Copy that merged
    // instead of replacing would leave them behind.
    target.LeadData = std::make_unique<CLeadInOutData>();
    target.RampIn = std::make_unique<CRampSEData>();
    target.Opts = VectorFlag::CornerRamp;
    target.Copy(source);
    EXPECT_EQ(target.LeadData, nullptr);
    EXPECT_EQ(target.RampIn, nullptr);
    EXPECT_EQ(target.Opts, VectorFlag::MicroWeld);
    ASSERT_NE(target.MicroWeld, nullptr);
    EXPECT_EQ(target.MicroWeld->WeldProcess.ToUtf8(), "Weld");
    EXPECT_EQ(target.G, kLineElement);

    EXPECT_EQ(CVector().G, kMoveElement); // a default element is a positioning move
}

// An element with every attachment, and a bare one.
std::vector<CVector> ElementsToCopy()
{
    CVector full(4, 3);
    full.Opts = VectorFlag::Interruption | VectorFlag::OwnLeads | VectorFlag::MicroWeld | VectorFlag::CornerRamp;
    full.Process = 5;
    full.F = -70;
    full.ArcTol = 0.005f;
    full.RampIn = std::make_unique<CRampSEData>();
    full.RampIn->Value1 = 30;
    // Differs from the default scale of 1, so a copy that loses the scale is noticed.
    full.RampIn->Scale = 0.5f;
    full.RampOut = std::make_unique<CRampSEData>();
    full.RampOut->Value2 = 20;
    full.LeadData = std::make_unique<CLeadInOutData>();
    full.LeadData->LeadInName = CString(u"Tab in");
    full.LeadData->LeadIn.AddTail(std::make_unique<CVector>(4.0f, 2.5f));
    full.LeadData->LeadOut.AddTail(std::make_unique<CVector>(3.9f, 2.7f));
    full.MicroWeld = std::make_unique<CMicroWeldData>();
    full.MicroWeld->WeldProcess = CString(u"Weld gap");
    std::vector<CVector> elements;
    // Elements are moved in one by one because a braced initializer list would copy them.
    elements.push_back(std::move(full));
    CVector bare(1, 2);
    bare.G = kClockwiseArc;
    bare.CX = 1;
    elements.push_back(std::move(bare));
    return elements;
}

TEST(Vector, CopiesAreAlikeAndOwnTheirAttachments)
{
    // The loop keeps the returned temporary vector alive until it ends, so the references to the
    // originals stay valid.
    for (const CVector& original : ElementsToCopy()) {
        SCOPED_TRACE(original.RampIn ? "with attachments" : "bare");
        CVector copied(original);
        CVector assigned;
        // Gives the target attachments beforehand, so that assigning the bare element has
        // something to remove.
        assigned.RampIn = std::make_unique<CRampSEData>();
        assigned.LeadData = std::make_unique<CLeadInOutData>();
        assigned = original;
        std::unique_ptr<CVector> cloned = original.Clone();
        for (const CVector* made : {&copied, &assigned, cloned.get()}) {
            ExpectSameVector(original, *made);
            // This needs an equality that compares the records themselves, since the next check
            // demands different addresses for the same pair. For the bare element both sides are
            // null.
            EXPECT_TRUE(made->RampIn == original.RampIn) << "the scale travels too";
            EXPECT_TRUE(!made->RampIn || made->RampIn.get() != original.RampIn.get());
            EXPECT_TRUE(!made->LeadData || made->LeadData.get() != original.LeadData.get());
            EXPECT_TRUE(!made->MicroWeld || made->MicroWeld.get() != original.MicroWeld.get());
        }
        if (!original.RampIn)
            continue;
        copied.RampIn->Value1 = 99;
        copied.RampOut.reset();
        copied.LeadData->LeadIn.GetHead()->X = -1;
        copied.LeadData->LeadOut.RemoveAll();
        copied.MicroWeld->WeldProcess = CString(u"changed");
        EXPECT_EQ(original.RampIn->Value1, 30);
        ASSERT_NE(original.RampOut, nullptr);
        EXPECT_EQ(original.LeadData->LeadIn.GetHead()->X, 4.0f);
        EXPECT_EQ(original.LeadData->LeadOut.GetCount(), 1);
        EXPECT_EQ(original.MicroWeld->WeldProcess.ToUtf8(), "Weld gap");
    }
}

TEST(Vector, SelfAssignmentKeepsTheAttachments)
{
    CVector v = std::move(ElementsToCopy().front());
    const CLeadInOutData* leads = v.LeadData.get();
    CVector& alias = v;
    v = alias;
    v.Copy(alias);
    // An unchanged address means self-copy leaves the record in place. Clearing the target before
    // reading the source would empty the leads, as both are the same object.
    EXPECT_EQ(v.LeadData.get(), leads);
    EXPECT_EQ(v.LeadData->LeadIn.GetCount(), 1);
    EXPECT_EQ(v.RampIn->Value1, 30);
}

TEST(LeadInOutData, CopyReplacesElements)
{
    CLeadInOutData source;
    source.LeadIn.AddTail(std::make_unique<CVector>(1.0f, 1.0f));
    source.LeadInName = CString(u"hook");
    CLeadInOutData target;
    target.LeadIn.AddTail(std::make_unique<CVector>(5.0f, 5.0f));
    target.LeadIn.AddTail(std::make_unique<CVector>(6.0f, 6.0f));
    target.Copy(source);
    // Appending instead of replacing would give three elements.
    ASSERT_EQ(target.LeadIn.GetCount(), 1);
    EXPECT_EQ(target.LeadIn.GetHead()->X, 1.0f);
    EXPECT_EQ(target.LeadInName.ToUtf8(), "hook");
}

} // namespace
