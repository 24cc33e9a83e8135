// The sheet file reader (both forms) on arbitrary bytes: a status and no crash; a sheet it read
// saves and reads again.
#include "NestFuzzCommon.h"
#include "nest/NestModel.h"
#include "nest/NestStatus.h"
#include "nest/Sheet.h"
#include "part/PartServices.h"
#include "platform/StatusCodes.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The comma expression runs the registration on the first input, and the static keeps it from
    // running again in this process.
    static const bool registered = (RegisterNestClasses(), true);
    (void)registered;
    static const std::string in = FuzzScratch("tarnex-fuzz-sheet-in.sht");
    static const std::string out = FuzzScratch("tarnex-fuzz-sheet-out.sht");
    WriteFuzzInput(in, data, size);
    const tarnex::part::CPartServices& services = tarnex::part::NeutralPartServices();
    CSheet sheet;
    const int status = sheet.Load(CString(in.c_str()), services).status;
    using namespace tarnex::nest;
    // Arbitrary bytes may be refused only with one of these two statuses; any other one counts as
    // a failure.
    if (status != tarnex::kStatusSuccess && status != kSheetFileReadError && status != kSheetFileIncompatible)
        std::abort();
    if (status == tarnex::kStatusSuccess) {
        if (sheet.Save(CString(out.c_str())) != tarnex::kStatusSuccess)
            std::abort();
        // The saved file goes into a fresh sheet, so nothing left from the first read can help the
        // second.
        CSheet again;
        if (again.Load(CString(out.c_str()), services).status != tarnex::kStatusSuccess)
            std::abort();
    }
    // An abort above never gets here, so the scratch files of a failing input stay on disk.
    unlink(in.c_str());
    unlink(out.c_str());
    return 0;
}
