// The reader of the nest file's XML form. It reads the parsed tree directly: a nest of thousands
// of placed instances is mostly attributes, and the typed document's per-attribute text
// conversions cost many times the parse.
#include "common/NumberRange.h"
#include "common/XmlDoc.h"
#include "common/XmlEncoding.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/NestStatus.h"
#include "part/AppXmlDocument.h"
#include "part/PartFeature.h"
#include "part/PartImage.h"
#include "part/PartServices.h"
#include "part/PartXml.h"
#include "platform/Numbers.h"
#include "platform/StatusCodes.h"
#include "platform/TextEncoding.h"
#include "platform/Units.h"

#include <pugixml.hpp>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <vector>

using namespace tarnex::nest;

namespace {

using tarnex::kMmPerInch;
// As the typed document parses: text as written, attribute values unconverted. Blank text is kept
// only as an element's sole content: the line breaks between elements would add a node for every
// instance, and no reader looks at them.
constexpr unsigned kParseFlags =
    (pugi::parse_full | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol & ~pugi::parse_wconv_attribute;

// Turns the file's text into UTF-8 in place, by the rules of the typed document: a UTF-8 mark,
// a declared or valid UTF-8 text, else Windows-1252.
// Thirty-two bytes at a time, in four independent words: a nest file is mostly ASCII and large.
bool AllAscii(std::string_view bytes)
{
    size_t i = 0;
    uint64_t high = 0;
    for (; i + 32 <= bytes.size(); i += 32) {
        uint64_t words[4];
        std::memcpy(words, bytes.data() + i, 32);
        high |= (words[0] | words[1]) | (words[2] | words[3]);
    }
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        high |= word;
    }
    for (; i < bytes.size(); ++i)
        high |= uint8_t(bytes[i]);
    return (high & 0x8080808080808080ull) == 0;
}

void MakeUtf8(std::string& bytes)
{
    if (std::string_view(bytes).substr(0, 3) == "\xEF\xBB\xBF")
        bytes.erase(0, 3);
    else if (!AllAscii(bytes) && !tarnex::XmlDeclaresUtf8(bytes) && !tarnex::IsValidUtf8(bytes))
        bytes = tarnex::Utf16ToUtf8(tarnex::DecodeWindows1252(bytes));
}

// The C library's compare: its word-wise loads beat a byte loop inlined here.
bool SameName(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// A name of at most 15 characters with the character that ends it (its terminating zero, or the
// '=' after it in the written text), packed for a compare of two words against a name that lies
// in the padded text: no call and no loop per attribute, which is most of what a large nest's
// instances cost to look up.
struct PackedName {
    uint64_t word[2] = {0, 0};
    uint64_t mask[2] = {0, 0};
    size_t length = 0;

    PackedName() = default;

    explicit PackedName(const char* name, char end = '\0') : length(std::strlen(name))
    {
        unsigned char bytes[16] = {};
        std::memcpy(bytes, name, length < 15 ? length : 15);
        if (length <= 15)
            bytes[length] = static_cast<unsigned char>(end);
        std::memcpy(word, bytes, 16);
        for (size_t b = 0; b <= length && b < 16; ++b)
            mask[b / 8] |= uint64_t(0xFF) << (8 * (b % 8));
    }
    bool Matches(const char* name) const
    {
        uint64_t w[2];
        std::memcpy(w, name, 16);
        return (((w[0] ^ word[0]) & mask[0]) | ((w[1] ^ word[1]) & mask[1])) == 0;
    }
};

// The parsed text, padded: a name inside it may be read by `PackedName::Matches`. Beside it the
// text as it was before the parse wrote into it, padded the same, at the same offsets.
struct TextSpan {
    const char* begin = nullptr;
    const char* end = nullptr;
    const char* written = nullptr;
    bool Holds(const char* p) const { return p >= begin && p < end; }
};

// The placed instances of the written form, read from the text before the parse, with their
// attributes blanked in the text the parser reads: most of a large nest, which the parser then
// only steps over. Each is taken by the element the parse made where its name was; the reading
// stands only when every one of them was taken so (`Whole`), as an instance element where the
// readers look; else the text is read again without them.
struct ReadInstances {
    std::vector<size_t> at; // the offset of each one's name, ascending
    std::vector<std::unique_ptr<CPartInstance>> values;
    size_t next = 0;
    bool missed = false;

    // The instance read for the element whose name is at `offset`, if one was.
    std::unique_ptr<CPartInstance> Take(size_t offset)
    {
        while (next < at.size() && at[next] < offset) {
            missed = true;
            ++next;
        }
        if (next < at.size() && at[next] == offset)
            return std::move(values[next++]);
        return nullptr;
    }
    bool Whole() const { return !missed && next == at.size(); }
};

// The attributes of one element, looked up by name. Files written by this program hold them in
// the order they are asked for, so each lookup tries the attribute after the last one found
// before it searches from the first.
class Attributes {
public:
    Attributes(const pugi::xml_node& node) : node_(node) {}
    const pugi::xml_node& Node() const { return node_; }
    const char* Value(const char* name) const
    {
        pugi::xml_attribute next = last_ ? last_.next_attribute() : node_.first_attribute();
        if (!next || !SameName(next.name(), name))
            next = node_.attribute(name);
        if (next)
            last_ = next;
        return next.value();
    }

private:
    pugi::xml_node node_;
    mutable pugi::xml_attribute last_;
};

// The first number of a reading that is not finite or does not fit its field: the load fails
// naming it and its line. One reading runs at a time on a thread; outside one nothing is noted.
struct BadNumberNote {
    const TextSpan* span = nullptr;
    std::string name;
    std::string text;
    int line = -1;
};
thread_local BadNumberNote* tBadNumber = nullptr;

void NoteBadNumber(const pugi::xml_node& node, const char* name, const char* text)
{
    BadNumberNote* note = tBadNumber;
    if (!note || !note->name.empty())
        return;
    note->name = name;
    note->text = std::string(text).substr(0, 40);
    // The parse leaves the line breaks between elements where they were.
    const char* at = node.name();
    if (note->span && note->span->Holds(at))
        note->line = 1 + int(std::count(note->span->begin, at, '\n'));
}

// A number read into an integer field of 32 bits, signed or not; else damage, noted.
bool Int32Value(const pugi::xml_node& node, const char* name, const char* text, int64_t v)
{
    if (tarnex::FitsWidth<32>(v))
        return true;
    NoteBadNumber(node, name, text);
    return false;
}

// A real read into a field of type T, finite in it; else damage, noted.
template <class T> bool RealValue(const pugi::xml_node& node, const char* name, const char* text, double v)
{
    if (tarnex::FitsReal<T>(v))
        return true;
    NoteBadNumber(node, name, text);
    return false;
}

// Text that is no number: "nan" and "inf" are damage, other text a missing value.
bool NotANumber(const pugi::xml_node& node, const char* name, const char* text)
{
    if (tarnex::SpellsNonFinite(text))
        NoteBadNumber(node, name, text);
    return false;
}

// What a typed document of a subtree noted, for the reading's note.
void NoteTyped(const CXmlDoc& doc, const pugi::xml_node& node)
{
    const CXmlDoc::BadNumber& bad = doc.FirstBadNumber();
    if (!bad.name.IsEmpty())
        NoteBadNumber(node, bad.name.ToUtf8().c_str(), bad.text.ToUtf8().c_str());
}

// Steps over a leading sign; true when it is a minus.
bool TakeSign(const char*& p)
{
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    return negative;
}

// A signed run of at most 18 decimal digits and nothing else, the form this program writes; false
// for anything else, which the general scan then reads.
bool PlainInteger(const char* text, int64_t& value)
{
    const char* p = text;
    const bool negative = TakeSign(p);
    const char* first = p;
    int64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (p - first == 18)
            return false;
        v = v * 10 + (*p - '0');
    }
    if (*p || p == first)
        return false;
    value = negative ? -v : v;
    return true;
}

bool ScanInt(const char* text, int64_t& value) { return PlainInteger(text, value) || tarnex::ScanInteger(text, value); }

// The text is parsed with this many zero bytes after its end, so that a name or a number met in
// it can be read sixteen bytes at a time without reading past the buffer.
constexpr size_t kNamePadding = 16;

// The decimal digits that lead eight bytes of text: how many (0 to 8) and their value. Found
// without a branch per character: the loops' exits, one at a varying place in every number, were
// mispredicted about once a number.
struct DigitRun {
    unsigned count;
    uint64_t value;
};

[[gnu::always_inline]] inline DigitRun LeadingDigits(const char* p)
{
    uint64_t word;
    std::memcpy(&word, p, 8);
    // Each byte's digit value; a byte that is not a digit gets its top bit set in `nonDigit`.
    const uint64_t y = word ^ 0x3030303030303030ull;
    const uint64_t nonDigit = (((y & 0x7F7F7F7F7F7F7F7Full) + 0x7676767676767676ull) | y) & 0x8080808080808080ull;
    const unsigned count = nonDigit ? unsigned(std::countr_zero(nonDigit)) / 8 : 8;
    if (count == 0)
        return {0, 0};
    // The digits moved to the word's top bytes, the bytes after them shifted out and zeros below
    // them: leading zero digits.
    uint64_t v = y << (64 - 8 * count);
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
         (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
        32;
    return {count, v};
}

// The same forms as `PlainInteger` and `PlainDecimal` read eight digits at a time, for text that
// lies in the padded buffer. A run of eight digits or more goes to the digit loops.
constexpr bool kWordDigits = std::endian::native == std::endian::little;

// What a word-wise number read found: the number, not that form, or a run of eight digits or more.
enum class WordNumber { read, other, long_run };

// A number ended by `kEnd`; `after` is left at that end.
template <char kEnd> WordNumber WordInteger(const char* text, int64_t& value, const char*& after)
{
    const char* p = text;
    const bool negative = TakeSign(p);
    const DigitRun run = LeadingDigits(p);
    if (run.count == 8)
        return WordNumber::long_run;
    if (run.count == 0 || p[run.count] != kEnd)
        return WordNumber::other;
    value = negative ? -int64_t(run.value) : int64_t(run.value);
    after = p + run.count;
    return WordNumber::read;
}

// A word-wise read of a value the parse ended with its zero: a long run goes to the digit loops.
template <class T> bool PaddedRead(WordNumber read, const char* text, T& value, bool (*plain)(const char*, T&))
{
    return read == WordNumber::read || (read == WordNumber::long_run && plain(text, value));
}

bool PaddedInteger(const char* text, int64_t& value)
{
    const char* after = nullptr;
    return PaddedRead(WordInteger<'\0'>(text, value, after), text, value, PlainInteger);
}

// Typed attributes: false with the value unchanged when the attribute is missing, empty or not a
// number, as the typed document reads them.
bool Int(const Attributes& n, const char* name, int32_t& value)
{
    const char* text = n.Value(name);
    int64_t v = 0;
    if (!*text)
        return false;
    if (!ScanInt(text, v))
        return NotANumber(n.Node(), name, text);
    if (!Int32Value(n.Node(), name, text, v))
        return false;
    value = int32_t(uint32_t(uint64_t(v)));
    return true;
}

// A plain decimal of at most 15 digits ("-12.34567"), the form this program writes: its digits
// and its power of ten are exact doubles, so one division gives the correctly rounded value, the
// one the general scan gives. False for anything else, which the general scan then reads.
bool PlainDecimal(const char* text, double& value)
{
    const char* p = text;
    const bool negative = TakeSign(p);
    // Unsigned, so that a long run wraps harmlessly before the count rejects it.
    uint64_t digits = 0;
    const char* first = p;
    for (; *p >= '0' && *p <= '9'; ++p)
        digits = digits * 10 + uint64_t(*p - '0');
    ptrdiff_t count = p - first;
    ptrdiff_t decimals = 0;
    if (*p == '.') {
        const char* fraction = ++p;
        for (; *p >= '0' && *p <= '9'; ++p)
            digits = digits * 10 + uint64_t(*p - '0');
        decimals = p - fraction;
        count += decimals;
    }
    if (*p || count == 0 || count > 15)
        return false;
    static constexpr double kPowers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double v = double(digits) / kPowers[decimals];
    value = negative ? -v : v;
    return true;
}

template <char kEnd> WordNumber WordDecimal(const char* text, double& value, const char*& after)
{
    const char* p = text;
    const bool negative = TakeSign(p);
    const DigitRun whole = LeadingDigits(p);
    if (whole.count == 8)
        return WordNumber::long_run;
    const char* end = p + whole.count;
    DigitRun fraction{0, 0};
    if (*end == '.') {
        fraction = LeadingDigits(end + 1);
        if (fraction.count == 8)
            return WordNumber::long_run;
        end += 1 + fraction.count;
    }
    if (*end != kEnd || whole.count + fraction.count == 0)
        return WordNumber::other;
    static constexpr uint64_t kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    // At most fourteen digits: exact as a double, so one division rounds correctly.
    const double v = double(whole.value * kScales[fraction.count] + fraction.value) / kPowers[fraction.count];
    value = negative ? -v : v;
    after = end;
    return WordNumber::read;
}

bool PaddedDecimal(const char* text, double& value)
{
    const char* after = nullptr;
    return PaddedRead(WordDecimal<'\0'>(text, value, after), text, value, PlainDecimal);
}

// The general scan, kept out of line so that the quick path stays small.
[[gnu::noinline]] bool ScanRealSlow(const char* text, double& value) { return tarnex::ScanDouble(text, value); }

bool ScanReal(const char* text, double& value)
{
    if (PlainDecimal(text, value)) [[likely]]
        return true;
    return ScanRealSlow(text, value);
}

template <class T> bool RealAs(const Attributes& n, const char* name, T& value, double divisor = 1)
{
    const char* text = n.Value(name);
    double v = 0;
    if (!*text)
        return false;
    if (!ScanReal(text, v))
        return NotANumber(n.Node(), name, text);
    if (!RealValue<T>(n.Node(), name, text, v / divisor))
        return false;
    value = T(v / divisor);
    return true;
}

bool Real(const Attributes& n, const char* name, double& value) { return RealAs(n, name, value); }
bool Real(const Attributes& n, const char* name, float& value) { return RealAs(n, name, value); }

// A length in the file's unit (`divisor` 25.4 for millimetres).
void Length(const Attributes& n, const char* name, float& value, double divisor) { RealAs(n, name, value, divisor); }

CString Text(const Attributes& n, const char* name) { return CString(n.Value(name)); }

bool IsMetric(const pugi::xml_node& n) { return CString(Text(n, "Units")).CompareNoCase(CString(u"metric")) == 0; }

// A subtree handed to the readers of the typed document (ramps and features): the element inside
// a wrapper root, so that it is the wrapper's child.
bool ToTypedDocument(const pugi::xml_node& node, CXmlDoc& doc)
{
    std::ostringstream out;
    out << "<W>";
    node.print(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    out << "</W>";
    if (!doc.SetDoc(CString(out.str())))
        return false;
    doc.ResetPos();
    return doc.FindElem();
}

std::unique_ptr<CRampSEData> ReadRamp(const pugi::xml_node& parent, const char* name, int32_t& status,
                                      const CRampSEData& defaults)
{
    status = 0;
    const pugi::xml_node n = parent.child(name);
    if (!n)
        return nullptr;
    Int(n, "Status", status);
    if (!status)
        return nullptr;
    auto ramp = std::make_unique<CRampSEData>();
    ramp->Copy(defaults);
    CXmlDoc doc;
    if (ToTypedDocument(n, doc) && doc.FindChildElem(CString(name))) {
        doc.IntoElem();
        ramp->ReadXml(doc);
        NoteTyped(doc, n);
    }
    return ramp;
}

void ReadNestParms(const pugi::xml_node& n, CNestParms& p, const CRampSEData& defStart, const CRampSEData& defEnd)
{
    Real(n, "Spacing", p.Spacing);
    Int(n, "SeqMethod", p.SeqMethod);
    Int(n, "FillerOnLast", p.FillerOnLast);
    Int(n, "PartInSlug", p.PartInSlug);
    Int(n, "SlugFirst", p.SlugFirst);
    Real(n, "CL_Length", p.CL_Length);
    Int(n, "MasterPlate", p.MasterPlate);
    Int(n, "SingleProg", p.SingleProg);
    Real(n, "MasterUtil", p.MasterUtil);
    Int(n, "CommonLine", p.CommonLine);
    Int(n, "CommonLineProx", p.CommonLineProx);
    Int(n, "Method", p.Method);
    Int(n, "NestCorner", p.NestCorner);
    Int(n, "NestDirection", p.NestDirection);
    Int(n, "CreateRemnant", p.CreateRemnant);
    Real(n, "MinRemnantSize", p.MinRemnantSize);
    Int(n, "CutCorner", p.CutCorner);
    Int(n, "CutDirection", p.CutDirection);
    Int(n, "CutStyle", p.CutStyle);
    Int(n, "DivideSkeleton", p.DivideSkeleton);
    Int(n, "ParXAxis", p.ParXAxis);
    Int(n, "ParYAxis", p.ParYAxis);
    Int(n, "DivideFirst", p.DivideFirst);
    Real(n, "MaxX", p.MaxX);
    Real(n, "MaxY", p.MaxY);
    Real(n, "SheetEdgeDist", p.SheetEdgeDist);
    Real(n, "PartEdgeDist", p.PartEdgeDist);
    Int(n, "SkeletonSeq", p.SkeletonSeq);
    Int(n, "SkeletonProc", p.SkeletonProc);
    Int(n, "PvcEtch", p.PvcEtch);
    Int(n, "EtchHole", p.EtchHole);
    Real(n, "EtchHoleDia", p.EtchHoleDia);
    Int(n, "PvcProc", p.PvcProc);
    Int(n, "PvcHeadRaise", p.PvcHeadRaise);
    Int(n, "PierceFirst", p.PierceFirst);
    Int(n, "PierceFirstRaise", p.PierceFirstRaise);
    Int(n, "PierceFirstPart", p.PierceFirstPart);
    Int(n, "PierceFirstRapid", p.PierceFirstRapid);
    Int(n, "PierceFirstM0", p.PierceFirstM0);
    Int(n, "VisionSystem", p.VisionSystem);
    Int(n, "IgnoreTabs", p.IgnoreTabs);
    Int(n, "EtchFirst", p.EtchFirst);
    Int(n, "CutoffRampFirst", p.CutoffRampFirst);
    Int(n, "CutoffOptionalGas", p.CutoffOptionalGas);
    Int(n, "CutoffAntidive", p.CutoffAntidive);
    Int(n, "CutoffMinEdge", p.CutoffMinEdge);
    Int(n, "CutoffOptionalStandoff", p.CutoffOptionalStandoff);
    Int(n, "CutoffM67Dwell", p.CutoffM67Dwell);
    Real(n, "CutoffM67DwellValue", p.CutoffM67DwellValue);
    p.CutoffRampStart = ReadRamp(n, "CutoffRampStart", p.CutoffRampStatus, defStart);
    p.CutoffRampEnd = ReadRamp(n, "CutoffRampEnd", p.CutoffRampEndStatus, defEnd);

    CSlugCutParms& s = p.SlugCutParms;
    if (const pugi::xml_node c = n.child("SlugCutParms")) {
        Int(c, "Status", s.Status);
        Int(c, "ParallelX", s.ParallelX);
        Real(c, "MinY", s.MinY);
        Real(c, "MaxY", s.MaxY);
        Int(c, "ParallelY", s.ParallelY);
        Real(c, "MinX", s.MinX);
        Real(c, "MaxX", s.MaxX);
        Real(c, "PierceDist", s.PierceDist);
        Real(c, "EndDist", s.EndDist);
        Int(c, "Process", s.Process);
        Int(c, "OptGas", s.OptGas);
        Int(c, "OptStandoff", s.OptStandoff);
        s.RampStart = ReadRamp(c, "RampStart", s.RampStartStatus, defStart);
        s.RampEnd = ReadRamp(c, "RampEnd", s.RampEndStatus, defEnd);
    }
    SheetEtchIdSettings& e = p.EtchIDParms;
    if (const pugi::xml_node c = n.child("EtchIDParms")) {
        Int(c, "Status", e.Status);
        Int(c, "UseName", e.UseName);
        e.Text = Text(c, "Text");
        Int(c, "Process", e.Process);
        e.Font = Text(c, "Font");
        Real(c, "Height", e.Height);
        Real(c, "Width", e.Width);
        Int(c, "Location", e.Location);
    }
}

// The fields of a placed instance in the order this program writes them.
struct InstanceField {
    const char* name;
    int32_t CPartInstance::*integer;
    double CPartInstance::*real;
};
constexpr InstanceField kInstanceFields[] = {
    {"Id", &CPartInstance::Id, nullptr},
    {"Sequence", &CPartInstance::Sequence, nullptr},
    {"XMatrix", nullptr, &CPartInstance::XMatrix},
    {"YMatrix", nullptr, &CPartInstance::YMatrix},
    {"XLoc", nullptr, &CPartInstance::XLoc},
    {"YLoc", nullptr, &CPartInstance::YLoc},
    {"Angle", nullptr, &CPartInstance::Angle},
    {"Length", nullptr, &CPartInstance::Length},
    {"Height", nullptr, &CPartInstance::Height},
    {"Manual", &CPartInstance::Manual, nullptr},
    {"UsedInRun", &CPartInstance::UsedInRun, nullptr},
    {"Mirror", &CPartInstance::Mirror, nullptr},
    {"Sequence2", &CPartInstance::Sequence2, nullptr},
};
constexpr size_t kInstanceFieldCount = std::size(kInstanceFields);
static_assert(kInstanceFieldCount <= 32);
// Packed once at start-up, so that the instance loop reads them without a guard.
const std::array<PackedName, kInstanceFieldCount> kInstanceNames = [] {
    std::array<PackedName, kInstanceFieldCount> packed{};
    for (size_t f = 0; f < kInstanceFieldCount; ++f)
        packed[f] = PackedName(kInstanceFields[f].name);
    return packed;
}();

// The attributes of a placed instance from the parsed tree, in one pass over the element's
// attributes: the written order finds each name at its first try, and the attributes a file
// leaves out cost nothing.
void ReadPartInstance(const pugi::xml_node& e, CPartInstance& i, const TextSpan& span)
{
    // The field after the last one found is tried first; the search wraps round the table.
    size_t hint = 0;
    // A parsed attribute always has a name; the empty name of the null attribute ends the walk
    // without a further call into the parser's library per attribute.
    for (pugi::xml_attribute a = e.first_attribute();; a = a.next_attribute()) {
        const char* name = a.name();
        if (!*name)
            break;
        const bool packed = span.Holds(name);
        size_t at = hint;
        size_t k = 0;
        for (; k < kInstanceFieldCount &&
               !(packed ? kInstanceNames[at].Matches(name) : SameName(name, kInstanceFields[at].name));
             ++k)
            at = at + 1 == kInstanceFieldCount ? 0 : at + 1;
        if (k == kInstanceFieldCount)
            continue;
        const InstanceField& f = kInstanceFields[at];
        hint = at + 1 == kInstanceFieldCount ? 0 : at + 1;
        const char* text = a.value();
        if (!*text)
            continue;
        const bool quick = kWordDigits && span.Holds(text);
        if (f.integer) {
            int64_t v = 0;
            if ((quick && PaddedInteger(text, v)) || ScanInt(text, v)) {
                if (Int32Value(e, name, text, v))
                    i.*f.integer = int32_t(uint32_t(uint64_t(v)));
            } else {
                NotANumber(e, name, text);
            }
        } else {
            double v = 0;
            if ((quick && PaddedDecimal(text, v)) || ScanReal(text, v)) {
                if (RealValue<double>(e, name, text, v))
                    i.*f.real = v;
            } else {
                NotANumber(e, name, text);
            }
        }
    }
}

// The instance's names with the '=' that follows each in the written text.
const std::array<PackedName, kInstanceFieldCount> kInstanceAssignments = [] {
    std::array<PackedName, kInstanceFieldCount> packed{};
    for (size_t f = 0; f < packed.size(); ++f)
        packed[f] = PackedName(kInstanceFields[f].name, '=');
    return packed;
}();

// XML's blanks, space, tab, line feed and carriage return, as bits of one word.
bool IsBlank(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' && ((uint64_t(1) << u) & ((uint64_t(1) << ' ') | (1u << '\t') | (1u << '\n') | (1u << '\r')));
}

// Reads a placed instance's attributes from the text as it was read from the file, `p` after the
// element's name, when they have the form this program writes: known names, an '=' straight
// after, double quotes, numbers of fewer than eight digits a part, blanks between. Each such value
// reads as it does from the parsed tree, so that where the text leaves that form (false) the
// tree's reading, which then follows, ends with the same fields. No call into the parser's library
// per attribute, which is most of what a large nest costs to read. Null for any other form, else
// where the tag ends ('/' or '>').
const char* ScanWrittenInstance(const char* p, CPartInstance& i)
{
    // `p` is at the end of the element's name: a blank, or the end of the tag.
    while (IsBlank(*p))
        ++p;
    size_t hint = 0;
    while (*p != '/' && *p != '>') {
        size_t at = hint;
        size_t k = 0;
        for (; k < kInstanceFieldCount && !kInstanceAssignments[at].Matches(p); ++k)
            at = at + 1 == kInstanceFieldCount ? 0 : at + 1;
        if (k == kInstanceFieldCount)
            return nullptr;
        hint = at + 1 == kInstanceFieldCount ? 0 : at + 1;
        p += kInstanceAssignments[at].length + 1;
        if (*p != '"')
            return nullptr;
        ++p;
        if (*p != '"') {
            const InstanceField& f = kInstanceFields[at];
            const char* end = nullptr;
            if (f.integer) {
                int64_t v = 0;
                if (WordInteger<'"'>(p, v, end) != WordNumber::read)
                    return nullptr;
                i.*f.integer = int32_t(uint32_t(uint64_t(v)));
            } else {
                double v = 0;
                if (WordDecimal<'"'>(p, v, end) != WordNumber::read)
                    return nullptr;
                i.*f.real = v;
            }
            p = end;
        }
        const char* after = ++p;
        // Mostly a single space, then the next name.
        if (*p == ' ' && !IsBlank(p[1])) {
            ++p;
            continue;
        }
        while (IsBlank(*p))
            ++p;
        if (p == after)
            break;
    }
    return *p == '/' || *p == '>' ? p : nullptr;
}

// Reads the placed instances of the written form from `written` (the text as read, padded) ahead
// of the parse, and makes `compact`, the text the parser then reads: the same text with those
// instances' attributes left out, padded the same.
void ReadInstancesAhead(const std::string& written, size_t size, std::string& compact, ReadInstances& out)
{
    static constexpr std::string_view kOpen = "<PartInstance";
    const std::string_view all(written.data(), size);
    size_t copied = 0;
    for (size_t pos = all.find(kOpen); pos != std::string_view::npos; pos = all.find(kOpen, pos + kOpen.size())) {
        const size_t nameEnd = pos + kOpen.size();
        if (nameEnd >= size || (!IsBlank(written[nameEnd]) && written[nameEnd] != '/'))
            continue;
        auto i = std::make_unique<CPartInstance>();
        const char* end = ScanWrittenInstance(written.data() + nameEnd, *i);
        if (!end || end[0] != '/' || end[1] != '>')
            continue;
        if (out.at.empty())
            compact.reserve(size + kNamePadding);
        compact.append(written, copied, nameEnd - copied);
        out.at.push_back(compact.size() - (kOpen.size() - 1));
        out.values.push_back(std::move(i));
        copied = size_t(end - written.data());
    }
    if (out.at.empty())
        return;
    compact.append(written, copied, size - copied);
    compact.append(kNamePadding, '\0');
}

void ReadLayout(const pugi::xml_node& n, CNestLayout& l, const tarnex::part::CPartServices& services, CPartImage* image,
                bool& imageFilled, const TextSpan& span, ReadInstances* ahead)
{
    Int(n, "Num", l.Num);
    Int(n, "Copies", l.Copies);
    Real(n, "PartArea", l.PartArea);
    Real(n, "CutArea", l.CutArea);
    Real(n, "RectArea", l.RectArea);
    Real(n, "SheetArea", l.SheetArea);
    l.Sheet = Text(n, "Sheet");
    Int(n, "RectSheet", l.RectSheet);
    Real(n, "SheetLength", l.SheetLength);
    Real(n, "SheetWidth", l.SheetWidth);
    Real(n, "NestedLength", l.NestedLength);
    Real(n, "NestedWidth", l.NestedWidth);
    Real(n, "Utilization", l.Utilization);
    Int(n, "Reposition", l.Reposition);
    Int(n, "FirstPosParts", l.FirstPosParts);
    Int(n, "SecondPosParts", l.SecondPosParts);
    Int(n, "BeginAtIndex", l.BeginAtIndex);
    Real(n, "IndexDistance", l.IndexDistance);
    Real(n, "RapidDistance", l.RapidDistance);
    Real(n, "CutDistance", l.CutDistance);
    Real(n, "RunTime", l.RunTime);
    Int(n, "GridNest", l.GridNest);

    for (const pugi::xml_node& c : n.children("InstanceList")) {
        auto list = std::make_unique<CInstanceList>();
        list->Part = Text(c, "Part");
        list->ID = Text(c, "ID");
        list->Order = Text(c, "Order");
        // One pass over the list's children: the instances are most of the file, and a second
        // pass by name for the grid instances would compare every instance's name again.
        for (const pugi::xml_node& child : c.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const char* name = child.name();
            static constexpr char kInstanceName[] = "PartInstance";
            static const PackedName kInstance(kInstanceName);
            const bool inText = span.Holds(name);
            if (inText ? kInstance.Matches(name) : SameName(name, kInstanceName)) {
                std::unique_ptr<CPartInstance> i = ahead && inText ? ahead->Take(size_t(name - span.begin)) : nullptr;
                if (!i) {
                    i = std::make_unique<CPartInstance>();
                    // The parse leaves names where they were in the text: the attributes as
                    // written follow the element's name there.
                    if (!kWordDigits || !span.written || !inText ||
                        !ScanWrittenInstance(span.written + (name - span.begin) + std::size(kInstanceName) - 1, *i))
                        ReadPartInstance(child, *i, span);
                }
                list->Instances.AddTail(std::move(i));
                continue;
            }
            if (!SameName(name, "GridInstance"))
                continue;
            const Attributes e(child);
            auto g = std::make_unique<CGridInstance>();
            Real(e, "StartX", g->StartX);
            Real(e, "StartY", g->StartY);
            Real(e, "EndX", g->EndX);
            Real(e, "EndY", g->EndY);
            Real(e, "FirstX", g->FirstX);
            Real(e, "FirstY", g->FirstY);
            Real(e, "Rotation", g->Rotation);
            Real(e, "FirstLocX", g->FirstLocX);
            Real(e, "FirstLocY", g->FirstLocY);
            Real(e, "Height", g->Height);
            Real(e, "Width", g->Width);
            Real(e, "HorzSpace", g->HorzSpace);
            Real(e, "VertSpace", g->VertSpace);
            Int(e, "Rows", g->Rows);
            Int(e, "Cols", g->Cols);
            Int(e, "Sequence", g->Sequence);
            Int(e, "Mirror", g->Mirror);
            list->GridInstances.AddTail(std::move(g));
        }
        l.InstanceLists.AddTail(std::move(list));
    }
    for (const Attributes c : n.children("CommonEdge")) {
        auto e = std::make_unique<CCommonEdge>();
        ForEachFieldRow(*e, CCommonEdge::kFields, [&](const char* name, auto& field) {
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, int32_t>)
                Int(c, name, field);
            else
                Real(c, name, field);
        });
        l.CommonEdges.AddTail(std::move(e));
    }
    for (const Attributes c : n.children("Cutoff")) {
        auto k = std::make_unique<CCutoff>();
        Int(c, "Id1", k->Id1);
        Int(c, "Id2", k->Id2);
        Int(c, "Sequence", k->Sequence);
        Int(c, "SecondSeq", k->SecondSeq);
        Real(c, "StartX", k->StartX);
        Real(c, "StartY", k->StartY);
        Real(c, "EndX", k->EndX);
        Real(c, "EndY", k->EndY);
        Int(c, "Process", k->Process);
        Int(c, "StartCut", k->StartCut);
        l.Cutoffs.AddTail(std::move(k));
    }
    l.FirstPosCutoffs = l.Cutoffs.GetCount();
    Int(n, "FirstPosCutoffs", l.FirstPosCutoffs);
    Int(n, "SecondPosCutoffs", l.SecondPosCutoffs);
    if (const pugi::xml_node r = n.child("RemnantList")) {
        CXmlDoc doc;
        if (ToTypedDocument(r, doc)) {
            tarnex::part::ReadXmlList(doc, u"RemnantList", l.Remnants, services);
            NoteTyped(doc, r);
        }
    }
    if (image && !imageFilled)
        if (const pugi::xml_node b = n.child("Bitmap"); b && *b.child_value())
            imageFilled = ImageFromBase64(*image, b.child_value()) != 0;
}

// False when the entry is to be dropped: a remnant without its sheet file.
bool ReadSheet(const pugi::xml_node& n, CSheetEntry& s, int32_t& nextSheetNum)
{
    for (CClampZone& z : s.ClampZones)
        z.Clear();
    const bool metric = IsMetric(n);
    const double div = metric ? kMmPerInch : 1.0;
    s.Name = Text(n, "Name");
    Int(n, "Quantity", s.Quantity);
    Int(n, "Remnant", s.Remnant);
    Length(n, "Length", s.Length, div);
    Length(n, "Width", s.Width, div);
    Length(n, "XMin", s.XMin, div);
    Length(n, "YMin", s.YMin, div);
    Length(n, "XMax", s.XMax, div);
    Length(n, "YMax", s.YMax, div);
    s.Grain = CAppXmlDocument::GrainFromText(Text(n, "Grain"));
    Int(n, "ClampsEnabled", s.ClampsEnabled);
    for (const pugi::xml_node& z : n.children("ClampZone")) {
        int32_t number = 0;
        Int(z, "Number", number);
        if (number < 0 || number >= CSheetEntry::kClampZoneCount)
            continue;
        CClampZone& zone = s.ClampZones[size_t(number)];
        zone.Clear();
        Int(z, "Enabled", zone.Enabled);
        Length(z, "XMin", zone.XMin, div);
        Length(z, "YMin", zone.YMin, div);
        Length(z, "XMax", zone.XMax, div);
        Length(z, "YMax", zone.YMax, div);
    }
    if (!s.Name.IsEmpty())
        return true;
    if (s.Remnant)
        return false; // only this entry is dropped; the sheets after it are read
    if (metric)
        s.Name =
            CString::Formatted(u"%.2f mm. x %.2f mm.[%i]", s.Length * kMmPerInch, s.Width * kMmPerInch, nextSheetNum);
    else
        s.Name = CString::Formatted(u"%.3f in. x %.3f in.[%i]", double(s.Length), double(s.Width), nextSheetNum);
    ++nextSheetNum;
    return true;
}

} // namespace

tarnex::CFileResult CNest::ReadXmlText(std::string& text, CPartImage* image)
{
    MakeUtf8(text);
    const size_t size = text.size();
    text.append(kNamePadding, '\0');
    const std::string written = kWordDigits ? text : std::string();
    // One reading: of the text with the instances read ahead left out, or of the whole text.
    auto readParsed = [&](std::string& buffer, size_t length, const char* writtenText,
                          ReadInstances* ahead) -> tarnex::CFileResult {
        tarnex::CFileResult result;
        result.status = kNestFileReadError;
        const TextSpan span{buffer.data(), buffer.data() + length, writtenText};
        BadNumberNote note;
        note.span = &span;
        struct Noting {
            explicit Noting(BadNumberNote* n) { tBadNumber = n; }
            ~Noting() { tBadNumber = nullptr; }
        } noting(&note);
        pugi::xml_document doc;
        // The tree points into the text: it is parsed where it is, without a copy.
        const pugi::xml_parse_result parsed =
            doc.load_buffer_inplace(buffer.data(), length, kParseFlags, pugi::encoding_utf8);
        if (!parsed || !doc.document_element()) {
            result.offset = parsed ? int64_t(length) : int64_t(parsed.offset);
            result.detail = CString(parsed ? "No document element found" : parsed.description());
            return result;
        }
        const pugi::xml_node n = doc.document_element().child("Nest");
        if (!n) {
            result.detail = u"no Nest element";
            return result;
        }
        int32_t version = 0;
        if (Int(n, "Version", version))
            Version = version;
        result.version = Version;
        Int(n, "NestValid", NestValid);
        Material = Text(n, "Material");
        Int(n, "NextSheetNum", NextSheetNum);
        Int(n, "SequenceValid", SequenceValid);
        Int(n, "CNCValid", CNCValid);
        Int(n, "IDNum", IDNum);
        Report = Text(n, "Report");
        Int(n, "XmaxYmax", XmaxYmax);
        Real(n, "SheetXMax", SheetXMax);
        Real(n, "SheetYMax", SheetYMax);
        Int(n, "GridNest", GridNest);
        Real(n, "SheetXDim", SheetXDim);
        Real(n, "SheetYDim", SheetYDim);
        Int(n, "NumCopies", NumCopies);
        Int(n, "BestSize", BestSize);
        Int(n, "BestSizePerLayout", BestSizePerLayout);
        if (!Int(n, "UnlimitedSheets", UnlimitedSheets))
            UnlimitedSheets = BestSize;
        NCName = Text(n, "NCName");

        for (const pugi::xml_node& c : n.child("PartList").children()) {
            if (c.type() != pugi::node_element)
                continue;
            auto e = std::make_unique<CPartEntry>();
            const bool group = std::strcmp(c.name(), "Group") == 0;
            if ((group || std::strcmp(c.name(), "Part") == 0) && *c.attribute("Name").value()) {
                e->IsGroup = group ? 1 : 0;
                e->Name = Text(c, "Name");
                e->Order = Text(c, "Order");
                e->ID = Text(c, "ID");
                Int(c, "Quantity", e->Quantity);
                Int(c, "Filler", e->Filler);
                Int(c, "Priority", e->Priority);
            }
            PartList.AddTail(std::move(e));
        }
        for (const pugi::xml_node& c : n.child("SheetList").children("Sheet")) {
            std::unique_ptr<CSheetEntry> s = NewSheetEntry();
            if (ReadSheet(c, *s, NextSheetNum))
                SheetList.AddTail(std::move(s));
        }
        if (const pugi::xml_node grid = n.child("GridPartList")) {
            const double div = IsMetric(grid) ? kMmPerInch : 1.0;
            for (const pugi::xml_node& c : grid.children("Part")) {
                auto g = std::make_unique<CGridPartEntry>();
                g->Name = Text(c, "Name");
                if (!g->Name.IsEmpty()) {
                    Length(c, "XLoc", g->XLoc, div);
                    Length(c, "YLoc", g->YLoc, div);
                    Length(c, "XInc", g->XInc, div);
                    Length(c, "YInc", g->YInc, div);
                    Int(c, "Angle", g->Angle);
                    Int(c, "Rows", g->Rows);
                    Int(c, "Cols", g->Cols);
                }
                GridPartList.AddTail(std::move(g));
            }
        }
        const pugi::xml_node parms = n.child("NestParms");
        if (!parms) {
            result.detail = u"no NestParms element";
            return result;
        }
        if (!NestParms)
            NestParms = std::make_unique<CNestParms>();
        static const CRampSEData builtIn;
        const CLaserReg* settings = Services().Settings;
        ReadNestParms(parms, *NestParms, settings ? settings->DsRampStart : builtIn,
                      settings ? settings->DsRampEnd : builtIn);
        if (!Summary)
            Summary = std::make_unique<CNestSummary>();

        bool imageFilled = false;
        const tarnex::part::CPartServices& ps = PartServicesOf(Services());
        for (const pugi::xml_node& c : n.child("LayoutList").children("Layout")) {
            auto l = std::make_unique<CNestLayout>();
            ReadLayout(c, *l, ps, image, imageFilled, span, ahead);
            LayoutList.AddTail(std::move(l));
        }
        if (!note.name.empty()) {
            result.line = note.line;
            result.detail = CString(note.name + "=\"" + note.text + "\" is not a number the field holds");
            return result;
        }
        result.status = tarnex::kStatusSuccess;
        return result;
    };
    if (kWordDigits) {
        ReadInstances ahead;
        std::string compact;
        ReadInstancesAhead(written, size, compact, ahead);
        if (!ahead.at.empty()) {
            const tarnex::CFileResult result = readParsed(compact, compact.size() - kNamePadding, nullptr, &ahead);
            if (result && ahead.Whole())
                return result;
            // An instance read ahead was not one that the readers took (in a comment, an
            // attribute's value, an element no reader looks at), or the text did not parse: the
            // whole text is read again, as it is.
            Clear();
        }
    }
    return readParsed(text, size, kWordDigits ? written.data() : nullptr, nullptr);
}
