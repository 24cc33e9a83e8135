#pragma once

// A small sample job for the NC writer: a plate with a round hole and a slot, a small tab part
// that sits in the plate's hole, one sheet with a cutoff, and the configuration, settings and
// process library a run needs, for each machine family.

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/PartServiceBridge.h"
#include "nc/writer/CncWriter.h"
#include "nc/writer/NcStoreResult.h"
#include "nest/Nest.h"
#include "nest/NestServices.h"
#include "part/LeadInOutData.h"
#include "part/MicroWeldData.h"
#include "part/Part.h"
#include "part/ops/StrokeFont.h"
#include "part/TextEtchData.h"
#include "platform/Interaction.h"
#include "process/library/CutProcess.h"
#include "process/library/ProcPrmData.h"
#include "tests/nc/SampleLibraries.h"
#include "tests/support/TempFolder.h"
#include "platform/StatusCodes.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nctest {

// Every process type has a library record; its cut feed and kerf tell the types apart.
class FakeProcessSlots : public tarnex::nest::IProcessSlotLoader {
public:
    explicit FakeProcessSlots(const CConfigData& config) : config_(config) {}
    std::shared_ptr<CCutProcess> LoadProcess(int index, const CString& material, const CString& label) override
    {
        (void)material;
        labels.push_back(label);
        auto process = std::make_shared<CCutProcess>(config_);
        process->hasLibrary = 1;
        process->libraryName = CString::Formatted(u"MS-%i", index + 1);
        process->record.cutFeedrate = float(200 + 10 * index);
        process->record.KerfWidth = 0.008f;
        if (adjust)
            adjust(process->record);
        return process;
    }
    // The labels the processes were asked for with, in order.
    std::vector<CString> labels;
    // Changes each record after it is made.
    std::function<void(CProcPrmData&)> adjust;

private:
    const CConfigData& config_;
};

class FixedClock : public tarnex::nc::INcClock {
public:
    tarnex::nc::CNcDateTime Now() const override { return {2026, 3, 7, 14, 5}; }
};

// Records every message and question, and answers questions with their defaults unless told to
// say no.
class RecordingInteraction : public tarnex::CHeadlessInteraction {
public:
    RecordingInteraction()
        : tarnex::CHeadlessInteraction([this](const CString& kind, const CString& text) {
              if (kind == CString(u"MessageBox"))
                  messages.push_back(text);
          })
    {}
    bool AskYesNo(const CString& question, bool defaultAnswer) override
    {
        questions.push_back(question);
        return sayNo ? false : defaultAnswer;
    }
    std::vector<CString> messages;
    std::vector<CString> questions;
    bool sayNo = false;
};

// Answers every program with one sheet result per sheet it was told about, and names a library.
class FakeRunTimes : public tarnex::nc::INcRunTimeReader {
public:
    int ReadProgram(const CString& path, std::vector<tarnex::nc::CNcSheetTimes>& sheets,
                    std::vector<CString>& files) override
    {
        read.push_back(path);
        for (int i = 0; i < results; ++i)
            sheets.push_back({10.0 * (i + 1), 20.0 * (i + 1), 61.0 * (i + 1)});
        files = {CString(u"/lib/fiber.lib"), CString(u"/other/FIBER.LIB")};
        return 7026;
    }
    std::vector<tarnex::nc::CNcPartTime> PartTimes() const override { return parts; }
    int results = 1;
    std::vector<CString> read;
    std::vector<tarnex::nc::CNcPartTime> parts;
};

// A move is clear when it stays left of x = 20.
class FakeSequencing : public tarnex::nc::INcSequencing {
public:
    const CPartFeature* IsInsideOf(const CPart&, const CPartInstance&, const CPart&, const CPartInstance&) override
    {
        return nullptr;
    }
    int TestPathClearance(const CNest&, const CNestLayout&, double x1, double, double x2, double) override
    {
        return x1 < 20 && x2 < 20 ? 1 : 0;
    }
    int CommonLineGroups(CNest&, CNestLayout& layout, std::vector<tarnex::nc::CNcCommonLineGroup>& out,
                         CString& message) override
    {
        if (status != tarnex::kStatusSuccess)
            message = u"Error in common line sequencing, part ID's not correct.  Nest will not cut correctly.";
        else if (&layout == groupLayout)
            out = groups;
        return status;
    }

    const CNestLayout* groupLayout = nullptr;
    std::vector<tarnex::nc::CNcCommonLineGroup> groups;
    int status = tarnex::kStatusSuccess;
};

