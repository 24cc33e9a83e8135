/*
 * Keeps a working set of numbering values taken from an etched text, checks them against each
 * other and previews the sequence they produce. RangeOf supplies the limits that FirstOutOfRange
 * applies, and Sample simulates ten consecutive parts without changing the values. Result puts the
 * values back into a copy of the original data, leaving its other fields alone.
 */
#include "partedit/dialogs/PartNumberModel.h"

#include <string>

namespace tarnex::partedit {

int& CPartNumberModel::CValues::Of(Field field)
{
    switch (field) {
    case start:
        return Start;
    case repeats:
        return Repeats;
    case increment:
        return Increment;
    case end:
        return End;
    case current:
        return Current;
    case currentRepeat:
        break;
    }
    // The last field is handled after the switch, so every path returns a reference.
    return CurRepeat;
}

CPartNumberModel::CPartNumberModel(const CTextEtchData& etch) : etch_(etch)
{
    values_.Digits = etch.NumDigits;
    values_.Start = etch.Start;
    values_.Current = etch.CurValue;
    values_.End = etch.End;
    values_.Increment = etch.Increment;
    values_.Repeats = etch.Repeat;
    values_.CurRepeat = etch.CurRepeat;
}

// Some limits depend on other fields: End may not lie below Start, Current must lie between the
// two, and the current repeat may not exceed Repeats. Changing one value can therefore invalidate
// another.
CPartNumberModel::CRange CPartNumberModel::RangeOf(const CValues& v, Field field)
{
    switch (field) {
    case start:
        return {0, kLargest};
    case repeats:
        return {1, 100};
    case increment:
        return {1, 100000};
    case end:
        return {v.Start, kLargest};
    case current:
        return {v.Start, v.End};
    case currentRepeat:
        break;
    }
    return {1, v.Repeats};
}

std::optional<CPartNumberModel::Field> CPartNumberModel::FirstOutOfRange(const CValues& values)
{
    for (Field field : kCheckOrder) {
        const CRange range = RangeOf(values, field);
        const int value = values.Of(field);
        if (value < range.Min || value > range.Max)
            return field;
    }
    return std::nullopt;
}

CString CPartNumberModel::Sample(const CValues& v)
{
    const int digits = v.Digits < 1 ? 1 : (v.Digits > 8 ? 8 : v.Digits);
    // The modulus keeps the last digits only: with 3 digits it is 1000, so 1234 prints as 234 and
    // 7 as 007.
    int64_t modulus = 1;
    for (int i = 0; i < digits; ++i)
        modulus *= 10;
    // The wider type leaves room to add the increment before the comparison with End.
    int64_t value = v.Current;
    int r = v.CurRepeat;
    CString text;
    for (int i = 0; i < 10; ++i) {
        if (r > v.Repeats)
            value += v.Increment;
        // Passing End restarts the sequence at Start.
        if (value < v.Start || value > v.End)
            value = v.Start;
        const int shown = int(((value % modulus) + modulus) % modulus);
        std::string number = std::to_string(shown);
        if (int(number.size()) < digits)
            number.insert(0, size_t(digits) - number.size(), '0');
        if (i > 0)
            text += CString(u", ");
        text += CString(number);
        // After a step the new number has already been shown once, so the count resumes at 2. With
        // 2 repeats, current repeat 1, value 5 and increment 1, the sequence runs 5, 5, 6, 6, 7.
        r = r > v.Repeats ? 2 : r + 1;
    }
    return text;
}

CTextEtchData CPartNumberModel::Result() const
{
    CTextEtchData etch = etch_;
    etch.NumDigits = values_.Digits;
    etch.Start = values_.Start;
    etch.CurValue = values_.Current;
    etch.End = values_.End;
    etch.Increment = values_.Increment;
    etch.Repeat = values_.Repeats;
    etch.CurRepeat = values_.CurRepeat;
    return etch;
}

} // namespace tarnex::partedit
