// The XML loader on arbitrary bytes: a text that loads must walk, save and load again to the
// same text, both as a text and through the bytes a file gets; the bytes themselves load as a
// file's would.
#include "common/XmlDoc.h"

#include "platform/TextEncoding.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Walk(CXmlDoc& doc, int depth)
{
    if (depth > 200)
        return;
    for (const CString& a : doc.GetAttribNames()) {
        int32_t i = 0;
        double d = 0;
        CTime t;
        doc.GetAttribInt(a, i);
        doc.GetAttribDouble(a, d);
        doc.GetAttribTime(a, t);
    }
    doc.IntoElem();
    while (doc.FindElem())
        Walk(doc, depth + 1);
    doc.OutOfElem();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (int encoding = 0; encoding < 2; ++encoding) {
        CXmlDoc doc;
        const std::u16string text = encoding == 0 ? tarnex::DecodeWindows1252(bytes) : tarnex::Utf8ToUtf16(bytes);
        if (!doc.SetDoc(CString(text)))
            continue;
        const CString before = doc.GetDoc();
        Walk(doc, 0);
        CXmlDoc again;
        if (!again.SetDoc(before) || again.GetDoc() != before)
            std::abort();
        CXmlDoc saved;
        if (!saved.LoadBytes(doc.EncodeForFile()) || saved.GetDoc() != before)
            std::abort();
    }
    CXmlDoc file;
    if (file.LoadBytes(bytes)) {
        const CString before = file.GetDoc();
        Walk(file, 0);
        CXmlDoc saved;
        if (!saved.LoadBytes(file.EncodeForFile()) || saved.GetDoc() != before)
            std::abort();
    }
    return 0;
}
