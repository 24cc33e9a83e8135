/*
 * Runs backup and restore of a configuration folder against real files in a temporary folder and
 * real zip archives. Archives come either from WriteBackup or, where a bad name or checksum is
 * wanted, from WriteZip, which goes to the zip library directly. ChoiceRecorder stands in for the
 * user: it gives the prepared answers and keeps the texts. Whether a restore touched the folder is
 * judged by comparing a Snapshot of it from before and after.
 */
#include "config/editor/ConfigBackup.h"

#include "config/ConfigData.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <unzip.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Answers without a window. Put choices and answer in place before the call under test; messages,
// questions and prompts pile up over calls, so a test that counts them clears them in between.
class ChoiceRecorder : public tarnex::IInteraction {
public:
    std::vector<int> choices; // answers to the Abort / Retry / Ignore question, then the default
    std::vector<std::string> prompts, messages, questions;
    bool answer = true;
    void ShowMessage(const CString& text, tarnex::MessageKind) override { messages.push_back(text.ToUtf8()); }
    bool AskYesNo(const CString& q, bool) override
    {
        questions.push_back(q.ToUtf8());
        return answer;
    }
    int Choose(const CString& prompt, const std::vector<CString>&, int d) override
    {
        prompts.push_back(prompt.ToUtf8());
        // Without a prepared choice the caller's default is taken, which for a refused entry is
        // Abort.
        if (choices.empty())
            return d;
        const int c = choices.front();
        choices.erase(choices.begin());
        return c;
    }
    void BeginProgress(const CString&, int) override {}
    bool StepProgress(int, const CString&) override { return true; }
    void EndProgress() override {}
};

// Every file below a folder with its bytes, by relative path.
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    // Keyed by relative path and ordered, so two snapshots compare equal whatever order the folder
    // is listed in. Empty folders leave no trace in it.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file())
            continue;
        std::string bytes;
        tarnex::ReadFileBytes(e.path().string(), bytes);
        files[fs::relative(e.path(), root).string()] = bytes;
    }
    return files;
}

// A zip archive of the given entries; `badCrc` stores each one with a wrong checksum.
void WriteZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
              bool badCrc = false)
{
    zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        zip_fileinfo info{};
        // The last argument opens the entry raw when a bad checksum is wanted: the library then
        // computes no checksum and takes the size and the one given on closing.
        ASSERT_EQ(zipOpenNewFileInZip2(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, badCrc ? 1 : 0),
                  ZIP_OK);
        zipWriteInFileInZip(z, data.data(), unsigned(data.size()));
        if (badCrc)
            zipCloseFileInZipRaw(z, data.size(), 0x12345678u);
        else
            zipCloseFileInZip(z);
    }
    ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);
}

class ConfigBackupTest : public ::testing::Test {
protected:
    // A saved set is two files, NAME.CFG and NAME.PART_PROPS.XML, which the counts in the tests
    // build on.
    void Make(const char* name, int machineType, const CString& library)
    {
        CConfigData c;
        c.ConfigFolder = folder;
        c.Name = name;
        c.MachineType = machineType;
        c.LibraryPath = library;
        ASSERT_TRUE(c.Save());
    }

    // temp has to come first: configDir and folder are initialised from it, in the order of
    // declaration.
    tarnex::test::TempFolder temp{"tarnex-backup"};
    // Archives are put beside this folder, not in it, so they never show up in a snapshot.
    fs::path configDir = temp.path() / "config";
    CString folder = tarnex::FromNative(configDir.string());
    ChoiceRecorder ask;
    void SetUp() override { fs::create_directory(configDir); }
};

TEST_F(ConfigBackupTest, BacksUpEachSetWithItsPartPropertiesAndLibrary)
{
    Make("A", 9, u"");
    Make("B", 9, u"");
    const fs::path archive = temp.path() / "b.zip";
    const auto r = tarnex::config::WriteBackup(folder, tarnex::FromNative(archive.string()), ask);
    EXPECT_TRUE(r.written);
    // Two sets of two files each.
    EXPECT_EQ(r.count, 4);
    EXPECT_TRUE(r.skipped.empty());
    ASSERT_FALSE(ask.messages.empty());
    EXPECT_EQ(ask.messages.back(), "Successfully backed up 4 files.");
    EXPECT_TRUE(fs::exists(archive));
    for (const auto& e : fs::directory_iterator(temp.path()))
        EXPECT_EQ(e.path().filename().string().find(".partial"), std::string::npos);

    // An archive that cannot be made leaves nothing.
    ask.messages.clear();
    // The folder "no" does not exist, and the backup must not create it for the archive.
    const auto failed =
        tarnex::config::WriteBackup(folder, tarnex::FromNative((temp.path() / "no/b.zip").string()), ask);
    EXPECT_FALSE(failed.written);
    ASSERT_EQ(ask.messages.size(), 1u);
    EXPECT_EQ(ask.messages[0], "Unable to create file.");
    EXPECT_FALSE(fs::exists(temp.path() / "no"));
}

