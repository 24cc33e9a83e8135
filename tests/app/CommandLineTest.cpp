/*
 * Checks that the command line stays in step with the automation methods: the manual pages have to
 * name each method's arguments and codes, and commands have to return what CAutomation answers.
 * Help requests and file names are told apart from commands by functions that need no automation
 * object. The last test runs a table of commands through RunCommand on one shared object, so an
 * earlier command can decide the result of a later one.
 */
#include "app/CommandLine.h"

#include "app/Automation.h"
#include "app/AutomationMethods.h"
#include "app/DailyLog.h"
#include "config/ConfigData.h"
#include "program/ProgramObjects.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

namespace {

using namespace tarnex::app;

TEST(CommandLine, EveryManualPageHasItsSectionsAndEveryCode)
{
    for (const MethodSpec& m : AutomationMethods()) {
        const std::string page = CommandManPage(m);
        // Each search starts where the previous section was found, so the sections must also come
        // in this order. A missing one leaves the position alone, and the rest are still checked.
        size_t at = 0;
        for (const char* section : {"NAME\n", "SYNOPSIS\n", "DESCRIPTION\n", "EXIT STATUS\n", "FILES\n"}) {
            const size_t found = page.find(section, at);
            EXPECT_NE(found, std::string::npos) << m.name << " " << section;
            at = found == std::string::npos ? at : found;
        }
        // Looks only from this section on, so a number earlier in the page cannot pass for a code.
        // The blanks on both sides keep code 1 from being found inside 14.
        const std::string exit = page.substr(page.find("EXIT STATUS\n"));
        for (int code : m.codes)
            EXPECT_NE(exit.find("       " + std::to_string(code) + " "), std::string::npos) << m.name << " " << code;
        EXPECT_NE(page.find("tarnex " + CommandName(m)), std::string::npos);
        // Only the first 20 characters of a meaning are searched for, so a line break later in the
        // text does no harm.
        for (const ArgumentSpec& a : m.arguments)
            EXPECT_NE(page.find(std::string(a.meaning.substr(0, 20))), std::string::npos) << m.name << " " << a.name;
    }
    const std::string top = ProgramManPage();
    for (const ResultCodeSpec& r : ResultCodes())
        EXPECT_NE(top.find(std::string(r.meaning)), std::string::npos) << r.code;
    EXPECT_NE(top.find("tarnex create-part DRAWINGNAME PARTNAME MATERIAL PROCESS UNITS"), std::string::npos);
    EXPECT_NE(top.find("Logs/OndrelYYYYMMDD.txt"), std::string::npos);
}

TEST(CommandLine, HelpIsTheProgramsOrACommandsPage)
{
    // Help is asked for by --help alone or after a known command. An unknown command or a further
    // word makes it an ordinary, faulty call.
    EXPECT_TRUE(IsHelpRequest({"--help"}));
    EXPECT_TRUE(IsHelpRequest({"create-nc", "--help"}));
    EXPECT_FALSE(IsHelpRequest({"no-such", "--help"}));
    EXPECT_FALSE(IsHelpRequest({"change-config", "--help", "x"}));
    EXPECT_EQ(RunHelp({"create-nc", "--help"}).out, CommandManPage(*FindCommand("create-nc")));
    EXPECT_EQ(RunHelp({"--help"}).out, ProgramManPage());
}

TEST(CommandLine, PathsAndNamesWithExtensionsThatAreNoCommandAndNoOptionAreFiles)
{
    // An extension or a folder separator is enough. The files need not exist, so a wrong path is
    // still treated as a file.
    EXPECT_TRUE(NamesFiles({"plate.nst"}));
    EXPECT_TRUE(NamesFiles({"/parts/a.prt", "b.prt"}));
    EXPECT_TRUE(NamesFiles({"missing/plate"}));
    // A bare word that is no command is a mistyped command, a method's own name too: the usage
    // answers it, not a window with a file that cannot be found.
    EXPECT_FALSE(NamesFiles({"ConfigList"}));
    EXPECT_FALSE(NamesFiles({"frobnicate"}));
    EXPECT_FALSE(NamesFiles({}));
    EXPECT_FALSE(NamesFiles({"config-list"}));
    EXPECT_FALSE(NamesFiles({"--help"}));
    EXPECT_FALSE(NamesFiles({"--embedding"}));
    EXPECT_FALSE(NamesFiles({""}));

    // A file that happens to bear a command's or an option's name is still a file.
    tarnex::test::TempFolder dir("tarnex-names");
    for (const char* name : {"config-list", "--help"}) {
        const std::string path = (dir / name).string();
        std::ofstream(path) << "x";
        EXPECT_TRUE(NamesFiles({path})) << name;
    }
}

TEST(CommandLine, CommandsTakeTheMethodsArgumentsAndExitWithTheirCode)
{
    tarnex::test::TempFolder dir("tarnex-commands");
    tarnex::program::CProgramObjects objects;
    objects.Config().ConfigFolder = CString(dir.path().string());
    // The name is set without loading anything, so current-config prints PLANT2 while the empty
    // folder gives config-list a blank line.
    objects.Config().Name = CString(u"Plant2");
    CDailyLog log(CString(dir.path().string()));
    // No roads are passed and the log is not switched on. create-part therefore ends with 18, the
    // code for an unreadable drawing.
    CAutomation automation(objects, log);
    struct Case {
        std::vector<std::string> args;
        std::string out;
        int status;
        const char* err;
    };
    // The order counts: last-error prints the message left by the change-config before it. An
    // integer answer appears both as output and as exit status, as with 14, while a usage error
    // prints nothing to the output.
    const Case cases[] = {
        {{"current-config"}, "PLANT2\n", 0, ""},
        {{"config-list"}, "\n", 0, ""},
        {{"change-config", "MISSING"}, "14\n", 14, ""},
        {{"last-error"}, "Unable to open configuration file.\nDefault values will be used.\n", 0, ""},
        {{"create-part", "a.dxf", "a.prt", "Steel", "0", "1"}, "18\n", 18, ""},
        {{"create-part", "a.dxf", "a.prt", "Steel", "zero", "1"}, "", kExitUsage, "PROCESS is a whole number"},
        {{"create-part", "a.dxf", "a.prt", "Steel", "0", "1x"}, "", kExitUsage, "UNITS is a whole number"},
        {{"create-nest"}, "", kExitUsage, "usage: tarnex create-nest NESTNAME"},
        {{"version", "extra"}, "", kExitUsage, "usage: tarnex version"},
        {{"ConfigList"}, "", kExitUsage, "no command \"ConfigList\""},
        {{}, "", kExitUsage, "usage: tarnex [FILE...]\n       tarnex --embedding"},
    };
    for (const Case& c : cases) {
        const CommandOutput r = RunCommand(automation, c.args);
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(r.out, c.out) << what;
        EXPECT_EQ(r.status, c.status) << what;
        // An empty expected text is found in any string, so the rows with "" do not check the
        // error output.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << what << ": " << r.err;
    }
}

} // namespace
