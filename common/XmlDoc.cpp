#include "common/XmlDoc.h"

#include "common/XmlEncoding.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string_view>

namespace {

// Integers from files fit 32 bits the way the C library's "%i" leaves them: the low 32 bits.
bool ToInt32(const CString& text, int32_t& out)
{
    int64_t v = 0;
    if (!tarnex::ScanInteger(text.ToUtf8(), v))
        return false;
    out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
    return true;
}

} // namespace

std::string tarnex::EncodeCp1252WithReferences(std::u16string_view text, bool* referenced)
{
    if (referenced)
        *referenced = false;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) { // the same byte in Windows-1252
            out.push_back(static_cast<char>(c));
            continue;
        }
        bool lossy = false;
        std::string b = tarnex::EncodeWindows1252(std::u16string_view(&text[i], 1), '?', &lossy);
        if (!lossy) {
            out += b;
            continue;
        }
        uint32_t cp = c;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((c - 0xD800u) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        out += "&#x" + tarnex::FormatHex(cp, true) + ";";
        if (referenced)
            *referenced = true;
    }
    return out;
}

CXmlDoc::CXmlDoc(const char16_t* rootName) { Init(rootName ? CString(rootName) : CString(u"DOCUMENT")); }

CXmlDoc::CXmlDoc(const CString& rootName) { Init(rootName.IsEmpty() ? CString(u"DOCUMENT") : rootName); }

void CXmlDoc::Init(const CString& rootName)
{
    SetDoc(CString::Formatted(u"<?xml version=\"1.0\" ?>\r\n<%s/>\r\n", rootName));
    encoding_ = u"Windows-1252";
}

int CXmlDoc::LoadFile(const CString& path)
{
    const tarnex::CFileResult result = LoadFileResult(path);
    return result ? loadOk : result.status;
}

tarnex::CFileResult CXmlDoc::LoadFileResult(const CString& path)
{
    tarnex::CFileResult result;
    std::string bytes;
    switch (tarnex::ReadFileBytes(tarnex::ToNative(path), bytes)) {
    case tarnex::ReadResult::ok:
        break;
    case tarnex::ReadResult::cannotOpen:
        result.status = loadCannotOpen;
        return result;
    default:
        result.status = loadReadFailed;
        return result;
    }
    return LoadBytes(bytes);
}

tarnex::CFileResult CXmlDoc::LoadBytes(std::string_view bytes)
{
    tarnex::CFileResult result;
    // Where the decoded text begins in the file, and how a place in it maps back to a byte.
    enum class Form { cp1252, utf8, utf16 } form = Form::cp1252;
    size_t skip = 0;
    std::u16string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        text = tarnex::DecodeUtf16LE(bytes.substr(2));
        form = Form::utf16;
        skip = 2;
    } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text = tarnex::Utf8ToUtf16(bytes.substr(3));
        form = Form::utf8;
        skip = 3;
    } else if (tarnex::XmlDeclaresUtf8(bytes) || (!tarnex::IsAscii(bytes) && tarnex::IsValidUtf8(bytes))) {
        text = tarnex::Utf8ToUtf16(bytes);
        form = Form::utf8;
    } else {
        text = tarnex::DecodeWindows1252(bytes);
    }
    const bool utf8 = form != Form::cp1252;
    result.encoding = form == Form::utf16 ? u"UTF-16LE" : utf8 ? u"UTF-8" : u"Windows-1252";
    CMarkupParseError error;
    if (!SetDoc(CString(text), &error)) {
        result.status = loadNotWellFormed;
        const size_t stop = std::min(error.offset, text.size());
        const std::string_view body = bytes.substr(skip);
        size_t byte = stop; // Windows-1252: one byte a character
        if (form == Form::utf16)
            byte = std::min(2 * stop, body.size());
        else if (form == Form::utf8)
            byte = tarnex::Utf8BytesForUnits(body, stop);
        result.offset = static_cast<int64_t>(skip + byte);
        // Line breaks are the same characters in every form; a column counts characters, so the
        // second half of a surrogate pair is not one.
        result.line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + std::ptrdiff_t(stop), u'\n'));
        size_t lineStart = stop;
        while (lineStart > 0 && text[lineStart - 1] != u'\n')
            --lineStart;
        result.column = 1 + static_cast<int>(std::count_if(text.begin() + std::ptrdiff_t(lineStart),
                                                           text.begin() + std::ptrdiff_t(stop),
                                                           [](char16_t c) { return c < 0xDC00 || c > 0xDFFF; }));
        result.detail = error.description;
        return result;
    }
    writeUtf8_ = utf8;
    encoding_ = utf8 ? u"UTF-8" : u"Windows-1252";
    result.status = tarnex::kStatusSuccess;
    result.offset = static_cast<int64_t>(bytes.size());
    return result;
}

