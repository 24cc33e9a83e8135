// The older binary part files made by tests/part/make_legacy_parts.py, read with their upgrades.
#include "part/Part.h"

#include "FakeServices.h"
#include "PartExpect.h"
#include "part/LeadInOutData.h"
#include "part/MicroWeldData.h"
#include "part/PartClasses.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/StatusCodes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The trailing slash matters, because file names are appended to this text by plain concatenation.
const std::string kLegacyDir = std::string(TARNEX_TEST_DATA) + "/part/legacy/";

class PartArchiveTest : public ::testing::Test {
protected:
    // The archive names the class of the objects it stores, and a name that is not registered is
    // refused, so registration must come before the first Load. It runs again for every test, so
    // repeating it in one process has to be harmless.
    void SetUp() override { RegisterPartClasses(); }

    // A failed read is reported but does not stop the test, since the check is non-fatal inside a
    // helper that returns a value.
    static std::string Bytes(const std::string& name)
    {
        std::string bytes;
        EXPECT_EQ(tarnex::ReadFileBytes(kLegacyDir + name, bytes), tarnex::ReadResult::ok) << name;
        return bytes;
    }
    // One fixed name is used, so a second call overwrites the first file and a returned path is
    // good only until the next call. The stream closes when the function returns, which puts the
    // bytes on disk before the caller loads them.
    CString Write(const std::string& bytes) const
    {
        const std::filesystem::path p = temp_ / "t.prt";
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
        return CString(p.string().c_str());
    }
    // Loads the named file into a fresh part; the status is checked by the caller.
    int Load(const std::string& name, CPart& part) const
    {
        // The second argument skips the reapplying of custom leads, so the test sees what the file
        // itself gives.
        return part.Load(CString((kLegacyDir + name).c_str()), true).status;
    }

    // Declared before the two fakes because they take its address while they are built. The parts
    // in the tests are built on it too.
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    FakeSettings settings{&services};
    tarnex::test::TempFolder temp_{"tarnex-legacy"};
};

// Counts from 0 and walks the list from its head. A list that is too short throws, so the test
// fails there instead of following an element that does not exist.
const CVector& Nth(const CTypedPtrList<CVector>& list, int n)
{
    int i = 0;
    for (const CVector* v : list)
        if (i++ == n)
            return *v;
    throw std::out_of_range("element");
}

TEST_F(PartArchiveTest, VersionZeroReadsNoVersionedItemsAndComputesAreas)
{
    CPart part(services);
    ASSERT_EQ(Load("legacy-v0.prt", part), tarnex::kStatusSuccess);
    EXPECT_EQ(part.Version, 0);
    EXPECT_EQ(part.HeaderByte, 0x05);
    EXPECT_EQ(part.IsXmlFile, 0);
    EXPECT_FLOAT_EQ(part.ArcTol, 0.02f); // doubled
    EXPECT_EQ(part.M38, 100);            // no M38 block: the default stands
    EXPECT_TRUE(part.LeadInTemplate.IsEmpty());
    // The hole takes 1 off the raw area: 16 - 1 = 15.
    EXPECT_DOUBLE_EQ(part.Area, 15.0);
    EXPECT_DOUBLE_EQ(part.RawArea, 16.0);
    EXPECT_EQ(part.RotationIndex, 6);
    EXPECT_TRUE(part.FileName.ToUtf8().ends_with("legacy-v0.prt"));
    ASSERT_EQ(part.Features.GetCount(), 1);
    const CPartFeature& hole = *part.Features.GetHead();
    EXPECT_EQ(hole.ArchiveSchema, 1);
    EXPECT_EQ(hole.Outline, 0);
    EXPECT_EQ(part.Outline->Outline, 1);
    // The first schema: extents, lead point and open flag made on reading.
    EXPECT_FLOAT_EQ(hole.Extents.MinX, 1);
    EXPECT_FLOAT_EQ(hole.Extents.MaxY, 2);
    // Without lead-in elements there is no separate lead point to take, so the lead starts at the
    // contour's own start.
    EXPECT_EQ(hole.Lead.LeadInStartX, hole.X);
    EXPECT_EQ(hole.Lead.LeadInAngle, 90); // derived: no lead-in elements
    EXPECT_EQ(hole.Lead.LeadFeed, kProcessFeed);
    // Element schema 3 stores both ramps; without the corner-ramp flag they go.
    for (const CVector* v : hole.VectorList) {
        EXPECT_EQ(v->RampIn, nullptr);
        EXPECT_EQ(v->RampOut, nullptr);
        EXPECT_FLOAT_EQ(v->ArcTol, 0.002f);
    }
}

