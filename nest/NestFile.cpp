// The nest file: the XML form both ways, the older archive form read only.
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
#include "platform/Path.h"
#include "platform/StatusCodes.h"

#include <cmath>

using namespace tarnex::nest;

namespace {

constexpr size_t kSniffBytes = 10;
constexpr int kDecimals = 5;

// --- writing helpers: attributes of the current element ---

void Real(CXmlDoc& d, const char16_t* name, double v) { d.SetAttribDouble(name, v, kDecimals); }
void Int(CXmlDoc& d, const char16_t* name, int32_t v) { d.SetAttribInt(name, v); }
void Text(CXmlDoc& d, const char16_t* name, const CString& v) { d.SetAttrib(name, v); }

// Adds a child of the current element and makes it current.
void Enter(CXmlDoc& d, const char16_t* name)
{
    d.AddChildElem(name);
    d.IntoElem();
}

CString SheetGrainText(int32_t grain) { return CString(grain == 0 ? u"X" : grain == 1 ? u"Y" : u""); }

void WriteRamp(CXmlDoc& d, const char16_t* name, int32_t status, const CRampSEData* ramp)
{
    Enter(d, name);
    Int(d, u"Status", status);
    if (status && ramp)
        ramp->WriteXml(d);
    d.OutOfElem();
}

void WriteNestParms(CXmlDoc& d, const CNestParms& p)
{
    Enter(d, u"NestParms");
    Real(d, u"Spacing", p.Spacing);
    Int(d, u"SeqMethod", p.SeqMethod);
    Int(d, u"FillerOnLast", p.FillerOnLast);
    Int(d, u"PartInSlug", p.PartInSlug);
    Int(d, u"SlugFirst", p.SlugFirst);
    Real(d, u"CL_Length", p.CL_Length);
    Int(d, u"MasterPlate", p.MasterPlate);
    Int(d, u"SingleProg", p.SingleProg);
    Int(d, u"MasterUtil", int32_t(std::floor(double(p.MasterUtil) + 0.5)));
    Int(d, u"CommonLine", p.CommonLine);
    Int(d, u"CommonLineProx", p.CommonLineProx);
    Int(d, u"Method", p.Method);
    Int(d, u"NestCorner", p.NestCorner);
    Int(d, u"NestDirection", p.NestDirection);
    Int(d, u"CreateRemnant", p.CreateRemnant);
    Real(d, u"MinRemnantSize", p.MinRemnantSize);
    Int(d, u"CutCorner", p.CutCorner);
    Int(d, u"CutDirection", p.CutDirection);
    Int(d, u"CutStyle", p.CutStyle);
    Int(d, u"DivideSkeleton", p.DivideSkeleton);
    Int(d, u"ParXAxis", p.ParXAxis);
    Int(d, u"ParYAxis", p.ParYAxis);
    Int(d, u"DivideFirst", p.DivideFirst);
    Real(d, u"MaxX", p.MaxX);
    Real(d, u"MaxY", p.MaxY);
    Real(d, u"SheetEdgeDist", p.SheetEdgeDist);
    Real(d, u"PartEdgeDist", p.PartEdgeDist);
    Int(d, u"SkeletonSeq", p.SkeletonSeq);
    Int(d, u"SkeletonProc", p.SkeletonProc);
    Int(d, u"PvcEtch", p.PvcEtch);
    Int(d, u"EtchHole", p.EtchHole);
    Real(d, u"EtchHoleDia", p.EtchHoleDia);
    Int(d, u"PvcProc", p.PvcProc);
    Int(d, u"PvcHeadRaise", p.PvcHeadRaise);
    Int(d, u"PierceFirst", p.PierceFirst);
    Int(d, u"PierceFirstRaise", p.PierceFirstRaise);
    Int(d, u"PierceFirstPart", p.PierceFirstPart);
    Int(d, u"PierceFirstRapid", p.PierceFirstRapid);
    Int(d, u"PierceFirstM0", p.PierceFirstM0);
    Int(d, u"VisionSystem", p.VisionSystem);
    Int(d, u"IgnoreTabs", p.IgnoreTabs);
    Int(d, u"EtchFirst", p.EtchFirst);
    Int(d, u"CutoffRampFirst", p.CutoffRampFirst);
    Int(d, u"CutoffOptionalGas", p.CutoffOptionalGas);
    Int(d, u"CutoffAntidive", p.CutoffAntidive);
    Int(d, u"CutoffMinEdge", p.CutoffMinEdge);
    Int(d, u"CutoffOptionalStandoff", p.CutoffOptionalStandoff);
    Int(d, u"CutoffM67Dwell", p.CutoffM67Dwell);
    Real(d, u"CutoffM67DwellValue", p.CutoffM67DwellValue);
    WriteRamp(d, u"CutoffRampStart", p.CutoffRampStatus, p.CutoffRampStart.get());
    WriteRamp(d, u"CutoffRampEnd", p.CutoffRampEndStatus, p.CutoffRampEnd.get());

    const CSlugCutParms& s = p.SlugCutParms;
    Enter(d, u"SlugCutParms");
    Int(d, u"Status", s.Status);
    Int(d, u"ParallelX", s.ParallelX);
    Real(d, u"MinY", s.MinY);
    Real(d, u"MaxY", s.MaxY);
    Int(d, u"ParallelY", s.ParallelY);
    Real(d, u"MinX", s.MinX);
    Real(d, u"MaxX", s.MaxX);
    Real(d, u"PierceDist", s.PierceDist);
    Real(d, u"EndDist", s.EndDist);
    Int(d, u"Process", s.Process);
    Int(d, u"OptGas", s.OptGas);
    Int(d, u"OptStandoff", s.OptStandoff);
    WriteRamp(d, u"RampStart", s.RampStartStatus, s.RampStart.get());
    WriteRamp(d, u"RampEnd", s.RampEndStatus, s.RampEnd.get());
    d.OutOfElem();

    const SheetEtchIdSettings& e = p.EtchIDParms;
    Enter(d, u"EtchIDParms");
    Int(d, u"Status", e.Status);
    Int(d, u"UseName", e.UseName);
    Text(d, u"Text", e.Text);
    Int(d, u"Process", e.Process);
    Text(d, u"Font", e.Font);
    Real(d, u"Height", e.Height);
    Real(d, u"Width", e.Width);
    Int(d, u"Location", e.Location);
    d.OutOfElem();

    d.OutOfElem();
}

void WriteLayout(CXmlDoc& d, const CNestLayout& l)
{
    Enter(d, u"Layout");
    Int(d, u"Num", l.Num);
    Int(d, u"Copies", l.Copies);
    Real(d, u"PartArea", l.PartArea);
    Real(d, u"CutArea", l.CutArea);
    Real(d, u"RectArea", l.RectArea);
    Real(d, u"SheetArea", l.SheetArea);
    Text(d, u"Sheet", l.Sheet);
    Int(d, u"RectSheet", l.RectSheet);
    Real(d, u"SheetLength", l.SheetLength);
    Real(d, u"SheetWidth", l.SheetWidth);
    Real(d, u"NestedLength", l.NestedLength);
    Real(d, u"NestedWidth", l.NestedWidth);
    Real(d, u"Utilization", l.Utilization);
    Int(d, u"Reposition", l.Reposition);
    Int(d, u"FirstPosParts", l.FirstPosParts);
    Int(d, u"SecondPosParts", l.SecondPosParts);
    Int(d, u"FirstPosCutoffs", l.FirstPosCutoffs);
    Int(d, u"SecondPosCutoffs", l.SecondPosCutoffs);
    Int(d, u"BeginAtIndex", l.BeginAtIndex);
    Real(d, u"IndexDistance", l.IndexDistance);
    Real(d, u"RapidDistance", l.RapidDistance);
    Real(d, u"CutDistance", l.CutDistance);
    Real(d, u"RunTime", l.RunTime);
    Int(d, u"GridNest", l.GridNest);

    for (const CInstanceList* list : l.InstanceLists) {
        Enter(d, u"InstanceList");
        Text(d, u"Part", list->Part);
        if (!list->ID.IsEmpty())
            Text(d, u"ID", list->ID);
        if (!list->Order.IsEmpty())
            Text(d, u"Order", list->Order);
        for (const CPartInstance* i : list->Instances) {
            Enter(d, u"PartInstance");
            Int(d, u"Id", i->Id);
            Int(d, u"Sequence", i->Sequence);
            Real(d, u"XMatrix", i->XMatrix);
            Real(d, u"YMatrix", i->YMatrix);
            Real(d, u"XLoc", i->XLoc);
            Real(d, u"YLoc", i->YLoc);
            Real(d, u"Angle", i->Angle);
            Real(d, u"Length", i->Length);
            Real(d, u"Height", i->Height);
            if (i->Manual)
                Int(d, u"Manual", i->Manual);
            if (i->UsedInRun)
                Int(d, u"UsedInRun", i->UsedInRun);
            if (i->Mirror)
                Int(d, u"Mirror", i->Mirror);
            if (i->Sequence2 >= 0)
                Int(d, u"Sequence2", i->Sequence2);
            d.OutOfElem();
        }
        for (const CGridInstance* g : list->GridInstances) {
            Enter(d, u"GridInstance");
            Real(d, u"StartX", g->StartX);
            Real(d, u"StartY", g->StartY);
            Real(d, u"EndX", g->EndX);
            Real(d, u"EndY", g->EndY);
            Real(d, u"FirstX", g->FirstX);
            Real(d, u"FirstY", g->FirstY);
            Real(d, u"Rotation", g->Rotation);
            Real(d, u"FirstLocX", g->FirstLocX);
            Real(d, u"FirstLocY", g->FirstLocY);
            Real(d, u"Height", g->Height);
            Real(d, u"Width", g->Width);
            Real(d, u"HorzSpace", g->HorzSpace);
            Real(d, u"VertSpace", g->VertSpace);
            Int(d, u"Rows", g->Rows);
            Int(d, u"Cols", g->Cols);
            Int(d, u"Sequence", g->Sequence);
            Int(d, u"Mirror", g->Mirror);
            d.OutOfElem();
        }
        d.OutOfElem();
    }
    for (const CCommonEdge* e : l.CommonEdges) {
        Enter(d, u"CommonEdge");
        Int(d, u"Id1", e->Id1);
        Int(d, u"Id2", e->Id2);
        Real(d, u"Edge1x1", e->Edge1x1);
        Real(d, u"Edge1y1", e->Edge1y1);
        Real(d, u"Edge2x1", e->Edge2x1);
        Real(d, u"Edge2y1", e->Edge2y1);
        Real(d, u"Edge1x2", e->Edge1x2);
        Real(d, u"Edge1y2", e->Edge1y2);
        Real(d, u"Edge2x2", e->Edge2x2);
        Real(d, u"Edge2y2", e->Edge2y2);
        d.OutOfElem();
    }
    for (const CCutoff* c : l.Cutoffs) {
        Enter(d, u"Cutoff");
        Int(d, u"Id1", c->Id1);
        Int(d, u"Id2", c->Id2);
        Int(d, u"Sequence", c->Sequence);
        Int(d, u"SecondSeq", c->SecondSeq);
        Real(d, u"StartX", c->StartX);
        Real(d, u"StartY", c->StartY);
        Real(d, u"EndX", c->EndX);
        Real(d, u"EndY", c->EndY);
        Int(d, u"Process", c->Process);
        Int(d, u"StartCut", c->StartCut);
        d.OutOfElem();
    }
    tarnex::part::WriteXmlList(d, u"RemnantList", l.Remnants);
    // The layout picture needs the drawing surface; until it exists the element stays empty.
    d.AddChildElem(u"Bitmap");
    d.OutOfElem();
}

} // namespace