inline std::unique_ptr<CVector> Line(float x, float y)
{
    auto v = std::make_unique<CVector>(x, y);
    v->G = kLineElement;
    return v;
}

inline std::unique_ptr<CVector> Arc(uint8_t kind, float x, float y, float cx, float cy)
{
    auto v = std::make_unique<CVector>(x, y);
    v->G = kind;
    v->CX = cx;
    v->CY = cy;
    return v;
}

struct Sample {
    CConfigData config;
    CLaserReg settings;
    std::unique_ptr<CConfigPartServices> partServices;
    std::unique_ptr<FakeProcessSlots> processes;
    RecordingInteraction interaction;
    FixedClock clock;
    FakeSequencing sequencing;
    tarnex::nest::CNestServices nestServices;
    tarnex::nc::CNcWriterServices writerServices;
    // The report writer the caller hands a stored result to; none writes no report.
    tarnex::nc::INcReports* reports = nullptr;
    // What the last run gave back.
    tarnex::nest::CNcProgramResult result;
    tarnex::test::TempFolder folder{"tarnex-nc"};
    std::unique_ptr<CNest> nest;
    CString platePath, tabPath;

    explicit Sample(int machineType)
    {
        config.SetDefaults();
        config.MachineType = machineType;
        config.Name = u"Sample Laser";
        config.TravelMinX = 0;
        config.TravelMinY = 0;
        config.TravelMaxX = 60;
        config.TravelMaxY = 30;
        config.CommentProgramName = 1;
        config.CommentDateTime = 1;
        config.CommentSheetMaterial = 1;
        config.CommentSheetNumbers = 1;
        config.CommentPartNames = 1;
        config.CommentPartQuantities = 1;
        config.M50AtSheetStart = 1;
        // The plate has a micro-weld, which only a control with the option cuts.
        config.MicroWeld = 1;
        config.ExteriorZMode = 3;
        config.InteriorZMode = 1;
        config.CommentClampZones = 1;
        for (int zone : {2, 7}) {
            config.ClampZones[zone].Enabled = 1;
            config.ClampZones[zone].XMin = float(10 * zone);
            config.ClampZones[zone].XMax = float(10 * zone + 4);
            config.ClampZones[zone].YMax = 2;
        }
        config.Settings = &settings;
        settings.NcProgramNumber = 7;
        settings.NcSheetNumber = 100;
        settings.NcPartNumber = 1000;
        settings.NcSinglePartNumber = 40;
        partServices = std::make_unique<CConfigPartServices>(config, settings);
        processes = std::make_unique<FakeProcessSlots>(config);
        nestServices.Config = &config;
        nestServices.Settings = &settings;
        nestServices.PartServices = &partServices->Services;
        nestServices.Interaction = &interaction;
        nestServices.Processes = processes.get();
        writerServices.Config = &config;
        writerServices.Settings = &settings;
        writerServices.Interaction = &interaction;
        writerServices.Sequencing = &sequencing;
        writerServices.Clock = &clock;
        platePath = CString((folder / "plate.prt").string());
        tabPath = CString((folder / "tab.prt").string());
        SavePlate();
        SaveTab();
        BuildNest();
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }

    // The libraries the sample's processes name (SaveSampleLibraries) in `subfolder` of the
    // sample's folder: false with the error when one cannot be saved.
    bool SaveLibraries(const std::string& subfolder, CString& error)
    {
        return SaveSampleLibraries(config, folder / subfolder, error);
    }

