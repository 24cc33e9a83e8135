/*
 * Holds the programs of a run as text cut into lines, and finds them by index or by name. SetText
 * and Load fill a program and SplitLines cuts it in place, so the line pointers lead into the
 * program's own text. CNcProgramList loads the main program first; AddSection then moves line
 * ranges out of it into programs of their own, CompactMain closes the gaps, and AddFile brings in
 * called files. A program's number is its index in the list, the main program being 0.
 */
#include "nc/interpreter/NcProgramText.h"

#include "nc/interpreter/NcStatus.h"
#include "platform/FileIO.h"
#include "platform/Path.h"

#include <cstring>
#include <new>

namespace {

const char16_t kPalletExchange[] = u"Pallet Exchange";

// The file title: no folder, no extension.
CString FileTitle(const CString& path)
{
    CString name = tarnex::FileNamePart(path);
    const int dot = name.ReverseFind(u'.');
    return dot < 0 ? name : name.Left(dot);
}

bool IsAbsoluteName(const CString& name)
{
    if (name.IsEmpty())
        return false;
    const char16_t c = name[0];
    if (c == u'/' || c == u'\\')
        return true;
    // A drive letter: kept as written, so it stays absolute (and is not found here).
    return name.GetLength() >= 2 && name[1] == u':';
}

} // namespace

// Cuts the text in place by writing a NUL over each newline. The entries point into text_, so any
// change to text_ has to be followed by a new split. Empty lines get no entry: "G0\r\n\nM2" gives
// "G0 " and "M2", so an index here is not a line number in the file.
void CNcProgramText::SplitLines()
{
    lines_.clear();
    // One NUL beyond the text, so the last line needs no newline of its own.
    text_.push_back('\0');
    char* p = text_.data();
    char* const end = p + text_.size() - 1;
    char* start = p;
    // strcspn stops at a NUL as well, at the one beyond the text at the latest.
    for (char* q = p; q <= end; ++q) {
        q += std::strcspn(q, "\r\n");
        // A carriage return becomes a blank and does not end the line; the newline after it does.
        if (*q == '\r') {
            *q = ' ';
            continue;
        }
        *q = '\0';
        // A NUL inside the text ends a line just as a newline does.
        if (q > start)
            lines_.push_back(start);
        start = q + 1;
    }
}

void CNcProgramText::SetText(const CString& name, std::string text, int number)
{
    number_ = number;
    name_ = FileTitle(name);
    path_ = name;
    firstLine_ = 0;
    text_ = std::move(text);
    SplitLines();
}

// When the file cannot be read, the program keeps what it held before.
void CNcProgramText::Load(const CString& path, int number, bool& ok)
{
    ok = false;
    if (path == CString(kPalletExchange)) {
        SetText(path, "M50\nM02", number);
        name_ = CString(kPalletExchange);
        ok = true;
        return;
    }
    std::string bytes;
    if (tarnex::ReadFileBytes(tarnex::ToNative(path), bytes) != tarnex::ReadResult::ok)
        return;
    SetText(path, std::move(bytes), number);
    ok = true;
}

// Copies the stretch of text in one piece and moves each pointer over by its offset from the first
// line. The first and last line must still have their entries, so ranges may not start or end on
// lines that an earlier section took. A range outside the source leaves this program named and
// numbered but without lines.
void CNcProgramText::LoadSection(CNcProgramText& source, const CString& name, int number, int firstLine, int lastLine)
{
    number_ = number;
    name_ = name;
    path_ = source.path_;
    firstLine_ = firstLine;
    lines_.clear();
    text_.clear();
    if (firstLine < 0 || lastLine >= source.GetLineCount() || firstLine > lastLine)
        return;
    const char* from = source.lines_[firstLine];
    const char* last = source.lines_[lastLine];
    // The last line's NUL is copied too; the copied lines keep their own ends this way.
    const char* to = last + std::char_traits<char>::length(last) + 1;
    text_.assign(from, to);
    for (int i = firstLine; i <= lastLine; ++i) {
        if (source.lines_[i])
            lines_.push_back(text_.data() + (source.lines_[i] - from));
        // The entry becomes null and is not erased, so the indices of the lines after it hold for
        // the next section until Compact is called.
        source.lines_[i] = nullptr;
    }
}

