/*
 * Drives the parameter set editor's models without a window and checks the printed page built from
 * them. A model opens one code of a table and shows its slots as editable values; UpdateControls
 * applies the rules between them, CheckRules looks for bad input, and StoreSet or Copy writes
 * scaled numbers back to the table. Until then edits stay in the model, so the tests compare table
 * slots before and after. The printout tests turn a model into pages of placed texts and look for
 * exact strings.
 */
#include "platform/Interaction.h"
#include "process/editor/ParmEditModel.h"
#include "process/editor/ParmSetPrintout.h"
#include "process/records/ParmTableFile.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarnex;
using namespace tarnex::process;

namespace {

// The callback keeps a pointer to this object, so it must stay where it was made and not be copied
// or moved. The list comes first because the callback fills it.
struct Recorded {
    std::vector<CString> lines;
    CHeadlessInteraction interaction{
        [this](const CString& kind, const CString& text) { lines.push_back(kind + CString(u": ") + text); }};
};

// Slots hold scaled integers: 2000 in slot 1 is a feed of 200, and 1250 in slot 4 is 0.125 in.
// Slot 31 holds the group, which differs between codes 1 and 5 so that a copy can show whether it
// was kept.
CParmTableFile Table()
{
    CParmTableFile t;
    CParmSet& s = t.values[1];
    s[1] = 2000;
    s[4] = 1250;
    s[6] = 1500;
    s[8] = 500;
    s[9] = 600;
    s[12] = 500;
    s[13] = 400;
    s[14] = 200;
    s[15] = 1500;
    s[16] = 1000;
    s[17] = 50;
    s[31] = 2;
    // The sign carries a flag: a negative time means ramped pierce is on, and the size is the time
    // itself.
    s[34] = -150;
    s[41] = 500;
    s[42] = 800;
    CParmTableFile::EncodeSetName(s, u"MS 10GA");
    t.values[5][31] = 4;
    t.values[5][1] = 77;
    return t;
}

// The pointer leads into the given vector, so assigning new rows to that vector makes it invalid.
const CFormRow* Field(std::vector<CFormRow>& fields, int id)
{
    const auto it = std::find_if(fields.begin(), fields.end(), [&](const CFormRow& f) { return f.Id == id; });
    return it == fields.end() ? nullptr : &*it;
}

TEST(ParmEditModel, RV10PierceModeNoneTurnsRampedPierceOffAndStoresItsTimePositive)
{
    CParmTableFile table = Table();
    CRV10ParmEditModel m(table, 1, false, false, u"/cfg/parmtable.dat");
    EXPECT_EQ(m.Values.Ramped, 1);
    EXPECT_TRUE(m.IsVisible(CRV10ParmEditModel::kRampTime));
    EXPECT_FALSE(m.IsEnabled(CParmEditModel::kPierceFreq));
    EXPECT_FALSE(m.IsVisible(CRV10ParmEditModel::kBurst));
    EXPECT_FALSE(m.IsEnabled(CRV10ParmEditModel::kPierceSet));

    m.Values.PierceMode = kModeNone;
    // Changing a value does not run the rules by itself. This call clears the ramped flag for mode
    // none and hides the pierce rows, so it has to come before storing.
    m.UpdateControls();
    EXPECT_EQ(m.Values.Ramped, 0);
    EXPECT_FALSE(m.IsVisible(CParmEditModel::kPiercePower));
    EXPECT_FALSE(m.IsVisible(CRV10ParmEditModel::kRampTime));
    EXPECT_FALSE(m.IsEnabled(CParmEditModel::kRamped));
    m.StoreSet();
    // With the flag cleared, -150 goes back as 150: the time is kept and the sign no longer says
    // ramped.
    EXPECT_EQ(table.values[1][34], 150);
    EXPECT_EQ(table.modified, 1);
}

// The rapid pierce set shows its own values in the pierce boxes, a fixed frequency and duty and
// the mode "CW"; none of those is stored.
TEST(ParmEditModel, PierceSetsShowTheirOwnValuesInThePierceColumn)
{
    CParmTableFile table = Table();
    // The RV-10 model takes its rapid pierce power from this slot, the RV-30 model from slot 42,
    // so the two slots hold different numbers, 2200 and 800.
    table.values[1][36] = 2200;
    for (bool rv30 : {false, true}) {
        std::unique_ptr<CParmEditModel> m;
        if (rv30)
            m = std::make_unique<CRV30ParmEditModel>(table, 1, false, true, u"", false, false);
        else
            m = std::make_unique<CRV10ParmEditModel>(table, 1, false, true, u"");
        EXPECT_TRUE(m->IsEnabled(m->PierceSetBox()));
        m->ChangePierceSet(1);
        // Rows are asked for again after the change of set, since their members are expected to
        // lead to the values now shown.
        std::vector<CFormRow> fields = m->Fields();
        EXPECT_EQ(*std::get<int*>(Field(fields, CParmEditModel::kPiercePower)->Member),
                  rv30 ? table.values[1][42] : 2200);
        EXPECT_EQ(*std::get<int*>(Field(fields, CParmEditModel::kPierceFreq)->Member), 2000);
        EXPECT_EQ(Field(fields, CParmEditModel::kPierceFreq)->Range, tarnex::FormRange::None);
        // Index 3 is a fourth entry, CW, that exists while the rapid set is shown; the list is
        // back to three entries for set 2.
        EXPECT_EQ(*std::get<int*>(Field(fields, CParmEditModel::kPierceMode)->Member), 3);
        EXPECT_EQ(m->Items(CParmEditModel::kPierceMode).back(), CString(u"CW"));
        EXPECT_FALSE(m->IsEnabled(CParmEditModel::kPierceMode));
        EXPECT_FALSE(m->IsEnabled(CParmEditModel::kPierceFreq));
        m->ChangePierceSet(2);
        EXPECT_FALSE(m->IsVisible(CParmEditModel::kPiercePower));
        EXPECT_EQ(m->Items(CParmEditModel::kPierceMode).size(), 3u);
        // Back to the normal set before storing. The whole set is then compared, so a shown-only
        // 2000 or CW that slipped into a slot would be noticed.
        m->ChangePierceSet(0);
        const CParmSet before = table.values[1];
        m->StoreSet();
        EXPECT_EQ(table.values[1], before) << (rv30 ? "RV-30" : "RV-10");
    }
}

TEST(ParmEditModel, RV30FrequencyAndDutyRules)
{
    CParmTableFile table = Table();
    // The third argument is the DC switch for this class, whereas for the RV-10 class the same
    // place means metric units.
    CRV30ParmEditModel dc(table, 1, true, false, u"", false, false);
    // On a DC laser a low number in the frequency box is a channel, not a frequency: 12 is shown
    // as CH12, and mode and duty then have nothing to set.
    dc.Values.PierceFreq = 12;
    dc.RecomputeChannels();
    dc.UpdateControls();
    for (int id : {CParmEditModel::kPierceMode, CParmEditModel::kPierceDuty}) {
        EXPECT_EQ(dc.ShownText(id), CString(u"CH12"));
        EXPECT_FALSE(dc.IsEnabled(id));
    }
    EXPECT_EQ(dc.Items(CParmEditModel::kPierceMode)[0], CString(u"CH12"));
    EXPECT_EQ(dc.Items(CParmEditModel::kPierceMode)[1], CString(u"PULS"));
    std::vector<CFormRow> fields = dc.Fields();
    EXPECT_EQ(Field(fields, CParmEditModel::kPierceDuty), nullptr);

    struct Case {
        int hz;
        bool allowed;
    } dcCases[] = {{9, false},  {10, true},  {63, true},   {64, false},
                   {99, false}, {100, true}, {5000, true}, {5001, false}};
    for (const Case& c : dcCases) {
        dc.Values.PierceFreq = c.hz;
        int bad = 0;
        const CString message = dc.CheckRules(bad);
        EXPECT_EQ(message.IsEmpty(), c.allowed) << c.hz;
        if (!c.allowed) {
            EXPECT_EQ(message, CString(u"Please enter an integer between 10 and 63 or between 100 and 5000."));
            EXPECT_EQ(bad, CParmEditModel::kPierceFreq);
        }
    }

    CRV30ParmEditModel sm(table, 1, false, false, u"", false, false);
    struct Duty {
        int hz, mode, lo, hi;
    } duties[] = {{500, kModePuls, 5, 20}, {600, kModePuls, 6, 20}, {400, kModePuls, 4, 16}, {600, kModeDpwr, 12, 99}};
    // In the PULS cases the lowest duty is a hundredth of the frequency and the highest is 4 % of
    // it, held at 20: 400 gives 4 to 16, and 600 gives 6 to 20, not 24. DPWR at 600 has limits of
    // its own, 12 to 99.
    for (const Duty& d : duties) {
        sm.Values.CutFreq = d.hz;
        sm.Values.CutMode = d.mode;
        fields = sm.Fields();
        const CFormRow* duty = Field(fields, CParmEditModel::kCutDuty);
        EXPECT_EQ(duty->Min, d.lo) << d.hz;
        EXPECT_EQ(duty->Max, d.hi) << d.hz;
    }
    // The rows are those of the last case in the loop, DPWR at 600.
    EXPECT_EQ(Field(fields, CParmEditModel::kCutFreq)->Min, 100);
    EXPECT_EQ(Field(fields, CParmEditModel::kCutFreq)->Max, 1000);
    // The DC duty starts at 5 % of the frequency, rounded.
    EXPECT_EQ(dc.DutyRange(600, kModePuls), std::make_pair(3, 100));
    // NEAR and FAR follow the optional pressure being the cut pressure.
    sm.Values.M67Pressure = sm.Values.CutPressure;
    sm.UpdateControls();
    EXPECT_TRUE(sm.IsEnabled(CRV30ParmEditModel::kNear));
    // One unit of difference is enough, since the rule asks for equal pressures.
    sm.Values.M67Pressure += 1;
    sm.UpdateControls();
    EXPECT_FALSE(sm.IsEnabled(CRV30ParmEditModel::kFar));
}

TEST(ParmEditModel, CopyAsksAndKeepsTheTargetsGroup)
{
    CParmTableFile table = Table();
    const CParmTableFile before = table;
    Recorded r;
    CRV10ParmEditModel m(table, 1, false, false, u"");
    // An edit that is not stored. The copy must carry it to the target as 3210 while the source's
    // slots in the table stay as they were.
    m.Values.Feed = 321;
    // Copying to the same code is refused with a warning, before any question is asked and without
    // marking the table as modified.
    EXPECT_EQ(m.Copy(1, r.interaction), CParmEditModel::CopyResult::SameCode);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], CString(u"MessageBox: Warning: Cannot copy data to the same code number."));
    EXPECT_EQ(table.values, before.values);
    EXPECT_EQ(table.modified, 0);

    // The headless interaction answers the question with Yes, so the copy goes through.
    EXPECT_EQ(m.Copy(5, r.interaction), CParmEditModel::CopyResult::Stored);
    EXPECT_EQ(r.lines.back(),
              CString(u"Question: Parameter data will be copied from code 1 to code 5, are you sure? -> Yes"));
    // The target's own group, 4, survives although the source has 2; the feed and the name are
    // replaced.
    EXPECT_EQ(table.values[5][31], 4);
    EXPECT_EQ(table.values[5][1], 3210);
    EXPECT_EQ(CParmTableFile::DecodeSetName(table.values[5]), CString(u"MS 10GA"));
    EXPECT_EQ(table.values[1], before.values[1]);
}

