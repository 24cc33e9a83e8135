/*
 * Asks for one or two sequence numbers in modal dialogs that start from the caller's values and
 * ranges. Answers are written back after OK alone, so on any other result the caller's numbers
 * stand as they were and the call returns false.
 */
#include "nestui/ui/SequenceDialogs.h"

#include "partedit/dialogs/ui/SeqNum.h"

namespace tarnex::nestui::ui {

bool CSequenceDialogs::SequenceNumber(int& number, int low, int high)
{
    tarnex::ui::CSeqNum dialog(partedit::CSeqNumModel(partedit::CSeqNumModel::kPlain, number, low, high), parent_);
    if (dialog.DoModal() != tarnex::ui::kIdOk)
        return false;
    number = dialog.SeqModel().Number;
    return true;
}

bool CSequenceDialogs::TwoSequenceNumbers(int& first, int low1, int high1, int& second, int low2, int high2)
{
    tarnex::ui::CChangeTwoSeq dialog(partedit::CChangeTwoSeqModel(first, low1, high1, second, low2, high2), parent_);
    if (dialog.DoModal() != tarnex::ui::kIdOk)
        return false;
    first = dialog.SeqModel().First;
    second = dialog.SeqModel().Second;
    return true;
}

} // namespace tarnex::nestui::ui
