/*
 * Keeps a pair of colours for each state of an edit box and puts the present state's pair into the
 * palette. The state is worked out afresh from editability, focus and Qt's modified flag, so
 * ApplyColours has to run after one of them changes. The focus handlers, SetEditable and the text
 * signal see to that.
 */
#include "platform/ui/MonEdit.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPalette>

namespace tarnex::ui {

namespace {
QColor Rgb(unsigned bgr) { return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff)); }
} // namespace

CMonEdit::CMonEdit(QWidget* parent) : QLineEdit(parent)
{
    const QColor white = Rgb(0xFFFFFF), black = Rgb(0);
    colours_[int(State::normal)] = {white, black};
    colours_[int(State::readOnly)] = {Rgb(14737632), Rgb(2105376)};
    colours_[int(State::focused)] = {white, black};
    colours_[int(State::modified)] = {white, black};
    setReadOnly(true);
    // Typing sets the modified flag and setText clears it; the colours follow through this signal
    // when the text differs.
    connect(this, &QLineEdit::textChanged, this, [this] { ApplyColours(); });
    ApplyColours();
}

void CMonEdit::SetEditable(int editable)
{
    editable_ = editable;
    setReadOnly(editable == 0);
    ApplyColours();
}

void CMonEdit::SetBackground(State state, QColor colour, bool repaint)
{
    colours_[int(state)].background = colour;
    if (repaint)
        ApplyColours();
}

void CMonEdit::SetTextColour(State state, QColor colour, bool repaint)
{
    colours_[int(state)].text = colour;
    if (repaint)
        ApplyColours();
}

CMonEdit::State CMonEdit::StateFor(bool editable, bool focused, bool modified, bool modifiedLooksFocused)
{
    if (!editable)
        return State::readOnly;
    if (focused && !modified)
        return State::focused;
    // In the base colours modified and focused share a white background, so a changed box turns
    // normal on losing the focus; in CSpModeEdit they differ and the change stays visible.
    if (!focused && (!modified || modifiedLooksFocused))
        return State::normal;
    return State::modified;
}

CMonEdit::State CMonEdit::CurrentState() const
{
    return StateFor(editable_ != 0, hasFocus(), isModified(),
                    colours_[int(State::modified)].background == colours_[int(State::focused)].background);
}

void CMonEdit::ApplyColours()
{
    const Colours& c = colours_[int(CurrentState())];
    QPalette p = palette();
    p.setColor(QPalette::Base, c.background);
    p.setColor(QPalette::Text, c.text);
    setPalette(p);
    update();
}

void CMonEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    ApplyColours();
}

void CMonEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    ApplyColours();
}

void CMonEdit::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    // A read-only value is shown, not worked on: no selection and no caret.
    if (isReadOnly() && e->button() == Qt::LeftButton) {
        deselect();
        // Brings the start of a value longer than the box back into view.
        setCursorPosition(0);
    }
}

CSpModeEdit::CSpModeEdit(QWidget* parent) : CMonEdit(parent)
{
    SetBackground(State::readOnly, Rgb(4214358), false);
    SetTextColour(State::readOnly, Rgb(65280), false);
    SetBackground(State::focused, Rgb(0x80FFFF), false);
    SetTextColour(State::focused, Rgb(0), false);
    SetBackground(State::modified, Rgb(13959054), false);
    SetTextColour(State::modified, Rgb(64), false);
    // The base constructor applied its own colours before these were set. The normal pair stays
    // the base's, black on white.
    ApplyColours();
}

} // namespace tarnex::ui
