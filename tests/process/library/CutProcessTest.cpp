/*
 * Checks how CCutProcess turns cutting parameters into G-code text and how it finds those
 * parameters. The values come either from a library record or, on the older controls, from a
 * numbered set of scaled integers, and the same Format methods serve both. The block tests fill
 * one source by hand and compare whole strings, so a changed digit, letter or word order fails
 * them. The find tests take the longer way: an entry in config.ProcessEntries is matched by
 * material and process, then its file or table row is loaded, while a Log records what the user
 * would have been shown.
 */
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "process/library/CutProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <utility>

using namespace tarnex::process;

namespace {

// Takes the Format method as a member pointer so that G89 and G102 share one check: the returned
// count must equal the length of the text. It uses EXPECT because gtest's ASSERT macros cannot be
// used in a function that returns a value.
CString Block(int (CCutProcess::*format)(CString&, bool) const, const CCutProcess& p, bool metric)
{
    CString out;
    const int n = (p.*format)(out, metric);
    EXPECT_EQ(n, out.GetLength());
    return out;
}

// What the headless interaction was asked or shown, one line each.
struct Log {
    // Declared before ui, whose callback appends to it, so it is built first and destroyed last.
    std::vector<CString> lines;
    // The callback holds the address of this Log, so a copied or moved Log would still write into
    // the lines of the first one.
    tarnex::CHeadlessInteraction ui{
        [this](const CString& kind, const CString& text) { lines.push_back(kind + CString(u": ") + text); }};
    // Looks for part anywhere inside a line, so callers can leave out the kind prefix and any text
    // that varies. Find gives -1 when there is no match.
    bool Saw(const char16_t* part) const
    {
        for (const CString& l : lines)
            if (l.Find(CString(part)) != -1)
                return true;
        return false;
    }
};

// A parameter set as the older controls keep them.
void FillTableSet(CCutProcess& p)
{
    // Entries are whole numbers, each with its own scale. Entry 1 is the feedrate in tenths (2500
    // reads as 250), entry 5 the kerf in ten-thousandths (80 reads as 0.008) and entry 10 the
    // pierce time in hundredths (150 reads as 1.5).
    auto& e = p.tableSet;
    e[1] = 2500;
    e[5] = 80;
    e[6] = 1800;
    e[7] = 1500;
    e[8] = 940;
    e[9] = 1260;
    e[10] = 150;
    e[11] = 5;
    e[12] = 500;
    e[13] = 300;
    e[14] = 100;
    e[15] = 200;
    e[16] = 2500;
    e[17] = 30;
    e[19] = 150;
    e[28] = 4050;
    e[30] = 123;
    // This number is what the G89 reference prints as X7, where a library would print its file
    // name after P.
    p.tableSetNumber = 7;
}

} // namespace

TEST(CutProcessBlocks, LibraryGoldens)
{
    CConfigData config;
    config.MachineType = 5;
    CCutProcess p(config);
    p.hasLibrary = 1;
    p.libraryName = CString(u"Mild 10.lib");
    CString ref;
    p.FormatG89Reference(ref);
    EXPECT_EQ(ref, CString(u"G89 P Mild 10.lib"));
    EXPECT_EQ(Block(&CCutProcess::FormatG89Block, p, false),
              CString(u"G89T2500A12I115M66S5000C9U300V20D0.010Q2500B12E30H66R5000J9K0.007"));
    EXPECT_EQ(Block(&CCutProcess::FormatG102Block, p, false), CString(u"G102S0.035Z0.035D0.000I5T0.040"));
    // A dwell of 0 leaves out the pierce group but keeps the kerf.
    p.record.pierceInitialDwellTime = 0;
    p.record.PierceStandOffFrom = 0.05f;
    p.record.dynamicAssistGas = 1;
    EXPECT_EQ(Block(&CCutProcess::FormatG89Block, p, false), CString(u"G89T2500A12I115M66S5000C9U300V20D0.000K0.007"));
    // Metric output multiplies lengths by 25.4 and pressures by about 6.895: 0.05 becomes S1.270,
    // 0.035 becomes Z0.889 and 5 becomes I34. The D and T words are not converted. A and B appear
    // now that dynamicAssistGas is on.
    EXPECT_EQ(Block(&CCutProcess::FormatG102Block, p, true), CString(u"G102S1.270Z0.889D0.000I34T0.040A345B345"));
}

