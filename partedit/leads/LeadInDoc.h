#pragma once

#include "partedit/leads/LeadDocument.h"
#include "platform/GraphDoc.h"

#include <functional>

namespace tarnex::partedit {

// The templates of the two kinds of custom lead file.
inline constexpr int kLeadInTemplateId = 117;
inline constexpr int kLeadOutTemplateId = 408;

// The document of one custom lead file in its window: the lead being edited, with the drawing
// box of its path.
class CLeadInDoc : public tarnex::CGraphDoc {
public:
    CLeadInDoc(bool leadIn, bool inch);

    CLeadDocument& Model() { return model_; }
    const CLeadDocument& Model() const { return model_; }

    // kStatusSuccess, or the lead file's status (333, 334) with the document as it was.
    int Load(const CString& path) override;
    // The window's bar is committed first (a refused value saves nothing); then the lead file:
    // kStatusSuccess, or its status with the document still modified.
    int Save(const CString& path) override;
    std::function<bool()> BeforeSave;

    // The drawing box from the lead's path.
    void UpdateExtents();
    // The model changed the lead: the document is modified and its windows hear of it.
    void MarkModified();

private:
    CLeadDocument model_;
};

} // namespace tarnex::partedit
