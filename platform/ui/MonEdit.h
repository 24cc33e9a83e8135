#pragma once

#include <QColor>
#include <QLineEdit>

namespace tarnex::ui {

// An edit box whose colours say whether its value is read-only, has the focus or was changed.
class CMonEdit : public QLineEdit {
public:
    enum class State { normal, readOnly, focused, modified };
    struct Colours {
        QColor background, text;
    };

    explicit CMonEdit(QWidget* parent = nullptr);

    // Read-only when editable is 0.
    void SetEditable(int editable);
    int Editable() const { return editable_; }

    void SetBackground(State state, QColor colour, bool repaint = true);
    void SetTextColour(State state, QColor colour, bool repaint = true);
    const Colours& ColoursOf(State state) const { return colours_[int(state)]; }

    // The colours shown now.
    State CurrentState() const;
    // Which colours a box shows; a change shows as normal without the focus when its background
    // is the focused one.
    static State StateFor(bool editable, bool focused, bool modified, bool modifiedLooksFocused);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    void ApplyColours();

private:
    int editable_ = 0;
    Colours colours_[4];
};

// The same box in the colours of the special-mode values.
class CSpModeEdit : public CMonEdit {
public:
    explicit CSpModeEdit(QWidget* parent = nullptr);
};

} // namespace tarnex::ui
