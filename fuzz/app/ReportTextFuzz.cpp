// The report file's decoder and the style sheet finder on arbitrary bytes: no crash; the text a
// file decodes to is written back in the form it was read in and decodes to the same text.
#include "app/ReportDocuments.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tarnex::app::CReportTextForm form;
    const QString text = tarnex::app::DecodeReportText(bytes, form);
    if (text.contains(QLatin1Char('\r')))
        std::abort(); // every line end became '\n'
    bool lossy = false;
    const std::string again = tarnex::app::EncodeReportText(text, form, &lossy);
    if (!lossy) {
        tarnex::app::CReportTextForm formAgain;
        if (tarnex::app::DecodeReportText(again, formAgain) != text)
            std::abort();
    }
    (void)tarnex::app::StyleSheetHref(bytes);
    (void)tarnex::app::PrintedReportLine(text);
    return 0;
}
