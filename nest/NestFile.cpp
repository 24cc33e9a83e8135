// The nest file: the XML form both ways, the older archive form read only.
#include "common/Grain.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/NestStatus.h"
#include "part/AppXmlDocument.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartImage.h"
#include "part/PartServices.h"
#include "part/PartXml.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

using namespace tarnex::nest;

namespace {

// The five characters of the marker must lie within these bytes, so up to five bytes, such as a
// byte order mark, may come before it.
constexpr size_t kSniffBytes = 10;
constexpr int kDecimals = 5;
// In pixels; the height follows from the proportions of the sheet.
constexpr int kLayoutPictureWidth = 640;

// --- writing: the text straight, as the typed XML document lays out a new document ---

// The value with five decimals, trailing zeros and point dropped, as `FormatTrimmed` writes it,
// from the value scaled to a whole number: the general fixed formatting was most of a large
// nest's save. The scaled value is within 1/128 of the exact one, so a whole number nearer than
// 1/2 - 1/64 is the one the exact value rounds to; for any other value, and for values of 10^9 and
// more, 0 is returned and the general formatting decides. A value that rounds to zero is written
// "0", without its sign, as there.
size_t QuickTrimmed(double v, char* out)
{
    // The factors 1e5 and 100000 and the digit count below are all built on five decimals.
    static_assert(kDecimals == 5);
    // The negated test also turns away infinities and values that are not numbers.
    if (!(std::fabs(v) < 1e9))
        return 0;
    const double scaled = v * 1e5;
    // The cast cuts towards zero, so half is added in the direction of the sign: -12.7 becomes
    // -13.2 and then -13.
    const int64_t whole = int64_t(scaled + (scaled < 0 ? -0.5 : 0.5));
    // Values near a tie are left to the general formatting: a scaled 2.5 gives 3, which is 0.5
    // away, and 0 is returned.
    if (!(std::fabs(scaled - double(whole)) < 0.5 - 1.0 / 64))
        return 0;
    char* p = out;
    if (whole < 0)
        *p++ = '-';
    // For 12.34 the magnitude is 1234000, which splits into 12 and the fraction 34000.
    const uint64_t magnitude = whole < 0 ? uint64_t(-whole) : uint64_t(whole);
    // The whole part is at most 10^9, ten digits, so twelve places suffice. With sign, point and
    // five decimals the text stays within 17 characters, which the caller's buffer must hold.
    p = std::to_chars(p, p + 12, magnitude / 100000).ptr;
    uint64_t fraction = magnitude % 100000;
    if (fraction) {
        // Each dropped zero shortens the fraction by one place: 34000 becomes 34 with two digits.
        int digits = 5;
        for (; fraction % 10 == 0; fraction /= 10)
            --digits;
        *p++ = '.';
        // Filled from the right so that leading zeros of the fraction survive: for 0.05 the
        // fraction 5000 shrinks to 5 with two digits, and the loop writes 5 and then 0 before it,
        // giving ".05".
        for (int d = digits - 1; d >= 0; --d, fraction /= 10)
            p[d] = char('0' + fraction % 10);
        p += digits;
    }
    return size_t(p - out);
}

// Each element on a line of its own, attributes in the order written, empty elements closed in
// their start tag; attribute values escaped as the XML library escapes them and encoded in
// Windows-1252 with character references. Writing straight saves the document tree and the
// UTF-16 round trip of every name and value, which dominate saving a large nest.
class XmlOut {
public:
    XmlOut()
    {
        out_.reserve(size_t(1) << 16);
        out_ += "<?xml version=\"1.0\" ?>\r\n";
    }

    // Leaves the start tag open so that attributes can follow. Attributes therefore have to be
    // written before the first child, which closes the tag. The name is kept as a view until
    // `OutOfElem`, so its characters must live that long; string literals do.
    void Enter(std::string_view name)
    {
        CloseStartTag();
        out_ += '<';
        out_ += name;
        open_.push_back({name, true});
    }
    // Needs an open element, since the last entry of `open_` is read without a check. If the start
    // tag is still pending nothing was put inside, and the element ends as "/>"; otherwise it gets
    // an end tag. Entering A, then B, and leaving twice gives <A>, <B/> and </A> on three lines.
    void OutOfElem()
    {
        const Open e = open_.back();
        open_.pop_back();
        if (e.startPending) {
            out_ += "/>\r\n";
            return;
        }
        out_ += "</";
        out_ += e.name;
        out_ += ">\r\n";
    }

