/*
 * Carries the single-part choices between the stored settings and the nest parameters, and turns
 * the placed part. Loading belongs before a run and storing after its dialog, so the next load
 * starts from what was last accepted. Turning touches the nest's first placement alone and changes
 * nothing when the layout, the instance or the part is missing.
 */
#include "nc/writer/NcSinglePartChoices.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "part/Part.h"

namespace tarnex::nc {

void LoadSinglePartChoices(const CLaserReg& s, const CConfigData& config, CNestParms& parms)
{
    parms.SlugCutParms = s.SingleSlugParms;
    parms.PierceFirst = s.SinglePierceFirst;
    parms.IgnoreTabs = s.SingleIgnoreTabs;
    parms.PierceFirstRaise = s.SingleRaiseHead;
    parms.VisionSystem = config.VisionSystem ? s.SingleVisionSystem : 0;
}

void StoreSinglePartChoices(const CPVCEtchData& pvc, CNestParms& parms, CLaserReg& s)
{
    parms.PvcEtch = pvc.Status;
    parms.EtchHole = pvc.EtchHole;
    parms.EtchHoleDia = pvc.HoleDiameter;
    parms.PvcProc = pvc.Process;
    s.SinglePvcParms = pvc;
    s.SingleSlugParms = parms.SlugCutParms;
    s.SinglePierceFirst = parms.PierceFirst;
    s.SingleIgnoreTabs = parms.IgnoreTabs;
    s.SingleRaiseHead = parms.PierceFirstRaise;
    s.SingleVisionSystem = parms.VisionSystem;
}

void ApplySingleRotate(CNest& nest, int rotate)
{
    if (rotate == 0 || nest.LayoutList.IsEmpty())
        return;
    CNestLayout& layout = *nest.LayoutList.GetHead();
    if (layout.InstanceLists.IsEmpty() || layout.InstanceLists.GetHead()->Instances.IsEmpty())
        return;
    CInstanceList& list = *layout.InstanceLists.GetHead();
    const CPart* part = nest.FindPart(list.Part);
    if (!part)
        return;
    CPartInstance& instance = *list.Instances.GetHead();
    instance.Angle = rotate == 1 ? 90 : rotate == 2 ? 180 : 270;
    instance.ComputeExtents(*part);
    // The offset moves by the same amount as the corner, so this must run before the corner is
    // zeroed: XMatrix 10 with XLoc 8 ends as 2 and 0.
    instance.XMatrix -= instance.XLoc;
    instance.YMatrix -= instance.YLoc;
    instance.XLoc = instance.YLoc = 0;
}

} // namespace tarnex::nc
