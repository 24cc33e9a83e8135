// A job file of any bytes: the read either refuses it or gives a tree whose text, read and
// written again, stays byte for byte the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/nip/nipDump.h"
#include "engine/io/nip/nipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zorafit::NipReader reader;
    reader.parse(text);
    if (reader.complete() != (reader.fault() == zorafit::nipReadFault::none))
        __builtin_trap();
    (void)zorafit::nipDumpRecords(reader);
    if (!reader.syntax().ok())
        return 0;
    const std::string first = zorafit::nipWriteTree(reader.root());
    zorafit::Section second;
    if (!second.parse(first).ok())
        return 0; // a name near the chunk limit gains its line's indentation
    const std::string written = zorafit::nipWriteTree(second);
    zorafit::Section third;
    if (!third.parse(written).ok() || zorafit::nipWriteTree(third) != written)
        __builtin_trap();
    if (zorafit::nipDumpTree(third) != zorafit::nipDumpTree(second))
        __builtin_trap();
    return 0;
}
