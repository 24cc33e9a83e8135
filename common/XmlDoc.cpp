/*
 * Loads, edits and saves an XML document, converting between its texts and typed values. LoadBytes
 * picks an encoding from the bytes, decodes them and parses; its choice, kept in two members,
 * later steers how EncodeForFile writes. Setters spell a value through the shared text functions
 * and hand it to the markup base class. Number getters run the other way: a text becomes a Got,
 * and Note turns that into the returned bool while remembering the first bad number. That memory
 * lasts until the next successful load, so a loader reads its fields first and calls
 * RefuseBadNumber afterwards.
 */
#include "common/XmlDoc.h"

#include "common/NumberRange.h"
#include "common/XmlEncoding.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace {

// Integers from files fit 32 bits the way the C library's "%i" leaves them: the low 32 bits.
bool ToInt32(const CString& text, int32_t& out)
{
    int64_t v = 0;
    // A whole number of 32 bits, signed or not: "0xffffffff" is -1, as "%i" gives it.
    if (!tarnex::ScanInteger(text.ToUtf8(), v) || v < INT32_MIN || v > int64_t(UINT32_MAX))
        return false;
    // Goes through unsigned types so that both spellings of a bit pattern meet: 4294967295 and -1
    // each become 0xFFFFFFFF and so -1. `out` is written on success alone.
    out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
    return true;
}

} // namespace

// Works on the markup of a whole document, not on a single value: & and < are ASCII and pass
// through unescaped, and the references it adds are markup too.
std::string tarnex::EncodeCp1252WithReferences(std::u16string_view text, bool* referenced)
{
    // Cleared first, so that a true left from an earlier call does not survive.
    if (referenced)
        *referenced = false;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // 0x80 to 0x9F are left out because Windows-1252 puts other characters on those bytes:
        // 0x80 is the euro sign, U+20AC.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) { // the same byte in Windows-1252
            out.push_back(static_cast<char>(c));
            continue;
        }
        bool lossy = false;
        // Encoded one unit at a time, so that `lossy` speaks of this character alone and the '?'
        // put in its place can be thrown away.
        std::string b = tarnex::EncodeWindows1252(std::u16string_view(&text[i], 1), '?', &lossy);
        if (!lossy) {
            out += b;
            continue;
        }
        uint32_t cp = c;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600. The extra step of `i` keeps the second half from being written
            // again as a reference of its own.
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

// An empty name takes the default as well, since a root element without a name would not parse.
CXmlDoc::CXmlDoc(const CString& rootName) { Init(rootName.IsEmpty() ? CString(u"DOCUMENT") : rootName); }

void CXmlDoc::Init(const CString& rootName)
{
    // The name is put into the markup as it stands, so it must already be a valid XML element
    // name.
    SetDoc(CString::Formatted(u"<?xml version=\"1.0\" ?>\r\n<%s/>\r\n", rootName));
    // `writeUtf8_` keeps its initial false, which agrees with this encoding; the two members must
    // change together.
    encoding_ = u"Windows-1252";
}

int CXmlDoc::LoadFile(const CString& path)
{
    const tarnex::CFileResult result = LoadFileResult(path);
    // Success is mapped to loadOk rather than passed on, as the result's own success status is a
    // separate constant. Failures carry their LoadResult value through unchanged.
    return result ? loadOk : result.status;
}

tarnex::CFileResult CXmlDoc::LoadFileResult(const CString& path)
{
    tarnex::CFileResult result;
    std::string bytes;
    // The whole file is read before anything is parsed, so a file that cannot be opened or read
    // never touches the current document.
    switch (tarnex::ReadFileBytes(tarnex::ToNative(path), bytes)) {
    case tarnex::ReadResult::ok:
        break;
    case tarnex::ReadResult::cannotOpen:
        result.status = loadCannotOpen;
        result.detail = CString(tarnex::UnreadableReason(tarnex::ToNative(path)));
        return result;
    default:
        result.status = loadReadFailed;
        result.detail = CString(tarnex::UnreadableReason(tarnex::ToNative(path)));
        return result;
    }
    return LoadBytes(bytes);
}

