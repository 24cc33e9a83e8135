/*
 * Checks how a nest is written to and read from its files. Most tests either build a nest and look
 * at its XML text, or wrap a piece of XML in a minimal document, load it and compare the fields
 * with what the general number scans give. Others hold the bytes against reference files, read the
 * older binary archive form, or feed damaged input and expect a status with the nest unchanged.
 * The fixture gives each test a temporary folder, and the load tests share one input file name in
 * it.
 */
#include "nest/Nest.h"

#include "NestFixture.h"
#include "config/ConfigData.h"
#include "nest/NestStatus.h"
#include "part/PartImage.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/StatusCodes.h"
#include "ReadOnlySave.h"
#include "tests/support/TempFolder.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarnex::kStatusSuccess;
using namespace tarnex::nest;

class NestFileTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the archive tests find the nest classes
    // registered.
    static void SetUpTestSuite() { RegisterNestClasses(); }

    CString PathOf(const char* name) const { return CString((dir_ / name).string().c_str()); }
    // Binary mode and truncation matter, because some samples hold zero bytes or line ends that
    // must arrive unchanged, and in.nst is written again and again by the same test.
    void Write(const char* name, const std::string& bytes) const
    {
        std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // The result of the read is not passed on, so a test asserts its saves before it compares two
    // files.
    std::string Read(const char* name) const
    {
        std::string bytes;
        tarnex::ReadFileBytes((dir_ / name).string(), bytes);
        return bytes;
    }
    // A nest document with the given children of "Nest" (NestParms included unless left out).
    static std::string Doc(const std::string& nestAttributes, const std::string& children, bool withParms = true)
    {
        return "<?xml version=\"1.0\" ?>\n<Document AppVersion=\"0.1\"><Nest Version=\"14\" " + nestAttributes + ">" +
               children + (withParms ? "<NestParms/>" : "") + "</Nest></Document>\n";
    }
    // Loads a document; the status of the load.
    int LoadText(CNest& nest, const std::string& text)
    {
        // Overwrites the previous input, so a loop can load one sample after another into fresh
        // nests.
        Write("in.nst", text);
        return nest.Load(PathOf("in.nst"), true).status;
    }
    // xmllint accepts the file.
    void ExpectWellFormed(const char* name) const
    {
        // Needs xmllint on the path, as a missing command also gives a result other than 0. The
        // quotes keep a folder name with blanks in one piece.
        const std::string cmd = "xmllint --noout '" + (dir_ / name).string() + "' 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << name;
    }

    tarnex::test::TempFolder dir_{"tarnex-nest"};
};

// Keeps document order, so comparing the result checks the sequence as well as the set of names.
std::vector<std::string> AttributeNames(const pugi::xml_node& node)
{
    std::vector<std::string> names;
    for (const pugi::xml_attribute& a : node.attributes())
        names.push_back(a.name());
    return names;
}

// Neighbours of the same name are folded into one, so two PartInstance elements followed by a
// GridInstance give two names. Comments and text are skipped. A name that comes back after another
// one is listed again.
std::vector<std::string> ChildNames(const pugi::xml_node& node)
{
    std::vector<std::string> names;
    for (const pugi::xml_node& c : node.children())
        if (c.type() == pugi::node_element && (names.empty() || names.back() != c.name()))
            names.push_back(c.name());
    return names;
}

using Names = std::vector<std::string>;

TEST_F(NestFileTest, RichNestSavesReloadsAndSavesTheSameBytes)
{
    CNest nest;
    FillRichNest(nest);
    ASSERT_EQ(nest.Save(PathOf("a.nst")), kStatusSuccess);
    CNest again;
    ASSERT_EQ(again.Load(PathOf("a.nst"), true).status, kStatusSuccess);
    ASSERT_EQ(again.Save(PathOf("b.nst")), kStatusSuccess);
    // Equal bytes show that nothing the writer puts out is lost or changed by the reader. The
    // field checks below add that the values landed in the right members, which a matching pair of
    // mistakes would hide.
    EXPECT_EQ(Read("a.nst"), Read("b.nst"));
    ExpectWellFormed("a.nst");

    EXPECT_EQ(again.IsXmlFile, 1);
    EXPECT_EQ(again.Version, 14);
    EXPECT_EQ(again.Material, nest.Material);
    EXPECT_EQ(again.SheetYMax, 60.25f);
    ASSERT_EQ(again.PartList.GetCount(), 2);
    EXPECT_EQ(again.PartList.GetHead()->Name, CString(u"C:\\Parts\\bracket.prt"));
    EXPECT_EQ(again.PartList.GetTail()->IsGroup, 1);
    ASSERT_EQ(again.SheetList.GetCount(), 2);
    const CSheetEntry& sheet = *again.SheetList.GetHead();
    EXPECT_EQ(sheet.Grain, 1);
    // Zones keep their number as their index through the file, so zones 0 and 24 come back at
    // their own places with nothing written between them.
    EXPECT_EQ(sheet.ClampZones[0].Enabled, 1);
    EXPECT_EQ(sheet.ClampZones[0].XMax, 24.0f);
    EXPECT_EQ(sheet.ClampZones[24].XMax, 0.5f);
    EXPECT_EQ(again.SheetList.GetTail()->Grain, 0);
    const CNestParms& p = *again.NestParms;
    EXPECT_TRUE(p.RampsAgree());
    // The four ramps are held by pointers, so this has to stop the test before the lines below
    // follow them.
    ASSERT_TRUE(p.CutoffRampStart && p.CutoffRampEnd && p.SlugCutParms.RampStart && p.SlugCutParms.RampEnd);
    EXPECT_EQ(p.CutoffRampStart->Value4, 10);
    EXPECT_EQ(p.CutoffRampEnd->AuxCut, 1);
    EXPECT_EQ(p.SlugCutParms.RampStart->Value1, 77);
    EXPECT_EQ(p.SlugCutParms.RampEnd->Value2, 33);
    EXPECT_EQ(p.EtchIDParms.Text, CString(u"ID <1>"));
    EXPECT_EQ(p.EtchHoleDia, 0.3125f);
    const CNestLayout& l = *again.LayoutList.GetHead();
    EXPECT_EQ(l.Reposition, 1);
    EXPECT_EQ(l.IndexDistance, 50.0f);
    ASSERT_EQ(l.InstanceLists.GetCount(), 1);
    const CInstanceList& list = *l.InstanceLists.GetHead();
    ASSERT_EQ(list.Instances.GetCount(), 2);
    // The first instance is written without a Sequence2 attribute, and -1 is what the field holds
    // when none is read.
    EXPECT_EQ(list.Instances.GetHead()->Sequence2, -1);
    EXPECT_EQ(list.Instances.GetTail()->Sequence2, 1);
    EXPECT_EQ(list.Instances.GetTail()->Mirror, 1);
    ASSERT_EQ(list.GridInstances.GetCount(), 1);
    EXPECT_EQ(list.GridInstances.GetHead()->VertSpace, 4.25);
    EXPECT_EQ(l.CommonEdges.GetCount(), 1);
    ASSERT_EQ(l.Cutoffs.GetCount(), 1);
    EXPECT_EQ(l.Cutoffs.GetHead()->Process, 3);
    EXPECT_EQ(l.Remnants.GetCount(), 1);
}