// Lengths at the slot's end and names the slots cannot hold.
TEST(ParmEditModel, StoringKeepsWhatTheSlotsCannotTakeFromWrapping)
{
    CParmTableFile table = Table();
    // The largest value a 16-bit slot can hold, which stands for 3.2767.
    table.values[1][3] = 32767;
    CParmTableFile::EncodeSetName(table.values[1], u"B");
    // A slot packs two characters as first * 100 + second, so AB is 65 * 100 + 66 = 6566. A brace
    // has code 123 and spills over: A{ gives 6500 + 123 = 6623, which reads back as 66 and 23.
    table.values[1][20] = 6623; // "B" and a control character, as a wrapped name left it
    CRV10ParmEditModel m(table, 1, false, false, u"");
    std::vector<CFormRow> fields = m.Fields();
    const CFormRow* focus = Field(fields, CParmEditModel::kFocus);
    // The box shows three decimals, so 3.2767 appears as 3.277. That would be 32770, past the
    // slot's end, yet the row must accept its own displayed value and storing must stop at 32767.
    const float shown = std::stof(std::string("3.277"));
    EXPECT_LE(shown, focus->Max);
    m.Values.Focus = shown;
    int bad = 0;
    EXPECT_TRUE(m.CheckRules(bad).IsEmpty());
    m.StoreSet();
    EXPECT_EQ(table.values[1][3], 32767);
    // A name that was not edited keeps its slot as it was, control character included.
    EXPECT_EQ(table.values[1][20], 6623);

    // The same limit on the negative side: -32770 is held at -32767.
    m.Values.Focus = -3.277f;
    m.Values.Name = u"A{";
    const CString message = m.CheckRules(bad);
    EXPECT_EQ(bad, CParmEditModel::kName);
    EXPECT_NE(message.Find(u"\"{\""), -1) << message.ToUtf8();
    m.Values.Name = u"AB";
    EXPECT_TRUE(m.CheckRules(bad).IsEmpty());
    m.StoreSet();
    EXPECT_EQ(table.values[1][3], -32767);
    EXPECT_EQ(table.values[1][20], 6566);
}

