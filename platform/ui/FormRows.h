#pragma once

#include "platform/FormRow.h"

#include <functional>
#include <vector>

class QGridLayout;

namespace tarnex::ui {

class CDataExchange;
class CExchangeHost;

// Builds each row into three columns of the grid, below what it holds: the label (object name
// "label<N>", the control's buddy), the control (registered with the host as "id<N>") and the unit
// text ("units<N>"). A check box spans the label and control columns; a radio row's buttons sit
// in a box of their own, so that groups of different rows stay apart.
void BuildRows(CExchangeHost& host, QGridLayout& grid, const std::vector<CFormRow>& rows, bool metric);

// Every edit of a row's control sets the host's modified mark; a check box, radio or list change
// also saves that row's member and runs the host's UpdateControls, so enable rules follow at once.
void WatchRows(CExchangeHost& host, const std::vector<CFormRow>& rows, bool metric);

// Pages that edit their document in place: each typed number (a float or whole-number row) is
// saved when its field is left, a refused one said there and left in the field; `edited` runs on
// every key. `metric` is asked at each save, as the display units may change.
void SaveTypedRowsOnLeave(CExchangeHost& host, const std::vector<CFormRow>& rows, std::function<bool()> metric,
                          std::function<void()> edited);

// Loads or saves the rows in order. Lengths and feeds are shown times 25.4 with metric display;
// whole numbers convert to the nearest whole number both ways. The range of a shown, enabled row
// is checked on the shown value against the limits times the factor, the message printed with
// the row's decimals; a failure ends the exchange with the focus on that row's control.
void ExchangeRows(CDataExchange& dx, const std::vector<CFormRow>& rows, bool metric);
void ExchangeRow(CDataExchange& dx, const CFormRow& row, bool metric);

// Enables and shows each row's label, control and unit text by its rules.
void ApplyRowRules(CExchangeHost& host, const std::vector<CFormRow>& rows);

} // namespace tarnex::ui
