/*
 * Checks the translation between a parameter set, an array of 16-bit slots, and the values shown
 * to the user in inch or metric units. Most tests fill raw slots, decode them, encode the result
 * into another set and compare single slots, so both directions must agree on scaling, packing and
 * clamping. RV-10 and RV-30 sets have separate codecs, and the options passed to them decide how
 * some slots are read and whether they are written at all. Decode and encode must be given the
 * same units and options.
 */
#include "process/records/ParmSetCodec.h"

#include <gtest/gtest.h>

using namespace tarnex::process;

namespace {

const CParmUnits kInch = CParmUnits::Of(false);
const CParmUnits kMm = CParmUnits::Of(true);

TEST(ParmSetCodec, SlotConversionsRoundAndClampAtTheSlotsEnds)
{
    struct Case {
        double shown;
        CParmUnits units;
        int slot;
    } cases[] = {
        {3.2767, kInch, 32767}, {3.277, kInch, 32767},  {-3.277, kInch, -32767}, {83.23, kMm, 32767},
        {0.25, kInch, 2500},    {-0.125, kInch, -1250}, {-3.175, kMm, -1250},
    };
    // A slot counts ten-thousandths of an inch, so 0.25 in is 2500 and -3.175 mm, which is -0.125
    // in, is -1250. 3.277 in would be 32770 and is held at 32767; the negative end is -32767, not
    // -32768.
    for (const Case& c : cases)
        EXPECT_EQ(LengthToSlot(c.shown, c.units.L), c.slot) << c.shown;
    // A stored end value shown with three decimals reads back as itself.
    EXPECT_EQ(LengthToSlot(3.277f, 1.0), 32767);
    // Millimetre feeds round both ways.
    EXPECT_EQ(SlotToWhole(12345, kMm.L), 31356);
    // 12345 is 1234.5 in/min, or 31356.3 mm/min, shown as 31356. The way back gives 12344.9, so
    // cutting off the fraction instead of rounding would lose one.
    EXPECT_EQ(WholeToSlot(31356, kMm.L), 12345);
    // 1000 is 100.0 psi, about 689 kPa.
    EXPECT_EQ(SlotToWhole(1000, kMm.P), 689);
}

TEST(ParmSetCodec, NamesOfEveryLengthComeBackAndAnUnstorableSecondCharacterIsFound)
{
    for (const char16_t* name : {u"", u"A", u"ST", u"MILD STEEL 10GA", u"ABCDEFGHIJKLMNOP"}) {
        CParmSet set{};
        // Old contents in every slot make sure that a short or empty name overwrites what a longer
        // one left behind.
        set.fill(7);
        CParmSetValues v = DecodeRV10Set(set, kInch, false);
        v.Name = name;
        EncodeRV10Set(v, kInch, false, set);
        EXPECT_EQ(DecodeRV10Set(set, kInch, false).Name, CString(name));
        EXPECT_EQ(UnstorableNameChar(name), -1);
    }
    CParmSet set{};
    CParmTableFile::EncodeSetName(set, u"ABCDEFGHIJKLMNOP");
    // A name of 16 characters must reach the low two digits of slot 27.
    EXPECT_NE(set[27] % 100, 0);
    // The result is the index of the first character that cannot be stored, or -1. The second
    // character of a pair has just two decimal digits, and 'd' is code 100 and '{' is 123; as the
    // first of a pair '{' does fit.
    EXPECT_EQ(UnstorableNameChar(u"A{"), 1);
    EXPECT_EQ(UnstorableNameChar(u"{A"), -1);
    EXPECT_EQ(UnstorableNameChar(u"AB d"), 3);
}

// Slot 28, 30 and 40 hold pairs and digits with their own read rules.
TEST(ParmSetCodec, PackedSlotsReadWithTheirClamps)
{
    struct Case {
        const char* what;
        int slot, value;
        bool rv30, dc;
        int pierceDuty, cutDuty;
    } duties[] = {
        {"RV-10 0 is 100", 28, 0, false, false, 100, 100},
        {"RV-10 pair", 28, 5099, false, false, 50, 99},
        {"DC 99 is 100, 0 is 1", 28, 9900, true, true, 100, 1},
        {"RV-30 SM as RV-10", 28, 40, true, false, 100, 40},
    };
    // Slot 28 is pierce duty times 100 plus cut duty: 5099 is 50 and 99. A duty of 100 does not
    // fit in two digits, so it is stored as 0, or as 99 with the DC option, where 0 means 1. Each
    // slot value must be written back unchanged.
    for (const Case& c : duties) {
        CParmSet set{};
        set[size_t(c.slot)] = int16_t(c.value);
        const CParmSetValues v =
            c.rv30 ? DecodeRV30Set(set, kInch, {c.dc, false, false}) : DecodeRV10Set(set, kInch, false);
        EXPECT_EQ(v.PierceDuty, c.pierceDuty) << c.what;
        EXPECT_EQ(v.CutDuty, c.cutDuty) << c.what;
        CParmSet back{};
        if (c.rv30)
            EncodeRV30Set(v, kInch, {c.dc, false, false}, back);
        else
            EncodeRV10Set(v, kInch, false, back);
        EXPECT_EQ(back[size_t(c.slot)], c.value) << c.what;
    }

    struct Digits {
        int slot30;
        bool threeGases;
        int pierceGas, cutGas, pierceCoolant, cutCoolant, pierceMode, cutMode, writtenBack;
    } digits[] = {
        {0, false, 0, 0, 1, 1, kModeDpwr, kModeDpwr, 0},     {4, false, 1, 1, 1, 1, kModeDpwr, kModeDpwr, 3},
        {12, false, 1, 0, 1, 0, kModeDpwr, kModeDpwr, 12},   {34, false, 1, 1, 0, 0, kModeDpwr, kModeDpwr, 33},
        {600, false, 0, 0, 1, 1, kModeNone, kModePuls, 500}, {301, false, 0, 1, 1, 1, kModePuls, kModePuls, 301},
        {9, true, 2, 2, 1, 1, kModeDpwr, kModeDpwr, 8},      {105, true, 1, 2, 1, 1, kModeDpwr, kModePuls, 105},
    };
    // The ones digit holds the gases as pierce times 2 plus cut, or times 3 with three gases: 5 is
    // pierce 1, cut 2. The tens digit holds the coolants and the hundreds digit the modes. A digit
    // beyond its last meaning reads as the last one and is written back so: 4 becomes 3, 9 becomes
    // 8 and 600 becomes 500.
    for (const Digits& d : digits) {
        CParmSet set{};
        set[30] = int16_t(d.slot30);
        const CRV30Options o{false, false, d.threeGases};
        const CParmSetValues v = DecodeRV30Set(set, kInch, o);
        EXPECT_EQ(v.PierceGas, d.pierceGas) << d.slot30;
        EXPECT_EQ(v.CutGas, d.cutGas) << d.slot30;
        EXPECT_EQ(v.PierceCoolant, d.pierceCoolant) << d.slot30;
        EXPECT_EQ(v.CutCoolant, d.cutCoolant) << d.slot30;
        EXPECT_EQ(v.PierceMode, d.pierceMode) << d.slot30;
        EXPECT_EQ(v.CutMode, d.cutMode) << d.slot30;
        CParmSet back{};
        EncodeRV30Set(v, kInch, o, back);
        EXPECT_EQ(back[30], d.writtenBack) << d.slot30;
    }
}

TEST(ParmSetCodec, RV30StepPowersAreStoredLessOneAndZeroCountsAsOne)
{
    CParmSetValues v;
    v.StartPower = 0;
    v.StepPower = {1, 100, 50, 0, 7};
    CParmSet set{};
    EncodeRV30Set(v, kInch, {}, set);
    // Two powers share a slot, each less one, which lets 100 fit in two digits. Start 0 counts as
    // 1, so slot 40 is 0 and 0; slot 41 is 99 and 49 for 100 and 50; slot 42 is 0 and 6 for 0 and
    // 7.
    EXPECT_EQ(set[40], 0);
    EXPECT_EQ(set[41], 9949);
    EXPECT_EQ(set[42], 6);
    const CParmSetValues back = DecodeRV30Set(set, kInch, {});
    EXPECT_EQ(back.StartPower, 1);
    EXPECT_EQ(back.StepPower, (std::array<int, 5>{1, 100, 50, 1, 7}));
}

// Without the rapid pierce option its slots are neither read nor written; the RV-30 steps 4 and 5
// share their slots with it.
TEST(ParmSetCodec, OptionSlotsKeepTheirValuesWithoutRapidPierce)
{
    CParmSet set{};
    for (size_t i = 0; i < set.size(); ++i)
        set[i] = int16_t(100 + i);
    set[34] = 250;
    set[30] = 0;
    const CParmSet before = set;

    CParmSetValues rv10 = DecodeRV10Set(set, kInch, false);
    EXPECT_EQ(rv10.RapidPower, 0);
    EXPECT_EQ(rv10.BurstLength, 0);
    // Set on purpose although the option is off: none of this may reach the slots listed below.
    rv10.RapidPower = 999;
    rv10.CoolTime = 5;
    EncodeRV10Set(rv10, kInch, false, set);
    for (int slot : {0, 18, 32, 33, 36, 37, 38, 39, 43, 44, 45, 46, 47, 48, 49})
        EXPECT_EQ(set[size_t(slot)], before[size_t(slot)]) << "RV-10 slot " << slot;

    // The RV-10 encoder has written to this set, so the RV-30 part starts again from the first
    // contents.
    set = before;
    CParmSetValues rv30 = DecodeRV30Set(set, kInch, {});
    // Step 4 comes from slot 37, which holds 137 hundredths of a second.
    EXPECT_FLOAT_EQ(rv30.StepTime[3], 1.37f);
    rv30.RapidDwell = 9;
    EncodeRV30Set(rv30, kInch, {}, set);
    for (int slot : {0, 37, 38, 45, 46, 47, 48, 49})
        EXPECT_EQ(set[size_t(slot)], before[size_t(slot)]) << "RV-30 slot " << slot;

    // With rapid pierce on, slot 42 is one whole number, 142, and no longer a pair of step powers.
    rv30 = DecodeRV30Set(before, kInch, {false, true, false});
    EXPECT_EQ(rv30.RapidPower, 142);
    EXPECT_EQ(rv30.RapidPressure, 14);
    rv30.RapidPower = 1500;
    EncodeRV30Set(rv30, kInch, {false, true, false}, set);
    EXPECT_EQ(set[42], 1500);
    // Changing only the power must leave this slot at 145.
    EXPECT_EQ(set[45], before[45]);
}

TEST(ParmSetCodec, ValuesComeBackThroughBothFamiliesInBothUnits)
{
    CParmSet set{};
    set[1] = 2000;  // 200 in/min
    set[2] = 5001;  // 5.00 in lens, head 1
    set[3] = -1250; // -0.125 in focus
    set[12] = 400;
    set[14] = 1500; // 150 psi
    set[34] = -150; // ramped, 1.5 s
    for (bool metric : {false, true}) {
        const CParmUnits u = CParmUnits::Of(metric);
        for (bool rv30 : {false, true}) {
            const CParmSetValues v = rv30 ? DecodeRV30Set(set, u, {}) : DecodeRV10Set(set, u, false);
            // The last digit of 5001 is the head, and the minus sign of -150 marks the ramp.
            EXPECT_EQ(v.Head, 1);
            EXPECT_EQ(v.Ramped, 1);
            // -0.125 in is shown as -3.175 in millimetres.
            EXPECT_FLOAT_EQ(v.Focus, float(-0.125 * u.L));
            CParmSet back = set;
            if (rv30)
                EncodeRV30Set(v, u, {}, back);
            else
                EncodeRV10Set(v, u, false, back);
            // Rounding for display in millimetres must not move a stored slot, even though slots
            // stay in inch units.
            for (int slot : {1, 2, 3, 12, 14, 34})
                EXPECT_EQ(back[size_t(slot)], set[size_t(slot)]) << slot << (metric ? " mm" : " in");
        }
    }
}

} // namespace
