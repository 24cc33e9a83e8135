#pragma once

#include <QToolBar>

class QComboBox;

namespace tarnex::app {

// The main toolbar with the move-increment box over the place of the "Move Increment" button:
// six steps in the display unit, the sixth chosen after each refill. The nest view's move
// commands read the chosen step in inches.
class CComboToolBar : public QToolBar {
public:
    enum : int { kIdIncrementBox = 1818, kIdMoveIncrement = 32858 };

    explicit CComboToolBar(QWidget* parent = nullptr);

    QComboBox* IncrementBox() const { return box_; }
    // Stores the unit and refills the list for it.
    void SetUnits(bool inches);
    bool Inches() const { return inches_; }
    // The number at the start of the chosen text, in inches.
    double GetNudgeDistance() const;
    // The move controls are enabled with the flag.
    void SetNudge(bool enabled);
    bool Nudge() const { return nudge_; }

private:
    QComboBox* box_;
    bool inches_ = true;
    bool nudge_ = false;
};

} // namespace tarnex::app
