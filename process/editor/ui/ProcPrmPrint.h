#pragma once

#include "platform/CString.h"

class CProcPrmData;
class QPrinter;

namespace tarnex::process::ui {

// Paints the record's printout on the printer (a printer, Preview or a PDF), one printer page
// for each page of the layout, in an installed fixed-pitch font. The number of pages painted, 0
// when the printer could not be painted on.
int PrintProcPrm(QPrinter& printer, const CProcPrmData& record, bool metric, const CString& fileName);

} // namespace tarnex::process::ui
