/*
 * Resolves, opens and writes list files of the configuration folder; opening and saving share one
 * layout, a root with the list element directly below it.
 */
#include "config/DefaultsFile.h"

#include "common/XmlDoc.h"
#include "part/AppXmlDocument.h"
#include "platform/Path.h"

CString FileInConfigFolder(const CString& folder, const CString& name)
{
    const CString found = tarnex::ResolveInFolder(folder, name);
    return found.IsEmpty() ? tarnex::JoinPath(folder, name) : found;
}

bool OpenListFile(CXmlDoc& doc, const CString& path, const char16_t* listName)
{
    if (doc.LoadFile(path) != CXmlDoc::loadOk)
        return false;
    doc.ResetPos();
    doc.FindElem();
    if (!doc.FindChildElemFromStart(listName))
        return false;
    // The first step makes the list the main position, the second goes inside it, so FindElem
    // starts at the first entry.
    doc.IntoElem();
    doc.IntoElem();
    return true;
}

int SaveListFile(const CString& path, const char16_t* listName, const std::function<void(CXmlDoc&)>& writeEntries)
{
    CAppXmlDocument doc(u"Document");
    doc.FindElem();
    doc.AddChildElem(listName);
    doc.IntoElem();
    writeEntries(doc);
    doc.OutOfElem();
    return doc.SaveFile(path) == CXmlDoc::saveOk ? 1 : 0;
}
