// The process library reader on arbitrary bytes, in the archive forms and in the XML form: a
// damaged file stops with an archive error, never a crash or a hang; what it reads writes again
// and reads back to the same bytes.
#include "common/XmlDoc.h"
#include "config/ConfigData.h"
#include "platform/Archive.h"
#include "platform/StatusCodes.h"
#include "process/library/CutProcess.h"
#include "process/library/NcProcessParams.h"
#include "process/library/ProcPrmData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// What the NC writer and the interpreter do with a record read: its blocks and its range check.
void UseRecord(const CConfigData& config, const CProcPrmData& record)
{
    CCutProcess process(config);
    process.hasLibrary = 1;
    process.record = record;
    CString block;
    process.FormatG89Block(block, false);
    process.FormatG89Block(block, true);
    process.FormatG102Block(block, true);
    process.FormatG103Block(block);
    CNcProcessParams params(config);
    if (params.LoadFromLibrary(record, 1) == tarnex::kStatusSuccess)
        params.CheckRanges();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CConfigData config;
    CProcPrmData record(config);
    if (size > 0 && data[0] == '<') {
        CXmlDoc doc;
        if (doc.SetDoc(CString(std::string_view(reinterpret_cast<const char*>(data), size))) && record.ReadXml(doc))
            UseRecord(config, record);
        return 0;
    }
    try {
        CArchive ar(std::span<const uint8_t>(data, size));
        record.Serialize(ar);
    } catch (const CArchiveException&) {
        return 0;
    }
    UseRecord(config, record);
    const std::vector<uint8_t> once = record.ArchiveBytes();
    CProcPrmData again(config);
    try {
        CArchive ar(once);
        again.Serialize(ar);
    } catch (const CArchiveException&) {
        std::abort();
    }
    if (again.ArchiveBytes() != once)
        std::abort();
    return 0;
}
