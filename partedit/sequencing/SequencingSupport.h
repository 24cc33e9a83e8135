#pragma once

#include "platform/CString.h"

#include <vector>

class CPart;
class CPartFeature;

namespace tarnex {
class IInteraction;
}

// What the sequencing files share: progress, messages and the rebuilt feature list.
namespace tarnex::sequencing {

// The text of a string-table id.
CString SequencingText(int id);

// Shows the string-table text as a warning, when there is an interaction.
void Warn(IInteraction* interaction, int id);

// A progress window for one run: without an interaction every call is ignored.
class CProgress {
public:
    CProgress(IInteraction* interaction, int textId, int total);
    CProgress(IInteraction* interaction, const CString& text, int total);
    ~CProgress();
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    // Starts again with a new text and range.
    void Restart(const CString& text, int total);
    // The same text with a new range.
    void SetRange(int total);
    // False once the user has asked the work to stop.
    bool Step();
    bool Stopped() const { return stopped_; }
    void End();

private:
    IInteraction* interaction_;
    CString text_;
    bool open_ = false;
    bool stopped_ = false;
    int done_ = 0;
};

// Gives the part's feature list the order of `order`; features the order does not name keep their
// places after it, so no feature is ever lost.
void ReplaceFeatureOrder(CPart& part, const std::vector<CPartFeature*>& order);

} // namespace tarnex::sequencing
