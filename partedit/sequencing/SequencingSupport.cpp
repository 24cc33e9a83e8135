/*
 * Shows messages and progress through an optional interaction and rebuilds a part's feature list
 * in a given order. Progress windows are opened by Restart and closed by End, which the destructor
 * also calls, so each opened window is closed once. The stop request outlives a restart.
 */
#include "partedit/sequencing/SequencingSupport.h"

#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/Interaction.h"
#include "platform/StringTable.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace tarnex::sequencing {

CString SequencingText(int id) { return CString(std::string(StringTableText(id))); }

void Warn(IInteraction* interaction, int id)
{
    if (interaction)
        interaction->ShowMessage(SequencingText(id), MessageKind::warning);
}

CProgress::CProgress(IInteraction* interaction, int textId, int total)
    : CProgress(interaction, SequencingText(textId), total)
{}

CProgress::CProgress(IInteraction* interaction, const CString& text, int total) : interaction_(interaction)
{
    Restart(text, total);
}

CProgress::~CProgress() { End(); }

void CProgress::Restart(const CString& text, int total)
{
    if (!interaction_)
        return;
    // Closes a window that is still open, so that begin and end calls stay paired.
    End();
    text_ = text;
    interaction_->BeginProgress(text, total);
    open_ = true;
    done_ = 0;
}

void CProgress::SetRange(int total)
{
    // Passes a copy, because Restart assigns its argument to text_ itself.
    if (open_)
        Restart(CString(text_), total);
}

bool CProgress::Step()
{
    if (open_ && !interaction_->StepProgress(++done_, CString()))
        stopped_ = true;
    // Once false, it stays false. Without an interaction it is true throughout.
    return !stopped_;
}

void CProgress::End()
{
    if (open_)
        interaction_->EndProgress();
    open_ = false;
}

void ReplaceFeatureOrder(CPart& part, const std::vector<CPartFeature*>& order)
{
    std::vector<std::unique_ptr<CPartFeature>> old;
    while (!part.Features.IsEmpty())
        old.push_back(part.Features.RemoveHead());
    std::unordered_map<const CPartFeature*, size_t> at;
    for (size_t i = 0; i < old.size(); ++i)
        at[old[i].get()] = i;
    // A moved feature leaves a null slot, so a pointer repeated in order is added once and unknown
    // pointers are skipped.
    for (CPartFeature* f : order)
        if (auto it = at.find(f); it != at.end() && old[it->second])
            part.Features.AddTail(std::move(old[it->second]));
    for (auto& f : old)
        if (f)
            part.Features.AddTail(std::move(f));
}

} // namespace tarnex::sequencing
