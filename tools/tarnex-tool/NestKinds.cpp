// Nest (".nst", ".grd"), group (".grp") and sheet (".sht") files.
#include "nest/Group.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nest/NestStatus.h"
#include "nest/Sheet.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "tools/tarnex-tool/FileKinds.h"

namespace tarnex::tool {
namespace {

// The extension is passed with its dot, and case does not matter: "A.NST" counts as ".nst".
bool HasExtension(const CString& path, const char16_t* ext)
{
    return ExtensionPart(path).CompareNoCase(CString(ext)) == 0;
}

// Real values in this listing are formatted here, with the same precision argument, so equal
// values give equal text wherever they stand.
std::string Num(double v) { return FormatTrimmed(v, 5); }
std::string Int(int64_t v) { return FormatInt(v); }
std::string Txt(const CString& s) { return s.ToUtf8(); }
// Gives the text alone, without the status number that the fixture kind puts before it.
std::string Status(int status) { return std::string(StringTableText(status)); }

// Flattens a nest, group or sheet into keys that spell the path to each value, such as
// "Layout[0]/InstanceList[1]/Part". It holds only a reference to the caller's listing and must not
// outlive it. Putting a key twice would replace the first value, so repeated items need an index
// in their key.
struct Lister {
    Listing& out;
    void Put(const std::string& key, const std::string& value) { out[key] = value; }

    // The ramp is only borrowed and is handed on unchecked, so a null pointer reaches ListRamp as
    // it is.
    void Ramp(const std::string& p, const CRampSEData* r) { ListRamp(out, p, r); }

    // A contour as its start and element end points.
    void Contour(const std::string& p, const CPartFeature& f)
    {
        // The start has two numbers and each element after it three, G first. A start at 0 0 with
        // two G 1 elements to 10 0 and 10 5 reads "0 0; 1 10 0; 1 10 5". Without elements only the
        // start is listed. Elements that differ in anything but G, X and Y look alike here.
        std::string points = Num(f.X) + " " + Num(f.Y);
        for (const CVector* v : f.VectorList)
            points += "; " + Int(v->G) + " " + Num(v->X) + " " + Num(v->Y);
        Put(p + "/Type", Int(f.Type));
        Put(p + "/Points", points);
    }