tarnex::CFileResult CXmlDoc::LoadBytes(std::string_view bytes)
{
    tarnex::CFileResult result;
    // Where the decoded text begins in the file, and how a place in it maps back to a byte.
    enum class Form { cp1252, utf8, utf16 } form = Form::cp1252;
    // Bytes of the byte-order mark that are kept out of the decoded text; they are added back when
    // an error position is turned into a file offset.
    size_t skip = 0;
    std::u16string text;
    // The marks are tested before the content. A UTF-8 mark is itself valid non-ASCII UTF-8, so
    // the third test would accept such a file too, but with the mark left in the bytes to decode.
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
        // Pure ASCII without a UTF-8 declaration also lands here. It decodes the same either way,
        // but the document then counts as Windows-1252 when it is saved.
        text = tarnex::DecodeWindows1252(bytes);
    }
    // True for UTF-16 as well: such a file is saved as UTF-8 and LoadedEncoding says "UTF-8",
    // while the result reports "UTF-16LE".
    const bool utf8 = form != Form::cp1252;
    result.encoding = form == Form::utf16 ? u"UTF-16LE" : utf8 ? u"UTF-8" : u"Windows-1252";
    CMarkupParseError error;
    // A failed parse returns before any member is set, so the encoding and the noted bad number
    // still belong to the document that was there before.
    if (!SetDoc(CString(text), &error)) {
        result.status = loadNotWellFormed;
        // Held to the text's length, because the iterators and the backward walk below must not
        // start past its end.
        const size_t stop = std::min(error.offset, text.size());
        const std::string_view body = bytes.substr(skip);
        size_t byte = stop; // Windows-1252: one byte a character
        if (form == Form::utf16)
            byte = std::min(2 * stop, body.size());
        else if (form == Form::utf8)
            byte = tarnex::Utf8BytesForUnits(body, stop);
        // Counted from the start of the file, mark included: a UTF-16 parse that stops at unit 10
        // gives 2 + 20 = 22.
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
    // From here the new document is in place. `scannedNumbers_` is left alone, so a caller's
    // choice of number reading holds across loads.
    writeUtf8_ = utf8;
    encoding_ = utf8 ? u"UTF-8" : u"Windows-1252";
    // Forgets the number noted for the previous document, otherwise RefuseBadNumber would reject
    // this one for it.
    badNumber_ = {};
    result.status = tarnex::kStatusSuccess;
    // On success the offset is the full input length, marks included.
    result.offset = static_cast<int64_t>(bytes.size());
    return result;
}

std::string CXmlDoc::EncodeForFile() const
{
    const CString text = GetDoc();
    if (writeUtf8_)
        return text.ToUtf8();
    bool referenced = false;
    // Encoded first and judged afterwards: both the bytes and whether any reference was needed
    // decide if they can be used.
    std::string bytes = tarnex::EncodeCp1252WithReferences(text.Str(), &referenced);
    // Bytes that a load takes for UTF-8 would read as other characters.
    const bool readAs1252 = !tarnex::XmlDeclaresUtf8(bytes) && (tarnex::IsAscii(bytes) || !tarnex::IsValidUtf8(bytes));
    // The check repeats the choice LoadBytes makes. A document whose only non-ASCII text is "Ã©"
    // becomes the bytes C3 A9, which are valid UTF-8 for "é", so these bytes are not used. Without
    // references nothing more needs proving.
    if (readAs1252 && !referenced)
        return bytes;
    // A reference reads back as its character only in a value or in text.
    CMarkup back;
    // With references the bytes are decoded and parsed again, and must give the same document. A
    // reference inside an element name fails to parse and one inside a comment stays literal text,
    // so both end in UTF-8. The second parse is paid for only when a reference was written.
    if (readAs1252 && back.SetDoc(CString(tarnex::DecodeWindows1252(bytes))) && back.GetDoc() == text)
        return bytes;
    // `writeUtf8_` stays false, so each save decides afresh: once the characters that forced UTF-8
    // are gone, the document goes back to Windows-1252.
    return text.ToUtf8();
}

int CXmlDoc::SaveFile(const CString& path) const
{
    // The bytes are complete before the file is touched. LoadedEncoding is not updated, even when
    // this save fell back to UTF-8.
    return tarnex::AtomicSaveFile(tarnex::ToNative(path), EncodeForFile()) ? saveOk : saveFailed;
}

// Value texts.

CString CXmlDoc::BoolText(bool value) { return value ? CString(u"True") : CString(u"False"); }