// One file for each step of the format: versions 6, 11, 13 and 16. A value that is derived for an
// older schema has to be kept as stored by a newer one, so the same fields are looked at again
// from file to file.
TEST_F(PartArchiveTest, OldSchemasTakeTheirUpgrades)
{
    CPart v6(services);
    ASSERT_EQ(Load("legacy-v6.prt", v6), tarnex::kStatusSuccess);
    const CPartFeature& hole = *v6.Features.GetHead();
    EXPECT_EQ(hole.Type, 13); // 9 in the old numbering
    EXPECT_EQ(hole.CCW, 1);
    ASSERT_NE(hole.RampStart, nullptr); // flagged
    EXPECT_EQ(hole.RampStart->AuxCut, 1);
    EXPECT_EQ(hole.RampEnd, nullptr);
    EXPECT_EQ(v6.Outline->RampStart, nullptr); // stored but not flagged
    EXPECT_EQ(v6.Outline->RampEnd, nullptr);
    // The M67 flag of the last lead-in element moved to the feature.
    EXPECT_TRUE(hole.Opt & FeatureFlag::M67AfterLeadIn);
    EXPECT_FALSE(hole.Lead.LeadIn.GetTail()->Opts & VectorFlag::M67);
    // Lead-in parameters derived from the lead-in element: from (1.5, 1.5) into (1, 1), then along +x.
    EXPECT_EQ(hole.Lead.LeadInAngle, 135);
    // The square root of 0.5 * 0.5 + 0.5 * 0.5 is 0.70711.
    EXPECT_NEAR(hole.Lead.LeadInLength, 0.70711, 1e-4);
    EXPECT_EQ(hole.Lead.LeadFeed, 40);
    EXPECT_EQ(hole.Lead.LeadInExact, 1);
    const CVector& e = Nth(hole.VectorList, 0);
    EXPECT_EQ(e.F, kProcessFeed); // 9999
    EXPECT_EQ(e.Process, 13);     // 9
    EXPECT_FLOAT_EQ(e.ArcTol, 0.002f);
    EXPECT_EQ(v6.DoM67Dwell, 1);
    EXPECT_FLOAT_EQ(v6.M67Dwell, 0.4f);

    CPart v11(services);
    ASSERT_EQ(Load("legacy-v11.prt", v11), tarnex::kStatusSuccess);
    const CPartFeature& h11 = *v11.Features.GetHead();
    EXPECT_EQ(h11.CCW, 0); // schema 7 keeps the stored direction
    EXPECT_EQ(h11.Outline, 0);
    EXPECT_EQ(v11.Outline->Outline, 1);
    EXPECT_FLOAT_EQ(Nth(h11.VectorList, 0).Dwell, 0.5f); // from OrgX
    EXPECT_FLOAT_EQ(Nth(h11.VectorList, 1).Dwell, 0.0f); // a corner-radius arc
    EXPECT_FLOAT_EQ(h11.Lead.LeadInLength, 0.2f);        // stored, not derived
    EXPECT_FLOAT_EQ(v11.ArcTol, 0.01f);                  // version 11 keeps it

    CPart v13(services);
    ASSERT_EQ(Load("legacy-v13.prt", v13), tarnex::kStatusSuccess);
    const CPartFeature& h13 = *v13.Features.GetHead();
    EXPECT_EQ(Nth(h13.VectorList, 0).G, kLineElement); // an arc of radius 3500
    EXPECT_FLOAT_EQ(Nth(h13.VectorList, 0).Dwell, 0.25f);
    EXPECT_EQ(h13.Lead.LeadOut.GetCount(), 1);
    EXPECT_FLOAT_EQ(h13.StartDistance, 0.05f);
    EXPECT_FLOAT_EQ(h13.Lead.LeadOutLength, 0.1f);
    EXPECT_EQ(v13.SetupLines[9].ToUtf8(), "line 10");

    CPart v16(services);
    ASSERT_EQ(Load("legacy-v16.prt", v16), tarnex::kStatusSuccess);
    EXPECT_EQ(v16.RotationIndex, 4);
    EXPECT_EQ(v16.SelfIntersect, 1);
    EXPECT_FLOAT_EQ(v16.CLRadius, 0.2f);
    const CPartFeature& text = *v16.Features.GetHead();
    ASSERT_NE(text.EtchText, nullptr);
    EXPECT_EQ(text.EtchText->Text.ToUtf8(), "ABC");
    EXPECT_EQ(text.EtchText->Angle, 30);
    EXPECT_EQ(text.EtchText->Font.ToUtf8(), "Simple");
    const CVector& lead = Nth(v16.Outline->VectorList, 0);
    ASSERT_NE(lead.LeadData, nullptr);
    EXPECT_EQ(lead.LeadData->LeadIn.GetCount(), 1);
    EXPECT_EQ(lead.LeadData->LeadOutName.ToUtf8(), "LOOP");
    const CVector& weld = Nth(v16.Outline->VectorList, 1);
    ASSERT_NE(weld.MicroWeld, nullptr);
    EXPECT_EQ(weld.MicroWeld->WeldProcess.ToUtf8(), "WELD");
    EXPECT_FLOAT_EQ(weld.MicroWeld->WeldRestartX, 3.1f);
}

