/*
 * Checks the default part properties of a material and process: what they take from the settings,
 * their XML form, the older binary form and the tab values stored from outside. The XML tests go
 * through Parsed, which leaves the document inside its root, where ReadXml looks for the next set.
 * The binary tests write DppBytes into a file in the test's folder and let LoadDpp or
 * LoadPartProps find it by material name. They register the record classes first, because the
 * bytes contain a layer object.
 */
#include "common/XmlDoc.h"
#include "config/ConfigData.h"
#include "config/DefaultPartProps.h"
#include "config/LaserReg.h"
#include "config/PartServiceBridge.h"
#include "config/ProcParmEntry.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "tests/config/ConfigTestFolder.h"
#include "tests/nest/ReadOnlySave.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ProcParmEntryWeight, FollowsTheThicknessInTheMaterialText)
{
    // The expected weight is the thickness times 0.1 for AL and times 0.284 for MS and SS: 0.250 *
    // 0.284 = 0.071 and 6 * 0.284 = 1.704. A thickness of 8.0 gives 0 although 6 still counts.
    // Text without a number, or with the number before the material, gives 0 too.
    const std::pair<const char16_t*, float> cases[] = {
        {u"AL 0.125", 0.0125f}, {u"al .5", 0.05f},   {u"MS 0.250", 0.071f}, {u"MS 8.0", 0.0f},
        {u"Stainless", 0.0f},   {u"0.250 MS", 0.0f}, {u"", 0.0f},           {u"SS 6", 1.704f},
    };
    for (const auto& [material, weight] : cases) {
        CProcParmEntry e{CLaserReg{}};
        e.Material = material;
        e.ComputeWeightFactor();
        EXPECT_NEAR(e.WeightFactor, weight, 1e-6) << CString(material);
    }
}

TEST(DefaultPartPropsLeads, ActiveLeadsFollowSameLeadsAndWhichLead)
{
    CDefaultPartProps p{CLaserReg{}};
    struct Case {
        int same, which;
        const CDefaultLead *interior, *outline;
    };
    // WhichLead counts only while SameLeads is 1: 0 then gives the interior lead to both kinds of
    // contour, 1 the exterior lead. With SameLeads 0 each kind keeps its own.
    const Case cases[] = {{0, 0, &p.IntLead, &p.ExtLead},
                          {0, 1, &p.IntLead, &p.ExtLead},
                          {1, 0, &p.IntLead, &p.IntLead},
                          {1, 1, &p.ExtLead, &p.ExtLead}};
    for (const Case& c : cases) {
        p.SameLeads = c.same;
        p.WhichLead = c.which;
        // Addresses are compared, so the call has to return the member itself and not an equal
        // copy.
        EXPECT_EQ(&p.ActiveInternalLead(), c.interior) << c.same << c.which;
        EXPECT_EQ(&p.ActiveExternalLead(), c.outline) << c.same << c.which;
    }
}

TEST(DefaultPartPropsDefaults, ComeFromTheSettings)
{
    CLaserReg s;
    // A negative feedrate carries a mode in its sign: -40 becomes a feed of 40 with LIFeedMode 1.
    s.CadLeadInFeedrate = -40;
    s.CadLeadInLength = 0.2f;
    s.CadIntLeadName = u"Hook";
    s.DefaultProcess = 3;
    s.PartM38PValue = 123;
    s.RampedStart.Value1 = 11;
    CDefaultPartProps p(s);
    EXPECT_EQ(p.IntLead.LIFeed, 40);
    EXPECT_EQ(p.IntLead.LIFeedMode, 1);
    EXPECT_FLOAT_EQ(p.ExtLead.LILength, 0.2f);
    // The interior, exterior and tab leads are all filled from the same CAD lead settings; the
    // checks sample a different lead for each value.
    EXPECT_EQ(p.TabLead.LIName, CString(u"Hook"));
    EXPECT_EQ(p.ProcessIdx, 3);
    EXPECT_EQ(p.ZHoldPValue, 123);
    EXPECT_EQ(p.RampedStart.Value1, 11);
    EXPECT_EQ(p.AutoTabType, 1);
    EXPECT_EQ(p.CLAngle, 95);

    // The lowest int, spelled as a subtraction because 2147483648 is no int literal. Its magnitude
    // does not fit an int either, so the feed stops at 2147483647 instead of overflowing.
    s.CadLeadInFeedrate = -2147483647 - 1;
    EXPECT_EQ(CDefaultPartProps(s).IntLead.LIFeed, 2147483647);
}

