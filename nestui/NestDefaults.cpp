/*
 * Carries nest defaults between the settings, a nest's parameters and the cutoff rules kept by
 * material. Two field tables, EachDefault and EachCutoffField, name the pairs once, and the
 * caller's copy function decides which side is written, so that reading and storing cannot drift
 * apart. The ramps do not fit a plain assignment, because each is a switch together with a
 * separately held data object, so they are handled after the table has been walked.
 */
#include "nestui/NestDefaults.h"

#include "config/DefaultSheetCutoffs.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"

#include <memory>

namespace tarnex::nestui {
namespace {

// The settings' nest defaults and the nest's own fields they become, one pair each, walked in
// both directions.
template <class Reg, class Nest, class Copy> void EachDefault(Reg& r, Nest& n, Copy copy)
{
    // The parameters are used without a test, so a caller creates them or returns before it comes
    // here.
    auto& p = *n.NestParms;
    copy(r.TypeOfFit, p.Method);
    copy(r.StartingNestCorner, p.NestCorner);
    copy(r.NestingDirection, p.NestDirection);
    copy(r.MinimumPartSpacing, p.Spacing);
    copy(r.CommonEdgeFlag, p.CommonLine);
    copy(r.CommonEdgeLength, p.CL_Length);
    copy(r.CommonEdgeProx, p.CommonLineProx);
    copy(r.NestPartsInParts, p.PartInSlug);
    copy(r.NestPartsInVoidsFirst, p.SlugFirst);
    copy(r.FitMaxPartsOnLastSheet, p.FillerOnLast);
    copy(r.MasterPlateFlag, p.MasterPlate);
    copy(r.ExpectedUtilization, p.MasterUtil);
    copy(r.CreateRemnant, p.CreateRemnant);
    copy(r.SequencingMethod, p.SeqMethod);
    copy(r.SequencingDirection, p.CutDirection);
    copy(r.SequenceStartCorner, p.CutCorner);
    copy(r.TypeOfCutSequence, p.CutStyle);
    copy(r.DivideSkeleton, p.DivideSkeleton);
    copy(r.DsParallelXAxis, p.ParXAxis);
    copy(r.DsParallelYAxis, p.ParYAxis);
    copy(r.DsDivideBeforeNest, p.DivideFirst);
    copy(r.DsMaxXDimension, p.MaxX);
    copy(r.DsMaxYDimension, p.MaxY);
    copy(r.DsSheetEdge, p.SheetEdgeDist);
    copy(r.DsSequence, p.SkeletonSeq);
    copy(r.DsProcess, p.SkeletonProc);
    // Only the switches of the two ramps pass through this table; the ramp data follow in the
    // callers.
    copy(r.DsUseRampStart, p.CutoffRampStatus);
    copy(r.DsRampFirst, p.CutoffRampFirst);
    copy(r.DsUseRampEnd, p.CutoffRampEndStatus);
    copy(r.DsUseOptGas, p.CutoffOptionalGas);
    copy(r.DsUseOptStandoff, p.CutoffOptionalStandoff);
    copy(r.PvcEtch, p.PvcEtch);
    copy(r.PvcEtchHole, p.EtchHole);
    copy(r.PvcHoleDiameter, p.EtchHoleDia);
    copy(r.PvcProcess, p.PvcProc);
    copy(r.PvcRaiseHead, p.PvcHeadRaise);
    copy(r.PierceFirst, p.PierceFirst);
    copy(r.PierceFirst1, p.PierceFirstPart);
    copy(r.PierceFirst2, p.PierceFirstRaise);
    copy(r.PierceFirst3, p.PierceFirstRapid);
    copy(r.PierceFirst4, p.PierceFirstM0);
    copy(r.EtchFirst, p.EtchFirst);
    copy(r.SlugCutUp, p.SlugCutParms);
    copy(r.SheetEtchId, p.EtchIDParms);
    // These last three belong to the nest itself and not to its parameters, which is why the whole
    // nest is passed in.
    copy(r.BestSheetSize, n.BestSize);
    copy(r.BestSizeLayout, n.BestSizePerLayout);
    copy(r.UnlimitedSheets, n.UnlimitedSheets);
}

// The cutoff rule's fields and the nest parameters they fill, walked in both directions.
template <class Rule, class Parms, class Copy> void EachCutoffField(Rule& s, Parms& p, Copy copy)
{
    // The ramp switches are left out here, since a rule's switch counts only together with its
    // ramp data. A field added to this table is both applied and stored.
    copy(s.DivideSkeleton, p.DivideSkeleton);
    copy(s.ParallelX, p.ParXAxis);
    copy(s.ParallelY, p.ParYAxis);
    copy(s.DivideBeforeNest, p.DivideFirst);
    copy(s.MaxX, p.MaxX);
    copy(s.MaxY, p.MaxY);
    copy(s.SheetEdge, p.SheetEdgeDist);
    copy(s.PartEdge, p.PartEdgeDist);
    copy(s.Sequence, p.SkeletonSeq);
    copy(s.Process, p.SkeletonProc);
    copy(s.RampStartFirst, p.CutoffRampFirst);
    copy(s.OptionalGas, p.CutoffOptionalGas);
    copy(s.Antidive, p.CutoffAntidive);
    copy(s.MinEdge, p.CutoffMinEdge);
    copy(s.M67DwellOn, p.CutoffM67Dwell);
    copy(s.M67DwellTime, p.CutoffM67DwellValue);
    copy(s.OptionalStandoff, p.CutoffOptionalStandoff);
    copy(s.CreateRemnant, p.CreateRemnant);
    copy(s.MinRemnantSize, p.MinRemnantSize);
}

// Turns one ramp on with its data or off altogether; the data are not looked at when the ramp goes
// off.
void SetRamp(CNestParms& p, bool start, bool on, const CRampSEData& ramp)
{
    if (start)
        on ? p.EnableCutoffRampStart(ramp) : p.DisableCutoffRampStart();
    else
        on ? p.EnableCutoffRampEnd(ramp) : p.DisableCutoffRampEnd();
}

} // namespace

void NestParmsFromSettings(const CLaserReg& settings, CNest& nest)
{
    // A nest that has parameters keeps the same object, so pointers to it stay good.
    if (!nest.NestParms)
        nest.NestParms = std::make_unique<CNestParms>();
    EachDefault(settings, nest, [](const auto& from, auto& to) { to = from; });
    CNestParms& p = *nest.NestParms;
    // Runs after the table, which has just set the plain ramp switches, and brings the ramp data
    // in line with them.
    SetRamp(p, true, settings.DsUseRampStart != 0, settings.DsRampStart);
    SetRamp(p, false, settings.DsUseRampEnd != 0, settings.DsRampEnd);
}

void NestParmsToSettings(const CNest& nest, CLaserReg& settings)
{
    if (!nest.NestParms)
        return;
    EachDefault(settings, nest, [](auto& to, const auto& from) { to = from; });
    const CNestParms& p = *nest.NestParms;
    // A nest without ramp data leaves the ramp kept in the settings as it was, although the switch
    // above has been copied.
    if (p.CutoffRampStart)
        settings.DsRampStart.Copy(*p.CutoffRampStart);
    if (p.CutoffRampEnd)
        settings.DsRampEnd.Copy(*p.CutoffRampEnd);
}

bool ApplyDefaultCutoffRule(CNest& nest, CDefaultSheetCutoffList& rules)
{
    if (!nest.NestParms)
        return false;
    CNestParms& p = *nest.NestParms;
    CSheetCutoffSettings rule;
    // The material is the one field filled in before the lookup; the rest comes from the rule
    // found. Without a rule the nest's parameters are not touched.
    rule.Material = nest.Material;
    if (!rules.Apply(rule))
        return false;
    EachCutoffField(rule, p, [](const auto& from, auto& to) { to = from; });
    // A ramp needs both its switch and its data: a rule with the switch at 1 but no ramp turns the
    // ramp off, and the empty ramp passed then is not used.
    SetRamp(p, true, rule.RampStartStatus != 0 && rule.RampStart, rule.RampStart ? *rule.RampStart : CRampSEData());
    SetRamp(p, false, rule.RampEndStatus != 0 && rule.RampEnd, rule.RampEnd ? *rule.RampEnd : CRampSEData());
    return true;
}

void StoreCutoffRule(const CNest& nest, CDefaultSheetCutoffList& rules)
{
    if (!nest.NestParms)
        return;
    const CNestParms& p = *nest.NestParms;
    CSheetCutoffSettings rule;
    rule.Material = nest.Material;
    EachCutoffField(rule, p, [](auto& to, const auto& from) { to = from; });
    // Switch and data are stored separately, so a ramp that is off but still has data keeps them
    // in the rule.
    rule.RampStartStatus = p.CutoffRampStatus;
    rule.RampEndStatus = p.CutoffRampEndStatus;
    if (p.CutoffRampStart) {
        rule.RampStart = std::make_unique<CRampSEData>();
        rule.RampStart->Copy(*p.CutoffRampStart);
    }
    if (p.CutoffRampEnd) {
        rule.RampEnd = std::make_unique<CRampSEData>();
        rule.RampEnd->Copy(*p.CutoffRampEnd);
    }
    rules.StoreFromSheet(rule);
}

} // namespace tarnex::nestui
