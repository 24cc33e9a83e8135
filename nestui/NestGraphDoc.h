#pragma once

#include "platform/GraphDoc.h"

namespace tarnex::nestui {

// The layout window's document: no file of its own; Save and Save As are the nest's.
class CNestGraphDoc : public tarnex::CGraphDoc {
public:
    static constexpr int kTemplateId = 112;
    CNestGraphDoc() : CGraphDoc(kTemplateId) {}
    bool CanSave() const override { return false; }
};

} // namespace tarnex::nestui