    // Lists the nesting parameters as stored, with nothing derived or left out for being zero. The
    // key texts are written by hand beside the members, so renaming a member does not rename its
    // key, and a changed key changes the listing that users compare.
    void Parms(const CNestParms& n)
    {
        const std::string p = "NestParms/";
        // Both helpers put the prefix before the key, and the prefix already ends in a slash. This
        // one takes 32-bit values, while its namesake in Layout takes 64-bit ones.
        auto I = [&](const char* k, int32_t v) { Put(p + k, Int(v)); };
        auto R = [&](const char* k, double v) { Put(p + k, Num(v)); };
        // The calls are joined by commas only to save lines; each one runs, from left to right.
        R("Resolution", n.Resolution), R("CutterDiameter", n.CutterDiameter), R("Spacing", n.Spacing);
        I("FlatEnd", n.FlatEnd), R("FlatEndFraction", n.FlatEndFraction), I("SeqMethod", n.SeqMethod);
        I("FillerOnLast", n.FillerOnLast), I("PartInSlug", n.PartInSlug), I("SlugFirst", n.SlugFirst);
        I("ExactDistance", n.ExactDistance), R("ConnectingDistance", n.ConnectingDistance);
        R("ClusterCutoffUtil", n.ClusterCutoffUtil), R("CL_Length", n.CL_Length), I("CommonLineProx", n.CommonLineProx);
        I("MasterPlate", n.MasterPlate), I("SingleProg", n.SingleProg), R("MasterUtil", n.MasterUtil);
        I("CircleGridType", n.CircleGridType), I("CommonLine", n.CommonLine), I("Method", n.Method);
        I("NestCorner", n.NestCorner), I("NestDirection", n.NestDirection), I("CreateRemnant", n.CreateRemnant);
        R("MinRemnantSize", n.MinRemnantSize), I("CutDirection", n.CutDirection), I("CutCorner", n.CutCorner);
        I("CutStyle", n.CutStyle), I("DivideSkeleton", n.DivideSkeleton), I("ParXAxis", n.ParXAxis);
        I("ParYAxis", n.ParYAxis), I("DivideFirst", n.DivideFirst), R("MaxX", n.MaxX), R("MaxY", n.MaxY);
        R("SheetEdgeDist", n.SheetEdgeDist), R("PartEdgeDist", n.PartEdgeDist), I("SkeletonSeq", n.SkeletonSeq);
        I("SkeletonProc", n.SkeletonProc), I("CutoffRampStatus", n.CutoffRampStatus),
            I("CutoffRampFirst", n.CutoffRampFirst);
        I("CutoffRampEndStatus", n.CutoffRampEndStatus), I("CutoffOptionalGas", n.CutoffOptionalGas);
        I("CutoffAntidive", n.CutoffAntidive), I("CutoffMinEdge", n.CutoffMinEdge),
            I("CutoffM67Dwell", n.CutoffM67Dwell);
        R("CutoffM67DwellValue", n.CutoffM67DwellValue), I("CutoffOptionalStandoff", n.CutoffOptionalStandoff);
        // The parameters keep ownership of their ramps; get() only lends them for the listing.
        Ramp(p + "CutoffRampStart", n.CutoffRampStart.get());
        Ramp(p + "CutoffRampEnd", n.CutoffRampEnd.get());
        // These settings are a structure of their own, so the keys carry its name as a further
        // level: "NestParms/SlugCutParms/MinY".
        const CSlugCutParms& s = n.SlugCutParms;
        I("SlugCutParms/Status", s.Status), I("SlugCutParms/ParallelX", s.ParallelX), R("SlugCutParms/MinY", s.MinY);
        R("SlugCutParms/MaxY", s.MaxY), I("SlugCutParms/ParallelY", s.ParallelY), R("SlugCutParms/MinX", s.MinX);
        R("SlugCutParms/MaxX", s.MaxX), R("SlugCutParms/PierceDist", s.PierceDist),
            R("SlugCutParms/EndDist", s.EndDist);
        I("SlugCutParms/Process", s.Process), I("SlugCutParms/RampStartStatus", s.RampStartStatus);
        I("SlugCutParms/RampEndStatus", s.RampEndStatus), I("SlugCutParms/OptGas", s.OptGas);
        I("SlugCutParms/OptStandoff", s.OptStandoff);
        Ramp(p + "SlugCutParms/RampStart", s.RampStart.get());
        Ramp(p + "SlugCutParms/RampEnd", s.RampEnd.get());
        // Text and Font are strings, which the two number helpers do not take, so they go through
        // Put and must add the prefix themselves.
        const SheetEtchIdSettings& e = n.EtchIDParms;
        I("EtchIDParms/Status", e.Status), I("EtchIDParms/UseName", e.UseName),
            Put(p + "EtchIDParms/Text", Txt(e.Text));
        I("EtchIDParms/Process", e.Process), Put(p + "EtchIDParms/Font", Txt(e.Font)),
            R("EtchIDParms/Height", e.Height);
        R("EtchIDParms/Width", e.Width), I("EtchIDParms/Location", e.Location);
        I("PvcEtch", n.PvcEtch), I("EtchHole", n.EtchHole), R("EtchHoleDia", n.EtchHoleDia), I("PvcProc", n.PvcProc);
        I("PvcHeadRaise", n.PvcHeadRaise), I("PierceFirst", n.PierceFirst), I("PierceFirstPart", n.PierceFirstPart);
        I("PierceFirstRaise", n.PierceFirstRaise), I("PierceFirstRapid", n.PierceFirstRapid);
        I("PierceFirstM0", n.PierceFirstM0), I("VisionSystem", n.VisionSystem), I("IgnoreTabs", n.IgnoreTabs);
        I("EtchFirst", n.EtchFirst);
    }

