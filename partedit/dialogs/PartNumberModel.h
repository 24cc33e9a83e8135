#pragma once

#include "part/TextEtchData.h"
#include "platform/CString.h"

#include <array>
#include <optional>

namespace tarnex::partedit {

// The part-number counter of an etched text as its dialog edits it: the values, the ranges each
// is checked against (in the order the dialog checks them) and the sample of the next numbers.
class CPartNumberModel {
public:
    static constexpr int kDialogId = 442;
    static constexpr int kLargest = 99999999;
    enum Field { start, repeats, increment, end, current, currentRepeat };
    // The order the values are checked in; a range may name values checked before it.
    static constexpr std::array<Field, 6> kCheckOrder = {start, repeats, increment, end, current, currentRepeat};

    struct CValues {
        int Digits = 1, Start = 1, Current = 1, End = 9, Increment = 1, Repeats = 1, CurRepeat = 1;
        int& Of(Field field);
        int Of(Field field) const { return const_cast<CValues*>(this)->Of(field); }
    };
    struct CRange {
        int Min = 0, Max = 0;
    };

    explicit CPartNumberModel(const CTextEtchData& etch);

    CValues& Values() { return values_; }
    const CValues& Values() const { return values_; }
    // The range of a value, from the values as they stand.
    static CRange RangeOf(const CValues& values, Field field);
    // The first value out of its range in checking order, if any.
    static std::optional<Field> FirstOutOfRange(const CValues& values);

    // The ten numbers that follow from the values, joined by ", ", each in `Digits` digits (the
    // higher digits dropped).
    static CString Sample(const CValues& values);

    // The record with the edited counter.
    CTextEtchData Result() const;

private:
    CTextEtchData etch_;
    CValues values_;
};

} // namespace tarnex::partedit
