/*
 * Tests how a configuration is saved to and loaded from its .CFG file and the part-properties XML
 * beside it. Most tests fill a configuration with Customise, save it into a temporary folder,
 * alter the files or the names, load again and compare the listing of all rows with the expected
 * one. Load takes a plain name and looks in ConfigFolder, ReadFile takes a full path and ReadBytes
 * takes bytes in memory; all three answer with a status. A corrupt or unrecognised file must leave
 * the defaults behind, not a half-read configuration.
 */
#include "common/XmlDoc.h"
#include "config/ConfigData.h"
#include "config/ConfigStatus.h"
#include "config/LaserReg.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "tests/config/ConfigTestFolder.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using Listing = std::vector<std::pair<CString, CString>>;

// The result of the read is not passed on, so the golden test asserts that its bytes are not empty
// before comparing with them.
std::string Bytes(const CString& path)
{
    std::string b;
    tarnex::ReadFileBytes(tarnex::ToNative(path), b);
    return b;
}

// An ASSERT in a helper leaves only the helper: the calling test is marked as failed but runs on.
void Write(const CString& path, const std::string& bytes)
{
    ASSERT_TRUE(tarnex::AtomicSaveFile(tarnex::ToNative(path), bytes));
}

// The listing of a newly built configuration stands for the defaults; failed loads and Reset are
// compared with it.
Listing ResetListing()
{
    CConfigData c;
    return c.Listing();
}

// A configuration far from the defaults, touching every kind of row.
void Customise(CConfigData& c)
{
    c.Name = u"Shop";
    c.MachineType = 9;
    c.TableSize = 3;
    // The test of non-finite floats searches the saved bytes for 240.5, and for 12.25 and 0.012
    // set below. The first match for each must be its own field, so do not give these values to a
    // field written earlier.
    c.TravelMaxX = 240.5f;
    // Customise also runs on a configuration read from a file, so the zone is emptied first and no
    // limits from that file remain.
    c.ClampZones[0] = {};
    c.ClampZones[0].Enabled = 1;
    c.ClampZones[24].YMax = 12.25f;
    // Letters outside ASCII, and the line break in the custom code below, must come through the
    // file unchanged.
    c.CommentUserLine[3] = u"Größe Ω";
    c.Dprnt[5].Text = u"END";
    c.CustomCodes[2].Code = u"M100\r\nM101";
    c.RepoProbeHoleLeadInFeed = -45;
    c.GenericCodes[7][11] = u"M30";
    c.GenericCodes[0][0] = u"G84";
    c.SorterSavedOptions[1] = 7;
    c.SorterFolders[2] = u"/nc/out";
    c.ProcessNames[10] = u"Mark";
    c.EdgeArgsUVW[2] = 0.5f;
    c.LibraryPath = u"/opt/libs";
    c.ArcToleranceOffset = 0.00045f;
    c.AllowWindowMaximize = 0;
    for (int i = 0; i < 3; ++i) {
        auto e = std::make_unique<CProcParmEntry>(CLaserReg{});
        // Gives MS 0.100, MS 0.101 and MS 0.102 with processes 0, 1 and 2. The part-property tests
        // look entries up by exactly these pairs.
        e->Material = CString::Formatted(u"MS 0.%i", 100 + i);
        e->LibraryFile = u"mild.lib";
        e->Process = i;
        e->Kerf = 0.012f;
        e->PostThickness = 0.1f;
        e->SyncProps();
        c.ProcessEntries.AddTail(std::move(e));
    }
}

// Gives each test its own folder and a default configuration that uses it for both configuration
// and program files, so saving and loading by name stay inside it.
class ConfigFile : public ConfigTestFolder {
protected:
    void SetUp() override
    {
        // The base goes first because folder is read right after it.
        ConfigTestFolder::SetUp();
        config.ConfigFolder = folder;
        config.ProgramFolder = folder;
    }
    CConfigData config;
};