// The file's bytes are held against saved copies, so a change of writer keeps them: escapes,
// control characters, characters beyond Windows-1252, empty and conditional elements.
TEST_F(NestFileTest, SavedBytesMatchTheReferenceFiles)
{
    CNest rich;
    FillRichNest(rich);
    // Mixes the five XML special characters, white space that an attribute would otherwise lose, a
    // control character, the euro sign, and characters that need two and four bytes in UTF-8.
    rich.Material = u"Steel & \"Co\" <'x'>\t\r\n\x01 \u20AC \u00E9 \u03A9 \U0001F600";
    rich.NCName = u"\u00FF>";
    CNest grid;
    grid.GridNest = 1;
    grid.SheetXDim = 60;
    grid.SheetYDim = 30.5f;
    grid.NumCopies = 3;
    auto g = std::make_unique<CGridPartEntry>();
    g->Name = u"g&.prt";
    g->XInc = 2.5f;
    grid.GridPartList.AddTail(std::move(g));
    // Pointers are paired with the file names, so the nests themselves are not copied.
    for (const auto& [nest, file] : {std::pair<const CNest*, const char*>{&rich, "rich.nst"}, {&grid, "grid.nst"}}) {
        std::string expected;
        // TARNEX_NEST_REFERENCE must be defined by the build as a string holding the folder of the
        // reference files.
        ASSERT_EQ(tarnex::ReadFileBytes(std::string(TARNEX_NEST_REFERENCE) + "/" + file, expected),
                  tarnex::ReadResult::ok)
            << file;
        EXPECT_EQ(nest->XmlText(), expected) << file;
    }
}

TEST_F(NestFileTest, ElementsCarryTheirAttributesInWrittenOrder)
{
    CNest nest;
    FillRichNest(nest);
    pugi::xml_document doc;
    const std::string text = nest.XmlText();
    ASSERT_TRUE(doc.load_string(text.c_str()));
    const pugi::xml_node n = doc.child("Document").child("Nest");
    // The order is part of the format here: moving an attribute keeps the XML equivalent but
    // changes the bytes of each saved nest.
    EXPECT_EQ(AttributeNames(n), (Names{"Version", "NestValid", "Material", "NextSheetNum", "SequenceValid", "CNCValid",
                                        "IDNum", "Report", "XmaxYmax", "SheetXMax", "SheetYMax", "GridNest", "BestSize",
                                        "BestSizePerLayout", "UnlimitedSheets", "NCName"}));
    EXPECT_EQ(ChildNames(n), (Names{"PartList", "SheetList", "NestParms", "LayoutList"}));
    EXPECT_EQ(AttributeNames(n.child("PartList").child("Part")),
              (Names{"Name", "Order", "ID", "Quantity", "Filler", "Priority"}));
    EXPECT_EQ(AttributeNames(n.child("PartList").child("Group")),
              (Names{"Name", "ID", "Quantity", "Filler", "Priority"}));
    const pugi::xml_node sheet = n.child("SheetList").child("Sheet");
    EXPECT_EQ(AttributeNames(sheet), (Names{"Name", "Quantity", "Remnant", "Length", "Width", "XMin", "YMin", "XMax",
                                            "YMax", "Grain", "ClampsEnabled"}));
    // The rich nest's first sheet has Grain 1, written as Y, and its second has Grain 0, written
    // as X.
    EXPECT_STREQ(sheet.attribute("Grain").value(), "Y");
    EXPECT_STREQ(sheet.next_sibling("Sheet").attribute("Grain").value(), "X");
    // Each written zone names its own number, which is what lets the writer leave out the zones
    // between 0 and 24.
    std::vector<std::string> zones;
    for (const pugi::xml_node& z : sheet.children("ClampZone"))
        zones.push_back(z.attribute("Number").value());
    EXPECT_EQ(zones, (Names{"0", "24"}));
    EXPECT_EQ(AttributeNames(sheet.child("ClampZone")), (Names{"Number", "Enabled", "XMin", "YMin", "XMax", "YMax"}));

    const pugi::xml_node parms = n.child("NestParms");
    EXPECT_EQ(AttributeNames(parms), (Names{"Spacing",
                                            "SeqMethod",
                                            "FillerOnLast",
                                            "PartInSlug",
                                            "SlugFirst",
                                            "CL_Length",
                                            "MasterPlate",
                                            "SingleProg",
                                            "MasterUtil",
                                            "CommonLine",
                                            "CommonLineProx",
                                            "Method",
                                            "NestCorner",
                                            "NestDirection",
                                            "CreateRemnant",
                                            "MinRemnantSize",
                                            "CutCorner",
                                            "CutDirection",
                                            "CutStyle",
                                            "DivideSkeleton",
                                            "ParXAxis",
                                            "ParYAxis",
                                            "DivideFirst",
                                            "MaxX",
                                            "MaxY",
                                            "SheetEdgeDist",
                                            "PartEdgeDist",
                                            "SkeletonSeq",
                                            "SkeletonProc",
                                            "PvcEtch",
                                            "EtchHole",
                                            "EtchHoleDia",
                                            "PvcProc",
                                            "PvcHeadRaise",
                                            "PierceFirst",
                                            "PierceFirstRaise",
                                            "PierceFirstPart",
                                            "PierceFirstRapid",
                                            "PierceFirstM0",
                                            "VisionSystem",
                                            "IgnoreTabs",
                                            "EtchFirst",
                                            "CutoffRampFirst",
                                            "CutoffOptionalGas",
                                            "CutoffAntidive",
                                            "CutoffMinEdge",
                                            "CutoffOptionalStandoff",
                                            "CutoffM67Dwell",
                                            "CutoffM67DwellValue"}));
    EXPECT_EQ(ChildNames(parms), (Names{"CutoffRampStart", "CutoffRampEnd", "SlugCutParms", "EtchIDParms"}));
    EXPECT_EQ(ChildNames(parms.child("CutoffRampStart")), (Names{"NumSegments", "Length", "FeedrateUnits", "AuxCut",
                                                                 "Value1", "Value2", "Value3", "Value4", "Value5"}));
    EXPECT_EQ(AttributeNames(parms.child("SlugCutParms")),
              (Names{"Status", "ParallelX", "MinY", "MaxY", "ParallelY", "MinX", "MaxX", "PierceDist", "EndDist",
                     "Process", "OptGas", "OptStandoff"}));
    EXPECT_EQ(ChildNames(parms.child("SlugCutParms")), (Names{"RampStart", "RampEnd"}));
    EXPECT_EQ(AttributeNames(parms.child("EtchIDParms")),
              (Names{"Status", "UseName", "Text", "Process", "Font", "Height", "Width", "Location"}));

    const pugi::xml_node layout = n.child("LayoutList").child("Layout");
    EXPECT_EQ(
        AttributeNames(layout),
        (Names{
            "Num",          "Copies",        "PartArea",      "CutArea",        "RectArea",        "SheetArea",
            "Sheet",        "RectSheet",     "SheetLength",   "SheetWidth",     "NestedLength",    "NestedWidth",
            "Utilization",  "Reposition",    "FirstPosParts", "SecondPosParts", "FirstPosCutoffs", "SecondPosCutoffs",
            "BeginAtIndex", "IndexDistance", "RapidDistance", "CutDistance",    "RunTime",         "GridNest"}));
    EXPECT_EQ(ChildNames(layout), (Names{"InstanceList", "CommonEdge", "Cutoff", "RemnantList", "Bitmap"}));
    const pugi::xml_node list = layout.child("InstanceList");
    EXPECT_EQ(AttributeNames(list), (Names{"Part", "ID", "Order"}));
    EXPECT_EQ(ChildNames(list), (Names{"PartInstance", "GridInstance"}));
    // These attributes are on both instances. The second also has a mirror and a second sequence,
    // and the four extra attributes follow after the common ones instead of standing among them.
    const Names instance{"Id", "Sequence", "XMatrix", "YMatrix", "XLoc", "YLoc", "Angle", "Length", "Height"};
    EXPECT_EQ(AttributeNames(list.child("PartInstance")), instance);
    Names marked = instance;
    marked.insert(marked.end(), {"Manual", "UsedInRun", "Mirror", "Sequence2"});
    EXPECT_EQ(AttributeNames(list.child("PartInstance").next_sibling("PartInstance")), marked);
    EXPECT_EQ(AttributeNames(list.child("GridInstance")),
              (Names{"StartX", "StartY", "EndX", "EndY", "FirstX", "FirstY", "Rotation", "FirstLocX", "FirstLocY",
                     "Height", "Width", "HorzSpace", "VertSpace", "Rows", "Cols", "Sequence", "Mirror"}));
    EXPECT_EQ(
        AttributeNames(layout.child("CommonEdge")),
        (Names{"Id1", "Id2", "Edge1x1", "Edge1y1", "Edge2x1", "Edge2y1", "Edge1x2", "Edge1y2", "Edge2x2", "Edge2y2"}));
    EXPECT_EQ(AttributeNames(layout.child("Cutoff")), (Names{"Id1", "Id2", "Sequence", "SecondSeq", "StartX", "StartY",
                                                             "EndX", "EndY", "Process", "StartCut"}));
    EXPECT_FALSE(layout.child("RemnantList").child("Feature").empty());
}

