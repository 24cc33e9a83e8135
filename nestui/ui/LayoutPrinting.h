#pragma once

#include "nestui/NestDrawing.h"

#include <QString>

class QPrinter;

namespace tarnex::nestui {
class CNestDocument;
}

namespace tarnex::nestui::ui {

// Prints every layout of the nest by the page plan: the title, the sheet, material, layout and
// utilization lines, the table of its parts (row numbers only from the layout list), the date and
// page number, and on each layout's last page its picture under the text. The number of pages,
// or -1 (said) when the printer cannot be started.
int PrintLayouts(QPrinter& printer, const CNestDocument& doc, const CNestPens& pens, CNestDrawOptions options,
                 const QString& title, bool rowNumbers, bool metric);

} // namespace tarnex::nestui::ui
