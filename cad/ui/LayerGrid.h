#pragma once

#include "cad/records/LayerItem.h"
#include "platform/ui/GridList.h"

#include <vector>

namespace tarnex::cad::ui {

// The layer map of the conversion's first page: a row per layer with its name and the process
// it is cut with, chosen from the configuration's 12 processes, "Don't convert" and
// "Preprocessed". With a drawing the names are the drawing's and cannot be edited.
class CLayerGrid : public tarnex::ui::CGridList {
public:
    explicit CLayerGrid(QWidget* parent = nullptr);

    void SetProcessChoices(const std::vector<CString>& choices);
    // Rebuilds the rows; the items belong to the caller's list and are edited in place.
    void Fill(const std::vector<CLayerItem*>& rows, bool namesEditable);
    // Appends a row and makes its name cell current.
    void AppendRow(CLayerItem* item);
    // The item of the current cell's row, or none.
    CLayerItem* CurrentItem() const;
    void RemoveCurrentRow();
    // Writes the name edits and process choices into the items.
    void Store();
    const std::vector<CLayerItem*>& Items() const { return items_; }

private:
    void AddRow(CLayerItem* item);

    QStringList choices_;
    std::vector<CLayerItem*> items_;
    bool namesEditable_ = true;
};

} // namespace tarnex::cad::ui
