#pragma once

#include "platform/CString.h"
#include "platform/FormRow.h"
#include "platform/StatusCodes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CConfigData;
class CLaserReg;
class CPart;

namespace tarnex::partedit {

// Control id of every pane's title.
inline constexpr int kIdPaneTitle = 2056;

// What a pane reads and where it tells of an edit. The display unit is asked each time, as the
// window's unit can change while the pane lives.
struct CPaneContext {
    CPart* Part = nullptr;
    const CConfigData* Config = nullptr;
    CLaserReg* Settings = nullptr;
    std::function<bool()> Inch;
    // An edit of the part through the pane: the document is marked modified.
    std::function<void()> MarkModified;
    // Whether a command that another part of the window carries out is there yet; a button of
    // a missing one shows disabled.
    std::function<bool(int id)> CommandAvailable;
};

// A colour sample of a pane's legend.
enum class SwatchKind {
    // Filled with the colour and outlined with the item's foreground.
    Marker,
    // A line through the middle on a background, 2 px in from both ends.
    Line,
    // The same line over the whole width.
    FullLine,
    // A line along the bottom edge.
    Edge,
    // Filled with the colour.
    Filled,
};

struct CLegendSwatch {
    int Id = 0;
    SwatchKind Kind = SwatchKind::Marker;
    uint32_t Colour = 0;
    uint32_t Outline = 0;
    uint32_t Background = 0xFFFFFF;
    bool Dotted = false;
    // The text beside the sample; empty when the pane shows it as a text of its own.
    CString Text;
    std::function<bool()> Shown;
};

// A push button of a pane. Buttons with an icon show it instead of the text, which becomes
// their tooltip.
struct CPaneButton {
    int Id = 0;
    CString Text;
    std::string Icon;
    std::function<bool()> Enabled;
    std::function<bool()> Shown;
};

// A text a pane shows and changes: the instruction, read-outs, labels.
struct CPaneText {
    int Id = 0;
    std::function<CString()> Text;
    std::function<bool()> Shown;
    // A read-out's caption, shown in front of it; empty for an instruction.
    CString Label = {};
};

// One item of the cutting-process list: its text, sample colour and whether the sample is dotted.
struct CProcessItem {
    CString Text;
    uint32_t Colour = 0;
    bool Dotted = false;
};

// The model of one setup pane: its fields as rows over the part's attributes and the pane's own
// state, its texts, buttons and legend, and the rules that tie them. The widget builds its
// controls from these and asks again after every change.
class CSetupPane {
public:
    CSetupPane(const CPaneContext& context, int mode, int paneId, int dialog, const CString& title);
    virtual ~CSetupPane();
    CSetupPane(const CSetupPane&) = delete;
    CSetupPane& operator=(const CSetupPane&) = delete;

    int Mode() const { return mode_; }
    int PaneId() const { return paneId_; }
    int Dialog() const { return dialog_; }
    const CString& Title() const { return title_; }

    virtual std::vector<CFormRow> Rows() { return {}; }
    virtual std::vector<CPaneText> Texts() { return {}; }
    virtual std::vector<CPaneButton> Buttons() { return {}; }
    virtual std::vector<CLegendSwatch> Legend() { return {}; }
    // Controls that edit the pane's own choices (selection methods, codes): changing them is no
    // edit of the part.
    virtual bool IsOwnState(int id) const
    {
        (void)id;
        return false;
    }
    // Before the showing exchange the pane fills its own copies of part values; after a saving
    // exchange that passed it stores them and applies its rules.
    virtual void BeforeLoad() {}
    virtual void AfterSave() {}
    // A choice control changed and its row was saved: the status to show, kStatusSuccess for none.
    virtual int OnChanged(int id)
    {
        (void)id;
        return kStatusSuccess;
    }
    // Whether the pane wants its controls filled again after that change.
    virtual bool ReloadAfterChange(int id) const
    {
        (void)id;
        return false;
    }

    // The current selection method of the pane's mode (see SelectionMethods.h), -1 without one.
    virtual int SelectionMethod() const { return -1; }
    virtual void SetSelectionMethod(int method) { (void)method; }

    bool Inch() const { return context_.Inch ? context_.Inch() : true; }
    CPart& Part() const { return *context_.Part; }
    const CConfigData& Config() const { return *context_.Config; }
    CLaserReg& Settings() const { return *context_.Settings; }
    bool Available(int id) const { return !context_.CommandAvailable || context_.CommandAvailable(id); }
    void MarkModified() const
    {
        if (context_.MarkModified)
            context_.MarkModified();
    }

protected:
    // A button of a command the window carries out: shown, enabled by its rule and only when
    // the command is there.
    CPaneButton Command(int id, const CString& text, std::function<bool()> enabled = {}) const;
    uint32_t Colour(const char16_t* item, const char16_t* subItem) const;
    uint32_t Foreground(const char16_t* item) const;
    uint32_t Background(const char16_t* item) const;
    CLegendSwatch MarkerSwatch(int id, const CString& text, const char16_t* item, const char16_t* subItem) const;

    CPaneContext context_;

private:
    int mode_;
    int paneId_;
    int dialog_;
    CString title_;
};

} // namespace tarnex::partedit
