#pragma once

#include "process/editor/ProcPrmPage.h"

namespace tarnex::process {

class CProcPrmSheetModel;

// What the Cut page's multi-purpose check (8092) means for a record on a control.
enum class CutOption { Superpulse, LayeredFabric, PartCoolant, None };
CutOption CutOptionOf(const CProcPrmData& record);

// The Cut page: the cutting values in display units; feeds are whole in/min or mm/min.
class CCutPage {
public:
    CPageUnits Units;
    uint32_t Power = 0, Frequency = 0, Duty = 0, Feedrate = 0;
    uint32_t AuxPower = 0, AuxFrequency = 0, AuxDuty = 0, AuxFeedrate = 0;
    // 0 "Main", 1 "Aux." (RV-10 style records only).
    int Tab = 0;
    bool DynamicPowerControl = false;
    uint32_t DpcPercent = 0;
    bool DynamicAssistGas = false;
    // The multi-purpose check, with the meaning CutOptionOf gives.
    bool OptionCheck = false;
    bool Superpulse = false, LayeredFabric = false, PartCoolant = false;
    float PrecutDwell = 0, Kerf = 0, Thickness = 0, StandOff = 0, OptionalStandOff = 0;
    bool UseHss = false;
    int GasPort = 0; // combo index: port - 1
    int AssistGas = 0;
    uint32_t Pressure1Whole = 0, Pressure2Whole = 0;
    float Pressure1 = 0, Pressure2 = 0;
    uint32_t BurstLength = 0;
    float BurstTime = 0;
    int BeamProfile = 0;
    int Gain = 0;
    bool LossOfCut = false;
    int LightLevel = 0;
    int Threshold = 0;
    int Response = 0;

    void Load(const CProcPrmData& record);
    void Store(CProcPrmData& record) const;
    void SetMetric(bool metric);
    CPageCheck Check(const CProcPrmSheetModel& sheet, bool saving) const;

    // The feed typed into the main feed box, as it stands when the box is left: in millimetres
    // rounded to ten.
    uint32_t LeaveFeedrate(uint32_t typed) const;
    // The record's DPC feed, written at once: the main feed in in/min times the DPC percentage.
    void UpdateDpcFeedrate(CProcPrmData& record) const;

    // The three checks that decide the sheet's pages. Each first reads the page with validation;
    // a refusal leaves the check as it was. Layered fabric turned on also clears part coolant and
    // dynamic assist gas, and takes the pierce page out of ramped power and micro weld.
    CPageCheck SetDynamicPowerControl(bool on, CProcPrmSheetModel& sheet);
    CPageCheck SetDynamicAssistGas(bool on, CProcPrmSheetModel& sheet);
    CPageCheck SetOptionCheck(bool on, CProcPrmSheetModel& sheet);

    bool IsLayeredFabricChecked(const CProcPrmData& record) const
    {
        return CutOptionOf(record) == CutOption::LayeredFabric && OptionCheck;
    }

private:
    bool fiber_ = false;
    int family_ = 0;
};

} // namespace tarnex::process