TEST_F(NestFileTest, ValueTextsAndConditionalAttributes)
{
    CNest nest;
    nest.NestParms->Spacing = 0.125f;
    nest.NestParms->CL_Length = 1.0f;
    // MasterUtil is written as a whole number, so 64.5 becomes 65 and the reload below finds 65:
    // saving does not keep the fraction.
    nest.NestParms->MasterUtil = 64.5f;
    nest.GridNest = 1;
    nest.SheetXDim = 60;
    nest.SheetYDim = 30.5f;
    nest.NumCopies = 3;
    auto entry = std::make_unique<CPartEntry>();
    entry->Name = u"a.prt"; // a grid nest writes no part list
    nest.PartList.AddTail(std::move(entry));
    auto g = std::make_unique<CGridPartEntry>();
    g->Name = u"g.prt";
    g->XInc = 2.5f;
    nest.GridPartList.AddTail(std::move(g));
    pugi::xml_document doc;
    const std::string text = nest.XmlText();
    ASSERT_TRUE(doc.load_string(text.c_str()));
    const pugi::xml_node n = doc.child("Document").child("Nest");
    const Names names = AttributeNames(n);
    // GridNest is the twelfth attribute, at index 11, and the three grid values follow it
    // directly. They do not appear in the attribute list of the ordinary nest.
    EXPECT_EQ(Names(names.begin() + 12, names.begin() + 15), (Names{"SheetXDim", "SheetYDim", "NumCopies"}));
    EXPECT_EQ(ChildNames(n), (Names{"NestParms", "GridPartList"}));
    EXPECT_STREQ(n.child("NestParms").attribute("Spacing").value(), "0.125");
    EXPECT_STREQ(n.child("NestParms").attribute("CL_Length").value(), "1");
    EXPECT_STREQ(n.child("NestParms").attribute("MasterUtil").value(), "65");
    EXPECT_STREQ(n.attribute("SheetYDim").value(), "30.5");
    EXPECT_EQ(AttributeNames(n.child("GridPartList").child("Part")),
              (Names{"Name", "XLoc", "YLoc", "XInc", "YInc", "Angle", "Rows", "Cols"}));
    // Without its status a ramp element carries nothing else.
    EXPECT_TRUE(n.child("NestParms").child("CutoffRampStart").first_child().empty());

    Write("grid.grd", text);
    CNest again;
    ASSERT_EQ(again.Load(PathOf("grid.grd"), true).status, kStatusSuccess);
    EXPECT_EQ(again.NestParms->MasterUtil, 65.0f);
    EXPECT_EQ(again.NumCopies, 3);
    // The entry a.prt was in the nest but not in the text, so the reloaded list is empty.
    EXPECT_EQ(again.PartList.GetCount(), 0);
    ExpectWellFormed("grid.grd");
}

// Reals are saved with the text the general five-decimal formatting gives: values next to a
// rounding midpoint, rounding to zero or to a whole number, too large for the quick path, not
// finite, and a spread of values of every size.
TEST_F(NestFileTest, SavedRealsAreTheFiveDecimalTexts)
{
    // The first values surround the point where five decimals turn from zero to 0.00001: 0.000005
    // and 0.0000049 lie on either side of it, with both signs. Later ones carry into a new digit,
    // such as 99999.999995, or are too small for any decimal, such as 1e-320.
    std::vector<double> values = {0, -0.0, 0.000005, -0.000005, 0.0000049, -0.0000049, 1.234565, 2.675, 0.1, -36.00001,
                                  99999.999995, 123456789.123455, 999999999.99999, 1e9, -1e9, 1e300, 4.0000000001, -7.5,
                                  std::nan(""), HUGE_VAL, 0.000015, 1e-320, 17.000004999, 17.000005001,
                                  // Below the midpoint, though scaled by 10^5 they round onto it.
                                  0.031415, 0.024845, 5114.803645, 24947.407335, 5947252.532365};
    // A fixed seed gives the same values on each run, and the output of this engine is set by the
    // C++ standard.
    std::mt19937_64 random(7);
    for (int i = 0; i < 3000; ++i) {
        // The exponent runs from -6 to 9, so the values reach from below the last decimal up to
        // hundreds of millions.
        const double magnitude = std::pow(10.0, double(int(random() % 16)) - 6);
        // The top 53 bits divided by 2 to the 53rd give a fraction from 0 up to but not including
        // 1. Taking off 0.5 spreads the values over both signs.
        values.push_back((double(random() >> 11) / double(uint64_t(1) << 53) - 0.5) * magnitude);
    }
    CNest nest;
    auto layout = std::make_unique<CNestLayout>();
    auto list = std::make_unique<CInstanceList>();
    list->Part = u"a.prt";
    for (const double v : values) {
        auto i = std::make_unique<CPartInstance>();
        i->XLoc = v;
        list->Instances.AddTail(std::move(i));
    }
    layout->InstanceLists.AddTail(std::move(list));
    nest.LayoutList.AddTail(std::move(layout));
    ASSERT_EQ(nest.Save(PathOf("reals.nst")), kStatusSuccess);
    // The file is read with the XML parser and not with Load, because the values include a NaN and
    // an infinity, which Load refuses.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((dir_ / "reals.nst").c_str()));
    // Elements are matched to the values by position alone, which holds because the instances are
    // written in list order.
    size_t at = 0;
    for (const pugi::xml_node& i :
         doc.select_nodes("//PartInstance").begin()->node().parent().children("PartInstance")) {
        ASSERT_LT(at, values.size());
        EXPECT_EQ(std::string(i.attribute("XLoc").value()), tarnex::FormatTrimmed(values[at], 5)) << values[at];
        ++at;
    }
    // Catches instances missing at the end, which the loop by itself would not notice.
    EXPECT_EQ(at, values.size());
}

