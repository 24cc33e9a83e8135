/*
 * Checks the table of document templates: finding one by a file's extension, splitting its
 * document string into fields and building the title of a new document. Templates are picked by
 * their position in the table, so moving an entry breaks these tests.
 */
#include "app/DocTemplates.h"

#include <gtest/gtest.h>

namespace {

using tarnex::app::DocStringField;
using tarnex::app::DocTemplates;

int ResourceOf(const char* path)
{
    // A negative index means that no template fits; it has to be caught before it is used as a
    // subscript.
    const int index = tarnex::app::FindTemplateForFile(CString(path));
    return index < 0 ? -1 : DocTemplates()[index].ResourceId;
}

// The first template whose extension matches takes the file, without case; a name that is only
// an extension, or an unknown one, has none.
TEST(DocTemplates, FindsTheFirstTemplateOfAFilesExtension)
{
    // The pair .lib and .libx shows that the whole extension has to match, not just its beginning.
    const std::pair<const char*, int> cases[] = {
        {"/parts/Bracket.prt", 106},
        {"/parts/BRACKET.PRT", 106},
        {"job.nst", 128},
        {"a.dxf", 129},
        {"a.dwg", 149},
        {"plate.igs", 164},
        {"lib/steel.lib", 151},
        {"lib/steel.libx", 497},
        {"grid.grd", 360},
        {"f.fxt", 422},
        {"r.xml", 419},
        {"p.cnc", 133},
        {".prt", -1},
        {"notes.txt", -1},
        {"noextension", -1},
    };
    for (const auto& [path, resource] : cases)
        EXPECT_EQ(ResourceOf(path), resource) << path;
}

TEST(DocTemplates, SplitsTheDocumentStringIntoItsFields)
{
    const auto& nest = DocTemplates()[10];
    EXPECT_EQ(nest.ResourceId, 128);
    EXPECT_EQ(DocStringPart(nest, DocStringField::docName), CString(u"Nest"));
    EXPECT_EQ(DocStringPart(nest, DocStringField::filterName), CString(u"Nests (*.nst)"));
    EXPECT_EQ(DocStringPart(nest, DocStringField::regFileTypeName), CString(u"Nest File"));
    // The configuration window's string is its title alone.
    const auto& general = DocTemplates()[15];
    EXPECT_EQ(DocStringPart(general, DocStringField::windowTitle), CString(u"Tarnex"));
    EXPECT_TRUE(DocStringPart(general, DocStringField::filterExt).IsEmpty());
}

TEST(DocTemplates, DatesNewTitlesOnlyForPrefixedTemplatesWhenAsked)
{
    std::tm when{};
    when.tm_year = 124;
    when.tm_mon = 2;
    when.tm_mday = 14;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    const auto& nest = DocTemplates()[10];
    const auto& program = DocTemplates()[0];
    // The date goes in as month, day and two-digit year, then the time: month 2 counts from 0 and
    // gives 03, year 124 gives 24, hence 031424_090507. The number passed last is used only when
    // no date is added.
    EXPECT_EQ(DefaultDocTitle(nest, true, when, 1), CString(u"Nest031424_090507"));
    EXPECT_EQ(DefaultDocTitle(nest, false, when, 2), CString(u"Nest2"));
    EXPECT_EQ(DefaultDocTitle(program, true, when, 3), CString(u"Program3"));
}

} // namespace