    // One growth of the text for the whole attribute, not one for each of its five pieces.
    void Raw(std::string_view name, std::string_view value)
    {
        const size_t at = out_.size();
        // The four extra characters are the space, the equals sign and two quotes: Num with value
        // 7 takes 3 + 1 + 4 = 8. The value is copied as it stands, so it has to be escaped
        // already.
        out_.resize(at + name.size() + value.size() + 4);
        char* p = out_.data() + at;
        *p++ = ' ';
        // `memcpy` must not be given a null pointer even for zero bytes, and an empty view may
        // hold one.
        if (!name.empty())
            std::memcpy(p, name.data(), name.size());
        p += name.size();
        *p++ = '=';
        *p++ = '"';
        if (!value.empty())
            std::memcpy(p, value.data(), value.size());
        p += value.size();
        *p = '"';
    }
    void Int(std::string_view name, int32_t v)
    {
        // The longest value, -2147483648, takes 11 characters.
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        Raw(name, std::string_view(buf, size_t(r.ptr - buf)));
    }
    void Real(std::string_view name, double v)
    {
        char buf[24];
        // A length of 0 means the quick path declined, and the general formatting writes the value
        // instead.
        if (const size_t n = QuickTrimmed(v, buf))
            Raw(name, std::string_view(buf, n));
        else
            Raw(name, tarnex::FormatTrimmed(v, kDecimals));
    }
    // Escapes in UTF-16 first and encodes afterwards, so the references made here pass through the
    // encoding as plain characters.
    void Text(std::string_view name, const CString& v)
    {
        // The library's attribute escapes; its strings end at a NUL, and a lone surrogate, which
        // UTF-8 cannot hold, becomes the replacement character.
        escaped_.clear();
        const std::u16string& s = v.Str();
        for (size_t i = 0; i < s.size() && s[i] != u'\0'; ++i) {
            const char16_t c = s[i];
            if (c == u'&')
                escaped_ += u"&amp;";
            else if (c == u'<')
                escaped_ += u"&lt;";
            else if (c == u'"')
                escaped_ += u"&quot;";
            else if (c < 0x20) {
                // Control characters are below 32, so two decimal digits are enough: a tab becomes
                // &#09; and a line feed &#10;.
                escaped_ += u"&#";
                escaped_ += char16_t(u'0' + c / 10);
                escaped_ += char16_t(u'0' + c % 10);
                escaped_ += u';';
            } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
                // Both halves of a pair are copied together; stepping over the second one keeps
                // the loop from taking it for a lone surrogate.
                escaped_ += c;
                escaped_ += s[++i];
            } else if (c >= 0xD800 && c <= 0xDFFF)
                escaped_ += u'\uFFFD';
            else
                escaped_ += c;
        }
        Raw(name, tarnex::EncodeCp1252WithReferences(escaped_));
    }

    // Child elements of the current element that a writer of the typed document adds: written
    // there under a scratch root, whose text between its tags is taken as it stands.
    template <class F> void Typed(F&& write)
    {
        // The scratch root is made the current element before `write` runs, so the children it
        // adds land inside it.
        CXmlDoc doc(u"T");
        doc.ResetPos();
        doc.FindElem();
        write(doc);
        const std::string text = doc.EncodeForFile();
        constexpr std::string_view head = "<?xml version=\"1.0\" ?>\r\n<T>\r\n";
        constexpr std::string_view tail = "</T>\r\n";
        if (text.size() < head.size() + tail.size() || text.compare(0, head.size(), head) != 0)
            return; // "<T/>": nothing was added
        // The start tag is closed only once there is something to add, so an element that gets no
        // children can still end as "/>".
        CloseStartTag();
        // Cuts off the declaration with the root's start tag in front and the root's end tag
        // behind; the lines between already have the layout used here.
        out_.append(text, head.size(), text.size() - head.size() - tail.size());
    }