// The reader's quick path for plain decimals gives what the general number scan gives, and hands
// every other form to it; a number beyond the doubles is damage and refuses the file.
TEST_F(NestFileTest, InstanceRealsReadAsTheNumberScanReadsThem)
{
    for (const char* text :
         {"0.1", "-0", "+.5", "5.", "123456789.12345", "0.000012345678901", "999999999999999", "1234567890123456",
          "0.1234567890123456", "1e3", " 7.25", "2.5x", "-", ".", "1.2.3", "1.79769313486232e308", "-36.00001",
          // Around the eight-digit reads: runs of seven and eight digits on either side of the
          // point, and the characters next to the digits in the code table.
          "1234567.1234567", "-9999999.9999999", "12345678.5", "1.12345678", "12345678", "00000001.5", "+.", "-5.",
          "1:5", "1/5", "1.5/", "1.5:", "7\xC3\xA9", "0.0000001"}) {
        const std::string children =
            std::string("<LayoutList><Layout><InstanceList Part=\"a.prt\"><PartInstance XLoc=\"") + text +
            "\"/></InstanceList></Layout></LayoutList>";
        CNest nest;
        double expected = 0;
        // The result of the scan is not needed: text with no number in it, such as a lone minus
        // sign, is expected to leave the field at 0 just as expected stays 0 here.
        tarnex::ScanDouble(text, expected);
        // Taken by 1.79769313486232e308, which lies just above the largest double.
        if (!std::isfinite(expected)) {
            EXPECT_EQ(LoadText(nest, Doc("", children)), kNestFileReadError) << text;
            continue;
        }
        ASSERT_EQ(LoadText(nest, Doc("", children)), kStatusSuccess) << text;
        const double read = nest.LayoutList.GetHead()->InstanceLists.GetHead()->Instances.GetHead()->XLoc;
        EXPECT_EQ(read, expected) << text;
        // Minus zero equals zero in the comparison above, so the sign of "-0" has to be compared
        // separately.
        EXPECT_EQ(std::signbit(read), std::signbit(expected)) << text;
    }
}

// An instance's attributes are found by their whole names: names that share a field's first
// letters, or run past it, are not that field.
TEST_F(NestFileTest, InstanceAttributesMatchWholeNamesOnly)
{
    // Where no name matches, a field must keep the value a new instance has: -1 for Id and
    // Sequence2, 0 for Sequence and XLoc.
    struct Case {
        const char* attributes;
        int32_t id, sequence, sequence2;
        double xloc;
    };
    // The rows swap the order of Sequence and Sequence2, shorten and lengthen the names by a
    // letter, change their case, and use names of more than sixteen letters that begin like a
    // field. Each of the last two rows also has one correct name, to show that the wrong ones
    // beside it do no harm.
    const Case cases[] = {
        {"Id=\"4\" Sequence=\"5\" Sequence2=\"6\" XLoc=\"1.5\"", 4, 5, 6, 1.5},
        {"Sequence2=\"6\" Sequence=\"5\" XLoc=\"1.5\" Id=\"4\"", 4, 5, 6, 1.5},
        {"I=\"4\" Idd=\"4\" Sequenc=\"5\" Sequence22=\"6\" XLo=\"1\" XLocX=\"2\"", -1, 0, -1, 0},
        {"id=\"4\" SEQUENCE=\"5\" AVeryLongAttributeName=\"7\" XLoc=\"2\"", -1, 0, -1, 2},
        {"Sequence2XXXXXXXXXX=\"6\" IdXXXXXXXXXXXXXXX=\"3\" Id=\"8\"", 8, 0, -1, 0},
    };
    for (const Case& c : cases) {
        const std::string children = std::string("<LayoutList><Layout><InstanceList Part=\"a.prt\"><PartInstance ") +
                                     c.attributes + "/></InstanceList></Layout></LayoutList>";
        CNest nest;
        ASSERT_EQ(LoadText(nest, Doc("", children)), kStatusSuccess) << c.attributes;
        const CPartInstance& i = *nest.LayoutList.GetHead()->InstanceLists.GetHead()->Instances.GetHead();
        EXPECT_EQ(i.Id, c.id) << c.attributes;
        EXPECT_EQ(i.Sequence, c.sequence) << c.attributes;
        EXPECT_EQ(i.Sequence2, c.sequence2) << c.attributes;
        EXPECT_EQ(i.XLoc, c.xloc) << c.attributes;
    }
}