TEST_F(ConfigFile, SavedAndReloadedKeepsEveryField)
{
    // The second round loads into the object that already holds the first round's result, so the
    // load must replace old values as well as fill empty ones.
    for (bool customised : {false, true}) {
        CConfigData saved;
        saved.ConfigFolder = folder;
        if (customised)
            Customise(saved);
        ASSERT_TRUE(saved.Save());
        // The file is found by the name it was saved under: DEFAULT in the first round, Shop in
        // the second.
        ASSERT_EQ(config.Load(saved.Name).status, tarnex::kStatusSuccess);
        EXPECT_EQ(config.Listing(), saved.Listing()) << customised;
        EXPECT_EQ(config.FileSignature, CConfigData::kSignature);
    }
}

// A configuration read from a file of another machine and then changed in every kind of row copies
// whole: the copy writes the original's file byte for byte, with process entries of its own.
TEST_F(ConfigFile, CopyWritesTheOriginalsBytes)
{
    ASSERT_EQ(config.ReadFile(CString(TARNEX_TEST_DATA "/config/v93_type15.CFG")).status, tarnex::kStatusSuccess);
    Customise(config);
    const CConfigData copy(config);
    EXPECT_EQ(copy.FileBytes(), config.FileBytes());
    EXPECT_EQ(copy.Listing(), config.Listing());
    ASSERT_EQ(copy.ProcessEntries.GetCount(), config.ProcessEntries.GetCount());
    // The addresses must differ: a shared entry would let a change in the copy reach the original.
    EXPECT_NE(copy.ProcessEntries.GetHead(), config.ProcessEntries.GetHead());
    CConfigData assigned;
    // Assignment is checked apart from construction because here the target already holds values
    // of its own.
    assigned = config;
    EXPECT_EQ(assigned.FileBytes(), config.FileBytes());
}

// The defaults are the members' initialisers; Reset gives every one of them back.
TEST_F(ConfigFile, ResetGivesTheInitialisersBack)
{
    const ConfigDataValues defaults;
    EXPECT_EQ(defaults.MistTime, 100);
    EXPECT_EQ(defaults.EndOfCutDelay, 15);
    Customise(config);
    // Customise leaves these two fields alone, so they are changed here to give Reset something to
    // undo.
    config.MistTime = 7;
    config.EndOfCutDelay = 3;
    config.Reset();
    EXPECT_EQ(config.MistTime, 100);
    EXPECT_EQ(config.EndOfCutDelay, 15);
    EXPECT_TRUE(config.ProcessEntries.IsEmpty());
    EXPECT_EQ(config.Listing(), ResetListing());
}

// Process entries read from a file start from the settings of the configuration that reads them:
// two configurations with their own settings read the same bytes into entries with their own lead
// defaults, and write the bytes back unchanged. Read without settings, an entry has no form.
TEST_F(ConfigFile, EntriesReadStartFromTheReadersSettings)
{
    CConfigData saved;
    Customise(saved);
    const std::vector<uint8_t> bytes = saved.FileBytes();
    // The settings are held by pointer. Declared before a and b, they are destroyed after them.
    CLaserReg shortLeads, longLeads;
    shortLeads.CadLeadInLength = 0.1f;
    longLeads.CadLeadInLength = 0.4f;
    CConfigData a, b;
    a.Settings = &shortLeads;
    b.Settings = &longLeads;
    for (CConfigData* c : {&a, &b}) {
        ASSERT_EQ(c->ReadBytes(bytes).status, tarnex::kStatusSuccess);
        ASSERT_EQ(c->ProcessEntries.GetCount(), 3);
        for (const CProcParmEntry* e : c->ProcessEntries)
            EXPECT_FLOAT_EQ(e->Props->IntLead.LILength, c->Settings->CadLeadInLength);
        // Both configurations write the same bytes although their leads are 0.1 and 0.4, so the
        // lead defaults taken from the settings are not part of this file.
        EXPECT_EQ(c->FileBytes(), bytes);
    }

    CConfigData plain;
    CArchive ar(bytes);
    // Serialize is called directly, so the exception reaches the test; ReadBytes reports damage as
    // a status instead.
    EXPECT_THROW(plain.Serialize(ar), CArchiveException);
}