    // Moves the text out, so this is the last call on a writer.
    std::string Take() { return std::move(out_); }

private:
    // One entry for each element not yet left; the innermost is the last.
    struct Open {
        std::string_view name;
        // True until a child or the end of the element closes the start tag.
        bool startPending;
    };
    // Does nothing at the top level or when the tag is already closed, so a parent can receive any
    // number of children.
    void CloseStartTag()
    {
        if (!open_.empty() && open_.back().startPending) {
            out_ += ">\r\n";
            open_.back().startPending = false;
        }
    }

    std::string out_;
    // Scratch text of `Text`, a member so that its storage is reused from one attribute to the
    // next.
    std::u16string escaped_;
    std::vector<Open> open_;
};

void Real(XmlOut& d, std::string_view name, double v) { d.Real(name, v); }
void Int(XmlOut& d, std::string_view name, int32_t v) { d.Int(name, v); }
void Text(XmlOut& d, std::string_view name, const CString& v) { d.Text(name, v); }
void Enter(XmlOut& d, std::string_view name) { d.Enter(name); }

// Any other grain gives an empty text; the attribute itself is still written.
const char* SheetGrainText(int32_t grain)
{
    return grain == tarnex::kGrainAlongX ? "X" : grain == tarnex::kGrainAlongY ? "Y" : "";
}

// The element is written in every case, so a ramp that is off appears with Status 0 and no
// content. The ramp's own data follow only when the status is set and the object exists, which
// also covers a null pointer.
void WriteRamp(XmlOut& d, std::string_view name, int32_t status, const CRampSEData* ramp)
{
    Enter(d, name);
    Int(d, "Status", status);
    if (status && ramp)
        d.Typed([ramp](CXmlDoc& x) { ramp->WriteXml(x); });
    d.OutOfElem();
}