// Parses the text and steps into the root element, the position ReadXml needs to find PartProps
// among the children. It uses EXPECT because a gtest ASSERT cannot stand in a function that
// returns a value.
CXmlDoc Parsed(const char* text)
{
    CXmlDoc doc;
    EXPECT_TRUE(doc.SetDoc(CString(text)));
    doc.ResetPos();
    doc.FindElem();
    doc.IntoElem();
    return doc;
}

TEST(DefaultPartPropsXml, WrittenSetReadsBackWithEveryValue)
{
    CLaserReg s;
    CConfigData config;
    CDefaultPartProps p(s);
    p.MatName = u"MS 0.250";
    p.ProcessIdx = 2;
    p.RotationIndex = 3;
    p.ExtLead.LOName = u"Tail";
    p.TabLead.LIAngle = 33;
    p.RampIn.Value2 = 7;
    p.CornerRampStatus = 1;
    p.OptGasTime = 1.25f;
    p.WeldProcess = u"Weld";
    auto layer = std::make_unique<CLayerItem>();
    layer->Name = u"CUT";
    layer->Process = 4;
    p.Layers.AddTail(std::move(layer));
    CXmlDoc doc(u"Defaults");
    p.WriteXml(doc, config);

    // Reading starts from the text and not from the written document, so the values must survive
    // being turned into XML and parsed again.
    CXmlDoc read = Parsed(doc.GetDoc().ToUtf8().c_str());
    CDefaultPartProps q(s);
    ASSERT_TRUE(q.ReadXml(read, 5, s));
    EXPECT_EQ(q.MatName, p.MatName);
    // An unversioned 3 would come back as 5 on machine type 5, as the upgrade test below shows, so
    // the written set has to carry its version.
    EXPECT_EQ(q.RotationIndex, 3);
    EXPECT_EQ(q.ExtLead.LOName, CString(u"Tail"));
    EXPECT_EQ(q.TabLead.LIAngle, 33);
    EXPECT_EQ(q.RampIn.Value2, 7);
    EXPECT_EQ(q.CornerRampStatus, 1);
    EXPECT_FLOAT_EQ(q.OptGasTime, 1.25f);
    EXPECT_EQ(q.WeldProcess, CString(u"Weld"));
    ASSERT_EQ(q.Layers.GetCount(), 1);
    EXPECT_EQ(q.Layers.GetHead()->Name, CString(u"CUT"));
    EXPECT_EQ(q.Layers.GetHead()->Process, 4);
    // The document holds one set and the first call moved past it, so the second call returns
    // false. A caller can therefore read sets in a loop until that happens.
    EXPECT_FALSE(q.ReadXml(read, 5, s));
    EXPECT_NE(doc.GetDoc().Find(u"<ProcessName>User1</ProcessName>"), -1);
}

TEST(DefaultPartPropsXml, UpgradesRotationAndRaisesArcTolerance)
{
    CLaserReg s;
    struct Case {
        const char* xml;
        int machineType;
        int rotation;
        float tolerance;
    };
    // On machine type 5 an index of 3 without a Version becomes 5, while the same index with
    // Version 1 stays 3. An index of 0 is not shifted, and 2147483647 is left alone, since raising
    // it would overflow. A missing index gives the default 4. The tolerance 0.001 is kept in the
    // versioned set for type 5 but raised to 0.003 in the unversioned one for type 9; text that is
    // no number ends at 0.003 as well.
    const Case cases[] = {
        {"<D><PartProps><RotationIndex>3</RotationIndex></PartProps></D>", 5, 5, 0.003f},
        {"<D><PartProps Version=\"1\"><RotationIndex>3</RotationIndex></PartProps></D>", 5, 3, 0.003f},
        {"<D><PartProps><RotationIndex>0</RotationIndex><ArcTolerance>0.001</ArcTolerance></PartProps></D>", 9, 0,
         0.003f},
        {"<D><PartProps Version=\"1\"><ArcTolerance>0.001</ArcTolerance></PartProps></D>", 5, 4, 0.001f},
        {"<D><PartProps Version=\"1\"><ArcTolerance>x</ArcTolerance></PartProps></D>", 16, 4, 0.003f},
        {"<D><PartProps><RotationIndex>2147483647</RotationIndex></PartProps></D>", 5, 2147483647, 0.003f},
    };
    for (const Case& c : cases) {
        CXmlDoc doc = Parsed(c.xml);
        CDefaultPartProps p(s);
        ASSERT_TRUE(p.ReadXml(doc, c.machineType, s)) << c.xml;
        EXPECT_EQ(p.RotationIndex, c.rotation) << c.xml;
        EXPECT_FLOAT_EQ(p.ArcTolerance, c.tolerance) << c.xml;
    }
}