// A configuration given no settings reads its own record of settings never changed, so a change
// made through one such configuration reaches no other.
TEST(ConfigSettings, ConfigurationsWithoutSettingsEachHaveTheirOwn)
{
    CConfigData a, b;
    a.SettingsRecord().CadLeadInLength = 0.3f;
    EXPECT_NE(&a.SettingsRecord(), &b.SettingsRecord());
    EXPECT_FLOAT_EQ(b.SettingsRecord().CadLeadInLength, CLaserReg().CadLeadInLength);
    CLaserReg given;
    b.Settings = &given;
    // The very object that was given is used, not a copy, so later changes to it are seen by the
    // configuration.
    EXPECT_EQ(&b.SettingsRecord(), &given);
}

TEST_F(ConfigFile, ResetConfigurationMatchesItsGoldenBytes)
{
    ASSERT_TRUE(config.Save());
    // The stored file pins both the layout and the default values. A deliberate change to either
    // needs a new golden file as well.
    const std::string golden = Bytes(CString(TARNEX_TEST_DATA "/config/reset.CFG"));
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Bytes(Path("DEFAULT.CFG")), golden);
}

TEST_F(ConfigFile, WrongSignatureGives2001WithDefaults)
{
    Customise(config);
    ASSERT_TRUE(config.Save());
    std::string bytes = Bytes(Path("Shop.CFG"));
    // Changes the first byte of the signature and leaves everything after it intact, so the
    // signature alone causes the refusal.
    bytes[0] ^= 0x55;
    Write(Path("Shop.CFG"), bytes);
    EXPECT_EQ(config.Load(u"Shop").status, kStatusConfigNotValid);
    // The object was customised before the load, so finding DEFAULT here shows that the failed
    // load reset it.
    EXPECT_EQ(config.Name, CString(u"DEFAULT"));
    EXPECT_EQ(config.Listing(), ResetListing());
}

// Every cut of a good file, also inside the process entries, gives 2014 and the defaults.
TEST_F(ConfigFile, EveryTruncationGives2014WithDefaults)
{
    Customise(config);
    ASSERT_TRUE(config.Save());
    const std::string bytes = Bytes(Path("Shop.CFG"));
    const Listing reset = ResetListing();
    // Tries every length up to 400 bytes and every seventh after that, to keep the run short. It
    // starts with an empty file and stops short of the whole one, which would load.
    for (size_t n = 0; n < bytes.size(); n += (n < 400 ? 1 : 7)) {
        Write(Path("Cut.CFG"), bytes.substr(0, n));
        ASSERT_EQ(config.Load(u"Cut").status, kStatusConfigCorrupt) << n;
        ASSERT_EQ(config.Listing(), reset) << n;
    }
}

