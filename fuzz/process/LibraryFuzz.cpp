// The process library reader on arbitrary bytes, in the archive forms and in the XML form: a
// damaged file stops with an archive error, never a crash or a hang; what it reads writes again
// and reads back to the same bytes.
#include "common/XmlDoc.h"
#include "config/ConfigData.h"
#include "platform/Archive.h"
#include "process/library/ProcPrmData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CConfigData config;
    CProcPrmData record(config);
    if (size > 0 && data[0] == '<') {
        CXmlDoc doc;
        if (doc.SetDoc(CString(std::string_view(reinterpret_cast<const char*>(data), size))))
            record.ReadXml(doc);
        return 0;
    }
    try {
        CArchive ar(std::span<const uint8_t>(data, size));
        record.Serialize(ar);
    } catch (const CArchiveException&) {
        return 0;
    }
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