TEST(CutProcessBlocks, SteppedPierceOfALibrary)
{
    CConfigData config;
    config.MachineType = 5;
    CCutProcess p(config);
    p.hasLibrary = 1;
    CString out;
    EXPECT_EQ(p.FormatG103Block(out), 0); // not a stepped pierce
    p.record.legacyRampedPierce = 1;
    p.record.rampStepCount = 0;
    // Slot 0 holds only the starting power, the R word. The real steps begin at slot 1, so a count
    // of 2 uses slots 0 to 2.
    p.record.rampSteps[0].power = 100;
    p.FormatG103Block(out);
    EXPECT_EQ(out, CString(u"G103Q0F0.000R100"));
    p.record.rampStepCount = 2;
    p.record.rampCoolTime = 0.5f;
    p.record.rampSteps[0].power = 50;
    p.record.rampSteps[1] = {0.25f, 60};
    p.record.rampSteps[2] = {0.3f, 70};
    p.FormatG103Block(out);
    EXPECT_EQ(out, CString(u"G103Q2F0.500R50A0.25S60B0.30T70"));
    // Six steps are too many for this block. The method then returns 0 and also empties out, which
    // still held the text of the previous call.
    p.record.rampStepCount = 6;
    EXPECT_EQ(p.FormatG103Block(out), 0);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(CutProcessBlocks, TableSetGoldens)
{
    CConfigData config;
    config.MachineType = 1; // RV-10: superpulse on-code 62, no RV-30 words
    config.MacroExecutor = 1;
    CCutProcess p(config);
    FillTableSet(p);
    CString ref;
    p.FormatG89Reference(ref);
    EXPECT_EQ(ref, CString(u"G89 X7"));
    EXPECT_EQ(Block(&CCutProcess::FormatG89Block, p, false),
              CString(u"G89T1500A12I20M62S1350C8U250V30D1.500Q1800B12E10H66R940J9K0.008"));
    EXPECT_EQ(Block(&CCutProcess::FormatG102Block, p, false), CString(u"G102S0.050Z0.030D0.050I15"));
    // The same factors apply to a table set: entry 12 (500, so 0.050) becomes S1.270, entry 13
    // (300, so 0.030) becomes Z0.762, and entry 19 (150, so 15) becomes I103.
    EXPECT_EQ(Block(&CCutProcess::FormatG102Block, p, true), CString(u"G102S1.270Z0.762D0.050I103"));
    EXPECT_EQ(p.GetCutFeedrate(), 250);
    EXPECT_DOUBLE_EQ(p.GetKerfWidth(), 0.008);
    EXPECT_DOUBLE_EQ(p.GetPierceTime(), 1.5);
    CString out;
    EXPECT_EQ(p.FormatG103Block(out), 0); // entry 34 not negative
    // The sign is what selects a stepped pierce, and the size is the first time in hundredths, so
    // -150 prints as A1.50.
    p.tableSet[34] = -150;
    p.tableSet[35] = 20;
    // One entry packs two powers, split at the hundreds: 250 prints as R2 and S50 here. The RV-30
    // test below feeds in the same 250 and gets R3 and S51, one more for each part.
    p.tableSet[40] = 250;
    p.tableSet[41] = 3;
    p.tableSet[42] = 4;
    p.FormatG103Block(out);
    EXPECT_EQ(out, CString(u"G113A1.50B0.20H3I4R2S50"));
    // Superpulse code 4: no dwell and so no pierce group.
    p.tableSet[30] = 400;
    EXPECT_EQ(Block(&CCutProcess::FormatG89Block, p, false), CString(u"G89T1500A11I20M66S1350C8U250V30D0.000K0.008"));
}

TEST(CutProcessBlocks, Rv30SteppedPierceAndThreeGases)
{
    CConfigData config;
    config.MachineType = 2;
    config.MacroExecutor = 1;
    config.ThreeAssistGases = 1;
    CCutProcess p(config);
    FillTableSet(p);
    p.tableSet[30] = 5; // ports (12, 13)
    p.tableSet[34] = -150;
    p.tableSet[35] = 20;
    p.tableSet[36] = 0;
    p.tableSet[37] = 40; // not reached: the pair before it was not written
    p.tableSet[39] = 50;
    p.tableSet[40] = 250;
    p.tableSet[41] = 305;
    p.tableSet[43] = 10;
    CString out;
    p.FormatG103Block(out);
    // Q2 counts the times written, 1.50 and 0.20; the zero in entry 36 ends the list. The powers
    // are unpacked with one added: 250 gives R3 and S51, and the upper part of 305 gives T4.
    // Entries 39 and 43 supply F0.50 and I0.10.
    EXPECT_EQ(out, CString(u"G103F0.50R3A1.50S51B0.20T4Q2I0.10"));
    EXPECT_EQ(Block(&CCutProcess::FormatG89Block, p, false),
              CString(u"G89T1500A13I20M66S1350C8U250V30D1.500Q1800B12E10H66R940J8K0.008"));
    // Equal cut and optional pressures on RV-30: field pressures instead of the I word.
    p.tableSet[19] = 200;
    p.tableSet[18] = 4;
    p.tableSet[32] = 300;
    p.tableSet[33] = 400;
    EXPECT_EQ(Block(&CCutProcess::FormatG102Block, p, false), CString(u"G102S0.050Z0.030D0.050T0.040A30B40"));
    // The process was built before this change and still follows it, so it reads the configuration
    // at each call. The configuration must therefore outlive the process.
    config.MacroExecutor = 0;
    config.PostG102 = 0;
    EXPECT_EQ(Block(&CCutProcess::FormatG102Block, p, false), CString());
}

class CutProcessFind : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the record is built, because the record takes this configuration in its
        // constructor.
        config.MachineType = 5;
        config.LibraryPath = tarnex::FromNative(temp.path().string());
        config.ConfigFolder = config.LibraryPath;
        CProcPrmData lib(config);
        // A feedrate to recognise the file by: a test that reads 321 back knows that the value
        // came from this library.
        lib.cutFeedrate = 321;
        CString error;
        ASSERT_TRUE(lib.SaveFile(tarnex::JoinPath(config.LibraryPath, CString(u"Mild 10.lib")), error));
    }
    CProcParmEntry& AddEntry(const char16_t* material, const char16_t* file, int process)
    {
        auto e = std::make_unique<CProcParmEntry>(CLaserReg{});
        e->Material = CString(material);
        e->LibraryFile = CString(file);
        e->Process = process;
        // Taken before the move, which leaves e empty. The entry itself stays where it is, so
        // tests can go on changing it through the reference until the list is cleared.
        CProcParmEntry& ref = *e;
        config.ProcessEntries.AddTail(std::move(e));
        return ref;
    }

    tarnex::test::TempFolder temp{"tarnex-cutprocess"};
    CConfigData config;
    Log log;
};

