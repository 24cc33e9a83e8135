/*
 * Checks the conversion of a folder of part or nest files to the current XML form. A run lists the
 * files of its kind, converts each in place where needed and reports progress in pieces of text
 * along with two counts. The tests compare that text, the counts and the files themselves, and
 * read each old part before and after to see that it kept its outline and features.
 */
#include "app/FileConverter.h"

#include "nest/NestModel.h"
#include "nest/NestServices.h"
#include "part/Part.h"
#include "platform/StatusCodes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using tarnex::app::CFileConverter;

const fs::path kLegacy = fs::path(TARNEX_TEST_DATA) / "part" / "legacy";
const fs::path kParts = fs::path(TARNEX_TEST_DATA) / ".." / ".." / "data" / "parts";

CString Str(const fs::path& p) { return CString(std::u16string(p.u16string())); }

// Joins the pieces in the order Run hands them out, so the whole log can be compared at once; the
// counts go back through the reference.
std::string RunLog(const CFileConverter& converter, CFileConverter::Counts& counts)
{
    std::u16string log;
    counts = converter.Run([&](const CString& piece) { log += piece.Str(); });
    return CString(log).ToUtf8();
}

// Outline and features of a part as read, to see that a conversion kept what the old form held.
std::string Shape(const fs::path& file)
{
    CPart part;
    EXPECT_TRUE(part.Load(Str(file), true)) << file;
    int features = 0, elements = 0;
    part.CountFeaturesAndElements(features, elements);
    // to_string writes six decimals, so a change in size smaller than that goes unnoticed.
    return std::to_string(features) + " " + std::to_string(elements) + " " + std::to_string(part.GetSizeX(true)) + " " +
           std::to_string(part.GetSizeY(true));
}

TEST(FileConverter, OldPartsAreRewrittenCurrentOnesLeftAndDamagedOnesNamed)
{
    // The program registers the archive classes at its start.
    RegisterNestClasses();
    tarnex::test::TempFolder dir{"tarnex-convert"};
    // The leading letters fix the order in which the files appear in the log. The capital PRT
    // names show that the extension is matched in any case.
    fs::copy_file(kLegacy / "legacy-v6.prt", dir / "a-v6.prt");
    fs::copy_file(kLegacy / "legacy-v16.prt", dir / "b-v16.PRT");
    fs::copy_file(kParts / "plate.prt", dir / "c-plate.prt");
    std::ofstream(dir / "d-junk.PRT") << "this is no part";
    std::ofstream(dir / "e-note.txt") << "not looked at";
    // The shapes have to be taken now, because the run overwrites the old files.
    const std::string before6 = Shape(dir / "a-v6.prt"), before16 = Shape(dir / "b-v16.PRT");

    const CFileConverter converter(Str(dir.path()), CFileConverter::Kind::parts, tarnex::nest::NeutralNestServices());
    CFileConverter::Counts counts;
    const std::string log = RunLog(converter, counts);
    // Four files are found, since the text file is not a part. The current one and the damaged one
    // count as found but not converted, which leaves 2.
    EXPECT_EQ(log, "Starting conversion\r\n"
                   "a-v6.prt....Converted to XML\r\n"
                   "b-v16.PRT....Converted to XML\r\n"
                   "c-plate.prt....Already current version XML\r\n"
                   "d-junk.PRT....Corrupt file\r\n"
                   "\r\nConversion finished.\r\n4 files found, 2 converted");
    EXPECT_EQ(counts.Found, 4);
    EXPECT_EQ(counts.Converted, 2);
    // The converted files are XML now and hold the same outline and features.
    for (const auto& [name, before] : {std::pair{"a-v6.prt", before6}, std::pair{"b-v16.PRT", before16}}) {
        // Reads the first five bytes only: "<?xml" tells the new form from the old one without
        // loading the part.
        std::ifstream in(dir / name);
        std::string head(5, '\0');
        in.read(head.data(), 5);
        EXPECT_EQ(head, "<?xml") << name;
        EXPECT_EQ(Shape(dir / name), before) << name;
    }

    // Run again: everything is current, nothing is written.
    const std::string again = RunLog(converter, counts);
    // The damaged file is still counted, so the number found stays at 4 on the second run.
    EXPECT_EQ(counts.Found, 4);
    EXPECT_EQ(counts.Converted, 0);
    EXPECT_NE(again.find("a-v6.prt....Already current version XML"), std::string::npos) << again;
}

TEST(FileConverter, NestsAreFoundByTheirOwnExtensionAndAStopEndsTheRunBeforeTheNextFile)
{
    tarnex::test::TempFolder dir{"tarnex-convert-nests"};
    std::ofstream(dir / "b.NST") << "<?xml version=\"1.0\"?><broken";
    std::ofstream(dir / "a.nst") << "not a nest";
    std::ofstream(dir / "c.prt") << "a part is not a nest";
    const CFileConverter converter(Str(dir.path()), CFileConverter::Kind::nests, tarnex::nest::NeutralNestServices());
    // The part file is left out and the list is sorted, so a.nst comes first although b.NST was
    // written before it.
    ASSERT_EQ(converter.Files().size(), 2u);
    EXPECT_EQ(converter.Files()[0], Str(dir / "a.nst"));
    // Starts as true, so the false afterwards shows that ConvertOne set it.
    bool written = true;
    EXPECT_EQ(converter.ConvertOne(Str(dir / "a.nst"), written), CString(u"Corrupt file"));
    EXPECT_FALSE(written);

    // The stop question is asked before each file. The first answer is false and a.nst is handled;
    // the second is true and the run ends before b.NST.
    int asked = 0;
    std::u16string log;
    const CFileConverter::Counts counts =
        converter.Run([&](const CString& piece) { log += piece.Str(); }, [&] { return ++asked > 1; });
    // Found counts the files the run reached, not the two that Files lists.
    EXPECT_EQ(counts.Found, 1);
    EXPECT_NE(CString(log).ToUtf8().find("1 files found, 0 converted"), std::string::npos);
}

TEST(FileConverter, AMissingFolderFindsNothing)
{
    // A folder that does not exist is treated like an empty one: nothing is thrown, and the log
    // still has its first and last lines.
    const CFileConverter converter(CString(u"/no/such/folder"), CFileConverter::Kind::parts,
                                   tarnex::nest::NeutralNestServices());
    CFileConverter::Counts counts;
    EXPECT_EQ(RunLog(converter, counts),
              "Starting conversion\r\n\r\nConversion finished.\r\n0 files found, 0 converted");
}

} // namespace