// The older binary form, as the archive writes it.
std::string DppBytes(bool cut)
{
    CArchive ar;
    // The order and width of every value from here on is the file format. One field added, dropped
    // or resized shifts all that follow, so the checks in the tests below pick values from the
    // beginning, middle and end.
    ar << int32_t(1) << int32_t(1) << int32_t(1) << int32_t(0) << int32_t(1) << int32_t(0) << int32_t(0) << int32_t(2)
       << 0.004f;
    CDefaultLead lead;
    lead.LIAngle = 45;
    // The same lead is written twice in a row, so both leads in the file have the angle 45.
    lead.Serialize(ar);
    lead.Serialize(ar);
    ar << int32_t(1) << int32_t(1);
    CLayerItem layer;
    layer.Name = u"ETCH";
    layer.Process = 1;
    // The layer goes in as an object and not as bare fields, which is why the tests reading these
    // bytes call RegisterCadRecordClasses first.
    ar.WriteObject(&layer);
    // Of these, 0.07 is read back as CornerRadius and 80 as ExactStopMaxAngle.
    ar << int32_t(1) << 0.07f << int32_t(90) << 0.02f << int32_t(1) << int32_t(0) << int32_t(80) << int32_t(1);
    CRampSEData ramp;
    ramp.Value1 = 33;
    ramp.Serialize(ar);
    ar << int32_t(0);
    ramp.Serialize(ar);
    ar << int32_t(0) << int32_t(0) << int32_t(0);
    ramp.Serialize(ar);
    ramp.Serialize(ar);
    // 500 is read back as ZHoldPValue and 0.5 as OptGasTime.
    ar << int32_t(1) << int32_t(1) << int32_t(1) << int32_t(500) << int32_t(1) << int32_t(1) << 0.5f << int32_t(1)
       << int32_t(0);
    std::string bytes(ar.Buffer().begin(), ar.Buffer().end());
    // The cut leaves one byte of the last int32, so reading fails only after all earlier fields
    // were taken. That makes it the hardest case for a loader that must not keep half a file.
    return cut ? bytes.substr(0, bytes.size() - 3) : bytes;
}

using DefaultPartPropsDpp = ConfigTestFolder;

TEST_F(DefaultPartPropsDpp, OlderFileReadsAndDamagedOneGivesDefaults)
{
    RegisterCadRecordClasses();
    CLaserReg s;
    CConfigData config;
    config.Settings = &s;
    config.ProgramFolder = folder;
    std::filesystem::create_directories(dir / "defaults");
    // Folder and file are in other letter case than the material asked for below, so the lookup
    // has to ignore case even where the file system does not.
    ASSERT_TRUE(tarnex::AtomicSaveFile((dir / "defaults" / "ms 0.250.DPP").string(), DppBytes(false)));
    CDefaultPartProps p(s);
    ASSERT_TRUE(p.LoadDpp(u"MS 0.250", config));
    EXPECT_EQ(p.SameLeads, 1);
    EXPECT_EQ(p.CommonLine, 1);
    EXPECT_FLOAT_EQ(p.ArcTolerance, 0.004f);
    EXPECT_EQ(p.IntLead.LIAngle, 45);
    ASSERT_EQ(p.Layers.GetCount(), 1);
    EXPECT_EQ(p.Layers.GetHead()->Name, CString(u"ETCH"));
    EXPECT_FLOAT_EQ(p.CornerRadius, 0.07f);
    EXPECT_EQ(p.ExactStopMaxAngle, 80);
    EXPECT_EQ(p.RampedStart.Value1, 33);
    EXPECT_EQ(p.ZHoldPValue, 500);
    EXPECT_FLOAT_EQ(p.OptGasTime, 0.5f);
    EXPECT_EQ(p.OptStandoff, 1);

    ASSERT_TRUE(tarnex::AtomicSaveFile((dir / "defaults" / "ms 0.250.DPP").string(), DppBytes(true)));
    CDefaultPartProps damaged(s);
    EXPECT_FALSE(damaged.LoadDpp(u"MS 0.250", config));
    // SameLeads, the layers and the corner radius stood intact in the bytes before the cut, yet
    // the object shows the settings' values: a failed load leaves nothing behind.
    EXPECT_EQ(damaged.SameLeads, s.CadUseSameLead);
    EXPECT_TRUE(damaged.Layers.IsEmpty());
    EXPECT_FLOAT_EQ(damaged.CornerRadius, s.PartCornerRadius);
    EXPECT_FALSE(damaged.LoadDpp(u"../defaults/ms 0.250", config));
}

