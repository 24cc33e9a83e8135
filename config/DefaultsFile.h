#pragma once
#include "platform/CString.h"

#include <functional>

class CXmlDoc;

// What the files of defaults in the configuration folder share.

// The file of that name in the folder, found whatever its case; the name joined to the folder
// when there is none yet.
CString FileInConfigFolder(const CString& folder, const CString& name);

// Loads a list file ("Document" root holding one list element) and positions the document so that
// the list's entries are found with FindElem; false when the file or the list is missing.
bool OpenListFile(CXmlDoc& doc, const CString& path, const char16_t* listName);

// Writes a list file through the application document; `writeEntries` adds the entries to the
// list element, the main position. 1 when the file was written, else 0.
int SaveListFile(const CString& path, const char16_t* listName, const std::function<void(CXmlDoc&)>& writeEntries);
