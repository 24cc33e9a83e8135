/*
 * Turns the bytes of a part list into names and quantities appended to the caller's vector.
 * ReadPartList loads the file and ParsePartList picks the XML or the text reader from the first
 * line; both pass their members through TakeMember, which refuses group files and enforces the
 * room. A failure ends the reading but keeps the members already added. Running out of room is no
 * failure: the remaining members are counted in leftOut.
 */
#include "nest/PartListFile.h"

#include "common/XmlDoc.h"
#include "nest/NestStatus.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/TextEncoding.h"

#include <cstdint>
#include <string>

namespace tarnex::nest {
namespace {

constexpr size_t kMaxQuotedPath = 254;

// Unlike std::isspace this depends on no locale and accepts negative char values, which bytes
// above 127 have where char is signed.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// "path quantity" or "\"path with blanks\" quantity"; anything after the quantity is ignored.
bool ParseTextLine(std::string_view line, std::string& path, int32_t& quantity)
{
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    if (i < line.size() && line[i] == '"') {
        const size_t close = line.find('"', i + 1);
        // Refuses an unclosed quote, an empty name and more than 254 bytes between the quotes;
        // unquoted paths have no such limit.
        if (close == std::string_view::npos || close == i + 1 || close - i - 1 > kMaxQuotedPath)
            return false;
        path = std::string(line.substr(i + 1, close - i - 1));
        i = close + 1;
    } else {
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        path = std::string(line.substr(start, i - start));
    }
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    // Marks off an optional sign and the digits after it. In "a.prt 12 spare" the slice is "12";
    // "3.5" gives "3".
    size_t end = i;
    if (end < line.size() && (line[end] == '-' || line[end] == '+'))
        ++end;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9')
        ++end;
    // Parsed in 64 bits so that the range is checked before narrowing: 3000000000 is refused, not
    // wrapped.
    int64_t value = 0;
    if (path.empty() || !ParseInt(line.substr(i, end - i), value) || value < INT32_MIN || value > INT32_MAX)
        return false;
    quantity = int32_t(value);
    return true;
}

} // namespace

bool NamesGroupFile(const CString& path)
{
    // Separators are normalized and the folder cut off first, so a dot in a folder name does not
    // count: "C:\jobs.grp\a.prt" is no group file.
    return ExtensionPart(FileNamePart(NormalizeSeparators(path))).EqualsNoCase(CString(u".grp"));
}

namespace {

enum class Taken { more, full, failed };

// One member read from the list: a group file fails the whole list; once the list holds `room`
// members, reading stops.
Taken TakeMember(std::vector<CPartListItem>& items, const CPartListItem& item, int room)
{
    // Tested before the room, so a group file fails the list even when it is the first member that
    // no longer fits.
    if (NamesGroupFile(item.Name))
        return Taken::failed;
    // Members the caller already had count too: with 98 present and a room of 100, two are taken
    // and the third reports full.
    if (int(items.size()) >= room)
        return Taken::full;
    items.push_back(item);
    return Taken::more;
}

int ParseXmlList(std::string_view bytes, std::vector<CPartListItem>& items, int& leftOut, int room)
{
    CXmlDoc doc;
    if (!doc.SetDoc(CString(DecodeWindows1252(bytes))))
        return kPartListImportFailed;
    doc.ResetPos();
    if (!doc.FindElem(u"PartList"))
        return kPartListImportFailed;
    bool full = false;
    while (doc.FindChildElem(u"Part")) {
        CPartListItem item;
        item.Name = doc.GetChildAttrib(u"Name");
        // Nameless parts are passed over and do not count as left out.
        if (item.Name.IsEmpty())
            continue;
        if (full) {
            ++leftOut;
            continue;
        }
        doc.GetChildAttribInt(u"Quantity", item.Quantity);
        const Taken taken = TakeMember(items, item, room);
        if (taken == Taken::failed)
            return kPartListImportFailed;
        // The member that found no room is itself the first one left out: five parts and a room of
        // 2 give leftOut 3.
        if (taken == Taken::full)
            full = true, ++leftOut;
    }
    return kStatusSuccess;
}

} // namespace

int ParsePartList(std::string_view bytes, std::vector<CPartListItem>& items, int* leftOut, int room)
{
    int skipped = 0;
    // Lets the code below write the count without testing for null each time.
    if (!leftOut)
        leftOut = &skipped;
    *leftOut = 0;
    const size_t firstEnd = bytes.find('\n');
    // Searched anywhere in the first line, so a byte order mark ahead of the declaration does no
    // harm. Without a newline the whole input is that line.
    if (bytes.substr(0, firstEnd).find("<?xml") != std::string_view::npos)
        return ParseXmlList(bytes, items, *leftOut, room);
    size_t pos = 0;
    bool full = false;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        // A last line without a newline puts pos beyond the size, which ends the loop.
        pos = end + 1;
        bool empty = true;
        // The '\r' of a Windows line end counts as blank, so such empty lines are skipped as well.
        for (char c : line)
            empty = empty && IsBlank(c);
        if (empty)
            continue;
        // Once the group is full the lines that follow are only counted.
        if (full) {
            ++*leftOut;
            continue;
        }
        std::string path;
        CPartListItem item;
        if (!ParseTextLine(line, path, item.Quantity))
            return kPartListImportFailed;
        item.Name = CString(DecodeWindows1252(path));
        const Taken taken = TakeMember(items, item, room);
        if (taken == Taken::failed)
            return kPartListImportFailed;
        if (taken == Taken::full)
            full = true, ++*leftOut;
    }
    return kStatusSuccess;
}

int ReadPartList(const CString& path, std::vector<CPartListItem>& items, int* leftOut, int room)
{
    std::string bytes;
    // On this return `items` and `leftOut` are as the caller passed them, since ParsePartList has
    // not run.
    if (ReadFileBytes(ToNative(path), bytes) != ReadResult::ok)
        return kPartListCannotOpen;
    return ParsePartList(bytes, items, leftOut, room);
}

} // namespace tarnex::nest