TEST_F(DefaultPartPropsDpp, ConfigurationWithoutXmlTakesOlderFilesAndWritesXml)
{
    RegisterCadRecordClasses();
    CConfigData config;
    config.ConfigFolder = folder;
    config.ProgramFolder = folder;
    config.Name = u"Old";
    auto e = std::make_unique<CProcParmEntry>(CLaserReg{});
    e->Material = u"MS 0.250";
    e->Process = 1;
    config.ProcessEntries.AddTail(std::move(e));
    std::filesystem::create_directories(dir / "Defaults");
    ASSERT_TRUE(tarnex::AtomicSaveFile((dir / "Defaults" / "MS 0.250.dpp").string(), DppBytes(false)));
    // There is no Old.PART_PROPS.XML yet, so the entry's values come from the .dpp file of its
    // material, and the XML is written at once for the next load.
    config.LoadPartProps();
    const CDefaultPartProps& props = *config.ProcessEntries.GetHead()->Props;
    EXPECT_EQ(props.ZHoldPValue, 500);
    // DppBytes writes no material name; it comes from the process entry that owns the properties.
    EXPECT_EQ(props.MatName, CString(u"MS 0.250"));
    EXPECT_EQ(props.ProcessIdx, 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "Old.PART_PROPS.XML"));
}

// Tab values kept from the part editor: a properties file that cannot be written is told of, and
// the values stay in memory.
TEST_F(DefaultPartPropsDpp, TabValuesThatCannotBeWrittenAreReported)
{
    CLaserReg s;
    CConfigData config;
    config.Settings = &s;
    config.ConfigFolder = folder;
    config.ProgramFolder = folder;
    config.Name = u"Tabs";
    auto e = std::make_unique<CProcParmEntry>(CLaserReg{});
    e->Material = u"MS 0.250";
    e->Process = 1;
    config.ProcessEntries.AddTail(std::move(e));
    // The store finds the entry by material and process, so both have to equal the values passed
    // to StoreProps.
    CConfigTabProps store(config);
    CTabSettings tabs;
    tabs.TabLength = 0.06f;
    EXPECT_TRUE(store.StoreProps(u"MS 0.250", 1, tabs));
    EXPECT_TRUE(std::filesystem::exists(dir / "Tabs.PART_PROPS.XML"));
    tabs.TabLength = 0.07f;
    // The helper hands back the lambda's int, so 0 stands for a StoreProps that returned false.
    const int saved = SaveIntoReadOnlyFolder(dir, [&] { return store.StoreProps(u"MS 0.250", 1, tabs) ? 1 : 0; });
    EXPECT_EQ(saved, 0);
    EXPECT_FLOAT_EQ(config.ProcessEntries.GetHead()->Props->TabLength, 0.06f) << "this process kept its copy";
    // The same values go through once the folder can be written again, and only now does this copy
    // change from 0.06 to 0.07.
    EXPECT_TRUE(store.StoreProps(u"MS 0.250", 1, tabs));
    EXPECT_FLOAT_EQ(config.ProcessEntries.GetHead()->Props->TabLength, 0.07f);
}

} // namespace