CString CXmlDoc::DoubleText(double value, int decimals) { return CString(tarnex::FormatTrimmed(value, decimals)); }

// The 0x prefix makes the text read back as hexadecimal; values from 0x80000000 up come back
// through ReadInt as negative numbers with the same bits.
CString CXmlDoc::HexText(uint32_t value) { return CString("0x" + tarnex::FormatHex(value)); }

// The order of fields and the separators are those ReadTime scans; change both together.
CString CXmlDoc::TimeText(const CTime& value) { return value.Format("%Y-%m-%d %H:%M:%S"); }

// Any text other than "true", in whatever case, is false, and that includes "1" and the empty
// text.
bool CXmlDoc::ReadBool(const CString& text) { return text.CompareNoCase(CString(u"True")) == 0; }

bool CXmlDoc::ReadInt(const CString& text, int32_t& value) { return ToInt32(text, value); }

bool CXmlDoc::ReadDouble(const CString& text, double& value)
{
    // Scanned into a local so that `value` keeps its old content when the text is no number, or is
    // one that is not finite.
    double v = 0;
    if (!tarnex::ScanDouble(text.ToUtf8(), v) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

CTime CXmlDoc::ReadTime(const CString& text)
{
    // Never fails: a field that is not reached keeps its default, so "2021-05" gives 2021-05-01
    // 00:00:00 and a text without any number gives the start of 1970.
    int f[6] = {1970, 1, 1, 0, 0, 0};
    const std::string s = text.ToUtf8();
    size_t pos = 0;
    const char seps[6] = {'\0', '-', '-', ' ', ':', ':'};
    for (int i = 0; i < 6; ++i) {
        if (i > 0) {
            // scanf's "%d-%d-%d %d:%d:%d": a literal must match; a blank matches any run of blanks.
            if (seps[i] == ' ') {
                // The run may be empty; unlike the dashes and colons, a missing blank does not end
                // the scan here.
                while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t'))
                    ++pos;
            } else {
                if (pos >= s.size() || s[pos] != seps[i])
                    break;
                // Stepping over the dash also keeps it from being taken as the sign of the next
                // number: the month in "2021-05" is 5, not -5.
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
        // Clamped before narrowing, as a plain cast would keep the low 32 bits and turn the year
        // 4294969317 into a believable 2021.
        f[i] = static_cast<int>(
            std::max<int64_t>(std::numeric_limits<int>::min(), std::min<int64_t>(v, std::numeric_limits<int>::max())));
        pos += used;
    }
    // An earlier year resets every field, not just the year: "1899-12-30" becomes 1970-01-01
    // rather than 1970-12-30.
    if (f[0] < 1970) {
        f[0] = 1970;
        f[1] = 1;
        f[2] = 1;
        f[3] = 0;
        f[4] = 0;
        f[5] = 0;
    }
    bool valid = false;
    // Fields that scan well may still form no real date or time; those fall back to the same
    // default.
    CTime t = CTime::FromLocal(f[0], f[1], f[2], f[3], f[4], f[5], &valid);
    if (!valid)
        t = CTime::FromLocal(1970, 1, 1, 0, 0, 0);
    return t;
}

// Setters.

bool CXmlDoc::SetAttribDouble(const CString& name, double value, int decimals)
{
    // Attributes, child attributes and child elements all take their spelling from the same text
    // functions, so a value looks alike wherever it is stored. The result is that of the markup
    // call.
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

// What reading a number field found. Text that is no number at all reads as missing, as it always
// did (the file's reader decides what its field then becomes); a number that is not finite or
// does not fit the field is damage.
enum Got { missing = 0, value = 1, bad = 2 };

// Types narrower than 32 bits are checked at their own width, the others at 32. Signed and
// unsigned readings both count: for a uint8_t, -1 and 255 fit and 256 does not.
template <class T> bool FitsField(int64_t v) { return tarnex::FitsWidth<(sizeof(T) < 4 ? int(8 * sizeof(T)) : 32)>(v); }

// "%i": blanks, a sign, then a hexadecimal number after 0x, an octal one after a leading 0, else a
// decimal one; false without a digit. Beyond 64 bits the value saturates, so that it fits no field.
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
        // 0x counts only when a hexadecimal digit follows. Otherwise the octal reading starts at
        // the zero itself, so "0" and "0x" both give 0, "010" gives 8 and "08" stops after its
        // zero.
        const bool hex = i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
                         std::isxdigit(static_cast<unsigned char>(text[i + 2]));
        base = hex ? 16 : 8;
        i += hex ? 2 : 0;
    }
    uint64_t magnitude = 0;
    // from_chars takes no sign for an unsigned type, so "--5" has no digits here and fails. Text
    // after the digits is ignored: "12mm" reads as 12.
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), magnitude, base);
    if (r.ptr == text.data() + i)
        return false;
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // On overflow from_chars leaves `magnitude` at 0, which would pass as a good number, so the
    // limit is set by hand. Stopping at the int64_t maximum also keeps the negation below from
    // overflowing.
    if (r.ec == std::errc::result_out_of_range || magnitude > kMax)
        magnitude = kMax;
    value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

// `scanned`: read as the C library's "%i" reads (SetScannedNumbers).
template <class T> Got IntFromDigits(const std::string& text, T& value, bool scanned = false)
{
    int64_t v = 0;
    if (text.empty())
        return missing;
    // "nan" and its like are damage; any other text without a number counts as missing.
    if (!(scanned ? ScanCInteger(text, v) : tarnex::ScanInteger(text, v)))
        return tarnex::SpellsNonFinite(text) ? bad : missing;
    if (!FitsField<T>(v))
        return bad;
    // Keeps the low bits of the field's width: 65535 in an int16_t becomes -1, and -1 in a uint8_t
    // becomes 255.
    value = static_cast<T>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
    // Qualified because the parameter `value` hides the enumerator of that name.
    return Got::value;
}

// Finite, and finite in the field's type: 1e300 is a double but no float.
// `scanned`: read as the C library's text-to-double conversion reads, a text without a leading
// number as 0 (SetScannedNumbers).
template <class T> Got RealFromDigits(const std::string& text, T& value, bool scanned = false)
{
    double v = 0;
    if (text.empty())
        return missing;
    // Non-finite spellings are tested before the scanned mode's fallback to 0, so they are bad in
    // both modes. An empty text was already returned as missing, scanned or not.
    if (!tarnex::ScanDouble(text, v)) {
        if (tarnex::SpellsNonFinite(text))
            return bad;
        if (!scanned)
            return missing;
        v = 0;
    }
    if (!tarnex::FitsReal<T>(v))
        return bad;
    value = static_cast<T>(v);
    return Got::value;
}

// A value's text as the parser holds it, when it is all ASCII, as a number's text is: the same
// bytes that its CString would give back through ToUtf8, without the two conversions.
std::string AsciiText(const char* raw)
{
    // `raw` must not be null: it is read at once, up to its terminating zero.
    for (const char* p = raw; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return CString(raw).ToUtf8();
    return raw;
}

// The forms over a CString serve element texts and do not take the scanned flag, so
// SetScannedNumbers has no effect on the find-and-read members.
template <class T> Got IntFromText(const CString& t, T& v) { return IntFromDigits(t.ToUtf8(), v); }
template <class T> Got RealFromText(const CString& t, T& v) { return RealFromDigits(t.ToUtf8(), v); }
template <class T> Got IntFromUtf8(const char* raw, T& v, bool scanned = false)
{
    return IntFromDigits(AsciiText(raw), v, scanned);
}
template <class T> Got RealFromUtf8(const char* raw, T& v, bool scanned = false)
{
    return RealFromDigits(AsciiText(raw), v, scanned);
}

bool TimeFromText(const CString& text, CTime& value)
{
    if (text.IsEmpty())
        return false;
    // Any text that is not empty counts as a time; one without a number sets 1970-01-01 00:00:00
    // and still reports true.
    value = CXmlDoc::ReadTime(text);
    return true;
}

} // namespace

bool CXmlDoc::Note(int got, const CString& name, const char* text, bool child) const
{
    // The stored name doubles as the "already noted" flag, so later bad numbers do not replace the
    // first one. The record is mutable because the getters are const.
    if (got == bad && badNumber_.name.IsEmpty()) {
        badNumber_.name = name;
        badNumber_.text = CString(text);
        // Keeps messages short: at most 40 characters of the text and three dots.
        if (badNumber_.text.GetLength() > 40)
            badNumber_.text = badNumber_.text.Left(40) + CString(u"...");
        // The line is taken now, while the document still stands on the element; by the time a
        // message is built the position may have moved.
        badNumber_.line = child ? ChildLine() : MainLine();
    }
    return got == value;
}

CString CXmlDoc::BadNumberText() const
{
    if (badNumber_.name.IsEmpty())
        return {};
    // The line is left out when none is known, as with the record's initial -1.
    CString where = badNumber_.line > 0 ? CString::Formatted(u" on line %i", badNumber_.line) : CString();
    return badNumber_.name + u"=\"" + badNumber_.text + u"\"" + where + u" is not a number the field holds";
}

bool CXmlDoc::RefuseBadNumber(tarnex::CFileResult& result, int status) const
{
    if (badNumber_.name.IsEmpty())
        return false;
    // The line goes into its own field and is therefore not repeated in the detail. Column and
    // offset are -1 since only the element's line was noted.
    result.status = status;
    result.line = badNumber_.line;
    result.column = -1;
    result.offset = -1;
    result.detail = badNumber_.name + u"=\"" + badNumber_.text + u"\" is not a number the field holds";
    return true;
}

// `Child` must match `Raw`: it does not affect the value read, but decides whether the main or the
// child element's line is noted.
#define TARNEX_GET(Member, Type, Read, Raw, Child)                                                                     \
    bool CXmlDoc::Member(const CString& n, Type& v) const                                                              \
    {                                                                                                                  \
        const char* raw = Raw(n);                                                                                      \
        return Note(Read(raw, v, scannedNumbers_), n, raw, Child);                                                     \
    }

// The field's type sets the limit: "300" is good for a short, but for a byte it is noted as bad,
// the getter returns false and the output stays.
TARNEX_GET(GetAttribByte, uint8_t, IntFromUtf8, GetAttribUtf8, false)
TARNEX_GET(GetAttribShort, int16_t, IntFromUtf8, GetAttribUtf8, false)
TARNEX_GET(GetAttribUShort, uint16_t, IntFromUtf8, GetAttribUtf8, false)
TARNEX_GET(GetAttribInt, int32_t, IntFromUtf8, GetAttribUtf8, false)
TARNEX_GET(GetAttribFloat, float, RealFromUtf8, GetAttribUtf8, false)
TARNEX_GET(GetAttribDouble, double, RealFromUtf8, GetAttribUtf8, false)
TARNEX_GET(GetChildAttribByte, uint8_t, IntFromUtf8, GetChildAttribUtf8, true)
TARNEX_GET(GetChildAttribShort, int16_t, IntFromUtf8, GetChildAttribUtf8, true)
TARNEX_GET(GetChildAttribUShort, uint16_t, IntFromUtf8, GetChildAttribUtf8, true)
TARNEX_GET(GetChildAttribInt, int32_t, IntFromUtf8, GetChildAttribUtf8, true)
TARNEX_GET(GetChildAttribFloat, float, RealFromUtf8, GetChildAttribUtf8, true)
TARNEX_GET(GetChildAttribDouble, double, RealFromUtf8, GetChildAttribUtf8, true)
#undef TARNEX_GET

bool CXmlDoc::GetAttribRealAsInt(const CString& n, int32_t& v) const
{
    const char* raw = GetAttribUtf8(n);
    double real = 0;
    // Read without the scanned flag, so a text that is no number stays missing here, whatever
    // SetScannedNumbers chose.
    int got = RealFromUtf8(raw, real);
    // A good double can still be a bad field: 3e9 is finite but beyond the 32-bit maximum of
    // 2147483647.
    if (got == value && !tarnex::RealToInt32(real, v))
        got = bad;
    return Note(got, n, raw, false);
}
// The time getters bypass Note, so an unreadable time never shows up as the document's bad number.
bool CXmlDoc::GetAttribTime(const CString& n, CTime& v) const { return TimeFromText(GetAttrib(n), v); }
bool CXmlDoc::GetChildAttribTime(const CString& n, CTime& v) const { return TimeFromText(GetChildAttrib(n), v); }
bool CXmlDoc::GetAttribBool(const CString& n, bool& v) const
{
    const CString t = GetAttrib(n);
    // An absent or empty attribute returns false and leaves `v`, so a caller's default survives; a
    // present one always sets it, to false for any word but "true".
    if (t.IsEmpty())
        return false;
    v = ReadBool(t);
    return true;
}

// Find-and-read: found is what counts; the value is read only when the text holds one.

#define TARNEX_FIND_CHILD(Member, Type, Read)                                                                          \
    bool CXmlDoc::Member(const CString& name, Type& value, bool resetFirst)                                            \
    {                                                                                                                  \
        if (resetFirst)                                                                                                \
            ResetChildPos();                                                                                           \
        if (!FindChildElem(name))                                                                                      \
            return false;                                                                                              \
        const CString text = GetChildData();                                                                           \
        Note(Read(text, value), name, text.ToUtf8().c_str(), true);                                                    \
        return true;                                                                                                   \
    }
// Note's answer is dropped: a true return does not promise that `value` changed, and a bad number
// shows only through FirstBadNumber and the members built on it.
#define TARNEX_FIND_ELEM(Member, Type, Read)                                                                           \
    bool CXmlDoc::Member(const CString& name, Type& value, bool resetFirst)                                            \
    {                                                                                                                  \
        if (resetFirst)                                                                                                \
            ResetChildPos();                                                                                           \
        if (!FindElem(name))                                                                                           \
            return false;                                                                                              \
        const CString text = GetData();                                                                                \
        Note(Read(text, value), name, text.ToUtf8().c_str(), false);                                                   \
        return true;                                                                                                   \
    }

namespace {

// These four readers always give a value, so nothing they read is noted as bad. An empty element
// overwrites the output with 0, where GetAttribBool would leave it.
Got ReadBool16(const CString& t, int16_t& v)
{
    v = CXmlDoc::ReadBool(t) ? 1 : 0;
    return Got::value;
}
Got ReadBool32(const CString& t, int32_t& v)
{
    v = CXmlDoc::ReadBool(t) ? 1 : 0;
    return Got::value;
}
Got ReadStringInto(const CString& t, CString& v)
{
    v = t;
    return Got::value;
}
// Unlike TimeFromText it does not skip an empty text, so an empty element sets 1970-01-01
// 00:00:00.
Got ReadTimeInto(const CString& t, CTime& v)
{
    v = CXmlDoc::ReadTime(t);
    return Got::value;
}

} // namespace

// With `resetFirst` false, repeated calls step through children of the same name. The unsigned
// 32-bit form accepts a negative text by its bits: "-1" gives 4294967295.
TARNEX_FIND_CHILD(FindChildBool, int16_t, ReadBool16)
TARNEX_FIND_CHILD(FindChildBoolInt, int32_t, ReadBool32)
TARNEX_FIND_CHILD(FindChildByte, uint8_t, IntFromText)
TARNEX_FIND_CHILD(FindChildShort, int16_t, IntFromText)
TARNEX_FIND_CHILD(FindChildUShort, uint16_t, IntFromText)
TARNEX_FIND_CHILD(FindChildInt, int32_t, IntFromText)
TARNEX_FIND_CHILD(FindChildUInt, uint32_t, IntFromText)
TARNEX_FIND_CHILD(FindChildFloat, float, RealFromText)
TARNEX_FIND_CHILD(FindChildDouble, double, RealFromText)
TARNEX_FIND_CHILD(FindChildString, CString, ReadStringInto)
TARNEX_FIND_CHILD(FindChildTime, CTime, ReadTimeInto)

TARNEX_FIND_ELEM(FindElemByte, uint8_t, IntFromText)
TARNEX_FIND_ELEM(FindElemShort, int16_t, IntFromText)
TARNEX_FIND_ELEM(FindElemUShort, uint16_t, IntFromText)
TARNEX_FIND_ELEM(FindElemInt, int32_t, IntFromText)
TARNEX_FIND_ELEM(FindElemFloat, float, RealFromText)
TARNEX_FIND_ELEM(FindElemDouble, double, RealFromText)
TARNEX_FIND_ELEM(FindElemString, CString, ReadStringInto)
TARNEX_FIND_ELEM(FindElemTime, CTime, ReadTimeInto)

bool CXmlDoc::FindChildElemFromStart(const CString& name)
{
    // Drops the current child position, so calling it again finds the same first child; use
    // FindChildElem to go on to the next one.
    ResetChildPos();
    return FindChildElem(name);
}