    // A 10 x 6 plate: a lead-in on the outline, a round hole of radius 1.5 (three arcs, each
    // continuing the one before), a slot with ramped start and end and a micro-weld, and an
    // etched line.
    void SavePlate()
    {
        CPart part(partServices->Services);
        part.Material = u"MS 0.125";
        part.SetupLines[0] = u"Deburr";
        auto hole = std::make_unique<CPartFeature>();
        hole->X = 6.5f;
        hole->Y = 3;
        hole->CCW = 1;
        hole->Type = 2;
        hole->VectorList.AddTail(Arc(kCounterClockwiseArc, 5, 4.5f, 5, 3));
        hole->VectorList.AddTail(Arc(kCounterClockwiseArc, 3.5f, 3, 5, 3));
        hole->VectorList.AddTail(Arc(kCounterClockwiseArc, 6.5f, 3, 5, 3));
        hole->Extents.SetPoint(3.5f, 1.5f);
        hole->Extents.Expand(6.5f, 4.5f);
        hole->ApplyLeadIn(partServices->Services, 0.5, 90, kProcessFeed, 0);
        part.Features.AddTail(std::move(hole));

        auto slot = std::make_unique<CPartFeature>();
        slot->MakeRectangle(7.5f, 1, 9, 5);
        slot->Type = 2;
        slot->CCW = 1;
        CVector* side = slot->VectorList.GetAt(slot->VectorList.FindIndex(1));
        side->Opts |= VectorFlag::MicroWeld;
        side->MicroWeld = std::make_unique<CMicroWeldData>();
        side->MicroWeld->WeldProcess = u"WELD-1";
        side->MicroWeld->WeldStartX = 9;
        side->MicroWeld->WeldStartY = 4.9f;
        side->MicroWeld->WeldRestartX = 9;
        side->MicroWeld->WeldRestartY = 5;
        slot->ApplyLeadIn(partServices->Services, 0.25, 90, -50, 0);
        CRampSEData ramp;
        ramp.NumSegments = 2;
        ramp.Length = 0.05f;
        slot->SetRampStart(ramp);
        ramp.NumSegments = 3;
        slot->SetRampEnd(ramp);
        part.Features.AddTail(std::move(slot));

        // An etched mark: an open line of the etch process.
        auto mark = std::make_unique<CPartFeature>();
        mark->X = 1;
        mark->Y = 1;
        mark->Open = 1;
        mark->Type = 1;
        mark->VectorList.AddTail(Line(2.5f, 1));
        mark->Extents.SetPoint(1, 1);
        mark->Extents.Expand(2.5f, 1);
        part.Features.AddTail(std::move(mark));

        part.Outline = std::make_unique<CPartFeature>();
        part.Outline->MakeRectangle(0, 0, 10, 6);
        part.Outline->Outline = 1;
        part.Outline->Type = 0;
        part.Outline->ApplyLeadIn(partServices->Services, 0.3, 90, kProcessFeed, 1);
        part.UpdateSizeFromOutline();
        part.Save(platePath);
    }

    // A 2 x 1 tab without features.
    void SaveTab()
    {
        CPart part(partServices->Services);
        part.Material = u"MS 0.125";
        part.Outline = std::make_unique<CPartFeature>();
        part.Outline->MakeRectangle(0, 0, 2, 1);
        part.Outline->Outline = 1;
        part.Outline->Type = 0;
        part.Outline->ApplyLeadIn(partServices->Services, 0.2, 90, kProcessFeed, 0);
        part.UpdateSizeFromOutline();
        part.Save(tabPath);
    }

    CInstanceList& AddList(CNestLayout& layout, const CString& path, const CString& order)
    {
        auto list = std::make_unique<CInstanceList>();
        list->Part = path;
        list->Order = order;
        list->ID = u"1";
        CInstanceList& ref = *list;
        layout.InstanceLists.AddTail(std::move(list));
        return ref;
    }

    static CPartInstance& Place(CInstanceList& list, int sequence, double x, double y, double angle, int mirror,
                                double length, double height)
    {
        auto inst = std::make_unique<CPartInstance>();
        inst->Id = sequence;
        inst->Sequence = sequence;
        inst->XMatrix = x;
        inst->YMatrix = y;
        inst->Angle = angle;
        inst->Mirror = mirror;
        // The lower-left corner of the placed extents.
        inst->XLoc = mirror ? x - length : x;
        inst->YLoc = angle > 45 ? y : y;
        inst->Length = length;
        inst->Height = height;
        CPartInstance& ref = *inst;
        list.Instances.AddTail(std::move(inst));
        return ref;
    }

