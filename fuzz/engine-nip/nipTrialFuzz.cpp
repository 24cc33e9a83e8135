// A trial request file of any bytes: it reads without harm, and the results written from it
// read back to the same results.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/nip/nipTrialFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorafit::UDTReqHandler first;
    first.readRequestText(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string results = first.resultsText();
    zorafit::UDTReqHandler second;
    second.readRequestText(results);
    if (second.resultsText() != results)
        __builtin_trap();
    return 0;
}
