/*
 * Checks which controls get a tool tip and what the tips say, for the pierce page, the cut page
 * and the fabric table's headers. The fixture opens a sheet for a laser code; the tests then
 * change page values or the configuration and ask for the tips again, with no reload in between.
 * Tips come back as pairs of control number and text, which two helpers split into a list of
 * numbers and the text for one number.
 */
#include "tests/process/editor/EditorFixtures.h"

#include "process/editor/PageToolTips.h"
#include "process/editor/ProcPrmSheetModel.h"

#include <algorithm>
#include <memory>

using namespace tarnex::process;
using namespace tarnex::process::test;

namespace {

class PageToolTips : public LibraryTest {
protected:
    CProcPrmSheetModel& Open(int code)
    {
        doc = std::make_unique<CProcPrmDocument>(config, ui);
        doc->Record().SetDefaults(code);
        sheet = std::make_unique<CProcPrmSheetModel>(*doc, false);
        sheet->LoadPages();
        sheet->RebuildPages();
        return *sheet;
    }
    // Keeps the order of the tips, so comparing with a list checks order and repeats as well as
    // membership.
    static std::vector<int> Ids(const CPageToolTips& tips)
    {
        std::vector<int> ids;
        for (const auto& tip : tips)
            ids.push_back(tip.first);
        return ids;
    }
    static std::string Text(const CPageToolTips& tips, int id)
    {
        const auto it = std::find_if(tips.begin(), tips.end(), [id](const auto& t) { return t.first == id; });
        // The marker text lets a missing tip be told apart from an empty one.
        return it == tips.end() ? std::string("<none>") : it->second.ToUtf8();
    }
    std::unique_ptr<CProcPrmDocument> doc;
    std::unique_ptr<CProcPrmSheetModel> sheet;
};

} // namespace

// Which controls have a tip follows the process monitor, the detection and the head.
TEST_F(PageToolTips, PierceTipsFollowTheDetection)
{
    // Laser code 13 can have a process monitor, but none is configured yet, so just the mode,
    // dwell and Z hold tips are expected.
    CProcPrmSheetModel& s = Open(13);
    s.Pierce.Mode = 1;
    s.Pierce.Dwell = 0.5f;
    s.Pierce.DetectThru = false;
    EXPECT_EQ(Ids(PierceToolTips(s.Pierce, s)), (std::vector<int>{8160, 8002, 8119})) << "no process monitor";
    // The dwell of 0.5 is written into the sentence with two decimals.
    EXPECT_EQ(Text(PierceToolTips(s.Pierce, s), 8160),
              "Fixed Dwell Time pierce mode :\nG84 initiates a pierce sequence with a fixed time duration of 0.50 "
              "seconds, followed by the cut cycle.");

    // Changed on the open sheet: the next call has to see it without the sheet being loaded again.
    config.ProcessMonitor = 1;
    EXPECT_EQ(Ids(PierceToolTips(s.Pierce, s)), (std::vector<int>{8160, 8002, 8119, 8164}));
    s.Pierce.DetectThru = true;
    s.Pierce.CheckTime = 0.25f;
    const CPageToolTips on = PierceToolTips(s.Pierce, s);
    // Turning detection on adds three tips after its own switch, 8164. The maximum dwell quoted in
    // the mode tip is 2 * 0.50 = 1.00 seconds.
    EXPECT_EQ(Ids(on), (std::vector<int>{8160, 8002, 8119, 8164, 8166, 8175, 8169}));
    EXPECT_EQ(Text(on, 8160).substr(0, 62), "Fixed Dwell Time pierce mode with Pierce-Thru Detection :\nG84 ");
    EXPECT_NE(Text(on, 8160).find("maximum dwell time (1.00 seconds)"), std::string::npos) << "twice the dwell";
    EXPECT_NE(Text(on, 8002).find("\n\nNote:  Since Pierce-Thru Detection is active"), std::string::npos);
    EXPECT_NE(Text(on, 8166).find("(0.25 seconds).  This"), std::string::npos);
    EXPECT_NE(Text(on, 8166).find("this time period (0.25 seconds)"), std::string::npos);

    config.VeviduvoHead = 1;
    // Number 8169 gives way to 8282 and 8285, while the tips before it stay as they were.
    EXPECT_EQ(Ids(PierceToolTips(s.Pierce, s)), (std::vector<int>{8160, 8002, 8119, 8164, 8166, 8175, 8282, 8285}))
        << "the head's thresholds replace the nozzle type";

    // Precision and clean pierce have no mode tip; the laser types 3 and 12 have no process monitor.
    s.Pierce.Mode = 6;
    EXPECT_EQ(Text(PierceToolTips(s.Pierce, s), 8160), "<none>");
    // Opening another sheet ends the first one, so the earlier reference must not be used from
    // here on. Monitor and head are still configured, and three tips remain because of the laser
    // type.
    CProcPrmSheetModel& shortPulse = Open(3);
    EXPECT_EQ(Ids(PierceToolTips(shortPulse.Pierce, shortPulse)).size(), 3u);
}

TEST_F(PageToolTips, ZHoldAndRampedNotesAndCutAndFabricTips)
{
    CProcPrmSheetModel& s = Open(13);
    // Mode 2 is ramped power. Its note is attached to the dwell tip, while the loss of cut setting
    // below changes the Z hold tip.
    s.Pierce.Mode = 2;
    s.Cut.LossOfCut = true;
    const CPageToolTips pierce = PierceToolTips(s.Pierce, s);
    EXPECT_NE(Text(pierce, 8002).find("Since Ramped Power pierce mode is active"), std::string::npos);
    EXPECT_NE(Text(pierce, 8119).find("Loss of Cut Detection is disabled"), std::string::npos);

    EXPECT_TRUE(CutToolTips(s.Cut, s).empty()) << "no process monitor, no cut tips";
    config.ProcessMonitor = 1;
    EXPECT_EQ(Ids(CutToolTips(s.Cut, s)), (std::vector<int>{8172, 8174, 8175}));
    s.Cut.LossOfCut = false;
    // With detection off its switch keeps its tip, and the two tips that go with active detection
    // disappear.
    EXPECT_EQ(Ids(CutToolTips(s.Cut, s)), (std::vector<int>{8172}));
    EXPECT_EQ(Text(CutToolTips(s.Cut, s), 8172).substr(0, 30), "Loss of Cut Detection Enable:\n");

    // The first argument picks the column and the second the units: false gives inch units, true
    // metric ones.
    EXPECT_EQ(FabricHeaderToolTip(2, CPageUnits::Of(false)).ToUtf8(), "Cutting feedrate (IPM)");
    EXPECT_EQ(FabricHeaderToolTip(2, CPageUnits::Of(true)).ToUtf8(), "Cutting feedrate (mm/min.)");
    EXPECT_EQ(FabricHeaderToolTip(3, CPageUnits::Of(true)).ToUtf8(), "Assist gas pressure (kPa.)");
    EXPECT_EQ(FabricHeaderToolTip(1, CPageUnits::Of(true)).ToUtf8(), "Cutting power (Watts)");
}
