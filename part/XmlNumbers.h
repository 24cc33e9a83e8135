#pragma once

#include "common/XmlDoc.h"

// The part file writes every float and double with five decimals, trailing zeros cut.
namespace tarnex::part {

inline constexpr int kFileDecimals = 5;

inline void SetFloat(CXmlDoc& doc, const char16_t* name, double value)
{
    doc.SetAttribDouble(CString(name), value, kFileDecimals);
}

} // namespace tarnex::part
