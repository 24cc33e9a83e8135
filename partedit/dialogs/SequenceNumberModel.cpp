/*
 * Builds the form rows of three resequencing dialogs. Each row holds a pointer to a public field
 * of its model, so an edit lands there directly and the model must stay in place while its rows
 * are in use. In CSeqNumModel the kind decides which rows follow the number and how Second is
 * read.
 */
#include "partedit/dialogs/SequenceNumberModel.h"

#include "platform/FormRow.h"

namespace tarnex::partedit {

// Any non-zero direction becomes 1, so that it fits the two radio choices. For kPlain, second only
// sets cutoff_, which picks the label; no row edits it.
CSeqNumModel::CSeqNumModel(Kind kind, int number, int minimum, int maximum, int direction, int second, bool locked)
    : Number(number), Direction(direction ? 1 : 0), Second(second), kind_(kind), minimum_(minimum), maximum_(maximum),
      locked_(locked), cutoff_(kind == kPlain && second != 0)
{}

CString CSeqNumModel::NumberLabel() const
{
    if (kind_ != kPlain)
        return CString(u"Sequence number:");
    return CString(cutoff_ ? u"Cutoff sequence number:" : u"Part sequence number:");
}

std::vector<CFormRow> CSeqNumModel::Rows()
{
    std::vector<CFormRow> rows;
    // A locked number gets a row without limits, so one outside minimum_ to maximum_ is not
    // refused.
    CFormRow number = locked_ ? WholeRow(kNumber, u"", &Number) : WholeRow(kNumber, u"", &Number, minimum_, maximum_);
    number.Label = NumberLabel();
    if (locked_)
        number.Enabled = [] { return false; };
    rows.push_back(number);
    if (kind_ == kPlain)
        return rows;
    rows.push_back(RadioRow(kCW, &Direction, {CString(u"CW"), CString(u"CCW")}, {kCW, kCCW}));
    rows.back().Label = CString(u"Cut Direction");
    // Second selects by position: 2 is G42 here but has no button in the Interior/Exterior pair,
    // so it must suit the kind.
    if (kind_ == kCompensation)
        rows.push_back(RadioRow(kCompNone, &Second, {CString(u"None"), CString(u"Left (G41)"), CString(u"Right (G42)")},
                                {kCompNone, kCompLeft, kCompRight}));
    else
        rows.push_back(
            RadioRow(kInterior, &Second, {CString(u"Interior"), CString(u"Exterior")}, {kInterior, kExterior}));
    rows.back().Label = CString(kind_ == kCompensation ? u"Cutter Comp" : u"Cut Type");
    return rows;
}

std::vector<CFormRow> CChangeTwoSeqModel::FirstRows()
{
    return {WholeRow(kFirst, u"Part sequence number:", &First, range_[0], range_[1])};
}

std::vector<CFormRow> CChangeTwoSeqModel::SecondRows()
{
    return {WholeRow(kSecond, u"Part sequence number:", &Second, range_[2], range_[3])};
}

CString CSkipFeatureModel::Explanation()
{
    return CString(u"This will resequence the features in the part by skipping over the specified number of "
                   u"features and then going back and cutting them.  This can be useful to minimize heat buildup "
                   u"in the part.  ");
}

std::vector<CFormRow> CSkipFeatureModel::Rows()
{
    std::vector<CString> items;
    for (int i = 1; i <= kMostSkipped; ++i)
        items.push_back(CString::Formatted(u"%i", i));
    // Index counts from 0 and the labels from 1: choosing "3" stores 2, and Count gives 3.
    return {ComboRow(kCount, u"Number of features to skip:", &Index, items)};
}

} // namespace tarnex::partedit