// The utilisation is written whole; a damaged value beyond the integer range is held to it (not a
// number gives 0), which is what reading it back and saving again gives.
int32_t RoundedUtil(double util)
{
    // Rounds halves upwards: 82.5 gives 83 and -2.5 gives -2.
    const double v = std::floor(util + 0.5);
    if (!(v == v))
        return 0;
    // The clamp has to come before the cast, because converting a double outside the integer range
    // is undefined.
    return int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

// All plain settings are attributes and come first; the ramps, SlugCutParms and EtchIDParms are
// child elements. A new attribute must go above the first `WriteRamp`, since once a child has
// closed the start tag its text would land between the elements.
void WriteNestParms(XmlOut& d, const CNestParms& p)
{
    Enter(d, "NestParms");
    Real(d, "Spacing", p.Spacing);
    Int(d, "SeqMethod", p.SeqMethod);
    Int(d, "FillerOnLast", p.FillerOnLast);
    Int(d, "PartInSlug", p.PartInSlug);
    Int(d, "SlugFirst", p.SlugFirst);
    Real(d, "CL_Length", p.CL_Length);
    Int(d, "MasterPlate", p.MasterPlate);
    Int(d, "SingleProg", p.SingleProg);
    Int(d, "MasterUtil", RoundedUtil(p.MasterUtil));
    Int(d, "CommonLine", p.CommonLine);
    Int(d, "CommonLineProx", p.CommonLineProx);
    Int(d, "Method", p.Method);
    Int(d, "NestCorner", p.NestCorner);
    Int(d, "NestDirection", p.NestDirection);
    Int(d, "CreateRemnant", p.CreateRemnant);
    Real(d, "MinRemnantSize", p.MinRemnantSize);
    Int(d, "CutCorner", p.CutCorner);
    Int(d, "CutDirection", p.CutDirection);
    Int(d, "CutStyle", p.CutStyle);
    Int(d, "DivideSkeleton", p.DivideSkeleton);
    Int(d, "ParXAxis", p.ParXAxis);
    Int(d, "ParYAxis", p.ParYAxis);
    Int(d, "DivideFirst", p.DivideFirst);
    Real(d, "MaxX", p.MaxX);
    Real(d, "MaxY", p.MaxY);
    Real(d, "SheetEdgeDist", p.SheetEdgeDist);
    Real(d, "PartEdgeDist", p.PartEdgeDist);
    Int(d, "SkeletonSeq", p.SkeletonSeq);
    Int(d, "SkeletonProc", p.SkeletonProc);
    Int(d, "PvcEtch", p.PvcEtch);
    Int(d, "EtchHole", p.EtchHole);
    Real(d, "EtchHoleDia", p.EtchHoleDia);
    Int(d, "PvcProc", p.PvcProc);
    Int(d, "PvcHeadRaise", p.PvcHeadRaise);
    Int(d, "PierceFirst", p.PierceFirst);
    Int(d, "PierceFirstRaise", p.PierceFirstRaise);
    Int(d, "PierceFirstPart", p.PierceFirstPart);
    Int(d, "PierceFirstRapid", p.PierceFirstRapid);
    Int(d, "PierceFirstM0", p.PierceFirstM0);
    Int(d, "VisionSystem", p.VisionSystem);
    Int(d, "IgnoreTabs", p.IgnoreTabs);
    Int(d, "EtchFirst", p.EtchFirst);
    Int(d, "CutoffRampFirst", p.CutoffRampFirst);
    Int(d, "CutoffOptionalGas", p.CutoffOptionalGas);
    Int(d, "CutoffAntidive", p.CutoffAntidive);
    Int(d, "CutoffMinEdge", p.CutoffMinEdge);
    Int(d, "CutoffOptionalStandoff", p.CutoffOptionalStandoff);
    Int(d, "CutoffM67Dwell", p.CutoffM67Dwell);
    Real(d, "CutoffM67DwellValue", p.CutoffM67DwellValue);
    WriteRamp(d, "CutoffRampStart", p.CutoffRampStatus, p.CutoffRampStart.get());
    WriteRamp(d, "CutoffRampEnd", p.CutoffRampEndStatus, p.CutoffRampEnd.get());

    // The same order holds inside this element: its own attributes, then its two ramps.
    const CSlugCutParms& s = p.SlugCutParms;
    Enter(d, "SlugCutParms");
    Int(d, "Status", s.Status);
    Int(d, "ParallelX", s.ParallelX);
    Real(d, "MinY", s.MinY);
    Real(d, "MaxY", s.MaxY);
    Int(d, "ParallelY", s.ParallelY);
    Real(d, "MinX", s.MinX);
    Real(d, "MaxX", s.MaxX);
    Real(d, "PierceDist", s.PierceDist);
    Real(d, "EndDist", s.EndDist);
    Int(d, "Process", s.Process);
    Int(d, "OptGas", s.OptGas);
    Int(d, "OptStandoff", s.OptStandoff);
    WriteRamp(d, "RampStart", s.RampStartStatus, s.RampStart.get());
    WriteRamp(d, "RampEnd", s.RampEndStatus, s.RampEnd.get());
    d.OutOfElem();

    const SheetEtchIdSettings& e = p.EtchIDParms;
    Enter(d, "EtchIDParms");
    Int(d, "Status", e.Status);
    Int(d, "UseName", e.UseName);
    Text(d, "Text", e.Text);
    Int(d, "Process", e.Process);
    Text(d, "Font", e.Font);
    Real(d, "Height", e.Height);
    Real(d, "Width", e.Width);
    Int(d, "Location", e.Location);
    d.OutOfElem();

    d.OutOfElem();
}

// Writes the layout's attributes, then its lists as children, and at the end the picture. The nest
// is needed only for the picture, which looks up the sheet and the parts in it.
void WriteLayout(XmlOut& d, const CNest& nest, const CNestLayout& l)
{
    Enter(d, "Layout");
    Int(d, "Num", l.Num);
    Int(d, "Copies", l.Copies);
    Real(d, "PartArea", l.PartArea);
    Real(d, "CutArea", l.CutArea);
    Real(d, "RectArea", l.RectArea);
    Real(d, "SheetArea", l.SheetArea);
    Text(d, "Sheet", l.Sheet);
    Int(d, "RectSheet", l.RectSheet);
    Real(d, "SheetLength", l.SheetLength);
    Real(d, "SheetWidth", l.SheetWidth);
    Real(d, "NestedLength", l.NestedLength);
    Real(d, "NestedWidth", l.NestedWidth);
    Real(d, "Utilization", l.Utilization);
    Int(d, "Reposition", l.Reposition);
    Int(d, "FirstPosParts", l.FirstPosParts);
    Int(d, "SecondPosParts", l.SecondPosParts);
    Int(d, "FirstPosCutoffs", l.FirstPosCutoffs);
    Int(d, "SecondPosCutoffs", l.SecondPosCutoffs);
    Int(d, "BeginAtIndex", l.BeginAtIndex);
    Real(d, "IndexDistance", l.IndexDistance);
    Real(d, "RapidDistance", l.RapidDistance);
    Real(d, "CutDistance", l.CutDistance);
    Real(d, "RunTime", l.RunTime);
    Int(d, "GridNest", l.GridNest);

    for (const CInstanceList* list : l.InstanceLists) {
        Enter(d, "InstanceList");
        Text(d, "Part", list->Part);
        // ID and Order are left out when empty, while Part is written even if it is.
        if (!list->ID.IsEmpty())
            Text(d, "ID", list->ID);
        if (!list->Order.IsEmpty())
            Text(d, "Order", list->Order);
        for (const CPartInstance* i : list->Instances) {
            Enter(d, "PartInstance");
            Int(d, "Id", i->Id);
            Int(d, "Sequence", i->Sequence);
            Real(d, "XMatrix", i->XMatrix);
            Real(d, "YMatrix", i->YMatrix);
            Real(d, "XLoc", i->XLoc);
            Real(d, "YLoc", i->YLoc);
            Real(d, "Angle", i->Angle);
            Real(d, "Length", i->Length);
            Real(d, "Height", i->Height);
            // These three flags are written only when nonzero, which keeps the many ordinary
            // instances short.
            if (i->Manual)
                Int(d, "Manual", i->Manual);
            if (i->UsedInRun)
                Int(d, "UsedInRun", i->UsedInRun);
            if (i->Mirror)
                Int(d, "Mirror", i->Mirror);
            // Here zero is a value worth writing; only a negative number is left out.
            if (i->Sequence2 >= 0)
                Int(d, "Sequence2", i->Sequence2);
            d.OutOfElem();
        }
        for (const CGridInstance* g : list->GridInstances) {
            Enter(d, "GridInstance");
            Real(d, "StartX", g->StartX);
            Real(d, "StartY", g->StartY);
            Real(d, "EndX", g->EndX);
            Real(d, "EndY", g->EndY);
            Real(d, "FirstX", g->FirstX);
            Real(d, "FirstY", g->FirstY);
            Real(d, "Rotation", g->Rotation);
            Real(d, "FirstLocX", g->FirstLocX);
            Real(d, "FirstLocY", g->FirstLocY);
            Real(d, "Height", g->Height);
            Real(d, "Width", g->Width);
            Real(d, "HorzSpace", g->HorzSpace);
            Real(d, "VertSpace", g->VertSpace);
            Int(d, "Rows", g->Rows);
            Int(d, "Cols", g->Cols);
            Int(d, "Sequence", g->Sequence);
            Int(d, "Mirror", g->Mirror);
            d.OutOfElem();
        }
        d.OutOfElem();
    }
    for (const CCommonEdge* e : l.CommonEdges) {
        Enter(d, "CommonEdge");
        // Names and order come from the class's field table, which the archive reader uses too.
        // The field's type chooses the form at compile time: 32-bit integers through `Int`, the
        // others through `Real`.
        ForEachFieldRow(*e, CCommonEdge::kFields, [&](const char* name, const auto& field) {
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, int32_t>)
                Int(d, name, field);
            else
                Real(d, name, field);
        });
        d.OutOfElem();
    }
    for (const CCutoff* c : l.Cutoffs) {
        Enter(d, "Cutoff");
        Int(d, "Id1", c->Id1);
        Int(d, "Id2", c->Id2);
        Int(d, "Sequence", c->Sequence);
        Int(d, "SecondSeq", c->SecondSeq);
        Real(d, "StartX", c->StartX);
        Real(d, "StartY", c->StartY);
        Real(d, "EndX", c->EndX);
        Real(d, "EndY", c->EndY);
        Int(d, "Process", c->Process);
        Int(d, "StartCut", c->StartCut);
        d.OutOfElem();
    }
    d.Typed([&l](CXmlDoc& x) { tarnex::part::WriteXmlList(x, u"RemnantList", l.Remnants); });
    // The layout's picture as a GIF in Base64; empty when it cannot be drawn (a part not loaded).
    std::string picture;
    // Label mode 0 marks the parts with their list numbers. `DrawPicture` returns null on failure,
    // and `picture` then stays empty.
    if (const std::unique_ptr<CPartImage> image = l.DrawPicture(nest, kLayoutPictureWidth, 0))
        ImageToBase64Gif(*image, picture);
    // The element is added even for an empty picture.
    d.Typed([&picture](CXmlDoc& x) { x.AddChildElem(u"Bitmap", CString(picture)); });
    d.OutOfElem();
}

} // namespace

