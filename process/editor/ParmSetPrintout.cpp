/*
 * Lays out one X-code set as printed pages, each a list of texts with position, font and
 * alignment. It reads the model's current display values, so edits not yet stored in the table
 * print as they stand. Build goes through the sections from top to bottom; Row and Heading place
 * their texts through Put, which opens a new page when a line no longer fits, and Down moves the
 * cursor on. All of them share the pages and the cursor y_, so the order of calls is the order on
 * paper.
 */
#include "process/editor/ParmSetPrintout.h"

#include "process/editor/ParmEditModel.h"

#include <algorithm>

namespace tarnex::process {

namespace {

class CSetPrintout {
public:
    CSetPrintout(const CParmEditModel& model, const CPrintMetrics& m) : model_(model), v_(model.Values), m_(m)
    {
        pages_.emplace_back();
        lh_ = std::max(1, m.LineHeight);
        hh_ = std::max(1, m.TitleHeight);
        // 150 units stay free at each side and the rest is split into four columns. With Left 0
        // and Right 1500, a is 300 and the columns start at 150, 450, 750 and 1050. c3_ is thus
        // also the middle of the page, so the titles are centred on it.
        const int a = (m.Right - m.Left - 300) / 4;
        c1_ = m.Left + 150;
        c2_ = c1_ + a;
        c3_ = c1_ + 2 * a;
        c4_ = c1_ + 3 * a;
        y_ = m.Top + lh_;
    }

