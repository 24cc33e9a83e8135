/*
 * Checks the list of recent files in memory and in the settings store. Add puts a path first,
 * drops its older entry and keeps at most eight. ReadList and WriteList carry the list through
 * values named File1 onward, closing gaps on the way.
 */
#include "app/RecentFiles.h"

#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tarnex::app::CRecentFileList;

std::vector<std::string> Paths(const CRecentFileList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetSize(); ++i)
        out.push_back(list[i].ToUtf8());
    return out;
}

TEST(RecentFiles, NewestFirstWithoutRepeatsAndAtMostEight)
{
    struct Case {
        std::vector<const char*> added;
        std::vector<std::string> expected;
    };
    // A ninth path pushes out the oldest, "1". Adding "1" again to a full list of eight only moves
    // it to the front, so nothing is lost. An empty path is not added.
    const Case cases[] = {
        {{"a", "b", "c"}, {"c", "b", "a"}},
        {{"a", "b", "a"}, {"a", "b"}},
        // Paths are names on this system: case tells them apart.
        {{"a.prt", "A.prt"}, {"A.prt", "a.prt"}},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9"}, {"9", "8", "7", "6", "5", "4", "3", "2"}},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "1"}, {"1", "8", "7", "6", "5", "4", "3", "2"}},
        {{"", "a"}, {"a"}},
    };
    for (const Case& c : cases) {
        CRecentFileList list;
        for (const char* path : c.added)
            list.Add(CString(path));
        EXPECT_EQ(Paths(list), c.expected) << c.added.size();
    }
}

TEST(RecentFiles, TheSettingsKeepTheListAndShrinkWithIt)
{
    CSettingsStore store("", "");
    const CString key(CRecentFileList::kKey);
    // A list edited by hand: a gap, an empty value and a repeat.
    store.SetString(key, CString(u"File1"), CString(u"/n/one.nst"));
    store.SetString(key, CString(u"File3"), CString(u"/p/two & three.prt"));
    store.SetString(key, CString(u"File4"), CString(u""));
    store.SetString(key, CString(u"File5"), CString(u"/n/one.nst"));
    CRecentFileList list;
    list.ReadList(store);
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"/n/one.nst", "/p/two & three.prt"}));
    // The menu number is the index plus one. A doubled ampersand shows as one, so the name's own
    // does not become a shortcut key.
    EXPECT_EQ(CRecentFileList::MenuText(1, list[1]).ToUtf8(), "&2 /p/two && three.prt");

    list.Remove(0);
    list.WriteList(store);
    EXPECT_EQ(store.GetString(key, CString(u"File1"), CString(u"-")).ToUtf8(), "/p/two & three.prt");
    // The default "-" tells a removed value from one stored empty, as File4 was.
    for (const char16_t* gone : {u"File2", u"File3", u"File4", u"File5"})
        EXPECT_EQ(store.GetString(key, CString(gone), CString(u"-")).ToUtf8(), "-") << CString(gone).ToUtf8();
    CRecentFileList again;
    again.ReadList(store);
    EXPECT_EQ(Paths(again), Paths(list));
}

} // namespace