// Builds the whole file in memory and changes nothing in the nest. `GridNest` decides which part
// list is written: the grid list for a grid nest, the ordinary one otherwise. Attributes of each
// element precede its children, as `XmlOut` needs.
std::string CNest::XmlText() const
{
    XmlOut doc;
    Enter(doc, "Document");
    Text(doc, "AppVersion", CAppXmlDocument::VersionText());
    Enter(doc, "Nest");
    // The current format number is written, not the `Version` the nest was read with, so saving a
    // nest read from an archive records the new format.
    Int(doc, "Version", kFileVersion);
    Int(doc, "NestValid", NestValid);
    Text(doc, "Material", Material);
    Int(doc, "NextSheetNum", NextSheetNum);
    Int(doc, "SequenceValid", SequenceValid);
    Int(doc, "CNCValid", CNCValid);
    Int(doc, "IDNum", IDNum);
    Text(doc, "Report", Report);
    Int(doc, "XmaxYmax", XmaxYmax);
    Real(doc, "SheetXMax", SheetXMax);
    Real(doc, "SheetYMax", SheetYMax);
    Int(doc, "GridNest", GridNest);
    // The sheet dimensions and the number of copies are written for grid nests only.
    if (GridNest) {
        Real(doc, "SheetXDim", SheetXDim);
        Real(doc, "SheetYDim", SheetYDim);
        Int(doc, "NumCopies", NumCopies);
    }
    Int(doc, "BestSize", BestSize);
    Int(doc, "BestSizePerLayout", BestSizePerLayout);
    Int(doc, "UnlimitedSheets", UnlimitedSheets);
    Text(doc, "NCName", NCName);

    if (!GridNest && !PartList.IsEmpty()) {
        Enter(doc, "PartList");
        for (const CPartEntry* e : PartList) {
            // Groups and parts share one list and keep their order in it; the element name tells
            // them apart.
            Enter(doc, e->IsGroup ? "Group" : "Part");
            Text(doc, "Name", e->Name);
            if (!e->Order.IsEmpty())
                Text(doc, "Order", e->Order);
            if (!e->ID.IsEmpty())
                Text(doc, "ID", e->ID);
            Int(doc, "Quantity", e->Quantity);
            Int(doc, "Filler", e->Filler);
            Int(doc, "Priority", e->Priority);
            doc.OutOfElem();
        }
        doc.OutOfElem();
    }
    if (!SheetList.IsEmpty()) {
        Enter(doc, "SheetList");
        for (const CSheetEntry* s : SheetList) {
            Enter(doc, "Sheet");
            Text(doc, "Name", s->Name);
            Int(doc, "Quantity", s->Quantity);
            Int(doc, "Remnant", s->Remnant);
            Real(doc, "Length", s->Length);
            Real(doc, "Width", s->Width);
            Real(doc, "XMin", s->XMin);
            Real(doc, "YMin", s->YMin);
            Real(doc, "XMax", s->XMax);
            Real(doc, "YMax", s->YMax);
            Text(doc, "Grain", SheetGrainText(s->Grain));
            Int(doc, "ClampsEnabled", s->ClampsEnabled);
            // Written straight, in the fields the zone lists for its writers: a scratch document for
            // each sheet was most of a small nest's save.
            for (int i = 0; i < CSheetEntry::kClampZoneCount; ++i) {
                // Unused zones are skipped, so the index is handed on with the fields: with zones
                // 0 and 3 in use, two elements are written, for 0 and for 3.
                const CClampZone& z = s->ClampZones[size_t(i)];
                if (z.IsUnused())
                    continue;
                Enter(doc, "ClampZone");
                z.WriteFields(
                    i, [&](const char* name, int32_t v) { Int(doc, name, v); },
                    [&](const char* name, double v) { Real(doc, name, v); });
                doc.OutOfElem();
            }
            doc.OutOfElem();
        }
        doc.OutOfElem();
    }
    // Stands in when the nest has no parameters of its own, so the NestParms element is present in
    // every file. It is built once and shared by later saves.
    static const CNestParms defaults;
    WriteNestParms(doc, NestParms ? *NestParms : defaults);
    if (!LayoutList.IsEmpty()) {
        Enter(doc, "LayoutList");
        for (const CNestLayout* l : LayoutList)
            WriteLayout(doc, *this, *l);
        doc.OutOfElem();
    }
    if (GridNest && !GridPartList.IsEmpty()) {
        Enter(doc, "GridPartList");
        for (const CGridPartEntry* g : GridPartList) {
            Enter(doc, "Part");
            Text(doc, "Name", g->Name);
            Real(doc, "XLoc", g->XLoc);
            Real(doc, "YLoc", g->YLoc);
            Real(doc, "XInc", g->XInc);
            Real(doc, "YInc", g->YInc);
            Int(doc, "Angle", g->Angle);
            Int(doc, "Rows", g->Rows);
            Int(doc, "Cols", g->Cols);
            doc.OutOfElem();
        }
        doc.OutOfElem();
    }
    // Closes Nest, and the next call closes Document.
    doc.OutOfElem();
    doc.OutOfElem();
    return doc.Take();
}

