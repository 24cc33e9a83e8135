// A parameter job's header of any bytes: it reads without harm, and a header it accepts gives
// four words without blanks, which read back the same from a header written of them.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/nip/nipBatchJob.h"

namespace {

bool isWord(const std::string& word)
{
    if (word.empty())
        return false;
    for (unsigned char c : word)
        if (std::isspace(c))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorafit::prmJobHeader header;
    if (zorafit::prmReadHeaderText(std::string_view(reinterpret_cast<const char*>(data), size), header) != 1)
        return 0;
    for (const std::string* word :
         {&header.dataDirectory, &header.temporaryDirectory, &header.resultDirectory, &header.errorFile})
        if (!isWord(*word))
            __builtin_trap();
    std::string again(12, '\n');
    again += header.dataDirectory + "\n" + header.temporaryDirectory + "\n" + header.resultDirectory + "\n" +
             header.errorFile + "\n";
    zorafit::prmJobHeader second;
    if (zorafit::prmReadHeaderText(again, second) != 1 || second.dataDirectory != header.dataDirectory ||
        second.temporaryDirectory != header.temporaryDirectory || second.resultDirectory != header.resultDirectory ||
        second.errorFile != header.errorFile)
        __builtin_trap();
    return 0;
}