// Stored areas: version 11 recomputes, 12 and 13 recompute only while millimetres are shown, 14 and
// later keep them.
TEST_F(PartArchiveTest, AreasFollowTheVersionAndTheDisplayUnits)
{
    // The raw area tells the two cases of version 13 apart. With "1" the stored pair 12.5 and 14.5
    // stays; with "0" the raw area becomes 13.5 while the area comes out at 12.5 again. Version 11
    // gives 99 and 100 either way.
    const struct {
        const char* file;
        const char* viewInch;
        double area, rawArea;
    } cases[] = {
        {"legacy-v11.prt", "1", 99.0, 100.0}, {"legacy-v11.prt", "0", 99.0, 100.0}, {"legacy-v13.prt", "1", 12.5, 14.5},
        {"legacy-v13.prt", "0", 12.5, 13.5},  {"legacy-v16.prt", "1", 12.5, 14.5},  {"legacy-v16.prt", "0", 12.5, 14.5},
    };
    for (const auto& c : cases) {
        // Must be set before Load, which decides by it whether the stored areas stand.
        settings.values["View Inch"] = c.viewInch;
        CPart part(services);
        ASSERT_EQ(Load(c.file, part), tarnex::kStatusSuccess) << c.file;
        EXPECT_DOUBLE_EQ(part.Area, c.area) << c.file << " inch " << c.viewInch;
        EXPECT_DOUBLE_EQ(part.RawArea, c.rawArea) << c.file << " inch " << c.viewInch;
    }
}

TEST_F(PartArchiveTest, ArcToleranceFloorOnItsMachineTypes)
{
    // Types 9 and 17 raise the element's tolerance to 0.003, while type 0 leaves 0.001. The part's
    // own 0.01 is above both figures and must come through unchanged.
    for (const int type : {0, 9, 17}) {
        machine.machineType = type;
        CPart part(services);
        ASSERT_EQ(Load("legacy-v13.prt", part), tarnex::kStatusSuccess);
        const float floor = type == 0 ? 0.001f : 0.003f;
        EXPECT_FLOAT_EQ(Nth(part.Features.GetHead()->VectorList, 1).ArcTol, floor) << type;
        EXPECT_FLOAT_EQ(part.ArcTol, 0.01f) << type; // above the floor
    }
}

