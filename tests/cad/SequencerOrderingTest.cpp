// The conversion's feature order through the part-editing subsystem's sequencer.
#include "cad/CadFile.h"
#include "cad/DxfConvert.h"
#include "config/LaserReg.h"
#include "program/SequencerOrdering.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>
#include <string>
#include <unistd.h>

namespace {

// A strip with three holes drawn far end first; the holes' centres in the part's cut order.
std::vector<int> CutOrder(ICadFeatureOrdering* ordering, int featAvoid)
{
    CCadFile drawing;
    CLayerItem* layer = drawing.FindOrAddLayer(CString(u"0"));
    auto line = [&](double x1, double y1, double x2, double y2) { drawing.AddEntity(layer)->SetLine(x1, y1, x2, y2); };
    line(0, 0, 20, 0), line(20, 0, 20, 4), line(20, 4, 0, 4), line(0, 4, 0, 0);
    for (const double x : {17.0, 9.0, 3.0})
        drawing.AddEntity(layer)->SetCircle(0.5, x, 2);
    CadConvertSettings settings{CLaserReg{}};
    settings.Units = 1;
    settings.FeatAvoid = featAvoid;
    tarnex::CHeadlessInteraction interaction;
    CadConvertContext context;
    context.Interaction = &interaction;
    context.Services = &tarnex::part::NeutralPartServices();
    context.Ordering = ordering;
    const CString out = tarnex::JoinPath(tarnex::TempFolder(),
                                         CString::FromUtf8("cad-ordering-test-" + std::to_string(getpid()) + ".prt"));
    std::vector<int> centres;
    if (drawing.ConvertToPart(CString(u"strip.dxf"), out, settings, context) != tarnex::kStatusSuccess)
        return centres;
    CPart part(tarnex::part::NeutralPartServices());
    part.Load(out);
    std::remove(tarnex::ToNative(out).c_str());
    for (const CPartFeature* f : part.Features)
        centres.push_back(int(std::lround((f->Extents.MinX + f->Extents.MaxX) / 2)));
    return centres;
}

TEST(SequencerOrdering, OrdersTheConvertedPartsFeatures)
{
    // Without the sequencer the drawing's order stays; nearest first starts at the origin; feature
    // avoidance sweeps the row without passing over a cut hole.
    EXPECT_EQ(CutOrder(nullptr, 0), (std::vector<int>{17, 9, 3}));
    CSequencerFeatureOrdering ordering(nullptr, tarnex::part::NeutralPartServices(), nullptr);
    EXPECT_EQ(CutOrder(&ordering, 0), (std::vector<int>{3, 9, 17}));
    EXPECT_EQ(ordering.LastStatus(), tarnex::kStatusSuccess);
    const std::vector<int> avoided = CutOrder(&ordering, 1);
    EXPECT_EQ(ordering.LastStatus(), tarnex::kStatusSuccess);
    EXPECT_TRUE(avoided == (std::vector<int>{3, 9, 17}) || avoided == (std::vector<int>{17, 9, 3})) << avoided.size();
}

} // namespace
