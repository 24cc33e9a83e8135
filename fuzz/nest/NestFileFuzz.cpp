// The nest file reader (both forms, with the layout picture) on arbitrary bytes: a status and no
// crash, a failed load leaves the nest as it was, and a nest it read saves and reads again, the same
// from the first save on.
#include "NestFuzzCommon.h"
#include "nest/Nest.h"
#include "nest/NestStatus.h"
#include "part/PartImage.h"
#include "platform/StatusCodes.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterNestClasses(), true);
    (void)registered;
    static const std::string in = FuzzScratch("tarnex-fuzz-nest-in.nst");
    static const std::string out = FuzzScratch("tarnex-fuzz-nest-out.nst");
    WriteFuzzInput(in, data, size);
    // What a new nest writes, which a failed load must leave. A nest that reads is saved, and a
    // save may change the settings a new nest starts from, so the text is taken again after one.
    static std::string before;
    static bool stale = true;
    if (stale) {
        before = CNest().XmlText();
        stale = false;
    }
    CNest nest;
    CPartImage picture;
    const int status = nest.Load(CString(in.c_str()), true, &picture).status;
    using namespace tarnex::nest;
    if (status != tarnex::kStatusSuccess) {
        if (status != kNestFileReadError && status != kNestFileTooOld)
            std::abort();
        if (nest.XmlText() != before)
            std::abort();
    } else {
        stale = true;
        if (nest.Save(CString(out.c_str())) != tarnex::kStatusSuccess)
            std::abort();
        CNest again;
        if (again.Load(CString(out.c_str()), true).status != tarnex::kStatusSuccess)
            std::abort();
        // The XML reader's own rules (a name for an unnamed sheet, unused clamp zones left out) may
        // change what an archive nest held, once; from then on a save and a load keep the nest.
        if (again.Save(CString(out.c_str())) != tarnex::kStatusSuccess)
            std::abort();
        CNest third;
        if (third.Load(CString(out.c_str()), true).status != tarnex::kStatusSuccess)
            std::abort();
        if (third.XmlText() != again.XmlText())
            std::abort();
    }
    unlink(in.c_str());
    unlink(out.c_str());
    return 0;
}
