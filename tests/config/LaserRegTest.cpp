/*
 * Tests how CLaserReg reads and writes the program settings through a store with a user file and a
 * system file. The value "Start X" decides the source: if the user file has it, everything is read
 * from there, otherwise everything comes from the system file. Values that do not fit or cannot be
 * parsed leave the default in place. Store gives a new store loaded from both files, so a check
 * after Save sees what reached the disk.
 */
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/FileIO.h"
#include "platform/SettingsStore.h"
#include "tests/config/ConfigTestFolder.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

class LaserReg : public ConfigTestFolder {
protected:
    // Both files may be absent; the store is then simply empty, as the first test relies on.
    CSettingsStore Store() const
    {
        CSettingsStore s((dir / "user.ini").string(), (dir / "system.ini").string());
        s.Load();
        return s;
    }
    void WriteSystem(const std::string& text) const
    {
        ASSERT_TRUE(tarnex::AtomicSaveFile((dir / "system.ini").string(), text));
    }
    static CString Key() { return CLaserReg::kKey; }
};

TEST_F(LaserReg, EmptyStoreGivesDefaultsAndWriteCreatesEveryValue)
{
    CSettingsStore store = Store();
    CLaserReg reg;
    reg.Read(store);
    EXPECT_EQ(reg.LastConfig, CString(u"RV20"));
    EXPECT_EQ(reg.ViewInch, 1);
    EXPECT_EQ(reg.SizeX, 639);
    EXPECT_EQ(reg.SetupLines[2], CString(u"Parts per Blank -"));
    EXPECT_EQ(reg.CadFont, CString(u"Simple"));
    EXPECT_EQ(reg.Feedrate, -80);
    EXPECT_FLOAT_EQ(reg.ExpectedUtilization, 65.0f);
    EXPECT_EQ(reg.RampedEnd.Value1, 80);
    EXPECT_EQ(reg.DsRampStart.NumSegments, 1);
    EXPECT_EQ(reg.DsRampStart.Value1, 50);
    EXPECT_EQ(reg.SheetEtchId.Font, CString(u"SimpleFont"));
    EXPECT_FLOAT_EQ(reg.SinglePvcParms.HoleDiameter, 0.25f);
    ASSERT_TRUE(reg.SlugCutUp.RampStart);
    EXPECT_EQ(reg.SlugCutUp.RampStart->Value1, 50);

    // Writes the untouched defaults too, "Start X" among them, so the next Read will take the
    // user's file.
    reg.Write(store);
    ASSERT_TRUE(store.Save());
    CSettingsStore again = Store();
    for (const CLaserReg::ValueText& v : reg.ValueTexts()) {
        // The source has to be the user file; comparing the text alone would not show whether a
        // value had been written or had only fallen back.
        EXPECT_EQ(again.SourceOf(Key(), v.name), CSettingsStore::Source::user) << v.name;
        EXPECT_EQ(again.GetString(Key(), v.name, CString(u"?")), v.text) << v.name;
    }
    EXPECT_EQ(again.GetString(Key(), u"Start X", CString()), CString(u"0"));
    // Floats are stored as text with six decimals, so 0.05 reads "0.050000".
    EXPECT_EQ(again.GetString(Key(), u"CAD Lead-in Length", CString()), CString(u"0.050000"));
}

