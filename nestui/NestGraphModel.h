#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <vector>

class CNestLayout;

namespace tarnex::nestui {

class CNestDocument;

// The layout window's model: which layout is shown, what its pane says, the picture's extents,
// and Redo Cutoffs. Works on the document's nest; the layouts are the nest's.
class CNestGraphModel {
public:
    // The base size of the view's first scale, in logical units.
    static constexpr int kInitialViewSize = 850;

    struct CRow {
        CString Number, PartName, Order, Quantity;
        uint32_t Colour = 0; // the part's display colour, the background of its "#" cell
    };
    struct CPane {
        CString Sheet, Utilization, Number, Copies, Count, Processes, Tooltip;
        std::vector<CRow> Rows;
    };
    struct CExtents {
        double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0, Width = 0, Height = 0, Larger = 0;
    };

    explicit CNestGraphModel(CNestDocument& doc) : doc_(doc) {}

    // "Plot of " and the nest's name.
    CString Title() const;
    int CurrentIndex() const { return index_; }
    void SetCurrentIndex(int index) { index_ = index; }
    // The layout at the current index, none when there is no such layout.
    CNestLayout* CurrentLayout() const;
    // Next and Previous go round the ends; both only with more than one layout.
    bool CanStep() const;
    void Next();
    void Previous();

    // Empty without a result or a layout at the index.
    CPane Pane() const;
    // The processes the nest uses, by the configuration's names, separated by ", ".
    CString ProcessesText() const;
    // The current layout's sheet widened by its parts; the first sheet without a layout; the
    // configuration's default sheet size without either.
    CExtents Extents() const;
    // The sheet size and the sheet's and parts' weights of the current layout.
    CString StatusText(bool inches) const;

    // Rebuilds the current layout's cutoffs, with an undo step and the nest marked changed (its
    // result stays). False without a layout.
    bool RedoCutoffs();

private:
    CNestDocument& doc_;
    int index_ = 0;
};

} // namespace tarnex::nestui