std::string CXmlDoc::EncodeForFile() const
{
    const CString text = GetDoc();
    if (writeUtf8_)
        return text.ToUtf8();
    bool referenced = false;
    std::string bytes = tarnex::EncodeCp1252WithReferences(text.Str(), &referenced);
    // Bytes that a load takes for UTF-8 would read as other characters.
    const bool readAs1252 = !tarnex::XmlDeclaresUtf8(bytes) && (tarnex::IsAscii(bytes) || !tarnex::IsValidUtf8(bytes));
    if (readAs1252 && !referenced)
        return bytes;
    // A reference reads back as its character only in a value or in text.
    CMarkup back;
    if (readAs1252 && back.SetDoc(CString(tarnex::DecodeWindows1252(bytes))) && back.GetDoc() == text)
        return bytes;
    return text.ToUtf8();
}

int CXmlDoc::SaveFile(const CString& path) const
{
    return tarnex::AtomicSaveFile(tarnex::ToNative(path), EncodeForFile()) ? saveOk : saveFailed;
}

// Value texts.

CString CXmlDoc::BoolText(bool value) { return value ? CString(u"True") : CString(u"False"); }

CString CXmlDoc::DoubleText(double value, int decimals) { return CString(tarnex::FormatTrimmed(value, decimals)); }

CString CXmlDoc::HexText(uint32_t value) { return CString("0x" + tarnex::FormatHex(value)); }

CString CXmlDoc::TimeText(const CTime& value) { return value.Format("%Y-%m-%d %H:%M:%S"); }

bool CXmlDoc::ReadBool(const CString& text) { return text.CompareNoCase(CString(u"True")) == 0; }

bool CXmlDoc::ReadInt(const CString& text, int32_t& value) { return ToInt32(text, value); }

bool CXmlDoc::ReadDouble(const CString& text, double& value) { return tarnex::ScanDouble(text.ToUtf8(), value); }

CTime CXmlDoc::ReadTime(const CString& text)
{
    int f[6] = {1970, 1, 1, 0, 0, 0};
    const std::string s = text.ToUtf8();
    size_t pos = 0;
    const char seps[6] = {'\0', '-', '-', ' ', ':', ':'};
    for (int i = 0; i < 6; ++i) {
        if (i > 0) {
            // scanf's "%d-%d-%d %d:%d:%d": a literal must match; a blank matches any run of blanks.
            if (seps[i] == ' ') {
                while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t'))
                    ++pos;
            } else {
                if (pos >= s.size() || s[pos] != seps[i])
                    break;
                ++pos;
            }
        }
        int64_t v = 0;
        size_t used = 0;
        if (!tarnex::ScanInteger(std::string_view(s).substr(pos), v, &used))
            break;
        // "%d" does not read hexadecimal: stop a "0x" reading at its zero.
        const std::string_view rest = std::string_view(s).substr(pos, used);
        if (rest.find_first_of("xX") != std::string_view::npos)
            v = 0;
        f[i] = static_cast<int>(
            std::max<int64_t>(std::numeric_limits<int>::min(), std::min<int64_t>(v, std::numeric_limits<int>::max())));
        pos += used;
    }
    if (f[0] < 1970) {
        f[0] = 1970;
        f[1] = 1;
        f[2] = 1;
        f[3] = 0;
        f[4] = 0;
        f[5] = 0;
    }
    bool valid = false;
    CTime t = CTime::FromLocal(f[0], f[1], f[2], f[3], f[4], f[5], &valid);
    if (!valid)
        t = CTime::FromLocal(1970, 1, 1, 0, 0, 0);
    return t;
}

