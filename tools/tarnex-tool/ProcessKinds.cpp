// The files of the process libraries: process library files in their three forms, the control's
// parameter table, the nozzle list and custom lead files.
#include "config/ConfigData.h"
#include "partedit/leads/LeadIn.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "process/library/NozzleList.h"
#include "process/library/ProcPrmData.h"
#include "process/records/ParmTableFile.h"
#include "tools/tarnex-tool/FileKinds.h"

#include <charconv>

namespace tarnex::tool {
namespace {

// The extension is compared with its dot and without regard to case, so "A.LIB" matches u".lib".
bool HasExtension(const CString& path, const char16_t* ext)
{
    return ExtensionPart(path).CompareNoCase(CString(ext)) == 0;
}

// Number and text of a status, with line breaks turned into blanks because the message is meant to
// stay on one line.
std::string Status(int status)
{
    std::string text = FormatInt(status) + " " + std::string(StringTableText(status));
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// Line breaks become blanks first and trailing blanks are cut afterwards, so "bad file\r\n" ends
// as "bad file" with nothing behind it.
std::string OneLine(const CString& text)
{
    std::string s = text.ToUtf8();
    for (char& c : s)
        if (c == '\n' || c == '\r')
            c = ' ';
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string Num(float v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Process library files.
bool IsLibrary(const CString& path, std::string_view)
{
    // Decided by the extension alone; the contents are not looked at, and a damaged library fails
    // later, when it is loaded.
    return HasExtension(path, u".lib") || HasExtension(path, u".libx");
}

// Copies the record's own listing into the output. On a failed load the output is left as it was
// and only the message is set.
bool DumpLibrary(program::CProgramObjects&, const CString& path, Listing& out, std::string& message)
{
    CConfigData config;
    CProcPrmData record(config);
    CString error;
    if (!record.LoadFile(path, error)) {
        message = OneLine(error);
        return false;
    }
    for (const auto& [key, value] : record.Listing())
        out[key] = value;
    return true;
}

// The form written follows the extension of the output, not that of the input, so a ".lib" can be
// turned into a ".libx" and the other way round.
bool ConvertLibrary(program::CProgramObjects&, const CString& in, const CString& outPath, std::string& message)
{
    CConfigData config;
    CProcPrmData record(config);
    CString error;
    if (!record.LoadFile(in, error)) {
        message = OneLine(error);
        return false;
    }
    // The material libraries stay XML; every ".lib" is saved in its archive form.
    if (HasExtension(outPath, u".libx")) {
        // The XML writer returns no error text, unlike the archive one, so the message is made
        // here from the path.
        if (!record.WriteXml(outPath)) {
            message = "cannot write " + outPath.ToUtf8();
            return false;
        }
        return true;
    }
    if (!record.SaveFile(outPath, error)) {
        message = OneLine(error);
        return false;
    }
    return true;
}

// The parameter table: an NC data program whose program line starts with ':' or 'O'.
bool IsParmTable(const CString& path, std::string_view head)
{
    // The nozzle list is recognized by this name in its own kind. Ruling it out first keeps the
    // test of the contents below from claiming the file as well.
    if (FileNamePart(path).CompareNoCase(CString(u"NozzleList.dat")) == 0)
        return false;
    size_t i = 0;
    while (i < head.size() && (head[i] == '\r' || head[i] == '\n' || head[i] == ' '))
        ++i;
    // A head that is empty or holds only blanks and line breaks ends here, before it is indexed. A
    // leading '%' is accepted too, as the program line may follow it.
    if (i >= head.size() || (head[i] != '%' && head[i] != ':' && head[i] != 'O'))
        return false;
    // One line must also begin with 'A'. For "%\r\n:1\r\nA0" the scan stops at '%' and the search
    // finds "\r\nA", so the file is taken; an NC program without such a line is not.
    return head.find("\r\nA") != std::string_view::npos || head.find("\nA") != std::string_view::npos;
}

// GCC 12 at -O3 reports -Wrestrict inside std::string's inlined copies here, for sizes no string
// can have (its bug 105329); the copies are the library's own and correct.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// Lists the header lines, then for each set its raw numbers and the name decoded from them.
bool DumpParmTable(program::CProgramObjects&, const CString& path, Listing& out, std::string& message)
{
    CParmTableFile table;
    const int status = table.Read(path);
    if (status != kStatusSuccess) {
        message = Status(status);
        return false;
    }
    for (int h = 0; h < CParmTableFile::kHeaderLines; ++h)
        out["header." + FormatInt(h)] = table.header[static_cast<size_t>(h)].ToUtf8();
    for (int s = 0; s < CParmTableFile::kSets; ++s) {
        std::string values;
        // The separator goes in only when something is already there, so 5, 0, 12 becomes "5 0 12"
        // with no blank at either end.
        for (int16_t v : table.values[static_cast<size_t>(s)])
            values += (values.empty() ? "" : " ") + FormatInt(v);
        // Padded to three digits so that keys sorted as text keep the order of the sets: 7 gives
        // "set.007", 42 gives "set.042" and 100 stays "set.100".
        const std::string key = "set." + std::string(s < 10 ? "00" : (s < 100 ? "0" : "")) + FormatInt(s);
        out[key + ".values"] = values;
        // The name has no field of its own: it is decoded from the same numbers that are listed as
        // values.
        out[key + ".name"] = CParmTableFile::DecodeSetName(table.values[static_cast<size_t>(s)]).ToUtf8();
    }
    return true;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The output is written only after a successful read, so an unreadable input does not touch it.
// The single check below reports whichever of the two steps failed.
bool ConvertParmTable(program::CProgramObjects&, const CString& in, const CString& outPath, std::string& message)
{
    CParmTableFile table;
    int status = table.Read(in);
    if (status == kStatusSuccess)
        status = table.Write(outPath);
    if (status != kStatusSuccess) {
        message = Status(status);
        return false;
    }
    return true;
}

// The nozzle list.
bool IsNozzleList(const CString& path, std::string_view)
{
    // The whole file name must match, without regard to case; a nozzle list saved under another
    // name is not recognized.
    return FileNamePart(path).CompareNoCase(CString(u"NozzleList.dat")) == 0;
}

// Shared by the dump and the conversion, so both report a failed load with the same one-line
// message.
bool ReadNozzles(const CString& path, CNozzleList& list, std::string& message)
{
    CString error;
    bool missing = false;
    if (!list.Load(path, error, missing)) {
        message = OneLine(error);
        return false;
    }
    return true;
}

bool DumpNozzleList(program::CProgramObjects&, const CString& path, Listing& out, std::string& message)
{
    CNozzleList list;
    if (!ReadNozzles(path, list, message))
        return false;
    out["version"] = FormatInt(list.version);
    // Pairs each key prefix with a pointer to the list's own vector, so the texts are not copied.
    // A further language needs one more row here.
    const std::pair<const char*, const std::vector<CString>*> languages[] = {{"english", &list.english},
                                                                             {"spanish", &list.spanish},
                                                                             {"dutch", &list.dutch},
                                                                             {"portuguese", &list.portuguese}};
    for (const auto& [name, items] : languages) {
        // Written for an empty list too, so that a language without entries shows a count of 0
        // instead of being absent.
        out[std::string(name) + ".count"] = FormatInt(static_cast<int64_t>(items->size()));
        // Entries count from 0 and are padded to two digits: index 3 of the English list gives
        // "english.03", index 12 gives "english.12".
        for (size_t i = 0; i < items->size(); ++i)
            out[std::string(name) + "." + (i < 10 ? "0" : "") + FormatInt(static_cast<int64_t>(i))] =
                (*items)[i].ToUtf8();
    }
    return true;
}

bool ConvertNozzleList(program::CProgramObjects&, const CString& in, const CString& outPath, std::string& message)
{
    CNozzleList list;
    if (!ReadNozzles(in, list, message))
        return false;
    if (!list.Save(outPath)) {
        message = "cannot write " + outPath.ToUtf8();
        return false;
    }
    return true;
}

// Custom lead files.
bool IsLead(const CString& path, std::string_view)
{
    // Either extension is enough; the contents are not examined.
    return HasExtension(path, u".ldn") || HasExtension(path, u".ldt");
}

// GCC 12 at -O3 reports -Wrestrict inside std::string's inlined copies here, for sizes no string
// can have (its bug 105329); the copies are the library's own and correct.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// Lists the values as stored in the file, then the geometry that is built from them.
bool DumpLead(program::CProgramObjects&, const CString& path, Listing& out, std::string& message)
{
    CLeadIn lead;
    const CFileResult loaded = lead.LoadFileResult(path);
    if (!loaded) {
        message = ResultText(loaded, StringTableText(loaded.status));
        return false;
    }
    // Must run before the path is listed at the end; the segments come straight from the loaded
    // file, but the start point and the elements are read from the built path.
    lead.BuildPath();
    out["notes"] = lead.notes.ToUtf8();
    out["leadIn"] = FormatInt(lead.leadInFlag);
    out["leadOutStartDistance"] = Num(lead.leadOutStartDistance);
    out["segments"] = FormatInt(static_cast<int64_t>(lead.segments.size()));
    for (size_t i = 0; i < lead.segments.size(); ++i) {
        const CLeadInSegment& s = lead.segments[i];
        // Segment keys count from 0 without padding, as in "segment.0.kind".
        const std::string p = "segment." + FormatInt(static_cast<int64_t>(i)) + ".";
        out[p + "kind"] = FormatInt(s.kind);
        out[p + "sweep"] = FormatInt(s.sweep);
        out[p + "angle"] = FormatInt(s.angle);
        out[p + "feed"] = FormatInt(s.feed);
        out[p + "process"] = FormatInt(s.process);
        out[p + "dwell"] = Num(s.dwell);
        out[p + "length"] = Num(s.length);
        out[p + "M45"] = FormatInt(s.M45);
        out[p + "M67"] = FormatInt(s.M67);
    }
    out["path.start"] = Num(lead.path.X) + " " + Num(lead.path.Y);
    int i = 0;
    // Each element gives its G number and its X and Y; an arc adds " C " and its centre. A
    // straight line to 2, 0.5 reads "G1 2 0.5".
    for (const CVector* v : lead.path.VectorList)
        out["path.element." + FormatInt(i++)] = "G" + FormatInt(v->G) + " " + Num(v->X) + " " + Num(v->Y) +
                                                (v->IsArc() ? " C " + Num(v->CX) + " " + Num(v->CY) : "");
    return true;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Loads and saves without building the path, as only the dump reads it.
bool ConvertLead(program::CProgramObjects&, const CString& in, const CString& outPath, std::string& message)
{
    CLeadIn lead;
    const CFileResult loaded = lead.LoadFileResult(in);
    if (!loaded) {
        message = ResultText(loaded, StringTableText(loaded.status));
        return false;
    }
    // Saving returns a plain status number, while loading returns a result object, hence the two
    // ways of making the message.
    const int status = lead.SaveFile(outPath);
    if (status != kStatusSuccess) {
        message = Status(status);
        return false;
    }
    return true;
}

} // namespace

// The entries are matched by position: the name, the test that recognizes a file, the dump and the
// conversion. The four functions below must keep this order.
FileKind ProcessLibraryKind() { return {"process library", IsLibrary, DumpLibrary, ConvertLibrary}; }
FileKind ParameterTableKind() { return {"parameter table", IsParmTable, DumpParmTable, ConvertParmTable}; }
FileKind NozzleListKind() { return {"nozzle list", IsNozzleList, DumpNozzleList, ConvertNozzleList}; }
FileKind CustomLeadKind() { return {"custom lead", IsLead, DumpLead, ConvertLead}; }

} // namespace tarnex::tool
