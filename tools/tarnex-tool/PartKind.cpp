/*
 * Recognises part files, lists their contents as key and value pairs, and rewrites them as XML
 * documents. The entry at the end hands the three functions behind this to the tool as one file
 * kind. Listing and converting both load the file into a CPart first and report a failure as a
 * message and false. The listing walks the part from the top down, building slash-separated key
 * paths into the caller's Listing. Features and vectors can nest, so the methods that write them
 * call one another until nothing nested is left.
 */
#include "part/LeadInOutData.h"
#include "part/MicroWeldData.h"
#include "part/Part.h"
#include "part/PartClasses.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "program/ProgramObjects.h"
#include "tools/tarnex-tool/FileKinds.h"

namespace tarnex::tool {
namespace {

// The extension decides first, ignoring case and without a look at the content. Otherwise "<?xml"
// must lie within the first 10 bytes, so at most 5 bytes may come before it, which leaves room for
// a three-byte UTF-8 byte order mark.
bool Matches(const CString& path, std::string_view head)
{
    if (ExtensionPart(path).CompareNoCase(CString(u".prt")) == 0)
        return true;
    // Without the extension: a document whose root holds a part.
    const size_t root = head.find("<Document");
    // The blank after "<Part" keeps longer tag names that begin the same way from matching. The
    // search starts at the root's position, so a match ahead of "<Document" does not count.
    return head.substr(0, 10).find("<?xml") != std::string_view::npos && root != std::string_view::npos &&
           head.find("<Part ", root) != std::string_view::npos;
}

// Real numbers in the listing go through this one format, so equal values give equal text.
std::string Num(double v) { return FormatTrimmed(v, 5); }
std::string Int(int64_t v) { return FormatInt(v); }

// Holds a reference to the caller's listing, which must outlive it. With null services the listing
// still works but has no CutEnd keys.
struct Lister {
    Listing& out;
    const part::CPartServices* services = nullptr; // for what is derived from the stored values
    // Values are stored by key, so entries of a list need their index in the key to stay apart.
    void Put(const std::string& key, const std::string& value) { out[key] = value; }

    void Ramp(const std::string& p, const CRampSEData* r) { ListRamp(out, p, r); }

    // Keys take the form p[0], p[1] and so on in list order. An empty list writes nothing, and the
    // pointers in the list must not be null.
    void Vectors(const std::string& p, const CTypedPtrList<CVector>& list)
    {
        int i = 0;
        for (const CVector* v : list)
            Vector(p + "[" + Int(i++) + "]", *v);
    }

    // Writes one path element under p, for example "Features[0]/VectorList[2]/X". Optional parts
    // (arc centre, lead data, weld data) add keys just when they are present, so a missing key
    // means the element has none.
    void Vector(const std::string& p, const CVector& v)
    {
        Put(p + "/G", Int(v.G));
        Put(p + "/Opts", "0x" + FormatHex(v.Opts));
        Put(p + "/F", Int(v.F));
        Put(p + "/X", Num(v.X));
        Put(p + "/Y", Num(v.Y));
        Put(p + "/Process", Int(v.Process));
        // A centre is listed for arcs alone; a line that becomes an arc therefore shows up as two
        // added keys.
        if (v.IsArc()) {
            Put(p + "/CX", Num(v.CX));
            Put(p + "/CY", Num(v.CY));
        }
        Put(p + "/ArcTol", Num(v.ArcTol));
        Put(p + "/OrgX", Num(v.OrgX));
        Put(p + "/OrgY", Num(v.OrgY));
        Put(p + "/Dwell", Num(v.Dwell));
        Put(p + "/TA", Int(v.TA));
        Put(p + "/TS", Int(v.TS));
        Ramp(p + "/RampIn", v.RampIn.get());
        Ramp(p + "/RampOut", v.RampOut.get());
        if (const CLeadInOutData* d = v.LeadData.get()) {
            const std::string q = p + "/LeadInOut";
            Put(q + "/LeadInStart", Num(d->LeadInStartX) + " " + Num(d->LeadInStartY));
            Put(q + "/CustomLeadIn", Int(d->CustomLeadIn));
            Put(q + "/LeadInName", d->LeadInName.ToUtf8());
            Put(q + "/LeadInLength", Num(d->LeadInLength));
            Put(q + "/LeadInAngle", Int(d->LeadInAngle));
            Put(q + "/LeadInExact", Int(d->LeadInExact));
            Put(q + "/LeadFeed", Int(d->LeadFeed));
            Put(q + "/LeadOutLength", Num(d->LeadOutLength));
            Put(q + "/LeadOutAngle", Int(d->LeadOutAngle));
            Put(q + "/CustomLeadOut", Int(d->CustomLeadOut));
            Put(q + "/LeadOutName", d->LeadOutName.ToUtf8());
            Put(q + "/LeadOutStart", Num(d->LeadOutStartX) + " " + Num(d->LeadOutStartY));
            // The lead's own elements go back through Vector, so lead data on one of them would be
            // listed a level deeper. The recursion ends at elements that carry none.
            Vectors(q + "/LeadIn", d->LeadIn);
            Vectors(q + "/LeadOut", d->LeadOut);
        }
        if (const CMicroWeldData* w = v.MicroWeld.get()) {
            const std::string q = p + "/MicroWeldData";
            Put(q + "/WeldOffset", Num(w->WeldOffset));
            Put(q + "/WeldDistance", Num(w->WeldDistance));
            Put(q + "/WeldProcess", w->WeldProcess.ToUtf8());
            Put(q + "/WeldStart", Num(w->WeldStartX) + " " + Num(w->WeldStartY));
            Put(q + "/WeldRestart", Num(w->WeldRestartX) + " " + Num(w->WeldRestartY));
        }
    }

