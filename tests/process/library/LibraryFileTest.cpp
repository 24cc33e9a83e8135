/*
 * Checks how a CProcPrmData record is saved and read back, in two binary archive forms and one XML
 * form, and what a load reports when the bytes are wrong. Laser codes 3 and 12 use the RV-10
 * archive form, the other codes tested here use the main one, and XML is recognised by file name
 * or by content. The usual path is to build a record with Sample, write it or a spoilt version of
 * it into a temporary folder, and load that into a fresh record. Failures come back as false with
 * a message that names the file, and several tests compare that text exactly.
 */
#include "common/XmlDoc.h"
#include "config/ConfigData.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "process/library/LibraryStatus.h"
#include "process/library/ProcPrmData.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XmlValueShift.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <fstream>

using namespace tarnex::process;

namespace {

class LibraryFile : public ::testing::Test {
protected:
    LibraryFile() { config.MachineType = 5; }
    CString Path(const char16_t* name) const { return tarnex::JoinPath(folder, CString(name)); }
    void WriteBytes(const CString& path, std::string_view bytes)
    {
        // In a helper, ASSERT only leaves the helper itself. The calling test runs on and would
        // then fail at its own load.
        ASSERT_TRUE(tarnex::AtomicSaveFile(tarnex::ToNative(path), bytes));
    }
    // A record with a value in every stored group.
    CProcPrmData Sample(int code)
    {
        CProcPrmData r(config);
        // Has to come first, because it fills the record with the defaults for this laser code and
        // would wipe out the values set below.
        r.SetDefaults(code);
        r.cutFeedrate = 321;
        r.dpcFeedrate = 160;
        r.pierceType = kPierceRamped;
        r.legacyRampedPierce = 1;
        r.rampStepCount = 3;
        // The fractions used here, such as 0.75, 12.5 and 0.25, are exact in binary, so they can
        // be compared with == after a round trip.
        r.rampSteps[2] = {0.75f, 40};
        r.processNotes = CString(u"Notes: \u00e9t\u00e9");
        r.nozzleName = CString(u"080 hc (high capacitance)");
        r.fabricLayers[31] = {1, 2, 3};
        r.pierceAssistGasPressure = 12.5f;
        r.dpcMaximumPower = 77;
        r.ScanThresholdY = 0.25f;
        r.pierceBeamOffTime = 1.5f;
        r.focusLens = 0;
        return r;
    }

    tarnex::test::TempFolder temp{"tarnex-library"};
    // Built from temp, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    CString folder = tarnex::FromNative(temp.path().string());
    CConfigData config;
};

void ExpectSameStoredFields(const CProcPrmData& a, const CProcPrmData& b)
{
    // Lists only fields that both archive forms carry, apart from the one guarded below. A field
    // added to just one form needs a guard of the same kind.
    EXPECT_EQ(a.laserCode, b.laserCode);
    EXPECT_EQ(a.cutFeedrate, b.cutFeedrate);
    EXPECT_EQ(a.pierceType, b.pierceType);
    EXPECT_EQ(a.rampStepCount, b.rampStepCount);
    EXPECT_EQ(a.rampSteps[2].time, b.rampSteps[2].time);
    EXPECT_EQ(a.rampSteps[2].power, b.rampSteps[2].power);
    EXPECT_EQ(a.processNotes, b.processNotes);
    EXPECT_EQ(a.nozzleName, b.nozzleName);
    EXPECT_EQ(a.fabricLayers[31].pressure, b.fabricLayers[31].pressure);
    EXPECT_EQ(a.pierceAssistGasPressure, b.pierceAssistGasPressure);
    if (a.laserCode != 3 && a.laserCode != 12) { // the RV-10 form holds no DPC maximum
        EXPECT_EQ(a.dpcMaximumPower, b.dpcMaximumPower);
    }
    EXPECT_EQ(a.ScanThresholdY, b.ScanThresholdY);
    EXPECT_EQ(a.pierceBeamOffTime, b.pierceBeamOffTime);
    EXPECT_EQ(a.focusLens, b.focusLens);
    EXPECT_EQ(a.pierceGasPort, b.pierceGasPort);
    EXPECT_EQ(a.DPCFeedPercent, b.DPCFeedPercent);
}

} // namespace

