/*
 * Builds in-memory nests for the nest tests, so that they start from known values and change only
 * what they are about. FillRichNest works from the top down: job fields, part list, sheet list,
 * parameters, then one layout whose names and ids refer back to what was added before it.
 * AddRectanglePartAndSheet adds just enough geometry for a drawing. Both append to the nest they
 * are given and hand their objects over to its lists. FillRichNest needs a nest that still has its
 * NestParms, which a new nest has and a cleared one lacks.
 */
#pragma once

#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "part/Part.h"
#include "part/PartFeature.h"

#include <memory>

// A nest with every kind of field set to a value other than its default: part and group entries,
// sheets with grain and clamp zones, all four ramps, part and grid instances, common edges,
// cutoffs, remnants and repositioning.
inline void FillRichNest(CNest& nest)
{
    nest.IDNum = 7;
    // The ampersand and quotation marks exercise escaping in the saved XML text; the etch text
    // further down does the same with angle brackets.
    nest.Material = u"Mild Steel & \"Co\"";
    nest.Report = u"job.rpt";
    nest.NCName = u"job.nc";
    nest.NestValid = nest.SequenceValid = nest.CNCValid = 1;
    nest.NextSheetNum = 4;
    nest.XmaxYmax = 1;
    nest.SheetXMax = 120.5f;
    nest.SheetYMax = 60.25f;
    nest.BestSize = 1;
    nest.BestSizePerLayout = 1;
    nest.UnlimitedSheets = 0;

    auto part = std::make_unique<CPartEntry>();
    part->Name = u"C:\\Parts\\bracket.prt";
    part->Order = u"A-100";
    part->ID = u"3";
    part->Quantity = 12;
    part->Filler = 1;
    part->Priority = 2;
    // All fields are filled in before this call, because the local pointer must not be used once
    // std::move has handed the entry over.
    nest.PartList.AddTail(std::move(part));
    auto group = std::make_unique<CPartEntry>();
    group->Name = u"/jobs/pair.grp";
    group->IsGroup = 1;
    group->ID = u"4";
    nest.PartList.AddTail(std::move(group));

    auto sheet = nest.NewSheetEntry();
    sheet->Name = u"96.000 in. x 48.000 in.[1]";
    sheet->Quantity = 3;
    sheet->Length = 96;
    sheet->Width = 48;
    sheet->XMin = 0.5f;
    sheet->YMin = 0.25f;
    sheet->XMax = 0.75f;
    sheet->YMax = 1;
    sheet->Grain = 1;
    sheet->ClampsEnabled = 1;
    // NewSheetEntry takes the clamp zones from the configuration, so this zone is first put back
    // to its defaults; YMin then keeps its default.
    sheet->ClampZones[0] = CClampZone();
    sheet->ClampZones[0].Enabled = 1;
    sheet->ClampZones[0].XMin = 18;
    sheet->ClampZones[0].XMax = 24;
    sheet->ClampZones[0].YMax = 2;
    sheet->ClampZones[24].XMax = 0.5f; // not enabled, but has a coordinate
    nest.SheetList.AddTail(std::move(sheet));
    auto remnant = nest.NewSheetEntry();
    remnant->Name = u"/sheets/left.sht";
    remnant->Remnant = 1;
    remnant->Grain = 0;
    nest.SheetList.AddTail(std::move(remnant));

    CNestParms& p = *nest.NestParms;
    p.Spacing = 0.2f;
    p.SeqMethod = 1;
    p.MasterUtil = 70;
    p.DivideSkeleton = 1;
    p.PartEdgeDist = 0.05f;
    p.EtchHoleDia = 0.3125f;
    p.CutoffM67Dwell = 1;
    p.CutoffM67DwellValue = 0.45f;
    CRampSEData ramp;
    ramp.NumSegments = 4;
    ramp.Length = 0.02f;
    ramp.Value4 = 10;
    p.EnableCutoffRampStart(ramp);
    ramp.AuxCut = 1;
    p.EnableCutoffRampEnd(ramp);
    // The slug ramps have their status and their record set by hand, and the two must go together;
    // for the cutoff ramps above, one call takes care of both.
    p.SlugCutParms.Status = 1;
    p.SlugCutParms.ParallelX = 1;
    p.SlugCutParms.RampStartStatus = 1;
    p.SlugCutParms.RampStart = std::make_unique<CRampSEData>();
    p.SlugCutParms.RampStart->Value1 = 77;
    p.SlugCutParms.RampEndStatus = 1;
    p.SlugCutParms.RampEnd = std::make_unique<CRampSEData>();
    p.SlugCutParms.RampEnd->Value2 = 33;
    p.EtchIDParms.Status = 1;
    p.EtchIDParms.Text = u"ID <1>";
    p.EtchIDParms.Location = 5;

    auto layout = std::make_unique<CNestLayout>();
    layout->Num = 1;
    layout->Copies = 2;
    layout->PartArea = 1234.5;
    layout->CutArea = 1200.25;
    layout->RectArea = 1500;
    layout->SheetArea = 4608;
    // Repeats the name of the first sheet entry, as the list's part name, order and id repeat
    // those of the first part entry. The sheet area below is that sheet's 96 x 48 = 4608.
    layout->Sheet = u"96.000 in. x 48.000 in.[1]";
    layout->RectSheet = 1;
    layout->SheetLength = 96;
    layout->SheetWidth = 48;
    layout->NestedLength = 80.125;
    layout->NestedWidth = 40.5;
    // Part area over sheet area as a percentage: 1234.5 / 4608 = 26.79036.
    layout->Utilization = 26.79036;
    layout->Reposition = 1;
    layout->FirstPosParts = 1;
    layout->SecondPosParts = 1;
    layout->BeginAtIndex = 1;
    layout->IndexDistance = 50;
    layout->RapidDistance = 310.5;
    layout->CutDistance = 220.75;
    layout->RunTime = 95.5;
    auto list = std::make_unique<CInstanceList>();
    list->Part = u"C:\\Parts\\bracket.prt";
    list->ID = u"3";
    list->Order = u"A-100";
    // Makes ids 1 and 2 at XLoc 8 and 28. The first is numbered in Sequence and the second in
    // Sequence2, with -1 in the other field. Only the second is manual, used in the run and
    // mirrored.
    for (int i = 0; i < 2; ++i) {
        auto inst = std::make_unique<CPartInstance>();
        inst->Id = i + 1;
        inst->Sequence = i == 0 ? 1 : -1;
        inst->Sequence2 = i == 0 ? -1 : 1;
        inst->XMatrix = 10.5 + i * 20;
        inst->YMatrix = 5.25;
        inst->XLoc = 8 + i * 20;
        inst->YLoc = 3;
        inst->Angle = 90;
        inst->Length = 6.5;
        inst->Height = 4.125;
        inst->Manual = i;
        inst->UsedInRun = i;
        inst->Mirror = i;
        list->Instances.AddTail(std::move(inst));
    }
    auto grid = std::make_unique<CGridInstance>();
    grid->StartX = 1, grid->StartY = 2, grid->EndX = 30, grid->EndY = 20;
    grid->FirstX = 3, grid->FirstY = 4, grid->Rotation = 180, grid->FirstLocX = 1.5, grid->FirstLocY = 2.5;
    grid->Height = 4, grid->Width = 6, grid->HorzSpace = 6.25, grid->VertSpace = 4.25;
    grid->Rows = 3, grid->Cols = 4, grid->Sequence = 2, grid->Mirror = 1;
    list->GridInstances.AddTail(std::move(grid));
    layout->InstanceLists.AddTail(std::move(list));
    auto edge = std::make_unique<CCommonEdge>();
    // These are the ids of the two instances above. The second one is manual, so CopyFrom drops
    // this edge unless a test clears that flag first.
    edge->Id1 = 1, edge->Id2 = 2;
    edge->Edge1x1 = 1.5, edge->Edge1y1 = 2.5, edge->Edge2x1 = 3.5, edge->Edge2y1 = 4.5;
    edge->Edge1x2 = 5.5, edge->Edge1y2 = 6.5, edge->Edge2x2 = 7.5, edge->Edge2y2 = 8.5;
    layout->CommonEdges.AddTail(std::move(edge));
    auto cut = std::make_unique<CCutoff>();
    // A straight cut at x = 30 that runs 0.06 past the 48 wide sheet on both sides.
    cut->StartX = 30, cut->StartY = -0.06f, cut->EndX = 30, cut->EndY = 48.06f;
    cut->Id1 = -2, cut->Id2 = 1, cut->Process = 3, cut->StartCut = 1, cut->Sequence = 1, cut->SecondSeq = -1;
    layout->Cutoffs.AddTail(std::move(cut));
    layout->FirstPosCutoffs = 1;
    layout->AddRemnantRect(80, 0, 96, 48);
    nest.LayoutList.AddTail(std::move(layout));
}

// What a layout picture is drawn from: a 4 x 2 rectangle part "r.prt" loaded in the nest, and a
// 10 x 5 sheet "S". The part, for the caller to add to.
inline CPart& AddRectanglePartAndSheet(CNest& nest)
{
    auto part = std::make_unique<CPart>();
    part->FileName = u"r.prt";
    part->Outline = std::make_unique<CPartFeature>();
    part->Outline->MakeRectangle(0, 0, 4, 2);
    part->Outline->Outline = 1;
    nest.LoadedParts.AddTail(std::move(part));
    // Made directly and not through NewSheetEntry, so nothing comes from the nest's configuration.
    // The 10 x 5 size is held by the sheet that the entry owns.
    auto entry = std::make_unique<CSheetEntry>();
    entry->Name = u"S";
    entry->Sheet = std::make_unique<CSheet>();
    entry->Sheet->SetRectangle(10, 5);
    nest.SheetList.AddTail(std::move(entry));
    // AddTail has just put the part last, so the tail is the new part even if the nest had others.
    // The reference holds only while the part stays in the list.
    return *nest.LoadedParts.GetTail();
}
