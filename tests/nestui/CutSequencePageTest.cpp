/*
 * Checks the cut sequence page and the cutoff parameters dialog through their models, without
 * widgets. The page model works straight on the document: the tests set nest parameters or
 * configuration fields and ask which controls are enabled, or call OnChanged and look at the
 * cutoffs, the redraw count and NestValid. The cutoff dialog instead edits a copy that reaches the
 * parameters only through Apply.
 */
#include "nest/Nest.h"
#include "nestui/CutSequencePageModel.h"
#include "nestui/CutoffParametersModel.h"
#include "tests/nestui/NestFixture.h"

#include <gtest/gtest.h>

using namespace tarnex::nestui;
using tarnex::CFormRow;

namespace {

struct CutSequencePage : NestDocFixture {
    CNestParms& Parms() { return *Nest().NestParms; }
    // An id is either a form row or a button; Row returns null for a button, and then the model is
    // asked directly.
    static bool Enabled(const CCutSequencePageModel& model, int id)
    {
        const CFormRow* row = model.Row(id);
        return row ? row->IsEnabled() : model.ButtonEnabled(id);
    }
};

TEST_F(CutSequencePage, PartEdgeDistanceIsAQuarterInchAtMostInEitherUnit)
{
    const CCutSequencePageModel model(*doc, CCutSequencePageModel::Kind::normal);
    const CFormRow& row = *model.Row(kIdPartEdge);
    // The limit is 0.25 inch, both ends included, and 6.35 mm is the same length. So 0.3 is too
    // much in inches but fits in millimetres.
    const struct {
        double shown;
        bool metric, fits;
    } cases[] = {{0.3, false, false}, {0.25, false, true}, {0.0, false, true}, {-0.001, false, false},
                 {6.35, true, true},  {6.5, true, false},  {0.3, true, true}};
    for (const auto& c : cases)
        EXPECT_EQ(tarnex::ShownValueFits(row, c.shown, c.metric), c.fits) << c.shown << (c.metric ? " mm" : " in");
}

TEST_F(CutSequencePage, EnableRulesFollowDivisionPlasticAndTheControl)
{
    const CCutSequencePageModel model(*doc, CCutSequencePageModel::Kind::normal);
    Parms().DivideSkeleton = 0;
    // The dependent options are switched on, so it is DivideSkeleton = 0 and not their own state
    // that disables the fields below.
    Parms().ParXAxis = Parms().ParYAxis = Parms().CreateRemnant = 1;
    for (int id : {kIdDivideFirst, kIdParallelX, kIdMaxY, kIdParallelY, kIdMaxX, kIdSheetEdge, kIdPartEdge,
                   kIdStartAtMin, kIdCreateRemnant, kIdRemnantSize, kIdCutoffSequencing, kIdCutoffEdit})
        EXPECT_FALSE(Enabled(model, id)) << id;
    EXPECT_TRUE(Enabled(model, kIdDivideSkeleton));
    Parms().DivideSkeleton = 1;
    Parms().ParYAxis = 0;
    // The limits are crossed: ParXAxis opens the Y limit and ParYAxis the X limit.
    EXPECT_TRUE(Enabled(model, kIdMaxY));
    EXPECT_FALSE(Enabled(model, kIdMaxX));
    EXPECT_TRUE(Enabled(model, kIdRemnantSize));

    config.RapidPierce = 1;
    Parms().PierceFirst = 1;
    EXPECT_TRUE(Enabled(model, kIdPierceRapid));
    EXPECT_FALSE(Enabled(model, kIdPlastic)) << "pierces first exclude plastic-coated material";
    Parms().PierceFirst = 0;
    Parms().PvcEtch = 1;
    for (int id : {kIdPierceFirst, kIdPierceRaise, kIdPierceWithinPart, kIdPierceRapid, kIdPierceM0, kIdEtchFirst})
        EXPECT_FALSE(Enabled(model, id)) << id;
    EXPECT_TRUE(Enabled(model, kIdPlasticSettings));

    // Plastic is switched off first, since it alone would keep kIdPierceFirst disabled and hide
    // the effect of the machine type.
    Parms().PvcEtch = 0;
    config.MachineType = 1; // an RV-10: not a full-feature control
    config.MacroExecutor = 0;
    EXPECT_FALSE(Enabled(model, kIdPierceFirst));
    config.MacroExecutor = 1;
    EXPECT_TRUE(Enabled(model, kIdPierceFirst));
}

TEST_F(CutSequencePage, SummaryGivesProcessRampsAndMCodesOneBlankInFront)
{
    CNestParms p;
    p.SkeletonProc = 0;
    p.CutoffRampStatus = 1;
    p.CutoffOptionalGas = 1;
    // Process, ramps and M codes each take a line, and the codes share theirs. SkeletonProc picks
    // the name, 0 for Cut and 1 for Etch.
    EXPECT_EQ(CCutSequencePageModel::BuildOptionsSummary(p, config.ProcessNames).ToUtf8(), " Cut\n Ramped Start\n M67");
    p.SkeletonProc = 1;
    p.CutoffRampStatus = 0;
    p.CutoffRampEndStatus = p.CutoffOptionalStandoff = p.CutoffAntidive = 1;
    EXPECT_EQ(CCutSequencePageModel::BuildOptionsSummary(p, config.ProcessNames).ToUtf8(),
              " Etch\n Ramped End\n M67 M45 M130");
}

TEST_F(CutSequencePage, ChoicesRefreshTheCutoffsStartAndRedrawTheSequence)
{
    CCutSequencePageModel model(*doc, CCutSequencePageModel::Kind::normal);
    int redraws = 0;
    model.Hooks.RedrawSequence = [&] { ++redraws; };
    auto* layout = new CNestLayout;
    auto* cutoff = new CCutoff;
    layout->Cutoffs.AddTail(cutoff);
    Nest().LayoutList.AddTail(layout);
    Nest().NestValid = 1;
    Parms().PartEdgeDist = 0;
    // Each of the two changes must recompute StartCut, to 1 and then to 0, and redraw once;
    // kIdIgnoreTabs adds no redraw.
    Parms().SkeletonSeq = 1;
    model.OnChanged(kIdCutoffSequencing);
    EXPECT_EQ(cutoff->StartCut, 1);
    Parms().SkeletonSeq = 0;
    model.OnChanged(kIdCutDirection);
    EXPECT_EQ(cutoff->StartCut, 0);
    EXPECT_EQ(redraws, 2);
    model.OnChanged(kIdIgnoreTabs);
    EXPECT_EQ(redraws, 2);
    EXPECT_EQ(Nest().NestValid, 1) << "the options keep the layouts";
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(CutSequencePage, EtchIdKeepsTheLayoutsUnlessItsPlaceOrSizeChanged)
{
    CCutSequencePageModel model(*doc, CCutSequencePageModel::Kind::normal);
    Nest().NestValid = 1;
    // A copy, so the document keeps its old values for TakeEtchId to compare with.
    SheetEtchIdSettings edited = Parms().EtchIDParms;
    edited.Text = u"another text";
    model.TakeEtchId(edited);
    EXPECT_EQ(Nest().NestValid, 1);
    EXPECT_EQ(Parms().EtchIDParms.Text.ToUtf8(), "another text");
    edited.Height += 0.01f;
    model.TakeEtchId(edited);
    EXPECT_EQ(Nest().NestValid, 0);
}

TEST_F(CutSequencePage, CutoffParametersWriteBackOnlyOnApply)
{
    CNestParms& p = Parms();
    settings.DsRampStart.NumSegments = 2;
    p.DisableCutoffRampStart();
    p.CutoffRampEndStatus = 1;
    p.CutoffRampEnd = std::make_unique<CRampSEData>();
    {
        CCutoffParametersModel dialog(p, &settings, {u"Cut", u"Etch"});
        EXPECT_FALSE(dialog.ButtonEnabled(CCutoffParametersModel::kIdStartSettings));
        // Each row changed here holds a pointer into the dialog's working copy. Writing through it
        // tells nobody, so OnChanged has to follow for the start ramp to be filled from the
        // settings.
        for (const CFormRow& row : dialog.Rows())
            if (row.Id == CCutoffParametersModel::kIdRampedStart)
                *std::get<int*>(row.Member) = 1;
            else if (row.Id == CCutoffParametersModel::kIdRampedEnd)
                *std::get<int*>(row.Member) = 0;
        dialog.OnChanged(CCutoffParametersModel::kIdRampedStart);
        EXPECT_EQ(dialog.StartRamp().NumSegments, 2) << "the settings' default ramp";
        EXPECT_EQ(p.CutoffRampStatus, 0) << "nothing is written before OK";
        dialog.Apply();
    }
    // Status and ramp object move together: a status of 1 comes with a ramp, 0 with a null
    // pointer.
    EXPECT_EQ(p.CutoffRampStatus, 1);
    ASSERT_TRUE(p.CutoffRampStart);
    EXPECT_EQ(p.CutoffRampStart->NumSegments, 2);
    EXPECT_EQ(p.CutoffRampEndStatus, 0);
    EXPECT_FALSE(p.CutoffRampEnd);
    EXPECT_TRUE(p.RampsAgree());
}

} // namespace