// Setters.

bool CXmlDoc::SetAttribDouble(const CString& name, double value, int decimals)
{
    return SetAttrib(name, DoubleText(value, decimals));
}
bool CXmlDoc::SetAttribHex(const CString& name, uint32_t value) { return SetAttrib(name, HexText(value)); }
bool CXmlDoc::SetAttribInt(const CString& name, int32_t value)
{
    return SetAttrib(name, CString(tarnex::FormatInt(value)));
}
bool CXmlDoc::SetAttribTime(const CString& name, const CTime& value) { return SetAttrib(name, TimeText(value)); }
bool CXmlDoc::SetAttribBool(const CString& name, bool value) { return SetAttrib(name, BoolText(value)); }

bool CXmlDoc::SetChildAttribBool(const CString& name, bool value) { return SetChildAttrib(name, BoolText(value)); }
bool CXmlDoc::SetChildAttribDouble(const CString& name, double value, int decimals)
{
    return SetChildAttrib(name, DoubleText(value, decimals));
}
bool CXmlDoc::SetChildAttribHex(const CString& name, uint32_t value) { return SetChildAttrib(name, HexText(value)); }
bool CXmlDoc::SetChildAttribInt(const CString& name, int32_t value)
{
    return SetChildAttrib(name, CString(tarnex::FormatInt(value)));
}
bool CXmlDoc::SetChildAttribTime(const CString& name, const CTime& value)
{
    return SetChildAttrib(name, TimeText(value));
}

bool CXmlDoc::AddChildElemBool(const CString& name, bool value) { return AddChildElem(name, BoolText(value)); }
bool CXmlDoc::AddChildElemDouble(const CString& name, double value, int decimals)
{
    return AddChildElem(name, DoubleText(value, decimals));
}
bool CXmlDoc::AddChildElemHex(const CString& name, uint32_t value) { return AddChildElem(name, HexText(value)); }
bool CXmlDoc::AddChildElemInt(const CString& name, int32_t value)
{
    return AddChildElem(name, CString(tarnex::FormatInt(value)));
}
bool CXmlDoc::AddChildElemTime(const CString& name, const CTime& value) { return AddChildElem(name, TimeText(value)); }

// Getters over a text: each type's conversion, once.

namespace {

template <class T> bool IntFromText(const CString& text, T& value)
{
    int32_t v = 0;
    if (text.IsEmpty() || !CXmlDoc::ReadInt(text, v))
        return false;
    value = static_cast<T>(v); // the low bits, as the narrow members always kept
    return true;
}

template <class T> bool RealFromText(const CString& text, T& value)
{
    double v = 0;
    if (text.IsEmpty() || !CXmlDoc::ReadDouble(text, v))
        return false;
    value = static_cast<T>(v);
    return true;
}

bool TimeFromText(const CString& text, CTime& value)
{
    if (text.IsEmpty())
        return false;
    value = CXmlDoc::ReadTime(text);
    return true;
}

// A value's text as the parser holds it, when it is all ASCII, as a number's text is: the same
// bytes that its CString would give back through ToUtf8, without the two conversions. Null for
// any other text, which is read through the CString as before.
const char* AsciiOrNull(const char* text)
{
    for (const char* p = text; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return nullptr;
    return text;
}

// "%i": blanks, a sign, then a hexadecimal number after 0x, an octal one after a leading 0, else a
// decimal one; false without a digit.
bool ScanCInteger(std::string_view text, int64_t& value)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    int base = 10;
    if (i < text.size() && text[i] == '0') {
        const bool hex = i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
                         std::isxdigit(static_cast<unsigned char>(text[i + 2]));
        base = hex ? 16 : 8;
        i += hex ? 2 : 0;
    }
    uint64_t magnitude = 0;
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), magnitude, base);
    if (r.ptr == text.data() + i)
        return false;
    if (r.ec == std::errc::result_out_of_range)
        magnitude = std::numeric_limits<uint64_t>::max();
    value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

