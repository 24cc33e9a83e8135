/*
 * Exercises the configuration object through its resets, its lookups and the XML form of its clamp
 * zones. The resets for time study and posting derive their values from the machine type, table
 * size and fast-pack flag, so the tests set those fields first and then call the reset. Lookups
 * search the process entries by material and process. The XML is written and read back in memory;
 * only the test of library choices puts files in a folder.
 */
#include "common/XmlDoc.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfigDataReset, GivesTheDefaultMachine)
{
    CConfigData c;
    // Each of these differs from its default, so the checks after Reset show that it puts values
    // back, not merely that the constructor set them.
    c.Name = u"Other";
    c.MachineType = 14;
    c.ClampZones[3].Enabled = 1;
    c.ProcessEntries.AddTail(std::make_unique<CProcParmEntry>(CLaserReg{}));
    c.Reset();
    EXPECT_EQ(c.Name, CString(u"DEFAULT"));
    EXPECT_EQ(c.MachineType, 5);
    EXPECT_EQ(c.TableSize, 2);
    for (const CClampZone& z : c.ClampZones)
        EXPECT_EQ(z.Enabled, 0);
    EXPECT_TRUE(c.ProcessEntries.IsEmpty());
    EXPECT_EQ(c.ProcessNames[0], CString(u"Cut"));
    EXPECT_EQ(c.ProcessNames[1], CString(u"Etch"));
    // User names trail the index by one because Cut and Etch take the first two places.
    EXPECT_EQ(c.ProcessNames[11], CString(u"User10"));
    // Time study of type 5 on the 6 x 12 table without fast pack.
    EXPECT_EQ(c.RapidSpeed, 6000);
    EXPECT_FLOAT_EQ(c.RapidAccel, 1.0f);
    EXPECT_FLOAT_EQ(c.ContourAccel, 1.0f);
    EXPECT_EQ(c.MaxCuttingJerk, 18000);
    EXPECT_EQ(c.RapidJerk, 8000);
    EXPECT_FLOAT_EQ(c.NozzleToProbe, 6.98f);
    // Twelve feet by six in inches: 12 x 12 = 144 along X and 6 x 12 = 72 along Y.
    EXPECT_FLOAT_EQ(c.LocateSheetX, 144);
    EXPECT_FLOAT_EQ(c.LocateSheetY, 72);
    EXPECT_EQ(c.ReportStyleSheet, CString(u"Detailed.xsl"));
    EXPECT_EQ(c.SorterMaterialNames[2], CString(u"Aluminum"));
    EXPECT_EQ(c.RepoProbeHoleLeadInFeed, -30);
}

TEST(ConfigDataReset, ArcFeedTableRisesWithTolerance)
{
    // No reset is called here: a newly built configuration already has its table filled.
    CConfigData c;
    const float tolerances[4] = {0.003f, 0.004f, 0.005f, 0.006f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(c.ArcFeedTable[i].Tolerance, tolerances[i]);
        EXPECT_GT(c.ArcFeedTable[i].Radius, 2.0f);
        EXPECT_LE(c.ArcFeedTable[i].Radius, 100.0f);
        EXPECT_GT(c.ArcFeedTable[i].Feedrate, 0);
        if (i > 0) {
            // The feed must rise strictly from row to row; equal neighbours fail too.
            EXPECT_GT(c.ArcFeedTable[i].Feedrate, c.ArcFeedTable[i - 1].Feedrate);
        }
    }
}