TEST_F(LibraryFile, BothArchiveFormsReadBackWhatTheyWrote)
{
    // Laser codes and what they read back as: the codes without a text of their own come back as 1.
    const std::pair<int, int> codes[] = {{1, 1},   {2, 2},   {3, 3},   {8, 8},  {12, 12},
                                         {13, 13}, {14, 14}, {15, 14}, {17, 1}, {5, 1}};
    for (auto [code, readBack] : codes) {
        SCOPED_TRACE(code);
        CProcPrmData written = Sample(code);
        CString error;
        ASSERT_TRUE(written.SaveFile(Path(u"one.lib"), error));
        CProcPrmData read(config);
        ASSERT_TRUE(read.LoadFile(Path(u"one.lib"), error)) << error.ToUtf8();
        // Changed only after the save, so that the file holds the original code. The expected
        // record is then brought to what a load produces: the code as it reads back, and
        // frequencies within their limits.
        written.laserCode = readBack;
        written.ClampFrequencies();
        ExpectSameStoredFields(written, read);
        EXPECT_EQ(read.fileVersion, code == 3 || code == 12 ? kRv10Version : kMainVersion);
    }
}

TEST_F(LibraryFile, EveryTruncationIsCorruptAndLeavesNoCrash)
{
    // One code for each archive form: 2 for the main form and 3 for the RV-10 form.
    for (int code : {2, 3}) {
        const std::vector<uint8_t> bytes = Sample(code).ArchiveBytes();
        // Starts with an empty file and stops one byte short of the whole record, so each cut
        // falls inside the data.
        for (size_t n = 0; n < bytes.size(); ++n) {
            WriteBytes(Path(u"cut.lib"), std::string_view(reinterpret_cast<const char*>(bytes.data()), n));
            CProcPrmData r(config);
            CString error;
            // ASSERT ends the test at the first length that loads, instead of reporting one
            // failure for each remaining length.
            ASSERT_FALSE(r.LoadFile(Path(u"cut.lib"), error)) << code << " at " << n;
            // Position 0 means that the message begins with this text, not merely that it contains
            // it.
            EXPECT_EQ(error.Find(CString(u"Error loading process parameters from file ")), 0);
            EXPECT_NE(error.Find(CString(u"File is corrupt.")), -1) << n;
        }
    }
}

// Bytes that are not a library of this program are refused as such, with where reading stopped: a
// laser name that is no text, or bytes after the record. A float that is not a number is damage.
TEST_F(LibraryFile, WhatIsNotALibraryIsRefused)
{
    const std::vector<uint8_t> written = Sample(2).ArchiveBytes();
    const std::string good(written.begin(), written.end());
    // The seed is fixed and the standard defines the sequence of this generator, so the same bytes
    // come out on each run.
    std::mt19937 random(89);
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = char(random());
    // The first byte is the length of the name. The reader takes it and then 40 characters, which
    // is why the expected message says it stopped at byte 41.
    noise[0] = char(40); // a name of 40 characters, most of them control characters
    std::string nan = good;
    const float marker = Sample(2).KerfWidth;
    // Finds the offset of the kerf by searching for its four bytes, so the test need not know the
    // record's layout. This relies on the same pattern not occurring earlier in the record.
    const size_t kerf = good.find(std::string(reinterpret_cast<const char*>(&marker), 4));
    ASSERT_NE(kerf, std::string::npos);
    // These are the bytes of a quiet NaN, lowest byte first. The length is given because the first
    // byte is zero and would otherwise end the string at once.
    nan.replace(kerf, 4, std::string("\x00\x00\xc0\x7f", 4));
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"random bytes", noise, "File is not a valid process library file. (stopped at byte 41)"},
        {"bytes after the record", good + "x", "File is not a valid process library file. (stopped at byte "},
        {"a kerf that is not a number", nan, "File is corrupt. (stopped at byte "},
    };
    for (const auto& c : cases) {
        WriteBytes(Path(u"bad.lib"), c.bytes);
        CProcPrmData r(config);
        CString error;
        EXPECT_FALSE(r.LoadFile(Path(u"bad.lib"), error)) << c.what;
        const CString head = CString(u"Error loading process parameters from file ") + Path(u"bad.lib") + u".\r\n";
        EXPECT_EQ(error.Left(head.GetLength()), head) << c.what;
        // Compares only as many characters as the reason has, so a reason ending in "byte " leaves
        // the number open. The exact numbers are checked after the loop.
        EXPECT_EQ(error.Mid(head.GetLength()).Left(CString(c.reason).GetLength()), CString(c.reason)) << c.what;
    }
    // A library's own bytes say where: the kerf, and the end of the record.
    WriteBytes(Path(u"bad.lib"), nan);
    CProcPrmData r(config);
    CString error;
    r.LoadFile(Path(u"bad.lib"), error);
    // The position is where the bad value starts, not where reading it ended.
    EXPECT_NE(error.Find(CString::Formatted(u"(stopped at byte %zu)", kerf)), -1) << error.ToUtf8();
    WriteBytes(Path(u"bad.lib"), good + "x");
    r.LoadFile(Path(u"bad.lib"), error);
    // Offsets count from 0, so the size of the good record is the offset of the extra byte.
    EXPECT_NE(error.Find(CString::Formatted(u"(stopped at byte %zu)", good.size())), -1) << error.ToUtf8();
}