TEST_F(ConfigBackupTest, RestoreGivesBackTheSameBytesLibrarySubfolderIncluded)
{
    fs::create_directory(configDir / "Lib");
    std::ofstream(configDir / "Lib" / "steel.lib") << "steel values";
    std::ofstream(configDir / "Lib" / "notes.txt") << "not a library";
    Make("A", 9, tarnex::FromNative((configDir / "Lib").string()));
    Make("B", 9, u"");
    const fs::path archive = temp.path() / "b.zip";
    const auto written = tarnex::config::WriteBackup(folder, tarnex::FromNative(archive.string()), ask);
    ASSERT_TRUE(written.written);
    // Four files of the two sets plus steel.lib; notes.txt is left out.
    EXPECT_EQ(written.count, 5);
    const auto before = Snapshot(configDir);

    // The folder is emptied so that what is found later can only come from the archive.
    for (const auto& e : fs::directory_iterator(configDir))
        fs::remove_all(e.path());
    std::ofstream(configDir / "stray.CFG") << "kept: a restore adds and replaces, it does not empty the folder";
    const auto r = tarnex::config::RestoreBackup(folder, tarnex::FromNative(archive.string()), ask);
    EXPECT_TRUE(r.restored);
    EXPECT_EQ(r.count, 5);
    auto after = Snapshot(configDir);
    // Taking it out proves that it survived and makes the rest comparable with the earlier
    // snapshot.
    EXPECT_EQ(after.erase("stray.CFG"), 1u);
    after["Lib/notes.txt"] = before.at("Lib/notes.txt"); // not a library file of that machine type
    EXPECT_EQ(after, before);
    EXPECT_EQ(ask.messages.back(), "Successfully restored 5 files.");
    // No working copy stays behind.
    for (const auto& e : fs::directory_iterator(temp.path()))
        EXPECT_EQ(e.path().filename().string().find(".restore-"), std::string::npos) << e.path();
}

TEST_F(ConfigBackupTest, EntriesThatWouldLeaveTheFolderAreRefused)
{
    // Both slashes count as separators and a .. step is refused, even in a\..\b, which would stay
    // inside. Dots within a name, as in a..b.CFG, are fine.
    for (const char16_t* bad : {u"../x", u"/etc/x", u"\\etc\\x", u"C:\\x.CFG", u"a/../../x", u"a\\..\\b", u"", u".."})
        EXPECT_FALSE(tarnex::config::IsSafeEntryName(bad)) << CString(bad).ToUtf8();
    for (const char16_t* good : {u"A.CFG", u"Lib/x.lib", u"Lib\\x.lib", u"a..b.CFG", u"./A.CFG"})
        EXPECT_TRUE(tarnex::config::IsSafeEntryName(good)) << CString(good).ToUtf8();

    Make("A", 9, u"");
    const auto before = Snapshot(configDir);
    const fs::path archive = temp.path() / "evil.zip";
    // The good entry comes first: if entries went straight into the folder, A.CFG would be
    // replaced before ../x is refused.
    WriteZip(archive, {{"A.CFG", "replaced"}, {"../x", "outside"}, {"/tmp/tarnex-evil-x", "outside"}});
    const auto r = tarnex::config::RestoreBackup(folder, tarnex::FromNative(archive.string()), ask);
    EXPECT_FALSE(r.restored);
    ASSERT_EQ(ask.prompts.size(), 1u); // the first refusal, answered with Abort
    EXPECT_NE(ask.prompts[0].find("[../x]"), std::string::npos);
    EXPECT_EQ(Snapshot(configDir), before);
    EXPECT_FALSE(fs::exists(temp.path() / "x"));

    // Ignore skips each refused entry and restores the rest.
    ask.prompts.clear();
    // 2 is Ignore, once for each of the two refused entries; a missing second answer would fall
    // back to Abort.
    ask.choices = {2, 2};
    const auto rest = tarnex::config::RestoreBackup(folder, tarnex::FromNative(archive.string()), ask);
    EXPECT_TRUE(rest.restored);
    EXPECT_EQ(rest.count, 1);
    EXPECT_EQ(ask.prompts.size(), 2u);
    EXPECT_FALSE(fs::exists(temp.path() / "x"));
    EXPECT_FALSE(fs::exists("/tmp/tarnex-evil-x"));
}