    // Lead values of a feature come from its Lead member, which is part of the object, so these
    // keys are written even when no lead is set. They sit directly under the feature, unlike the
    // LeadInOut block of a vector.
    void Feature(const std::string& p, const CPartFeature& f)
    {
        Put(p + "/Type", Int(f.Type));
        Put(p + "/Open", Int(f.Open));
        Put(p + "/CutterComp", Int(f.CutterComp));
        Put(p + "/Opt", "0x" + FormatHex(f.Opt));
        Put(p + "/M38P", Int(f.M38P));
        Put(p + "/CCW", Int(f.CCW));
        Put(p + "/Start", Num(f.X) + " " + Num(f.Y));
        Put(p + "/Lead", Num(f.Lead.LeadInStartX) + " " + Num(f.Lead.LeadInStartY));
        Put(p + "/Outline", Int(f.Outline));
        Put(p + "/Feedrate", Int(f.Feedrate));
        Put(p + "/CustomLI", Int(f.Lead.CustomLeadIn));
        Put(p + "/CustomLIName", f.Lead.LeadInName.ToUtf8());
        Put(p + "/LILen", Num(f.Lead.LeadInLength));
        Put(p + "/LIAngle", Int(f.Lead.LeadInAngle));
        Put(p + "/LIExact", Int(f.Lead.LeadInExact));
        Put(p + "/LIFeed", Int(f.Lead.LeadFeed));
        Put(p + "/LeadOutLen", Num(f.Lead.LeadOutLength));
        Put(p + "/LeadOutAngle", Int(f.Lead.LeadOutAngle));
        Put(p + "/CustomLO", Int(f.Lead.CustomLeadOut));
        Put(p + "/CustomLOName", f.Lead.LeadOutName.ToUtf8());
        // Four numbers in a fixed order: start distance, start angle, then X and Y of the lead-out
        // start.
        Put(p + "/CustomLOPlacement", Num(f.StartDistance) + " " + Num(f.StartAngle) + " " + Num(f.Lead.LeadOutStartX) +
                                          " " + Num(f.Lead.LeadOutStartY));
        Put(p + "/Area", Num(f.Area));
        Put(p + "/Extents",
            Num(f.Extents.MinX) + " " + Num(f.Extents.MinY) + " " + Num(f.Extents.MaxX) + " " + Num(f.Extents.MaxY));
        // Calculated during the listing rather than read from a field, so a change to the
        // calculation changes the listing of an unchanged file.
        Put(p + "/CutLength", Num(f.CutLength()));
        if (services) {
            // Where the cut leaves the path: its end, a straight lead-out's end (1), a custom one's (2).
            float x = 0, y = 0;
            // The call returns the kind and hands back the point through x and y, which start at
            // zero so that they have a defined value whatever the call sets.
            const int kind = f.GetCutEndPoint(*services, x, y, false);
            Put(p + "/CutEnd", Int(kind) + " " + Num(x) + " " + Num(y));
        }
        Ramp(p + "/RampStart", f.RampStart.get());
        Ramp(p + "/RampEnd", f.RampEnd.get());
        if (const CTextEtchData* t = f.EtchText.get()) {
            const std::string q = p + "/EtchText";
            Put(q + "/Text", t->Text.ToUtf8());
            Put(q + "/Font", t->Font.ToUtf8());
            Put(q + "/Height", Num(t->Height));
            Put(q + "/Angle", Int(t->Angle));
            Put(q + "/Center", Num(t->CenterX) + " " + Num(t->CenterY));
            // Ten numbers share this value and their position is their sole label, so inserting
            // one in the middle would shift the meaning of those after it.
            Put(q + "/Counter", Int(t->Complex) + " " + Int(t->PartNumber) + " " + Int(t->OrderNumber) + " " +
                                    Int(t->Start) + " " + Int(t->Repeat) + " " + Int(t->Increment) + " " + Int(t->End) +
                                    " " + Int(t->CurValue) + " " + Int(t->CurRepeat) + " " + Int(t->NumDigits));
        }
        Vectors(p + "/VectorList", f.VectorList);
        Vectors(p + "/LeadInList", f.Lead.LeadIn);
        Vectors(p + "/LeadOutList", f.Lead.LeadOut);
        // Offset contours are features themselves and are listed through Features, giving keys
        // such as "Features[0]/OffsetFeatures[1]/Area". The recursion ends at a feature without
        // offset contours, and such a feature has no Offset key either.
        if (f.HasOffsetFeatures()) {
            Put(p + "/Offset", Num(f.Offset));
            Features(p + "/OffsetFeatures", f.OffsetFeatures);
        }
    }

