// The job file's syntax: what becomes a group, an entry or nothing, and the text written back.

#include "engine/io/nip/nipDump.h"
#include "engine/io/nip/nipTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zorafit;

namespace {

// Checks how job text becomes a tree of groups and entries, and how that tree is written back.
// treeOf parses a text that must be free of faults and returns the dump of its tree, so a whole
// structure can be compared as one string. The other tests go to the parts directly: the name
// rules, the two limits and the line they report, the writer, the sibling list and the small text
// helpers.
std::string treeOf(const std::string& text)
{
    Section root;
    EXPECT_TRUE(root.parse(text).ok());
    return nipDumpTree(root);
}

struct syntaxCase {
    const char* what;
    const char* text;
    const char* tree;
};

TEST(NipTree, ReadsGroupsEntriesAndTheirQuirks)
{
    // The odd trees follow from where a group closes. In the second row the extra ')' closes
    // nothing, so SETTINGS stays open; it does not accept PARAMETERS as a group, whose name is
    // dropped, and A 1 lands in SETTINGS. The swallowed ')' after a comment moves B 2 into
    // SETTINGS in the same way.
    const syntaxCase cases[] = {
        {"a group closed on a line of its own", "(SETTINGS\n(NEST_TYPE NORMAL)\n)\n(PARAMETERS\n(A 1)\n)\n",
         "group SETTINGS\n  entry NEST_TYPE = NORMAL\ngroup PARAMETERS\n  entry A = 1\n"},
        {"a ')' right after an entry's ')' closes nothing", "(SETTINGS (NEST_TYPE NORMAL))\n(PARAMETERS\n(A 1)\n)\n",
         "group SETTINGS\n  entry NEST_TYPE = NORMAL\n  entry A = 1\n"},
        {"group names are upper-cased, keys keep their case", "(settings\n(nest_type x)\n)\n",
         "group SETTINGS\n  entry nest_type = x\n"},
        {"values keep only inner spaces and join continued lines",
         "(SETTINGS\n(A   one  two   )\n(B first\n\tsecond)\n(C)\n)\n",
         "group SETTINGS\n  entry A = one  two\n  entry B = firstsecond\n  entry C = \n"},
        {"a '#' drops the whole entry", "(SETTINGS\n(A 1 # note)\n(B 2)\n)\n", "group SETTINGS\n  entry B = 2\n"},
        {"a comment before a ')' swallows it", "(SETTINGS\n(A 1)\n# note\n)\n(PARAMETERS\n(B 2)\n)\n",
         "group SETTINGS\n  entry A = 1\n  entry B = 2\n"},
        {"a group without entries reads as an entry", "(SETTINGS\n)\n", "entry SETTINGS = \n"},
        {"a name SETTINGS does not accept: its entry is SETTINGS' and its ')' closes SETTINGS",
         "(SETTINGS\n(BOGUS\n(X 1)\n)\n(Y 2)\n)\n", "group SETTINGS\n  entry X = 1\nentry Y = 2\n"},
        {"a ')' on its own line at the top ends the file", "(SETTINGS\n(A 1)\n)\n)\n(PARAMETERS\n(B 2)\n)\n",
         "group SETTINGS\n  entry A = 1\n"},
        {"carriage returns before line feeds are dropped, others kept", "(SETTINGS\r\n(A 1\r)\r\n)\r\n",
         "group SETTINGS\n  entry A = 1\\r\n"},
        {"a run of carriage returns before a line feed is one line end", "(SETTINGS\r\r\r\n(A 1\r\r)\r\r\n)\r\n",
         "group SETTINGS\n  entry A = 1\\r\\r\n"},
        {"nested groups by the name rules", "(SETTINGS\n(FILES\n(OUTPUT\n(FORMAT UNIFIED)\n)\n)\n)\n",
         "group SETTINGS\n  group FILES\n    group OUTPUT\n      entry FORMAT = UNIFIED\n"},
        {"an unclosed group ends at the end of the file", "(PARTLIST\n(PART\n(NAME a)",
         "group PARTLIST\n  group PART\n    entry NAME = a\n"},
        {"text after the last parenthesis is no group", "(SETTINGS\n(A 1)\n)\nPARAMETERS",
         "group SETTINGS\n  entry A = 1\n"},
    };
    for (const syntaxCase& c : cases) EXPECT_EQ(treeOf(c.text), c.tree) << c.what;
}

// The first argument is the name of the enclosing group, with an empty name for the root, and the
// second is the group that wants to open inside it.
TEST(NipTree, GroupNamesAcceptedByPrefix)
{
    EXPECT_TRUE(nipAcceptsGroup("", "SETTINGS"));
    EXPECT_TRUE(nipAcceptsGroup("", "PARTIAL")); // the root takes anything beginning with PART
    EXPECT_FALSE(nipAcceptsGroup("", "FILES"));
    EXPECT_TRUE(nipAcceptsGroup("SETTINGS", "FILES"));
    EXPECT_FALSE(nipAcceptsGroup("SETTINGS", "OUTPUT"));
    EXPECT_TRUE(nipAcceptsGroup("PARTLIST", "PART"));
    EXPECT_FALSE(nipAcceptsGroup("PARTLIST", "CLUSTER")); // PARTLIST's rule decides before PART's
    EXPECT_TRUE(nipAcceptsGroup("PART", "CLUSTER"));
    EXPECT_TRUE(nipAcceptsGroup("SHEETLIST", "LOCAL"));
    EXPECT_FALSE(nipAcceptsGroup("SHEETLIST", "MULTI_TORCH"));
    EXPECT_TRUE(nipAcceptsGroup("SHEET_SHEAR_PARAMS", "SHEET_SHEAR_PARAMS"));
    EXPECT_TRUE(nipAcceptsGroup("PARAMETERS", "IFM_ANYTHING"));
    EXPECT_FALSE(nipAcceptsGroup("DIRECTORIES", "FILE"));
}

TEST(NipTree, RefusesOverlongChunksAndRunawayNestingWithTheirLine)
{
    Section root;
    // The key, its space and 1021 letters make 2 + 1021 = 1023 characters, the longest chunk
    // accepted; one letter more is refused below.
    const std::string longText = "(SETTINGS\n(A " + std::string(1021, 'x') + ")\n)\n";
    EXPECT_TRUE(root.parse(longText).ok()); // 1023 characters between the parentheses
    Section over;
    const nipSyntaxResult r = over.parse("(SETTINGS\n\n(A " + std::string(1022, 'x') + ")\n)\n");
    EXPECT_EQ(r.fault, nipSyntaxFault::chunkTooLong);
    EXPECT_EQ(r.line, 3);

    std::string deep = "(SHEET\n";
    // A SHEET_SHEAR_PARAMS group accepts another of its own name, so the nesting can go on without
    // end. One group opens on each line, which puts the fault on line depthLimit + 1. The 41 lines
    // must outnumber the limit: raising it above 40 needs a longer text here.
    for (int i = 0; i < 40; ++i) deep += "(SHEET_SHEAR_PARAMS\n";
    Section nested;
    const nipSyntaxResult d = nested.parse(deep);
    EXPECT_EQ(d.fault, nipSyntaxFault::nestedTooDeep);
    EXPECT_EQ(d.line, Section::depthLimit + 1);
}

TEST(NipTree, WritesTabsPerDepthAndReadsBackTheSameTree)
{
    const std::string text =
        "(SETTINGS\n(NEST_TYPE NORMAL)\n(FILES\n(OUTPUT\n(FORMAT UNIFIED)\n)\n(MESSAGE m.msg)\n)\n)\n"
        "(PARTLIST\n(PART\n(NAME a b)\n)\n)\n";
    Section root;
    ASSERT_TRUE(root.parse(text).ok());
    // Each closing parenthesis of a group gets its own line, because one right after an entry's
    // ')' would close nothing when the text is read again.
    const std::string written = nipWriteTree(root);
    EXPECT_EQ(written, "(SETTINGS\n\t(NEST_TYPE NORMAL)\n\t(FILES\n\t\t(OUTPUT\n\t\t\t(FORMAT UNIFIED)\n\t\t)\n"
                       "\t\t(MESSAGE m.msg)\n\t)\n)\n(PARTLIST\n\t(PART\n\t\t(NAME a b)\n\t)\n)\n");
    Section again;
    ASSERT_TRUE(again.parse(written).ok());
    EXPECT_EQ(nipDumpTree(again), nipDumpTree(root));
    EXPECT_EQ(nipWriteTree(again), written);

    Attribute lone; // an entry written on its own has no indentation
    lone.setName("KEY");
    lone.setValue("first");
    // A second value replaces the first; it is not joined to it.
    lone.setValue("second");
    std::string line;
    lone.write(line);
    EXPECT_EQ(line, "(KEY second)\n");
}

TEST(NipTree, ListPassGoesOnceAndFindChildContinuesIt)
{
    NipLinkedList list;
    for (const char* n : {"A", "B", "A"}) {
        auto node = std::make_unique<Attribute>();
        node->setName(n);
        list.append(std::move(node));
    }
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.tail()->prevSibling()->name(), "B");
    EXPECT_EQ(list.next()->name(), "A");
    EXPECT_EQ(list.next()->name(), "B");
    EXPECT_EQ(list.next()->name(), "A");
    // The pass stays at its end: asking again gives null once more and does not start over from
    // the head.
    EXPECT_EQ(list.next(), nullptr);
    EXPECT_EQ(list.next(), nullptr);