// A damaged file tells the stream offset where reading stopped and the version it gives.
TEST_F(ConfigFile, DamagedFilesTellWhereTheyStopped)
{
    Customise(config);
    ASSERT_TRUE(config.Save());
    const std::string bytes = Bytes(Path("Shop.CFG"));
    std::string future = bytes;
    // The version follows the four bytes of the signature, lowest byte first, so raising byte 4
    // gives a file one version newer. This holds while the version fits in one byte.
    future[4] = char(CConfigData::kFileVersion + 1);
    std::string wrong = bytes;
    wrong[0] ^= 0x55;
    // A version of -1 means that reading stopped before the version was known. With six bytes the
    // signature is complete but only two of the version's four are there, so the offset stays at
    // 4, where the version begins.
    const struct {
        const char* name;
        std::string content;
        int status;
        int64_t offset;
        int version;
    } cases[] = {
        {"empty", "", kStatusConfigCorrupt, 0, -1},
        {"signature only", bytes.substr(0, 6), kStatusConfigCorrupt, 4, -1},
        {"version only", bytes.substr(0, 8), kStatusConfigCorrupt, 8, CConfigData::kFileVersion},
        {"newer version", future, kStatusConfigCorrupt, 8, CConfigData::kFileVersion + 1},
        {"wrong signature", wrong, kStatusConfigNotValid, 0, -1},
        {"whole", bytes, tarnex::kStatusSuccess, int64_t(bytes.size()), CConfigData::kFileVersion},
    };
    for (const auto& c : cases) {
        CConfigData read;
        // The span only views the string's bytes; the string lives in the table and outlasts the
        // call.
        const tarnex::CFileResult r = read.ReadBytes(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(c.content.data()), c.content.size()));
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.offset, c.offset) << c.name;
        EXPECT_EQ(r.version, c.version) << c.name;
        // The file is binary, so there is no line to report.
        EXPECT_EQ(r.line, -1) << c.name;
        EXPECT_EQ(r.detail.IsEmpty(), c.status == tarnex::kStatusSuccess) << c.name;
    }
    // Every cut stops inside what is left, and a load from the folder says the same.
    for (size_t n = 8; n < bytes.size(); n += 13) {
        // Cuts start at eight bytes, where signature and version are complete, so the version must
        // be reported for every one of them.
        Write(Path("Cut.CFG"), bytes.substr(0, n));
        const tarnex::CFileResult r = config.Load(u"Cut");
        ASSERT_EQ(r.status, kStatusConfigCorrupt) << n;
        EXPECT_GE(r.offset, 8) << n;
        EXPECT_LE(r.offset, int64_t(n)) << n;
        EXPECT_EQ(r.version, CConfigData::kFileVersion) << n;
    }
}

// A float that is not a finite number is damage, wherever it stands: the load fails as a corrupt
// file at that float and names its row, and the defaults stay; a limit read as NaN would pass every
// travel check.
TEST_F(ConfigFile, FloatsThatAreNotNumbersMakeTheFileCorrupt)
{
    Customise(config);
    ASSERT_TRUE(config.Save());
    const std::string bytes = Bytes(Path("Shop.CFG"));
    // Finds the first place where the float's four bytes stand in the file, as they lie in memory.
    // This works because the file stores floats in the same form.
    auto at = [&](float marker) {
        char b[4];
        std::memcpy(b, &marker, 4);
        return bytes.find(std::string(b, 4));
    };
    // The bit patterns of a quiet NaN and the two infinities, copied in as bits so that no
    // conversion can alter them.
    const uint32_t nan = 0x7FC00000u, inf = 0x7F800000u, minusInf = 0xFF800000u;
    const struct {
        float marker;
        uint32_t value;
        const char* field;
    } cases[] = {
        {240.5f, nan, "TravelMaxX"},
        {240.5f, inf, "TravelMaxX"},
        {12.25f, minusInf, "ClampZones"},
        {0.012f, nan, "ProcessEntries"},
    };
    for (const auto& c : cases) {
        const size_t offset = at(c.marker);
        ASSERT_NE(offset, std::string::npos) << c.field;
        std::string damaged = bytes;
        std::memcpy(damaged.data() + offset, &c.value, 4);
        Write(Path("Damaged.CFG"), damaged);
        const tarnex::CFileResult r = config.Load(u"Damaged");
        EXPECT_EQ(r.status, kStatusConfigCorrupt) << c.field;
        // The offset is that of the damaged float's first byte, not the place after it where
        // reading had got to.
        EXPECT_EQ(r.offset, int64_t(offset)) << c.field;
        EXPECT_EQ(r.detail, CString(u"archive: a number that is not finite in ") + CString(c.field)) << c.field;
        // The default must be back even when the damage lies in a later row, after 240.5 had
        // already been read well.
        EXPECT_EQ(config.TravelMaxX, CConfigData().TravelMaxX) << c.field;
    }
}

