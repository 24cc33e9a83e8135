#pragma once

#include "platform/GraphDoc.h"

class CNest;
class CNestLayout;

namespace tarnex::nestui {

// The hole-alignment window's document: the layout whose probe holes are confirmed.
class CAlignHolesDoc : public tarnex::CGraphDoc {
public:
    CAlignHolesDoc(const CNest& nest, const CNestLayout& layout);
    bool CanSave() const override { return false; }
    const CNest& Nest() const { return nest_; }
    const CNestLayout& Layout() const { return layout_; }
    double SheetMaxX = 0, SheetMaxY = 0;

private:
    const CNest& nest_;
    const CNestLayout& layout_;
};

} // namespace tarnex::nestui
