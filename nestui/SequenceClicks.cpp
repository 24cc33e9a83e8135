/*
 * Turns clicks on the layout into new cutting numbers for cutoffs, grid runs and parts. A click
 * looks for a cutoff first, if cutoffs apply in the current mode, then for a grid run on a grid
 * layout, otherwise for a part. In mode 1 the new number comes from a dialog, in mode 3 from the
 * counter next_. Numbers of the second table position are handled on one scale with the first, by
 * adding the first position's count. When an order changed, the document is marked before Click
 * returns true.
 */
#include "nestui/SequenceClicks.h"

#include "nest/Nest.h"
#include "nestui/NestDocument.h"
#include "nestui/SequenceAnimation.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <string>

namespace tarnex::nestui {
namespace {

CString Text(int id) { return CString(std::string(StringTableText(id))); }

int CountGridRuns(const CNestLayout& layout)
{
    int n = 0;
    for (const CInstanceList* l : layout.InstanceLists)
        n += l->GridInstances.GetCount();
    return n;
}

// A run's start may lie on either side of its end, hence the min and max. Points on the border
// miss, and where runs overlap the first in list order wins.
const CGridInstance* GridRunAt(const CNestLayout& layout, double x, double y)
{
    for (const CInstanceList* l : layout.InstanceLists)
        for (const CGridInstance* g : l->GridInstances)
            if (x > std::min(g->StartX, g->EndX) && x < std::max(g->StartX, g->EndX) &&
                y > std::min(g->StartY, g->EndY) && y < std::max(g->StartY, g->EndY))
                return g;
    return nullptr;
}

} // namespace

void CSequenceClicks::ToggleResequence(CNestLayout& layout)
{
    if (mode_ == kClickResequencing) {
        mode_ = kSequencing;
        return;
    }
    // One undo step covers the whole pass of clicks, so the mode 3 branches of Click save none of
    // their own.
    layout.SaveUndoState();
    next_ = 1;
    mode_ = kClickResequencing;
}

CString CSequenceClicks::Prompt() const
{
    if (mode_ == kClickResequencing)
        return CString::Formatted(Text(kSelectPart).Str().c_str(), next_);
    return Text(kSelectAny);
}

CString CSequenceClicks::ButtonText() const { return Text(mode_ == kClickResequencing ? 147 : 414); }

bool CSequenceClicks::Click(CNestLayout& layout, double x, double y, bool shift, double pickDistance)
{
    const CNest& nest = doc_.Nest();
    bool changed = false;
    if (mode_ == kSequencing && nest.NestParms && nest.NestParms->DivideSkeleton) {
        if (CCutoff* c = layout.FindCutoffNear(x, y, pickDistance)) {
            // A cutoff made solely in the second position is shown after the first's:
            // FirstPosCutoffs 4 and SecondSeq 2 give number 6, with 5 as the lowest choice.
            const bool second = c->SecondSeq > 0 && c->Sequence <= 0 && layout.SecondPosCutoffs > 0;
            const int first = layout.FirstPosCutoffs;
            int number = second ? first + c->SecondSeq : c->Sequence;
            const int low = second ? first + 1 : 1;
            const int high = second ? first + layout.SecondPosCutoffs : layout.Cutoffs.GetCount();
            const int was = number;
            // The range is tested again after the dialog, and an unchanged number leaves neither
            // an undo step nor a changed nest.
            if (dialogs_->SequenceNumber(number, low, high) && number != was && number >= low && number <= high) {
                layout.SaveUndoState();
                layout.MoveCutoffSequence(was, number);
                changed = true;
            }
            if (changed)
                doc_.MarkNestChanged(0);
            // A cutoff that was hit ends the click even on Cancel, so the part beneath it is not
            // asked about as well.
            return changed;
        }
    }
    if (layout.GridNest) {
        const CGridInstance* run = GridRunAt(layout, x, y);
        if (!run)
            return false;
        const int count = CountGridRuns(layout);
        if (mode_ == kClickResequencing) {
            if (shift) {
                // Shift on run 5 makes 6 the next number without moving anything; if 5 is the last
                // run, the mode ends below.
                next_ = run->Sequence + 1;
            } else {
                layout.MoveGridRunSequence(run->Sequence, next_++);
                changed = true;
            }
            if (next_ > count)
                ToggleResequence(layout);
        } else {
            int number = run->Sequence;
            if (dialogs_->SequenceNumber(number, 1, count) && number != run->Sequence && number >= 1 &&
                number <= count) {
                layout.SaveUndoState();
                layout.MoveGridRunSequence(run->Sequence, number);
                changed = true;
            }
        }
        if (changed)
            doc_.MarkNestChanged(0);
        return changed;
    }
    // FindInstance is set from outside; while it is empty, no part is ever hit.
    const CPartInstance* hit = FindInstance ? FindInstance(x, y) : nullptr;
    if (!hit)
        return false;
    const int last = LastSequencePosition(layout);
    const int first = layout.FirstPosParts;
    const bool both = layout.Reposition && hit->Sequence > 0 && hit->Sequence2 > 0;
    const bool secondOnly = layout.Reposition && hit->Sequence <= 0 && hit->Sequence2 > 0;
    // Places the part on the joint scale: with 8 parts in the first position, a Sequence2 of 3
    // alone becomes 11.
    const int position = secondOnly ? first + hit->Sequence2 : hit->Sequence;
    if (mode_ == kClickResequencing) {
        if (shift) {
            next_ = position + 1;
            if (next_ > last)
                ToggleResequence(layout);
            return false;
        }
        // Past the first position's count the second-position number is the one moved.
        const bool inSecond = layout.Reposition && next_ > first;
        if (inSecond ? hit->Sequence2 > 0 : hit->Sequence > 0) {
            // MoveSequence is given joint positions on both sides, so a second-position number
            // needs the first count added, as next_ already includes it.
            const int from = inSecond ? first + hit->Sequence2 : hit->Sequence;
            layout.MoveSequence(from, next_);
            changed = true;
        }
        if (++next_ > last)
            ToggleResequence(layout);
    } else if (both) {
        int one = hit->Sequence, two = first + hit->Sequence2;
        const int wasOne = one, wasTwo = two;
        // Each number must stay in its own position's range: with 8 and 5 parts, the first in 1 to
        // 8 and the second in 9 to 13. They are tested and moved separately, so one may change
        // without the other.
        if (dialogs_->TwoSequenceNumbers(one, 1, first, two, first + 1, first + layout.SecondPosParts)) {
            if (one != wasOne && one >= 1 && one <= first) {
                layout.SaveUndoState();
                layout.MoveSequence(wasOne, one);
                changed = true;
            }
            if (two != wasTwo && two > first && two <= first + layout.SecondPosParts) {
                layout.SaveUndoState();
                layout.MoveSequence(wasTwo, two);
                changed = true;
            }
        }
    } else {
        // A part cannot change table position here: on a repositioned layout the range is either 1
        // to first or first + 1 to last, elsewhere 1 to last.
        const int low = layout.Reposition ? (secondOnly ? first + 1 : 1) : 1;
        const int high = layout.Reposition && !secondOnly ? first : last;
        int number = position;
        if (dialogs_->SequenceNumber(number, low, high) && number != position && number >= low && number <= high) {
            layout.SaveUndoState();
            layout.MoveSequence(position, number);
            changed = true;
        }
    }
    if (changed)
        doc_.MarkNestChanged(0);
    return changed;
}

} // namespace tarnex::nestui
