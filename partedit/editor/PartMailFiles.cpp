#include "partedit/editor/PartMailFiles.h"

#include "part/Part.h"
#include "platform/Path.h"

namespace tarnex::partedit {

namespace {

// Names from a part file may carry a Windows folder; one that steps up out of it is refused
// rather than cut down to its last part.
bool ClimbsOut(const CString& name)
{
    const CString path = NormalizeSeparators(name);
    int start = 0;
    while (start <= path.GetLength()) {
        int end = path.Find(u'/', start);
        if (end < 0)
            end = path.GetLength();
        if (path.Mid(start, end - start) == CString(u".."))
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

CPartMailFiles PartMailFiles(const CPart& part, const CString& partPath, const CString& leadFolder)
{
    CPartMailFiles mail;
    mail.Files.push_back(partPath);
    std::vector<CString> names;
    part.CollectCustomLeadNames(names);
    for (const CString& name : names) {
        CString found;
        if (!ClimbsOut(name) && !leadFolder.IsEmpty()) {
            const CString file = FileNamePart(NormalizeSeparators(name));
            if (IsPlainFileName(file))
                found = ResolveInFolder(leadFolder, file);
        }
        if (found.IsEmpty() || !FileExists(found))
            mail.Skipped.push_back(name);
        else
            mail.Files.push_back(found);
    }
    return mail;
}

} // namespace tarnex::partedit