TEST(ConfigDataTimeStudy, FollowsTheMachineType)
{
    CConfigData c;
    c.MachineType = 15;
    // The same object goes through all the types below, so a value that one reset does not write
    // is still there for the next.
    c.ResetTimeStudy();
    EXPECT_EQ(c.RapidJerk, 3860);
    EXPECT_EQ(c.MaxCuttingJerk, 3860);
    EXPECT_EQ(c.RapidSpeed, 5868);

    c.MachineType = 14;
    c.ResetTimeStudy();
    EXPECT_EQ(c.RapidJerk, 11582);
    EXPECT_EQ(c.MaxCuttingJerk, 11582);

    // The older controls leave the jerks and ramp times alone.
    c.MachineType = 3;
    // Four different marks, so that a write to any of these fields, or a mix-up between them,
    // would show.
    c.RapidJerk = 1;
    c.MaxCuttingJerk = 2;
    c.ContourRampTime = 3;
    c.RapidRampTime = 4;
    c.ResetTimeStudy();
    EXPECT_EQ(c.RapidJerk, 1);
    EXPECT_EQ(c.MaxCuttingJerk, 2);
    EXPECT_EQ(c.ContourRampTime, 3);
    EXPECT_EQ(c.RapidRampTime, 4);
    EXPECT_EQ(c.RapidSpeed, 1200);
    EXPECT_EQ(c.G89Time, 1150);

    c.MachineType = 16;
    // The acceleration of 1.8 is expected for table size 0; the size is set along with the type
    // because the reset may depend on both.
    c.TableSize = 0;
    c.ResetTimeStudy();
    EXPECT_EQ(c.RapidSpeed, 7200);
    EXPECT_FLOAT_EQ(c.RapidAccel, 1.8f);
    EXPECT_EQ(c.BeamSizeChangeTime, 100);
    EXPECT_EQ(c.ShutterOpenTime, 0);

    c.MachineType = 7;
    // The fast-pack flag is set before the reset, and the accelerations differ from the 1.0 that
    // type 5 gets on its default table.
    c.FastPackMachine = 1;
    c.TableSize = 1;
    c.ResetTimeStudy();
    EXPECT_FLOAT_EQ(c.RapidAccel, 1.5f);
    EXPECT_FLOAT_EQ(c.ContourAccel, 1.65f);
    EXPECT_EQ(c.SmartRapidJerk, 18000);
}

TEST(ConfigDataCommonPosting, LocatesTheSheetByTableSize)
{
    CConfigData c;
    // Rows are indexed by TableSize and hold X, then Y. Size 4 has no sheet position of its own
    // and gives zeros.
    const float expected[5][2] = {{98, 49}, {120, 60}, {144, 72}, {240, 96}, {0, 0}};
    for (int t = 0; t < 5; ++t) {
        c.TableSize = t;
        c.ResetCommonPosting();
        EXPECT_FLOAT_EQ(c.LocateSheetX, expected[t][0]) << t;
        EXPECT_FLOAT_EQ(c.LocateSheetY, expected[t][1]) << t;
    }
    // The probe distance follows the machine type, not the table: TableSize is still 4 from the
    // loop.
    c.MachineType = 2;
    c.ResetCommonPosting();
    EXPECT_FLOAT_EQ(c.NozzleToProbe, 3.69f);
    c.MachineType = 1;
    c.ResetCommonPosting();
    EXPECT_FLOAT_EQ(c.NozzleToProbe, 5.6f);
}

TEST(ConfigDataLookups, FirstActiveDprntAndWeightFactor)
{
    CConfigData c;
    int index = -1;
    EXPECT_FALSE(c.FirstActiveDprnt(index));
    // A failed search overwrites index as well, from -1 to 6, so callers must go by the returned
    // flag before using it.
    EXPECT_EQ(index, 6);
    c.Dprnt[4].Enabled = 1;
    EXPECT_TRUE(c.FirstActiveDprnt(index));
    EXPECT_EQ(index, 4);

    auto entry = std::make_unique<CProcParmEntry>(CLaserReg{});
    entry->Material = u"MS 0.250";
    entry->WeightFactor = 0.071f;
    entry->Process = 2;
    c.ProcessEntries.AddTail(std::move(entry));
    // Materials match without regard to case, and an unknown material gives 0 rather than an
    // error.
    EXPECT_FLOAT_EQ(c.GetProcessWeightFactor(u"ms 0.250"), 0.071f);
    EXPECT_FLOAT_EQ(c.GetProcessWeightFactor(u"AL 0.125"), 0);

    CDefaultPartProps props{CLaserReg{}};
    // Material alone is not enough: the entry has process 2, so asking for process 1 finds nothing
    // and returns 0.
    EXPECT_EQ(c.CopyProcessProps(props, u"MS 0.250", 1), 0);
    c.ProcessEntries.GetHead()->Props->CornerLoop = 1;
    EXPECT_EQ(c.CopyProcessProps(props, u"MS 0.250", 2), 1);
    EXPECT_EQ(props.CornerLoop, 1);
}

