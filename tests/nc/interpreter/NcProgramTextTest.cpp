/*
 * Checks how program text is split into lines, how a subroutine's lines are taken out of the main
 * text, and how a list of programs finds its members by name. A list holds the main program at
 * index 0 and numbers added programs in the order they arrive. Name lookups ignore the folder, the
 * extension, case and leading zeros.
 */
#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WriteFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace tarnex::nc;
using tarnex::test::TempFolder;

std::vector<std::string> Lines(const CNcProgramText& p)
{
    std::vector<std::string> out;
    for (int i = 0; i < p.GetLineCount(); ++i)
        out.emplace_back(p.GetLine(i));
    return out;
}

TEST(NcProgramText, LinesOfBareAndWindowsLineEnds)
{
    CNcProgramText bare, windows;
    bare.SetText(u"a.cnc", "G00 X1\n\nG01 Y2\n  \nM30", 0);
    windows.SetText(u"b.cnc", "G00 X1\r\n\r\nG01 Y2\r\n  \r\nM30", 0);
    EXPECT_EQ(Lines(bare), (std::vector<std::string>{"G00 X1", "G01 Y2", "  ", "M30"}));
    // A carriage return becomes a space, so an empty Windows line survives as " " while a bare
    // empty line is dropped. The same program therefore has five lines here and four above.
    EXPECT_EQ(Lines(windows), (std::vector<std::string>{"G00 X1 ", " ", "G01 Y2 ", "   ", "M30"}));
    EXPECT_EQ(bare.GetLine(4), nullptr);
    EXPECT_EQ(bare.GetLine(-1), nullptr);

    CNcProgramText empty, newlines, nul;
    empty.SetText(u"e", "", 0);
    newlines.SetText(u"n", "\n\n\n", 0);
    // The explicit length keeps the embedded zero byte, which then ends a line just as a newline
    // does.
    nul.SetText(u"z", std::string("X1\0X2", 5), 0);
    EXPECT_EQ(empty.GetLineCount(), 0);
    EXPECT_EQ(newlines.GetLineCount(), 0);
    EXPECT_EQ(Lines(nul), (std::vector<std::string>{"X1", "X2"}));
}

TEST(NcProgramText, SectionsAndCompaction)
{
    CNcProgramText main;
    main.SetText(u"/x/main.cnc", "A\nB\nO100\nC\nM99", 0);
    CNcProgramText sub;
    sub.LoadSection(main, u"100", 1, 2, 4);
    EXPECT_EQ(Lines(sub), (std::vector<std::string>{"O100", "C", "M99"}));
    EXPECT_EQ(sub.GetFirstLine(), 2);
    // The section has its lines by now, so compacting removes them from the main text and leaves
    // the section intact.
    main.Compact();
    EXPECT_EQ(Lines(main), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(main.GetFirstLine(), 0);
    EXPECT_EQ(sub.GetNameWithoutLeadingZeros(), CString(u"100"));
}

TEST(NcProgramList, StartModeFromTheName)
{
    TempFolder dir("nc-list");
    tarnex::test::WriteFile(dir / "job.cnc", "M30\n");
    // A real file whose name ends in a question mark, which needs a file system that allows that
    // character.
    tarnex::test::WriteFile(dir / "job.cnc?", "M30\n");
    struct Case {
        std::string suffix;
        int status;
        int mode;
    };
    // Digits after the question mark give the start mode, and anything else gives 0 without
    // stopping the load. The mode is set even when the file is not found, as the last row shows.
    const Case cases[] = {{"job.cnc?3", kOk, 3},
                          {"job.cnc?x", kOk, 0},
                          {"job.cnc?", kOk, 0},
                          {"job.cnc", kOk, 0},
                          {"none.cnc?2", kMainNotFound, 2}};
    for (const Case& c : cases) {
        CNcProgramList list;
        EXPECT_EQ(list.LoadMain(CString((dir.path() / c.suffix).string())), c.status) << c.suffix;
        EXPECT_EQ(list.GetStartMode(), c.mode) << c.suffix;
        if (c.status == kOk) {
            EXPECT_EQ(list.GetCount(), 1);
            EXPECT_EQ(list.GetName(0), CString(c.suffix == "job.cnc?" ? u"job" : u"job"));
        }
    }
}

TEST(NcProgramList, CalledNamesResolveInTheProgramFolderThenItsMacroFolder)
{
    TempFolder dir("nc-list");
    TempFolder elsewhere("nc-cwd");
    tarnex::test::WriteFile(dir / "main.cnc", "M30\n");
    tarnex::test::WriteFile(dir / "100", "O100\nM99\n");
    tarnex::test::WriteFile(dir / "macro" / "9010", "M99\n");
    tarnex::test::WriteFile(dir / "macro" / "Mixed.NC", "M99\n");
    tarnex::test::WriteFile(elsewhere / "200", "M99\n");
    // The working folder belongs to the whole process, so it is noted here and put back after the
    // lookups. Moving it to a folder that does contain 200 gives the failing lookup below its
    // meaning.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.path());
    CNcProgramList list;
    ASSERT_EQ(list.LoadMain(CString((dir / "main.cnc").string())), kOk);
    EXPECT_EQ(list.AddFile(u"100"), kOk);
    EXPECT_EQ(list.AddFile(u"9010"), kOk);
    EXPECT_EQ(list.AddFile(u"mixed.nc"), kOk);
    // The working folder is never searched.
    EXPECT_EQ(list.AddFile(u"200"), kMainNotFound);
    // Climbing out of the program folder with a relative path finds nothing either.
    EXPECT_EQ(list.AddFile(u"../nc-cwd/200"), kMainNotFound);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(list.AddFile(u"100"), kDuplicateSubroutine);
    // The main program and three added files; the failed and duplicate additions left no entry.
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetNumberByName(u"C:\\prog\\macro\\9010"), 2);
    EXPECT_EQ(list.GetNumberByName(u"MIXED"), 3);
    EXPECT_EQ(list.GetLineCountByName(u"100"), 2);
    // An index past the end gives -1 rather than 0, which tells it from an empty program.
    EXPECT_EQ(list.GetLineCount(9), -1);
    EXPECT_STREQ(list.GetLineByName(1, u"100"), "M99");
    size_t mainSize = 0, others = 0;
    list.GetSizes(mainSize, others);
    EXPECT_GT(others, mainSize);
}

TEST(NcProgramList, NamesWithoutLeadingZerosAndTheBuiltInProgram)
{
    CNcProgramList list;
    ASSERT_EQ(list.SetMainText(u"/x/main.cnc", "M30"), kOk);
    // The section is taken from the main text by line numbers, so the main text has to be set
    // first.
    ASSERT_EQ(list.AddSection(u"0100", 0, 0), kOk);
    EXPECT_EQ(list.AddSection(u"0100", 0, 0), kDuplicateSubroutine);
    EXPECT_EQ(list.GetNumberByName(u"100"), 1);
    EXPECT_EQ(list.GetNumberByName(u"0100"), 1);
    // No file is written for this name: its lines, M50 and then M02, are built in.
    ASSERT_EQ(list.AddFile(u"Pallet Exchange"), kOk);
    EXPECT_STREQ(list.GetLineByName(0, u"Pallet Exchange"), "M50");
    EXPECT_STREQ(list.GetLineByName(1, u"Pallet Exchange"), "M02");
}

} // namespace