// However an instance's start tag is spelled, its fields read the same: quotes of either kind,
// blanks around the '=' or between attributes, character references, attributes the reader does
// not know, empty values, content.
TEST_F(NestFileTest, InstanceFieldsReadTheSameInEveryXmlSpelling)
{
    struct Case {
        const char* element;
        int32_t id, sequence;
        double xloc;
    };
    // The references &#52; and &#46; stand for 4 and the decimal point. An empty Id leaves -1 and
    // an empty XLoc 0, and a Sequence of x5 reads as 0 because no digit comes first.
    const Case cases[] = {
        {"<PartInstance Id=\"4\" Sequence=\"5\" XLoc=\"1.5\"/>", 4, 5, 1.5},
        {"<PartInstance Id='4' Sequence='5' XLoc='1.5'/>", 4, 5, 1.5},
        {"<PartInstance Id=\"4\" Sequence='5' XLoc=\"1.5\"/>", 4, 5, 1.5},
        {"<PartInstance Id = \"4\" Sequence=\n\"5\"\tXLoc=\"1.5\" />", 4, 5, 1.5},
        {"<PartInstance Id=\"4\"\r\n\t Sequence=\"5\"\n XLoc=\"1.5\"\n/>", 4, 5, 1.5},
        {"<PartInstance Id=\"&#52;\" Sequence=\"5\" XLoc=\"1&#46;5\"/>", 4, 5, 1.5},
        {"<PartInstance Note=\"a&amp;b\" Id=\"4\" Other=\"\" Sequence=\"5\" XLoc=\"1.5\"/>", 4, 5, 1.5},
        {"<PartInstance Id=\"\" Sequence=\"5\" XLoc=\"\"/>", -1, 5, 0},
        {"<PartInstance Id=\"4\" Sequence=\"5\" XLoc=\"12345678.5\"/>", 4, 5, 12345678.5},
        {"<PartInstance Id=\"4\" Sequence=\"x5\" XLoc=\"1.5\"/>", 4, 0, 1.5},
        {"<PartInstance Id=\"4\" Sequence=\"5\" XLoc=\"1.5\"><Note/></PartInstance>", 4, 5, 1.5},
        {"<PartInstance Id=\"4\" Sequence=\"5\" XLoc=\"1.5\">text</PartInstance>", 4, 5, 1.5},
        {"<PartInstance XLoc=\"1.5\" Sequence=\"5\" Id=\"4\"/>", 4, 5, 1.5},
    };
    for (const Case& c : cases) {
        // The plain instance after the tested one shows that reading goes on at the right place,
        // even where the tested element has content and its own end tag.
        const std::string children = std::string("<LayoutList><Layout><InstanceList Part=\"a.prt\">") + c.element +
                                     "<PartInstance Id=\"9\"/></InstanceList></Layout></LayoutList>";
        CNest nest;
        ASSERT_EQ(LoadText(nest, Doc("", children)), kStatusSuccess) << c.element;
        const CInstanceList& list = *nest.LayoutList.GetHead()->InstanceLists.GetHead();
        ASSERT_EQ(list.Instances.GetCount(), 2) << c.element;
        const CPartInstance& i = *list.Instances.GetHead();
        EXPECT_EQ(i.Id, c.id) << c.element;
        EXPECT_EQ(i.Sequence, c.sequence) << c.element;
        EXPECT_EQ(i.XLoc, c.xloc) << c.element;
        EXPECT_EQ(list.Instances.GetTail()->Id, 9) << c.element;
    }
}

// Text of an instance's written form where no reader takes an instance (a comment, CDATA, an
// attribute's value, an element the readers pass over, a second layout list) is read as what it
// is, and the instances round it as instances.
TEST_F(NestFileTest, InstanceTextWhereNoInstanceIsReadStaysWhatItIs)
{
    // This text has the form the nest itself writes. It stands before and after the piece under
    // test, so the reader has to find its way back to real instances after passing over the
    // lookalike.
    const std::string one = "<PartInstance Id=\"1\" XLoc=\"2.5\"/>";
    // Its Id of 7 gives it away if it is ever taken for an instance, since the real ones both have
    // Id 1.
    const std::string seven = "<PartInstance Id=\"7\" Sequence=\"3\"/>";
    struct Case {
        std::string inList, part, after;
    };
    const Case cases[] = {
        {"<!--" + seven + "-->", "a.prt", ""},
        {"<![CDATA[" + seven + "]]>", "a.prt", ""},
        {"<Other>" + seven + "</Other>", "a.prt", ""},
        {"", "'" + seven + "'", ""},
        {"", "a.prt",
         "<LayoutList><Layout><InstanceList Part=\"b.prt\">" + seven + "</InstanceList></Layout></LayoutList>"},
        {"<InstanceList Part=\"c.prt\">" + seven + "</InstanceList>", "a.prt", ""},
    };
    for (const Case& c : cases) {
        // The second text contains double quotes, so as an attribute value it has to stand in
        // single ones. The leading quote in the case marks this, and the comparison below expects
        // the value without the outer quotes.
        const std::string quoted = c.part[0] == '\'' ? c.part : "\"" + c.part + "\"";
        const std::string children = "<LayoutList><Layout><InstanceList Part=" + quoted + ">" + one + c.inList + one +
                                     "</InstanceList></Layout></LayoutList>" + c.after;
        CNest nest;
        ASSERT_EQ(LoadText(nest, Doc("", children)), kStatusSuccess) << children;
        // A second layout list adds nothing to the first.
        ASSERT_EQ(nest.LayoutList.GetCount(), 1) << children;
        const CInstanceList& list = *nest.LayoutList.GetHead()->InstanceLists.GetHead();
        EXPECT_EQ(list.Part, CString(c.part[0] == '\'' ? seven : c.part)) << children;
        ASSERT_EQ(list.Instances.GetCount(), 2) << children;
        for (const auto& i : list.Instances) {
            EXPECT_EQ(i->Id, 1) << children;
            EXPECT_EQ(i->XLoc, 2.5) << children;
        }
    }
}

// A file that breaks after instances of the written form breaks at the same place as one whose
// instances are spelled otherwise.
TEST_F(NestFileTest, ABrokenFileBreaksWhereItsTextBreaks)
{
    // The endings break the text in three ways: an end tag that does not match the open
    // InstanceList, a NestParms that is never closed, and a start tag that runs straight into the
    // closing tags.
    for (const char* end :
         {"</Layout>", "</InstanceList></Layout></LayoutList><NestParms>", "<PartInstance Id=\"2\""}) {
        // Only the quotes differ between the two texts and each is one character, so both have the
        // same length and their offsets can be compared directly.
        const auto text = [&](char quote) {
            std::string instances;
            // Several instances stand before the break, so an offset counted from the wrong
            // instance or from the start of the list would differ between the two.
            for (int k = 0; k < 3; ++k)
                instances +=
                    std::string("<PartInstance Id=") + quote + "1" + quote + " XLoc=" + quote + "2.5" + quote + "/>";
            return Doc("", "<LayoutList><Layout><InstanceList Part=\"a.prt\">" + instances + end, false);
        };
        int64_t offsets[2] = {-1, -1};
        for (const char quote : {'"', '\''}) {
            Write("in.nst", text(quote));
            CNest nest;
            const tarnex::CFileResult r = nest.Load(PathOf("in.nst"), true);
            EXPECT_EQ(r.status, kNestFileReadError) << end;
            EXPECT_EQ(nest.LayoutList.GetCount(), 0) << end;
            // Slot 0 holds the offset for double quotes, the form the nest writes, and slot 1 the
            // one for single quotes.
            offsets[quote == '"' ? 0 : 1] = r.offset;
        }
        EXPECT_EQ(offsets[0], offsets[1]) << end;
        // Equal offsets could still both be unset, so the break must also lie after the start of
        // the layout list.
        EXPECT_GT(offsets[0], int64_t(text('"').find("<LayoutList>"))) << end;
    }
}

