/*
 * Builds the tool tips of the pierce page, the cut page and the layered-fabric table header from
 * the values that stand at the moment of the call. The two page functions return pairs of control
 * id and text, adding entries in stages and returning early, so a control to which no entry
 * applies is simply absent from the list. Both first work out whether the process monitor applies,
 * from the machine configuration and the record's laser code. Several texts quote current numbers
 * such as the dwell, so a list is out of date once those values change and has to be built again.
 */
#include "process/editor/PageToolTips.h"

#include "config/ConfigData.h"
#include "process/editor/CutPage.h"
#include "process/editor/PiercePages.h"
#include "process/editor/ProcPrmSheetModel.h"
#include "process/library/ProcPrmData.h"

namespace tarnex::process {

namespace {

// The title is wrapped in a CString first so that + joins text; two bare literals could not be
// added.
CString Tip(const char16_t* title, const CString& body) { return CString(title) + u":\n" + body; }

// The format has to hold one floating-point field, such as %1.2f, to match the double passed in.
CString Format(const char16_t* format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

// Fills two floating-point fields in order. The check-time tip passes the same value twice because
// its text quotes it in two places.
CString Format(const char16_t* format, double first, double second)
{
    CString text;
    text.Format(format, first, second);
    return text;
}

// With either of these laser codes both pages treat the process monitor as not applying, whatever
// the configuration says.
bool ShortPulseCode(const CProcPrmData& r) { return r.laserCode == 3 || r.laserCode == 12; }

// The mode list's tip: its title and what the mode does, with pierce-thru detection where on.
CString ModeTip(int mode, double dwell, bool detecting)
{
    // The detection suffix goes between the title and the colon, so the heading can read "Fixed
    // Dwell Time pierce mode with Pierce-Thru Detection :".
    const auto tip = [](const char16_t* title, const CString& body, bool detection) {
        CString text(title);
        if (detection)
            text += u" with Pierce-Thru Detection";
        return text + u" :\n" + body;
    };
    switch (mode) {
    case 0:
        return tip(u"No Pierce mode",
                   CString(u"G84 execution starts with the cut cycle. No pierce sequence is executed.\nIn this mode, "
                           u"G84 functions the same as G85."),
                   false);
    case 1:
        // With detection on, the dwell is only the typical time and the pierce may run to twice
        // that. A dwell of 1.5 gives "3.00 seconds" here, while the plain text further down quotes
        // 1.50.
        if (detecting)
            return tip(u"Fixed Dwell Time pierce mode",
                       Format(u"G84 initiates a pierce sequence that will terminate when either\n  (1) pierce-thru is "
                              u"detected or\n  (2) the maximum dwell time (%1.2f seconds) elapses. \nThis is followed "
                              u"by the cut cycle.",
                              2 * dwell),
                       true);
        return tip(u"Fixed Dwell Time pierce mode",
                   Format(u"G84 initiates a pierce sequence with a fixed time duration of %1.2f seconds, followed by "
                          u"the cut cycle.",
                          dwell),
                   false);
    case 2: {
        CString body(u"G84 initiates a ramped-power pierce sequence based on the Ramped Pierce Parameters page "
                     u"settings, followed by the cut cycle.");
        if (detecting)
            body += u"  Pierce-Thru detection may terminate the pierce sequence before the ramp pattern is complete.";
        return tip(u"Ramped Power pierce mode", body, detecting);
    }
    case 3:
        // No suffix is asked for, since the body itself tells of pierce-thru. The limit is twice
        // the dwell whether or not detecting is set.
        return tip(u"Adaptive pierce mode",
                   Format(u"The Process Monitor controls laser pulsing to achieve the shortest possible pierce time "
                          u"while avoiding blowouts. The pierce sequence is complete when pierce-thru is detected, or "
                          u"after %1.2f seconds, whichever occurs first.",
                          2 * dwell),
                   false);
    case 4:
        return tip(u"Micro Weld pierce mode",
                   Format(u"This mode enables the use of G84 T6 to initiate a Micro Weld sequence with a duration of "
                          u"%1.2f seconds instead of the normal pierce/cut process. There is no cut cycle.",
                          dwell),
                   false);
    default:
        // An unknown mode gives an empty text, which makes PierceToolTips leave out the entry of
        // the mode list.
        return {};
    }
}

} // namespace

// Page values come from p and machine facts from the sheet's record; neither is changed. The
// returns part of the way through matter: the entries after each one presuppose the condition it
// tested.
CPageToolTips PierceToolTips(const CPiercePage& p, const CProcPrmSheetModel& sheet)
{
    const CProcPrmData& r = sheet.Record();
    const CConfigData& cfg = r.Config();
    const bool monitor = cfg.ProcessMonitor && !ShortPulseCode(r);
    // Monitor, check box and mode must all agree. This flag only shapes the wording of the mode
    // and dwell tips; the later entries are gated by monitor and DetectThru, without asking about
    // the mode.
    const bool detecting = monitor && p.DetectThru && p.IsProcessMonitorMode(r);
    const double dwell = p.Dwell;
    CPageToolTips tips;

    if (CString mode = ModeTip(p.Mode, dwell, detecting); !mode.IsEmpty())
        tips.push_back({8160, mode});
    CString dwellBody(u"This is the pierce sequence duration - how long the beam and assist gas are ON for "
                      u"piercing. If Ramped Pierce Standoff or Ramped Pierce Focus is used, this setting specifies "
                      u"the ramp time.");
    // This note and the next are independent, so ramped mode with detection active puts both under
    // the dwell text, each after a blank line.
    if (p.Mode == kPierceRamped)
        dwellBody += u"\n\nNote:  Since Ramped Power pierce mode is active, the pierce dwell is the sum of the ramp "
                     u"step times on the Ramped Pierce Parameters page and cannot be edited from the Pierce "
                     u"Parameters window.";
    if (detecting)
        dwellBody += u"\n\n" + Format(u"Note:  Since Pierce-Thru Detection is active, this is only the \"typical\" "
                                      u"pierce dwell. The actual pierce time may be shorter or longer than %1.2f "
                                      u"seconds, depending on when pierce-thru is detected.",
                                      dwell);
    tips.push_back({8002, Tip(u"Pierce dwell", dwellBody)});
    CString zHold(u"This prevents the cut from being affected by the pierce mound.  For this amount of travel after "
                  u"the pierce, the Z axis is held stationary.");
    // The note follows the cut page's check box, so a change on that page alters a tip of this
    // one.
    if (sheet.Cut.LossOfCut)
        zHold += u"\n\nNote:  Loss of Cut Detection is disabled while the nozzle tip is inside the Z Hold Distance "
                 u"zone.";
    tips.push_back({8119, Tip(u"Z hold distance", zHold)});

    // Without the monitor the list ends here, with the mode, dwell and Z hold entries at most.
    if (!monitor)
        return tips;
    CString detect = Format(u"This turns on Pierce-through detection. If the box is not checked, the pierce sequence "
                            u"will continue for the Pierce dwell time indicated above (%1.2f seconds).",
                            dwell);
    // Only a note is added here; DetectThru itself is read as the page holds it and is not
    // switched on by this function.
    if (p.Mode == kPierceAdaptive)
        detect += u"\n\nNote:  Pierce-Thru Detection is automatically enabled when Adaptive pierce mode is active.";
    tips.push_back({8164, Tip(u"Detect pierce-thru", detect)});
    if (!p.DetectThru)
        return tips;
    const double check = p.CheckTime;
    tips.push_back(
        {8166, Tip(u"Pierce-thru check time",
                   Format(u"To detect pierce-thru, the process light level must remain low for at least this long "
                          u"(%1.2f seconds).  This prevents erroneous pierce-thru indications caused by momentary "
                          u"flickering of the process light. \r The beam will remain on for this time period (%1.2f "
                          u"seconds) after pierce-thru occurs.  This value should be longer for thicker materials, up "
                          u"to about .5 seconds for 1\" plate. \nDo not use a value of 0.",
                          check, check))});
    tips.push_back({8175, Tip(u"Maximum pierce dwell",
                              CString(u"This is the longest pierce time allowed when Pierce-through detection is "
                                      u"used. If a pierce occurs directly over a slat, pierce-through may not be "
                                      u"detected and the pierce sequence will terminate after this dwell time. The "
                                      u"Maximum pierce dwell is always double the typical dwell."))});
    // The head decides which controls are explained: two thresholds with this head, one nozzle
    // type otherwise. Ids 8282 and 8285 therefore never share a list with 8169.
    if (cfg.VeviduvoHead) {
        tips.push_back({8282, Tip(u"Pierce-thru threshold",
                                  CString(u"This specifies the level of light intensity used to indicate that "
                                          u"pierce-thru has occurred. The optimum threshold value will vary based on "
                                          u"the nozzle used and type of material. Increasing the threshold value will "
                                          u"increase the level of light intensity used."))});
        tips.push_back({8285, Tip(u"Adaptive pierce threshold",
                                  CString(u"This value is used to control the pulse timing for Adaptive Pierce. The "
                                          u"optimum threshold value will vary based on the nozzle used and type of "
                                          u"material. Increasing the threshold value will increase the time between "
                                          u"pulses."))});
    } else {
        tips.push_back({8169, Tip(u"Nozzle Type",
                                  CString(u"Nozzles are split into three categories based on how much process light "
                                          u"they admit: High, Medium and Low.  Nozzles with larger orifices and shiny "
                                          u"internal surfaces are high light admitters.  This information determines "
                                          u"thresholds used for Pierce-Thru Detection and Adaptive Piercing. "))});
    }
    return tips;
}

CPageToolTips CutToolTips(const CCutPage& c, const CProcPrmSheetModel& sheet)
{
    const CProcPrmData& r = sheet.Record();
    const CConfigData& cfg = r.Config();
    CPageToolTips tips;
    // The tips of this page all concern the process monitor, so the list stays empty where it does
    // not apply.
    if (!cfg.ProcessMonitor || ShortPulseCode(r))
        return tips;
    tips.push_back({8172, Tip(u"Loss of Cut Detection Enable",
                              CString(u"This turns on loss-of-cut detection: while cutting, the process monitor "
                                      u"watches the process light and stops the program when the cut is lost."))});
    // This stands before the LossOfCut test, so the gain is explained even while detection is off.
    // It is also the one entry without a title, as it does not go through Tip.
    if (cfg.VeviduvoHead)
        tips.push_back({8289, CString(u"The process monitor's amplification of the light signal.")});
    if (!c.LossOfCut)
        return tips;
    // As on the pierce page, the head selects one of two controls, here a threshold or a light
    // intensity.
    if (cfg.VeviduvoHead)
        tips.push_back({8286, Tip(u"Loss of cut threshold",
                                  CString(u"The light level below which the cut counts as lost. It is kept in steps "
                                          u"of 10."))});
    else
        tips.push_back({8174, Tip(u"Light intensity",
                                  CString(u"How much process light the nozzle and material give while cutting: the "
                                          u"detection's thresholds follow it."))});
    // The && binds tighter than the ?:, so id 8339 needs both the fiber control and this head.
    // Other machines get 8175, which the pierce page uses for its maximum dwell, so the lists of
    // the two pages cannot be merged by id alone.
    tips.push_back({cfg.IsFiberControl() && cfg.VeviduvoHead ? 8339 : 8175,
                    Tip(u"Response time",
                        CString(u"How long the light must stay low before the cut counts as lost. A slow response "
                                u"ignores short flickers of the process light."))});
    return tips;
}

CString FabricHeaderToolTip(int column, const CPageUnits& u)
{
    // Power reads the same in both unit systems; only the feed and pressure headers ask u for the
    // unit.
    switch (column) {
    case 1:
        return CString(u"Cutting power (Watts)");
    case 2:
        // Starting from a CString lets + join the pieces. A metric page gives "Cutting feedrate
        // (mm/min.)", the other "Cutting feedrate (IPM)".
        return CString(u"Cutting feedrate (") + (u.IsMetric() ? u"mm/min." : u"IPM") + u")";
    case 3:
        return CString(u"Assist gas pressure (") + (u.IsMetric() ? u"kPa." : u"PSI") + u")";
    default:
        return {};
    }
}

} // namespace tarnex::process