void CNcProgramText::Compact()
{
    int firstKept = -1;
    std::vector<const char*> kept;
    kept.reserve(lines_.size());
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!lines_[i])
            continue;
        if (firstKept < 0)
            firstKept = firstLine_ + static_cast<int>(i);
        kept.push_back(lines_[i]);
    }
    if (firstKept >= 0)
        firstLine_ = firstKept;
    lines_ = std::move(kept);
}

// An entry taken by a section also gives nullptr until Compact drops it.
const char* CNcProgramText::GetLine(int i) const
{
    if (i < 0 || i >= GetLineCount())
        return nullptr;
    return lines_[static_cast<size_t>(i)];
}

// "0012" gives "12", and a name of zeros alone gives an empty one.
CString CNcProgramText::GetNameWithoutLeadingZeros() const
{
    int i = 0;
    while (i < name_.GetLength() && name_[i] == u'0')
        ++i;
    return name_.Mid(i);
}

// ----------------------------------------------------------------------------------------------

int CNcProgramList::LoadMain(const CString& path)
{
    Clear();
    CString file = path;
    startMode_ = 0;
    const int n = file.GetLength();
    // "part.nc?3" loads "part.nc" with start mode 3. Another character after the "?" is cut off as
    // well but gives mode 0.
    if (n >= 2 && file[n - 2] == u'?') {
        const char16_t digit = file[n - 1];
        startMode_ = digit >= u'1' && digit <= u'4' ? digit - u'0' : 0;
        file = file.Left(n - 2);
    }
    try {
        auto program = std::make_unique<CNcProgramText>();
        bool ok = false;
        program->Load(file, 0, ok);
        if (!ok)
            return tarnex::nc::kMainNotFound;
        programs_.push_back(std::move(program));
    } catch (const std::bad_alloc&) {
        Clear();
        return tarnex::nc::kOutOfMemory;
    }
    return tarnex::nc::kOk;
}

int CNcProgramList::SetMainText(const CString& path, std::string text)
{
    Clear();
    try {
        auto program = std::make_unique<CNcProgramText>();
        program->SetText(path, std::move(text), 0);
        programs_.push_back(std::move(program));
    } catch (const std::bad_alloc&) {
        Clear();
        return tarnex::nc::kOutOfMemory;
    }
    return tarnex::nc::kOk;
}

CString CNcProgramList::GetMainFolder() const
{
    return programs_.empty() ? CString() : tarnex::FolderPart(programs_.front()->GetPath());
}

CString CNcProgramList::GetMacroFolder() const
{
    if (!macroFolder_.IsEmpty())
        return macroFolder_;
    return tarnex::JoinPath(GetMainFolder(), CString(u"macro"));
}

// Gives a path that exists or an empty string, so callers need no check of their own. The main
// program's folder comes first: a program there hides one of the same name in the macro folder.
CString CNcProgramList::ResolveProgramName(const CString& name) const
{
    if (name == CString(kPalletExchange))
        return name;
    if (name.IsEmpty())
        return {};
    if (IsAbsoluteName(name)) {
        const CString normal = tarnex::NormalizeSeparators(name);
        if (tarnex::FileExists(normal))
            return normal;
        const CString found = tarnex::ResolveInFolder(tarnex::FolderPart(normal), tarnex::FileNamePart(normal));
        return tarnex::FileExists(found) ? found : CString();
    }
    CString mainFolder = GetMainFolder();
    // A main program named without a folder has an empty one; "." stands for it in the search.
    if (mainFolder.IsEmpty())
        mainFolder = CString(u".");
    for (const CString& folder : {mainFolder, GetMacroFolder()}) {
        const CString found = tarnex::ResolveInFolder(folder, name);
        if (!found.IsEmpty() && tarnex::FileExists(found))
            return found;
    }
    return {};
}