// A number that is not finite or does not fit its field refuses the file, naming the field and its
// line, wherever it stands: an instance read ahead or from the tree, a sheet, a ramp, a remnant.
TEST_F(NestFileTest, NumbersThatAreNotNumbersRefuseTheFileWithTheirField)
{
    const struct {
        const char* children;
        const char* field;
    } cases[] = {
        {"<LayoutList><Layout><InstanceList Part=\"a.prt\">\n<PartInstance Id=\"1\" Angle=\"nan\"/>"
         "</InstanceList></Layout></LayoutList>",
         "Angle=\"nan\""},
        {"<LayoutList><Layout><InstanceList Part=\"a.prt\">\n<PartInstance Id='1' XLoc='-inf'/>"
         "</InstanceList></Layout></LayoutList>",
         "XLoc=\"-inf\""},
        {"<SheetList>\n<Sheet Name=\"s\" Quantity=\"1\" Length=\"1e308\"/></SheetList>", "Length=\"1e308\""},
        {"<SheetList>\n<Sheet Name=\"s\" Quantity=\"99999999999\"/></SheetList>", "Quantity=\"99999999999\""},
        {"<LayoutList>\n<Layout Num=\"1\"><RemnantList><Feature Ver=\"1\" X=\"nan\"><VectorList/></Feature>"
         "</RemnantList></Layout></LayoutList>",
         "X=\"nan\""},
    };
    for (const auto& c : cases) {
        Write("in.nst", Doc("", c.children));
        CNest nest;
        const tarnex::CFileResult r = nest.Load(PathOf("in.nst"), true);
        EXPECT_EQ(r.status, kNestFileReadError) << c.children;
        EXPECT_EQ(r.line, 3) << c.children;
        // The message puts the value in double quotes whatever the file used, as with the XLoc
        // written in single quotes.
        EXPECT_EQ(r.detail.ToUtf8(), std::string(c.field) + " is not a number the field holds") << c.children;
        // The refusal comes before anything reaches the nest, even when the fault is deep inside a
        // layout.
        EXPECT_EQ(nest.LayoutList.GetCount(), 0) << c.children;
    }
}

TEST_F(NestFileTest, InstanceIntegersReadAsTheIntegerScanReadsThem)
{
    for (const char* text :
         {"0", "-0", "+5", "00012", "-2147483648", "4294967297", "999999999999999999", "9999999999999999999",
          "-9999999999999999999", "0x1F", " 7", "12abc", "-", "+", "1234567", "-12345678", "7:", "7/", "5.0"}) {
        const std::string children =
            std::string("<LayoutList><Layout><InstanceList Part=\"a.prt\"><PartInstance Sequence=\"") + text +
            "\"/></InstanceList></Layout></LayoutList>";
        CNest nest;
        // Text the scan cannot read leaves the field at its default, so the expected value starts
        // from a new instance.
        int32_t expected = CPartInstance().Sequence;
        int64_t v = 0;
        const bool scanned = tarnex::ScanInteger(text, v);
        // Beyond the 32 bits of the field, signed or not, the number is damage.
        if (scanned && (v < INT32_MIN || v > int64_t(UINT32_MAX))) {
            EXPECT_EQ(LoadText(nest, Doc("", children)), kNestFileReadError) << text;
            continue;
        }
        ASSERT_EQ(LoadText(nest, Doc("", children)), kStatusSuccess) << text;
        // A number above the signed range but within 32 bits is kept by its bits: 3000000000 would
        // read as -1294967296. One beyond that, such as 4294967297, was refused above.
        if (scanned)
            expected = int32_t(uint32_t(uint64_t(v)));
        EXPECT_EQ(nest.LayoutList.GetHead()->InstanceLists.GetHead()->Instances.GetHead()->Sequence, expected) << text;
    }
}

TEST_F(NestFileTest, InterleavedPartAndGridInstancesKeepTheirOrder)
{
    // The two kinds go into separate lists, each in file order. The unknown element has an Id as
    // well, so 9 among the ids would show that it was taken for an instance. The comment node must
    // not end the reading either.
    const std::string children = "<LayoutList><Layout><InstanceList Part=\"a.prt\">"
                                 "<PartInstance Id=\"1\"/><GridInstance Rows=\"2\"/><!-- note -->"
                                 "<PartInstance Id=\"3\"/><Other Id=\"9\"/><GridInstance Rows=\"4\"/>"
                                 "</InstanceList></Layout></LayoutList>";
    CNest nest;
    ASSERT_EQ(LoadText(nest, Doc("", children)), kStatusSuccess);
    const CInstanceList& list = *nest.LayoutList.GetHead()->InstanceLists.GetHead();
    std::vector<int32_t> ids, rows;
    for (const auto& i : list.Instances)
        ids.push_back(i->Id);
    for (const auto& g : list.GridInstances)
        rows.push_back(g->Rows);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(rows, (std::vector<int32_t>{2, 4}));
}

TEST_F(NestFileTest, SheetListReaderRules)
{
    CNest nest;
    // Four sheets go in and three come out, since the remnant without a name is dropped. The first
    // and third have no name and are named from their size.
    const std::string sheets = "<SheetList>"
                               "<Sheet Length=\"96\" Width=\"48\"/>"
                               "<Sheet Remnant=\"1\" Length=\"20\" Width=\"10\"/>" // a remnant without a file
                               "<Sheet Length=\"2438.4\" Width=\"1219.2\" Units=\"Metric\"/>"
                               "<Sheet Name=\"S\" Grain=\"q\"><ClampZone Number=\"30\" Enabled=\"1\" XMax=\"5\"/>"
                               "<ClampZone Number=\"2\" Enabled=\"1\" XMin=\"1\" XMax=\"5\"/></Sheet>"
                               "</SheetList>";
    ASSERT_EQ(LoadText(nest, Doc("NextSheetNum=\"1\"", sheets)), kStatusSuccess);
    ASSERT_EQ(nest.SheetList.GetCount(), 3);
    auto it = nest.SheetList.begin();
    // The name ends in the next sheet number, which starts at 1 here and goes up with each sheet
    // named this way. The dropped remnant uses none, so the metric sheet gets 2.
    EXPECT_EQ((*it)->Name, CString(u"96.000 in. x 48.000 in.[1]"));
    ++it;
    // The name keeps the millimetres of the file while the length is converted: 2438.4 / 25.4 = 96
    // inches.
    EXPECT_EQ((*it)->Name, CString(u"2438.40 mm. x 1219.20 mm.[2]"));
    EXPECT_NEAR((*it)->Length, 96.0f, 1e-4);
    ++it;
    // A letter that is neither X nor Y reads as 2.
    EXPECT_EQ((*it)->Grain, 2);
    EXPECT_EQ((*it)->ClampZones[2].XMin, 1.0f);
    // Counts over the whole array to show that zone 30, which has no place in it, did not switch
    // on another one.
    int enabled = 0;
    for (const CClampZone& z : (*it)->ClampZones)
        enabled += z.Enabled;
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(nest.NextSheetNum, 3);
}

