// The RVI material file reader on arbitrary text: entries only for the materials it can name,
// never a crash, and no loop driven by a count in the file.
#include "common/XmlDoc.h"
#include "process/records/RVIParameters.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXmlDoc doc;
    if (!doc.SetDoc(CString(std::string_view(reinterpret_cast<const char*>(data), size))))
        return 0;
    CTypedPtrList<CRVIParameters> list;
    CRVIParameters::LoadDocument(list, doc, 100);
    return 0;
}