    Section root;
    ASSERT_TRUE(root.parse("(B)\n(A 1)\n(B)\n(A 2)\n").ok());
    // findChild searches onward from where the last search stopped. A finds the second node, B the
    // third, A the fourth, and the last search for A finds nothing although two nodes have that
    // name.
    EXPECT_EQ(static_cast<Attribute*>(root.findChild("A"))->value(), "1");
    EXPECT_EQ(root.findChild("B")->prevSibling()->name(), "A"); // the second B: the pass went on
    EXPECT_EQ(static_cast<Attribute*>(root.findChild("A"))->value(), "2");
    EXPECT_EQ(root.findChild("A"), nullptr);
}

TEST(NipTree, TextTests)
{
    EXPECT_TRUE(isBlankText(""));
    EXPECT_TRUE(isBlankText(" \t "));
    // A line feed is not blank, unlike a space or a tab.
    EXPECT_FALSE(isBlankText(" \n"));
    EXPECT_TRUE(hasCommentMark("A 1 #"));
    std::string key, value;
    // Line feeds and spaces before the key are skipped, and a key standing alone gives an empty
    // value.
    nipSplitKeyValue("\n  KEY", key, value);
    EXPECT_EQ(key, "KEY");
    EXPECT_EQ(value, "");
    std::string upper = "Sheet_list9";
    toUpperInPlace(upper);
    EXPECT_EQ(upper, "SHEET_LIST9");
}

TEST(NipTree, LongSiblingChainsAreReleasedWithoutRecursion)
{
    std::string text = "(PARTLIST\n";
    for (int i = 0; i < 200000; ++i) text += "(N 1)";
    // The release of this tree at the end of the test is part of the check: if each sibling
    // released the next from its own destructor, 200000 nested calls could exhaust the stack.
    Section root;
    ASSERT_TRUE(root.parse(text).ok());
    EXPECT_EQ(root.children()->head()->children()->count(), 200000);
}

} // namespace