std::string CNest::XmlText() const
{
    CAppXmlDocument doc(u"Document");
    doc.ResetPos();
    doc.FindElem();
    Enter(doc, u"Nest");
    Int(doc, u"Version", kFileVersion);
    Int(doc, u"NestValid", NestValid);
    Text(doc, u"Material", Material);
    Int(doc, u"NextSheetNum", NextSheetNum);
    Int(doc, u"SequenceValid", SequenceValid);
    Int(doc, u"CNCValid", CNCValid);
    Int(doc, u"IDNum", IDNum);
    Text(doc, u"Report", Report);
    Int(doc, u"XmaxYmax", XmaxYmax);
    Real(doc, u"SheetXMax", SheetXMax);
    Real(doc, u"SheetYMax", SheetYMax);
    Int(doc, u"GridNest", GridNest);
    if (GridNest) {
        Real(doc, u"SheetXDim", SheetXDim);
        Real(doc, u"SheetYDim", SheetYDim);
        Int(doc, u"NumCopies", NumCopies);
    }
    Int(doc, u"BestSize", BestSize);
    Int(doc, u"BestSizePerLayout", BestSizePerLayout);
    Int(doc, u"UnlimitedSheets", UnlimitedSheets);
    Text(doc, u"NCName", NCName);

    if (!GridNest && !PartList.IsEmpty()) {
        Enter(doc, u"PartList");
        for (const CPartEntry* e : PartList) {
            Enter(doc, e->IsGroup ? u"Group" : u"Part");
            Text(doc, u"Name", e->Name);
            if (!e->Order.IsEmpty())
                Text(doc, u"Order", e->Order);
            if (!e->ID.IsEmpty())
                Text(doc, u"ID", e->ID);
            Int(doc, u"Quantity", e->Quantity);
            Int(doc, u"Filler", e->Filler);
            Int(doc, u"Priority", e->Priority);
            doc.OutOfElem();
        }
        doc.OutOfElem();
    }
    if (!SheetList.IsEmpty()) {
        Enter(doc, u"SheetList");
        for (const CSheetEntry* s : SheetList) {
            Enter(doc, u"Sheet");
            Text(doc, u"Name", s->Name);
            Int(doc, u"Quantity", s->Quantity);
            Int(doc, u"Remnant", s->Remnant);
            Real(doc, u"Length", s->Length);
            Real(doc, u"Width", s->Width);
            Real(doc, u"XMin", s->XMin);
            Real(doc, u"YMin", s->YMin);
            Real(doc, u"XMax", s->XMax);
            Real(doc, u"YMax", s->YMax);
            Text(doc, u"Grain", SheetGrainText(s->Grain));
            Int(doc, u"ClampsEnabled", s->ClampsEnabled);
            for (int i = 0; i < CSheetEntry::kClampZoneCount; ++i)
                s->ClampZones[size_t(i)].WriteXml(doc, i, false);
            doc.OutOfElem();
        }
        doc.OutOfElem();
    }
    static const CNestParms defaults;
    WriteNestParms(doc, NestParms ? *NestParms : defaults);
    if (!LayoutList.IsEmpty()) {
        Enter(doc, u"LayoutList");
        for (const CNestLayout* l : LayoutList)
            WriteLayout(doc, *l);
        doc.OutOfElem();
    }
    if (GridNest && !GridPartList.IsEmpty()) {
        Enter(doc, u"GridPartList");
        for (const CGridPartEntry* g : GridPartList) {
            Enter(doc, u"Part");
            Text(doc, u"Name", g->Name);
            Real(doc, u"XLoc", g->XLoc);
            Real(doc, u"YLoc", g->YLoc);
            Real(doc, u"XInc", g->XInc);
            Real(doc, u"YInc", g->YInc);
            Int(doc, u"Angle", g->Angle);
            Int(doc, u"Rows", g->Rows);
            Int(doc, u"Cols", g->Cols);
            doc.OutOfElem();
        }
        doc.OutOfElem();
    }
    doc.OutOfElem();
    return doc.EncodeForFile();
}

