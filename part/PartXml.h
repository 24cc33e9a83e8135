#pragma once

#include "common/XmlDoc.h"
#include "part/RampSEData.h"
#include "platform/CTypedPtrList.h"

#include <memory>

// What the elements of the part file's XML form have in common.
namespace tarnex::part {

// Every float and double is written with five decimals, trailing zeros cut.
inline constexpr int kFileDecimals = 5;

inline void SetFloat(CXmlDoc& doc, const char16_t* name, double value)
{
    doc.SetAttribDouble(CString(name), value, kFileDecimals);
}

// A child element holding one element per item (features or path elements); left out when the
// list is empty unless `always`.
template <class T>
void WriteXmlList(CXmlDoc& doc, const char16_t* name, const CTypedPtrList<T>& list, bool always = false)
{
    if (list.IsEmpty() && !always)
        return;
    doc.AddChildElem(name);
    doc.IntoElem();
    for (const T* item : list)
        item->WriteXml(doc);
    doc.OutOfElem();
}

// Reads the items of an entered list element until no further one is found; `args` go on to
// each item's ReadXml.
template <class T, class... Args> void ReadXmlItems(CXmlDoc& doc, CTypedPtrList<T>& list, const Args&... args)
{
    for (;;) {
        auto item = std::make_unique<T>();
        if (!item->ReadXml(doc, args...))
            break;
        list.AddTail(std::move(item));
    }
}

// Finds the next child list element and reads its items; false when there is none.
template <class T, class... Args>
bool ReadXmlList(CXmlDoc& doc, const char16_t* name, CTypedPtrList<T>& list, const Args&... args)
{
    if (!doc.FindChildElem(name))
        return false;
    doc.IntoElem();
    ReadXmlItems(doc, list, args...);
    doc.OutOfElem();
    return true;
}

// A ramp element of the given name with the ramp's values as its children.
inline void WriteRampElement(CXmlDoc& doc, const char16_t* name, const CRampSEData& ramp)
{
    doc.AddChildElem(name);
    doc.IntoElem();
    ramp.WriteXml(doc);
    doc.OutOfElem();
}

// The next ramp element of the name, or null when there is none.
inline std::unique_ptr<CRampSEData> ReadRampElement(CXmlDoc& doc, const char16_t* name)
{
    if (!doc.FindChildElem(name))
        return nullptr;
    auto ramp = std::make_unique<CRampSEData>();
    doc.IntoElem();
    ramp->ReadXml(doc);
    doc.OutOfElem();
    return ramp;
}

} // namespace tarnex::part
