/*
 * Builds part property tables with BuildPartPropsCells and compares colours, headers and single
 * cells with fixed texts. A test fills an Entries helper with materials and property values,
 * passes its pointer list to the builder with a control configuration and a flag for inches, and
 * reads the result by column index. Each row carries two sets of cells, a plain one and one for
 * the PDF with its own numbering, so the same text can sit at different indexes in the two.
 */
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/ProcParmEntry.h"
#include "process/editor/PartPropsCells.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tarnex::process;

namespace {

// These index Cells and Headers. The PDF columns tested from kArcTolerance on are one lower: the
// auto tab text is at 25 in Cells and at 24 in PdfCells.
enum Column {
    kName = 0,
    kIntLeadIn = 1,
    kIntLeadOut = 2,
    kRampedStart = 7,
    kCornerRadius = 15,
    kArcTolerance = 18,
    kAutoTab = 25,
    kLayers = 26,
};

// The list holds bare pointers to the entries in owned, so an Entries must outlive every use of
// its list. Keeping the entries behind unique_ptr leaves their addresses, and the references that
// Add returns, valid while the vectors grow.
struct Entries {
    std::vector<std::unique_ptr<CProcParmEntry>> owned;
    std::vector<CProcParmEntry*> list;
    CProcParmEntry& Add(const char16_t* material)
    {
        owned.push_back(std::make_unique<CProcParmEntry>(CLaserReg{}));
        owned.back()->Material = material;
        list.push_back(owned.back().get());
        return *owned.back();
    }
};

TEST(PartPropsCells, RowColourFollowsTheUpperCasedFirstLetter)
{
    Entries e;
    // The lower-case names show that case does not matter. A digit, an empty name and a letter
    // without a colour of its own must all fall back to whitesmoke.
    for (const char16_t* name : {u"aluminium 2mm", u"Mild", u"stainless", u"3mm", u"", u"Zinc"})
        e.Add(name);
    const CPartPropsCells cells = BuildPartPropsCells(e.list, CConfigData(), true);
    const char16_t* colours[] = {u"navajowhite", u"powderblue", u"palegreen",
                                 u"whitesmoke",  u"whitesmoke", u"whitesmoke"};
    ASSERT_EQ(cells.Rows.size(), 6u);
    for (size_t i = 0; i < cells.Rows.size(); ++i) {
        EXPECT_EQ(cells.Rows[i].Colour, CString(colours[i])) << i;
        EXPECT_EQ(cells.Rows[i].Key, int(i));
        EXPECT_EQ(cells.Rows[i].Cells.size(), size_t(kPartPropsColumns));
        EXPECT_EQ(cells.Rows[i].PdfCells.size(), size_t(kPartPropsPdfColumns));
    }
    EXPECT_EQ(cells.Rows[1].Cells[kName], CString(u"Mild Cut"));
    EXPECT_EQ(cells.Rows[1].PdfCells[kName], CString(u"Mild \nCut"));
    EXPECT_EQ(cells.PdfHeaders[14], CString(u"Antidive Disabled"));
}

TEST(PartPropsCells, LeadsRampsAndLengthsInBothUnits)
{
    Entries e;
    CProcParmEntry& a = e.Add(u"A");
    CDefaultPartProps& p = *a.Props;
    p.IntLead.LICustom = 1;
    p.IntLead.LIName = u"x.lead";
    // LOCustom stays unset for this entry, and a length this small must still give an empty
    // lead-out cell.
    p.IntLead.LOLength = 0.00005f;
    p.RampedStartStatus = 1;
    p.RampedStart.NumSegments = 6;
    p.RampedStart.Length = 0.1f;
    p.RampedStart.FeedrateUnits = 0;
    // The five values are 80, 60, 40, 20 and 0. With FeedrateUnits 0 they print as percentages and
    // stay the same in millimetres.
    for (int i = 1; i <= 5; ++i)
        p.RampedStart.SetValue(i, 100 - 20 * i);
    p.RampedEndStatus = 1;
    p.RampedEnd.NumSegments = 2;
    // Units 1 make the values feeds, which convert with the length: 100 and 50 become 2540 and
    // 1270, and 0.1 becomes 2.54.
    p.RampedEnd.FeedrateUnits = 1;
    p.RampedEnd.Length = 0.1f;
    p.RampedEnd.SetValue(1, 100);
    p.RampedEnd.SetValue(2, 50);
    p.CornerRadiusStatus = 1;
    p.CornerRadius = 0.25f;
    p.CornerRadiusMaxAngle = 100;
    p.CornerRadiusMinLength = 0.5f;
    p.AutoTab = 1;
    p.AutoTabPath = 2;
    p.AutoTabType = 0;
    p.Layers.AddTail(new CLayerItem{});
    p.Layers.GetTail()->Name = u"ETCH";
    p.Layers.GetTail()->Process = 1;
    p.Layers.AddTail(new CLayerItem{});
    p.Layers.GetTail()->Name = u"SKIP";
    p.Layers.GetTail()->Process = 12;
    CProcParmEntry& b = e.Add(u"B");
    b.Props->IntLead.LICustom = 1;
    // A name whose single separator is its first character is shown whole, while the longer path
    // given to the lead-out below is cut to out.ldt.
    b.Props->IntLead.LIName = u"\\x.lead";
    b.Props->IntLead.LILength = 0.1f;
    b.Props->IntLead.LOCustom = 1;
    b.Props->IntLead.LOName = u"/leads/out.ldt";

    const CPartPropsCells inch = BuildPartPropsCells(e.list, CConfigData(), true);
    const CPartPropsCells mm = BuildPartPropsCells(e.list, CConfigData(), false);
    const auto& ci = inch.Rows[0].Cells;
    EXPECT_EQ(ci[kIntLeadIn], CString(u"x.lead"));
    EXPECT_EQ(inch.Rows[1].Cells[kIntLeadIn], CString(u"\\x.lead"));
    EXPECT_EQ(inch.Rows[1].Cells[kIntLeadOut], CString(u"out.ldt"));
    EXPECT_EQ(ci[kIntLeadOut], CString());
    EXPECT_EQ(ci[kRampedStart], CString(u"6 segs len=0.100\n80%,60%,40%,20%,0%"));
    EXPECT_EQ(mm.Rows[0].Cells[kRampedStart], CString(u"6 segs len=2.54\n80%,60%,40%,20%,0%"));
    EXPECT_EQ(ci[kRampedStart + 1], CString(u"2 segs len=0.100\n100,50"));
    EXPECT_EQ(mm.Rows[0].Cells[kRampedStart + 1], CString(u"2 segs len=2.54\n2540,1270"));
    EXPECT_EQ(ci[kCornerRadius], CString(u"Radius=0.250 MaxAngle=100\u00b0 MinLength=0.500"));
    // Both lengths are multiplied by 25.4 (0.25 gives 6.35, 0.5 gives 12.70) and drop to two
    // decimals. The angle is no length and stays 100.
    EXPECT_EQ(mm.Rows[0].Cells[kCornerRadius], CString(u"Radius=6.35 MaxAngle=100\u00b0 MinLength=12.70"));
    EXPECT_EQ(ci[kAutoTab], CString(u"Paths: All\nNom Dist=10.000\nMin Dist=1.000"));
    EXPECT_EQ(inch.Rows[0].PdfCells[kAutoTab - 1], CString(u"Paths: All\nNom Dist=10.000 \nMin Dist=1.000"));
    EXPECT_EQ(ci[kLayers], CString(u"ETCH:Etch\nSKIP:Don't convert"));
    EXPECT_EQ(inch.Rows[1].Cells[kLayers], CString());
}

TEST(PartPropsCells, ColumnsFollowTheMachineType)
{
    Entries e;
    e.Add(u"M").Props->ArcTolerance = 0.001f;
    struct Case {
        int machineType;
        bool arc, dynamicGas;
    } cases[] = {{14, false, false}, {15, false, false}, {3, true, true}, {5, true, false}};
    for (const Case& c : cases) {
        CConfigData config;
        config.MachineType = c.machineType;
        const CPartPropsCells cells = BuildPartPropsCells(e.list, config, true);
        // A column the machine lacks is blanked, not removed, so the column indexes hold for every
        // machine type.
        EXPECT_EQ(cells.Headers.size(), size_t(kPartPropsColumns));
        EXPECT_EQ(cells.Headers[kArcTolerance].IsEmpty(), !c.arc) << c.machineType;
        EXPECT_EQ(cells.Rows[0].Cells[kArcTolerance], c.arc ? CString(u"0.0010") : CString()) << c.machineType;
        EXPECT_EQ(cells.Rows[0].PdfCells[kArcTolerance - 1], c.arc ? CString(u"0.0010") : CString());
        EXPECT_EQ(cells.Headers[17].IsEmpty(), !c.dynamicGas) << c.machineType;
        EXPECT_EQ(cells.Headers[kAutoTab], CString(u"Auto Tab"));
    }
}

} // namespace
