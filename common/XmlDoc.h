#pragma once

#include "platform/FileResult.h"
#include "platform/Markup.h"
#include "platform/Time.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnex {
// Windows-1252 bytes of the text, with characters that it lacks written as character references:
// what a Windows-1252 document holds for it.
// `referenced`, when given, tells whether any character was written as a reference.
std::string EncodeCp1252WithReferences(std::u16string_view text, bool* referenced = nullptr);
} // namespace tarnex

// The program's XML document: typed reading and writing of elements, child elements and
// attributes over the markup class, and loading and saving whole files.
//
// Files are read as Windows-1252 unless they are UTF-8 (a UTF-8 byte-order mark, an encoding
// declaration naming UTF-8, or valid UTF-8 with non-ASCII text); they are written in the encoding
// they were read in, new documents in Windows-1252. Characters that Windows-1252 lacks are written
// as character references, so no text is lost.
class CXmlDoc : public CMarkup {
public:
    enum LoadResult { loadOk = 0, loadCannotOpen = 1, loadReadFailed = 2, loadNotWellFormed = 3 };
    enum SaveResult { saveOk = 0, saveFailed = 4 };

    // A document holding only the declaration and an empty root element ("DOCUMENT" when null).
    explicit CXmlDoc(const char16_t* rootName = nullptr);
    explicit CXmlDoc(const CString& rootName);

    // Replaces the document with the file. Any result but 0 leaves the document as it was; an
    // empty or cut-off file is not well formed.
    int LoadFile(const CString& path);
    // The same load, telling more: the status is kStatusSuccess or the LoadResult of the failure
    // (a file's own loader puts its status id in its place); where the parser stopped as the byte
    // offset in the file and the line; the encoding found ("Windows-1252", "UTF-8", "UTF-16LE"),
    // also when the text then fails; and the parser's words.
    tarnex::CFileResult LoadFileResult(const CString& path);
    // The same load from the bytes of a file already read.
    tarnex::CFileResult LoadBytes(std::string_view bytes);
    // Writes the document atomically: on failure the old file stays.
    int SaveFile(const CString& path) const;
    // The encoding the last load found: "Windows-1252" or "UTF-8".
    const CString& LoadedEncoding() const { return encoding_; }
    // The bytes SaveFile writes. A document to be written in Windows-1252 is written in UTF-8
    // instead when it holds characters that Windows-1252 lacks where references do not stand for
    // them (names, comments, instructions, CDATA), so that it reads back the same.
    std::string EncodeForFile() const;

    // Setters on the main element.
    bool SetAttribDouble(const CString& name, double value, int decimals);
    bool SetAttribHex(const CString& name, uint32_t value);
    bool SetAttribInt(const CString& name, int32_t value);
    bool SetAttribTime(const CString& name, const CTime& value);
    bool SetAttribBool(const CString& name, bool value);

    // Setters on the child element.
    bool SetChildAttribBool(const CString& name, bool value);
    bool SetChildAttribDouble(const CString& name, double value, int decimals);
    bool SetChildAttribHex(const CString& name, uint32_t value);
    bool SetChildAttribInt(const CString& name, int32_t value);
    bool SetChildAttribTime(const CString& name, const CTime& value);

    // New child of the main element holding the value as its text.
    bool AddChildElemBool(const CString& name, bool value);
    bool AddChildElemDouble(const CString& name, double value, int decimals);
    bool AddChildElemHex(const CString& name, uint32_t value);
    bool AddChildElemInt(const CString& name, int32_t value);
    bool AddChildElemTime(const CString& name, const CTime& value);

    // Getters on the main element: false with the output unchanged when the attribute is missing,
    // empty or not a number. A number that is not finite or that the field's type cannot hold
    // (1e308 for a float, "nan", 2^40 for an integer) is also noted as the document's bad number;
    // integer fields take the low bits of a whole number of their width, signed or not.
    bool GetAttribByte(const CString& name, uint8_t& value) const;
    bool GetAttribShort(const CString& name, int16_t& value) const;
    bool GetAttribUShort(const CString& name, uint16_t& value) const;
    bool GetAttribInt(const CString& name, int32_t& value) const;
    bool GetAttribFloat(const CString& name, float& value) const;
    bool GetAttribDouble(const CString& name, double& value) const;
    bool GetAttribTime(const CString& name, CTime& value) const;
    bool GetAttribBool(const CString& name, bool& value) const;
    // An integer field written as a real: its whole part, when that is a 32-bit integer; any
    // other number is noted as bad.
    bool GetAttribRealAsInt(const CString& name, int32_t& value) const;

