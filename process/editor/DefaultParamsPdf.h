#pragma once

#include "platform/CString.h"
#include "process/editor/PartPropsCells.h"

#include <functional>
#include <string>

namespace tarnex {
class IInteraction;
}

namespace tarnex::process {

enum class PdfResult { Saved, BuildFailed, Cancelled };

// The table as a PDF: wide pages of 34 entries under the title, the page number, the date and the
// logo (none when it does not load, without a message). A failure while the pages are built says
// "An error occurred creating the PDF file." and writes nothing; a save that fails asks `retry`
// until it succeeds or is declined. Texts are written in ISO 8859-13, characters it lacks as "?".
PdfResult WriteDefaultParamsPdf(const CPartPropsCells& cells, const CString& configName, const CString& logoPath,
                                const CString& path, IInteraction& interaction,
                                const std::function<bool(const CString& question)>& retry);

// The text in ISO 8859-13, a "?" for each character it lacks.
std::string EncodeIso8859_13(const CString& text);

// The name Save As proposes for the configuration.
CString DefaultParamsPdfName(const CString& configName);

} // namespace tarnex::process
