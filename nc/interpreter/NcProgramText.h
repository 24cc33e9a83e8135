#pragma once

#include "platform/CString.h"

#include <memory>
#include <string>
#include <vector>

// One NC program held whole in memory and split into lines. The interpreter never reads a file
// while it runs: the main program, the subprograms found after its end and every called file are
// read first and searched by name.
class CNcProgramText {
public:
    // Reads `path` as it stands ("Pallet Exchange" is built in and needs no file); `ok` is false
    // when the file cannot be read.
    void Load(const CString& path, int number, bool& ok);
    // Lines `firstLine` to `lastLine` of `source`, copied; the source's entries for them become
    // none (see Compact).
    void LoadSection(CNcProgramText& source, const CString& name, int number, int firstLine, int lastLine);
    // Drops the entries that are none, keeping the order.
    void Compact();

    // The line (NUL-terminated, Windows-1252) or nullptr past the last line.
    const char* GetLine(int i) const;
    int GetLineCount() const { return static_cast<int>(lines_.size()); }
    int GetFirstLine() const { return firstLine_; }
    int GetNumber() const { return number_; }
    size_t GetTextSize() const { return text_.size(); }
    const CString& GetName() const { return name_; }
    const CString& GetPath() const { return path_; }
    CString GetNameWithoutLeadingZeros() const;
    // The main program takes the name of the section it turned out to be.
    void SetName(const CString& name) { name_ = name; }

    // The text of a program from memory (tests, the built-in program).
    void SetText(const CString& name, std::string text, int number);

private:
    void SplitLines();

    int number_ = 0;
    CString name_;
    CString path_;
    std::string text_;
    std::vector<const char*> lines_;
    int firstLine_ = 0;
};

// The programs of one interpretation: the main program first, then the subprograms and macros in
// the order they were added.
class CNcProgramList {
public:
    CNcProgramList() = default;
    CNcProgramList(const CNcProgramList&) = delete;
    CNcProgramList& operator=(const CNcProgramList&) = delete;

    // Empties the list and reads the main program. A trailing "?" and digit give the start mode.
    int LoadMain(const CString& path);
    // The main program from text (tests, fuzzing, programs not yet saved); `path` names its folder.
    int SetMainText(const CString& path, std::string text);
    // Reads a called program. A relative name is looked for in the main program's folder and then
    // in its macro folder, never in the working folder.
    int AddFile(const CString& path);
    int AddSection(const CString& name, int firstLine, int lastLine);
    int CompactMain();
    void Clear();

    // Where names from program text are looked for: the main program's folder and "macro/" in it
    // unless set otherwise.
    void SetMacroFolder(const CString& folder) { macroFolder_ = folder; }
    CString GetMainFolder() const;
    CString GetMacroFolder() const;
    // The file a name from program text stands for, or "" when there is none.
    CString ResolveProgramName(const CString& name) const;

    int GetCount() const { return static_cast<int>(programs_.size()); }
    int GetStartMode() const { return startMode_; }
    CNcProgramText* GetAt(int n) const;
    CString GetFileName(int n) const;
    CString GetName(int n) const;
    int GetLineCount(int n) const;
    int GetLineCountByName(const CString& name) const;
    int GetFirstLine(int n) const;
    const char* GetLine(int i, int n) const;
    const char* GetLineByName(int i, const CString& name) const;
    int GetNumberByName(const CString& name) const;
    void GetSizes(size_t& mainSize, size_t& othersSize) const;
    CNcProgramText* FindByName(const CString& name) const;

private:
    std::vector<std::unique_ptr<CNcProgramText>> programs_;
    int startMode_ = 0;
    CString macroFolder_;
};
