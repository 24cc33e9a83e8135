#pragma once

#include "platform/CString.h"

#include <QStringList>

#include <functional>

class QBoxLayout;
class QPushButton;
class QTableWidgetItem;
class QWidget;

namespace tarnex::nest {
struct CNestServices;
}
namespace tarnex::ui {
class CExchangeHost;
class CGridList;
} // namespace tarnex::ui

namespace tarnex::nestui::ui {

// The list grid of a nest page under its id: the captions from column 1 on (column 0, the row's
// record, is hidden), rows 28 pixels high, the last column taking what is left.
tarnex::ui::CGridList* MakePageGrid(tarnex::ui::CExchangeHost& host, QWidget* parent, int id,
                                    const QStringList& captions);
// A button of a page's row of buttons, under its id, that runs `run`.
QPushButton* AddPageButton(tarnex::ui::CExchangeHost& host, QBoxLayout& row, QWidget* parent, int id,
                           const QString& text, std::function<void()> run);

// A cell's typed text, for a grid whose cells a model checks and stores: a text the check refuses
// (its message) is said and the cell shows the model's value again; an accepted one is stored.
struct CCellRules {
    std::function<int(int column, const CString& text, CString& message)> Validate;
    std::function<CString(int row, int column)> Text;
    std::function<void(int row, int column, const CString& text)> Store;
};
void TakeCellEdit(tarnex::ui::CExchangeHost& host, QTableWidgetItem& item, const CCellRules& rules, bool& filling);

// Import Part List's file: the open dialog over text and XML lists, in the part folder; empty
// when cancelled.
CString ChoosePartList(const tarnex::nest::CNestServices& services, QWidget* parent);
// The folder of an imported list becomes the part folder.
void KeepPartListFolder(const tarnex::nest::CNestServices& services, const CString& path);

} // namespace tarnex::nestui::ui