// A value outside what its field takes for every laser is a damaged library naming the field, in
// both archive forms and in the XML form; the bounds themselves load.
TEST_F(LibraryFile, ValuesOutsideTheirFieldsRangeAreRefused)
{
    const struct {
        // Lambdas without captures convert to plain function pointers, so a case is just a setter
        // and the text expected from it.
        void (*set)(CProcPrmData&);
        const char* outside; // null: the library loads
    } cases[] = {
        {[](CProcPrmData& r) { r.KerfWidth = -0.01f; }, "KerfWidth = -0.01 is outside 0 to 0.5"},
        {[](CProcPrmData& r) { r.KerfWidth = 0.5f; }, nullptr},
        {[](CProcPrmData& r) { r.cutPower = 20001; }, "cutPower = 20001 is outside 0 to 20000"},
        {[](CProcPrmData& r) { r.piercePower = 30000; }, "piercePower = 30000 is outside 0 to 20000"},
        {[](CProcPrmData& r) { r.Thickness = 0.004f; }, "Thickness = 0.004 is outside 0.005 to 2"},
        {[](CProcPrmData& r) { r.Thickness = 0.005f; }, nullptr},
        {[](CProcPrmData& r) { r.cutAssistGasPressure = 501; }, "cutAssistGasPressure = 501 is outside 0 to 500"},
        {[](CProcPrmData& r) { r.cutFocus = -0.8f; }, "cutFocus = -0.8 is outside -0.75 to 0.75"},
        {[](CProcPrmData& r) { r.precutDwellTime = -1; }, "precutDwellTime = -1 is outside 0 to 100"},
        {[](CProcPrmData& r) { r.lossOfCutThreshold = 4096; }, "lossOfCutThreshold = 4096 is outside 0 to 4095"},
    };
    for (int code : {2, 3}) {
        for (const auto& c : cases) {
            const char* what = c.outside ? c.outside : "in range";
            CProcPrmData written = Sample(code);
            c.set(written);
            CString error;
            // Saving does not check ranges: the bad value is written without complaint, and only
            // the load refuses it.
            ASSERT_TRUE(written.SaveFile(Path(u"ranged.lib"), error));
            ASSERT_TRUE(written.WriteXml(Path(u"ranged.libx")));
            for (const char16_t* name : {u"ranged.lib", u"ranged.libx"}) {
                if (code == 3 && std::u16string_view(name) == u"ranged.libx")
                    continue; // the XML form is one form for every laser
                CProcPrmData read(config);
                const bool loaded = read.LoadFile(Path(name), error);
                if (!c.outside) {
                    EXPECT_TRUE(loaded) << code << " " << error.ToUtf8();
                    continue;
                }
                EXPECT_FALSE(loaded) << code << " " << what;
                EXPECT_NE(error.Find(CString(u"File is corrupt. (") + CString(c.outside) + u")"), -1)
                    << code << " " << error.ToUtf8();
            }
        }
    }
}