TEST(ConfigDataLookups, LibraryFolderOfTheOlderControlsIsThePathsFolder)
{
    CConfigData c;
    // For type 2 the library path names a file, so its folder is the part before the last
    // separator, with backslashes turned to slashes. Types 3 and 5 below return the path as it
    // stands.
    c.LibraryPath = u"C:\\Lasers\\table.dat";
    c.MachineType = 2;
    EXPECT_EQ(c.GetLibraryFolder(), CString(u"C:/Lasers"));
    c.LibraryPath = u"table.dat";
    EXPECT_EQ(c.GetLibraryFolder(), CString());
    c.MachineType = 3;
    EXPECT_EQ(c.GetLibraryFolder(), CString(u"table.dat"));
    c.MachineType = 5;
    c.LibraryPath = u"/libs";
    EXPECT_EQ(c.GetLibraryFolder(), CString(u"/libs"));
}

TEST(ClampZoneXml, UnusedZonesAreLeftOutUnlessAllAreAsked)
{
    CXmlDoc doc(u"Sheet");
    CClampZone unused;
    // A limit as small as 0.0005 does not make a zone used. The zone is skipped when written as
    // number 1 and kept as number 3, where all zones are asked for.
    unused.XMax = 0.0005f;
    unused.WriteXml(doc, 1, false);
    CClampZone used;
    used.Enabled = 1;
    used.XMin = 1.5f;
    used.YMax = 25.4f;
    used.WriteXml(doc, 2, false);
    unused.WriteXml(doc, 3, true);

    CXmlDoc read;
    ASSERT_TRUE(read.SetDoc(doc.GetDoc()));
    // The reader must stand on the root element before the zones are read; each ReadXml then moves
    // on to the next zone.
    read.ResetPos();
    read.FindElem();
    CClampZone z;
    int number = -1;
    ASSERT_EQ(z.ReadXml(read, number, 1.0), 1);
    // Number 1 was left out of the document, so the first zone found is number 2.
    EXPECT_EQ(number, 2);
    EXPECT_EQ(z.Enabled, 1);
    EXPECT_FLOAT_EQ(z.XMin, 1.5f);
    ASSERT_EQ(z.ReadXml(read, number, 25.4), 1);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(z.ReadXml(read, number, 1.0), 0);

    // Going back to the first child reads zone 2 again, now with a divisor: 25.4 / 25.4 = 1, as
    // from millimetres to inches.
    read.ResetChildPos();
    ASSERT_EQ(z.ReadXml(read, number, 25.4), 1);
    EXPECT_FLOAT_EQ(z.YMax, 1.0f);
}

} // namespace

#include "tests/config/ConfigTestFolder.h"

#include <filesystem>
#include <fstream>

namespace {

using ConfigDataChoices = ConfigTestFolder;

TEST_F(ConfigDataChoices, LibrariesOfAnyCaseSortedWithoutCase)
{
    for (const char* name : {"steel.LIB", "Alu.lib", "beta.Lib", "notes.txt"})
        std::ofstream(dir / name) << "x";
    CConfigData c;
    c.LibraryPath = folder;
    // The name passed in joins the list although no such file exists, so a current choice stays
    // selectable; notes.txt is left out.
    EXPECT_EQ(c.LibraryChoices(u"zinc.lib"),
              (std::vector<CString>{u"Alu.lib", u"beta.Lib", u"steel.LIB", u"zinc.lib"}));
    // ALU.LIB is the same as Alu.lib on disk, so nothing is added and three remain.
    EXPECT_EQ(c.LibraryChoices(u"ALU.LIB").size(), 3u);

    for (const char16_t* m : {u"MS", u"", u"SS", u"MS"}) {
        auto e = std::make_unique<CProcParmEntry>(CLaserReg{});
        e->Material = m;
        c.ProcessEntries.AddTail(std::move(e));
    }
    // Materials keep the order of the entries, without blanks or repeats, and the one passed in is
    // appended when absent: AL comes last, unsorted.
    EXPECT_EQ(c.MaterialChoices(u"AL"), (std::vector<CString>{u"MS", u"SS", u"AL"}));
}

} // namespace