    std::vector<CPrintPage> Build(const CString& printedAt)
    {
        const bool rv30 = model_.IsRV30();
        Put(c3_, model_.LibraryPath(), PrintFont::Normal, PrintAlign::Centre);
        Down(2 * lh_);
        Put(c1_, CString::Formatted(u"Machine type: %s", rv30 ? u"RV-30" : u"RV-10"));
        Put(m_.Right - 150, printedAt, PrintFont::Normal, PrintAlign::Right);
        Down(3 * lh_);
        Put(c1_, CString::Formatted(u"X Code: %i", model_.Code()));
        Put(c2_, Item(CParmEditModel::kGroup, v_.Group));
        Put(c3_, v_.Name);
        Down(2 * lh_);
        Row(u"Material thickness:", Length(v_.Thickness), u"Head type:", Item(CParmEditModel::kHead, v_.Head));
        Row(u"Lens:", Length(v_.Lens), u"Nozzle:", Length(v_.Nozzle));
        Row(u"Focus:", Length(v_.Focus));
        Down(lh_);

        // The ramp flag counts only when there is a pierce at all: with mode NONE the ramp section
        // is dropped even if the flag is still set.
        const bool ramped = v_.Ramped != 0 && v_.PierceMode != kModeNone;
        Heading(u"Pierce Parameters (G84 or G84 T4)");
        const bool pierceChannel = PierceChannel();
        const CString pierceMode =
            pierceChannel ? Channel(v_.PierceFreq) : Item(CParmEditModel::kPierceMode, v_.PierceMode);
        if (v_.PierceMode == kModeNone) {
            Row(u"Mode:", pierceMode);
        } else {
            Row(u"Mode:", pierceMode, u"Laser power:", Watts(v_.PiercePower));
            // A ramped pierce on the RV-10 prints start and end values of frequency and duty in
            // its own section, so the single values are left out here. The empty label makes Row
            // skip the left half while the right half keeps its line.
            const bool pairs = rv30 || !ramped;
            Row(pairs ? u"Frequency:" : u"", Hz(v_.PierceFreq, pairs), u"Part coolant:", YesNo(v_.PierceCoolant));
            Row(pairs ? u"Duty cycle:" : u"", pairs ? Duty(v_.PierceDuty, pierceChannel, v_.PierceFreq) : CString(),
                u"Assist gas port:", Port(v_.PierceGas));
            Row(u"Nozzle standoff:", Length(v_.PierceStandoff), u"Assist gas pressure:", Pressure(v_.PiercePressure));
            Row(!ramped ? u"Pierce time" : u"", !ramped ? Seconds(v_.PierceDwell) : CString(), u"Ramped pierce",
                YesNo(ramped));
        }
        Down(lh_);

        if (ramped) {
            Heading(u"Ramped Pierce Parameters (G84 or G84 T4)");
            if (rv30) {
                const int third = (c3_ - c1_) / 3;
                Put(c1_, u"Step Num.");
                Put(c1_ + third, u"Time (sec.)");
                Put(c1_ + 2 * third, u"Power (%)");
                Down(lh_);
                Put(c1_, u"  0");
                Put(c1_ + 2 * third, CString::Formatted(u"  %i", v_.StartPower));
                Down(lh_);
                // Array index 0 prints as step 1, since step 0 above is the start power alone.
                // With rapid pierce the table ends after step 3.
                const int steps = model_.RapidPierce() ? 3 : 5;
                for (int i = 0; i < steps; ++i) {
                    Put(c1_, CString::Formatted(u"  %i", i + 1));
                    Put(c1_ + third, CString::Formatted(u"  %0.1f", double(v_.StepTime[size_t(i)])));
                    Put(c1_ + 2 * third, CString::Formatted(u"  %i", v_.StepPower[size_t(i)]));
                    Down(lh_);
                }
                Row(u"Cool time:", Seconds(v_.CoolTime), u"Airblast off time:", Seconds(v_.AirOff));
                Row(u"", {}, u"Airblast on time:", Seconds(v_.AirOn));
            } else {
                Row(u"Start frequency:", Hz(v_.StartFreq), u"Ramp time:", Seconds(v_.RampTime));
                Row(u"Start duty cycle:", Percent(v_.StartDuty), u"Hold time:", Seconds(v_.HoldTime));
                Row(u"End frequency:", Hz(v_.EndFreq), u"Cool time:", Seconds(v_.CoolTime));
                Row(u"End duty cycle:", Percent(v_.EndDuty), u"Airblast off time:", Seconds(v_.AirOff));
                Row(u"", {}, u"Airblast on time:", Seconds(v_.AirOn));
            }
            Down(lh_);
        }

        // Depends on the model having rapid pierce, not on the pierce set shown in the editor, so
        // both sets print whichever one is on screen.
        if (model_.RapidPierce()) {
            Heading(u"Rapid Pierce Parameters (G84 T2 or G84 T5)");
            Row(u"Laser power:", Watts(v_.RapidPower), u"Airblast off time:", Seconds(v_.RapidAirOff));
            Row(u"Nozzle standoff:", Length(v_.RapidStandoff), u"Airblast on time:", Seconds(v_.RapidAirOn));
            Row(u"Pierce time", Seconds(v_.RapidDwell), u"Assist gas pressure:", Pressure(v_.RapidPressure));
            Row(u"Cool time:", Seconds(v_.RapidCool));
            Down(lh_);
        }

        Heading(u"Cut Parameters");
        const bool cutChannel = CutChannel();
        Row(u"Mode:", cutChannel ? Channel(v_.CutFreq) : Item(CParmEditModel::kCutMode, v_.CutMode), u"Laser power:",
            Watts(v_.CutPower));
        Row(u"Frequency:", Hz(v_.CutFreq), u"Part coolant:", YesNo(v_.CutCoolant));
        Row(u"Duty cycle:", Duty(v_.CutDuty, cutChannel, v_.CutFreq), u"Assist gas port:", Port(v_.CutGas));
        Row(u"Pre-cut dwell:", Seconds(v_.CutDwell), u"Assist gas pressure:", Pressure(v_.CutPressure));
        Row(u"Feedrate:", Feed(v_.Feed), u"Optional pressure:", Pressure(v_.M67Pressure));
        if (rv30 || !model_.RapidPierce())
            Row(u"Kerf width:", Length(v_.Kerf));
        else
            Row(u"Kerf width:", Length(v_.Kerf), u"Burst length:", CString::Formatted(u"%i %%", v_.BurstLength));
        Row(u"Nozzle standoff:", Length(v_.CutStandoff));
        // The mode number can still be DPWR on a channel, whose mode line prints the channel
        // instead, so the DPC values are left out for it.
        if (v_.CutMode == kModeDpwr && !cutChannel) {
            Row(u"DPC feedrate:", Feed(v_.DpcFeed), u"DPC minimum power:", Percent(v_.DpcMinimum));
            if (rv30)
                Row(u"Power burst time:", Seconds(v_.DpcBurstTime));
        }
        // Moving leaves pages_ empty, and Put needs a last page to write to, so Build can run only
        // once on an object.
        return std::move(pages_);
    }

private:
    void Put(int x, const CString& text, PrintFont font = PrintFont::Normal, PrintAlign align = PrintAlign::Left)
    {
        // A line ending exactly at Bottom still fits: with a line height of 20 and Bottom 1000, y_
        // 980 stays and 981 goes to the next page. A page without texts is kept, or metrics too
        // small for one line would leave it blank. The texts of a row share y_, so the first one
        // that breaks the page takes the others with it.
        if (y_ + lh_ > m_.Bottom && !pages_.back().Texts.empty()) {
            pages_.emplace_back();
            y_ = m_.Top + lh_;
        }
        pages_.back().Texts.push_back({x, y_, text, font, align});
    }
    // Only the cursor moves here. A gap that runs past the foot of a page is not carried over,
    // because the next Put starts at the top.
    void Down(int dy) { y_ += dy; }
    void Row(const char16_t* a, const CString& b, const char16_t* c = u"", const CString& d = {})
    {
        if (*a) {
            Put(c1_, a);
            Put(c2_, b);
        }
        if (*c) {
            Put(c3_, c);
            Put(c4_, d);
        }
        Down(lh_);
    }
    void Heading(const char16_t* text)
    {
        // A heading is not left alone at the foot of a page.
        if (y_ + hh_ + lh_ > m_.Bottom && !pages_.back().Texts.empty()) {
            pages_.emplace_back();
            y_ = m_.Top + lh_;
        }
        // Put does not break the page again here: the test above has already asked for more room
        // than Put does.
        Put(c3_, text, PrintFont::Title, PrintAlign::Centre);
        Down(hh_);
    }