// Printout

std::vector<CString> TextsOf(const std::vector<CPrintPage>& pages)
{
    // Texts are joined in page order, so a printout split over several pages can be compared with
    // one on a single page.
    std::vector<CString> texts;
    for (const CPrintPage& p : pages)
        for (const CPrintText& t : p.Texts)
            texts.push_back(t.Text);
    return texts;
}
bool Has(const std::vector<CString>& texts, const char16_t* text)
{
    // The whole text must match, so a value is found only with its exact unit and leading blanks.
    return std::find(texts.begin(), texts.end(), CString(text)) != texts.end();
}

// The last two numbers are the line height, 50, and the title height, 70; the spacing checks below
// rely on them. The 3100 before them is the page height.
CPrintMetrics Letter() { return {0, 0, 2400, 3100, 50, 70}; }

TEST(ParmSetPrintout, SectionsFollowTheModeAndOptions)
{
    CParmTableFile table = Table();
    // Shown as 40 % for the burst in the rapid pierce case.
    table.values[1][18] = 40;
    struct Case {
        const char* what;
        bool rv30, rapid, metric, dc;
        int pierceMode, cutFreq;
        std::vector<const char16_t*> present, absent;
    } cases[] = {
        {"RV-10 ramped, no rapid pierce",
         false,
         false,
         false,
         false,
         kModePuls,
         600,
         {u"Machine type: RV-10", u"X Code: 1", u"Ramped Pierce Parameters (G84 or G84 T4)", u"Start frequency:",
          u"200 IPM", u"0.125 in.", u"150 PSI", u"Aluminum", u"MS 10GA", u"DPC feedrate:", u"DPWR"},
         {u"Rapid Pierce Parameters (G84 T2 or G84 T5)", u"Burst length:", u"Pierce time"}},
        {"RV-10 rapid pierce in mm",
         false,
         true,
         true,
         false,
         kModePuls,
         600,
         {u"Rapid Pierce Parameters (G84 T2 or G84 T5)", u"Burst length:", u"40 %", u"5080 mm/min.", u"3.17 mm.",
          u"1034 KPa."},
         {u"200 IPM"}},
        {"RV-30 step table",
         true,
         false,
         false,
         false,
         kModePuls,
         600,
         {u"Machine type: RV-30", u"Step Num.", u"  0", u"  5", u"Frequency:", u"Duty cycle:", u"Power burst time:"},
         {u"Burst length:"}},
        {"RV-30 rapid pierce, steps to 3", true, true, false, false, kModePuls, 600, {u"  3"}, {u"  4", u"  5"}},
        {"DC cut channel", true, false, false, true, kModePuls, 40, {u"CH40"}, {u"DPC feedrate:"}},
    };
    for (const Case& c : cases) {
        CParmTableFile t = table;
        // Slot 9 is the cut frequency. It is written to a copy of the table before the model reads
        // it, so one case cannot affect the next. The value 40 prints as CH40 because that case is
        // a DC laser.
        t.values[1][9] = int16_t(c.cutFreq);
        std::unique_ptr<CParmEditModel> m;
        if (c.rv30)
            m = std::make_unique<CRV30ParmEditModel>(t, 1, c.dc, c.rapid, u"/cfg/parmtable.dat", false, c.metric);
        else
            m = std::make_unique<CRV10ParmEditModel>(t, 1, c.metric, c.rapid, u"/cfg/parmtable.dat");
        m->Values.PierceMode = c.pierceMode;
        const std::vector<CPrintPage> pages = BuildParmSetPrintout(*m, u"now", Letter());
        EXPECT_EQ(pages.size(), 1u) << c.what;
        const std::vector<CString> texts = TextsOf(pages);
        for (const char16_t* p : c.present)
            EXPECT_TRUE(Has(texts, p)) << c.what << ": " << CString(p).ToUtf8();
        for (const char16_t* a : c.absent)
            EXPECT_FALSE(Has(texts, a)) << c.what << ": " << CString(a).ToUtf8();
    }
}