TEST_F(NestFileTest, PartAndGridListReaderRules)
{
    CNest nest;
    // An element of an unknown name still takes a place in the list, but its Name is not read. An
    // empty Part is kept as well, with a quantity of 1.
    const std::string children =
        "<PartList><Part Name=\"a.prt\" Quantity=\"4\"/><Group Name=\"g.grp\" ID=\"9\"/><Part/><Other "
        "Name=\"x\"/></PartList>"
        "<GridPartList Units=\"METRIC\"><Part Name=\"m.prt\" XLoc=\"25.4\" YInc=\"50.8\"/><Part/></GridPartList>";
    ASSERT_EQ(LoadText(nest, Doc("BestSize=\"1\"", children)), kStatusSuccess);
    ASSERT_EQ(nest.PartList.GetCount(), 4);
    auto it = nest.PartList.begin();
    EXPECT_EQ((*it)->Quantity, 4);
    EXPECT_EQ((*it)->ID, CString(u"1")); // numbered after loading
    ++it;
    EXPECT_EQ((*it)->IsGroup, 1);
    // An ID given in the file is kept, so only entries without one are numbered.
    EXPECT_EQ((*it)->ID, CString(u"9"));
    ++it;
    EXPECT_TRUE((*it)->Name.IsEmpty());
    EXPECT_EQ((*it)->Quantity, 1);
    ++it;
    EXPECT_TRUE((*it)->Name.IsEmpty());
    ASSERT_EQ(nest.GridPartList.GetCount(), 2);
    // Units stands on the list and applies to the parts in it: 25.4 mm is 1 inch and 50.8 mm is 2.
    EXPECT_NEAR(nest.GridPartList.GetHead()->XLoc, 1.0f, 1e-6);
    EXPECT_NEAR(nest.GridPartList.GetHead()->YInc, 2.0f, 1e-6);
    EXPECT_EQ(nest.UnlimitedSheets, 1); // taken from BestSize when missing
}

TEST_F(NestFileTest, LayoutReaderUpgradesFirstPosCutoffs)
{
    CNest nest;
    // The first layout has no FirstPosCutoffs, so all three of its cutoffs are counted in the
    // first position. The second gives 1, which stands although it has two cutoffs.
    const std::string layouts = "<LayoutList><Layout><Cutoff/><Cutoff/><Cutoff/></Layout>"
                                "<Layout FirstPosCutoffs=\"1\"><Cutoff/><Cutoff/></Layout></LayoutList>";
    ASSERT_EQ(LoadText(nest, Doc("", layouts)), kStatusSuccess);
    ASSERT_EQ(nest.LayoutList.GetCount(), 2);
    EXPECT_EQ(nest.LayoutList.GetHead()->FirstPosCutoffs, 3);
    EXPECT_EQ(nest.LayoutList.GetTail()->FirstPosCutoffs, 1);
}

TEST_F(NestFileTest, FailedLoadsKeepTheNestAsItWas)
{
    struct Case {
        const char* what;
        std::string bytes;
        int status;
    };
    // The length is passed because the text holds zero bytes, at the first of which a plain C
    // string would end.
    const std::string utf16 = std::string("\xFF\xFE<\0?\0x\0m\0l\0", 12);
    // The samples cover text that is no nest, text that breaks off, and a binary file whose first
    // four bytes give version 3. Only the last is told apart as too old; the others give the read
    // error.
    const std::vector<Case> cases = {
        {"no NestParms", Doc("", "<PartList><Part Name=\"x.prt\"/></PartList>", false), kNestFileReadError},
        {"no Nest", "<?xml version=\"1.0\" ?>\n<Document/>\n", kNestFileReadError},
        {"cut off", Doc("", "").substr(0, 60), kNestFileReadError},
        {"XML declaration after byte ten",
         "          <?xml version=\"1.0\" ?><Document><Nest><NestParms/></Nest></Document>", kNestFileReadError},
        {"UTF-16", utf16, kNestFileReadError},
        {"archive of version 3", std::string("\x03\0\0\0", 4), kNestFileTooOld},
        {"empty", "", kNestFileReadError},
    };
    for (const Case& c : cases) {
        CNest nest;
        // The nest is filled first so that a load which clears or changes it before failing shows
        // up in the text compared below.
        FillRichNest(nest);
        const std::string before = nest.XmlText();
        EXPECT_EQ(LoadText(nest, c.bytes), c.status) << c.what;
        EXPECT_EQ(nest.XmlText(), before) << c.what;
    }
    CNest nest;
    EXPECT_EQ(nest.Load(PathOf("missing.nst")).status, kNestFileCannotOpen);
}

TEST_F(NestFileTest, SaveIntoReadOnlyFolderFailsAndKeepsTheOldFile)
{
    CNest nest;
    // An empty nest is saved first and filled afterwards, so the old file and the one that must
    // not be written differ.
    ASSERT_EQ(nest.Save(PathOf("keep.nst")), kStatusSuccess);
    const std::string before = Read("keep.nst");
    FillRichNest(nest);
    const int status = SaveIntoReadOnlyFolder(dir_.path(), [&] { return nest.Save(PathOf("keep.nst")); });
    // As root the helper hands back only the low eight bits of the status, as many as a process
    // exit code carries.
    EXPECT_EQ(status, geteuid() == 0 ? kNestFileWriteError & 0xFF : kNestFileWriteError);
    EXPECT_EQ(Read("keep.nst"), before);
}

// --- the archive form: a small writer for the cases the struct writer script does not cover ---

struct ArchiveWriter {
    CArchive ar;
    // Classes and objects draw their indexes from one count, which starts at 1.
    int nextIndex = 1;
    std::map<std::string, int> classes;
    // A new-class tag on first use, a class reference afterwards; every object takes an index.
    void Tag(const std::string& name, uint16_t schema)
    {
        auto it = classes.find(name);
        if (it == classes.end()) {
            // A new class is announced by 0xFFFF, its schema, the length of its name and the name
            // without a closing zero. The class takes one index and the object after it the next.
            ar << uint16_t(0xFFFF) << schema << uint16_t(name.size());
            ar.Write(name.data(), name.size());
            classes[name] = nextIndex++;
        } else {
            // The top bit marks a reference to a known class. In the nest written below,
            // CPartInstance is class 5 after the layout and the instance list took 1 to 4, so its
            // second and third instances are written as 0x8005.
            ar << uint16_t(0x8000 | it->second);
        }
        ++nextIndex;
    }
    std::string Bytes() const { return std::string(ar.Buffer().begin(), ar.Buffer().end()); }
};