TEST_F(CutProcessFind, LoadsTheEntrysLibraryWithoutCaseOfTheName)
{
    AddEntry(u"MILD 10GA", u"mild 10.LIB", 2);
    CCutProcess p(config);
    ASSERT_TRUE(p.FindOrChooseLibrary(2, CString(u"mild 10ga"), CString(u"bracket"), false, &log.ui, config));
    EXPECT_EQ(p.hasLibrary, 1);
    // The name keeps the entry's spelling, not the one on disk, although the file was found as
    // "Mild 10.lib".
    EXPECT_EQ(p.libraryName, CString(u"mild 10.LIB"));
    EXPECT_EQ(p.GetCutFeedrate(), 321);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(CutProcessFind, ANameThatIsNoPlainFileNameOpensNothing)
{
    for (const char16_t* name : {u"../Mild 10.lib", u"sub/Mild 10.lib", u"C:\\libs\\Mild 10.lib"}) {
        // Without this, the entry from the previous round would still match the same material and
        // process.
        config.ProcessEntries.RemoveAll();
        AddEntry(u"Mild", name, 0);
        log.lines.clear();
        CCutProcess p(config);
        EXPECT_FALSE(p.FindOrChooseLibrary(0, CString(u"Mild"), CString(u"bracket"), false, &log.ui, config));
        EXPECT_EQ(p.hasLibrary, 0);
        EXPECT_TRUE(log.Saw(u"Error loading process parameters from file ")) << CString(name);
        EXPECT_TRUE(log.Saw(u"Invalid path.")) << CString(name);
    }
}

TEST_F(CutProcessFind, MissingEntryOffersTheLibrariesAndHeadlessCancels)
{
    CCutProcess p(config);
    // The fourth argument keeps the search quiet: it fails in the same way but shows and asks
    // nothing.
    EXPECT_FALSE(p.FindOrChooseLibrary(1, CString(u"Steel"), CString(u"bracket"), true, &log.ui, config));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(p.FindOrChooseLibrary(1, CString(u"Steel"), CString(u"bracket"), false, &log.ui, config));
    EXPECT_TRUE(log.Saw(u"Choice: bracket uses the ["));
    EXPECT_TRUE(log.Saw(u"[Steel].  Please select one now or press Cancel. -> (cancel)"));
    EXPECT_EQ(config.ProcessEntries.GetCount(), 0);
}

TEST_F(CutProcessFind, ParameterSetsOfTheOlderControls)
{
    config.MachineType = 1;
    CProcParmEntry& e = AddEntry(u"Mild", u"", 0);
    CCutProcess p(config);
    EXPECT_FALSE(p.FindOrChooseLibrary(0, CString(u"Mild"), CString(u"bracket"), false, &log.ui, config));
    EXPECT_TRUE(log.Saw(u"Invalid X code number"));
    e.XCode = 5;
    // The checks run in order, first the set number and then the table. The log is not cleared in
    // between, which does no harm because the two messages differ.
    EXPECT_FALSE(p.FindOrChooseLibrary(0, CString(u"Mild"), CString(u"bracket"), false, &log.ui, config));
    EXPECT_TRUE(log.Saw(u"Invalid or corrupt parameter file."));
    config.ParmTable.loaded = 1;
    // The row is the entry's XCode and the column the table entry, so 1230 in column 1 reads as a
    // feedrate of 123.
    config.ParmTable.values[5][1] = 1230;
    ASSERT_TRUE(p.FindOrChooseLibrary(0, CString(u"Mild"), CString(u"bracket"), false, &log.ui, config));
    EXPECT_EQ(p.hasLibrary, 0);
    EXPECT_EQ(p.tableSetNumber, 5);
    EXPECT_EQ(p.GetCutFeedrate(), 123);
    // No entry on such a control: message 461, no choice.
    log.lines.clear();
    EXPECT_FALSE(p.FindOrChooseLibrary(3, CString(u"Mild"), CString(u"bracket"), false, &log.ui, config));
    EXPECT_TRUE(log.Saw(u"Please add an entry in the Process Parameters Configuration"));
}

// The generic post and the RV-20 (SM) cut at the entry's feedrate (the RV-20 (SM) also with a
// library, whose feed its control does not take): an entry without one is refused.
TEST_F(CutProcessFind, GenericPostAndRv20SmTakeTheEntrysFeedrate)
{
    for (const auto& [type, file] : {std::pair{11, u""}, std::pair{0, u"Mild 10.lib"}}) {
        config.MachineType = type;
        config.ProcessEntries.RemoveAll();
        CProcParmEntry& e = AddEntry(u"Mild", file, 0);
        e.Kerf = 0.01f;
        const struct {
            int feed;
            bool taken;
        } cases[] = {{0, false}, {-5, false}, {10000, false}, {1, true}, {9999, true}};
        // The accepted range is 1 to 9999, tried at both ends and just outside them. For type 0
        // the library on disk holds 321, so reading back 1 or 9999 shows that the entry's value
        // was used.
        for (const auto& c : cases) {
            e.FeedrateCode = c.feed;
            log.lines.clear();
            CCutProcess p(config);
            EXPECT_EQ(p.FindOrChooseLibrary(0, CString(u"Mild"), CString(u"bracket"), false, &log.ui, config), c.taken)
                << type << " " << c.feed;
            EXPECT_EQ(log.Saw(u"Invalid feedrate"), !c.taken) << type << " " << c.feed;
            if (c.taken) {
                EXPECT_EQ(p.GetCutFeedrate(), c.feed) << type;
            }
        }
    }
}

TEST_F(CutProcessFind, TheLibraryServesThePartModel)
{
    AddEntry(u"Mild", u"Mild 10.lib", 4);
    CCutProcessLibrary library(config, &log.ui);
    auto process = library.Load(4, CString(u"Mild"), CString(u"bracket"));
    ASSERT_TRUE(process);
    EXPECT_EQ(process->GetCutFeedrate(), 321);
    // Compared as float, since the kerf is stored as one and 0.007 has no exact binary form.
    EXPECT_FLOAT_EQ(static_cast<float>(library.MicroWeldKerf(4, CString(u"Mild"))), 0.007f);
    // A process without an entry gives a kerf of 0, and Load gives a null pointer, so callers have
    // to test for both.
    EXPECT_EQ(library.MicroWeldKerf(5, CString(u"Mild")), 0.0);
    EXPECT_EQ(library.Load(5, CString(u"Mild"), CString(u"bracket")), nullptr);
}