    // The channel flag exists only on the RV-30 model; for an RV-10 the cast gives null and the
    // answer is false.
    bool PierceChannel() const
    {
        const auto* rv30 = dynamic_cast<const CRV30ParmEditModel*>(&model_);
        return rv30 && rv30->PierceChannel;
    }
    bool CutChannel() const
    {
        const auto* rv30 = dynamic_cast<const CRV30ParmEditModel*>(&model_);
        return rv30 && rv30->CutChannel;
    }
    CString Item(int id, int index) const
    {
        // Item 0 of a mode list may show a channel; the channel is printed by its own rule.
        const std::vector<CString> items = model_.Items(id);
        if (id == CParmEditModel::kPierceMode || id == CParmEditModel::kCutMode)
            if (index == kModeDpwr)
                return u"DPWR";
        return index >= 0 && size_t(index) < items.size() ? items[size_t(index)] : CString();
    }
    static CString Channel(int hz) { return CString::Formatted(u"CH%i", hz); }
    // On a channel the duty line repeats the text of the mode line: 12 Hz gives "CH12" in both.
    CString Duty(int duty, bool channel, int hz) const { return channel ? Channel(hz) : Percent(duty); }
    // The values are already in the display unit, so only the decimals and the unit name are
    // chosen; a factor here would convert twice. The same holds for Pressure and Feed.
    CString Length(float shown) const
    {
        return model_.Metric() ? CString::Formatted(u"%0.2f mm.", double(shown))
                               : CString::Formatted(u"%0.3f in.", double(shown));
    }
    CString Pressure(int shown) const { return CString::Formatted(model_.Metric() ? u"%i KPa." : u"%i PSI", shown); }
    CString Feed(int shown) const { return CString::Formatted(model_.Metric() ? u"%i mm/min." : u"%i IPM", shown); }
    static CString Seconds(float s) { return CString::Formatted(u"%0.2f sec.", double(s)); }
    static CString Watts(int w) { return CString::Formatted(u"%i Watts", w); }
    static CString Hz(int hz, bool shown = true) { return shown ? CString::Formatted(u"%i Hz", hz) : CString(); }
    static CString Percent(int p) { return CString::Formatted(u"%i %%", p); }
    // Ports count from 0 in the set, so index 0 prints as "P1".
    static CString Port(int index) { return CString::Formatted(u"P%i", index + 1); }
    static CString YesNo(int on) { return on ? CString(u"Yes") : CString(u"No"); }

    const CParmEditModel& model_;
    const CParmSetValues& v_;
    CPrintMetrics m_;
    std::vector<CPrintPage> pages_;
    int lh_ = 1, hh_ = 1, c1_ = 0, c2_ = 0, c3_ = 0, c4_ = 0, y_ = 0;
};

} // namespace

std::vector<CPrintPage> BuildParmSetPrintout(const CParmEditModel& model, const CString& printedAt,
                                             const CPrintMetrics& metrics)
{
    return CSetPrintout(model, metrics).Build(printedAt);
}

} // namespace tarnex::process