TEST_F(ConfigBackupTest, ADamagedEntryAbortedOrRetriedLeavesTheFolderAsItWas)
{
    Make("A", 9, u"");
    const auto before = Snapshot(configDir);
    const fs::path archive = temp.path() / "crc.zip";
    WriteZip(archive, {{"A.CFG", "replacement bytes"}, {"B.CFG", "more"}}, true);
    // Retry twice, then Abort.
    ask.choices = {1, 1, 0};
    const auto r = tarnex::config::RestoreBackup(folder, tarnex::FromNative(archive.string()), ask);
    EXPECT_FALSE(r.restored);
    EXPECT_EQ(r.count, 0);
    // One prompt for each failed try of A.CFG: the first and two retries. Abort ends it before
    // B.CFG.
    ASSERT_EQ(ask.prompts.size(), 3u);
    EXPECT_NE(ask.prompts[0].find("Error unzipping file ["), std::string::npos);
    EXPECT_NE(ask.prompts[0].find("CRC"), std::string::npos);
    EXPECT_EQ(Snapshot(configDir), before);

    // Not an archive at all.
    std::ofstream(temp.path() / "junk.zip") << "this is no zip archive";
    ask.messages.clear();
    EXPECT_FALSE(
        tarnex::config::RestoreBackup(folder, tarnex::FromNative((temp.path() / "junk.zip").string()), ask).restored);
    EXPECT_EQ(Snapshot(configDir), before);
    EXPECT_EQ(ask.messages.size(), 1u);
}

// Before anything is replaced the user sees which files the restore replaces and which it adds;
// No leaves the folder as it was.
TEST_F(ConfigBackupTest, RestoreListsWhatItReplacesAndAddsBeforeReplacing)
{
    Make("A", 9, u"");
    const auto before = Snapshot(configDir);
    const fs::path archive = temp.path() / "r.zip";
    // A.CFG is in the folder and lib/new.lib is not, so the question has one file under each
    // heading.
    WriteZip(archive, {{"A.CFG", "older A"}, {"lib/new.lib", "new library"}});
    ask.answer = false;
    const auto refused = tarnex::config::RestoreBackup(folder, tarnex::FromNative(archive.string()), ask);
    EXPECT_FALSE(refused.restored);
    ASSERT_EQ(ask.questions.size(), 1u);
    EXPECT_EQ(ask.questions[0], "Restoring into " + configDir.string() +
                                    "\n\nreplaces 1 file(s):\n    A.CFG\n\nadds 1 file(s):\n    lib/new.lib"
                                    "\n\nRestore these files?");
    EXPECT_EQ(Snapshot(configDir), before);
    ask.answer = true;
    EXPECT_TRUE(tarnex::config::RestoreBackup(folder, tarnex::FromNative(archive.string()), ask).restored);
    EXPECT_EQ(Snapshot(configDir).at("A.CFG"), "older A");
}

// Configurations over one library folder put its files in once, in both library forms.
TEST_F(ConfigBackupTest, ASharedLibraryFolderIsBackedUpOnceWithBothForms)
{
    fs::create_directory(configDir / "lib");
    std::ofstream(configDir / "lib" / "fiber.lib") << "fiber";
    std::ofstream(configDir / "lib" / "fiber.libx") << "<ProcessParameters/>";
    const CString lib = tarnex::FromNative((configDir / "lib").string());
    Make("A", 9, lib);
    Make("B", 9, lib);
    const fs::path archive = temp.path() / "shared.zip";
    const auto r = tarnex::config::WriteBackup(folder, tarnex::FromNative(archive.string()), ask);
    ASSERT_TRUE(r.written);
    unzFile unz = unzOpen64(archive.c_str());
    ASSERT_NE(unz, nullptr);
    std::vector<std::string> names;
    // Walks the archive's directory, which keeps the order in which entries were added.
    for (int s = unzGoToFirstFile(unz); s == UNZ_OK; s = unzGoToNextFile(unz)) {
        // The library ends the name with a null only when it is shorter than the buffer, as these
        // are.
        char name[256];
        unzGetCurrentFileInfo64(unz, nullptr, name, sizeof name, nullptr, 0, nullptr, 0);
        names.emplace_back(name);
    }
    unzClose(unz);
    // The library files follow the first set that uses the folder and do not come again after B.
    EXPECT_EQ(names, (std::vector<std::string>{"A.CFG", "A.PART_PROPS.XML", "lib/fiber.lib", "lib/fiber.libx", "B.CFG",
                                               "B.PART_PROPS.XML"}));
    EXPECT_EQ(r.count, 6);
}

TEST(ConfigBackupName, SuggestsTheDate)
{
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    // Months count from 0, so 2 is March.
    tm.tm_mon = 2;
    tm.tm_mday = 7;
    // Noon keeps the date the same should the conversion shift the time by an hour for daylight
    // saving.
    tm.tm_hour = 12;
    EXPECT_EQ(tarnex::config::SuggestedBackupName(std::mktime(&tm)).ToUtf8(), "OndrelCfg_03_07_26.zip");
}

} // namespace
