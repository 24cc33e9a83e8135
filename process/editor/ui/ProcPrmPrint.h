#pragma once

#include "platform/CString.h"
#include "process/editor/PrintTextPainting.h"

#include <QFont>

#include <functional>
#include <vector>

class CProcPrmData;
class QPrinter;

namespace tarnex::process::ui {

// Paints the record's printout on the printer (a printer, Preview or a PDF), one printer page
// for each page of the layout, in an installed fixed-pitch font. The number of pages painted, 0
// when the printer could not be painted on.
// A page range chosen on the printer prints those pages only.
int PrintProcPrm(QPrinter& printer, const CProcPrmData& record, bool metric, const CString& fileName);
// The number of pages the printout takes on the printer's page, for the print dialog's range.
int ProcPrmPageCount(QPrinter& printer, const CProcPrmData& record, bool metric, const CString& fileName);

// Paints the pages the layout places for the printer's page and the fonts' line heights, one
// printer page each. The number of pages painted, 0 when the printer could not be painted on.
int PaintPrintout(QPrinter& printer, const CPrintFonts& fonts,
                  const std::function<std::vector<CPrintPage>(const CPrintMetrics&)>& layout);

} // namespace tarnex::process::ui
