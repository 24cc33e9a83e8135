// The older binary part reader on arbitrary bytes: a status and never a crash, and a part it read
// saves as XML that reads again. Inputs that start like XML go to the other target.
#include "part/Part.h"
#include "part/PartClasses.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string Scratch(const char* name)
{
    return tarnex::ToNative(tarnex::JoinPath(tarnex::TempFolder(), CString(name))) + "." + std::to_string(getpid());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterPartClasses(), true);
    (void)registered;
    static const std::string in = Scratch("tarnex-fuzz-legacy-in.prt");
    static const std::string out = Scratch("tarnex-fuzz-legacy-out.prt");
    {
        std::ofstream f(in, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    CPart part;
    const int status = part.Load(CString(in.c_str()), true).status;
    if (status != tarnex::kStatusSuccess && status != kPartFileReadError && status != kPartFileCannotOpen)
        std::abort();
    if (status == tarnex::kStatusSuccess) {
        if (part.WriteXmlDocument(CString(out.c_str())) != tarnex::kStatusSuccess)
            std::abort();
        CPart again;
        if (again.Load(CString(out.c_str()), true).status != tarnex::kStatusSuccess)
            std::abort();
    }
    unlink(in.c_str());
    unlink(out.c_str());
    return 0;
}