    // One 48 x 24 sheet with a plate at (1, 1), one rotated by 90 degrees at (24, 1), a mirrored
    // one at (47, 13), the tab inside the first plate's hole, and a cutoff across the sheet.
    void BuildNest()
    {
        nest = std::make_unique<CNest>(nestServices);
        nest->Material = u"MS 0.125";
        nest->FilePath = CString((folder / "job1.nst").string());
        for (const CString& path : {platePath, tabPath}) {
            auto entry = std::make_unique<CPartEntry>();
            entry->Name = path;
            entry->Quantity = 3;
            nest->PartList.AddTail(std::move(entry));
        }
        auto sheet = nest->NewSheetEntry();
        sheet->Name = u"48.000 in. x 24.000 in.[1]";
        sheet->Length = 48;
        sheet->Width = 24;
        nest->SheetList.AddTail(std::move(sheet));
        auto layout = std::make_unique<CNestLayout>();
        layout->Sheet = u"48.000 in. x 24.000 in.[1]";
        layout->Num = 1;
        CInstanceList& plates = AddList(*layout, platePath, u"A-7");
        Place(plates, 1, 1, 1, 0, 0, 10, 6);
        CInstanceList& tabs = AddList(*layout, tabPath, CString());
        Place(tabs, 2, 4, 2.5, 0, 0, 2, 1);
        CPartInstance& rotated = Place(plates, 3, 30, 1, 90, 0, 6, 10);
        rotated.XLoc = 24;
        Place(plates, 4, 47, 13, 0, 1, 10, 6);
        auto cut = std::make_unique<CCutoff>();
        cut->StartX = 36;
        cut->StartY = -0.1f;
        cut->EndX = 36;
        cut->EndY = 24.1f;
        cut->Id1 = cut->Id2 = -2;
        cut->Sequence = 1;
        cut->StartCut = 2;
        layout->Cutoffs.AddTail(std::move(cut));
        layout->FirstPosCutoffs = 1;
        nest->LayoutList.AddTail(std::move(layout));
        nest->NestParms->DivideSkeleton = 1;
        nest->NestParms->SkeletonSeq = 1;
        nest->NestParms->SkeletonProc = 2;
        // The cutoff is pierced on the sheet's edge; the cutoff tests move the pierce inside.
        nest->NestParms->SheetEdgeDist = 0;
    }

    // A common-line pair on the first layout: a plate at (12, 14) and a tab at (22, 14) that share
    // the plate's right edge from y = 14 to 15. The plate's piece is its outline without the shared
    // edge, open; the tab's piece is its whole outline and cuts the shared edge.
    void AddCommonLinePair()
    {
        CNestLayout& layout = *nest->LayoutList.GetHead();
        CPartInstance& plate = Place(*layout.InstanceLists.GetHead(), 5, 12, 14, 0, 0, 10, 6);
        CPartInstance& tab = Place(*layout.InstanceLists.GetTail(), 6, 22, 14, 0, 0, 2, 1);
        auto edge = std::make_unique<CCommonEdge>();
        edge->Id1 = 5;
        edge->Id2 = 6;
        layout.CommonEdges.AddTail(std::move(edge));
        auto piece = [&](std::initializer_list<std::pair<float, float>> points, bool open) {
            auto f = std::make_unique<CPartFeature>();
            auto p = points.begin();
            f->X = p->first;
            f->Y = p->second;
            f->Extents.SetPoint(f->X, f->Y);
            for (++p; p != points.end(); ++p) {
                f->VectorList.AddTail(Line(p->first, p->second));
                f->Extents.Expand(p->first, p->second);
            }
            f->Open = open;
            f->Outline = 1;
            f->CommonLinePiece = 1;
            pieces.push_back(std::move(f));
            return pieces.back().get();
        };
        tarnex::nc::CNcCommonLineGroup group;
        group.Members.push_back({&plate, {piece({{22, 15}, {22, 20}, {12, 20}, {12, 14}, {22, 14}}, true)}});
        group.Members.push_back({&tab, {piece({{22, 14}, {24, 14}, {24, 15}, {22, 15}, {22, 14}}, false)}});
        sequencing.groups = {group};
        sequencing.groupLayout = &layout;
    }
    std::vector<std::unique_ptr<CPartFeature>> pieces;

    // Etched text on the plate, "A7" 0.5 high above its mark, written by the etch process.
    void AddEtchedText()
    {
        CPart part(partServices->Services);
        part.Load(platePath);
        CTextEtchData text;
        text.Text = u"A7";
        text.Height = 0.5f;
        text.CenterX = 2;
        text.CenterY = 4.5f;
        // The strokes come from the shipped font and are saved with the part.
        tarnex::part::SetFontsFolder(CString(TARNEX_TEST_DATA "/../../data/fonts"));
        part.AddTextFeature(text, 1);
        tarnex::part::SetFontsFolder(CString());
        part.Save(platePath);
    }

    // The generic post with configured texts that are plain RS274, which LinuxCNC's rs274 also
    // reads (check-rs274.sh).
    void ConfigureGeneric()
    {
        for (int p = 0; p < 12; ++p) {
            config.GenericCodes[6][p] = u"G20 G90 G17\r\nG40 G49 G80";
            config.GenericCodes[7][p] = u"M2";
            config.GenericCodes[4][p] = u"(SHEET START)";
            config.GenericCodes[5][p] = u"(SHEET END)";
            config.GenericCodes[2][p] = CString::Formatted(u"(PART PROCESS %i)", p);
            config.GenericCodes[0][p] = u"M3 S1000\r\n";
            config.GenericCodes[1][p] = u"M5";
        }
    }