    // The same on the child element.
    bool GetChildAttribByte(const CString& name, uint8_t& value) const;
    bool GetChildAttribShort(const CString& name, int16_t& value) const;
    bool GetChildAttribUShort(const CString& name, uint16_t& value) const;
    bool GetChildAttribInt(const CString& name, int32_t& value) const;
    bool GetChildAttribFloat(const CString& name, float& value) const;
    bool GetChildAttribDouble(const CString& name, double& value) const;
    bool GetChildAttribTime(const CString& name, CTime& value) const;

    // Find the next child of the main element with the name (from the first child when
    // `resetFirst`), then read its text. True whenever the element was found; the output changes
    // only when the text holds a value of the type.
    bool FindChildBool(const CString& name, int16_t& value, bool resetFirst);
    bool FindChildBoolInt(const CString& name, int32_t& value, bool resetFirst);
    bool FindChildByte(const CString& name, uint8_t& value, bool resetFirst);
    bool FindChildShort(const CString& name, int16_t& value, bool resetFirst);
    bool FindChildUShort(const CString& name, uint16_t& value, bool resetFirst);
    bool FindChildInt(const CString& name, int32_t& value, bool resetFirst);
    bool FindChildUInt(const CString& name, uint32_t& value, bool resetFirst);
    bool FindChildFloat(const CString& name, float& value, bool resetFirst);
    bool FindChildDouble(const CString& name, double& value, bool resetFirst);
    bool FindChildString(const CString& name, CString& value, bool resetFirst);
    bool FindChildTime(const CString& name, CTime& value, bool resetFirst);

    // The same on the next sibling of the main element. `resetFirst` resets the child position,
    // not the sibling search.
    bool FindElemByte(const CString& name, uint8_t& value, bool resetFirst);
    bool FindElemShort(const CString& name, int16_t& value, bool resetFirst);
    bool FindElemUShort(const CString& name, uint16_t& value, bool resetFirst);
    bool FindElemInt(const CString& name, int32_t& value, bool resetFirst);
    bool FindElemFloat(const CString& name, float& value, bool resetFirst);
    bool FindElemDouble(const CString& name, double& value, bool resetFirst);
    bool FindElemString(const CString& name, CString& value, bool resetFirst);
    bool FindElemTime(const CString& name, CTime& value, bool resetFirst);

    bool FindChildElemFromStart(const CString& name);

    // The first number field read since the load whose value was not a number the field holds:
    // its name, its text and the line of its element. Empty name when there was none.
    struct BadNumber {
        CString name;
        CString text;
        int line = -1;
    };
    const BadNumber& FirstBadNumber() const { return badNumber_; }
    // Fills `result` as a failure with `status` and says which field and where, when a number was
    // bad; false when every number read was good.
    bool RefuseBadNumber(tarnex::CFileResult& result, int status) const;
    // The same words for a warning: "X=\"nan\" on line 5 is not a number the field holds".
    CString BadNumberText() const;

    // The value texts, shared by every typed member.
    static CString BoolText(bool value);
    static CString DoubleText(double value, int decimals);
    static CString HexText(uint32_t value);
    static CString TimeText(const CTime& value);
    static bool ReadBool(const CString& text);
    static bool ReadInt(const CString& text, int32_t& value);
    static bool ReadDouble(const CString& text, double& value);
    static CTime ReadTime(const CString& text);

    // How the attribute getters read a text that is not a plain number. By default such a text is
    // no value: the getter says false and leaves its output. Scanned, they read as the C library's
    // "%i" and its text-to-double conversion do: a leading 0 makes an integer octal and 0x
    // hexadecimal, and a real whose text has no leading number is 0. The part file reads so.
    void SetScannedNumbers(bool scanned) { scannedNumbers_ = scanned; }

private:
    void Init(const CString& rootName);
    // True when the value was read; notes the first bad one with the line of its element.
    bool Note(int got, const CString& name, const char* text, bool child) const;

    CString encoding_;
    bool writeUtf8_ = false;
    bool scannedNumbers_ = false;
    mutable BadNumber badNumber_;
};