template <class T> bool IntFromUtf8(const char* raw, T& value, bool scanned = false)
{
    if (scanned) {
        int64_t v = 0;
        if (!ScanCInteger(raw, v))
            return false;
        value = static_cast<T>(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))));
        return true;
    }
    const char* text = AsciiOrNull(raw);
    if (!text)
        return IntFromText(CString(raw), value);
    int64_t v = 0;
    if (!*text || !tarnex::ScanInteger(text, v))
        return false;
    // The low 32 bits, then the low bits of those, as the text's reading gives them.
    value = static_cast<T>(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))));
    return true;
}

template <class T> bool RealFromUtf8(const char* raw, T& value, bool scanned = false)
{
    if (scanned && *raw) {
        double v = 0;
        value = tarnex::ScanDouble(raw, v) ? static_cast<T>(v) : T(0);
        return true;
    }
    const char* text = AsciiOrNull(raw);
    if (!text)
        return RealFromText(CString(raw), value);
    double v = 0;
    if (!*text || !tarnex::ScanDouble(text, v))
        return false;
    value = static_cast<T>(v);
    return true;
}

} // namespace

bool CXmlDoc::GetAttribByte(const CString& n, uint8_t& v) const
{
    return IntFromUtf8(GetAttribUtf8(n), v, scannedNumbers_);
}
bool CXmlDoc::GetAttribShort(const CString& n, int16_t& v) const
{
    return IntFromUtf8(GetAttribUtf8(n), v, scannedNumbers_);
}
bool CXmlDoc::GetAttribUShort(const CString& n, uint16_t& v) const
{
    return IntFromUtf8(GetAttribUtf8(n), v, scannedNumbers_);
}
bool CXmlDoc::GetAttribInt(const CString& n, int32_t& v) const
{
    return IntFromUtf8(GetAttribUtf8(n), v, scannedNumbers_);
}
bool CXmlDoc::GetAttribFloat(const CString& n, float& v) const
{
    return RealFromUtf8(GetAttribUtf8(n), v, scannedNumbers_);
}
bool CXmlDoc::GetAttribDouble(const CString& n, double& v) const
{
    return RealFromUtf8(GetAttribUtf8(n), v, scannedNumbers_);
}
bool CXmlDoc::GetAttribTime(const CString& n, CTime& v) const { return TimeFromText(GetAttrib(n), v); }
bool CXmlDoc::GetAttribBool(const CString& n, bool& v) const
{
    const CString t = GetAttrib(n);
    if (t.IsEmpty())
        return false;
    v = ReadBool(t);
    return true;
}

bool CXmlDoc::GetChildAttribByte(const CString& n, uint8_t& v) const
{
    return IntFromUtf8(GetChildAttribUtf8(n), v, scannedNumbers_);
}
bool CXmlDoc::GetChildAttribShort(const CString& n, int16_t& v) const
{
    return IntFromUtf8(GetChildAttribUtf8(n), v, scannedNumbers_);
}
bool CXmlDoc::GetChildAttribUShort(const CString& n, uint16_t& v) const
{
    return IntFromUtf8(GetChildAttribUtf8(n), v, scannedNumbers_);
}
bool CXmlDoc::GetChildAttribInt(const CString& n, int32_t& v) const
{
    return IntFromUtf8(GetChildAttribUtf8(n), v, scannedNumbers_);
}
bool CXmlDoc::GetChildAttribFloat(const CString& n, float& v) const
{
    return RealFromUtf8(GetChildAttribUtf8(n), v, scannedNumbers_);
}
bool CXmlDoc::GetChildAttribDouble(const CString& n, double& v) const
{
    return RealFromUtf8(GetChildAttribUtf8(n), v, scannedNumbers_);
}
bool CXmlDoc::GetChildAttribTime(const CString& n, CTime& v) const { return TimeFromText(GetChildAttrib(n), v); }

