#pragma once
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/Object.h"

#include <cstdint>

class CXmlDoc;

// The cutting values of one material and thickness of the RVI machine family, from the control
// maker's material-engineering file. The configuration keeps a list of them.
class CRVIParameters : public CObject {
public:
    CString name;
    double thickness = 0;                                      // inches
    int32_t speedS = 0, speedM = 0, speedL = 0, markSpeed = 0; // inches per minute
    int32_t pierceTimeMs = 0;

    // Empties the list and reads the file; a file that cannot be read leaves the list empty.
    // `extraPierceMs` is added once to a material cut from high above the sheet. Returns 0.
    static int LoadList(CTypedPtrList<CRVIParameters>& list, const CString& path, int extraPierceMs);
    // The same for a document already read.
    static int LoadDocument(CTypedPtrList<CRVIParameters>& list, CXmlDoc& doc, int extraPierceMs);
    // The first entry of that exact name whose thickness lies within 0.005 inch; null when none.
    static const CRVIParameters* FindEntry(const CTypedPtrList<CRVIParameters>& list, const CString& name,
                                           double thickness);
    static void DeleteAllEntries(CTypedPtrList<CRVIParameters>& list);
};
