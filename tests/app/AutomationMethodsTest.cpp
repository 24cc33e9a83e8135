/*
 * Pins down the automation method table: its order, names, commands, signatures and result codes,
 * and its match with the stored interface file. One test walks the table and compares the
 * collected columns with literal lists; the other compares generated XML with the file.
 */
#include "app/AutomationMethods.h"

#include "platform/FileIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tarnex::app;

TEST(AutomationMethods, AreTheEightInDispatchOrderWithTheirCommands)
{
    std::vector<std::string> names, commands, signatures;
    int id = 0;
    for (const MethodSpec& m : AutomationMethods()) {
        // Ids must run 1, 2, 3 without gaps in table order.
        EXPECT_EQ(m.dispatchId, ++id);
        names.emplace_back(m.name);
        commands.push_back(CommandName(m));
        signatures.push_back(InputSignature(m) + "->" + DBusType(m.result));
        // Compares addresses, so the lookup has to return the table's own entry and not an equal
        // copy.
        EXPECT_EQ(FindCommand(commands.back()), &m);
        // Integer results must list their codes, and other results must have none.
        EXPECT_EQ(m.result == ValueType::integer, !m.codes.empty()) << m.name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ConfigList", "ChangeConfig", "CreateNC", "CurrentConfig", "CreateNest",
                                               "Version", "LastError", "CreatePart"}));
    EXPECT_EQ(commands, (std::vector<std::string>{"config-list", "change-config", "create-nc", "current-config",
                                                  "create-nest", "version", "last-error", "create-part"}));
    EXPECT_EQ(signatures, (std::vector<std::string>{"->s", "s->i", "ss->i", "->s", "s->i", "->s", "->s", "sssii->i"}));
    // Method lookup is case-sensitive, and a command is not found under its method name.
    EXPECT_EQ(FindMethod("createnc"), nullptr);
    EXPECT_EQ(FindCommand("ConfigList"), nullptr);
}

// The interface file in the repository is what the service introspects; a change to the table
// must come with the file.
TEST(AutomationMethods, TheInterfaceFileIsTheTablesIntrospection)
{
    std::string file;
    ASSERT_EQ(tarnex::ReadFileBytes(std::string(TARNEX_TEST_DATA) + "/../../app/org.tarnex.Automation.xml", file),
              tarnex::ReadResult::ok);
    // The comparison is byte for byte, so even a change in white space fails.
    EXPECT_EQ(file, InterfaceXml());
    EXPECT_NE(file.find("<annotation name=\"org.tarnex.Automation.Help\" value=\"method ConfigList\"/>"),
              std::string::npos);
}

} // namespace
