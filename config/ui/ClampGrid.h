#pragma once

#include "config/ClampGridModel.h"
#include "platform/ui/GridList.h"

#include <functional>

class QTableWidgetItem;

namespace tarnex::ui {

// The clamp-zone grid: 25 zones, an enable box and four limits each, in the display unit; read-only
// and greyed while not editable. A limit that is no number is refused with "Enter a number.".
class CClampGrid : public CGridList {
public:
    explicit CClampGrid(QWidget* parent = nullptr);

    // Shows the model's zones; the grid works on them in place.
    void Setup(tarnex::config::CClampGridModel& model);
    void SetEditable(bool editable);
    // Every stored change, once more for a change of the enable box.
    std::function<void()> GridModified;
    // Where a refused cell is said.
    std::function<void(const CString&)> ShowMessage;

private:
    void Refill();
    void OnItemChanged(QTableWidgetItem* item);

    tarnex::config::CClampGridModel* model_ = nullptr;
    bool filling_ = false;
};

} // namespace tarnex::ui