    // The path comes without a closing slash, such as "Layout[0]", so the helpers here add one,
    // unlike those in Parms.
    void Layout(const std::string& p, const CNestLayout& l)
    {
        auto I = [&](const char* k, int64_t v) { Put(p + "/" + k, Int(v)); };
        auto R = [&](const char* k, double v) { Put(p + "/" + k, Num(v)); };
        I("Num", l.Num), I("Copies", l.Copies), R("PartArea", l.PartArea), R("CutArea", l.CutArea);
        R("RectArea", l.RectArea), R("SheetArea", l.SheetArea), Put(p + "/Sheet", Txt(l.Sheet)),
            I("RectSheet", l.RectSheet);
        R("SheetLength", l.SheetLength), R("SheetWidth", l.SheetWidth), R("NestedLength", l.NestedLength);
        R("NestedWidth", l.NestedWidth), R("Utilization", l.Utilization), I("GridNest", l.GridNest);
        I("Reposition", l.Reposition), I("FirstPosParts", l.FirstPosParts), I("SecondPosParts", l.SecondPosParts);
        I("FirstPosCutoffs", l.FirstPosCutoffs), I("SecondPosCutoffs", l.SecondPosCutoffs);
        I("BeginAtIndex", l.BeginAtIndex), R("IndexDistance", l.IndexDistance), R("RapidDistance", l.RapidDistance);
        R("CutDistance", l.CutDistance), R("RunTime", l.RunTime);
        // Lists are numbered by position, not keyed by part name, so two lists for the same part
        // both appear. The counters inside the loop start again at 0 for each list, and the list's
        // own index keeps their keys apart.
        int li = 0;
        for (const CInstanceList* list : l.InstanceLists) {
            const std::string q = p + "/InstanceList[" + Int(li++) + "]";
            Put(q + "/Part", Txt(list->Part));
            Put(q + "/ID", Txt(list->ID));
            Put(q + "/Order", Txt(list->Order));
            int ii = 0;
            for (const CPartInstance* i : list->Instances) {
                // A placed part is one line of labelled values. "at" gives the matrix offsets and
                // "loc" the separately stored location; the two are listed side by side and not
                // checked against each other.
                const std::string r = q + "/PartInstance[" + Int(ii++) + "]";
                Put(r, Int(i->Id) + " seq " + Int(i->Sequence) + " " + Int(i->Sequence2) + " at " + Num(i->XMatrix) +
                           " " + Num(i->YMatrix) + " loc " + Num(i->XLoc) + " " + Num(i->YLoc) + " angle " +
                           Num(i->Angle) + " size " + Num(i->Length) + " " + Num(i->Height) + " manual " +
                           Int(i->Manual) + " run " + Int(i->UsedInRun) + " mirror " + Int(i->Mirror));
            }
            int gi = 0;
            // A grid stays one entry and is not expanded into its parts: 3 rows by 4 columns show
            // as "grid 3 4", not as twelve instances.
            for (const CGridInstance* g : list->GridInstances) {
                const std::string r = q + "/GridInstance[" + Int(gi++) + "]";
                Put(r, Num(g->StartX) + " " + Num(g->StartY) + " " + Num(g->EndX) + " " + Num(g->EndY) + " first " +
                           Num(g->FirstX) + " " + Num(g->FirstY) + " rot " + Num(g->Rotation) + " loc " +
                           Num(g->FirstLocX) + " " + Num(g->FirstLocY) + " size " + Num(g->Height) + " " +
                           Num(g->Width) + " step " + Num(g->HorzSpace) + " " + Num(g->VertSpace) + " grid " +
                           Int(g->Rows) + " " + Int(g->Cols) + " seq " + Int(g->Sequence) + " mirror " +
                           Int(g->Mirror));
            }
        }
        int ei = 0;
        // The points alternate between the edges: after the two ids come the first point of edge
        // 1, the first of edge 2, the second of edge 1, then the second of edge 2. So edge 1 is
        // the first and third pair of numbers, not the first four numbers.
        for (const CCommonEdge* e : l.CommonEdges)
            Put(p + "/CommonEdge[" + Int(ei++) + "]",
                Int(e->Id1) + " " + Int(e->Id2) + " " + Num(e->Edge1x1) + " " + Num(e->Edge1y1) + " " +
                    Num(e->Edge2x1) + " " + Num(e->Edge2y1) + " " + Num(e->Edge1x2) + " " + Num(e->Edge1y2) + " " +
                    Num(e->Edge2x2) + " " + Num(e->Edge2y2));
        int ci = 0;
        // Start and end points come first, then the two ids, the process, the start flag and both
        // sequence numbers.
        for (const CCutoff* c : l.Cutoffs)
            Put(p + "/Cutoff[" + Int(ci++) + "]", Num(c->StartX) + " " + Num(c->StartY) + " " + Num(c->EndX) + " " +
                                                      Num(c->EndY) + " ids " + Int(c->Id1) + " " + Int(c->Id2) +
                                                      " process " + Int(c->Process) + " start " + Int(c->StartCut) +
                                                      " seq " + Int(c->Sequence) + " " + Int(c->SecondSeq));
        int ri = 0;
        // Each remnant goes through Contour and so gives two keys, one ending in "/Type" and one
        // in "/Points".
        for (const CPartFeature* r : l.Remnants)
            Contour(p + "/Remnant[" + Int(ri++) + "]", *r);
    }

