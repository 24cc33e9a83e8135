#pragma once

#include "nestui/SequenceClicks.h"

class QWidget;

namespace tarnex::nestui::ui {

// The layout window's sequence numbers asked in "Change Cutting Sequence": one number, or the two
// of a part cut at both positions of a repositioned sheet.
class CSequenceDialogs : public ISequenceDialogs {
public:
    explicit CSequenceDialogs(QWidget* parent) : parent_(parent) {}
    bool SequenceNumber(int& number, int low, int high) override;
    bool TwoSequenceNumbers(int& first, int low1, int high1, int& second, int low2, int high2) override;

private:
    QWidget* parent_;
};

} // namespace tarnex::nestui::ui
