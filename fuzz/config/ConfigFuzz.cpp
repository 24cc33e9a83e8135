// The configuration reader on arbitrary bytes: every file gives one of its status codes and a
// complete configuration, never a crash or a hang; what it reads writes again and reads back alike.
#include "config/ConfigData.h"
#include "platform/FileIO.h"
#include "platform/Path.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        std::string f = tarnex::ToNative(tarnex::TempFolder()) + "/tarnex-config-fuzz-" + std::to_string(::getpid());
        ::mkdir(f.c_str(), 0700);
        std::atexit([] {
            const std::string dir = tarnex::ToNative(tarnex::TempFolder()) + "/tarnex-config-fuzz-" + std::to_string(::getpid());
            ::unlink((dir + "/input.CFG").c_str());
            ::rmdir(dir.c_str());
        });
        return f;
    }();
    const std::string path = folder + "/input.CFG";
    if (!tarnex::AtomicSaveFile(path, std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    CConfigData config;
    config.ConfigFolder = tarnex::FromNative(folder);
    const int status = config.ReadFile(tarnex::FromNative(path));
    if (status != 318 && status != 2000 && status != 2001 && status != 2014)
        std::abort();
    if (status == 318) {
        const std::vector<uint8_t> again = config.FileBytes();
        if (!tarnex::AtomicSaveFile(path, std::string_view(reinterpret_cast<const char*>(again.data()), again.size())))
            return 0;
        CConfigData reread;
        reread.ConfigFolder = config.ConfigFolder;
        if (reread.ReadFile(tarnex::FromNative(path)) != 318 || reread.Listing() != config.Listing())
            std::abort();
    }
    return 0;
}