int CNest::WriteXmlDocument(const CString& path) const
{
    return tarnex::AtomicSaveFile(tarnex::ToNative(path), XmlText()) ? tarnex::kStatusSuccess : kNestFileWriteError;
}

int CNest::Save(const CString& path)
{
    const int status = WriteXmlDocument(path);
    if (status == tarnex::kStatusSuccess)
        FilePath = path;
    return status;
}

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
        int32_t dropped = 0;
        ar >> dropped;
        ReadObjectList(ar, LayoutList);
        Summary = ar.ReadObjectAs<CNestSummary>();
        ar >> NestValid >> Material;
        if (Version > 4)
            ar >> NextSheetNum;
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
        if (Version < 10) {
            GridNest = 0;
            BestSize = 0;
        } else {
            ar >> GridNest;
            ReadObjectList(ar, GridPartList);
            ar >> SheetXDim >> SheetYDim;
        }
        if (Version > 10)
            ar >> BestSize;
        if (Version >= 12)
            ar >> NCName;
    } catch (const CArchiveException&) {
        return kNestFileReadError;
    }
    if (!NestParms)
        NestParms = std::make_unique<CNestParms>();
    if (!Summary)
        Summary = std::make_unique<CNestSummary>();
    // The oldest layouts keep their cut order as a list of instance ids.
    for (CNestLayout* l : LayoutList) {
        int32_t n = 0;
        for (int32_t id : l->LegacySequence)
            l->SetInstanceSequence(id, ++n);
        l->LegacySequence.clear();
    }
    const CConfigData* config = Services().Config;
    if (Version > 8 && config && config->LocateSheetAtMax) {
        if (XmaxYmax != config->LocateSheetAtMax || std::fabs(SheetXMax - config->LocateSheetX) > 0.001 ||
            std::fabs(SheetYMax - config->LocateSheetY) > 0.001)
            NestValid = 0;
    }
    return tarnex::kStatusSuccess;
}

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
    if (std::string_view(bytes).substr(0, kSniffBytes).find("<?xml") == std::string_view::npos) {
        read.IsXmlFile = 0;
        result.status = read.ReadArchive(bytes);
        result.version = read.Version;
    } else {
        read.IsXmlFile = 1;
        result = read.ReadXmlText(bytes, image ? &picture : nullptr);
    }
    if (!result)
        return result;
    read.NumberUnnamedEntries();
    read.FilePath = path;
    Swap(read);
    if (image)
        *image = std::move(picture);
    if (!skipLoading) {
        int status = LoadAllParts();
        if (status == tarnex::kStatusSuccess)
            status = PrepareSheets();
        if (status == tarnex::kStatusSuccess)
            CollectUsedProcesses();
        result.status = status;
    }
    return result;
}