// The check for duplicates goes by title, so "macro/SUB.nc" is refused once a "sub" is in the
// list. Running out of memory leaves the programs added earlier in place, whereas LoadMain empties
// the list.
int CNcProgramList::AddFile(const CString& path)
{
    if (FindByName(path))
        return tarnex::nc::kDuplicateSubroutine;
    try {
        const CString file = ResolveProgramName(path);
        if (file.IsEmpty())
            return tarnex::nc::kMainNotFound;
        auto program = std::make_unique<CNcProgramText>();
        bool ok = false;
        // The count before the program is added is the index it will have.
        program->Load(file, GetCount(), ok);
        if (!ok)
            return tarnex::nc::kMainNotFound;
        programs_.push_back(std::move(program));
    } catch (const std::bad_alloc&) {
        return tarnex::nc::kOutOfMemory;
    }
    return tarnex::nc::kOk;
}

// Line numbers are indices into the main program before CompactMain, so all sections have to be
// added before that call. The main program's own name counts as taken too.
int CNcProgramList::AddSection(const CString& name, int firstLine, int lastLine)
{
    if (programs_.empty())
        return tarnex::nc::kOutOfMemory;
    if (FindByName(name))
        return tarnex::nc::kDuplicateSubroutine;
    try {
        auto program = std::make_unique<CNcProgramText>();
        program->LoadSection(*programs_.front(), name, GetCount(), firstLine, lastLine);
        programs_.push_back(std::move(program));
    } catch (const std::bad_alloc&) {
        return tarnex::nc::kOutOfMemory;
    }
    return tarnex::nc::kOk;
}

int CNcProgramList::CompactMain()
{
    if (programs_.empty())
        return tarnex::nc::kOutOfMemory;
    try {
        programs_.front()->Compact();
    } catch (const std::bad_alloc&) {
        return tarnex::nc::kOutOfMemory;
    }
    return tarnex::nc::kOk;
}

void CNcProgramList::Clear() { programs_.clear(); }

CNcProgramText* CNcProgramList::GetAt(int n) const
{
    if (n < 0 || n >= GetCount())
        return nullptr;
    return programs_[static_cast<size_t>(n)].get();
}

CString CNcProgramList::GetFileName(int n) const
{
    const CNcProgramText* p = GetAt(n);
    return p ? p->GetPath() : CString();
}

// For a number outside the list the getters give neutral values: an empty name, a line count of
// -1, a null line. A count of 0 therefore means a program that exists and has no lines.
CString CNcProgramList::GetName(int n) const
{
    const CNcProgramText* p = GetAt(n);
    return p ? p->GetName() : CString();
}

int CNcProgramList::GetLineCount(int n) const
{
    const CNcProgramText* p = GetAt(n);
    return p ? p->GetLineCount() : -1;
}

int CNcProgramList::GetLineCountByName(const CString& name) const
{
    const CNcProgramText* p = FindByName(name);
    return p ? p->GetLineCount() : -1;
}

int CNcProgramList::GetFirstLine(int n) const
{
    const CNcProgramText* p = GetAt(n);
    return p ? p->GetFirstLine() : 0;
}

const char* CNcProgramList::GetLine(int i, int n) const
{
    const CNcProgramText* p = GetAt(n);
    return p ? p->GetLine(i) : nullptr;
}

const char* CNcProgramList::GetLineByName(int i, const CString& name) const
{
    const CNcProgramText* p = FindByName(name);
    return p ? p->GetLine(i) : nullptr;
}

int CNcProgramList::GetNumberByName(const CString& name) const
{
    const CNcProgramText* p = FindByName(name);
    return p ? p->GetNumber() : -1;
}

// Lines moved to a section count twice, once in the section and once in the main program, whose
// text keeps them.
void CNcProgramList::GetSizes(size_t& mainSize, size_t& othersSize) const
{
    mainSize = 0;
    othersSize = 0;
    for (size_t i = 0; i < programs_.size(); ++i)
        (i == 0 ? mainSize : othersSize) += programs_[i]->GetTextSize();
}

// Compares titles without regard to case, and full names go before names stripped of leading
// zeros. "12" finds "0012" only when no program is called "12"; "0012" does not find "12", as the
// zeros of the name asked for stay.
CNcProgramText* CNcProgramList::FindByName(const CString& name) const
{
    const CString title = name == CString(kPalletExchange) ? name : FileTitle(name);
    for (const auto& p : programs_)
        if (p->GetName().EqualsNoCase(title))
            return p.get();
    for (const auto& p : programs_)
        if (p->GetNameWithoutLeadingZeros().EqualsNoCase(title))
            return p.get();
    return nullptr;
}
