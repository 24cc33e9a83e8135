#pragma once

#include "common/XmlDoc.h"

// The XML document of the program's own data files: the root carries the program's version.
class CAppXmlDocument : public CXmlDoc {
public:
    // A null root name gives "DOCUMENT".
    explicit CAppXmlDocument(const char16_t* rootName = nullptr);

    // Grain of the current element: "X" 0, "Y" 1, "N" any other value.
    bool WriteGrain(int32_t grain);
    // "X" (any case) 0, "Y" 1, anything else or nothing 2.
    bool ReadGrain(int32_t& grain) const;

    static CString GrainText(int32_t grain);
    static int32_t GrainFromText(const CString& text);

    // The version text written as "AppVersion"; the application sets it at start-up.
    static void SetVersionText(const CString& text);
    static CString VersionText();
};
