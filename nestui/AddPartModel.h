#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <vector>

class CGroup;
class CNest;
class CPart;
class CPartEntry;

namespace tarnex::draw {
class CDrawSurface;
struct CPreviewFit;
} // namespace tarnex::draw

namespace tarnex::nestui {

// What "Add Part" places: a part (a part list entry's, or one inside a group) or a whole group,
// with the order number and ID of the entry it stems from.
struct CAddPartChoice {
    const CPart* Part = nullptr;
    const CGroup* Group = nullptr;
    CString Order, ID;
    uint32_t Colour = 0;
};

// The choices of "Select a part to add", sorted by their text: a part's or group's file name with
// "  [Order]" when there is an order number. Parts with preprocessed features are not offered.
class CAddPartModel {
public:
    struct CItem {
        CString Text;
        CAddPartChoice Choice;
    };
    // The colour of items added by browsing.
    static constexpr uint32_t kBrowsedColour = 0x008000;

    // Every part and group entry of the nest's part list.
    explicit CAddPartModel(const CNest& nest);
    // The item of the part for that order and ID, added once; its index.
    int AddPart(const CPart& part, const CString& order, const CString& id, uint32_t colour);
    // Each part of the group (under the entry's order) and then the group itself; the group's index.
    int AddGroup(const CGroup& group, const CString& order, const CString& id, uint32_t colour);
    const std::vector<CItem>& Items() const { return items_; }
    // The text the list shows of the choice's file: the path cut to 79 characters.
    static CString Tooltip(const CAddPartChoice& choice);

    // The item of a browsed file: the part (or group) with that path, without case; -1 for none.
    int FindFile(const CString& path, bool group) const;
    // The entry a browsed file became in the nest, in the browsed colour: the group's own item or
    // the part's; -1 for a part with preprocessed features, which is not offered.
    int AddBrowsed(const CNest& nest, const CPartEntry& entry);

    // The preview of a choice: its extents (false when there is nothing to draw), and its drawing
    // in its colour on the background at the fit, a part with its grain arrow.
    static bool PreviewBox(const CNest& nest, const CAddPartChoice& choice, double& minX, double& minY, double& maxX,
                           double& maxY);
    static void DrawPreview(const CNest& nest, const CAddPartChoice& choice, uint32_t background,
                            tarnex::draw::CDrawSurface& dc, const tarnex::draw::CPreviewFit& fit);

private:
    int Insert(CItem item);
    std::vector<CItem> items_;
};

} // namespace tarnex::nestui