TEST_F(LibraryFile, OpenFailuresSayWhy)
{
    CProcPrmData r(config);
    CString error;
    EXPECT_FALSE(r.LoadFile(Path(u"missing.lib"), error));
    EXPECT_EQ(error, CString(u"Error loading process parameters from file ") + Path(u"missing.lib") +
                         CString(u".\r\nFile not found."));
    // A missing file in an existing folder is "not found", whereas a missing folder, or a folder
    // given in place of a file, is an invalid path.
    EXPECT_FALSE(r.LoadFile(Path(u"no folder/missing.lib"), error));
    EXPECT_NE(error.Find(CString(u"Invalid path.")), -1);
    EXPECT_FALSE(r.LoadFile(folder, error));
    EXPECT_NE(error.Find(CString(u"Invalid path.")), -1);
}

TEST_F(LibraryFile, FailedSaveKeepsTheOldFile)
{
    CProcPrmData r = Sample(2);
    CString error;
    ASSERT_TRUE(r.SaveFile(Path(u"keep.lib"), error));
    std::string before;
    tarnex::ReadFileBytes(tarnex::ToNative(Path(u"keep.lib")), before);
    EXPECT_FALSE(r.SaveFile(Path(u"no folder/x.lib"), error));
    EXPECT_EQ(error, CString(u"Error writing process parameters data file ") + Path(u"no folder/x.lib") +
                         CString(u".\r\nInvalid path."));
    // Without write permission on the folder, the next save should fail while the old file can
    // still be read.
    std::filesystem::permissions(temp.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Makes the new content differ from the old, so that the comparison below would notice an
    // overwrite.
    r.cutFeedrate = 1;
    const bool saved = r.SaveFile(Path(u"keep.lib"), error);
    // Restored before any check, so that the folder can be written to and emptied again whatever
    // the outcome.
    std::filesystem::permissions(temp.path(), std::filesystem::perms::owner_all);
    if (!saved) { // root may write anyway
        EXPECT_NE(error.Find(CString(u"Access denied.")), -1);
        std::string after;
        tarnex::ReadFileBytes(tarnex::ToNative(Path(u"keep.lib")), after);
        EXPECT_EQ(after, before);
    }
}

TEST_F(LibraryFile, XmlFormIsDetectedByNameOrContent)
{
    // The XML form can hold code 17, which both archive forms would bring back as 1.
    CProcPrmData r = Sample(17);
    r.pierceType = kPiercePrecision;
    r.pierceFocusRamp = 0.125f;
    r.dpcMinimumPower = 33;
    r.dpcMinFrequency = 444;
    ASSERT_TRUE(r.WriteXml(Path(u"m.LiBx")));
    ASSERT_TRUE(r.WriteXml(Path(u"x.lib")));
    for (const char16_t* name : {u"m.LiBx", u"x.lib"}) {
        CProcPrmData read(config);
        CString error;
        ASSERT_TRUE(read.LoadFile(Path(name), error)) << error.ToUtf8();
        // The name decides more than the form: the same XML gives code 17 under ".libx", in any
        // mix of case, but 15 under ".lib".
        EXPECT_EQ(read.laserCode, std::u16string_view(name) == u"x.lib" ? 15 : 17);
        EXPECT_EQ(read.pierceType, kPiercePrecision);
        EXPECT_FLOAT_EQ(read.pierceFocusRamp, 0.125f);
        EXPECT_EQ(read.cutFeedrate, 321u);
        EXPECT_EQ(read.processNotes, r.processNotes);
        EXPECT_EQ(read.nozzleName, r.nozzleName);
        // The DPC values come back through the writer's keys.
        EXPECT_EQ(read.dpcMinimumPower, 33u);
        EXPECT_EQ(read.dpcMaximumPower, 77u);
        EXPECT_EQ(read.dpcMinFrequency, 444u);
    }
    // A ".libx" that is no XML says so, with its name, as a ".lib" does.
    WriteBytes(Path(u"bad.libx"), "not xml");
    CProcPrmData bad(config);
    CString error;
    EXPECT_FALSE(bad.LoadFile(Path(u"bad.libx"), error));
    EXPECT_EQ(error, CString(u"Error loading process parameters from file ") + Path(u"bad.libx") +
                         CString(u".\r\nFile is corrupt."));
    EXPECT_FALSE(bad.LoadFile(Path(u"missing.libx"), error));
    EXPECT_EQ(error, CString(u"Error loading process parameters from file ") + Path(u"missing.libx") +
                         CString(u".\r\nFile not found."));
}

TEST_F(LibraryFile, XmlValuesAndConversions)
{
    // Written by hand because it holds things the writer does not produce, such as the dpcMinDuty
    // key, a nozzle number without a name, and a number with a leading zero.
    WriteBytes(Path(u"p.lib"),
               "<ProcessParameters><Variables><pierceType>3</pierceType><cutAssistGas>3</cutAssistGas>"
               "<pierceFocusRampFrom>0.1</pierceFocusRampFrom><nozzleID>99</nozzleID><cutFeedrate>0</cutFeedrate>"
               "<dpcMinDuty>12</dpcMinDuty><dpcMinimumPower>44</dpcMinimumPower><UseHSS>False</UseHSS>"
               "<cutPower>010</cutPower></Variables></ProcessParameters>");
    CProcPrmData r(config);
    CString error;
    ASSERT_TRUE(r.LoadFile(Path(u"p.lib"), error)) << error.ToUtf8();
    EXPECT_EQ(r.laserCode, 15);
    EXPECT_EQ(r.pierceType, kPierceFixedDwell);
    EXPECT_EQ(r.cutAssistGas, kGasAir);
    EXPECT_EQ(r.pierceFocusRamp, 0.0f); // no "pierceFocusRampTo"
    EXPECT_EQ(r.nozzleName, CString(u"Don't care"));
    EXPECT_EQ(r.DPCFeedPercent, 100u); // computed: no feedrate
    // Both keys are present, and 12 from dpcMinDuty wins over 44 from dpcMinimumPower. Swapping
    // the order of the lookups would change what such files load as.
    EXPECT_EQ(r.dpcMinimumPower, 12u); // the reader's own key first
    EXPECT_EQ(r.UseHSS, 0);
    // Read as octal, "010" would give 8.
    EXPECT_EQ(r.cutPower, 10u); // integers are decimal
}

// Every value the XML form holds, moved off the sample's values by the file itself, survives a copy
// of the record: the copy writes both forms byte for byte as the original does.
TEST_F(LibraryFile, CopyWritesTheOriginalsFilesWithEveryValueChanged)
{
    CXmlDoc sample(u"ProcessParameters");
    Sample(17).BuildXml(sample);
    // The changes are made in the text of the file and not field by field, so the values reach the
    // record through the normal load.
    const std::string shifted = tarnex::test::ShiftedXml(sample.EncodeForFile());
    ASSERT_FALSE(shifted.empty());
    WriteBytes(Path(u"shifted.libx"), shifted);
    CProcPrmData original(config);
    CString error;
    ASSERT_TRUE(original.LoadFile(Path(u"shifted.libx"), error)) << error.ToUtf8();
    const CProcPrmData copy(original);

    CXmlDoc a(u"ProcessParameters"), b(u"ProcessParameters");
    original.BuildXml(a);
    copy.BuildXml(b);
    // Guards the test itself: if the load had dropped the changes, a copy that lost fields could
    // still match, and the comparison below would prove little.
    ASSERT_NE(a.EncodeForFile(), sample.EncodeForFile());
    EXPECT_EQ(b.EncodeForFile(), a.EncodeForFile());
    EXPECT_EQ(copy.Listing(), original.Listing());
}

TEST_F(LibraryFile, XmlWrittenIsWellFormedInKeyOrder)
{
    CXmlDoc doc(u"ProcessParameters");
    Sample(17).BuildXml(doc);
    const std::string text = doc.EncodeForFile();
    const size_t first = text.find("<cutPower>");
    const size_t last = text.find("<CalibrationCurve>");
    // A missing key gives npos, the largest size_t. As the second position it would pass the order
    // check below, so both are ruled out first.
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(last, std::string::npos);
    // The order is the writer's own and not alphabetical, since "CalibrationCurve" would then come
    // before "cutPower".
    EXPECT_LT(first, last);
    // This key is only read. The writer uses dpcMinimumPower for the same value.
    EXPECT_EQ(text.find("<dpcMinDuty>"), std::string::npos);
    // The file stores the nozzle as a number: 18 stands for the name that Sample sets.
    EXPECT_NE(text.find("<nozzleID>18</nozzleID>"), std::string::npos);
    EXPECT_NE(text.find("<pierceType>1</pierceType>"), std::string::npos);
}
