#pragma once

#include "part/FloatBox.h"

#include <Qt>

namespace tarnex::partedit {

// The editing of the part by clicks, selection windows and the panes' whole-part buttons: what a
// click or window does in the current mode and what each button carries out. The window hands
// them over; without an editor they do nothing and the buttons show disabled.
class IPartEditCommands {
public:
    virtual ~IPartEditCommands() = default;
    // A click at a model point (inches), with the keys held.
    virtual void Click(double x, double y, Qt::KeyboardModifiers modifiers) = 0;
    // A window dragged over the part, in model inches.
    virtual void Window(const CFloatBox& box) = 0;
    // Whether the editor carries out the pane button or menu command of the id now.
    virtual bool IsAvailable(int id) const = 0;
    virtual void Command(int id) = 0;
};

// The editor of a window that has none yet.
class CNoPartEditCommands : public IPartEditCommands {
public:
    void Click(double, double, Qt::KeyboardModifiers) override {}
    void Window(const CFloatBox&) override {}
    bool IsAvailable(int) const override { return false; }
    void Command(int) override {}
};

} // namespace tarnex::partedit
