// The small files of defaults beside the configurations: the default sheet list, the default sheet
// cutoffs and a configuration's part properties.
#include "common/XmlDoc.h"
#include "config/ConfigData.h"
#include "config/DefaultPartProps.h"
#include "config/DefaultSheetCutoffs.h"
#include "config/DefaultSheets.h"
#include "config/LaserReg.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "tools/tarnex-tool/FileKinds.h"

#include <cstdio>
#include <map>

namespace tarnex::tool {
namespace {

// The listings of this group share this one number format, so equal values give equal text when
// two dumps are compared.
std::string Num(double v) { return FormatTrimmed(v, 5); }

// These files are told apart by the elements near their start.
bool HeadHas(std::string_view head, std::string_view element) { return head.find(element) != std::string_view::npos; }

// `full` gives the whole result, not the status text alone.
bool LoadDoc(CXmlDoc& doc, const CString& path, std::string& message, bool full)
{
    // The document stays loaded in `doc` for the caller, and `message` is touched only on failure.
    // The dump functions ask for `full`, which puts the status number in front and adds the
    // position and detail that ResultText finds in the result. The convert functions leave it off
    // and report the plain sentence.
    const CFileResult result = doc.LoadFileResult(path);
    if (!result) {
        message = "The file is not a well-formed XML document.";
        if (full)
            message = ResultText(result, message);
        return false;
    }
    return true;
}

bool Loadable(const CString& path, std::string& message, bool full = false)
{
    // The document is parsed only to learn whether it can be and is then dropped; the lists read
    // the file again themselves. Callers run this check first because they do not look at what the
    // list's own LoadFile returns.
    CXmlDoc doc;
    return LoadDoc(doc, path, message, full);
}

// A damaged value keeps its default: the load goes on and says which.
template <class List> void Warn(const List& list, const CString& path)
{
    // An empty warning means that nothing has to be told. The text goes to stderr and leaves the
    // listing and the return value alone, so a file with a damaged value still counts as read.
    if (!list.LoadWarning().IsEmpty())
        std::fprintf(stderr, "%s: warning: %s; its default is used.\n", path.ToUtf8().c_str(),
                     list.LoadWarning().ToUtf8().c_str());
}

// The name is searched without its closing bracket, so a start tag with attributes matches as
// well. The text "<SheetCutoffList" does not contain it, which keeps the two default lists apart.
bool SheetsMatch(const CString&, std::string_view head) { return HeadHas(head, "<SheetList"); }

bool SheetsDump(program::CProgramObjects&, const CString& path, Listing& out, std::string& message)
{
    if (!Loadable(path, message, true))
        return false;
    // Entries without edges take those of settings never changed, whoever runs the tool.
    const CLaserReg builtIn;
    CDefaultSheetEntryList list(FolderPart(path), builtIn);
    list.LoadFile(path);
    Warn(list, path);
    // Entries are numbered from 1 in list order, but the listing is a map sorted as text:
    // "Sheet[10]." comes before "Sheet[1]." because '0' sorts before ']'. Compare entries by key,
    // not by their place in the output.
    int n = 0;
    for (const CDefaultSheetEntry* e : list) {
        const std::string k = "Sheet[" + std::to_string(++n) + "].";
        out[k + "Length"] = Num(e->Length);
        out[k + "Width"] = Num(e->Width);
        out[k + "XMin"] = Num(e->XMin);
        out[k + "XMax"] = Num(e->XMax);
        out[k + "YMin"] = Num(e->YMin);
        out[k + "YMax"] = Num(e->YMax);
        out[k + "Grain"] = FormatInt(e->Grain);
        // Materials are numbered from 1 too. A sheet with none gets no "Material" key at all.
        for (size_t i = 0; i < e->Materials.size(); ++i)
            out[k + "Material[" + std::to_string(i + 1) + "]"] = e->Materials[i].ToUtf8();
    }
    // The count is written for an empty list too, so "Sheets = 0" tells an empty file from one
    // that failed to load.
    out["Sheets"] = FormatInt(n);
    return true;
}

bool SheetsConvert(program::CProgramObjects&, const CString& in, const CString& outPath, std::string& message)
{
    if (!Loadable(in, message))
        return false;
    // Settings left at their built-in values are used here as in SheetsDump, so the converted file
    // does not depend on the settings of the user who runs the tool.
    const CLaserReg builtIn;
    CDefaultSheetEntryList list(FolderPart(in), builtIn);
    list.LoadFile(in);
    Warn(list, in);
    if (!list.SaveFile(outPath)) {
        message = "The file cannot be saved.";
        return false;
    }
    return true;
}

// Writes one ramp under the prefix `k`, which comes without a trailing dot. All five values are
// listed whatever NumSegments says, so the set of keys is the same for each ramp and values beyond
// the used segments show up as well.
void DumpRamp(Listing& out, const std::string& k, const CRampSEData& r)
{
    out[k + ".NumSegments"] = FormatInt(r.NumSegments);
    out[k + ".Length"] = Num(r.Length);
    out[k + ".FeedrateUnits"] = FormatInt(r.FeedrateUnits);
    out[k + ".AuxCut"] = FormatInt(r.AuxCut);
    for (int i = 1; i <= 5; ++i)
        out[k + ".Value" + std::to_string(i)] = FormatInt(r.GetValue(i));
}

bool CutoffsMatch(const CString&, std::string_view head) { return HeadHas(head, "<SheetCutoffList"); }

bool CutoffsDump(program::CProgramObjects&, const CString& path, Listing& out, std::string& message)
{
    if (!Loadable(path, message, true))
        return false;
    CDefaultSheetCutoffList list(FolderPart(path));
    list.LoadFile(path);
    Warn(list, path);
    // The numbering follows the file's order from 1, as for the sheets, and the total is written
    // under "Cutoffs" after the loop.
    int n = 0;
    for (const CDefaultSheetCutoff* c : list) {
        const std::string k = "Cutoff[" + std::to_string(++n) + "].";
        out[k + "Material"] = c->Material.ToUtf8();
        out[k + "DivideSkeleton"] = FormatInt(c->DivideSkeleton);
        out[k + "ParallelX"] = FormatInt(c->ParallelX);
        out[k + "ParallelY"] = FormatInt(c->ParallelY);
        out[k + "DivideBeforeNest"] = FormatInt(c->DivideBeforeNest);
        out[k + "MaxX"] = Num(c->MaxX);
        out[k + "MaxY"] = Num(c->MaxY);
        out[k + "SheetEdge"] = Num(c->SheetEdge);
        out[k + "PartEdge"] = Num(c->PartEdge);
        out[k + "Sequence"] = FormatInt(c->Sequence);
        out[k + "Process"] = FormatInt(c->Process);
        out[k + "RampStartStatus"] = FormatInt(c->RampStartStatus);
        out[k + "RampStartFirst"] = FormatInt(c->RampStartFirst);
        out[k + "RampEndStatus"] = FormatInt(c->RampEndStatus);
        out[k + "OptionalGas"] = FormatInt(c->OptionalGas);
        out[k + "Antidive"] = FormatInt(c->Antidive);
        out[k + "MinEdge"] = FormatInt(c->MinEdge);
        out[k + "M67DwellOn"] = FormatInt(c->M67DwellOn);
        out[k + "M67DwellTime"] = Num(c->M67DwellTime);
        out[k + "OptionalStandoff"] = FormatInt(c->OptionalStandoff);
        out[k + "CreateRemnant"] = FormatInt(c->CreateRemnant);
        out[k + "MinRemnantSize"] = Num(c->MinRemnantSize);
        // The ramp records are optional and a null pointer stands for none. RampStartStatus and
        // RampEndStatus are listed in either case, so a missing record shows as a status without
        // any "RampStart." or "RampEnd." keys.
        if (c->RampStart)
            DumpRamp(out, k + "RampStart", *c->RampStart);
        if (c->RampEnd)
            DumpRamp(out, k + "RampEnd", *c->RampEnd);
    }
    out["Cutoffs"] = FormatInt(n);
    return true;
}

bool CutoffsConvert(program::CProgramObjects&, const CString& in, const CString& outPath, std::string& message)
{
    // The check comes before the list is built and saved, so an input that is not well-formed
    // never leads to an output file.
    if (!Loadable(in, message))
        return false;
    CDefaultSheetCutoffList list(FolderPart(in));
    list.LoadFile(in);
    Warn(list, in);
    if (!list.SaveFile(outPath)) {
        message = "The file cannot be saved.";
        return false;
    }
    return true;
}

bool PropsMatch(const CString&, std::string_view head)
{
    // Both elements have to appear in the head. A file whose "PartProps" starts after the part
    // that FindKind passes on is not recognised here and falls through to a later kind.
    return HeadHas(head, "<Defaults") && HeadHas(head, "<PartProps");
}

// Reads every "PartProps" element of the file.
bool ReadProps(const CString& path, std::vector<CDefaultPartProps>& sets, std::string& message, bool full = false)
{
    CXmlDoc doc;
    if (!LoadDoc(doc, path, message, full))
        return false;
    // These three calls put the position inside the root element, where ReadXml looks for its next
    // "PartProps". Without the step into the root, the loop below would search at the wrong level.
    doc.ResetPos();
    doc.FindElem();
    doc.IntoElem();
    // No file is loaded into this configuration, so its default machine type and settings record
    // decide how the properties are read.
    CConfigData config;
    for (;;) {
        // A new object is made for each pass, so a value absent from one element takes its default
        // and not the value of the element before. ReadXml returning false ends the loop; a file
        // without any such element gives an empty `sets` and still counts as read.
        CDefaultPartProps props(config.SettingsRecord());
        if (!props.ReadXml(doc, config.MachineType, config.SettingsRecord()))
            break;
        sets.push_back(props);
    }
    // The document collects this text while values are read from it, so it can be asked for only
    // after the loop.
    if (!doc.BadNumberText().IsEmpty())
        std::fprintf(stderr, "%s: warning: %s; its default is used.\n", path.ToUtf8().c_str(),
                     doc.BadNumberText().ToUtf8().c_str());
    return true;
}

bool PropsDump(program::CProgramObjects&, const CString& path, Listing& out, std::string& message)
{
    std::vector<CDefaultPartProps> sets;
    if (!ReadProps(path, sets, message, true))
        return false;
    CConfigData config;
    for (size_t i = 0; i < sets.size(); ++i) {
        // The written form lists every value; reading it back gives the listing.
        CXmlDoc doc(u"Defaults");
        // Each set is written to a document of its own, so the search for "PartProps" below always
        // finds the set of this pass.
        sets[i].WriteXml(doc, config);
        CXmlDoc flat;
        // The text is parsed anew because the walk needs a position that starts at the top,
        // independent of where writing left `doc`.
        flat.SetDoc(doc.GetDoc());
        flat.ResetPos();
        flat.FindElem();
        flat.IntoElem();
        flat.FindElem(u"PartProps");
        const std::string k = "PartProps[" + std::to_string(i + 1) + "]";
        flat.ResetChildPos();
        std::map<std::string, int> seen;
        while (flat.FindChildElem()) {
            const std::string tag = flat.GetChildTagName().ToUtf8();
            // The first element of a tag gets the bare key and later ones a number. For two
            // "Layer" elements the count is 0 at first, giving "PartProps[1].Layer", then 1, which
            // is raised to 2 before it is printed, giving "PartProps[1].Layer[2]".
            const std::string key = k + "." + tag + (seen[tag]++ ? "[" + std::to_string(seen[tag]) + "]" : "");
            const CString data = flat.GetChildData();
            // A "Layer" without text of its own is only a container and gets no line. Any other
            // empty element is listed with an empty value, so that it is not taken for a missing
            // one.
            if (!data.IsEmpty() || tag != "Layer")
                out[key] = data.ToUtf8();
            // The step in makes the current child the parent for the inner search, which lists one
            // further level. OutOfElem must follow, so that the outer FindChildElem goes on with
            // the next sibling.
            flat.IntoElem();
            flat.ResetChildPos();
            while (flat.FindChildElem())
                out[key + "." + flat.GetChildTagName().ToUtf8()] = flat.GetChildData().ToUtf8();
            flat.OutOfElem();
        }
    }
    out["PartProps"] = FormatInt(static_cast<int64_t>(sets.size()));
    return true;
}

bool PropsConvert(program::CProgramObjects&, const CString& in, const CString& outPath, std::string& message)
{
    std::vector<CDefaultPartProps> sets;
    if (!ReadProps(in, sets, message))
        return false;
    CConfigData config;
    CXmlDoc doc(u"Defaults");
    // All sets go into one document under a single "Defaults" root, in the order they were read.
    for (const CDefaultPartProps& p : sets)
        p.WriteXml(doc, config);
    if (doc.SaveFile(outPath) != CXmlDoc::saveOk) {
        message = "The file cannot be saved.";
        return false;
    }
    return true;
}

} // namespace

// The initialisers follow the field order of FileKind: name, matches, dump, convert. The last two
// have different signatures, so swapping them does not compile.
FileKind DefaultSheetListKind() { return {"default sheet list", SheetsMatch, SheetsDump, SheetsConvert}; }
FileKind DefaultSheetCutoffsKind() { return {"default sheet cutoffs", CutoffsMatch, CutoffsDump, CutoffsConvert}; }
FileKind PartPropertiesKind() { return {"part properties", PropsMatch, PropsDump, PropsConvert}; }

} // namespace tarnex::tool