TEST_F(LaserReg, ValuesRoundTripWithTheirExactNames)
{
    CSettingsStore store = Store();
    CLaserReg reg;
    reg.CustomLeadIn = u"Hook";
    reg.CadFont = u"Bold";
    reg.PartOffset = 2.5f;
    reg.RampedStart.Value3 = 99;
    reg.SlugCutUp.MaxY = 7.5f;
    reg.SinglePvcParms.Process = 5;
    reg.SheetEtchId.Text = u"Nest";
    reg.PartHistory = {u"/parts/a.prt", u"/parts/b.prt"};
    reg.Write(store);
    // The value's name contains a tab, which has to survive exactly or settings already stored
    // would no longer be found.
    EXPECT_EQ(store.GetString(Key(), u"Custom\tLead In", CString()), CString(u"Hook"));
    ASSERT_TRUE(store.Save());

    CLaserReg back;
    back.Read(Store());
    EXPECT_EQ(back.CustomLeadIn, CString(u"Hook"));
    EXPECT_EQ(back.CadFont, CString(u"Bold"));
    EXPECT_FLOAT_EQ(back.PartOffset, 2.5f);
    EXPECT_EQ(back.RampedStart.Value3, 99);
    EXPECT_FLOAT_EQ(back.SlugCutUp.MaxY, 7.5f);
    EXPECT_EQ(back.SinglePvcParms.Process, 5);
    EXPECT_EQ(back.SheetEtchId.Text, CString(u"Nest"));
    EXPECT_EQ(back.PartHistory, reg.PartHistory);
}

TEST_F(LaserReg, TooLongAndDamagedValuesKeepTheirDefaults)
{
    CSettingsStore store = Store();
    // Makes Read use this store's values at all; without it every check below would pass on the
    // defaults alone.
    store.SetString(Key(), u"Start X", u"5");
    // 60 characters are too many for a font name and the default stays, while the 39 of the next
    // value are still taken whole.
    store.SetString(Key(), u"CAD Font", CString(std::string(60, 'x')));
    store.SetString(Key(), u"Text Font", CString(std::string(39, 'y')));
    // A valid number, but too long for this value, so the process stays 0.
    store.SetString(Key(), u"Default Process", u"12345");
    store.SetString(Key(), u"Part Offset", u"abc");
    // The ramp is stored as a block of bytes, and one that does not fit the record is dropped
    // whole, leaving Value1 at 20.
    store.SetBinary(Key(), u"Ramped Start", std::vector<uint8_t>(40, 1));
    const CString longPath = CString(u"/") + CString(std::string(300, 'p'));
    store.SetString(Key(), u"Part File Path", longPath);
    CLaserReg reg;
    reg.Read(store);
    EXPECT_EQ(reg.StartX, 5);
    EXPECT_EQ(reg.CadFont, CString(u"Simple"));
    EXPECT_EQ(reg.TextFont, CString(std::string(39, 'y')));
    EXPECT_EQ(reg.DefaultProcess, 0);
    EXPECT_FLOAT_EQ(reg.PartOffset, 0.0f);
    EXPECT_EQ(reg.RampedStart.Value1, 20);
    // Paths are kept whole.
    EXPECT_EQ(reg.PartFilePath, longPath);
}

TEST_F(LaserReg, HistoryReadsOnlyUpToItsMaximum)
{
    CSettingsStore store = Store();
    store.SetString(Key(), u"Start X", u"0");
    store.SetString(Key(), u"Part History Max", u"3");
    // File2 is missing and is skipped without ending the search, so p3 is still read. File4 lies
    // beyond the maximum of 3.
    for (int i : {1, 3, 4})
        store.SetString(CLaserReg::kHistoryKey, CString::Formatted(u"File%i", i), CString::Formatted(u"p%i", i));
    CLaserReg reg;
    reg.Read(store);
    EXPECT_EQ(reg.PartHistory, (std::vector<CString>{u"p1", u"p3"}));
}

