#pragma once

#include "platform/CString.h"
#include "platform/FormRow.h"
#include "platform/Interaction.h"
#include "process/records/ParmSetCodec.h"

#include <map>
#include <set>
#include <vector>

class CParmTableFile;

namespace tarnex::process {

// The editor of one X-code set of the RV-10 and RV-30 parameter tables, without its window: the
// set's values in display units, the pierce set shown in the PECK column, which boxes show and
// which are enabled, and storing into the table.
class CParmEditModel {
public:
    enum : int {
        kCode = 1535,
        kGroup = 1536,
        kPierceMode = 1537,
        kCutMode = 1538,
        kPiercePower = 1539,
        kCutPower = 1540,
        kPierceFreq = 1541,
        kPierceDuty = 1542,
        kPierceDwell = 1543,
        kPierceGas = 1544,
        kPierceCoolant = 1545,
        kPiercePressure = 1546,
        kPierceStandoff = 1547,
        kCutFreq = 1548,
        kCutDuty = 1549,
        kCutDwell = 1550,
        kCutGas = 1551,
        kCutCoolant = 1552,
        kCutPressure = 1553,
        kCutStandoff = 1554,
        kDpcFeed = 1555,
        kDpcMinimum = 1556,
        kM67 = 1557,
        kThickness = 1558,
        kKerf = 1559,
        kFeed = 1560,
        kHead = 1561,
        kLens = 1562,
        kNozzle = 1563,
        kFocus = 1564,
        kRamped = 1565,
        kName = 1582,
    };
    enum class CopyResult { Stored, SameCode, Refused };

    CParmEditModel(CParmTableFile& table, int code, bool metric, bool rapidPierce, const CString& libraryPath);
    virtual ~CParmEditModel() = default;

    CParmSetValues Values;
    // 0, 1 or 2, shown as "1", "2", "3": the normal pierce, rapid pierce, none.
    int PierceSet = 0;

    CParmTableFile& Table() const { return table_; }
    int Code() const { return code_; }
    bool Metric() const { return metric_; }
    bool RapidPierce() const { return rapidPierce_; }
    const CParmUnits& Units() const { return units_; }
    const CString& LibraryPath() const { return libraryPath_; }
    virtual bool IsRV30() const = 0;
    virtual int PierceSetBox() const = 0;

    // The boxes in exchange order for the pierce set shown, with their ranges for the values read.
    virtual std::vector<CFormRow> Fields() = 0;
    // The list texts of a combo box.
    virtual std::vector<CString> Items(int id) const;
    // Recomputes which boxes show, which are enabled and the texts set in place of values.
    virtual void UpdateControls() = 0;
    bool IsVisible(int id) const { return hidden_.count(id) == 0; }
    bool IsEnabled(int id) const { return disabled_.count(id) == 0; }
    // A text shown in a box in place of its value ("CH12" on a DC channel), or empty.
    CString ShownText(int id) const;
    // Whether the saving exchange reads and checks the box now.
    bool IsChecked(int id) const { return IsVisible(id) && IsEnabled(id) && ShownText(id).IsEmpty(); }

    // The check the ranges cannot make: a message and the box it belongs to, or an empty message.
    virtual CString CheckRules(int& badId);
    // The pierce set changes once the values of the old one have been read.
    void ChangePierceSet(int set);

    // Writes the values into the set and marks the table modified; an unedited name keeps its slots.
    void StoreSet(CParmSet& target);
    void StoreSet() { StoreSet(table_.values[size_t(code_)]); }
    // After the values were read: onto another code, with the question, keeping its material group.
    CopyResult Copy(int target, IInteraction& interaction);
    // The mode's list text of the side as it is shown.
    CString PierceModeText() const;
    CString CutModeText() const;

protected:
    void Hide(int id) { hidden_.insert(id); }
    void Disable(int id) { disabled_.insert(id); }
    void HideUnless(bool shown, std::initializer_list<int> ids);
    void DisableUnless(bool enabled, std::initializer_list<int> ids);
    void ResetControls();
    virtual void Encode(const CParmSetValues& values, CParmSet& target) const = 0;
    // The values as the set held them when the editor opened, in the display unit.
    CParmSetValues read_;
    // The rapid pierce set in the pierce column: a fixed frequency, duty and mode, its own values.
    void AddRapidFields(std::vector<CFormRow>& f, int cool, int airOff, int airOn, double coolMax, double airMax);
    // The pierce mode the column shows: the set's own on set 1, "CW" on set 2, "NONE" on set 3.
    int ShownPierceMode() const;

