/*
 * Holds the shared base of the setup panes: it keeps the context and ids, and builds command
 * buttons and legend samples for derived panes. Colours are read from the settings at each call,
 * the last argument choosing between colour, foreground and background.
 */
#include "partedit/editor/SetupPane.h"

#include "config/LaserReg.h"

namespace tarnex::partedit {

CSetupPane::CSetupPane(const CPaneContext& context, int mode, int paneId, int dialog, const CString& title)
    : context_(context), mode_(mode), paneId_(paneId), dialog_(dialog), title_(title)
{}

CSetupPane::~CSetupPane() = default;

CPaneButton CSetupPane::Command(int id, const CString& text, std::function<bool()> enabled) const
{
    CPaneButton button;
    button.Id = id;
    button.Text = text;
    // Evaluated each time it is asked, with availability first; an empty rule counts as enabled.
    // It captures this, so the button must not outlive the pane.
    button.Enabled = [this, id, enabled] { return Available(id) && (!enabled || enabled()); };
    return button;
}

uint32_t CSetupPane::Colour(const char16_t* item, const char16_t* subItem) const
{
    return Settings().GetColor(CString(item), CString(subItem), 0);
}

uint32_t CSetupPane::Foreground(const char16_t* item) const { return Settings().GetColor(CString(item), CString(), 1); }

uint32_t CSetupPane::Background(const char16_t* item) const { return Settings().GetColor(CString(item), CString(), 2); }

CLegendSwatch CSetupPane::MarkerSwatch(int id, const CString& text, const char16_t* item, const char16_t* subItem) const
{
    CLegendSwatch s;
    s.Id = id;
    s.Kind = SwatchKind::Marker;
    s.Colour = Colour(item, subItem);
    s.Outline = Foreground(item);
    s.Text = text;
    return s;
}

} // namespace tarnex::partedit
