// A message file of any bytes through the keyword reader: it ends, reports at most one fatal
// error, and whatever texts it installs are the catalogue's to check.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/io/text/kwReader.h"
#include "engine/io/text/msgFile.h"
#include "fuzz/engineCallFrame.h"

namespace {

int fatalReports = 0;

int countReport(int, int, int, const char*)
{
    ++fatalReports;
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorafit::nestEngine& engine = engineFuzz::fuzzEngine();
    engine.state = zorafit::nestStateOpen; // where message texts may be replaced
    zorafit::nestEngineScope scope(engine);
    zorafit::msgLanguage() = "ENGLISH";
    zorafit::kwReader reader;
    reader.setReport(countReport);
    reader.openText("fuzz.msg", std::string(reinterpret_cast<const char*>(data), size));
    fatalReports = 0;
    zorafit::msgReadText(reader);
    if (fatalReports > 1)
        __builtin_trap();
    return 0;
}
