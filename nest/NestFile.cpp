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
constexpr double kMmPerInch = 25.4;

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

// A length attribute in the file's unit (`divisor` 25.4 for millimetres); a missing one keeps the value.
void ReadLength(CXmlDoc& d, const char16_t* name, float& into, double divisor)
{
    double v = 0;
    if (d.GetAttribDouble(name, v))
        into = float(v / divisor);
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

// --- reading helpers ---

// The element's children of one name from the first again.
bool FindFirst(CXmlDoc& d, const char16_t* name)
{
    d.ResetChildPos();
    return d.FindChildElem(name);
}

std::unique_ptr<CRampSEData> ReadRamp(CXmlDoc& d, const char16_t* name, int32_t& status, const CRampSEData& defaults)
{
    status = 0;
    if (!FindFirst(d, name))
        return nullptr;
    d.IntoElem();
    std::unique_ptr<CRampSEData> ramp;
    d.GetAttribInt(u"Status", status);
    if (status) {
        ramp = std::make_unique<CRampSEData>();
        ramp->Copy(defaults);
        ramp->ReadXml(d);
    }
    d.OutOfElem();
    return ramp;
}

void ReadNestParms(CXmlDoc& d, CNestParms& p, const CRampSEData& defStart, const CRampSEData& defEnd)
{
    d.GetAttribFloat(u"Spacing", p.Spacing);
    d.GetAttribInt(u"SeqMethod", p.SeqMethod);
    d.GetAttribInt(u"FillerOnLast", p.FillerOnLast);
    d.GetAttribInt(u"PartInSlug", p.PartInSlug);
    d.GetAttribInt(u"SlugFirst", p.SlugFirst);
    d.GetAttribFloat(u"CL_Length", p.CL_Length);
    d.GetAttribInt(u"MasterPlate", p.MasterPlate);
    d.GetAttribInt(u"SingleProg", p.SingleProg);
    d.GetAttribFloat(u"MasterUtil", p.MasterUtil);
    d.GetAttribInt(u"CommonLine", p.CommonLine);
    d.GetAttribInt(u"CommonLineProx", p.CommonLineProx);
    d.GetAttribInt(u"Method", p.Method);
    d.GetAttribInt(u"NestCorner", p.NestCorner);
    d.GetAttribInt(u"NestDirection", p.NestDirection);
    d.GetAttribInt(u"CreateRemnant", p.CreateRemnant);
    d.GetAttribFloat(u"MinRemnantSize", p.MinRemnantSize);
    d.GetAttribInt(u"CutCorner", p.CutCorner);
    d.GetAttribInt(u"CutDirection", p.CutDirection);
    d.GetAttribInt(u"CutStyle", p.CutStyle);
    d.GetAttribInt(u"DivideSkeleton", p.DivideSkeleton);
    d.GetAttribInt(u"ParXAxis", p.ParXAxis);
    d.GetAttribInt(u"ParYAxis", p.ParYAxis);
    d.GetAttribInt(u"DivideFirst", p.DivideFirst);
    d.GetAttribFloat(u"MaxX", p.MaxX);
    d.GetAttribFloat(u"MaxY", p.MaxY);
    d.GetAttribFloat(u"SheetEdgeDist", p.SheetEdgeDist);
    d.GetAttribFloat(u"PartEdgeDist", p.PartEdgeDist);
    d.GetAttribInt(u"SkeletonSeq", p.SkeletonSeq);
    d.GetAttribInt(u"SkeletonProc", p.SkeletonProc);
    d.GetAttribInt(u"PvcEtch", p.PvcEtch);
    d.GetAttribInt(u"EtchHole", p.EtchHole);
    d.GetAttribFloat(u"EtchHoleDia", p.EtchHoleDia);
    d.GetAttribInt(u"PvcProc", p.PvcProc);
    d.GetAttribInt(u"PvcHeadRaise", p.PvcHeadRaise);
    d.GetAttribInt(u"PierceFirst", p.PierceFirst);
    d.GetAttribInt(u"PierceFirstRaise", p.PierceFirstRaise);
    d.GetAttribInt(u"PierceFirstPart", p.PierceFirstPart);
    d.GetAttribInt(u"PierceFirstRapid", p.PierceFirstRapid);
    d.GetAttribInt(u"PierceFirstM0", p.PierceFirstM0);
    d.GetAttribInt(u"VisionSystem", p.VisionSystem);
    d.GetAttribInt(u"IgnoreTabs", p.IgnoreTabs);
    d.GetAttribInt(u"EtchFirst", p.EtchFirst);
    d.GetAttribInt(u"CutoffRampFirst", p.CutoffRampFirst);
    d.GetAttribInt(u"CutoffOptionalGas", p.CutoffOptionalGas);
    d.GetAttribInt(u"CutoffAntidive", p.CutoffAntidive);
    d.GetAttribInt(u"CutoffMinEdge", p.CutoffMinEdge);
    d.GetAttribInt(u"CutoffOptionalStandoff", p.CutoffOptionalStandoff);
    d.GetAttribInt(u"CutoffM67Dwell", p.CutoffM67Dwell);
    d.GetAttribFloat(u"CutoffM67DwellValue", p.CutoffM67DwellValue);
    p.CutoffRampStart = ReadRamp(d, u"CutoffRampStart", p.CutoffRampStatus, defStart);
    p.CutoffRampEnd = ReadRamp(d, u"CutoffRampEnd", p.CutoffRampEndStatus, defEnd);

    CSlugCutParms& s = p.SlugCutParms;
    if (FindFirst(d, u"SlugCutParms")) {
        d.IntoElem();
        d.GetAttribInt(u"Status", s.Status);
        d.GetAttribInt(u"ParallelX", s.ParallelX);
        d.GetAttribFloat(u"MinY", s.MinY);
        d.GetAttribFloat(u"MaxY", s.MaxY);
        d.GetAttribInt(u"ParallelY", s.ParallelY);
        d.GetAttribFloat(u"MinX", s.MinX);
        d.GetAttribFloat(u"MaxX", s.MaxX);
        d.GetAttribFloat(u"PierceDist", s.PierceDist);
        d.GetAttribFloat(u"EndDist", s.EndDist);
        d.GetAttribInt(u"Process", s.Process);
        d.GetAttribInt(u"OptGas", s.OptGas);
        d.GetAttribInt(u"OptStandoff", s.OptStandoff);
        s.RampStart = ReadRamp(d, u"RampStart", s.RampStartStatus, defStart);
        s.RampEnd = ReadRamp(d, u"RampEnd", s.RampEndStatus, defEnd);
        d.OutOfElem();
    }
    SheetEtchIdSettings& e = p.EtchIDParms;
    if (FindFirst(d, u"EtchIDParms")) {
        d.IntoElem();
        d.GetAttribInt(u"Status", e.Status);
        d.GetAttribInt(u"UseName", e.UseName);
        e.Text = d.GetAttrib(u"Text");
        d.GetAttribInt(u"Process", e.Process);
        e.Font = d.GetAttrib(u"Font");
        d.GetAttribFloat(u"Height", e.Height);
        d.GetAttribFloat(u"Width", e.Width);
        d.GetAttribInt(u"Location", e.Location);
        d.OutOfElem();
    }
}

void ReadLayout(CXmlDoc& d, CNestLayout& l, const tarnex::part::CPartServices& services, CPartImage* image,
                bool& imageFilled)
{
    d.GetAttribInt(u"Num", l.Num);
    d.GetAttribInt(u"Copies", l.Copies);
    d.GetAttribDouble(u"PartArea", l.PartArea);
    d.GetAttribDouble(u"CutArea", l.CutArea);
    d.GetAttribDouble(u"RectArea", l.RectArea);
    d.GetAttribDouble(u"SheetArea", l.SheetArea);
    l.Sheet = d.GetAttrib(u"Sheet");
    d.GetAttribInt(u"RectSheet", l.RectSheet);
    d.GetAttribDouble(u"SheetLength", l.SheetLength);
    d.GetAttribDouble(u"SheetWidth", l.SheetWidth);
    d.GetAttribDouble(u"NestedLength", l.NestedLength);
    d.GetAttribDouble(u"NestedWidth", l.NestedWidth);
    d.GetAttribDouble(u"Utilization", l.Utilization);
    d.GetAttribInt(u"Reposition", l.Reposition);
    d.GetAttribInt(u"FirstPosParts", l.FirstPosParts);
    d.GetAttribInt(u"SecondPosParts", l.SecondPosParts);
    d.GetAttribInt(u"BeginAtIndex", l.BeginAtIndex);
    d.GetAttribFloat(u"IndexDistance", l.IndexDistance);
    d.GetAttribDouble(u"RapidDistance", l.RapidDistance);
    d.GetAttribDouble(u"CutDistance", l.CutDistance);
    d.GetAttribDouble(u"RunTime", l.RunTime);
    d.GetAttribInt(u"GridNest", l.GridNest);

    d.ResetChildPos();
    while (d.FindChildElem(u"InstanceList")) {
        d.IntoElem();
        auto list = std::make_unique<CInstanceList>();
        list->Part = d.GetAttrib(u"Part");
        list->ID = d.GetAttrib(u"ID");
        list->Order = d.GetAttrib(u"Order");
        while (d.FindChildElem(u"PartInstance")) {
            d.IntoElem();
            auto i = std::make_unique<CPartInstance>();
            d.GetAttribInt(u"Id", i->Id);
            d.GetAttribInt(u"Sequence", i->Sequence);
            d.GetAttribDouble(u"XMatrix", i->XMatrix);
            d.GetAttribDouble(u"YMatrix", i->YMatrix);
            d.GetAttribDouble(u"XLoc", i->XLoc);
            d.GetAttribDouble(u"YLoc", i->YLoc);
            d.GetAttribDouble(u"Angle", i->Angle);
            d.GetAttribDouble(u"Length", i->Length);
            d.GetAttribDouble(u"Height", i->Height);
            d.GetAttribInt(u"Manual", i->Manual);
            d.GetAttribInt(u"UsedInRun", i->UsedInRun);
            d.GetAttribInt(u"Mirror", i->Mirror);
            d.GetAttribInt(u"Sequence2", i->Sequence2);
            d.OutOfElem();
            list->Instances.AddTail(std::move(i));
        }
        d.ResetChildPos();
        while (d.FindChildElem(u"GridInstance")) {
            d.IntoElem();
            auto g = std::make_unique<CGridInstance>();
            d.GetAttribDouble(u"StartX", g->StartX);
            d.GetAttribDouble(u"StartY", g->StartY);
            d.GetAttribDouble(u"EndX", g->EndX);
            d.GetAttribDouble(u"EndY", g->EndY);
            d.GetAttribDouble(u"FirstX", g->FirstX);
            d.GetAttribDouble(u"FirstY", g->FirstY);
            d.GetAttribDouble(u"Rotation", g->Rotation);
            d.GetAttribDouble(u"FirstLocX", g->FirstLocX);
            d.GetAttribDouble(u"FirstLocY", g->FirstLocY);
            d.GetAttribDouble(u"Height", g->Height);
            d.GetAttribDouble(u"Width", g->Width);
            d.GetAttribDouble(u"HorzSpace", g->HorzSpace);
            d.GetAttribDouble(u"VertSpace", g->VertSpace);
            d.GetAttribInt(u"Rows", g->Rows);
            d.GetAttribInt(u"Cols", g->Cols);
            d.GetAttribInt(u"Sequence", g->Sequence);
            d.GetAttribInt(u"Mirror", g->Mirror);
            d.OutOfElem();
            list->GridInstances.AddTail(std::move(g));
        }
        d.OutOfElem();
        l.InstanceLists.AddTail(std::move(list));
    }
    d.ResetChildPos();
    while (d.FindChildElem(u"CommonEdge")) {
        d.IntoElem();
        auto e = std::make_unique<CCommonEdge>();
        d.GetAttribInt(u"Id1", e->Id1);
        d.GetAttribInt(u"Id2", e->Id2);
        d.GetAttribDouble(u"Edge1x1", e->Edge1x1);
        d.GetAttribDouble(u"Edge1y1", e->Edge1y1);
        d.GetAttribDouble(u"Edge2x1", e->Edge2x1);
        d.GetAttribDouble(u"Edge2y1", e->Edge2y1);
        d.GetAttribDouble(u"Edge1x2", e->Edge1x2);
        d.GetAttribDouble(u"Edge1y2", e->Edge1y2);
        d.GetAttribDouble(u"Edge2x2", e->Edge2x2);
        d.GetAttribDouble(u"Edge2y2", e->Edge2y2);
        d.OutOfElem();
        l.CommonEdges.AddTail(std::move(e));
    }
    d.ResetChildPos();
    while (d.FindChildElem(u"Cutoff")) {
        d.IntoElem();
        auto c = std::make_unique<CCutoff>();
        d.GetAttribInt(u"Id1", c->Id1);
        d.GetAttribInt(u"Id2", c->Id2);
        d.GetAttribInt(u"Sequence", c->Sequence);
        d.GetAttribInt(u"SecondSeq", c->SecondSeq);
        d.GetAttribFloat(u"StartX", c->StartX);
        d.GetAttribFloat(u"StartY", c->StartY);
        d.GetAttribFloat(u"EndX", c->EndX);
        d.GetAttribFloat(u"EndY", c->EndY);
        d.GetAttribInt(u"Process", c->Process);
        d.GetAttribInt(u"StartCut", c->StartCut);
        d.OutOfElem();
        l.Cutoffs.AddTail(std::move(c));
    }
    l.FirstPosCutoffs = l.Cutoffs.GetCount();
    d.GetAttribInt(u"FirstPosCutoffs", l.FirstPosCutoffs);
    d.GetAttribInt(u"SecondPosCutoffs", l.SecondPosCutoffs);
    d.ResetChildPos();
    tarnex::part::ReadXmlList(d, u"RemnantList", l.Remnants, services);
    if (image && !imageFilled) {
        d.ResetChildPos();
        if (d.FindChildElem(u"Bitmap")) {
            const std::string text = d.GetChildData().ToUtf8();
            if (!text.empty())
                imageFilled = ImageFromBase64(*image, text) != 0;
        }
    }
}

void ReadSheet(CXmlDoc& d, CSheetEntry& s, int32_t& nextSheetNum, bool& keep)
{
    keep = true;
    for (CClampZone& z : s.ClampZones)
        z.Clear();
    const bool metric = d.GetAttrib(u"Units").CompareNoCase(CString(u"metric")) == 0;
    const double div = metric ? kMmPerInch : 1.0;
    auto length = [&](const char16_t* name, float& into) { ReadLength(d, name, into, div); };
    s.Name = d.GetAttrib(u"Name");
    d.GetAttribInt(u"Quantity", s.Quantity);
    d.GetAttribInt(u"Remnant", s.Remnant);
    length(u"Length", s.Length);
    length(u"Width", s.Width);
    length(u"XMin", s.XMin);
    length(u"YMin", s.YMin);
    length(u"XMax", s.XMax);
    length(u"YMax", s.YMax);
    s.Grain = CAppXmlDocument::GrainFromText(d.GetAttrib(u"Grain"));
    d.GetAttribInt(u"ClampsEnabled", s.ClampsEnabled);
    for (;;) {
        CClampZone zone;
        int number = 0;
        if (!zone.ReadXml(d, number, div))
            break;
        if (number >= 0 && number < CSheetEntry::kClampZoneCount)
            s.ClampZones[size_t(number)] = zone;
    }
    if (!s.Name.IsEmpty())
        return;
    if (s.Remnant) {
        // A remnant without its file cannot be used; only this entry is dropped.
        keep = false;
        return;
    }
    if (metric)
        s.Name =
            CString::Formatted(u"%.2f mm. x %.2f mm.[%i]", s.Length * kMmPerInch, s.Width * kMmPerInch, nextSheetNum);
    else
        s.Name = CString::Formatted(u"%.3f in. x %.3f in.[%i]", double(s.Length), double(s.Width), nextSheetNum);
    ++nextSheetNum;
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

int CNest::ReadXml(CXmlDoc& doc, CPartImage* image)
{
    doc.ResetPos();
    doc.FindElem();
    if (!doc.FindChildElem(u"Nest"))
        return kNestFileReadError;
    doc.IntoElem();
    int32_t version = 0;
    if (CXmlDoc::ReadInt(doc.GetAttrib(u"Version"), version))
        Version = version;
    doc.GetAttribInt(u"NestValid", NestValid);
    Material = doc.GetAttrib(u"Material");
    doc.GetAttribInt(u"NextSheetNum", NextSheetNum);
    doc.GetAttribInt(u"SequenceValid", SequenceValid);
    doc.GetAttribInt(u"CNCValid", CNCValid);
    doc.GetAttribInt(u"IDNum", IDNum);
    Report = doc.GetAttrib(u"Report");
    doc.GetAttribInt(u"XmaxYmax", XmaxYmax);
    doc.GetAttribFloat(u"SheetXMax", SheetXMax);
    doc.GetAttribFloat(u"SheetYMax", SheetYMax);
    doc.GetAttribInt(u"GridNest", GridNest);
    doc.GetAttribFloat(u"SheetXDim", SheetXDim);
    doc.GetAttribFloat(u"SheetYDim", SheetYDim);
    doc.GetAttribInt(u"NumCopies", NumCopies);
    doc.GetAttribInt(u"BestSize", BestSize);
    doc.GetAttribInt(u"BestSizePerLayout", BestSizePerLayout);
    if (!doc.GetAttribInt(u"UnlimitedSheets", UnlimitedSheets))
        UnlimitedSheets = BestSize;
    NCName = doc.GetAttrib(u"NCName");

    doc.ResetChildPos();
    if (doc.FindChildElem(u"PartList")) {
        doc.IntoElem();
        while (doc.FindChildElem()) {
            auto e = std::make_unique<CPartEntry>();
            const CString tag = doc.GetChildTagName();
            const CString name = doc.GetChildAttrib(u"Name");
            if ((tag == CString(u"Part") || tag == CString(u"Group")) && !name.IsEmpty()) {
                e->IsGroup = tag == CString(u"Group") ? 1 : 0;
                e->Name = name;
                e->Order = doc.GetChildAttrib(u"Order");
                e->ID = doc.GetChildAttrib(u"ID");
                doc.GetChildAttribInt(u"Quantity", e->Quantity);
                doc.GetChildAttribInt(u"Filler", e->Filler);
                doc.GetChildAttribInt(u"Priority", e->Priority);
            }
            PartList.AddTail(std::move(e));
        }
        doc.OutOfElem();
    }
    doc.ResetChildPos();
    if (doc.FindChildElem(u"SheetList")) {
        doc.IntoElem();
        while (doc.FindChildElem(u"Sheet")) {
            doc.IntoElem();
            std::unique_ptr<CSheetEntry> s = NewSheetEntry();
            bool keep = true;
            ReadSheet(doc, *s, NextSheetNum, keep);
            doc.OutOfElem();
            if (keep)
                SheetList.AddTail(std::move(s));
        }
        doc.OutOfElem();
    }
    doc.ResetChildPos();
    if (doc.FindChildElem(u"GridPartList")) {
        doc.IntoElem();
        const bool metric = doc.GetAttrib(u"Units").CompareNoCase(CString(u"metric")) == 0;
        const double div = metric ? kMmPerInch : 1.0;
        while (doc.FindChildElem(u"Part")) {
            doc.IntoElem();
            auto g = std::make_unique<CGridPartEntry>();
            g->Name = doc.GetAttrib(u"Name");
            if (!g->Name.IsEmpty()) {
                auto length = [&](const char16_t* name, float& into) { ReadLength(doc, name, into, div); };
                length(u"XLoc", g->XLoc);
                length(u"YLoc", g->YLoc);
                length(u"XInc", g->XInc);
                length(u"YInc", g->YInc);
                doc.GetAttribInt(u"Angle", g->Angle);
                doc.GetAttribInt(u"Rows", g->Rows);
                doc.GetAttribInt(u"Cols", g->Cols);
            }
            doc.OutOfElem();
            GridPartList.AddTail(std::move(g));
        }
        doc.OutOfElem();
    }
    doc.ResetChildPos();
    if (!doc.FindChildElem(u"NestParms"))
        return kNestFileReadError;
    if (!NestParms)
        NestParms = std::make_unique<CNestParms>();
    doc.IntoElem();
    static const CRampSEData builtIn;
    const CLaserReg* settings = Services().Settings;
    ReadNestParms(doc, *NestParms, settings ? settings->DsRampStart : builtIn,
                  settings ? settings->DsRampEnd : builtIn);
    doc.OutOfElem();
    if (!Summary)
        Summary = std::make_unique<CNestSummary>();

    doc.ResetChildPos();
    if (doc.FindChildElem(u"LayoutList")) {
        doc.IntoElem();
        bool imageFilled = false;
        const tarnex::part::CPartServices& ps = PartServicesOf(Services());
        while (doc.FindChildElem(u"Layout")) {
            doc.IntoElem();
            auto l = std::make_unique<CNestLayout>();
            ReadLayout(doc, *l, ps, image, imageFilled);
            doc.OutOfElem();
            LayoutList.AddTail(std::move(l));
        }
        doc.OutOfElem();
    }
    return tarnex::kStatusSuccess;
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
        CAppXmlDocument doc;
        result = doc.LoadFileResult(path);
        if (!result) {
            result.status = kNestFileReadError;
            return result;
        }
        result.status = read.ReadXml(doc, image ? &picture : nullptr);
        result.version = read.Version;
        if (!result)
            result.detail = u"no Nest element with NestParms";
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