// A number outside its field's range or choices is damage naming the field; its bounds are taken,
// a float's as the float nearest them.
TEST_F(ConfigFile, NumbersOutsideTheirFieldsRangeMakeTheFileCorrupt)
{
    // The float 0.01f is about 0.0099999998, just under the double 0.01. Compared as doubles, the
    // bound itself would be refused, which is what the 0.01f case guards against.
    const struct {
        void (*set)(CConfigData&);
        const char* detail; // null: the file loads
    } cases[] = {
        {[](CConfigData& c) { c.MachineType = 18; }, "MachineType = 18 is outside 0 to 17"},
        {[](CConfigData& c) { c.MachineType = -1; }, "MachineType = -1 is outside 0 to 17"},
        {[](CConfigData& c) { c.MachineType = 17; }, nullptr},
        {[](CConfigData& c) { c.TableSize = 5; }, "TableSize = 5 is outside 0 to 4"},
        {[](CConfigData& c) { c.ReportStyle = 5; }, "ReportStyle = 5 is outside 0 to 4"},
        {[](CConfigData& c) { c.InteriorZMode = -2; }, "InteriorZMode = -2 is outside 0 to 3"},
        {[](CConfigData& c) { c.LeadInLineOffset = 12; }, "LeadInLineOffset = 12 is outside 0.01 to 9.99"},
        // The file's upgrade raises a lead-in offset below 0.01 to 0.01.
        {[](CConfigData& c) { c.LeadInLineOffset = -0.25f; }, nullptr},
        {[](CConfigData& c) { c.LeadInArcOffset = 10.5f; }, "LeadInArcOffset = 10.5 is outside 0.01 to 9.99"},
        {[](CConfigData& c) { c.LeadInArcOffset = 0.01f; }, nullptr},
        {[](CConfigData& c) { c.LeadInLineOffset = 9.99f; }, nullptr},
    };
    for (const auto& c : cases) {
        CConfigData saved;
        saved.ConfigFolder = folder;
        saved.Name = u"Ranged";
        c.set(saved);
        // Saving does not check ranges and must succeed here; the value is refused only when the
        // file is read.
        ASSERT_TRUE(saved.Save());
        const tarnex::CFileResult r = config.Load(u"Ranged");
        if (!c.detail) {
            EXPECT_EQ(r.status, tarnex::kStatusSuccess) << r.detail.ToUtf8();
            continue;
        }
        EXPECT_EQ(r.status, kStatusConfigCorrupt) << c.detail;
        EXPECT_EQ(r.detail, CString(c.detail));
        EXPECT_EQ(config.MachineType, CConfigData().MachineType) << c.detail;
    }
}

TEST_F(ConfigFile, NamesFromOutsideMustBePlainFileNames)
{
    ASSERT_TRUE(config.Save());
    std::filesystem::create_directories(dir / "sub");
    // A real file at sub/x.CFG makes sure that the name sub/x is refused for its form and not
    // because nothing is there.
    std::filesystem::copy_file(dir / "DEFAULT.CFG", dir / "sub" / "x.CFG");
    for (const char16_t* bad : {u"", u"..", u".", u"sub/x", u"sub\\x", u"../DEFAULT"})
        EXPECT_EQ(config.Load(bad).status, kStatusConfigCannotOpen) << CString(bad);
    // A plain name without a file gives the same status as a refused name.
    EXPECT_EQ(config.Load(u"Missing").status, kStatusConfigCannotOpen);
}

TEST_F(ConfigFile, FilesAreFoundWhateverTheirCase)
{
    Customise(config);
    ASSERT_TRUE(config.Save());
    std::filesystem::rename(dir / "Shop.CFG", dir / "shop.cfg");
    std::filesystem::rename(dir / "Shop.PART_PROPS.XML", dir / "SHOP.part_props.xml");
    CConfigData loaded;
    loaded.ConfigFolder = folder;
    ASSERT_EQ(loaded.Load(u"SHOP").status, tarnex::kStatusSuccess);
    // The configuration takes the name as it was asked for, not as the file on disk spells it.
    EXPECT_EQ(loaded.Name, CString(u"SHOP"));
    EXPECT_EQ(loaded.ProcessEntries.GetCount(), 3);
    // Saving again writes over the file that is there, not beside it.
    ASSERT_TRUE(loaded.Save());
    // Writing simply to the name plus extension would have made a second file here, next to
    // shop.cfg.
    EXPECT_FALSE(std::filesystem::exists(dir / "SHOP.CFG"));
}