TEST(ParmSetPrintout, PierceModeNoneLeavesTheModeLineAloneAndASmallPageContinues)
{
    CParmTableFile table = Table();
    CRV10ParmEditModel m(table, 1, false, false, u"lib");
    m.Values.PierceMode = kModeNone;
    m.UpdateControls();
    const std::vector<CPrintPage> pages = BuildParmSetPrintout(m, u"now", Letter());
    const std::vector<CPrintText>& texts = pages[0].Texts;
    const auto heading = std::find_if(texts.begin(), texts.end(), [](const CPrintText& t) {
        return t.Text == CString(u"Pierce Parameters (G84 or G84 T4)");
    });
    // Stops the test before the entries after the heading are read. The checks count on them
    // following it directly, in printing order.
    ASSERT_NE(heading, texts.end());
    EXPECT_EQ(heading->Font, PrintFont::Title);
    EXPECT_EQ(heading[1].Text, CString(u"Mode:"));
    EXPECT_EQ(heading[2].Text, CString(u"NONE"));
    EXPECT_EQ(heading[3].Text, CString(u"Cut Parameters"));
    // Two line heights between the mode line and the next heading leave one blank line, with no
    // hidden pierce rows in between.
    EXPECT_EQ(heading[3].Y - heading[1].Y, 2 * 50);
    EXPECT_EQ(heading[1].Y - heading->Y, 70);

    // The page is cut from 3100 to 900 high, which forces at least one break.
    const std::vector<CPrintPage> small = BuildParmSetPrintout(m, u"now", {0, 0, 2400, 900, 50, 70});
    ASSERT_GE(small.size(), 2u);
    // A break may move texts to another page but must not drop, repeat or reorder them; the loop
    // below also checks that a full line of 50 still fits above the bottom.
    EXPECT_EQ(TextsOf(small), TextsOf(pages));
    for (const CPrintPage& p : small)
        for (const CPrintText& t : p.Texts)
            EXPECT_LE(t.Y + 50, 900);
}

} // namespace
