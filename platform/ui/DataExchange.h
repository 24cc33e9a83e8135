#pragma once

#include "platform/CString.h"
#include "platform/Interaction.h"

class QWidget;

namespace tarnex::ui {

class CExchangeHost;

// Ends an exchange that failed; caught by CExchangeHost::UpdateData.
struct CExchangeFailure {};

// One exchange between a page's members and its controls: loading shows members in controls,
// saving reads controls into members and validates them. A failure puts the focus back on the
// control prepared last and ends the exchange; members exchanged before it keep their new values.
class CDataExchange {
public:
    CDataExchange(CExchangeHost& host, bool save) : SaveAndValidate(save), Host(host) {}

    const bool SaveAndValidate;
    CExchangeHost& Host;

    // The control of the id, remembered as the one a failure returns to; throws when no control has it.
    QWidget* PrepareCtrl(int id);
    QWidget* LastControl() const { return last_; }
    [[noreturn]] void Fail();
    void Message(const CString& text, MessageKind kind);

private:
    QWidget* last_ = nullptr;
};

// Whether the control still shows what its last exchange showed or read. Saving takes from a
// control nobody changed since the value of that exchange, not its text again, so that a value
// shown rounded, or one a list cannot show, is kept exactly as it was read.
bool ShowsExchangedValue(QWidget* control);
// Records what the control shows now as exchanged, for an exchange written by hand.
void MarkExchanged(QWidget* control);

// The standard exchanges. Texts are formatted and read in the C locale, whatever the user's.
void DDX_Text(CDataExchange& dx, int id, int& value);
void DDX_Text(CDataExchange& dx, int id, CString& value);
// A check box: 0, 1, or 2 for a third state.
void DDX_Check(CDataExchange& dx, int id, int& value);
// A radio group named by its first button: the index of the checked button, -1 for none.
void DDX_Radio(CDataExchange& dx, int id, int& value);
// A drop-down list: the index of its selection, -1 for none.
void DDX_CBIndex(CDataExchange& dx, int id, int& value);
void DDV_MinMaxInt(CDataExchange& dx, int value, int minimum, int maximum);

// A float shown with "%0.*f"; saving takes the leading number of the text ("12.5abc" reads 12.5)
// and fails with "Enter a number." when there is none.
void DDX_TextFloatFmt(CDataExchange& dx, int id, float& value, int decimals);
// The same for a double, read and kept at full precision.
void DDX_TextDoubleFmt(CDataExchange& dx, int id, double& value, int decimals);
// Range check with exact limits.
void DDV_MinMaxFloatPretty(CDataExchange& dx, float value, float minimum, float maximum, int decimals);
// Range check that lets through values within one unit of the last shown decimal of a limit.
void DDV_MinMaxFlt(CDataExchange& dx, float value, float minimum, float maximum, int decimals);
// Reports an integer out of range with the limits printed in the caller's format; always fails when saving.
void IntFailMinMaxWithFormat(CDataExchange& dx, int minimum, int maximum, const char16_t* format, int messageId);
// Fails when saving with the message formatted printf-style from the four values.
void DDV_FailWithMessage(CDataExchange& dx, int v1, int v2, int v3, int v4, int messageId);

// Display units: lengths kept in inches are shown times the factor (1 inch, 25.4 metric).
inline double UnitFactor(bool metric) { return metric ? 25.4 : 1.0; }
// A whole-number length or feed shown as the whole number nearest to value x factor.
int ToDisplayWhole(int value, double factor);
// A shown whole number back to the whole number nearest to shown / factor.
int FromDisplayWhole(int shown, double factor);
// The decimals of a length edit: 3 in inch, 2 metric.
inline int LengthDecimals(bool metric) { return metric ? 2 : 3; }
// The label after a length edit: "mm." or "in.".
CString UnitsLabel(bool metric);

} // namespace tarnex::ui