// A nest of version 9 with one layout of schema 1 (a cut-sequence list) holding three instances.
std::string LegacySequenceNest(float sheetXMax)
{
    // The stream has no field names, so order and width are the whole format. The casts and the
    // form of each literal choose how many bytes go out, and a change of type shifts everything
    // after it.
    ArchiveWriter w;
    w.ar << int32_t(9) << int32_t(0) << int32_t(0); // version, no parts, no sheets
    w.ar << uint16_t(0);                            // no parameters
    w.ar << int32_t(0) << int32_t(1);               // dropped, one layout
    w.Tag("CNestLayout", 1);
    w.ar << int32_t(1) << int32_t(1) << int32_t(0) << 10.0 << 9.0 << 100.0 << CString(u"S") << int32_t(1);
    w.ar << 96.0 << 48.0 << 50.0 << 20.0 << 10.0;
    w.ar << int32_t(1); // one instance list
    w.Tag("CInstanceList", 1);
    w.ar << CString(u"p.prt") << int32_t(3) << int32_t(0);
    // The instances stand in the order 5, 6, 7, which differs from the cut order given further
    // down, so the two cannot be mixed up unnoticed.
    for (int id : {5, 6, 7}) {
        w.Tag("CPartInstance", 1);
        w.ar << int32_t(id) << 1.0 << 2.0 << 3.0 << 4.0 << 0.0 << 5.0 << 6.0;
    }
    w.ar << int32_t(0); // no common edges
    w.ar << int32_t(3); // the cut order: 7, 5, 6
    for (int id : {7, 5, 6}) {
        w.Tag("CSeqInstance", 1);
        w.ar << int32_t(id);
    }
    w.ar << uint16_t(0);                                   // no summary
    w.ar << int32_t(1) << CString(u"Steel") << int32_t(2); // NestValid, Material, NextSheetNum
    w.ar << int32_t(1) << int32_t(0) << CString(u"r.txt"); // SequenceValid, CNCValid, Report
    // The two sheet limits are floats, unlike the sizes in the layout, hence the f on the literal.
    w.ar << int32_t(1) << sheetXMax << 60.0f;              // XmaxYmax, SheetXMax, SheetYMax
    return w.Bytes();
}

TEST_F(NestFileTest, ArchiveLegacySequencesAndValidityRule)
{
    CConfigData config;
    config.LocateSheetAtMax = 1;
    config.LocateSheetX = 120;
    config.LocateSheetY = 60;
    // Holds a pointer to the configuration, so config is declared first and outlives the nests
    // made in the loop.
    CNestServices services;
    services.Config = &config;
    struct Case {
        float sheetXMax;
        int32_t nestValid;
    };
    // The configured maximum is 120. A nest saved with 120.0005 still counts as the same and stays
    // valid, while one with 120.01 loses the NestValid of 1 that its file carries.
    for (const Case c : {Case{120.0005f, 1}, Case{120.01f, 0}}) {
        CNest nest(services);
        ASSERT_EQ(LoadText(nest, LegacySequenceNest(c.sheetXMax)), kStatusSuccess);
        EXPECT_EQ(nest.IsXmlFile, 0);
        EXPECT_EQ(nest.NestValid, c.nestValid) << c.sheetXMax;
        EXPECT_EQ(nest.Material, CString(u"Steel"));
        // The archive holds neither parameters nor a summary, but the loaded nest has both, so
        // code after a load can use them without a check.
        ASSERT_TRUE(nest.NestParms && nest.Summary);
        const CNestLayout& l = *nest.LayoutList.GetHead();
        std::vector<int> sequence;
        for (const CPartInstance* i : l.InstanceLists.GetHead()->Instances)
            sequence.push_back(i->Sequence);
        // The cut list 7, 5, 6 gives instance 7 the number 1, instance 5 the number 2 and instance
        // 6 the number 3. Read in list order 5, 6, 7 this is 2, 3, 1.
        EXPECT_EQ(sequence, (std::vector<int>{2, 3, 1}));
        EXPECT_EQ(l.FirstPosCutoffs, 0);
    }
}

// Each layout carries its picture: the sheet 640 pixels wide with its parts, a GIF in Base64 that
// Qt's own GIF reader reads. A layout whose part is not loaded has an empty picture.
TEST_F(NestFileTest, EachLayoutCarriesItsPictureAsAGif)
{
    CNest nest;
    const CPart& part = AddRectanglePartAndSheet(nest);
    // Both layouts use the same sheet and the same extents. Only the part's name differs, so it
    // alone decides whether there is a picture.
    for (const char16_t* name : {u"r.prt", u"missing.prt"}) {
        auto layout = std::make_unique<CNestLayout>();
        layout->Sheet = u"S";
        auto list = std::make_unique<CInstanceList>();
        list->Part = name;
        auto i = std::make_unique<CPartInstance>();
        i->Id = 1;
        i->XMatrix = 1;
        i->YMatrix = 2;
        i->ComputeExtents(part);
        list->Instances.AddTail(std::move(i));
        layout->InstanceLists.AddTail(std::move(list));
        nest.LayoutList.AddTail(std::move(layout));
    }
    ASSERT_EQ(nest.Save(PathOf("p.nst")), kStatusSuccess);
    ExpectWellFormed("p.nst");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((dir_ / "p.nst").c_str()));
    const pugi::xml_node layouts = doc.child("Document").child("Nest").child("LayoutList");
    const pugi::xml_node first = layouts.child("Layout");
    QImage picture;
    // Naming the format makes Qt read the bytes as a GIF and not guess from their content.
    ASSERT_TRUE(picture.loadFromData(QByteArray::fromBase64(first.child("Bitmap").child_value()), "GIF"));
    ASSERT_EQ(picture.width(), 640);
    ASSERT_EQ(picture.height(), 320);
    // 64 pixels an inch, y up from the bottom row: the part from (1, 2) to (5, 4) on a grey sheet.
    auto at = [&](double x, double y) { return picture.pixel(int(x * 64), 319 - int(y * 64)) & 0xFFFFFFu; };
    EXPECT_EQ(at(8, 1), 0xDCDCDCu);
    // The colour of the part is left open, and only the sheet's grey and the white background are
    // ruled out.
    EXPECT_NE(at(3, 3), 0xDCDCDCu);
    EXPECT_NE(at(3, 3), 0xFFFFFFu);
    // The element is still written for the layout without a picture, but with no text in it.
    EXPECT_STREQ(first.next_sibling("Layout").child("Bitmap").child_value(), "");

    // The image starts at one pixel, so the size checked after the load can only come from the
    // picture in the file.
    CPartImage image(1, 1, 0);
    CNest again;
    ASSERT_EQ(again.Load(PathOf("p.nst"), true, &image).status, kStatusSuccess);
    EXPECT_EQ(image.Width(), 640);
    // The same pixel is read from the loaded image and from Qt's decoding, which compares the two
    // GIF readers.
    EXPECT_EQ(image.Pixel(3 * 64, 319 - 3 * 64), uint32_t(at(3, 3)));
}

TEST_F(NestFileTest, EveryTruncationOfAGoodFileGivesAStatus)
{
    CNest rich;
    FillRichNest(rich);
    const std::string samples[] = {rich.XmlText(), LegacySequenceNest(120)};
    for (const std::string& sample : samples) {
        // The long XML text is cut at every seventh byte to keep the run short, and a sample of up
        // to 4000 bytes at each one. Length 0 is included, the full length is not.
        for (size_t n = 0; n < sample.size(); n += (sample.size() > 4000 ? 7 : 1)) {
            CNest nest;
            const int status = LoadText(nest, sample.substr(0, n));
            // Success is allowed because a cut can fall after the last thing the reader needs.
            // What matters is that each load returns with one of the known statuses.
            EXPECT_TRUE(status == kNestFileReadError || status == kNestFileTooOld || status == kStatusSuccess) << n;
        }
    }
}

} // namespace