    // The index restarts at 0 for each list. It is a position, not an identity: a feature inserted
    // at the front renames the keys of all that follow.
    void Features(const std::string& p, const CTypedPtrList<CPartFeature>& list)
    {
        int i = 0;
        for (const CPartFeature* f : list)
            Feature(p + "[" + Int(i++) + "]", *f);
    }

    // Values of the part itself have keys without a prefix; features and the outline bring their
    // own.
    void Part(const CPart& part)
    {
        Put("Version", Int(part.Version));
        Put("CadFile", part.CadFile.ToUtf8());
        Put("CadDate", part.CadDate.Format("%Y-%m-%d %H:%M:%S").ToUtf8());
        Put("Material", part.Material.ToUtf8());
        Put("Grain", Int(part.Grain));
        Put("Mirror", Int(part.Mirror));
        Put("CommonLine", Int(part.CommonLine));
        Put("AutoPair", Int(part.AutoPair));
        Put("Rotation", Int(part.Rotation));
        Put("ArcTol", Num(part.ArcTol));
        Put("Blend", Int(part.BlendMode) + " " + Int(part.G123S) + " " + Int(part.G123A));
        Put("ExactStop", Int(part.ESUseAngle) + " " + Int(part.ESAngle));
        Put("CornerRadius", Num(part.CRRadius) + " " + Int(part.CRAngle) + " " + Num(part.CRLength));
        Put("CornerLoop", Num(part.CLRadius) + " " + Int(part.CLAngle));
        Put("M38", Int(part.M38));
        Put("M67Dwell", Int(part.DoM67Dwell) + " " + Num(part.M67Dwell));
        Put("SelfIntersect", Int(part.SelfIntersect));
        Put("Location1", Int(part.Location1) + " " + Int(part.LocHole1) + " " + Num(part.LocCenter1X) + " " +
                             Num(part.LocCenter1Y) + " " + Num(part.LocDiaArea1));
        Put("Location2", Int(part.Location2) + " " + Int(part.LocHole2) + " " + Num(part.LocCenter2X) + " " +
                             Num(part.LocCenter2Y) + " " + Num(part.LocDiaArea2));
        Put("LocTolerance", Num(part.LocTolerance));
        Put("Area", Num(part.Area));
        Put("RawArea", Num(part.RawArea));
        Put("Size", Num(part.SizeX) + " " + Num(part.SizeY));
        Put("Extents", Num(part.MinX) + " " + Num(part.MinY) + " " + Num(part.MaxX) + " " + Num(part.MaxY));
        // Blank setup lines are left out but keep their number, counted from 1: with entries 0 and
        // 2 filled, the keys are SetupLine1 and SetupLine3.
        for (int i = 0; i < CPart::kSetupLineCount; ++i)
            if (!part.SetupLines[size_t(i)].IsEmpty())
                Put("SetupLine" + Int(i + 1), part.SetupLines[size_t(i)].ToUtf8());
        Put("Precut", Int(part.PrecutEdge) + " " + Num(part.PrecutExtend) + " " + Num(part.PrecutOffset));
        Put("Offset", Num(part.OffsetX) + " " + Num(part.OffsetY));
        Features("Features", part.Features);
        // The outline may be null. When present it is listed like any feature, under "Outline"
        // without an index.
        if (part.Outline)
            Feature("Outline", *part.Outline);
        Features("PreProcessed", part.PreProcessed);
        Features("Ignore", part.Ignore);
    }
};

// Works on a copy of the table's text and strips line feeds and blanks from its end, so the text
// can stand inside a message. The test for empty must come before back(), which needs at least one
// character.
std::string StatusText(int status)
{
    std::string text(StringTableText(status));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The listing is filled after a successful load, so a failure leaves out as it was and sets
// message instead.
bool Dump(program::CProgramObjects& program, const CString& path, Listing& out, std::string& message)
{
    CPart part(program.PartServices());
    const CFileResult result = part.Load(path, true);
    if (!result) {
        message = ResultText(result, StatusText(result.status));
        return false;
    }
    // The lister lives for this statement alone, while the part and the listing it refers to
    // outlast it.
    Lister{out, &program.PartServices()}.Part(part);
    return true;
}

// Nothing is written to outPath unless the input has loaded. A failed load is reported with the
// details of its result, a failed write with the status text alone.
bool Convert(program::CProgramObjects& program, const CString& in, const CString& outPath, std::string& message)
{
    CPart part(program.PartServices());
    // A file that cannot be read says where, as its dump does.
    if (const CFileResult loaded = part.Load(in, true); !loaded) {
        message = ResultText(loaded, StatusText(loaded.status));
        return false;
    }
    if (const int status = part.WriteXmlDocument(outPath); status != kStatusSuccess) {
        message = StatusText(status);
        return false;
    }
    return true;
}

} // namespace

// The functions are matched to the members of FileKind by position, so their order here must
// follow that type.
FileKind PartFileKind() { return {"part file", Matches, Dump, Convert}; }

} // namespace tarnex::tool