TEST_F(ConfigFile, LibraryInsideTheFolderMovesWithIt)
{
    config.Name = u"Move";
    // The path lies inside the configuration folder, so after the move it must point into the new
    // folder, whether or not the library exists there.
    config.LibraryPath = Path("libs/steel.lib");
    ASSERT_TRUE(config.Save());
    const std::filesystem::path other = dir / "elsewhere";
    std::filesystem::create_directories(other);
    std::filesystem::copy_file(dir / "Move.CFG", other / "Move.CFG");
    CConfigData moved;
    moved.ConfigFolder = tarnex::FromNative(other.string());
    ASSERT_EQ(moved.Load(u"Move").status, tarnex::kStatusSuccess);
    EXPECT_EQ(moved.LibraryPath, tarnex::JoinPath(moved.ConfigFolder, u"libs/steel.lib"));

    // A library that came from elsewhere in another case is found all the same.
    std::filesystem::create_directories(other / "LIBS");
    std::ofstream(other / "LIBS" / "Steel.LIB") << "x";
    ASSERT_EQ(moved.Load(u"Move").status, tarnex::kStatusSuccess);
    // Both the folder and the file name take the spelling found on disk: libs/steel.lib becomes
    // LIBS/Steel.LIB.
    EXPECT_EQ(moved.LibraryPath, tarnex::JoinPath(moved.ConfigFolder, u"LIBS/Steel.LIB"));
}

TEST_F(ConfigFile, PartPropertiesMatchByProcessAndMaterial)
{
    Customise(config);
    config.MachineType = 5;
    // The head is MS 0.100 with process 0 and the tail MS 0.102 with process 2. Each gets one
    // property that differs from its default.
    config.ProcessEntries.GetHead()->Props->CornerLoop = 1;
    config.ProcessEntries.GetTail()->Props->CLAngle = 44;
    ASSERT_TRUE(config.Save());

    // An entry whose process changed keeps its own properties; the stored record is dropped.
    CConfigData loaded;
    loaded.ConfigFolder = folder;
    // With true as second argument the part properties are not read yet, so CornerLoop is still 0
    // and the entries can be changed before LoadPartProps matches them.
    ASSERT_EQ(loaded.Load(u"Shop", true).status, tarnex::kStatusSuccess);
    EXPECT_EQ(loaded.ProcessEntries.GetHead()->Props->CornerLoop, 0);
    // Only the case of the material changes, so the record still matches. The tail's new process 9
    // has no record, and its angle stays at the default 95 instead of 44.
    loaded.ProcessEntries.GetHead()->Material = u"ms 0.100";
    loaded.ProcessEntries.GetTail()->Process = 9;
    loaded.LoadPartProps();
    EXPECT_EQ(loaded.ProcessEntries.GetHead()->Props->CornerLoop, 1);
    EXPECT_EQ(loaded.ProcessEntries.GetTail()->Props->CLAngle, 95);
}

TEST_F(ConfigFile, StoredPropertiesReachThePartPropertiesFile)
{
    Customise(config);
    ASSERT_TRUE(config.Save());
    CDefaultPartProps props{CLaserReg{}};
    props.TabLength = 0.625f;
    // MS 0.101 has process 1, so the pair with process 2 does not exist and nothing is stored.
    EXPECT_EQ(config.StoreProcessProps(props, u"MS 0.101", 2), 0);
    // A match writes the file at once: the load below sees the new tab length without another
    // Save.
    ASSERT_EQ(config.StoreProcessProps(props, u"ms 0.101", 1), 1);
    CConfigData loaded;
    loaded.ConfigFolder = folder;
    ASSERT_EQ(loaded.Load(u"Shop").status, tarnex::kStatusSuccess);
    CDefaultPartProps copy{CLaserReg{}};
    ASSERT_EQ(loaded.CopyProcessProps(copy, u"MS 0.101", 1), 1);
    EXPECT_FLOAT_EQ(copy.TabLength, 0.625f);
}