int CNest::WriteXmlDocument(const CString& path) const
{
    // The text is complete before the save function is called, so a failure while building it
    // cannot touch the file on disk.
    return tarnex::AtomicSaveFile(tarnex::ToNative(path), XmlText()) ? tarnex::kStatusSuccess : kNestFileWriteError;
}

// The path is taken over only after a successful write, so a nest whose save under a new name
// fails stays tied to its earlier file.
int CNest::Save(const CString& path)
{
    const int status = WriteXmlDocument(path);
    if (status == tarnex::kStatusSuccess)
        FilePath = path;
    return status;
}

// Reads the values in the order they were stored, with the later ones guarded by the file version.
// It fills this nest as it goes and leaves it partly filled on an error, so it is to be run on a
// nest that can be thrown away, as `Load` does.
int CNest::ReadArchive(const std::string& bytes)
{
    CArchive ar(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    try {
        ar >> Version;
        if (Version < 4)
            return kNestFileTooOld;
        ReadObjectList(ar, PartList);
        ReadObjectList(ar, SheetList);
        NestParms = ar.ReadObjectAs<CNestParms>();
        // The value is not kept, but it has to be read to reach the layouts behind it.
        int32_t dropped = 0;
        ar >> dropped;
        ReadObjectList(ar, LayoutList);
        Summary = ar.ReadObjectAs<CNestSummary>();
        ar >> NestValid >> Material;
        if (Version > 4)
            ar >> NextSheetNum;
        // Versions 4 and 5 have no sequence flag of their own and take it from `NestValid`;
        // version 6 stores it, and from 7 on the CNC flag and the report follow.
        if (Version < 6) {
            SequenceValid = NestValid;
            CNCValid = 0;
        } else if (Version == 6) {
            ar >> SequenceValid;
            CNCValid = 0;
        } else {
            ar >> SequenceValid >> CNCValid >> Report;
        }
        if (Version > 8)
            ar >> XmaxYmax >> SheetXMax >> SheetYMax;
        // Older files know no grid nests, so both values are set here instead of being read.
        if (Version < 10) {
            GridNest = 0;
            BestSize = 0;
        } else {
            ar >> GridNest;
            ReadObjectList(ar, GridPartList);
            ar >> SheetXDim >> SheetYDim;
        }
        // Version 10 has the grid data but not this value, and the name after it starts with
        // version 12.
        if (Version > 10)
            ar >> BestSize;
        if (Version >= 12)
            ar >> NCName;
    } catch (const CArchiveException&) {
        return kNestFileReadError;
    }
    // The archive may hold no object here; later code can then count on both pointers being set.
    if (!NestParms)
        NestParms = std::make_unique<CNestParms>();
    if (!Summary)
        Summary = std::make_unique<CNestSummary>();
    // The oldest layouts keep their cut order as a list of instance ids.
    for (CNestLayout* l : LayoutList) {
        // Turns the stored list into numbers on the instances: ids 7, 3 and 9 get sequence 1, 2
        // and 3. An id without an instance still uses up its number. The list is emptied
        // afterwards, since the instances now carry the order.
        int32_t n = 0;
        for (int32_t id : l->LegacySequence)
            l->SetInstanceSequence(id, ++n);
        l->LegacySequence.clear();
    }
    const CConfigData* config = Services().Config;
    // When the configuration places sheets at the maximum, a nest made with another setting or a
    // position more than 0.001 away is marked as no longer valid. Versions up to 8 do not store
    // the position and are not compared.
    if (Version > 8 && config && config->LocateSheetAtMax) {
        if (XmaxYmax != config->LocateSheetAtMax || std::fabs(SheetXMax - config->LocateSheetX) > 0.001 ||
            std::fabs(SheetYMax - config->LocateSheetY) > 0.001)
            NestValid = 0;
    }
    return tarnex::kStatusSuccess;
}

// Decides by content, not by file name, which reader to use. With `skipLoading` the nest is only
// read, and its parts and sheets are not loaded. The caller's image is replaced only when the file
// was read successfully.
tarnex::CFileResult CNest::Load(const CString& path, bool skipLoading, CPartImage* image)
{
    tarnex::CFileResult result;
    std::string bytes;
    if (tarnex::ReadFileBytes(tarnex::ToNative(path), bytes) != tarnex::ReadResult::ok) {
        result.status = kNestFileCannotOpen;
        return result;
    }
    // The nest is read aside and taken over only after a whole read: a failed load never leaves
    // a half-read nest that a save could write over the file.
    CNest read(Services());
    read.Clear();
    CPartImage picture;
    // A file shorter than the sniffed length is simply searched to its end. Anything without the
    // marker goes to the archive reader, which reports an error if it is not an archive either.
    if (std::string_view(bytes).substr(0, kSniffBytes).find("<?xml") == std::string_view::npos) {
        read.IsXmlFile = 0;
        result.status = read.ReadArchive(bytes);
        result.version = read.Version;
    } else {
        read.IsXmlFile = 1;
        // The picture is asked for only if the caller wants it.
        result = read.ReadXmlText(bytes, image ? &picture : nullptr);
    }
    // Up to this point neither this nest nor the caller's image has been changed.
    if (!result)
        return result;
    read.NumberUnnamedEntries();
    // Set on the nest just read, so the exchange below brings the path over together with the
    // content.
    read.FilePath = path;
    // The former content moves into `read` and is released when the function returns.
    Swap(read);
    if (image)
        *image = std::move(picture);
    if (!skipLoading) {
        // Each step runs only if the one before succeeded, and the first failure is the status
        // returned. The new nest has been taken over by then and stays in place even when a part
        // cannot be loaded.
        int status = LoadAllParts();
        if (status == tarnex::kStatusSuccess)
            status = PrepareSheets();
        if (status == tarnex::kStatusSuccess)
            CollectUsedProcesses();
        result.status = status;
    }
    return result;
}