    // The first layout as a grid nest: 3 x 2 plates 10.5 and 6.5 apart from (1, 1), in one cell.
    void MakeGridOfPlates()
    {
        CNestLayout& layout = *nest->LayoutList.GetHead();
        layout.InstanceLists.RemoveAll();
        CInstanceList& plates = AddList(layout, platePath, u"A-7");
        // The placed parts stay with their grid cell, as the nesting run leaves them.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                Place(plates, 1 + row * 3 + col, 1 + col * 10.5, 1 + row * 6.5, 0, 0, 10, 6);
        auto cell = std::make_unique<CGridInstance>();
        cell->FirstX = cell->FirstY = cell->StartX = cell->StartY = 1;
        cell->EndX = 32;
        cell->EndY = 13.5;
        cell->Width = 10;
        cell->Height = 6;
        cell->HorzSpace = cell->VertSpace = 0.5;
        cell->Cols = 3;
        cell->Rows = 2;
        cell->Sequence = 1;
        plates.GridInstances.AddTail(std::move(cell));
        layout.GridNest = 1;
    }

    // A second layout of the same sheet with one plate.
    void AddSecondLayout()
    {
        auto layout = std::make_unique<CNestLayout>();
        layout->Sheet = u"48.000 in. x 24.000 in.[1]";
        layout->Num = 2;
        CInstanceList& plates = AddList(*layout, platePath, u"A-7");
        Place(plates, 1, 2, 2, 0, 0, 10, 6);
        nest->LayoutList.AddTail(std::move(layout));
    }

    // One plate on the sheet and no cutoffs, as a single-part run writes it.
    void KeepOnePlate()
    {
        nest->LayoutList.GetHead()->InstanceLists.RemoveTail(); // the tab
        CInstanceList* plates = nest->LayoutList.GetHead()->InstanceLists.GetHead();
        while (plates->Instances.GetCount() > 1)
            plates->Instances.RemoveTail();
        nest->NestParms->DivideSkeleton = 0;
    }
    // The plate's file gets a part counter text: false when it cannot be read or saved.
    bool AddPlateCounter()
    {
        CPart plate(partServices->Services);
        if (!plate.Load(platePath))
            return false;
        CTextEtchData counter;
        counter.PartNumber = 1;
        plate.AddTextFeature(counter, 1);
        return plate.Save(platePath) == tarnex::kStatusSuccess;
    }
    // The plate's outline gets a gap along its second side, left by a lead-out 0.2 in. out and
    // entered again by a lead-in from 0.2 in. out, the lead-out ending with `dwell` seconds:
    // false when the file cannot be read or saved.
    // `opts`: the element flags of the gap's lead-out element; `m38p`: the outline's M38 value.
    bool AddPlateGap(float dwell = 0, uint16_t opts = 0, int m38p = 0)
    {
        CPart part(partServices->Services);
        if (!part.Load(platePath))
            return false;
        part.Outline->M38P = m38p;
        CTypedPtrList<CVector>& path = part.Outline->VectorList;
        const CVector& before = *path.GetAt(path.FindIndex(0));
        CVector& gap = *path.GetAt(path.FindIndex(1));
        gap.Opts |= VectorFlag::Interruption | VectorFlag::OwnLeads;
        gap.LeadData = std::make_unique<CLeadInOutData>();
        gap.LeadData->LeadOut.AddTail(Line(before.X + 0.2f, before.Y - 0.2f));
        gap.LeadData->LeadOut.GetTail()->Dwell = dwell;
        gap.LeadData->LeadOut.GetTail()->Opts = opts;
        gap.LeadData->LeadInStartX = gap.X + 0.2f;
        gap.LeadData->LeadInStartY = gap.Y + 0.2f;
        gap.LeadData->LeadIn.AddTail(Line(gap.X, gap.Y));
        return part.Save(platePath) == tarnex::kStatusSuccess;
    }
    // Writes the nest's program as the windows' Create NC does: the writer's run, then its result
    // stored into the nest and the report written.
    int Write(const std::string& name, CCncWriter* keep = nullptr)
    {
        const int status = WriteOnly(name, keep);
        if (status == tarnex::kStatusSuccess)
            tarnex::nc::StoreNcProgramResult(*nest, result, reports);
        return status;
    }
    // The writer's run alone.
    int WriteOnly(const std::string& name, CCncWriter* keep = nullptr)
    {
        CCncWriter writer(writerServices);
        CCncWriter& w = keep ? *keep : writer;
        return nest->CreateNCProgram(w, CString(Path(name)), result);
    }
};

} // namespace nctest