TEST_F(ConfigFile, FailedParameterTableStillLoadsPartProperties)
{
    Customise(config);
    config.MachineType = 2;
    config.LibraryPath = Path("missing.dat");
    config.ProcessEntries.GetHead()->Props->ZHoldPValue = 777;
    ASSERT_TRUE(config.Save());
    CConfigData loaded;
    loaded.ConfigFolder = folder;
    // Unlike a corrupt file, a missing parameter table does not bring the defaults back. The
    // status tells of the failure, while the machine type and the stored part properties are
    // loaded all the same.
    EXPECT_EQ(loaded.Load(u"Shop").status, 288);
    EXPECT_EQ(loaded.MachineType, 2);
    EXPECT_EQ(loaded.ProcessEntries.GetHead()->Props->ZHoldPValue, 777);
}

TEST_F(ConfigFile, DamagedPartPropertiesFileIsNotOverwrittenOnLoad)
{
    Customise(config);
    ASSERT_TRUE(config.Save());
    // The XML breaks off before its elements are closed. The load still succeeds and leaves the
    // file as it is, so its content can be rescued by hand.
    Write(Path("Shop.PART_PROPS.XML"), "<Defaults><PartProps>");
    ASSERT_EQ(config.Load(u"Shop").status, tarnex::kStatusSuccess);
    EXPECT_EQ(Bytes(Path("Shop.PART_PROPS.XML")), "<Defaults><PartProps>");
    std::filesystem::remove(dir / "Shop.PART_PROPS.XML");
    ASSERT_EQ(config.Load(u"Shop").status, tarnex::kStatusSuccess);
    // A file that is absent, in contrast, is written anew by the load.
    EXPECT_TRUE(std::filesystem::exists(dir / "Shop.PART_PROPS.XML"));
}

} // namespace

