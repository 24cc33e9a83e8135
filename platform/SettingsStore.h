#pragma once

#include "platform/CString.h"

#include <string>
#include <vector>

// The settings store: registry-style keys ("Software\Maker\Program\Colors") holding named text
// values, kept in an INI-style file under the user's configuration folder, with a read-only
// system-wide file beside it that supplies defaults. Keys and value names compare without case.
class CSettingsStore {
public:
    enum class Source { none, user, system };

    // Empty paths mean "no such file".
    CSettingsStore(std::string userFile, std::string systemFile);
    // $XDG_CONFIG_HOME/tarnex/settings.ini (or ~/.config/...), and the first folder of
    // $XDG_CONFIG_DIRS (or /etc/xdg) with the same name.
    static std::string DefaultUserFile();
    static std::string DefaultSystemFile();

    // Reads both files; a missing file is an empty one. Lines that are not settings are skipped.
    void Load();
    // Writes the user file atomically; the system file is never written.
    bool Save(std::string* error = nullptr) const;

    bool GetString(const CString& key, const CString& name, CString& value) const;
    CString GetString(const CString& key, const CString& name, const CString& fallback) const;
    Source SourceOf(const CString& key, const CString& name) const;
    void SetString(const CString& key, const CString& name, const CString& value);

    // Whole numbers and byte images stored as text (decimal, and hexadecimal pairs).
    bool GetInt(const CString& key, const CString& name, int64_t& value) const;
    void SetInt(const CString& key, const CString& name, int64_t value);
    bool GetBinary(const CString& key, const CString& name, std::vector<uint8_t>& bytes) const;
    void SetBinary(const CString& key, const CString& name, const std::vector<uint8_t>& bytes);

    bool DeleteValue(const CString& key, const CString& name);
    // Removes the key with its values and subkeys from the user file.
    bool DeleteKey(const CString& key);

    // Names of the values and direct subkeys of `key`, user and system together, without repeats.
    std::vector<CString> ValueNames(const CString& key) const;
    std::vector<CString> SubKeys(const CString& key) const;

    const std::string& UserFile() const { return userFile_; }
    const std::string& SystemFile() const { return systemFile_; }

private:
    struct Value {
        CString name;
        CString text;
    };
    struct Section {
        CString key;
        std::vector<Value> values;
    };
    using Sections = std::vector<Section>;

    static void Parse(const std::string& bytes, Sections& into);
    static const Value* FindValue(const Sections& s, const CString& key, const CString& name);
    static Section* FindSection(Sections& s, const CString& key);

    std::string userFile_;
    std::string systemFile_;
    Sections user_;
    Sections system_;
};