TEST_F(LaserReg, UserFileWithoutStartXReadsEverythingFromTheSystemFile)
{
    // The colour is written as hex bytes: 00 ff 00 00 is red 0, green 255, blue 0.
    WriteSystem("[Software\\Korvane Zarerazadudo\\Quillmark]\nLast Config=Shop\nView Inch=0\n"
                "[Software\\Korvane Zarerazadudo\\Quillmark\\Colors]\nNests_FG=00ff0000\n"
                "[Software\\Korvane Zarerazadudo\\Quillmark\\Part Explorer History]\nFile1=/sys.prt\n");
    CSettingsStore store = Store();
    // A user value without "Start X" does not count, so SizeX stays at its default 639 and is not
    // mixed into the system file's values.
    store.SetString(Key(), u"Size X", u"1000");
    CLaserReg reg;
    reg.Read(store);
    EXPECT_EQ(reg.LastConfig, CString(u"Shop"));
    EXPECT_EQ(reg.ViewInch, 0);
    EXPECT_EQ(reg.SizeX, 639);
    EXPECT_EQ(reg.GetColor(u"Nests", u"", 1), RGB(0, 255, 0));
    EXPECT_EQ(reg.PartHistory, std::vector<CString>{u"/sys.prt"});

    // With "Start X" the user's values are read, and only those.
    store.SetString(Key(), u"Start X", u"10");
    // Reads into the same object on purpose: "Shop" and the history entry from the first read have
    // to go, because Read starts from the defaults each time.
    reg.Read(store);
    EXPECT_EQ(reg.LastConfig, CString(u"RV20"));
    EXPECT_EQ(reg.SizeX, 1000);
    EXPECT_TRUE(reg.PartHistory.empty());

    bool sawUser = false, sawDefault = false;
    for (const CLaserReg::ValueSource& v : CLaserReg::Sources(store)) {
        if (v.name == CString(u"Size X"))
            sawUser = v.source == CString(u"user file") && v.text == CString(u"1000");
        // The system file still says "Shop", but it is not consulted once the user file has "Start
        // X", so the source is the default.
        if (v.name == CString(u"Last Config"))
            sawDefault = v.source == CString(u"default");
    }
    EXPECT_TRUE(sawUser);
    EXPECT_TRUE(sawDefault);
}

TEST_F(LaserReg, NumbersAreWrittenInTheCLocaleWhateverTheUsersLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied before the next setlocale call, which may overwrite the text the returned pointer
    // refers to.
    const std::string saved = old ? old : "C";
    // This locale has a decimal comma, so a plain printf would write 1.5 as "1,500000", which
    // could not be read back under another locale.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    CSettingsStore store = Store();
    CLaserReg reg;
    reg.PartOffset = 1.5f;
    reg.Write(store);
    CLaserReg::WriteFloatValue(store, Key(), u"Extra", 0.25);
    // The locale belongs to the whole process, so it is put back before the checks and before
    // other tests run.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(store.GetString(Key(), u"Part Offset", CString()), CString(u"1.500000"));
    EXPECT_EQ(store.GetString(Key(), u"Extra", CString()), CString(u"0.250000"));
    if (!german)
        GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed; checked in the C locale only";
}

TEST(LaserRegFolders, OneFolderRuleMovesFourFolders)
{
    CConfigData config;
    CLaserReg reg;
    reg.SheetFilePath = u"/sheets";
    // The rule is off in a new configuration, so only the CAD folder changes and the part folder
    // stays empty.
    reg.SetCadFilePath(u"/cad", config);
    EXPECT_EQ(reg.CadFilePath, CString(u"/cad"));
    EXPECT_TRUE(reg.PartFilePath.IsEmpty());
    config.OneFolderForAll = 1;
    // With the rule on, setting one folder moves the part, nest, CNC and CAD folders together; the
    // sheet folder is not part of the group.
    reg.SetCadFilePath(u"/all", config);
    for (const CString* f : {&reg.PartFilePath, &reg.NestFilePath, &reg.CncFilePath, &reg.CadFilePath})
        EXPECT_EQ(*f, CString(u"/all"));
    EXPECT_EQ(reg.SheetFilePath, CString(u"/sheets"));
    config.OneFolderForAll = 0;
    // With the rule off again the folders part ways from here on, but the others keep the "/all"
    // they were given.
    reg.SetNestFilePath(u"/nests", config);
    EXPECT_EQ(reg.NestFilePath, CString(u"/nests"));
    EXPECT_EQ(reg.PartFilePath, CString(u"/all"));
}

} // namespace