namespace {

// Returns the value of the first row with this name. A missing row is recorded as a failure but
// does not stop the test, so the remaining fields are still checked.
CString Field(const Listing& listing, const char* name)
{
    for (const auto& [k, v] : listing)
        if (k == CString(name))
            return v;
    ADD_FAILURE() << "no field " << name;
    return {};
}

// Hand-made files of older versions, one per upgrade boundary, load with the upgraded values.
TEST(ConfigFileUpgrade, OlderFilesLoadWithUpgradedValues)
{
    struct Case {
        const char* file;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    // Expected values are text, as the listing gives them. Neighbouring versions show where a rule
    // ends: table size 3 becomes 4 in the version 29 file but stays 3 in the version 30 file.
    const Case cases[] = {
        {"v9", {{"M50AtSheetEnd", "1"}, {"MaxCuttingJerk", "18000"}}},
        {"v11_type3", {{"MachineType", "1"}, {"RapidPierce", "1"}}},
        {"v11_type0_merged", {{"MachineType", "5"}, {"RapidPierce", "0"}}},
        {"v21", {{"LocateSheetX", "120"}, {"LocateSheetY", "60"}, {"NozzleToProbe", "3.69"}}},
        {"v27", {{"ContourAccel", "1.7"}, {"NozzleToProbe", "0"}}},
        {"v28_fastpack", {{"ArcFeedrateConstant", "26500"}, {"MinArcTolerance", "0.0002"}}},
        {"v28_type2", {{"ArcFeedrateConstant", "6000"}, {"MinArcTolerance", "0.001"}}},
        {"v29_table3", {{"TableSize", "4"}, {"ArcFeedrateConstant", "0"}}},
        {"v30_table3", {{"TableSize", "3"}}},
        {"v23", {{"SpeedGasBetweenParts", "1"}}},
        {"v38",
         {{"LeadInLineOffset", "0.01"},
          {"LeadInArcOffset", "0.5"},
          {"ReportPartExtents", "0"},
          {"SmartRapidJerk", "5000"},
          {"StyleSheetPath", "/opt/tarnex/Styles"},
          {"MinArcTolerance", "0.0002"},
          {"SorterFolders[1]", "/nc"},
          {"SorterFolders[3]", "/nc"}}},
        {"v90_type13", {{"BeamSizeChangeTime", "500"}}},
        {"v90_type16", {{"BeamSizeChangeTime", "100"}}},
        {"v20_entry_schema1", {{"ProcessEntries[1].Kerf", "0.1"}, {"ProcessEntries[1].WeightFactor", "0.0125"}}},
        {"v59", {{"StandoffChangeTime", "200"}}},
        {"v64_generic", {{"GenericCodes[1][12]", "G90"}, {"GenericCodes[8][7]", "M30"}, {"RepositionMode", "0"}}},
        {"v84_type9",
         {{"ArcFeedrateConstant", "18000"}, {"MinArcTolerance", "0.003"}, {"ArcToleranceOffset", "0.00045"}}},
        {"v84_type0", {{"MinArcTolerance", "0.0005"}, {"ArcToleranceOffset", "0.0005"}}},
        {"v85_type9", {{"ArcFeedrateConstant", "6000"}, {"ArcToleranceOffset", "0.0002"}}},
        {"v93_type15", {{"RapidSpeed", "5868"}, {"PalletExchangeTime", "45"}, {"RapidRampTime", "200"}}},
    };
    CLaserReg settings;
    // This folder and the program folder below turn up in the results of v38: the sorter folders
    // become /nc and the style sheet path /opt/tarnex/Styles. The upgrade takes them from the
    // reader, not from the file.
    settings.CncFilePath = u"/nc";
    for (const Case& c : cases) {
        CConfigData config;
        config.Settings = &settings;
        config.ProgramFolder = u"/opt/tarnex";
        config.ConfigFolder = CString(TARNEX_TEST_DATA "/config");
        ASSERT_EQ(config.ReadFile(config.ConfigFolder + CString(u"/") + CString(c.file) + CString(u".CFG")).status,
                  tarnex::kStatusSuccess)
            << c.file;
        const Listing listing = config.Listing();
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(Field(listing, name), CString(value)) << c.file << " " << name;
    }
}

} // namespace

TEST_F(ConfigFile, AnRviConfigurationLoadsItsMaterialValues)
{
    std::filesystem::create_directories(dir / "Material" / "RVI" / "3000");
    // One material has a speed and the other is empty, yet both count as entries. The speed is
    // divided by 25.4 on reading: 254 becomes 10.
    ASSERT_TRUE(tarnex::AtomicSaveFile((dir / "Material" / "RVI" / "3000" / "MaterialEngg.xml").string(),
                                       "<M><MS_3.0><S SPEED=\"254\"/></MS_3.0><AL_2.0/></M>"));
    CConfigData saved;
    saved.ConfigFolder = folder;
    saved.Name = u"Rvi";
    saved.MachineType = 15;
    ASSERT_TRUE(saved.Save());
    ASSERT_EQ(config.Load(u"Rvi").status, tarnex::kStatusSuccess);
    ASSERT_EQ(config.RVIParameters.GetCount(), 2);
    EXPECT_EQ(config.RVIParameters.GetHead()->speedS, 10);
    // Another machine type reads no material file.
    saved.MachineType = 5;
    ASSERT_TRUE(saved.Save());
    ASSERT_EQ(config.Load(u"Rvi").status, tarnex::kStatusSuccess);
    // The same object held two materials from the load before, so a count of 0 shows that loading
    // clears the old list.
    EXPECT_EQ(config.RVIParameters.GetCount(), 0);
}