// Find-and-read: found is what counts; the value is read only when the text holds one.

#define TARNEX_FIND_CHILD(Member, Type, Read)                                                                          \
    bool CXmlDoc::Member(const CString& name, Type& value, bool resetFirst)                                            \
    {                                                                                                                  \
        if (resetFirst)                                                                                                \
            ResetChildPos();                                                                                           \
        if (!FindChildElem(name))                                                                                      \
            return false;                                                                                              \
        Read(GetChildData(), value);                                                                                   \
        return true;                                                                                                   \
    }
#define TARNEX_FIND_ELEM(Member, Type, Read)                                                                           \
    bool CXmlDoc::Member(const CString& name, Type& value, bool resetFirst)                                            \
    {                                                                                                                  \
        if (resetFirst)                                                                                                \
            ResetChildPos();                                                                                           \
        if (!FindElem(name))                                                                                           \
            return false;                                                                                              \
        Read(GetData(), value);                                                                                        \
        return true;                                                                                                   \
    }

namespace {

void ReadBool16(const CString& t, int16_t& v) { v = CXmlDoc::ReadBool(t) ? 1 : 0; }
void ReadBool32(const CString& t, int32_t& v) { v = CXmlDoc::ReadBool(t) ? 1 : 0; }
template <class T> void ReadIntInto(const CString& t, T& v) { IntFromText(t, v); }
template <class T> void ReadRealInto(const CString& t, T& v) { RealFromText(t, v); }
void ReadStringInto(const CString& t, CString& v) { v = t; }
void ReadTimeInto(const CString& t, CTime& v) { v = CXmlDoc::ReadTime(t); }

} // namespace

TARNEX_FIND_CHILD(FindChildBool, int16_t, ReadBool16)
TARNEX_FIND_CHILD(FindChildBoolInt, int32_t, ReadBool32)
TARNEX_FIND_CHILD(FindChildByte, uint8_t, ReadIntInto)
TARNEX_FIND_CHILD(FindChildShort, int16_t, ReadIntInto)
TARNEX_FIND_CHILD(FindChildUShort, uint16_t, ReadIntInto)
TARNEX_FIND_CHILD(FindChildInt, int32_t, ReadIntInto)
TARNEX_FIND_CHILD(FindChildUInt, uint32_t, ReadIntInto)
TARNEX_FIND_CHILD(FindChildFloat, float, ReadRealInto)
TARNEX_FIND_CHILD(FindChildDouble, double, ReadRealInto)
TARNEX_FIND_CHILD(FindChildString, CString, ReadStringInto)
TARNEX_FIND_CHILD(FindChildTime, CTime, ReadTimeInto)

TARNEX_FIND_ELEM(FindElemByte, uint8_t, ReadIntInto)
TARNEX_FIND_ELEM(FindElemShort, int16_t, ReadIntInto)
TARNEX_FIND_ELEM(FindElemUShort, uint16_t, ReadIntInto)
TARNEX_FIND_ELEM(FindElemInt, int32_t, ReadIntInto)
TARNEX_FIND_ELEM(FindElemFloat, float, ReadRealInto)
TARNEX_FIND_ELEM(FindElemDouble, double, ReadRealInto)
TARNEX_FIND_ELEM(FindElemString, CString, ReadStringInto)
TARNEX_FIND_ELEM(FindElemTime, CTime, ReadTimeInto)

bool CXmlDoc::FindChildElemFromStart(const CString& name)
{
    ResetChildPos();
    return FindChildElem(name);
}