// Every cut-off file, and every file the reader must refuse, gives 210 and leaves the part as it was.
TEST_F(PartArchiveTest, TruncatedAndRefusedFilesGive210AndKeepThePart)
{
    CPart good(services);
    ASSERT_EQ(Load("legacy-v11.prt", good), tarnex::kStatusSuccess);
    // Loads a good file first and then the bad one into the same part, so a reader that changed
    // the part before it failed would show up in the version, the outline or the feature count.
    // The fatal check inside leaves this lambda only, not the test.
    auto expectRefused = [&](const std::string& bytes, const std::string& what) {
        CPart part(services);
        ASSERT_EQ(Load("legacy-v11.prt", part), tarnex::kStatusSuccess);
        const tarnex::CFileResult r = part.Load(Write(bytes), true);
        EXPECT_EQ(r.status, kPartFileReadError) << what;
        // The offset tells where reading stopped, so it can't lie beyond the end of the file.
        EXPECT_LE(r.offset, int64_t(bytes.size())) << what;
        EXPECT_EQ(part.Version, 11) << what;
        ExpectSameVectors(good.Outline->VectorList, part.Outline->VectorList);
        EXPECT_EQ(part.Features.GetCount(), 1) << what;
    };
    for (const char* name : {"legacy-v0.prt", "legacy-v6.prt", "legacy-v11.prt", "legacy-v13.prt", "legacy-v16.prt"}) {
        const std::string bytes = Bytes(name);
        // Takes every proper prefix, from the empty file to the one that lacks just its last byte.
        // The full length is left out because that file loads.
        for (size_t n = 0; n < bytes.size(); ++n)
            expectRefused(bytes.substr(0, n), std::string(name) + " cut at " + std::to_string(n));
    }

    // A name, schema or class the reader does not take.
    const std::string v16 = Bytes("legacy-v16.prt");
    // Works on its own copy of the bytes and changes the first match. A text that is not found is
    // reported, and the replace call then throws because the position is past the end.
    auto replaced = [](std::string bytes, const std::string& from, const std::string& to) {
        const size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos);
        bytes.replace(at, from.size(), to);
        return bytes;
    };
    // In front of a class name stand two bytes of schema and two of name length, low byte first.
    // The schema therefore starts four bytes before the name: schema 10 becomes 0A 00. The first
    // match is changed, in a copy of the version 16 file.
    auto withSchema = [&](const std::string& cls, uint16_t schema) {
        std::string bytes = v16;
        const size_t at = bytes.find(cls);
        bytes[at - 4] = char(schema & 0xFF);
        bytes[at - 3] = char(schema >> 8);
        return bytes;
    };
    // The length bytes are searched for and replaced together with the name. "CPartFeature" has 12
    // letters and "CMicroWeldData" 14, so with the old length the reader would take a cut name and
    // lose its place, and the refusal would prove nothing about the class.
    auto withName = [&](const std::string& cls, const std::string& name) {
        const std::string from = std::string(1, char(cls.size())) + '\0' + cls;
        return replaced(v16, from, std::string(1, char(name.size())) + '\0' + name);
    };
    expectRefused(withSchema("CVector", 10), "newer element schema");
    expectRefused(withSchema("CPartFeature", 14), "newer feature schema");
    expectRefused(withSchema("CMicroWeldData", 2), "newer micro-weld schema");
    // Both names have seven letters, so the stream keeps its layout and the unknown name alone is
    // at fault.
    expectRefused(withName("CVector", "CVectox"), "unregistered class");
    // This class is registered and can be read, but it is not what a feature list may hold, so the
    // type of the object has to be checked as well as its name.
    expectRefused(withName("CPartFeature", "CMicroWeldData"), "another class for a feature");
    std::string newer = v16;
    newer[1] = 17; // version 17
    expectRefused(newer, "newer part version");
}

// Stores and reads in memory, without a part file around the records, so a mismatch between what
// is written and what is read shows directly.
TEST_F(PartArchiveTest, LeadAndWeldRecordsStoreWhatTheyRead)
{
    CLeadInOutData lead;
    lead.LeadInStartX = 1.5f;
    lead.LeadIn.AddTail(std::make_unique<CVector>(2.0f, 3.0f));
    lead.LeadInName = u"Hook";
    lead.LeadFeed = 45;
    lead.LeadOutAngle = 30;
    lead.LeadOut.AddTail(std::make_unique<CVector>(4.0f, 5.0f));
    lead.LeadOutStartY = -2.0f;
    CMicroWeldData weld;
    weld.WeldOffset = 0.1f;
    weld.WeldProcess = u"Weld";
    weld.WeldRestartY = 7.0f;

    CArchive store;
    store.WriteObject(&lead);
    store.WriteObject(&weld);
    CArchive load(store.Buffer());
    // Objects have to be read in the order in which they were written, as the stream is
    // sequential.
    const std::unique_ptr<CLeadInOutData> leadBack = load.ReadObjectAs<CLeadInOutData>();
    const std::unique_ptr<CMicroWeldData> weldBack = load.ReadObjectAs<CMicroWeldData>();
    // Bytes left over would mean that a record stored more than it read back, even if the fields
    // compared below were right.
    EXPECT_TRUE(load.AtEnd());
    ASSERT_NE(leadBack, nullptr);
    EXPECT_EQ(leadBack->LeadInStartX, 1.5f);
    EXPECT_EQ(leadBack->LeadInName.ToUtf8(), "Hook");
    EXPECT_EQ(leadBack->LeadFeed, 45);
    EXPECT_EQ(leadBack->LeadOutAngle, 30);
    EXPECT_EQ(leadBack->LeadOutStartY, -2.0f);
    ExpectSameVectors(lead.LeadIn, leadBack->LeadIn);
    ExpectSameVectors(lead.LeadOut, leadBack->LeadOut);
    ASSERT_NE(weldBack, nullptr);
    EXPECT_TRUE(*weldBack == weld);
}

} // namespace
