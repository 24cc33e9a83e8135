// The part file reader in both forms (with its thumbnail) on arbitrary bytes: it answers with a status
// and never crashes, and a part it read saves into a file that reads again.
#include "part/Part.h"
#include "part/PartClasses.h"
#include "part/PartImage.h"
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
    static const bool registered = (RegisterPartClasses(), true); // for the older archive form
    (void)registered;
    static const std::string in = Scratch("tarnex-fuzz-part-in.prt");
    static const std::string out = Scratch("tarnex-fuzz-part-out.prt");
    {
        std::ofstream f(in, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    CPart part;
    CPartImage thumbnail; // the thumbnail's decoder reads outside bytes too
    const int status = part.Load(CString(in.c_str()), true, &thumbnail).status;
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