    // Walks the whole nest: its own values, then parts, sheets, grid parts, parameters and
    // layouts. The validity flags are listed beside the layouts but do not decide whether these
    // are shown.
    void Nest(const CNest& n)
    {
        Put("Nest/Version", Int(n.Version));
        Put("Nest/IsXmlFile", Int(n.IsXmlFile));
        Put("Nest/IDNum", Int(n.IDNum));
        Put("Nest/NestValid", Int(n.NestValid));
        Put("Nest/SequenceValid", Int(n.SequenceValid));
        Put("Nest/CNCValid", Int(n.CNCValid));
        Put("Nest/Material", Txt(n.Material));
        Put("Nest/Report", Txt(n.Report));
        Put("Nest/NCName", Txt(n.NCName));
        Put("Nest/NextSheetNum", Int(n.NextSheetNum));
        Put("Nest/XmaxYmax", Int(n.XmaxYmax));
        Put("Nest/SheetXMax", Num(n.SheetXMax));
        Put("Nest/SheetYMax", Num(n.SheetYMax));
        Put("Nest/GridNest", Int(n.GridNest));
        Put("Nest/SheetXDim", Num(n.SheetXDim));
        Put("Nest/SheetYDim", Num(n.SheetYDim));
        Put("Nest/NumCopies", Int(n.NumCopies));
        Put("Nest/BestSize", Int(n.BestSize));
        Put("Nest/BestSizePerLayout", Int(n.BestSizePerLayout));
        Put("Nest/UnlimitedSheets", Int(n.UnlimitedSheets));
        // One counter serves all the lists below and must be set back to 0 before each; otherwise
        // a list would go on from the last index of the one before.
        int i = 0;
        for (const CPartEntry* e : n.PartList) {
            const std::string p = "PartList[" + Int(i++) + "]";
            Put(p + "/Name", Txt(e->Name));
            Put(p + "/Order", Txt(e->Order));
            Put(p + "/ID", Txt(e->ID));
            Put(p + "/Quantity", Int(e->Quantity));
            Put(p + "/Filler", Int(e->Filler));
            Put(p + "/Priority", Int(e->Priority));
            Put(p + "/IsGroup", Int(e->IsGroup));
        }
        i = 0;
        for (const CSheetEntry* s : n.SheetList) {
            const std::string p = "SheetList[" + Int(i++) + "]";
            Put(p + "/Name", Txt(s->Name));
            Put(p + "/Quantity", Int(s->Quantity));
            Put(p + "/Remnant", Int(s->Remnant));
            Put(p + "/Size", Num(s->Length) + " " + Num(s->Width));
            Put(p + "/Margins", Num(s->XMin) + " " + Num(s->YMin) + " " + Num(s->XMax) + " " + Num(s->YMax));
            Put(p + "/Grain", Int(s->Grain));
            Put(p + "/ClampsEnabled", Int(s->ClampsEnabled));
            for (int z = 0; z < CSheetEntry::kClampZoneCount; ++z) {
                const CClampZone& c = s->ClampZones[size_t(z)];
                // A zone is left out only when it is disabled and all four limits are exactly
                // zero, so a disabled zone that still holds limits shows. The index is the zone's
                // place in the array, so when only the third is set the sheet lists just
                // "ClampZone[2]".
                if (c.Enabled || c.XMin || c.YMin || c.XMax || c.YMax)
                    Put(p + "/ClampZone[" + Int(z) + "]",
                        Int(c.Enabled) + " " + Num(c.XMin) + " " + Num(c.YMin) + " " + Num(c.XMax) + " " + Num(c.YMax));
            }
        }
        i = 0;
        // The angle is listed as an integer here, while placed parts and group entries list theirs
        // as real numbers.
        for (const CGridPartEntry* g : n.GridPartList)
            Put("GridPartList[" + Int(i++) + "]", Txt(g->Name) + " at " + Num(g->XLoc) + " " + Num(g->YLoc) +
                                                      " angle " + Int(g->Angle) + " grid " + Int(g->Rows) + " " +
                                                      Int(g->Cols) + " step " + Num(g->XInc) + " " + Num(g->YInc));
        // A nest without parameters gets no "NestParms/" keys at all, rather than keys with zeros.
        if (n.NestParms)
            Parms(*n.NestParms);
        i = 0;
        for (const CNestLayout* l : n.LayoutList)
            Layout("Layout[" + Int(i++) + "]", *l);
    }
};

// --- nest files ---

bool NestMatches(const CString& path, std::string_view head)
{
    // The extension settles it without a look at the contents; the text below is tried only for
    // other names.
    if (HasExtension(path, u".nst") || HasExtension(path, u".grd"))
        return true;
    // For other names the head must hold the root tag and, after it, the nest tag; if the head
    // ends before that tag, the file does not match.
    const size_t root = head.find("<Document");
    // "<?xml" has five characters, so within the first ten it may begin at offset 0 to 5, which
    // leaves room for a three-byte UTF-8 byte order mark. The space in "<Nest " keeps longer tags
    // such as "<NestParms" from matching.
    return head.substr(0, 10).find("<?xml") != std::string_view::npos && root != std::string_view::npos &&
           head.find("<Nest ", root) != std::string_view::npos;
}

// The program is not used: the nest is read without the configuration, and the parameter is there
// only to fit the signature shared by the kinds.
bool NestDump(program::CProgramObjects&, const CString& path, Listing& out, std::string& message)
{
    // Comes before the nest is made and read, as in every dump and convert here; keep it first.
    RegisterNestClasses();
    CNest nest;
    const CFileResult result = nest.Load(path, true);
    if (!result) {
        message = ResultText(result, Status(result.status));
        return false;
    }
    // The listing starts only after a good load, so a failed dump leaves no partial entries.
    Lister{out}.Nest(nest);
    return true;
}

bool NestConvert(program::CProgramObjects&, const CString& in, const CString& outPath, std::string& message)
{
    RegisterNestClasses();
    CNest nest;
    // A file that cannot be read says where, as its dump does.
    if (const CFileResult loaded = nest.Load(in, true); !loaded) {
        message = ResultText(loaded, Status(loaded.status));
        return false;
    }
    // Reached only with a loaded nest. Save returns a bare status with no place in the file, so
    // the message is the status text alone.
    if (const int status = nest.Save(outPath); status != kStatusSuccess) {
        message = Status(status);
        return false;
    }
    return true;
}

// --- group files ---

bool GroupMatches(const CString& path, std::string_view) { return HasExtension(path, u".grp"); }

bool GroupDump(program::CProgramObjects&, const CString& path, Listing& out, std::string& message)
{
    RegisterNestClasses();
    CGroup group;
    std::string bytes;
    // Any result but ok, whatever went wrong in reading, is reported with the one status for a
    // group file that cannot be opened.
    if (ReadFileBytes(ToNative(path), bytes) != ReadResult::ok) {
        message = Status(tarnex::nest::kGroupFileCannotOpen);
        return false;
    }
    // The file's own values: the member parts are not looked for.
    CFileResult result;
    // ReadArchive returns the status and fills offset and detail through pointers. Gathering them
    // into one result lets ResultText build the message as it does for the other files.
    result.status = group.ReadArchive(bytes, &result.offset, &result.detail);
    if (!result) {
        message = ResultText(result, Status(result.status));
        return false;
    }
    Lister l{out};
    l.Put("Group/Name", Txt(group.Name));
    l.Put("Group/Structured", Int(group.Structured));
    l.Put("Group/RotationAngle", Int(group.RotationAngle));
    l.Put("Group/Grain", Int(group.Grain));
    l.Put("Group/SpanSheets", Int(group.SpanSheets));
    l.Put("Group/PartsOutside", Int(group.PartsOutside));
    l.Put("Group/Count", Int(group.Entries.GetCount()));
    int i = 0;
    // An entry is one line per stored record, with its quantity after an x: three copies show as
    // "x3", not as three entries.
    for (const CGroupEntry* e : group.Entries)
        l.Put("Entry[" + Int(i++) + "]", Txt(e->Name) + " x" + Int(e->Quantity) + " at " + Num(e->X) + " " + Num(e->Y) +
                                             " angle " + Num(e->Angle) + " mirror " + Int(e->Mirror));
    return true;
}

bool GroupConvert(program::CProgramObjects&, const CString& in, const CString& outPath, std::string& message)
{
    RegisterNestClasses();
    CGroup group;
    std::string bytes;
    CFileResult result;
    // When the bytes cannot be read, ReadArchive is not called, and offset and detail keep their
    // initial values. Both failures then leave through the same check below.
    result.status = ReadFileBytes(ToNative(in), bytes) == ReadResult::ok
                        ? group.ReadArchive(bytes, &result.offset, &result.detail)
                        : tarnex::nest::kGroupFileCannotOpen;
    if (!result) {
        message = ResultText(result, Status(result.status));
        return false;
    }
    if (const int saved = group.Save(outPath); saved != kStatusSuccess) {
        message = Status(saved);
        return false;
    }
    return true;
}

// --- sheet files ---

bool SheetMatches(const CString& path, std::string_view head)
{
    if (HasExtension(path, u".sht"))
        return true;
    // The same test as for a nest, with the sheet tag after the root. The space in "<Sheet " keeps
    // tags such as "<SheetList" out.
    const size_t root = head.find("<Document");
    return head.substr(0, 10).find("<?xml") != std::string_view::npos && root != std::string_view::npos &&
           head.find("<Sheet ", root) != std::string_view::npos;
}

bool SheetDump(program::CProgramObjects&, const CString& path, Listing& out, std::string& message)
{
    RegisterNestClasses();
    CSheet sheet;
    // Loading a sheet takes part services; the neutral ones are passed instead of the program's,
    // so this dump does not depend on the configuration set up in main.
    const CFileResult result = sheet.Load(path, part::NeutralPartServices());
    if (!result) {
        message = ResultText(result, Status(result.status));
        return false;
    }
    Lister l{out};
    l.Put("Sheet/Version", Int(sheet.Version));
    // The lower corner comes first, then the upper one: MinX MinY MaxX MaxY.
    l.Put("Sheet/Extents", Num(sheet.MinX) + " " + Num(sheet.MinY) + " " + Num(sheet.MaxX) + " " + Num(sheet.MaxY));
    l.Put("Sheet/Clearance", Num(sheet.Clearance));
    // The outline may be missing; then neither of its two keys appears, while the extents above
    // are still listed.
    if (sheet.Outline)
        l.Contour("Sheet/Outline", *sheet.Outline);
    int i = 0;
    for (const CPartFeature* v : sheet.Voids)
        l.Contour("Sheet/Void[" + Int(i++) + "]", *v);
    return true;
}

// Loads with the same neutral services as the dump, so a file that one can read the other can too.
// Nothing is saved unless the load succeeded.
bool SheetConvert(program::CProgramObjects&, const CString& in, const CString& outPath, std::string& message)
{
    RegisterNestClasses();
    CSheet sheet;
    if (const CFileResult loaded = sheet.Load(in, part::NeutralPartServices()); !loaded) {
        message = ResultText(loaded, Status(loaded.status));
        return false;
    }
    if (const int status = sheet.Save(outPath); status != kStatusSuccess) {
        message = Status(status);
        return false;
    }
    return true;
}

} // namespace

// The initializers follow the order name, match, dump, convert. The dump command prints the name
// after "kind = ", so changing it changes that output.
FileKind NestFileKind() { return {"nest file", NestMatches, NestDump, NestConvert}; }
FileKind GroupFileKind() { return {"group file", GroupMatches, GroupDump, GroupConvert}; }
FileKind SheetFileKind() { return {"sheet file", SheetMatches, SheetDump, SheetConvert}; }

} // namespace tarnex::tool