    std::map<int, CString> texts_;
    // What the boxes of the column show where a set has no value of its own.
    int shownMode_ = 0, shownFreq_ = 2000, shownDuty_ = 100, shownRamp_ = 0;

private:
    CParmTableFile& table_;
    int code_;
    bool metric_;
    bool rapidPierce_;
    CParmUnits units_;
    CString libraryPath_;
    CString originalName_;
    CParmSet original_{};
    std::set<int> hidden_, disabled_;
};

class CRV10ParmEditModel : public CParmEditModel {
public:
    enum : int {
        kRampStartFreq = 1566,
        kRampStartDuty = 1567,
        kRampHold = 1568,
        kRampEndFreq = 1569,
        kRampEndDuty = 1570,
        kBurst = 1571,
        kPierceSet = 1583,
        kRampTime = 1584,
        kCool = 1586,
        kAirOff = 1587,
        kAirOn = 1588,
        kBeamTimeLabel = 1734,
        kAirTimeLabel = 1735,
    };
    CRV10ParmEditModel(CParmTableFile& table, int code, bool metric, bool rapidPierce, const CString& libraryPath);
    bool IsRV30() const override { return false; }
    int PierceSetBox() const override { return kPierceSet; }
    std::vector<CFormRow> Fields() override;
    void UpdateControls() override;

protected:
    void Encode(const CParmSetValues& values, CParmSet& target) const override;
};

class CRV30ParmEditModel : public CParmEditModel {
public:
    enum : int {
        kBurstTime = 1583,
        kNear = 1584,
        kFar = 1586,
        kRmp3Power = 1588,
        kRmp4Power = 1589,
        kStep3Time = 1590,
        kStep4Time = 1591,
        kStep5Time = 1592,
        kRmp2Power = 1593,
        kRmp5Power = 1594,
        kCoolPower = 1595,
        kCool = 1596,
        kAirOff = 1597,
        kAirOn = 1598,
        kStartPower = 1599,
        kRmp1Power = 1600,
        kPierceSet = 1601,
        kStep1Time = 1602,
        kStep2Time = 1603,
    };
    static constexpr int kMessageDcFrequency = 677;

    CRV30ParmEditModel(CParmTableFile& table, int code, bool dc, bool rapidPierce, const CString& libraryPath,
                       bool threeGases, bool metric);
    bool IsRV30() const override { return true; }
    int PierceSetBox() const override { return kPierceSet; }
    const CRV30Options& Options() const { return options_; }
    std::vector<CFormRow> Fields() override;
    std::vector<CString> Items(int id) const override;
    void UpdateControls() override;
    CString CheckRules(int& badId) override;

    // A DC side below 100 Hz is a channel: its mode and duty show "CH" and the frequency.
    bool PierceChannel = false;
    bool CutChannel = false;
    // After leaving a frequency box on the DC variant.
    void RecomputeChannels();
    // 10..63 or 100..5000 on the DC variant.
    static bool DcFrequencyAllowed(int hz) { return (hz >= 10 && hz <= 63) || (hz >= 100 && hz <= 5000); }
    // The duty range of a side by its frequency and mode.
    std::pair<int, int> DutyRange(int hz, int mode) const;

protected:
    void Encode(const CParmSetValues& values, CParmSet& target) const override;

private:
    CRV30Options options_;
};

} // namespace tarnex::process
