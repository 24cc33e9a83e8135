// The readers of the files of defaults (part properties, default sheets, sheet cutoffs) on
// arbitrary text: they keep defaults for what they cannot read and never crash or hang.
#include "common/XmlDoc.h"
#include "config/DefaultPartProps.h"
#include "config/DefaultSheetCutoffs.h"
#include "config/DefaultSheets.h"
#include "config/LaserReg.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Positions the document inside the first child named `list` of the root, or inside the root.
void Enter(CXmlDoc& doc, const char16_t* list)
{
    doc.ResetPos();
    doc.FindElem();
    if (list && doc.FindChildElemFromStart(list))
        doc.IntoElem();
    doc.IntoElem();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXmlDoc doc;
    if (!doc.SetDoc(CString(std::string_view(reinterpret_cast<const char*>(data), size))))
        return 0;
    static CLaserReg settings;
    for (int machineType : {5, 9}) {
        Enter(doc, nullptr);
        CDefaultPartProps props(settings);
        for (int i = 0; i < 1000 && props.ReadXml(doc, machineType, settings); ++i) {}
    }
    Enter(doc, u"SheetList");
    for (int i = 0; i < 1000; ++i) {
        CDefaultSheetEntry entry(settings);
        if (!entry.ReadXml(doc))
            break;
        (void)entry.Describe(i % 2 == 0);
    }
    Enter(doc, u"SheetCutoffList");
    for (int i = 0; i < 1000; ++i) {
        CDefaultSheetCutoff rule;
        if (!rule.ReadXml(doc))
            break;
    }
    return 0;
}
